/*
 * Lets tests play a room engine by pointer events and read back what it did. PlayRun::start builds
 * the art by hand, lets the test alter it, then hands over; the press, drag and strip helpers work
 * on that scene, so start comes first. PlayEpisode supplies the tables and scene handlers, and
 * keeps a log and counters of the hooks that ran. Clip names and labels in the art have to agree
 * with those the tables and handlers use.
 */
#pragma once
// A room engine with a small episode of its own, played in the real shell on virtual time: a
// room with hotspots, a strip of 34 slots, a pickup flight, a close-up frame with a drop target
// and a wheel lock, an inspection, the scroll bar art. Items 1, 2 and 4 are inspected (as in
// episode 1), the others dragged.
#include <map>
#include <string>
#include <vector>

#include "runtime/display/stage.h"
#include "tests/engine/engine_fixture.h"

namespace qm::testing {

class PlayEpisode : public engine::RoomEngine {
 public:
  std::vector<std::string> log;  // the hooks the engine called, in order
  int glowsHidden = 0;
  int puzzleResets = 0;
  bool solved = false;

  // Names are indexed by item number, with an empty entry at 0. An unknown str3 falls back to
  // table 1 and an item out of range gives an empty name: name(3, 5) is "clé", name(2, 5) is
  // "Key", name(1, 9) is empty.
  static std::string name(int str3, int item) {
    static const std::map<int, std::vector<std::string>> names = {
        {1, {"", "Dustbin", "File", "Blueprint", "Notes", "Key", "Access Card", "Gun", "Battery"}},
        {3,
         {"", "poubelle", "déposer", "Plan", "notes", "clé", "carte d'accès", "pistolet",
          "batterie"}}};
    auto it = names.find(str3);
    if (it == names.end()) it = names.find(1);
    return item >= 1 && item < static_cast<int>(it->second.size()) ? it->second[item] : "";
  }

  static const engine::EpisodeTables& t() {
    static const engine::EpisodeTables tab = [] {
      engine::EpisodeTables x;
      x.episode = 7;
      x.intKeys = {"puzzle1", "puzzle2", "puzzle4", "puzzle5", "lock1", "clue1", "ipuzzle1"};
      return x;
    }();
    return tab;
  }
  const engine::PlayTables& playTables() const override {
    // Built once and shared by every PlayEpisode, so the functions inside get the running engine
    // as an argument and must not capture an instance.
    static const engine::PlayTables p = [] {
      using E = engine::RoomEngine;
      // The stored set-ups copy this lambda, because they outlive the initialiser; a capture by
      // reference would dangle. The cast relies on these tables being used with a PlayEpisode
      // only.
      auto log = [](E& e, std::string s) { static_cast<PlayEpisode&>(e).log.push_back(s); };
      engine::PlayTables x;
      // Inspection labels run in order and do not follow the item number: item 4 shows "iner3",
      // since item 3 is not inspected.
      x.inspections = {{1, "iner1", [=](E& e) { log(e, "iner1 set-up"); }},
                       {2, "iner2", [=](E& e) { log(e, "iner2 set-up"); }},
                       {4, "iner3", [=](E& e) { log(e, "iner3 set-up"); }}};
      x.closeUpRooms = {
          {"main1", 1, 4, [=](E& e, int k) { log(e, "close-up " + std::to_string(k)); }}};
      x.doors = {"zoom1", "zoom2"};
      x.itemName = &PlayEpisode::name;
      // Close-up 2's target takes the Access Card (6) while it shows "a1".
      x.drops = {{"a2",
                  {[](E& e) {
                     // A missing target gives null, which makes the rule not apply. Once the
                     // target has left "a1" the rule stops applying too, so a later card is not
                     // taken by it.
                     ClipPtr t = e.gameMc()->find("panell.target");
                     return t && t->currentLabel() == "a1";
                   },
                   [](E& e) {
                     ClipPtr t = e.gameMc()->find("panell.target");
                     e.objectHitFunction(6, "puzzle4", t, t, "a1", "", e.num("puzzle4"));
                   }}}};
      x.afterPickup = {
          {[](E& e) { return e.num("ipuzzle1") >= 1; }, [](E& e) { e.visiblefalse(1); }}};
      // Copies the list as it stands, so this has to follow the afterPickup assignment. Item 1 is
      // thus given up by the same test, ipuzzle1 at 1 or more, in both places.
      x.usedUp = x.afterPickup;
      return x;
    }();
    return p;
  }
  // Only counts: the base version is not called from here.
  void GlowVisFalseFun() override { ++glowsHidden; }

