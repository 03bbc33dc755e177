// Episode 1's pack as a player meets it: every spot and object drawn and large enough to hit,
// wheels with their nine digits, timelines long enough for their cues, a fitting puzzle that can
// be solved, and (with QM_SCREENSHOT_DIR set) a picture of every view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <set>

#include "episodes/ep1/rgamecontainer1.h"
#include "runtime/render/renderer.h"
#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::testing {
namespace {

constexpr double kMinTap = 40;  // a finger's width in design units

struct RoomPack : LoadedPack {
  ClipPtr scene, panell;
  void open() {
    load();
    resumeIn("main1",
             {{"puzzle12", 9}, {"panel1", 1}, {"task1", 1}, {"toturial1", 1}, {"toturial2", 1}});
    scene = gc->gameMc();
    ASSERT_EQ(gc->sceneLabel(), "main1");
    panell = scene->child("panell");
    ASSERT_TRUE(panell);
  }
  // Shows close-up state `label` over the room.
  void showPanel(std::string_view label) {
    panell->setVisible(true);
    ASSERT_TRUE(panell->gotoAndStop(label)) << label;
  }
  ClipPtr at(std::string_view path) const { return scene->find(path); }
};

void expectDrawnAndHittable(const ClipPtr& c, std::string_view what) {
  ASSERT_TRUE(c) << what;
  EXPECT_TRUE(c->visibleOnStage()) << what;
  Rect b = c->stageBounds();
  EXPECT_GE(b.w, kMinTap) << what;
  EXPECT_GE(b.h, kMinTap * 0.6) << what;
  // Drawn: a box of its own or drawn parts, never an empty frame.
  EXPECT_TRUE(!c->box().empty() || c->numChildren() > 0) << what;
}

TEST(Ep1Layout, EveryRoomSpotAndObjectIsDrawnAndEasyToHit) {
  RoomPack p;
  p.open();
  for (int k = 1; k <= 7; ++k) expectDrawnAndHittable(p.at("mov" + std::to_string(k)), "mov");
  for (const char* name : {"cato", "box", "book", "mc3", "mc4", "mc5", "mc6", "mc7"})
    expectDrawnAndHittable(p.at(name), name);
  // Hotspots do not overlap one another, so a tap opens the close-up the player aimed at.
  for (int a = 1; a <= 7; ++a)
    for (int b = a + 1; b <= 7; ++b)
      EXPECT_FALSE(p.at("mov" + std::to_string(a))
                       ->stageBounds()
                       .intersects(p.at("mov" + std::to_string(b))->stageBounds()))
          << a << " and " << b;
  // Nothing of the room lies under the strip or the item box.
  Rect strip = p.at("mcContent")->stageBounds();
  for (int k = 1; k <= 7; ++k)
    EXPECT_LE(p.at("mov" + std::to_string(k))->stageBounds().bottom(), strip.y) << k;
}

// The tap targets, pickups and drop spots of every close-up and inspection, by the state of the
// close-up clip and the state of its content.
struct ViewCase {
  const char* panel;
  const char* content;  // path of the state clip from panell
  const char* state;    // state label of the content
  std::vector<const char*> targets;
};

const std::vector<ViewCase>& views() {
  static const std::vector<ViewCase> v = {
      {"a1", "n1.mc1.mc1a", "a1", {"box"}},
      {"a2", "n2.mc2.mc2a", "a1", {"book"}},
      {"a3", "n3.mc3.mc3a", "a1", {"t1", "txt3"}},
      {"a3", "n3.mc3.mc3a", "a2", {"hit", "n1", "n2", "n3", "n4", "lock1", "txt1"}},
      {"a3", "n3.mc3.mc3a", "a3", {"n1", "n2", "n3", "n4", "lock1"}},
      {"a3", "n3.mc3.mc3a", "a4", {"card"}},
      {"a4", "n4.mc4.mc4a", "a1", {"hit"}},
      {"a4", "n4.mc4.mc4a", "a2", {"hand", "box"}},
      {"a5", "n5.mc5.mc5a", "a1", {"hit"}},
      {"a6", "n6.mc6.mc6a", "a1", {"t1"}},
      {"a6", "n6.mc6.mc6a", "a2", {"hit"}},
      {"a7", "n7.mc7.mc7a", "a1", {}},
      {"a7", "n7.mc7.mc7a", "a3", {"t1"}},
      {"a7", "n7.mc7.mc7a", "a4", {"t2", "txt2", "txt3"}},
      {"iner1", "mc", "a1", {"t1"}},
      {"iner1", "mc", "a2", {"papers"}},
      {"iner2", "mc", "a1", {"t1"}},
      {"iner2", "mc", "a2", {"p5", "p6"}},
      {"iner3", "mc", "a1", {"hit"}},
      {"iner3", "mc", "a2", {"h1", "h2", "h3", "h4", "h5", "cluemov"}},
  };
  return v;
}

TEST(Ep1Layout, EveryCloseUpTargetIsDrawnInsideThePlayArea) {
  RoomPack p;
  p.open();
  for (const auto& v : views()) {
    SCOPED_TRACE(std::string(v.panel) + " " + v.state);
    p.showPanel(v.panel);
    ClipPtr content = p.panell->find(v.content);
    ASSERT_TRUE(content);
    ASSERT_TRUE(content->gotoAndStop(std::string_view(v.state)));
    for (const char* t : v.targets) {
      ClipPtr c = content->find(t);
      std::string what = std::string(t);
      if (std::string_view(t).rfind("txt", 0) == 0) {  // a text: shown, not a target
        ASSERT_TRUE(c) << what;
        EXPECT_TRUE(c->visibleOnStage()) << what;
        continue;
      }
      expectDrawnAndHittable(c, what);
      Rect b = c->stageBounds();
      EXPECT_GE(b.y, 52) << what;  // under the in-game bar
      EXPECT_LE(b.bottom(), 372) << what;
      EXPECT_LE(b.right(), 705) << what;  // clear of the item box and the close button
    }
  }
  // The close button and the clue overlays of close-up 3.
  p.showPanel("a3");
  EXPECT_GE(p.panell->child("but")->stageBounds().w, kMinTap);
  // The clue overlays lie beside close-up 3, under its title band, clear of its picture, of
  // each other and of the close button, and on screen.
  ClipPtr lock = p.panell->find("n3.mc3.mc3a");
  ASSERT_TRUE(lock->gotoAndStop(std::string_view("a2")));
  const Rect title = lock->child("title")->stageBounds();
  const Rect view = lock->child("back")->stageBounds();
  const Rect close = p.panell->child("but")->stageBounds();
  Rect before{};
  for (const char* s : {"n3.slide1", "n3.slide2"}) {
    ClipPtr c = p.panell->find(s);
    ASSERT_TRUE(c) << s;
    const Rect b = c->stageBounds();
    EXPECT_GE(b.y, title.bottom()) << s;
    EXPECT_FALSE(b.intersects(view)) << s;
    EXPECT_FALSE(b.intersects(close)) << s;
    EXPECT_FALSE(b.intersects(before)) << s;
    EXPECT_LE(b.right(), 800) << s;
    EXPECT_LE(b.bottom(), 372) << s;
    before = b;
  }
}

TEST(Ep1Layout, LockWheelsShowTheDigitsOneToNine) {
  RoomPack p;
  p.open();
  p.showPanel("a3");
  ClipPtr lock = p.panell->find("n3.mc3.mc3a");
  for (const char* state : {"a2", "a3"}) {
    ASSERT_TRUE(lock->gotoAndStop(std::string_view(state)));
    for (int w = 1; w <= 4; ++w) {
      ClipPtr wheel = lock->child("n" + std::to_string(w));
      ASSERT_TRUE(wheel) << state << w;
      ASSERT_EQ(wheel->stateCount(), 9);
      for (int d = 1; d <= 9; ++d) {
        wheel->gotoAndStop(d);
        EXPECT_EQ(wheel->text(), std::to_string(d));
      }
    }
  }
  // The clue art carries both codes: the solved blueprint and the two hint pictures.
  p.showPanel("iner3");
  ClipPtr plan = p.panell->child("mc");
  ASSERT_TRUE(plan->gotoAndStop(std::string_view("a3")));
  for (auto [line, code] : {std::pair{"code1", "5 2 3 4"}, std::pair{"code2", "3 6 9 5"}}) {
    ClipPtr shown = plan->child(line);
    ASSERT_TRUE(shown) << line;
    EXPECT_NE(shown->text().find(code), std::string::npos) << line;
  }
  ClipPtr pic = p.at("mcHintContainer");
  for (auto [state, code] : {std::pair{1, "5234"}, std::pair{2, "3695"}}) {
    pic->gotoAndStop(state);
    std::string shown;
    for (int d = 1; d <= 4; ++d) shown += pic->child("d" + std::to_string(d))->text();
    EXPECT_EQ(shown, code);
  }
  p.showPanel("a3");
  EXPECT_NE(p.panell->find("n3.slide1")->text().find("5 2 3 4"), std::string::npos);
  EXPECT_NE(p.panell->find("n3.slide2")->text().find("3 6 9 5"), std::string::npos);
}

// Every cue frame and state label the episode's rules name lies on its clip's timeline, in the
// order the rules play them.
TEST(Ep1Layout, TimelinesHoldTheirCueFramesAndLabels) {
  RoomPack p;
  p.open();
  struct Timeline {
    const char* scene;  // scene label, "" for the room
    const char* panel;  // close-up state, "" for none
    const char* path;
    std::vector<const char*> labels;  // in timeline order
    int lastCue;
  };
  const std::vector<Timeline> cases = {
      {"", "", "mc5", {"a1", "a2", "a3"}, 49},
      {"", "", "mc7", {"a1", "a2", "a3", "a4"}, 0},
      {"", "a3", "n3.mc3.mc3a", {"a1", "a2", "a3", "a4"}, 15},
      {"", "a4", "n4.mc4.mc4a", {"a1", "a2"}, 24},
      {"", "a5", "n5.mc5.mc5a", {"a1", "a2"}, 10},
      {"", "a6", "n6.mc6.mc6a", {"a1", "a2", "a3"}, 18},
      {"", "a7", "n7.mc7.mc7a", {"a1", "a2", "a3", "a4", "a5"}, 0},
      {"", "iner1", "mc", {"a1", "a2"}, 6},
      {"", "iner2", "mc", {"a1", "a2"}, 0},
      {"", "iner3", "mc", {"a1", "a2", "a3"}, 0},
      {"zoom2",
       "",
       "zm2",
       {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "s1", "a11", "a12"},
       541},
      {"zoom3", "", "zm3", {"a1", "a2"}, 13},
      {"zoom1", "", "zm1", {"a1", "a2", "a3"}, 19},
      {"zoom1", "", "zm1.m1", {"a1", "a2"}, 44},
      {"zoom1", "", "zm1.m2", {"a1", "s1", "s2", "a2"}, 47},
      {"zoom1", "", "zm1.m2.glass.glass2", {"a1", "a2", "a3", "a4", "a5", "a6"}, 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.path);
    if (*t.scene) p.scene->gotoAndStop(std::string_view(t.scene));
    ClipPtr clip;
    if (*t.panel) {
      p.showPanel(t.panel);
      clip = p.panell->find(t.path);
    } else {
      clip = p.scene->find(t.path);
    }
    ASSERT_TRUE(clip);
    int prev = 0;
    for (const char* l : t.labels) {
      int s = clip->stateOf(l);
      EXPECT_GT(s, prev) << l;
      prev = s;
    }
    EXPECT_GE(clip->stateCount(), t.lastCue);
    if (std::string_view(t.path) == "zm2") {
      // Cues bound with "a9" play before "a10", the one of "a10" in the closing part.
      EXPECT_LT(494, clip->stateOf("a10"));
      EXPECT_LT(clip->stateOf("a10"), 541);
      EXPECT_LT(541, clip->stateOf("a11"));
    }
    if (std::string_view(t.path) == "zm1") {
      EXPECT_LT(5, clip->stateOf("a2"));  // the cue of the closing animation's first half
      EXPECT_LT(clip->stateOf("a2"), 19);
      EXPECT_LT(19, clip->stateOf("a3"));
    }
    if (std::string_view(t.path) == "zm1.m1") {
      EXPECT_GT(clip->stateOf("a2"), 44);  // the hit lands after the attack's last cue
    }
    if (std::string_view(t.path) == "zm1.m2") {
      EXPECT_GT(clip->stateOf("a2"), 47);
    }
  }
  // Bars: the player's has 10 states, the opponent's 8.
  p.scene->gotoAndStop(std::string_view("zoom1"));
  EXPECT_EQ(p.scene->find("zm1.l2")->stateCount(), 10);
  EXPECT_EQ(p.scene->find("zm1.l1")->stateCount(), 8);
  // The dialogue's texts and continue buttons stand at their waiting steps.
  p.scene->gotoAndStop(std::string_view("zoom2"));
  ClipPtr zm2 = p.scene->child("zm2");
  for (int st = 1; st <= zm2->stateCount(); ++st) zm2->unbindScript(st);  // look, do not play
  const char* waits[] = {"a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a11"};
  for (int k = 1; k <= 9; ++k) {
    zm2->gotoAndStop(std::string_view(waits[k - 1]));
    EXPECT_TRUE(zm2->child("txt" + std::to_string(k))) << k;
    expectDrawnAndHittable(zm2->child("t" + std::to_string(k)), "continue");
  }
}

// Each part of the fitting puzzle can be carried to its own place without touching a wall: a
// search over the part's positions (5-unit steps, kept on the screen) from its start.
TEST(Ep1Layout, TheFittingPuzzleCanBeSolved) {
  RoomPack p;
  p.open();
  p.showPanel("iner3");
  ClipPtr board = p.panell->child("mc");
  ASSERT_TRUE(board->gotoAndStop(std::string_view("a2")));
  std::vector<Rect> walls;
  for (int v = 1; v <= 4; ++v) {
    ClipPtr w = board->child("v" + std::to_string(v));
    ASSERT_TRUE(w) << v;
    walls.push_back(w->stageBounds());
  }
  const Rect screen{0, 52, 800, 320};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    Rect piece = board->child("h" + std::to_string(k))->stageBounds();
    ClipPtr slot = board->child("hit" + std::to_string(k));
    ASSERT_TRUE(slot);
    Rect target = slot->child("s" + std::to_string(k))->stageBounds();
    auto blocked = [&](const Rect& r) {
      if (r.x < screen.x || r.y < screen.y || r.right() > screen.right() ||
          r.bottom() > screen.bottom())
        return true;
      for (const Rect& w : walls)
        if (r.intersects(w)) return true;
      return false;
    };
    ASSERT_FALSE(blocked(piece));
    std::set<std::pair<int, int>> seen{{0, 0}};
    std::deque<std::pair<int, int>> todo{{0, 0}};
    bool reached = false;
    while (!todo.empty() && !reached) {
      auto [dx, dy] = todo.front();
      todo.pop_front();
      Rect r{piece.x + dx * 5, piece.y + dy * 5, piece.w, piece.h};
      if (r.intersects(target)) reached = true;
      for (auto [ex, ey] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        std::pair<int, int> n{dx + ex, dy + ey};
        Rect nr{piece.x + n.first * 5, piece.y + n.second * 5, piece.w, piece.h};
        if (!seen.count(n) && !blocked(nr)) {
          seen.insert(n);
          todo.push_back(n);
        }
      }
    }
    EXPECT_TRUE(reached);
    // The wall is part of the puzzle: only the part that starts level with the gap (part 1, on
    // the middle row) goes straight across.
    bool crosses = false;
    for (double x = piece.x; x <= target.x; x += 5)
      crosses |= blocked({x, piece.y, piece.w, piece.h});
    EXPECT_EQ(crosses, k != 1);
  }
}

