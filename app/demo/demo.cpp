#include "app/demo/demo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "app/common/game_host.h"
#include "app/demo/demo_closeup.h"
#include "runtime/display/scroll_bar.h"
#include "runtime/player/scope.h"

namespace qm {

namespace {

constexpr std::array<const char*, 3> kLanguages = {"english", "french", "german"};
constexpr double kPanelOpenX = 400;
constexpr int kStripSlots = 8;

// The main clip: both states' buttons, the drag of the item, the room's timer and its strip.
class DemoGame : public Clip {
 public:
  DemoGame(GameHost& host, Value record) : host_(host), record_(std::move(record)) {}

  void onConstructed() override {
    // Buttons and the item are rebuilt each time their state is entered, so their input is
    // handled here, where it bubbles to, rather than on each instance.
    on(EventType::Press, "demo", [this](const Event& e) { pressed(e); });
    on(EventType::Click, "demo", [this](const Event& e) { clicked(e); });
    bindScript("room", [this] { enterRoom(); });
    // The stage outlives this clip: its handlers and timers are the scope's, which ends with us.
    scope_ = std::make_unique<Scope>(host_.player());
    // The drop is taken at stage level: it must end the drag wherever the pointer is let go.
    scope_->onStage(EventType::Release, "demo", [this](const Event&) { released(); });
    scope_->onStage(EventType::BackKey, "demo", [this](const Event&) { back(); });
    scope_->onStage(EventType::Deactivate, "demo", [this](const Event&) { paused_ = true; });
    scope_->onStage(EventType::Activate, "demo", [this](const Event&) { paused_ = false; });
  }

  bool onHook(std::string_view hook, Clip&) override {
    if (hook != "targetDone") return false;
    room().set("solved", true);
    if (ClipPtr item = child("item"), target = child("target"); item && target) {
      host_.player().tweens().cancelAll(item.get());
      item->setPosition(target->x(), target->y());
      item->setSubtreeInput(false);
    }
    return true;
  }

  void onDisposed() override {
    if (scope_) scope_->end();
  }

 private:
  Record& rec() { return *record_.record(); }
  Record& room() { return *rec().get("room").record(); }

  // Which of this clip's own children the event came from ("" for the clip itself).
  std::string childName(const Event& e) const {
    Clip* c = e.target;
    while (c && c->parent() != this) c = c->parent();
    return c ? c->name() : std::string();
  }

  void enterRoom() {
    stop();
    rec().set("seconds", 0);
    room().set("solved", false);
    room().set("panel", "closed");
    host_.sound().play("demoMusic", std::string(sound::kMusicChannel), 1.0f, true);
    setUpStrip();
    ClipPtr clock = child("clock");
    if (!clock) return;
    clock->setText("0");
    // Held by the clock: leaving the room ends the timer with it.
    scope_->every(1000, *clock, [this, c = clock.get()] { tick(*c); });
    // The gem glows while the pointer is over it, so a player sees it can be taken.
    if (ClipPtr item = child("item")) {
      scope_->on(item, EventType::PointerOver, "glow", [this](const Event& e) {
        if (!room().get("solved").toBool())
          e.currentTarget->setFilters({GlowFilter{0xFFE070, 1, 10, 10, 3}});
      });
      scope_->on(item, EventType::PointerOut, "glow",
                 [](const Event& e) { e.currentTarget->clearFilters(); });
    }
  }

  // The strip is rebuilt with the room: its scroll bar art gets the control again, its slots
  // their name handlers. The handlers are the scope's, so none outlives the game.
  void setUpStrip() {
    room().set("scroll", 0);
    ClipPtr art = child("stripBar");
    if (!art) return;
    if (!bar_) {
      bar_ = std::dynamic_pointer_cast<ScrollBar>(domain()->createOrNull("Scrollbar"));
      if (!bar_) return;
      bar_->stageIns = context()->stage->root();
      addChild(bar_);
    }
    std::weak_ptr<Clip> weak = weak_from_this();
    bar_->init(art, [weak](double p) {
      if (auto self = std::static_pointer_cast<DemoGame>(weak.lock())) self->scrollStrip(p);
    });
    for (int k = 1; k <= kStripSlots; ++k) {
      ClipPtr slot = find("stripView.strip.i" + std::to_string(k));
      if (!slot) continue;
      scope_->on(slot, EventType::PointerOver, "itemName",
                 [this](const Event& e) { showItemName(*e.currentTarget); });
      scope_->on(slot, EventType::PointerOut, "itemName", [this](const Event&) {
        with("itemName", [](Clip& name) { name.setVisible(false); });
      });
    }
  }

  // 0 shows the first four items, 1 the last four.
  void scrollStrip(double p) {
    if (paused_) return;
    ClipPtr view = child("stripView");
    ClipPtr row = view ? view->child("strip") : nullptr;
    if (!row || !view->window()) return;
    double range = std::max(0.0, row->localBounds().right() + 2 - view->window()->w);
    room().set("scroll", p);
    scope_->tween(row, TweenProp::X, -std::round(range * p), 0.5, Ease::ExpoOut);
  }

