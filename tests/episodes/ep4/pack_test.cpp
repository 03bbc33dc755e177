// Episode 4's pack as the build signs it: it verifies, every class a placement names is in it,
// the clips the episode's code finds by name carry the states, labels and cue states it relies
// on (a cue state lies inside the run that plays it and carries no label), and every picture a
// class names is in the pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/content/content_io.h"
#include "runtime/pack/pack.h"
#include "tests/episodes/built_pack.h"

namespace fs = std::filesystem;

namespace qm::pack {
namespace {

using content::ChildPlacement;
using content::ClassDef;

class Ep4Pack : public BuiltPack<Ep4Pack> {
 public:
  static constexpr const char* kModule = "QL_4";
  static constexpr const char* kScene = "Ep4Scene";

 protected:
  static const ClassDef& scene() { return cls("Ep4Scene"); }
  static int sceneState(const char* l) { return label(scene(), l); }
  // Close-up k's page `n<k>` in the close-up clip.
  static const ClassDef& page(int k) {
    const auto& panell = of(scene(), "panell", sceneState("main1"));
    return of(panell, "n" + std::to_string(k), k);
  }
  // Close-up k's state clip `mc<k>a`, inside `mc<k>` of its page.
  static const ClassDef& inner(int k) {
    const std::string n = std::to_string(k);
    return of(of(page(k), "mc" + n), "mc" + n + "a");
  }
};

TEST_F(Ep4Pack, RootBindsTheEngineAndTheSceneCarriesTheEpisodesLabels) {
  const auto& root = cls("QL_4");
  const auto& engine = of(root, "gamecontainer");
  EXPECT_EQ(engine.binds, "Rgamecontainer4");
  EXPECT_EQ(of(engine, "gameMc").name, "Ep4Scene");
  for (const auto& c : pack_->content.classes)
    for (const auto& ch : c.children)
      EXPECT_TRUE(pack_->content.find(ch.className)) << c.name << "." << ch.name;
  std::set<std::string> labels;
  for (const auto& st : scene().states) labels.insert(st.labels.begin(), st.labels.end());
  EXPECT_EQ(labels, (std::set<std::string>{"add", "empty", "start", "game", "main1", "main2",
                                           "zoom1", "zoom2", "zoom13", "zoom14", "cong"}));
  // The play screen's holders stand on every playing scene, and not on "cong".
  for (const char* l : {"game", "main1", "main2", "zoom1", "zoom2", "zoom13", "zoom14"})
    for (const char* h : {"panell", "mcContent", "Mtxt", "taskcompl", "mcHintContainer", "gamebtn",
                          "puzzlebtn", "S_mc", "_tween12", "Invbox"})
      EXPECT_TRUE(child(scene(), h, sceneState(l))) << l << " " << h;
  EXPECT_FALSE(child(scene(), "gamebtn", sceneState("cong")));
  EXPECT_TRUE(child(scene(), "congUI", sceneState("cong")));
  for (const char* h : {"titilebtn", "sharebtn", "playbt", "btnCon"})
    EXPECT_TRUE(child(scene(), h, sceneState("start"))) << h;
}

// Close-up k shows at state "a<k>" of `panell` (a15 and a16 empty), the bag's view after them;
// each state clip's labels are where the episode's scripts run and its numbered cue states lie
// inside the runs that play them.
TEST_F(Ep4Pack, CloseUpsCarryTheirLabelsAndTheirCueStatesInsideTheirRuns) {
  const auto& panell = of(scene(), "panell", sceneState("main1"));
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(label(panell, ("a" + std::to_string(k)).c_str()), k);
  EXPECT_EQ(label(panell, "iner1"), 17);
  EXPECT_TRUE(child(panell, "but"));
  struct Cue {
    int state;
    const char* after;   // the label the run starts from
    const char* before;  // the label it runs to
  };
  struct Case {
    int k;
    std::vector<const char*> labels;
    std::vector<Cue> cues;
  };
  const std::vector<Case> cases = {
      {1,
       {"a1", "a2", "a3"},
       {{6, "a1", "a2"},
        {14, "a1", "a2"},
        {21, "a1", "a2"},
        {28, "a2", "a3"},
        {35, "a2", "a3"},
        {42, "a2", "a3"},
        {49, "a2", "a3"},
        {56, "a2", "a3"}}},
      {2, {"a1", "a2", "a3", "a4", "s2aa"}, {{9, "a1", "a2"}, {21, "a1", "a2"}, {32, "a1", "a2"}}},
      {3, {"a1", "a2", "a3"}, {}},
      {4, {"a1", "a2", "a3", "s4"}, {{6, "a1", "a2"}}},
      {5, {"a1", "a2", "a3", "s5", "s5a"}, {{8, "a1", "a2"}}},
      {7,
       {"a1", "a2", "a3", "a4", "a5", "a6", "s7a"},
       {{11, "a1", "a2"},
        {30, "a2", "a3"},
        {36, "a2", "a3"},
        {94, "s7a", "a4"},
        {123, "a4", "a5"},
        {149, "a5", "a6"}}},
      {8, {"a1", "a2"}, {}},
      {9, {"a1", "a2", "a3"}, {{4, "a2", "a3"}}},
      {10, {"a1", "a2", "a3", "s10"}, {{5, "a2", "s10"}}},
      {11, {"a1", "a2", "s11"}, {}},
      {13, {"a1", "a2", "a3", "s13"}, {}},
      {14, {"a1", "a2", "s14"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    const auto& sc = inner(c.k);
    EXPECT_EQ(label(sc, "a1"), 1);
    for (const char* l : c.labels) EXPECT_GT(label(sc, l), 0) << l;
    for (const auto& cue : c.cues) {
      EXPECT_LT(label(sc, cue.after), cue.state) << cue.state;
      EXPECT_LT(cue.state, label(sc, cue.before)) << cue.state;
      EXPECT_TRUE(labelsOf(sc, cue.state).empty()) << cue.state;
    }
  }
  // The sound labels inside their runs: the drain lever, the safe's lock, the winch, the box.
  EXPECT_LT(label(inner(2), "a3"), label(inner(2), "s2aa"));
  EXPECT_LT(label(inner(2), "s2aa"), label(inner(2), "a4"));
  EXPECT_LT(label(inner(4), "a2"), label(inner(4), "s4"));
  EXPECT_LT(label(inner(4), "s4"), label(inner(4), "a3"));
  EXPECT_LT(label(inner(5), "a2"), label(inner(5), "s5"));
  EXPECT_LT(label(inner(5), "s5a"), label(inner(5), "a3"));
  EXPECT_LT(label(inner(7), "a3"), label(inner(7), "s7a"));
  EXPECT_LT(label(inner(10), "s10"), label(inner(10), "a3"));
  EXPECT_LT(label(inner(11), "s11"), label(inner(11), "a2"));
  EXPECT_LT(label(inner(13), "a2"), label(inner(13), "s13"));
  EXPECT_LT(label(inner(13), "s13"), label(inner(13), "a3"));
  EXPECT_LT(label(inner(14), "s14"), label(inner(14), "a2"));
  // A state that arms the whole state clip answers a press anywhere on it: its backdrop takes
  // presses (they bubble up to the clip).
  for (const auto& [k, l] : std::vector<std::pair<int, const char*>>{{1, "a1"},
                                                                     {1, "a2"},
                                                                     {2, "a2"},
                                                                     {4, "a1"},
                                                                     {5, "a2"},
                                                                     {7, "a3"},
                                                                     {9, "a1"},
                                                                     {10, "a1"}}) {
    const auto* back = child(inner(k), "back", label(inner(k), l));
    ASSERT_TRUE(back) << k << " " << l;
    EXPECT_NE(cls(back->className).input, content::InputMode::None) << k << " " << l;
    EXPECT_GE(cls(back->className).look.width, 560) << k;
  }
  const auto& bagAt = of(panell, "mc", label(panell, "iner1"));
  EXPECT_NE(bagAt.input, content::InputMode::None);
  EXPECT_GT(bagAt.look.width, 0);
  // Close-up 6 has no state clip: the Cable lies on its page.
  EXPECT_TRUE(child(page(6), "oc3"));
  EXPECT_FALSE(child(page(6), "mc6"));
  for (int k = 1; k <= 16; ++k) EXPECT_TRUE(child(page(k), "zoomUI2")) << k;
}

TEST_F(Ep4Pack, TheCellarsCloseUpsHoldWhatTheirScriptsUse) {
  EXPECT_TRUE(child(inner(1), "oc1", label(inner(1), "a3")));
  const auto& a2 = inner(2);
  EXPECT_TRUE(child(a2, "hit", 1) && child(a2, "spark", 1));
  EXPECT_TRUE(child(a2, "t1", label(a2, "a3")));
  for (const char* l : {"a1", "a2", "a3"}) EXPECT_TRUE(child(inner(3), "hit", label(inner(3), l)));
  // The safe: four wheels of the same signs, each with its button; the opening combination
  // 5, 4, 2, 3 are states of them; the lock button and the clue overlay on the page.
  const auto& a4 = inner(4);
  const int lock = label(a4, "a2");
  for (int i = 1; i <= 4; ++i) {
    const auto& wheel = of(a4, "n" + std::to_string(i), lock);
    EXPECT_GE(wheel.stateCount, 5);
    EXPECT_EQ(of(a4, "a" + std::to_string(i), lock).stateCount, 2);
  }
  EXPECT_TRUE(child(a4, "hit", lock));
  EXPECT_TRUE(child(a4, "oc2", label(a4, "a3")));
  EXPECT_EQ(of(page(4), "lock1").stateCount, 2);
  EXPECT_TRUE(child(page(4), "slide1"));
  EXPECT_TRUE(child(inner(5), "hit", 1) && child(inner(5), "spark", 1));
  // The control box: the Cable and the Mobile are dropped at "a1" and "a2"; each pad state has
  // a pad of its own (the instances of "a4" end where those of "a5" begin).
  const auto& a7 = inner(7);
  for (const char* l : {"a1", "a2"})
    EXPECT_TRUE(child(a7, "hit", label(a7, l)) && child(a7, "spark", label(a7, l))) << l;
  std::vector<std::string> pad = {"clr", "enter", "Txt", "Txt1", "Txt2", "Txt3"};
  for (int n = 1; n <= 10; ++n) pad.push_back("q" + std::to_string(n));
  for (const auto& name : pad) {
    const auto* first = child(a7, name, label(a7, "a4"));
    const auto* second = child(a7, name, label(a7, "a5"));
    ASSERT_TRUE(first && second) << name;
    EXPECT_NE(first, second) << name;
    EXPECT_LT(first->toState, label(a7, "a5")) << name;
    EXPECT_LT(second->toState, label(a7, "a6")) << name;
    EXPECT_FALSE(child(a7, name, label(a7, "a3"))) << name;
  }
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(of(a7, "q" + std::to_string(n), label(a7, "a4")).stateCount, 2) << n;
}

TEST_F(Ep4Pack, TheMusicRoomsCloseUpsHoldWhatTheirScriptsUse) {
  // The stand: three papers laid at "a1", three to read at "a2", each 45 states long.
  const auto& a8 = inner(8);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_GE(of(a8, "r" + std::to_string(i), 1).stateCount, 45) << i;
    EXPECT_GE(of(a8, "g" + std::to_string(i), label(a8, "a2")).stateCount, 45) << i;
  }
  EXPECT_TRUE(child(a8, "hit", 1) && child(a8, "spark", 1));
  // The typewriter: 31 keys, each drawn with its own letter; the keys the papers give are
  // K, C, H, Q, 1, Z. The counter and the overlay.
  const auto& a9 = inner(9);
  std::set<std::string> letters;
  for (int n = 1; n <= 31; ++n) {
    const auto* key = child(a9, "q" + std::to_string(n), label(a9, "a2"));
    ASSERT_TRUE(key) << n;
    letters.insert(key->className);
    EXPECT_EQ(cls(key->className).stateCount, 2);
  }
  EXPECT_EQ(letters.size(), 31u);
  const char* typed[] = {"K", "C", "H", "Q", "1", "Z"};
  const int order[] = {11, 3, 8, 17, 27, 26};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(child(a9, "q" + std::to_string(order[i]), 1)->className,
              std::string("Ep4TypeKey") + typed[i]);
  EXPECT_TRUE(child(a9, "hit", label(a9, "a2")));
  EXPECT_EQ(of(page(9), "loadMc").stateCount, 7);
  EXPECT_TRUE(child(page(9), "slide4"));
  // The lock box: five wheels, the first with at least six digits; the Keys once open.
  const auto& a10 = inner(10);
  const int wheels = label(a10, "a2");
  EXPECT_GE(of(a10, "n1", wheels).stateCount, 6);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_GE(of(a10, "n" + std::to_string(i), wheels).stateCount, 6) << i;
    EXPECT_EQ(of(a10, "a" + std::to_string(i), wheels).stateCount, 2) << i;
  }
  EXPECT_TRUE(child(a10, "hit", wheels));
  EXPECT_TRUE(child(a10, "keys", label(a10, "a3")));
  EXPECT_TRUE(child(page(10), "slide5"));
  // Hand 99 points at the lock button of both locks: they stand at one place.
  const auto* lock4 = child(page(4), "lock1");
  const auto* lock10 = child(page(10), "lock1");
  ASSERT_TRUE(lock4 && lock10);
  EXPECT_EQ(lock4->x, lock10->x);
  EXPECT_EQ(lock4->y, lock10->y);
  // The cupboard: the board's entry only while it is shut, the Sensor Button once open.
  const auto& a11 = inner(11);
  EXPECT_TRUE(child(a11, "zoom2", 1));
  EXPECT_FALSE(child(a11, "zoom2", label(a11, "s11")));
  EXPECT_TRUE(child(a11, "oc11", label(a11, "a2")));
  // The chest: five keys, five keyholes that each run in, then turn ("keyy" at their 10th
  // state, "sound5" at their 15th), the Key once open.
  const auto& a13 = inner(13);
  const int puzzle = label(a13, "a2");
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(child(a13, "k" + std::to_string(i), puzzle)) << i;
    const auto& hole = of(a13, "m" + std::to_string(i), puzzle);
    EXPECT_EQ(label(hole, "a1"), 1);
    EXPECT_LT(10, label(hole, "a2"));
    EXPECT_LT(label(hole, "a2"), 15);
    EXPECT_LT(15, label(hole, "a3"));
    EXPECT_TRUE(labelsOf(hole, 10).empty() && labelsOf(hole, 15).empty());
  }
  EXPECT_TRUE(child(a13, "hit", 1) && child(a13, "spark", 1) && child(a13, "hit", puzzle));
  EXPECT_TRUE(child(a13, "oc12", label(a13, "a3")));
  EXPECT_TRUE(child(page(13), "slide6"));
  EXPECT_TRUE(child(inner(14), "hit", 1) && child(inner(14), "spark", 1));
  // The Hand bag's view: the bag `mc` shut at "a1", open with three papers at "a2", and the
  // view's close control.
  const auto& panell = of(scene(), "panell", sceneState("main2"));
  const auto& bag = of(panell, "mc", label(panell, "iner1"));
  EXPECT_TRUE(child(panell, "closeBtn", label(panell, "iner1")));
  EXPECT_EQ(label(bag, "a1"), 1);
  for (const char* p : {"oc7", "oc8", "oc9"}) {
    EXPECT_TRUE(child(bag, p, label(bag, "a2"))) << p;
    EXPECT_FALSE(child(bag, p, 1)) << p;
  }
}

// The shell covers the top 60 px of every episode after the first: the in-game bar stands under
// that band, and the rooms, the close-ups and the film under the bar, down to the strip.
TEST_F(Ep4Pack, ThePlayAreaLiesBetweenTheBarAndTheStrip) {
  const int main1 = sceneState("main1");
  EXPECT_EQ(child(scene(), "gamebtn", main1)->y, 60);
  EXPECT_EQ(child(scene(), "puzzlebtn", main1)->y, 60);
  const double top = 60 + 52, strip = 372;
  for (const auto& [name, l] : std::vector<std::pair<const char*, const char*>>{
           {"roomback", "main1"}, {"roomback", "main2"}, {"panell", "main1"}, {"zm1", "zoom1"}}) {
    SCOPED_TRACE(name);
    const auto* p = child(scene(), name, sceneState(l));
    ASSERT_TRUE(p);
    const auto& c = cls(p->className);
    EXPECT_GE(p->y, top);
    EXPECT_LE(p->y + (name == std::string("panell") ? 300 : c.look.height) * p->scaleY,
              strip + 0.5);
    EXPECT_GE(p->x, 0);
    EXPECT_LE(p->x + 800 * p->scaleX, 800.5);
    EXPECT_DOUBLE_EQ(p->scaleX, p->scaleY);  // pictures keep their shape
  }
  // Every room object is framed like its room, so hotspots, glows and drops agree.
  for (const char* l : {"main1", "main2"}) {
    const double k = child(scene(), "roomback", sceneState(l))->scaleX;
    for (const auto& ch : scene().children) {
      if (ch.fromState <= sceneState(l) && sceneState(l) <= ch.toState &&
          ch.name.rfind("mov", 0) == 0) {
        EXPECT_DOUBLE_EQ(ch.scaleX, k) << l << " " << ch.name;
      }
    }
  }
  for (const char* name : {"stxt1", "stxt2", "mcHintContainer", "stxt"}) {
    const auto& st = std::string(name) == "stxt1"   ? "zoom13"
                     : std::string(name) == "stxt2" ? "zoom14"
                                                    : "main1";
    EXPECT_GE(child(scene(), name, sceneState(st))->y, top) << name;
  }
}

TEST_F(Ep4Pack, RoomsCarryTheirClipsHotspotsAndWays) {
  const int main1 = sceneState("main1"), main2 = sceneState("main2");
  for (const char* n :
       {"mc1",  "mc2",    "mc4",   "mc5",  "mob",  "water1", "water2", "ladder", "door", "oc3",
        "wire", "zoom13", "main2", "mov1", "mov2", "mov3",   "mov4",   "mov5",   "mov6", "mov7"})
    EXPECT_TRUE(child(scene(), n, main1)) << n;
  for (const char* n : {"mc8", "mc9", "mc10", "mc11", "mc13", "remote", "oc4", "zoom14", "main1",
                        "mov8", "mov9", "mov10", "mov11", "mov12", "mov13", "mov14"})
    EXPECT_TRUE(child(scene(), n, main2)) << n;
  EXPECT_FALSE(child(scene(), "main2", main1)->visible);  // shown once the door is open
  auto room = [&](const char* name, int at) -> const ClassDef& { return of(scene(), name, at); };
  for (const auto& [name, labels] :
       std::map<std::string, std::vector<const char*>>{{"water1", {"a1", "a2"}},
                                                       {"water2", {"a1", "a2"}},
                                                       {"ladder", {"a1", "sl", "a2"}},
                                                       {"door", {"a1", "a2"}},
                                                       {"mob", {"a2", "a3", "a4", "a5", "a6"}},
                                                       {"mc1", {"a1", "a2", "a3"}}}) {
    const auto& c = room(name.c_str(), main1);
    int last = 0;
    for (const char* l : labels) {
      EXPECT_GT(label(c, l), last) << name << " " << l;
      last = label(c, l);
    }
  }
  EXPECT_TRUE(child(room("mc1", main1), "oc1", label(room("mc1", main1), "a3")));
  EXPECT_GE(room("mc2", main1).stateCount, 4);
  EXPECT_GE(room("mc5", main1).stateCount, 3);
  EXPECT_TRUE(child(room("mc4", main1), "oc2", 2));
  // The machine: waits at "a1" (cues 9, 17, 28 on the way to "a2"), at "a2" (cue 45 on the way
  // on), plays at "remo1" and ends at "a3"; its spark and touch area.
  const auto& remote = room("remote", main2);
  EXPECT_EQ(label(remote, "a1"), 1);
  for (int cue : {9, 17, 28}) {
    EXPECT_LT(cue, label(remote, "a2"));
    EXPECT_TRUE(labelsOf(remote, cue).empty()) << cue;
  }
  EXPECT_LT(label(remote, "a2"), 45);
  EXPECT_LT(45, label(remote, "a3"));
  EXPECT_TRUE(labelsOf(remote, 45).empty());
  EXPECT_LT(label(remote, "a2"), label(remote, "remo1"));
  EXPECT_LT(label(remote, "remo1"), label(remote, "a3"));
  EXPECT_TRUE(child(remote, "spark", 1) && child(remote, "hit", 1));
  const auto& mc8 = room("mc8", main2);
  EXPECT_EQ(mc8.stateCount, 2);
  for (const char* r : {"r1", "r2", "r3"}) EXPECT_TRUE(child(mc8, r, 1)) << r;
  EXPECT_TRUE(child(room("mc10", main2), "keys", 2));
  EXPECT_TRUE(child(room("mc11", main2), "oc11", 2));
  EXPECT_TRUE(child(room("mc13", main2), "oc12", 2));
  EXPECT_EQ(room("mc9", main2).stateCount, 2);
}

// The board: 25 cells of a piece and an empty state, four lamps, the sheet's four patterns and
// the board's buttons; the sheet's tab shows at the screen's right edge where it rests (x 1391)
// and the sheet lies on the screen where it slides to (x 521).
TEST_F(Ep4Pack, TheBoardHoldsItsCellsLampsAndSheet) {
  const auto* placed = child(scene(), "puz4", sceneState("zoom2"));
  ASSERT_TRUE(placed);
  const auto& board = cls(placed->className);
  for (int k = 1; k <= 25; ++k) {
    const auto& cell = of(board, "a" + std::to_string(k));
    EXPECT_EQ(cell.stateCount, 2) << k;
    ASSERT_TRUE(cell.pictureAt(1) && cell.pictureAt(2));
    EXPECT_NE(*cell.pictureAt(1), *cell.pictureAt(2));
  }
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(of(board, "l" + std::to_string(k)).stateCount, 2);
  for (const char* b : {"skipbtn", "t1", "but"}) EXPECT_TRUE(child(board, b)) << b;
  const auto* sheet = child(board, "sheet");
  ASSERT_TRUE(sheet);
  const auto& sc = cls(sheet->className);
  EXPECT_EQ(sc.stateCount, 4);
  std::set<std::string> patterns;
  for (int s = 1; s <= 4; ++s) patterns.insert(*sc.pictureAt(s));
  EXPECT_EQ(patterns.size(), 4u);
  EXPECT_EQ(sheet->x, 1391);
  const double atRest = placed->x + 1391 - sc.look.originX;
  EXPECT_GT(atRest, 700);
  EXPECT_LT(atRest, 790);
  const double in = placed->x + 521 - sc.look.originX;
  EXPECT_LT(in, 400);
  EXPECT_GT(in + sc.look.width, 700);
}

TEST_F(Ep4Pack, FilmReadersStoryPagesAndTasks) {
  const auto& zm1 = of(scene(), "zm1", sceneState("zoom1"));
  EXPECT_EQ(label(zm1, "a1"), 1);
  for (int cue : {41, 81, 121}) {
    EXPECT_LT(cue, label(zm1, "a2"));
    EXPECT_TRUE(labelsOf(zm1, cue).empty()) << cue;
  }
  // The readers: each page's texts; next on all but the last, back from the second, close on
  // the last.
  for (const auto& [name, pages] : std::map<std::string, int>{{"stxt1", 2}, {"stxt2", 3}}) {
    SCOPED_TRACE(name);
    const auto& r = of(scene(), name, sceneState(name == "stxt1" ? "zoom13" : "zoom14"));
    EXPECT_EQ(r.stateCount, pages);
    for (int p = 1; p <= pages; ++p) {
      SCOPED_TRACE(p);
      EXPECT_TRUE(child(r, "txt", p) && child(r, "txt1", p));
      EXPECT_EQ(child(r, "nextbtn", p) != nullptr, p < pages);
      EXPECT_EQ(child(r, "prevbtn", p) != nullptr, p > 1);
      EXPECT_EQ(child(r, "closetextbtn", p) != nullptr, p == pages);
    }
  }
  // Story pages 1 and 2 can be skipped or closed, page 3 only closed.
  const auto& stxt = of(scene(), "stxt", sceneState("main1"));
  EXPECT_EQ(stxt.stateCount, 3);
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(child(stxt, "txt", p) && child(stxt, "txt1", p));
    EXPECT_TRUE(child(stxt, "closetextbtn", p));
    EXPECT_EQ(child(stxt, "skipbtn", p) != nullptr, p < 3);
  }
  EXPECT_TRUE(child(scene(), "stxt", sceneState("main2")));
  const auto& task = of(of(scene(), "taskcompl", sceneState("main1")), "txt");
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(child(task, "txt", n)) << n;
  EXPECT_TRUE(child(of(scene(), "taskcompl", sceneState("main1")), "mpan"));
}

