// The window on a virtual X display: it draws as the off-screen target does (the same renderer,
// blending into the surface it presents), at its own size and after a resize, and closing it
// waits for the saves.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/game/quillmere_game.h"
#include "app/window/window_app.h"
#include "runtime/value/value.h"
#include "shell/app_shell.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

struct WindowFixture : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("qm_window_" + std::to_string(::getpid()));
  std::unique_ptr<GameHost> host;

  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    fs::create_directories(dir);
  }
  void TearDown() override {
    host.reset();
    SDL_Quit();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void start(AppStorage::Options storage = {}) {
    registerQuillmereGame();
    HostOptions o;
    o.storageDir = dir.string();
    o.headless = true;
    o.headlessSavesInStep = false;  // as the window's own host
    o.storage = std::move(storage);
    host = std::make_unique<GameHost>(o);
    host->log = [](const std::string&) {};
    auto s = host->start();
    ASSERT_TRUE(s) << s.error();
  }
  shell::AppShell& shell() { return dynamic_cast<shell::AppShell&>(*host->mainClip()); }
};

// The window's pixels, as ARGB with the alpha byte set (an X window's surface has none).
std::vector<uint32_t> pixelsOf(const SDL_Surface* s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) out.push_back(row[x] | 0xFF000000u);
  }
  return out;
}

std::vector<uint32_t> offscreen(const Stage& stage, int w, int h) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
  {
    Renderer r(sr, kDefaultFontPath, surface);
    Scale2D s = fillScale(w, h, stage);
    SDL_RenderSetScale(sr, static_cast<float>(s.x), static_cast<float>(s.y));
    r.draw(stage);
    SDL_RenderFlush(sr);
  }
  auto out = pixelsOf(surface);
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
  return out;
}

TEST_F(WindowFixture, DrawsIntoItsOwnSurfaceAsOffScreenAtItsSizeAndAfterAResize) {
  const struct { int w, h; } sizes[] = {{800, 480}, {1280, 768}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    start();  // a window's run ends its host's game
    for (int t = 0; t < 20000 && shell().screen() != shell::kLangBg; t += 5)
      host->step(host->player().now() + msToUs(5));
    ASSERT_EQ(shell().screen(), shell::kLangBg);
    WindowOptions o;
    o.frames = 3;
    WindowApp win(*host, o);
    ASSERT_TRUE(win.open());
    if (size.w != 800) SDL_SetWindowSize(win.window(), size.w, size.h);  // a resize while open
    ASSERT_TRUE(win.run());  // the last frame run is the last one drawn
    SDL_Surface* shown = SDL_GetWindowSurface(win.window());
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->w, size.w);
    EXPECT_EQ(win.renderer()->directSurface(), shown) << "the direct blend into the window";
    auto drawn = pixelsOf(shown);
    auto expected = offscreen(host->player().stage(), size.w, size.h);
    ASSERT_EQ(drawn.size(), expected.size());
    size_t differ = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != expected[i];
    EXPECT_EQ(differ, 0u);
  }
}

TEST_F(WindowFixture, ClosingTheWindowWaitsForTheSaves) {
  AppStorage::Options slow;
  slow.beforeRename = [](const std::string&) { usleep(50 * 1000); };  // a slow disk
  start(slow);
  for (int t = 0; t < 20000 && shell().screen() != shell::kLangBg; t += 5)
    host->step(host->player().now() + msToUs(5));
  host->flushSaves();
  WindowApp win(*host, {});
  ASSERT_TRUE(win.open());
  shell().TotalHintCount = 432;
  shell().updateCoins();
  shell().MainStorage();
  ASSERT_TRUE(host->storage().savesPending());
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(win.window());
  SDL_PushEvent(&close);
  ASSERT_TRUE(win.run());
  EXPECT_FALSE(host->storage().savesPending());
  std::ifstream in(dir / "quillmere.conf");
  auto v = fromJson(std::string((std::istreambuf_iterator<char>(in)), {}));
  ASSERT_TRUE(v && v->isRecord()) << "the stored file is whole";
  EXPECT_EQ(v->record()->get("TotalHintCount").toNumber(), 432);
}

// A close with the window in focus leaves the app as losing focus does: the game pauses (its
// deactivation pop-up up) and stores what it holds, the episode's progress in play, on the way
// out; with no focus change before, nothing of that ran.
TEST_F(WindowFixture, ClosingTheWindowPausesAndStoresAsLeavingTheAppDoes) {
  start();
  for (int t = 0; t < 20000 && shell().screen() != shell::kLangBg; t += 5)
    host->step(host->player().now() + msToUs(5));
  host->flushSaves();
  WindowApp win(*host, {});
  ASSERT_TRUE(win.open());
  ASSERT_FALSE(shell().panel("popupMc")->visible());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  ASSERT_TRUE(win.run());
  EXPECT_TRUE(shell().panel("popupMc")->visible());
  EXPECT_FALSE(host->storage().savesPending());
}

}  // namespace
}  // namespace qm::testing