 protected:
  const engine::EpisodeTables& tables() const override { return t(); }
  void updatecheckFun() override { log.push_back("room refresh"); }
  void sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) override {
    h["main1"] = [this] {
      recordScene("main1");
      // The room refresh of an episode binds its hotspots to the close-up frame.
      for (int k = 1; k <= 3; ++k)
        owned().on(gameMc()->child("mov" + std::to_string(k)), EventType::Press, "phitfun",
                   [this](const Event& ev) { phitfun(ev.currentTarget->name()); });
    };
    // A puzzle scene. Its return frame, hint numbers and solved callback are set before
    // startpuzzz, so they are in place when the puzzle starts; solved and puzzleResets show which
    // callback ran.
    h["zoom51"] = [this] {
      backFrame = "main1";
      zoomID = 67;
      hintId = 2;
      puzzleSolved = [this] { solved = true; };
      startpuzzz(1, [this] { ++puzzleResets; });
    };
  }
};

struct PlayRun : EngineRun<PlayEpisode> {
  std::vector<std::string> reports;

  static ClipPtr add(const ClipPtr& parent, const std::string& name, double x, double y, double w,
                     double h, int states = 1, std::vector<std::string> labels = {}) {
    ClipPtr c = Clip::make(parent->context(), states, std::move(labels), w, h);
    c->setName(name);
    c->setPosition(x, y);
    parent->addChild(c);
    return c;
  }