TEST_F(Ep4Pack, TheStripHoldsThirteenItemsFiveWindowsTheirNamesAndTheCount) {
  const int main1 = sceneState("main1");
  const auto& strip = of(scene(), "mcContent", main1);
  for (int w = 1; w <= 5; ++w) EXPECT_TRUE(child(strip, "Hhit" + std::to_string(w))) << w;
  const auto& slot = of(of(strip, "mcContainer"), "i1");
  EXPECT_EQ(slot.stateCount, 16);
  for (const char* c : {"oc", "mj", "txt"}) EXPECT_TRUE(child(slot, c)) << c;
  for (const char* name : {"Invbox", "_tween12"}) {
    const auto& c = of(scene(), name, main1);
    EXPECT_EQ(c.stateCount, 16) << name;
    ASSERT_TRUE(c.pictureAt(16));
    EXPECT_EQ(*c.pictureAt(16), "empty") << name;
  }
  for (int k = 1; k <= 13; ++k) {
    ASSERT_TRUE(slot.pictureAt(k)) << k;
    EXPECT_NE(*slot.pictureAt(k), *slot.pictureAt(16)) << k;
  }
  // The names in every language.
  auto named = [&](int item, const char* lang) -> std::string {
    const auto& c = cls("Ep4ItemName" + std::to_string(item));
    const int s = c.stateOfLabel(lang);
    return s > 0 && c.state(s) && c.state(s)->text ? *c.state(s)->text : "";
  };
  const std::vector<std::string> english = {
      "Rake", "Lever", "Cable", "Hand bag",      "Music Paper", "Keys",  "Key",
      "Key",  "Key",   "Key",   "Sensor Button", "Key",         "Mobile"};
  for (int k = 1; k <= 13; ++k) {
    EXPECT_EQ(named(k, "english"), english[k - 1]) << k;
    EXPECT_EQ(cls("Ep4ItemName" + std::to_string(k)).stateCount, 26) << k;
    for (const char* lang : {"arabic", "chineseT", "hindi", "thailand", "vietnamese"})
      EXPECT_FALSE(named(k, lang).empty()) << k << " " << lang;
  }
  EXPECT_EQ(named(12, "german"), "Schlüssel");
  EXPECT_EQ(named(5, "french"), "Partition");
}