  void showItemName(Clip& slot) {
    ClipPtr name = child("itemName");
    if (!name) return;
    name->gotoAndStop(slot.state());  // one state per item, as the slot
    Point centre = stageToLocal(slot.localToStage(slot.box().centre()));
    name->setX(centre.x);
    name->setVisible(true);
  }

  void tick(Clip& clock) {
    if (paused_ || room().get("solved").toBool()) return;
    int s = rec().get("seconds").toInt() + 1;
    rec().set("seconds", s);
    clock.setText(std::to_string(s));
  }

  void clicked(const Event& e) {
    std::string name = childName(e);
    if (name == "startBtn") {
      gotoAndStop(std::string_view("room"));
    } else if (name == "langBtn") {
      cycleLanguage();
    } else if (name == "panelBtn") {
      openPanel();
    }
  }

  void cycleLanguage() {
    std::string now = rec().get("language").toText();
    size_t i = 0;
    while (i < kLanguages.size() && now != kLanguages[i]) ++i;
    std::string next = kLanguages[(i + 1) % kLanguages.size()];
    rec().set("language", next);
    if (ClipPtr t = child("startTxt")) t->gotoAndStop(std::string_view(next));
  }

  void openPanel() {
    ClipPtr panel = child("panel");
    if (!panel || room().get("panel").toText() != "closed") return;
    room().set("panel", "opening");
    std::weak_ptr<Clip> weak = panel;
    Value rec = record_;
    host_.player().tweens().start(panel, TweenProp::X, kPanelOpenX, 0.5, Ease::QuadOut,
                                  [weak, rec] {
                                    if (auto p = weak.lock())
                                      p->gotoAndStop(std::string_view("open"));
                                    rec.record()->get("room").record()->set("panel", "open");
                                  });
  }

  void pressed(const Event& e) {
    if (childName(e) != "item") return;
    ClipPtr item = child("item");
    if (!item || room().get("solved").toBool()) return;
    if (!home_) home_ = Point{item->x(), item->y()};
    host_.player().tweens().cancelAll(item.get());
    context()->stage->startDrag(*item);
  }

  void released() {
    Stage* st = context()->stage;
    ClipPtr item = child("item");
    ClipPtr target = child("target");
    if (!st || !item || !target || st->dragging() != item.get()) return;
    st->stopDrag();
    rec().set("moves", rec().get("moves").toInt() + 1);
    if (item->hitTestClip(*target)) {
      target->gotoAndStop(std::string_view("done"));  // its script calls "targetDone"
      return;
    }
    auto& tw = host_.player().tweens();
    tw.start(item, TweenProp::X, home_->x, 0.4, Ease::QuadOut);
    tw.start(item, TweenProp::Y, home_->y, 0.4, Ease::QuadOut);
  }

  void back() {
    if (label() == "room") {
      home_.reset();
      host_.sound().stopChannel(std::string(sound::kMusicChannel));
      gotoAndStop(std::string_view("title"));
    } else {
      host_.requestQuit();
    }
  }
  GameHost& host_;
  std::unique_ptr<Scope> scope_;
  Value record_;
  std::shared_ptr<ScrollBar> bar_;  // the strip's scroll bar control, kept across rooms
  std::optional<Point> home_;       // where the item was placed, for its way back
  bool paused_ = false;
};

Status installDemo(GameHost& host) {
  Value record = Value::newRecord();
  Record& r = *record.record();
  r.set("moves", 0);
  r.set("seconds", 0);
  r.set("language", "english");
  Value room = Value::newRecord();
  room.record()->set("solved", false);
  room.record()->set("panel", "closed");
  r.set("room", room);

  Player& player = host.player();
  // Registered before the pack loads: a class that binds an unknown C++ class is refused.
  player.registry().add<ScrollBar>(ScrollBar::kBehaviour);
  player.registry().add("DemoGame",
                        [&host, record] { return std::make_shared<DemoGame>(host, record); });
  player.registry().add("DemoCloseUp", [&host] { return std::make_shared<DemoCloseUp>(host); });
  player.context().language = [record] { return record.record()->get("language").toText(); };

  auto bytes = ModuleLoader::readFile(host.packagedPack("Demo"));
  if (!bytes) return Status::fail(bytes.error());
  auto loaded = host.modules().loadNow(*bytes, "Demo", player.mainDomain());
  if (!loaded) return Status::fail(loaded.error());
  auto main = player.mainDomain()->create("DemoMain");
  if (!main) return Status::fail(main.error());
  (*main)->setName("demo");
  host.setMainClip(*main);
  host.rootRecord = [record] { return record; };
  return okStatus();
}

}  // namespace

void registerDemoGame() {
  GameHost::registerGame("demo", installDemo);
}

}  // namespace qm
