#include "app/headless/sweep.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "app/headless/script.h"
#include "runtime/display/stage.h"
#include "shell/episode_container.h"

#if QM_HAVE_RENDER
#include <SDL.h>

#include "runtime/render/renderer.h"
#endif

namespace qm::headless {

namespace fs = std::filesystem;

namespace {

constexpr int64_t kWayBackMs = 3000;     // a view opened closes within this
constexpr int64_t kInputAliveMs = 3000;  // some control takes a press within this
constexpr int64_t kPollMs = 100;
constexpr double kPanelShare = 0.2;  // a panel covers at least this share of the screen
constexpr int kCloseTries = 8;       // controls of an opened view tried as its close
// What the headless network answers for a host off this machine: the game offline, no error.
constexpr const char* kOffline = "no answer registered for";

// Views the game gives no way back by design, each with why.
// A name may be the episode's root class and a scene: "QL_1/zoom2".
const std::vector<NoWayBack> kNoWayBack = {
    {"cong", "the episode's end leaves only by its own buttons, to the selection or the title"},
    {"exit_panel", "the back key's own panel: the back key closes it again"},
    {"QL_1/zoom2",
     "episode 1's opening and closing dialogue leads on, line by line, to the room "
     "or to \"cong\""},
    {"QL_1/zoom3", "episode 1's cutscene after task 1 leads on to the duel"},
    {"QL_1/zoom1", "episode 1's duel is played to its end or skipped"},
    {"QL_2/zoom1", "episode 2's intro leads on to the workshop, played or skipped"},
    {"QL_3/zoom3", "episode 3's phone call leads on to the room by its continue and skip buttons"},
    {"QL_4/zoom1", "episode 4's final cutscene leads on to \"cong\""},
    {"QL_4/zoom14",
     "episode 4's letter closes from its third page only, three taps away (next, next, close), "
     "deeper than the two taps the way back is tried with"},
};

// Views that keep input off for longer than 3 s by design, each with why.
const std::vector<NoWayBack> kInputOff = {
    {"taskcompl", "the task panel drops, holds and rises with input off, about 6 s in all"},
    {"taskalpha", "the task panel's shade, up while the task bar slides in before the panel"},
};

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

std::string joinLines(const std::vector<std::string>& lines, const char* sep) {
  std::string s;
  for (const auto& l : lines) s += (s.empty() ? "" : sep) + l;
  return s;
}

bool startsWith(const std::string& s, const char* p) {
  return s.rfind(p, 0) == 0;
}

bool parseMs(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool isRoom(const std::string& scene) {
  return startsWith(scene, "main");
}

std::string jsonOf(const Value& v) {
  auto j = toJson(v);
  return j ? *j : std::string();
}

// Keys of the records that move with time alone, dropped from a state's identity.
Value dropKeys(const Value& v, const std::set<std::string>& keys) {
  if (!v.isRecord()) return v;
  RecordRef out = makeRecord();
  for (const auto& [k, inner] : v.record()->items())
    if (!keys.count(k)) out->set(k, dropKeys(inner, keys));
  return Value(out);
}

void differingKeys(const Value& a, const Value& b, std::set<std::string>& out) {
  if (!a.isRecord() || !b.isRecord()) return;
  for (const auto& [k, v] : a.record()->items()) {
    const Value& w = b.record()->get(k);
    if (v.isRecord() && w.isRecord()) {
      differingKeys(v, w, out);
    } else if (jsonOf(v) != jsonOf(w)) {
      out.insert(k);
    }
  }
}

struct Control {
  std::string path;
  const Clip* clip = nullptr;
};

// What a state shows: the scenes and panels; with the records, its identity.
struct View {
  std::string main, scene;         // the shell's label; the episode scene's ("" outside)
  std::string episode;             // the episode's root class ("" outside)
  std::set<std::string> panels;    // "name@label" of each panel shown
  std::set<std::string> controls;  // the paths of the controls shown
  std::string records;
  std::string key() const {
    return main + "|" + scene + "|" + joinLines({panels.begin(), panels.end()}, ",") + "|" +
           joinLines({controls.begin(), controls.end()}, ",") + "|" + records;
  }
};

// One running game on storage of its own.
class Live {
 public:
  Live(const SweepOptions& o, const std::string& dir, bool seed) : o_(o), dir_(dir) {
    if (seed && !o.seed.empty()) {
      std::error_code ec;
      if (fs::is_directory(o.seed))
        fs::copy(o.seed, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 ec);
      else
        fs::copy_file(o.seed, fs::path(dir_) / "quillmere.conf",
                      fs::copy_options::overwrite_existing, ec);
      if (ec) why_ = "cannot copy the seed " + quoted(o.seed) + ": " + ec.message();
    }
    HostOptions h = o.host;
    h.storageDir = dir_;
    h.headless = true;
    host_ = std::make_unique<GameHost>(h);
    host_->log = [this](const std::string& m) { logs_.push_back(m); };
  }
  ~Live() {
    runner_.reset();
    host_.reset();
  }

  // Starts the game and runs the start script; false with why() on failure.
  bool start() {
    if (!why_.empty()) return false;
    if (auto s = host_->start(); !s) {
      why_ = "the game did not start: " + s.error();
      return false;
    }
    runner_ = std::make_unique<ScriptRunner>(*host_, out_, o_.startName);
    if (!runner_->run(o_.startScript)) {
      why_ = "the start script failed: " + runner_->lastFailure();
      return false;
    }
    return true;
  }

  // One runner line, kept among the lines run since the start script unless `quiet`; false
  // with why() when it fails.
  bool line(const std::string& text, bool quiet = false) {
    // Waits one after another are written as one, which the runner steps the same.
    int64_t a = 0, b = 0;
    if (!quiet && !done_.empty() && startsWith(done_.back(), "wait ") &&
        startsWith(text, "wait ") && parseMs(done_.back().substr(5), a) &&
        parseMs(text.substr(5), b))
      done_.back() = "wait " + std::to_string(a + b);
    else if (!quiet)
      done_.push_back(text);
    auto c = parseLine(text, 1);
    if (!c || !*c) {
      why_ = "bad line " + quoted(text);
      return false;
    }
    if (!runner_->execute(**c)) {
      why_ = runner_->lastFailure();
      return false;
    }
    return true;
  }
  bool wait(int64_t ms) { return line("wait " + std::to_string(ms)); }

  // A tap as the runner taps, noting whether the press started a drag.
  bool tap(const std::string& path, bool& dragged) {
    ClipPtr c = host_->resolve(path);
    if (!c) {
      why_ = "no clip at " + quoted(path);
      return false;
    }
    // As the runner's tap: both halves at the clip's centre as it was pressed.
    Stage& stage = host_->player().stage();
    done_.push_back("tap " + path);
    Rect b = c->stageBounds();
    Point p = b.empty() ? c->localToStage({0, 0}) : Point{b.x + b.w / 2, b.y + b.h / 2};
    stage.pointerDown(p);
    dragged = stage.dragging() != nullptr;
    stage.pointerUp(p);
    return true;
  }
  // Every line run since the start script: a script that replays the game to here.
  const std::vector<std::string>& done() const { return done_; }

  GameHost& host() { return *host_; }
  const std::string& why() const { return why_; }
  std::vector<std::string> takeLogs() { return std::exchange(logs_, {}); }
  const std::string& dir() const { return dir_; }

 private:
  const SweepOptions& o_;
  std::string dir_;
  std::string why_;
  std::unique_ptr<GameHost> host_;
  std::ostringstream out_;
  std::unique_ptr<ScriptRunner> runner_;
  std::vector<std::string> logs_;
  std::vector<std::string> done_;
};

// Paths a script names a clip by, when it can: from the main clip, or from "episode".
std::string scriptPath(GameHost& host, const Clip& clip) {
  const Clip* main = host.mainClip().get();
  ClipPtr episode = host.resolve("episode");
  std::vector<std::string> names;
  const Clip* c = &clip;
  for (; c; c = c->parent()) {
    if (c == main) break;
    if (episode && c == episode.get()) {
      names.push_back("episode");
      break;
    }
    if (c->name().empty()) return "";
    names.push_back(c->name());
  }
  if (!c || names.empty()) return "";
  std::reverse(names.begin(), names.end());
  std::string path = joinLines(names, ".");
  ClipPtr back = host.resolve(path);
  return back.get() == &clip ? path : "";
}

bool within(const Clip* c, const Clip* top) {
  for (; c; c = c->parent())
    if (c == top) return true;
  return false;
}

bool takesPresses(const Clip& c) {
  return c.handlerCount(EventType::Press) + c.handlerCount(EventType::Release) +
             c.handlerCount(EventType::Click) >
         0;
}

// The controls shown: seen with every ancestor, taking presses, and the press at their centre
// landing on them (not on a shade over them). A clip takes presses by its own handlers, or as
// the innermost clip under the pointer when an ancestor handles presses by the target's name;
// those come after the others.
std::vector<Control> shownControls(GameHost& host) {
  std::vector<Control> own, delegated;
  Stage& stage = host.player().stage();
  std::function<void(const Clip&, bool)> walk = [&](const Clip& c, bool below) {
    if (!c.visible() || c.alpha() <= 0 || c.disposed()) return;
    const bool mine = takesPresses(c) || c.handCursor();
    if ((mine || (below && !c.name().empty())) && c.inputEnabled()) {
      Rect b = c.stageBounds();
      if (!b.empty()) {
        Point p{b.x + b.w / 2, b.y + b.h / 2};
        Clip* hit = p.x >= 0 && p.y >= 0 && p.x < stage.width() && p.y < stage.height()
                        ? stage.hitTarget(p)
                        : nullptr;
        if (mine ? within(hit, &c) : hit == &c) {
          std::string path = scriptPath(host, c);
          if (!path.empty()) (mine ? own : delegated).push_back({path, &c});
        }
      }
    }
    const bool handles = c.parent() && (c.handlerCount(EventType::Press) > 0 ||
                                        c.handlerCount(EventType::Click) > 0);
    for (const auto& ch : c.children()) walk(*ch, below || handles);
  };
  if (stage.root()) walk(*stage.root(), false);
  own.insert(own.end(), delegated.begin(), delegated.end());
  return own;
}

bool shownOnStage(const Clip& c);

// Whether a control of `paths` is still shown but a press at its centre lands on something
// over it.
bool covered(GameHost& host, const std::set<std::string>& paths) {
  Stage& stage = host.player().stage();
  for (const auto& p : paths) {
    ClipPtr c = host.resolve(p);
    if (!c || !shownOnStage(*c)) continue;
    Rect b = c->stageBounds();
    if (b.empty()) continue;
    Point at{b.x + b.w / 2, b.y + b.h / 2};
    if (at.x < 0 || at.y < 0 || at.x >= stage.width() || at.y >= stage.height()) continue;
    if (auto w = c->stageWindow(); w && !w->contains(at)) continue;
    if (!within(stage.hitTarget(at), c.get())) return true;
  }
  return false;
}

bool shownOnStage(const Clip& c) {
  for (const Clip* k = &c; k; k = k->parent())
    if (!k->visible() || k->alpha() <= 0) return false;
  return true;
}

// The shell's panels and the episode's views that are shown: large children of the main clip,
// the episode, its engine and its scene.
View viewOf(GameHost& host, const std::set<std::string>& volatileKeys) {
  View v;
  const ClipPtr& main = host.mainClip();
  if (!main) return v;
  v.main = main->currentLabel();
  ClipPtr scene = host.resolve("episode.gamecontainer.gameMc");
  if (scene) v.scene = scene->currentLabel();
  if (ClipPtr ep = host.resolve("episode")) v.episode = ep->className();
  Stage& stage = host.player().stage();
  const double area = stage.width() * stage.height();
  auto panelsOf = [&](const ClipPtr& holder) {
    if (!holder || !shownOnStage(*holder)) return;
    for (const auto& c : holder->children()) {
      if (c->name().empty() || !c->visible() || c->alpha() <= 0) continue;
      Rect b = c->stageBounds();
      Rect s{0, 0, stage.width(), stage.height()};
      double w = std::min(b.right(), s.right()) - std::max(b.x, s.x);
      double h = std::min(b.bottom(), s.bottom()) - std::max(b.y, s.y);
      if (w <= 0 || h <= 0 || w * h < kPanelShare * area) continue;
      if (c == scene || c->name() == "MC1") continue;  // the holders themselves
      v.panels.insert(c->name() + "@" + c->currentLabel());
    }
  };
  panelsOf(main);
  panelsOf(host.resolve("episode"));
  panelsOf(host.resolve("episode.gamecontainer"));
  panelsOf(scene);
  Value a = host.rootRecord ? host.rootRecord() : Value();
  Value b = host.episodeRecord ? host.episodeRecord() : Value();
  v.records = jsonOf(dropKeys(a, volatileKeys)) + jsonOf(dropKeys(b, volatileKeys));
  for (const auto& c : shownControls(host)) v.controls.insert(c.path);
  return v;
}

std::string panelName(const std::string& entry) {
  return entry.substr(0, entry.find('@'));
}

// A view an action opened: the scene moved to a view that is not a room, the shell to another
// screen, a panel came up, or controls sharing a path came up over controls that were shown.
struct Opened {
  enum class Kind { None, Scene, Screen, Panel, Controls } kind = Kind::None;
  std::string name;
  std::set<std::string> shown;  // Controls: the innermost of those that came up
  bool operator==(const Opened& o) const { return kind == o.kind && name == o.name; }
};

// What the action opened going from `before` to `after`. A glow, a layer that covers no control,
// or a strip scrolled is no view: `covers` says whether a control shown before is now covered.
Opened openedView(const View& before, const View& after, bool covers) {
  using K = Opened::Kind;
  if (after.scene != before.scene) {
    if (!after.scene.empty() && !isRoom(after.scene) && shell::isPlayLabel(after.scene))
      return {K::Scene, after.scene, {}};
    return {};
  }
  if (after.main != before.main) {
    if (after.main != "game page" && !after.main.empty()) return {K::Screen, after.main, {}};
    return {};
  }
  if (!covers) return {};
  std::vector<std::string> added;
  for (const auto& c : after.controls)
    if (!before.controls.count(c)) added.push_back(c);
  if (added.empty()) return {};
  std::string prefix = added.front();
  for (const auto& c : added)
    while (!prefix.empty() && c.compare(0, prefix.size(), prefix) != 0) {
      const size_t dot = prefix.rfind('.');
      prefix = dot == std::string::npos ? "" : prefix.substr(0, dot);
    }
  // Controls that share only the scene's path: name the view by the panel that came up.
  if (!prefix.empty() && prefix != "episode" && prefix != "episode.gamecontainer" &&
      prefix != "episode.gamecontainer.gameMc") {
    // A holder that came up with its controls may stay shown once they have gone.
    Opened o{K::Controls, prefix, {}};
    for (const auto& c : added) {
      bool holder = false;
      for (const auto& d : added) holder = holder || d.compare(0, c.size() + 1, c + ".") == 0;
      if (!holder) o.shown.insert(c);
    }
    return o;
  }
  std::set<std::string> names;
  for (const auto& p : before.panels) names.insert(panelName(p));
  for (const auto& p : after.panels)
    if (!names.count(panelName(p))) return {K::Panel, panelName(p), {}};
  return {};
}

// Whether the view opened is gone again, back to the scene and screen before.
bool closedAgain(const Opened& opened, const View& before, const View& now) {
  if (now.main != before.main || now.scene != before.scene) return false;
  if (opened.kind == Opened::Kind::Panel)
    for (const auto& p : now.panels)
      if (panelName(p) == opened.name) return false;
  if (opened.kind == Opened::Kind::Controls)
    for (const auto& c : opened.shown)
      if (now.controls.count(c)) return false;
  return true;
}

#if QM_HAVE_RENDER
// Draws frames off screen as the window would, telling the clips drawn as placeholders.
class Drawer {
 public:
  Drawer(const Stage& stage, double scale, const std::string& font) {
    w_ = std::max(1, static_cast<int>(std::lround(stage.width() * scale)));
    h_ = std::max(1, static_cast<int>(std::lround(stage.height() * scale)));
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sr_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sr_) return;
    Scale2D s = fillScale(w_, h_, stage);
    SDL_RenderSetScale(sr_, static_cast<float>(s.x), static_cast<float>(s.y));
    r_ = std::make_unique<Renderer>(sr_, font, surface_);
    r_->onPlaceholder = [this](const Clip& c) { drawn_.push_back(c.shared_from_this()); };
  }
  ~Drawer() {
    r_.reset();
    if (sr_) SDL_DestroyRenderer(sr_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  Renderer* renderer() { return r_.get(); }
  // The clips of this frame drawn in the placeholder fill, of classes with no picture in packs
  // that have pictures.
  std::vector<std::shared_ptr<const Clip>> placeholders(const Stage& stage) {
    if (!r_) return {};
    drawn_.clear();
    bool built = r_->draw(stage);
    if (!built && drawn_.empty()) drawn_ = last_;
    last_ = drawn_;
    SDL_RenderFlush(sr_);
    std::vector<std::shared_ptr<const Clip>> out;
    for (const auto& c : drawn_) {
      if (!c->module() || !c->definition().pictures.empty()) continue;
      if (!hasPictures(*c->module())) continue;
      if (!seen(*c, stage)) continue;
      out.push_back(c);
    }
    return out;
  }

 private:
  // Whether a player sees it: a good part of its box shows its placeholder colour, not what
  // is drawn over it.
  bool seen(const Clip& c, const Stage& stage) {
    Rect b = c.stageBounds();
    const double kx = w_ / stage.width(), ky = h_ / stage.height();
    const int x0 = std::max(0, static_cast<int>(b.x * kx)),
              y0 = std::max(0, static_cast<int>(b.y * ky));
    const int x1 = std::min(w_, static_cast<int>(b.right() * kx));
    const int y1 = std::min(h_, static_cast<int>(b.bottom() * ky));
    if (x1 <= x0 || y1 <= y0) return false;
    const uint32_t want = defaultFill(c.className()) & 0xFFFFFF;
    constexpr int kStride = 3;
    long all = 0, same = 0;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    for (int y = y0; y < y1; y += kStride) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                            static_cast<ptrdiff_t>(y) * surface_->pitch);
      for (int x = x0; x < x1; x += kStride, ++all)
        if ((row[x] & 0xFFFFFF) == want) ++same;
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return all > 0 && same * 4 >= all;
  }

  bool hasPictures(const ModuleContent& m) {
    auto [it, fresh] = pictured_.try_emplace(&m, false);
    if (fresh)
      for (const auto& k : m.content.classes) it->second = it->second || !k.pictures.empty();
    return it->second;
  }
  int w_ = 0, h_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sr_ = nullptr;
  std::unique_ptr<Renderer> r_;
  std::vector<std::shared_ptr<const Clip>> drawn_, last_;
  std::map<const ModuleContent*, bool> pictured_;
};
#endif

class Sweep {
 public:
  Sweep(const SweepOptions& o, std::ostream& out) : o_(o), out_(out) {
    if (!o.knownFile.empty()) {
      std::ifstream in(o.knownFile);
      std::stringstream ss;
      ss << in.rdbuf();
      known_ = parseKnown(ss.str());
    }
  }

  SweepResult run() {
    if (o_.random)
      randomWalk();
    else
      breadthFirst();
    report();
    return result_;
  }

 private:
  struct Node {
    std::vector<std::string> path;  // the lines that reach it after the start script
    int depth = 0;
    View view;
    std::vector<Control> controls;
    std::vector<std::string> draggables;
  };

  std::unique_ptr<Live> fresh(std::string& dir) {
    dir = makeTempDir("quillmere-sweep");
    ++result_.runs;
#if QM_HAVE_RENDER
    drawers_.clear();  // their caches name the last game's modules
#endif
    return std::make_unique<Live>(o_, dir, true);
  }
  void discard(std::unique_ptr<Live>& live, const std::string& dir) {
    live.reset();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  // A fresh game through its start script; null (the sweep cannot go on) when it fails.
  std::unique_ptr<Live> started(std::string& dir) {
    auto live = fresh(dir);
    if (!live->start()) {
      fatal_ = live->why();
      discard(live, dir);
    }
    return live;
  }

  // A game at the end of `path`; null (the failure noted) when it does not get there.
  std::unique_ptr<Live> replay(const std::vector<std::string>& path, std::string& dir) {
    auto live = started(dir);
    if (!live) return nullptr;
    for (const auto& l : path) {
      if (!live->line(l)) {
        // The game answered differently this time: nothing else replays it.
        note(1, "replay", "the actions did not replay: " + live->why(), path);
        discard(live, dir);
        return nullptr;
      }
    }
    live->takeLogs();
    return live;
  }

  void note(int invariant, const std::string& view, const std::string& message,
            const std::vector<std::string>& actions) {
    std::string id = std::to_string(invariant) + "|" + view + "|" + message;
    if (!reported_.insert(id).second) return;
    SweepFinding f;
    f.invariant = invariant, f.view = view, f.message = message, f.actions = actions;
    for (auto& k : known_)
      if (k.matches(f)) {
        f.known = true;
        f.knownAs = k.note;
        seenKnown_.insert(&k - known_.data());
        break;
      }
    out_ << (f.known ? "known: " : "FAIL: ") << "invariant " << invariant << " (" << view
         << "): " << message
         << "\n   after: " << (actions.empty() ? "the start" : joinLines(actions, "; ")) << "\n";
    result_.findings.push_back(std::move(f));
  }

  // Invariants 1, 2, 4 and 6 on the game as it is now.
  void checkHere(Live& live, const std::vector<std::string>& actions) {
    for (const auto& m : live.takeLogs())
      if (m.find(kOffline) == std::string::npos) note(1, "log", m, actions);
    GameHost& host = live.host();
#if QM_HAVE_RENDER
    if (drawers_.empty())
      for (double scale : o_.scales)
        drawers_.push_back(std::make_unique<Drawer>(host.player().stage(), scale,
                                                    host.settings().str("font.path")));
    for (size_t i = 0; i < drawers_.size(); ++i) {
      std::set<std::string> classes;
      for (const auto& c : drawers_[i]->placeholders(host.player().stage())) {
        if (!classes.insert(c->className()).second) continue;
        std::string path = scriptPath(host, *c);
        std::ostringstream at;
        if (o_.scales.size() > 1) at << " at " << o_.scales[i] << "x";
        note(2, c->className(),
             "drawn as a placeholder (no picture)" + at.str() + ": " +
                 (path.empty() ? c->path() : path),
             actions);
      }
    }
    checkTexts(host, actions);
#endif
    if (shownControls(host).empty()) {
      bool alive = false;
      for (int64_t t = 0; t < kInputAliveMs && !alive; t += kPollMs) {
        live.wait(kPollMs);
        alive = !shownControls(host).empty();
      }
      // Shown now: a view whose input is off for longer by design.
      for (const char* holder : {"", "episode.gamecontainer.gameMc"})
        if (ClipPtr h = holder[0] ? host.resolve(holder) : host.mainClip())
          for (const auto& n : kInputOff)
            if (ClipPtr v = h->child(n.view); v && shownOnStage(*v)) alive = true;
      if (!alive) {
        View v = viewOf(host, volatile_);
        note(4, v.scene.empty() ? v.main : v.scene, "no control takes a press within 3 s", actions);
      }
    }
  }

#if QM_HAVE_RENDER
  void checkTexts(GameHost& host, const std::vector<std::string>& actions) {
    Renderer* r = drawers_.front()->renderer();
    if (!r) return;
    Stage& stage = host.player().stage();
    Rect screen{0, 0, stage.width(), stage.height()};
    std::function<void(const Clip&)> walk = [&](const Clip& c) {
      if (!c.visible() || c.alpha() <= 0) return;
      const auto& look = c.definition().look;
      Rect box = c.box();
      const bool printed = look.isText || !c.definition().pictureAt(c.state());
      if (!c.text().empty() && !box.empty() && printed && c.stageBounds().intersects(screen)) {
        auto l = r->layoutText(c.text(), textStyleOf(c), box.w, box.h);
        if (l.drawn && !l.fits) {
          std::string path = scriptPath(host, c);
          if (path.empty()) path = c.path();
          std::ostringstream why;
          why << quoted(c.text()) << " in a box " << box.w << " x " << box.h << ": "
              << (!l.missingGlyphs.empty() ? "no font draws some of its letters"
                  : l.cutWord              ? "a word is wider than the box"
                              : "needs " + std::to_string(std::lround(l.width)) + " x " +
                                    std::to_string(std::lround(l.height)));
          note(6, path, why.str(), actions);
        }
      }
      for (const auto& ch : c.children()) walk(*ch);
    };
    if (stage.root()) walk(*stage.root());
  }
#endif

  // Invariant 5: left with `deactivate`, every stored file parses and a new start comes back to
  // the scene (or to a room, or to where a new start lands).
  // The game's services are one per process: the running game ends before the new start.
  void checkResume(std::unique_ptr<Live>& live, const std::string& dir,
                   const std::vector<std::string>& actions) {
    View before = viewOf(live->host(), volatile_);
    live->line("deactivate");
    live->host().flushSaves();
    for (const auto& m : live->takeLogs()) note(1, "log", m, actions);
    live.reset();
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
      if (!e.is_regular_file()) continue;
      const std::string ext = e.path().extension().string();
      if (ext != ".conf" && ext != ".json") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      // A range file no episode has written yet is empty by design.
      const std::string text = ss.str();
      if (text.find_first_not_of(" \t\r\n") != std::string::npos && !fromJson(text))
        note(5, e.path().filename().string(), "the stored file does not parse", actions);
    }
    auto again = std::make_unique<Live>(o_, dir, false);
    ++result_.runs;
    if (!again->start()) {
      note(5, before.scene.empty() ? before.main : before.scene,
           "a new start does not come back: " + again->why(), actions);
      return;
    }
    again->wait(o_.waitMs);
    View now = viewOf(again->host(), volatile_);
    auto where = [](const View& v) { return v.scene.empty() ? v.main : v.scene; };
    const std::string was = where(before), is = where(now);
    if (is != was && !isRoom(is) && is != where(root_.view))
      note(5, was, "a new start comes back to " + quoted(is), actions);
  }

  // Invariant 3: a view opened goes away again by the back key or by one of its own controls.
  bool checkWayBack(const Opened& opened, const View& before, Live& live,
                    std::unique_ptr<Live>& owned, std::string& dir,
                    const std::vector<std::string>& actions) {
    // The view may be the next episode's (an episode's tile pressed from inside another).
    const std::string episodeNow = viewOf(live.host(), volatile_).episode;
    for (const auto& n : kNoWayBack)
      if (opened.name == n.view || before.episode + "/" + opened.name == n.view ||
          episodeNow + "/" + opened.name == n.view)
        return false;
    auto backWithin = [&](Live& l) {
      for (int64_t t = 0; t < kWayBackMs; t += kPollMs) {
        l.wait(kPollMs);
        if (closedAgain(opened, before, viewOf(l.host(), volatile_))) return true;
      }
      return false;
    };
    // Its own controls: those the view brought, the likely closes first.
    std::set<std::string> had(beforeControls_.begin(), beforeControls_.end());
    auto closeLike = [](const std::string& p) {
      std::string n = p.substr(p.rfind('.') + 1);
      std::transform(n.begin(), n.end(), n.begin(), ::tolower);
      for (const char* w : {"close", "back", "exit", "cancel", "cross", "home", "no", "but", "ok",
                            "continue", "skip", "prev", "next"})
        if (n.find(w) != std::string::npos) return true;
      return false;
    };
    auto newControls = [&](Live& l) {
      std::vector<std::string> mine;
      for (const auto& c : shownControls(l.host()))
        if (had.insert(c.path).second) mine.push_back(c.path);
      std::stable_partition(mine.begin(), mine.end(), closeLike);
      return mine;
    };
    const std::string openKey = viewOf(live.host(), volatile_).key();
    std::deque<std::vector<std::string>> tries;
    for (const auto& p : newControls(live)) tries.push_back({p});

    Live* l = &live;
    if (l->line("back") && backWithin(*l)) return true;
    l->line("back");  // the exit panel it opened, closed again
    l->wait(kPollMs);
    // A close may take two taps (a message over a close-up, a reader's last page).
    std::vector<std::string> tried;
    for (int n = 0; n < kCloseTries && !tries.empty(); ++n) {
      std::vector<std::string> seq = std::move(tries.front());
      tries.pop_front();
      if (viewOf(l->host(), volatile_).key() != openKey) {
        discard(owned, dir);
        owned = replay(actions, dir);
        if (!owned) return false;
        l = owned.get();
      }
      bool dragged = false, closed = false;
      for (size_t k = 0; k < seq.size() && !closed; ++k) {
        if (!l->tap(seq[k], dragged)) break;
        if (k + 1 < seq.size())
          l->wait(o_.waitMs);
        else
          closed = backWithin(*l);
      }
      if (closed) return true;
      tried.push_back(joinLines(seq, " then "));
      if (seq.size() == 1 && openedView(before, viewOf(l->host(), volatile_), true) == opened)
        for (const auto& q : newControls(*l)) tries.push_back({seq[0], q});
    }
    note(3, opened.name,
         "neither the back key nor its own controls (" +
             (tried.empty() ? "none" : joinLines(tried, ", ")) + ") close it within 3 s",
         actions);
    return false;
  }

  void learnVolatile(Live& live) {
    volatile_ = {"timeCount"};
    Value a = live.host().rootRecord ? live.host().rootRecord() : Value();
    Value b = live.host().episodeRecord ? live.host().episodeRecord() : Value();
    live.wait(2000);
    Value c = live.host().rootRecord ? live.host().rootRecord() : Value();
    Value d = live.host().episodeRecord ? live.host().episodeRecord() : Value();
    differingKeys(a, c, volatile_);
    differingKeys(b, d, volatile_);
    firstRoot_ = a, firstEpisode_ = b;
  }
  Value firstRoot_, firstEpisode_;

  void breadthFirst() {
    std::string dir;
    auto live = started(dir);
    if (!live) return;
    learnVolatile(*live);
    // The first screen as the replays reach it; what differs from the first run moves by itself.
    discard(live, dir);
    live = replay({}, dir);
    if (!live) return;
    differingKeys(firstRoot_, live->host().rootRecord ? live->host().rootRecord() : Value(),
                  volatile_);
    differingKeys(firstEpisode_,
                  live->host().episodeRecord ? live->host().episodeRecord() : Value(), volatile_);
    root_.view = viewOf(live->host(), volatile_);
    root_.controls = shownControls(live->host());
    checkHere(*live, {});
    seen_.insert(root_.view.key());
    result_.states = 1;
    discard(live, dir);

    std::deque<Node> queue{root_};
    while (!queue.empty() && result_.actions < o_.budget && fatal_.empty()) {
      Node node = std::move(queue.front());
      queue.pop_front();
      if (node.depth >= o_.depth) continue;
      std::vector<std::string> acts;
      for (const auto& c : node.controls) acts.push_back("tap " + c.path);
      if (o_.breadth > 0 && acts.size() > static_cast<size_t>(o_.breadth)) {
        // Spread over the node's controls, the first kept.
        std::vector<std::string> some;
        const double step = static_cast<double>(acts.size()) / o_.breadth;
        for (int k = 0; k < o_.breadth; ++k) some.push_back(acts[static_cast<size_t>(k * step)]);
        acts = some;
      }
      const size_t taps = acts.size();
      for (size_t i = 0;; ++i) {
        if (i == taps) {
          // After the taps, a drag of each draggable item onto each other control shown.
          auto isItem = [&](const std::string& p) {
            return std::find(node.draggables.begin(), node.draggables.end(), p) !=
                   node.draggables.end();
          };
          for (const auto& item : node.draggables)
            for (const auto& c : node.controls)
              if (!isItem(c.path)) acts.push_back("drag " + item + " " + c.path);
        }
        if (i >= acts.size() || result_.actions >= o_.budget || !fatal_.empty()) break;
        const std::string act = acts[i];
        beforeControls_.clear();
        for (const auto& c : node.controls) beforeControls_.push_back(c.path);
        // An action that changed nothing leaves a game at this node to go on from.
        if (!live) live = replay(node.path, dir);
        if (!live) continue;
        ++result_.actions;
        out_ << "sweep " << result_.actions << ": " << joinLines(live->done(), "; ") << "; " << act
             << "\n";
        bool ok = true, dragged = false;
        if (startsWith(act, "tap "))
          ok = live->tap(act.substr(4), dragged);
        else
          ok = live->line(act);
        if (dragged) node.draggables.push_back(act.substr(4));
        if (!ok) {
          out_ << "   not done: " << live->why() << "\n";
          discard(live, dir);
          continue;
        }
        live->wait(o_.waitMs);
        checkHere(*live, live->done());
        Node next{live->done(),
                  node.depth + 1,
                  viewOf(live->host(), volatile_),
                  shownControls(live->host()),
                  {}};
        const bool fresh = seen_.insert(next.view.key()).second;
        const Opened opened =
            openedView(node.view, next.view, covered(live->host(), node.view.controls));
        if (fresh) {
          ++result_.states;
          if (next.depth < o_.depth) queue.push_back(next);
        }
        if (!fresh && opened.kind == Opened::Kind::None && next.view.key() == node.view.key())
          continue;
        if (opened.kind != Opened::Kind::None) {
          const bool back = checkWayBack(opened, node.view, *live, live, dir, next.path);
          // Closed back to this node as it was: the next action goes on from here.
          if (back && !fresh && live && viewOf(live->host(), volatile_).key() == node.view.key())
            continue;
          discard(live, dir);
        }
        if (fresh) {
          if (!live) live = replay(next.path, dir);
          if (live) checkResume(live, dir, next.path);
        }
        discard(live, dir);
      }
      discard(live, dir);
    }
  }

  void randomWalk() {
    std::mt19937_64 rng(o_.randomSeed);
    std::string dir;
    auto live = started(dir);
    if (!live) return;
    const TimeUs end = live->host().player().now() + msToUs(o_.randomMs);
    checkHere(*live, live->done());
    while (live->host().player().now() < end && result_.actions < o_.budget && live) {
      auto controls = shownControls(live->host());
      std::string act;
      const int roll = static_cast<int>(rng() % 20);
      if (roll == 0 || controls.empty()) {
        act = "back";
      } else if (roll < 3) {
        act = "wait " + std::to_string(1000 + rng() % 9000);
      } else {
        act = "tap " + controls[rng() % controls.size()].path;
      }
      ++result_.actions;
      if (!live->line(act)) break;
      live->wait(static_cast<int64_t>(100 + rng() % 2000));
      checkHere(*live, live->done());
      if (seen_.insert(viewOf(live->host(), volatile_).key()).second) ++result_.states;
    }
    discard(live, dir);
  }

  void writeScript(const SweepFinding& f, const std::string& file) {
    std::ofstream s(file);
    s << "# invariant " << f.invariant << " (" << f.view << "): " << f.message << "\n"
      << "# run: quillmere-headless --storage <a copy of "
      << (o_.seed.empty() ? "an empty folder" : o_.seed) << "> "
      << fs::path(file).filename().string() << "\n";
    s << o_.startScript;
    if (!o_.startScript.empty() && o_.startScript.back() != '\n') s << "\n";
    s << "# the sweep's actions\n";
    for (const auto& a : f.actions) s << a << "\n";
  }

  void report() {
    out_ << "sweep: " << result_.actions << " actions, " << result_.states << " states, "
         << result_.runs << " starts\n";
    if (!fatal_.empty()) {
      SweepFinding f;
      f.invariant = 1, f.view = "start", f.message = fatal_;
      result_.findings.push_back(f);
      out_ << "FAIL: " << fatal_ << "\n";
    }
    if (const size_t unmet = known_.size() - seenKnown_.size(); unmet > 0)
      out_ << unmet << " of the known findings not met in this sweep\n";
    if (o_.outDir.empty()) return;
    std::error_code ec;
    fs::create_directories(o_.outDir, ec);
    std::ofstream rep(fs::path(o_.outDir) / "report.txt");
    int n = 0;
    for (const auto& f : result_.findings) {
      std::string file;
      if (!f.actions.empty() || f.invariant != 1) {
        file = (fs::path(o_.outDir) / ("finding-" + std::to_string(++n) + ".qms")).string();
        writeScript(f, file);
      }
      rep << (f.known ? "known (" + f.knownAs + ")" : "FAIL") << " invariant " << f.invariant << " "
          << f.view << ": " << f.message << (file.empty() ? "" : "\n  replay: " + file) << "\n";
    }
    rep << result_.actions << " actions, " << result_.states << " states, " << result_.failures()
        << " failures\n";
  }

  const SweepOptions& o_;
  std::ostream& out_;
  SweepResult result_;
  std::vector<KnownFinding> known_;
  std::set<size_t> seenKnown_;
  std::set<std::string> reported_, seen_, volatile_;
  std::vector<std::string> beforeControls_;
  Node root_;
  std::string fatal_;
#if QM_HAVE_RENDER
  std::vector<std::unique_ptr<Drawer>> drawers_;  // one for each output scale
#endif
};

}  // namespace

std::string makeTempDir(const char* prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  return buf.data();
}

int SweepResult::failures() const {
  return static_cast<int>(
      std::count_if(findings.begin(), findings.end(), [](const auto& f) { return !f.known; }));
}

bool KnownFinding::matches(const SweepFinding& f) const {
  if (f.invariant != invariant) return false;
  if (!view.empty() && view.back() == '*')
    return f.view.compare(0, view.size() - 1, view, 0, view.size() - 1) == 0;
  return f.view == view;
}

std::vector<KnownFinding> parseKnown(const std::string& text) {
  std::vector<KnownFinding> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    KnownFinding k;
    if (!(ls >> k.invariant >> k.view)) continue;
    std::getline(ls, k.note);
    k.note.erase(0, k.note.find_first_not_of(" \t"));
    k.note.erase(k.note.find_last_not_of(" \t\r") + 1);
    out.push_back(k);
  }
  return out;
}

const std::vector<NoWayBack>& noWayBackViews() {
  return kNoWayBack;
}

SweepResult runSweep(const SweepOptions& options, std::ostream& out) {
  return Sweep(options, out).run();
}

}  // namespace qm::headless