TEST_F(Ep4Pack, MessagesAndHintLayersAtEveryStateTheRulesShow) {
  const int main1 = sceneState("main1");
  const auto& mtxt = of(scene(), "Mtxt", main1);
  for (int n : {2, 3, 6, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20})
    EXPECT_TRUE(child(mtxt, "txt", n)) << n;
  const auto& glows = of(scene(), "BGHintpath_mc", main1);
  for (int h : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15})
    EXPECT_TRUE(child(glows, "mcHintVis", h) && child(glows, "ring", h)) << h;
  for (int h : {21, 22}) EXPECT_TRUE(child(glows, "room", h)) << h;
  const auto& hands = of(scene(), "FreeZoomHintpath_mc", main1);
  for (int n :
       {1, 3, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 23, 24, 25, 26, 27, 28, 29, 30, 99, 100})
    EXPECT_TRUE(child(hands, "mcHintVis", n) && child(hands, "hand", n)) << n;
  const auto& drags = of(scene(), "InvenHintpath_mc", main1);
  for (int d = 11; d <= 17; ++d) {
    EXPECT_TRUE(child(drags, "mcHintVis1", d)) << d;
    for (int w = 1; w <= 5; ++w) EXPECT_TRUE(child(drags, "ImcHintVis" + std::to_string(w), d));
  }
  EXPECT_TRUE(child(drags, "mcHintVis", 7) && child(drags, "mcHintVis1", 7));
  const auto& pics = of(scene(), "mcHintContainer", main1);
  EXPECT_GE(pics.stateCount, 8);
  std::set<std::string> looks;
  for (int p = 1; p <= 8; ++p) {
    ASSERT_TRUE(pics.pictureAt(p)) << p;
    looks.insert(*pics.pictureAt(p));
    EXPECT_TRUE(child(pics, "txt", p)) << p;
  }
  EXPECT_EQ(looks.size(), 8u);
  EXPECT_TRUE(child(pics, "but", 1));
  EXPECT_TRUE(child(scene(), "DownHintpath_mc", main1));
}