// Each pointing hand and each drag path's drop mark stands on the element it names.
// A hint's arrow ends on the thing it points at (its tip, the mark's top-right corner, inside
// it) and leaves the thing's middle uncovered.
void expectPointsAt(const Rect& mark, const Rect& target) {
  EXPECT_TRUE(target.contains({mark.x + mark.w - 2, mark.y + 2}));
  EXPECT_FALSE(mark.contains({target.x + target.w / 2, target.y + target.h / 2}));
}

TEST(Ep1Layout, HintMarksPointAtTheirElements) {
  RoomPack p;
  p.open();
  struct Mark {
    const char* layer;
    int state;
    const char* panel;
    const char* content;  // path from panell
    const char* contentState;
    const char* target;  // path from the content
    const char* mark;    // the mark's name in the layer
  };
  const std::vector<Mark> marks = {
      {"FreeZoomHintpath_mc", 1, "a1", "n1.mc1.mc1a", "a1", "box", "hand"},
      {"FreeZoomHintpath_mc", 2, "a2", "n2.mc2.mc2a", "a1", "book", "hand"},
      {"FreeZoomHintpath_mc", 3, "a3", "n3.mc3.mc3a", "a1", "t1", "hand"},
      {"FreeZoomHintpath_mc", 4, "a3", "n3.mc3.mc3a", "a4", "card", "hand"},
      {"FreeZoomHintpath_mc", 5, "a4", "n4.mc4.mc4a", "a2", "hand", "hand"},
      {"FreeZoomHintpath_mc", 6, "a4", "n4.mc4.mc4a", "a2", "box", "hand"},
      {"FreeZoomHintpath_mc", 7, "a6", "n6.mc6.mc6a", "a1", "t1", "hand"},
      {"FreeZoomHintpath_mc", 8, "a7", "n7.mc7.mc7a", "a3", "t1", "hand"},
      {"FreeZoomHintpath_mc", 9, "a7", "n7.mc7.mc7a", "a4", "t2", "hand"},
      {"FreeZoomHintpath_mc", 10, "iner1", "mc", "a1", "t1", "hand"},
      {"FreeZoomHintpath_mc", 14, "iner1", "mc", "a2", "papers", "hand"},
      {"FreeZoomHintpath_mc", 15, "iner2", "mc", "a1", "t1", "hand"},
      {"FreeZoomHintpath_mc", 16, "iner2", "mc", "a2", "p5", "hand"},
      {"FreeZoomHintpath_mc", 17, "iner2", "mc", "a2", "p6", "hand"},
      {"FreeZoomHintpath_mc", 99, "a3", "n3.mc3.mc3a", "a2", "lock1", "hand"},
      {"InvenHintpath_mc", 10, "a4", "n4.mc4.mc4a", "a1", "hit", "drop"},
      {"InvenHintpath_mc", 11, "a5", "n5.mc5.mc5a", "a1", "hit", "drop"},
      {"InvenHintpath_mc", 12, "a6", "n6.mc6.mc6a", "a2", "hit", "drop"},
      {"InvenHintpath_mc", 13, "iner3", "mc", "a1", "hit", "drop"},
      {"InvenHintpath_mc", 14, "iner3", "mc", "a1", "hit", "drop"},
  };
  for (const auto& m : marks) {
    SCOPED_TRACE(std::string(m.layer) + " " + std::to_string(m.state));
    p.showPanel(m.panel);
    ClipPtr content = p.panell->find(m.content);
    ASSERT_TRUE(content);
    ASSERT_TRUE(content->gotoAndStop(std::string_view(m.contentState)));
    ClipPtr target = content->find(m.target);
    ASSERT_TRUE(target);
    ClipPtr layer = p.at(m.layer);
    layer->gotoAndStop(m.state);
    ClipPtr mark = layer->child(m.mark);
    ASSERT_TRUE(mark);
    Rect b = mark->stageBounds();
    if (std::string_view(m.mark) == "hand")
      expectPointsAt(b, target->stageBounds());
    else
      EXPECT_TRUE(target->stageBounds().contains({b.x + b.w / 2, b.y + b.h / 2}));
  }
  // The leave glow and hand 100 mark the close button, its X left in view; scene glow h rings
  // hotspot h.
  p.showPanel("a1");
  Rect close = p.panell->child("but")->stageBounds();
  ClipPtr free = p.at("FreeZoomHintpath_mc");
  free->gotoAndStop(100);
  expectPointsAt(free->child("hand")->stageBounds(), close);
  ClipPtr leave = p.at("DownHintpath_mc");
  EXPECT_TRUE(leave->child("ring")->stageBounds().intersects(close));
  expectPointsAt(leave->child("word")->stageBounds(), close);
  p.panell->setVisible(false);
  ClipPtr glows = p.at("BGHintpath_mc");
  for (int k = 1; k <= 7; ++k) {
    glows->gotoAndStop(k);
    Rect ring = glows->child("ring")->stageBounds();
    Rect spot = p.at("mov" + std::to_string(k))->stageBounds();
    EXPECT_TRUE(ring.intersects(spot) && ring.w >= spot.w - 1) << k;
  }
}

