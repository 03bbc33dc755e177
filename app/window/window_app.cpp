#include "app/window/window_app.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/time/clock.h"

namespace qm {

namespace {
// After a stall (a debugger, a dragged window, a sleeping laptop) the game moves on at most this
// much in one go; the rest of the gap is dropped rather than played back at speed.
constexpr TimeUs kMaxCatchUp = msToUs(250);
// Longest sleep between loop turns, so network completions are picked up even without frames.
constexpr int kMaxWaitMs = 100;

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown error";
}

// The game draws its frames as lists of fills and blits sized for the software renderer, which
// presents through the window's own surface: no GL driver is loaded to open the window (on a
// machine without a GPU that is a shader compiler, most of a start's CPU time). SDL_RENDER_DRIVER
// ("opengl", "opengles2", ...) asks for another renderer instead.
SDL_Renderer* createRenderer(SDL_Window* window) {
  if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER); driver && *driver) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0)) return r;
  }
  // Without this SDL probes for a GL driver to decide how to present the surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}
}  // namespace

std::optional<std::pair<int, int>> parseSize(const std::string& text) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  auto num = [](std::string_view s) -> std::optional<int> {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v <= 0) return std::nullopt;
    return v;
  };
  std::string_view all(text);
  auto w = num(all.substr(0, x)), h = num(all.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return std::make_pair(*w, *h);
}

WindowApp::WindowApp(GameHost& host, WindowOptions options)
    : host_(host), options_(std::move(options)) {}

WindowApp::~WindowApp() {
  if (hooked_) host_.player().onFrame = nullptr;  // it points at this window
  renderer_.reset();
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) SDL_DestroyWindow(window_);
}

Status WindowApp::open() {
  Stage& stage = host_.player().stage();
  int w = options_.width > 0 ? options_.width : static_cast<int>(std::lround(stage.width()));
  int h = options_.height > 0 ? options_.height : static_cast<int>(std::lround(stage.height()));
  // Images stretched to their boxes look better filtered.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  window_ = SDL_CreateWindow("Quillmere", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return Status::fail("cannot open a window: " + sdlError());
  SDL_SetWindowMinimumSize(window_, 160, 96);
  sdl_ = createRenderer(window_);
  if (!sdl_) return Status::fail("cannot draw in the window: " + sdlError());
  // The software renderer draws into the window's own surface: the renderer gets it too, so
  // large translucent fills are blended there directly, as off screen.
  renderer_ = std::make_unique<Renderer>(sdl_, host_.settings().str("font.path"), drawnSurface());
  renderer_->warn = [this](const std::string& m) {
    if (host_.log) host_.log(m);
  };
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);

  // Draw after every frame the player runs; count frames for --frames.
  Player& player = host_.player();
  auto previous = std::move(player.onFrame);
  hooked_ = true;
  player.onFrame = [this, previous] {
    if (previous) previous();
    dirty_ = true;
    if (options_.frames > 0 && ++framesRun_ >= options_.frames) host_.requestQuit();
  };
  return okStatus();
}

Status WindowApp::run() {
  Player& player = host_.player();
  SteadyClock clock;
  TimeUs offset = clock.now() - player.now();  // game time = clock - offset
  SDL_Event e;
  while (!host_.quitRequested()) {
    while (SDL_PollEvent(&e)) handle(e);
    if (host_.quitRequested()) break;

    TimeUs target = clock.now() - offset;
    if (target - player.now() > kMaxCatchUp) {
      offset += target - (player.now() + kMaxCatchUp);
      target = player.now() + kMaxCatchUp;
    }
    host_.step(target);
    updateCursor();
    if (dirty_) render();
    if (host_.quitRequested()) break;

    // Sleep until the next frame or timer is due, waking early for input.
    TimeUs next = player.nextFrameAt();
    if (auto due = player.scheduler().nextDue()) next = std::min(next, *due);
    TimeUs wait = next - (clock.now() - offset);
    if (wait > 0) {
      int ms = static_cast<int>(std::min<TimeUs>((wait + 999) / 1000, kMaxWaitMs));
      if (SDL_WaitEventTimeout(&e, ms)) handle(e);
    }
  }
  host_.flushSaves();

  if (!options_.screenshot.empty()) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return saveScreenshot(player.stage(), options_.screenshot, host_.settings().str("font.path"), w,
                          h);
  }
  return okStatus();
}