TEST_F(Ep4Pack, MusicCuesAndPicturesAreInThePack) {
  std::vector<std::string> sounds = {"MsoundBg4", "MsoundBg4a", "MsoundBg4b"};
  for (const char* cue :
       {"sound1",  "sound3",  "sound4",  "sound5", "sound6", "sound7", "sound8", "sound9",
        "sound10", "sound11", "sound12", "fix",    "lever",  "steelb", "pull",   "ladder",
        "door",    "finald",  "paper",   "cscan",  "cub",    "steel",  "button", "on",
        "scan",    "writer",  "print",   "suit",   "keyy",   "bag"})
    sounds.push_back(std::string(cue) + "_4");
  for (const auto& s : sounds) {
    const ClassDef* c = pack_->content.find(s);
    ASSERT_TRUE(c) << s;
    EXPECT_EQ(c->kind, "sound") << s;
    EXPECT_TRUE(pack_->assets.count(c->sound)) << s;
  }
  int pictures = 0;
  for (const auto& c : pack_->content.classes)
    for (const auto& [state, name] : c.pictures) {
      for (const char* suffix : {".png", "@2x.png"})
        EXPECT_TRUE(pack_->assets.count("assets/images/" + c.name + "/" + name + suffix))
            << c.name << " " << name << suffix;
      ++pictures;
    }
  EXPECT_GT(pictures, 250);
}

}  // namespace
}  // namespace qm::pack