// Pictures of every view for a person to look at (QM_SCREENSHOT_DIR).
TEST(Ep1Layout, ScreenshotsOfEveryView) {
  const char* dir = std::getenv("QM_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "set QM_SCREENSHOT_DIR to write the pictures";
  RoomPack p;
  p.open();
  auto shot = [&](const std::string& name) {
    p.f.wait(50);
    p.screenshot("ep1_" + name + ".png");
  };
  shot("room");
  for (const auto& v : views()) {
    p.showPanel(v.panel);
    ClipPtr content = p.panell->find(v.content);
    content->gotoAndStop(std::string_view(v.state));
    if (std::string_view(v.panel) == "a3") {
      p.panell->find("n3.slide1")->setVisible(true);
      p.panell->find("n3.slide2")->setVisible(true);
    }
    shot(std::string(v.panel) + "_" + v.state);
  }
  p.showPanel("iner3");
  p.panell->child("mc")->gotoAndStop(std::string_view("a3"));
  shot("iner3_a3");
  p.panell->setVisible(false);
  for (const char* layer :
       {"BGHintpath_mc", "FreeZoomHintpath_mc", "DownHintpath_mc", "InvenHintpath_mc"}) {
    ClipPtr l = p.at(layer);
    l->setVisible(true);
    l->gotoAndStop(std::string_view(layer) == "InvenHintpath_mc" ? 10 : 3);
    shot(layer);
    l->setVisible(false);
  }
  ClipPtr pic = p.at("mcHintContainer");
  pic->setVisible(true);
  for (int s = 1; s <= 4; ++s) {
    pic->gotoAndStop(s);
    shot("hintpicture" + std::to_string(s));
  }
  pic->setVisible(false);
  ClipPtr stxt = p.at("stxt");
  stxt->setVisible(true);
  shot("story1");
  stxt->setVisible(false);
  ClipPtr tut = p.at("tutorial");
  tut->setVisible(true);
  for (int s : {2, 7, 8}) {
    tut->gotoAndStop(s);
    shot("tutorial" + std::to_string(s));
  }
  tut->setVisible(false);
  p.at("FinalTut")->setVisible(true);
  shot("finaltut");
  p.at("FinalTut")->setVisible(false);
  ClipPtr m = p.at("Mtxt");
  m->setVisible(true);
  m->gotoAndStop(14);
  shot("message14");
  m->setVisible(false);
  // The story scenes at a moment of their own, their scripts left out.
  auto still = [&](const char* scene, const char* clip, int state) {
    p.scene->gotoAndStop(std::string_view(scene));
    ClipPtr c = p.scene->child(clip);
    for (int st = 1; st <= c->stateCount(); ++st) c->unbindScript(st);
    c->gotoAndStop(state);
  };
  still("zoom2", "zm2", 20);
  shot("dialogue");
  still("zoom3", "zm3", 20);
  shot("cutscene");
  p.scene->gotoAndStop(std::string_view("zoom1"));
  shot("duel");
}

}  // namespace
}  // namespace qm::testing