Point WindowApp::toStage(int wx, int wy) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return windowToStage(wx, wy, w, h, host_.player().stage());
}

void WindowApp::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active) {
    host_.player().stage().activate();
  } else {
    host_.player().stage().deactivate();
    // Backgrounded or unfocused, the app may be killed without a word: its saves go out now.
    host_.flushSaves();
  }
}

void WindowApp::handle(const SDL_Event& e) {
  Stage& stage = host_.player().stage();
  switch (e.type) {
    case SDL_QUIT:
      // Closing is leaving the app: the game pauses and stores its progress as on losing focus.
      setActive(false);
      host_.requestQuit();
      break;
    // Touch arrives as finger events; the mouse events SDL synthesises from it are skipped, and
    // so are the touch events it synthesises from the mouse.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        stage.pointerDown(toStage(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        stage.pointerUp(toStage(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        pointerInside_ = true;
        stage.pointerMove(toStage(e.motion.x, e.motion.y));
      }
      break;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && !finger_) {
        finger_ = e.tfinger.fingerId;
        stage.pointerDown({e.tfinger.x * stage.width(), e.tfinger.y * stage.height()});
      }
      break;
    case SDL_FINGERMOTION:
      if (finger_ && e.tfinger.fingerId == *finger_)
        stage.pointerMove({e.tfinger.x * stage.width(), e.tfinger.y * stage.height()});
      break;
    case SDL_FINGERUP:
      if (finger_ && e.tfinger.fingerId == *finger_) {
        finger_.reset();
        stage.pointerUp({e.tfinger.x * stage.width(), e.tfinger.y * stage.height()});
      }
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                            e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
        stage.backKey();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      setActive(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setActive(true);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (renderer_) renderer_->targetsLost();
      dirty_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_ENTER:
          pointerInside_ = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          pointerInside_ = false;
          stage.pointerLeave();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          setActive(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          setActive(false);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          setActive(false);
          host_.requestQuit();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
          // The window's contents may be gone: draw in full even if nothing changed.
          if (renderer_) renderer_->invalidate();
          dirty_ = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void WindowApp::updateCursor() {
  bool hand = false;
  if (pointerInside_) {
    Stage& stage = host_.player().stage();
    for (const Clip* c = stage.hitTarget(stage.pointer()); c && !hand; c = c->parent())
      hand = c->handCursor();
  }
  if (hand == handShown_) return;
  handShown_ = hand;
  if (SDL_Cursor* c = hand ? hand_ : arrow_) SDL_SetCursor(c);
}

SDL_Surface* WindowApp::drawnSurface() {
  // Only the software renderer draws into the window's surface; asking for it otherwise would
  // make one the GPU renderer then cannot present over.
  SDL_RendererInfo info;
  if (!sdl_ || SDL_GetRendererInfo(sdl_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
    return nullptr;
  return SDL_GetWindowSurface(window_);
}

void WindowApp::render() {
  dirty_ = false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  Scale2D s = fillScale(w, h, host_.player().stage());
  SDL_RenderSetScale(sdl_, static_cast<float>(s.x), static_cast<float>(s.y));
  // A resized window has a new surface (the renderer's own picks it up as it draws).
  renderer_->setPixels(drawnSurface());
  // A frame that looks like the last one is neither drawn nor presented: the screen keeps it.
  if (renderer_->draw(host_.player().stage())) SDL_RenderPresent(sdl_);
}

}  // namespace qm