  // Builds the scene's play art, hands over and starts a new game in the room "main1".
  void start(const std::function<void(PlayRun&)>& beforeHandOver = {}) {
    build();
    auto& ctx = f.host->player().context();
    // The old handler is copied before it is replaced, so the new one can pass warnings on to it
    // instead of calling itself. It may be empty, hence the check.
    auto warn = ctx.warn;
    ctx.warn = [this, warn](const std::string& m) {
      reports.push_back(m);
      if (warn) warn(m);
    };
    ClipPtr scene = gc->gameMc();
    ClipPtr strip = scene->child("mcContent");
    strip->setPosition(0, 340);
    strip->setWindow({0, 0, 400, 108});
    // The markers start at x 18, 108, 198 and 288; the last ends at 358, inside the 400 wide
    // window.
    for (int k = 1; k <= 4; ++k)
      add(strip, "Hhit" + std::to_string(k), 18 + 90.0 * (k - 1), 6, 70, 70);
    ClipPtr container = strip->child("mcContainer");
    for (int k = 1; k <= engine::RoomEngine::kSlots; ++k) {
      ClipPtr s = add(container, "i" + std::to_string(k), 0, 0, 60, 40, 35);
      // A slot's state is the number of the item it shows, so a slot left on state 1 would look
      // like item 1.
      s->gotoAndStop(35);
      add(s, "oc", 0, 0, 60, 40, 2);
      add(s, "mj", 25, 15, 10, 10);
    }
    ClipPtr flight = add(scene, "_tween12", 360, 200, 60, 40, 35);
    flight->setVisible(false);
    add(flight, "invboxm", 0, -40, 0, 0);
    add(flight, "oc", 0, 0, 60, 40);
    add(scene, "p_mc", 360, 200, 0, 0);
    add(scene, "pobjMc", 40, 420, 0, 0);
    add(scene, "Invbox", 705, 276, 90, 90, 35);
    ClipPtr bar = add(scene, "_mcScrollbar", 0, 454, 400, 20);
    // The track fills the 340 between the two 30 wide arrows, which leaves the 40 wide handle 300
    // of travel.
    ClipPtr track = add(bar, "mcTrack", 30, 0, 340, 20);
    add(track, "mcDrag", 0, 0, 40, 20);
    add(bar, "mcUpLeft", 0, 0, 30, 20);
    add(bar, "mcDownRight", 370, 0, 30, 20);
    for (const char* n : {"InvenHintpath_mc", "FreeZoomHintpath_mc"}) add(scene, n, 0, 0, 0, 0, 20);
    // The close-up frame: four close-ups and three inspections.
    scene->child("panell")->removeFromParent();
    // The iner labels must match the inspections table, and "a2" the key of the drop rule.
    ClipPtr panell = add(scene, "panell", 0, 52, 800, 340, 7,
                         {"a1", "a2", "a3", "a4", "iner1", "iner2", "iner3"});
    panell->setVisible(false);
    add(panell, "but", 740, 10, 50, 40)->setVisible(false);
    add(panell, "setx", 0, 0, 10, 10);
    add(panell, "mc", 100, 50, 200, 200, 2, {"a1", ""});
    add(panell, "target", 400, 100, 120, 120, 3, {"a1", "a2", "done"});
    ClipPtr lock = add(panell, "lock", 100, 100, 300, 200, 3, {"shut", "open", ""});
    for (int i = 1; i <= 3; ++i) {
      // Wheels stand at x 80, 140 and 200 and end at y 70, above the buttons at 80. Nothing
      // overlaps, so a press at a centre reaches the clip it was meant for.
      add(lock, "w" + std::to_string(i), 20 + 60.0 * i, 20, 50, 50, 4);
      add(lock, "b" + std::to_string(i), 20 + 60.0 * i, 80, 50, 30, 2);
    }
    add(lock, "lockbtn", 100, 140, 80, 40, 2);
    // One for each hotspot the "main1" handler binds; close-up 4 has a label in the frame but no
    // hotspot.
    for (int k = 1; k <= 3; ++k) add(scene, "mov" + std::to_string(k), 100.0 * k, 150, 60, 60);
    add(scene, "zoom2", 600, 150, 60, 60);
    // Neither this clip nor zoom77 is in the doors table, while zoom2 is.
    add(scene, "fzoom9", 680, 150, 60, 60);
    add(scene, "zoom77", 680, 250, 60, 60);
    add(scene, "tp", 0, 0, 0, 0);
    // Runs when all the art stands but before the hand-over, so the engine starts on the scene as
    // the test changed it.
    if (beforeHandOver) beforeHandOver(*this);
    handOver(1);
  }

  PlayEpisode& e() { return *gc; }
  Stage& stage() { return f.host->player().stage(); }
  ClipPtr find(std::string_view path) const { return gc->gameMc()->find(path); }
  // In stage coordinates, as the pointer calls take them, however deep the clip is nested.
  static Point centre(const Clip& c) { return c.stageBounds().centre(); }
  void press(const Clip& c) {
    const Point p = centre(c);
    stage().pointerDown(p);
    stage().pointerUp(p);
  }
  // Unlike press, this lets virtual time pass between down, move and up. The release is at the
  // point of the single move.
  void drag(const Clip& from, Point to) {
    stage().pointerDown(centre(from));
    f.wait(50);
    stage().pointerMove(to);
    f.wait(50);
    stage().pointerUp(to);
  }
  // The items of slots 1..34 as the slots show them (0 for a free slot).
  std::vector<int> strip() const { return gc->stripItems(); }
  // A record with no list, or with something else under the key, gives an empty result, the same
  // as an empty list.
  std::vector<int> saved() const {
    std::vector<int> out;
    const Value& v = gc->sharedobj.data->get("invFrameHint");
    if (v.isArray())
      for (const Value& x : *v.array()) out.push_back(x.toInt());
    return out;
  }
  // Puts items into slots 1.. directly, as a resumed strip would show them.
  void fill(const std::vector<int>& items) {
    for (int item : items) gc->visibletrue(item);
  }
};

}  // namespace qm::testing
