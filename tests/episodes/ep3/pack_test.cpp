// Episode 3's pack as the build signs it: it verifies, every class a placement names is in it,
// and the clips the episode's code finds by name carry the states, labels, children and cue states
// it relies on; the numbered cue states lie inside the animations that play them and carry no
// label, so each state holds one script. Every picture a class names is in the pack.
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

class Ep3Pack : public BuiltPack<Ep3Pack> {
 public:
  static constexpr const char* kModule = "QL_3";
  static constexpr const char* kScene = "Ep3Scene";

 protected:
  static int scene(const char* l) { return label(cls("Ep3Scene"), l); }
  // Close-up k's container `panell.n<k>`, and its state clip `n<k>.mc<k>.mc<k>a`.
  static const ClassDef& container(int k) {
    const std::string n = std::to_string(k);
    return at({{"panell", scene("main1")}, {("n" + n).c_str(), k}});
  }
  static const ClassDef& stateClip(int k) {
    const std::string n = std::to_string(k);
    return of(of(container(k), "mc" + n), "mc" + n + "a");
  }
  static std::string text(const ClassDef& c, const char* lang) {
    const int s = c.stateOfLabel(lang);
    return s > 0 && c.state(s) && c.state(s)->text ? *c.state(s)->text : "";
  }
};

TEST_F(Ep3Pack, RootBindsTheEngineAndEveryPlacedClassAndPictureIsInThePack) {
  const auto& root = cls("QL_3");
  const auto& engine = of(root, "gamecontainer");
  EXPECT_EQ(engine.binds, "Rgamecontainer3");
  EXPECT_EQ(child(engine, "gameMc")->className, "Ep3Scene");
  for (const auto& c : pack_->content.classes) {
    for (const auto& ch : c.children)
      EXPECT_TRUE(pack_->content.find(ch.className)) << c.name << "." << ch.name;
    for (const auto& [state, name] : c.pictures) {
      const std::string entry = "assets/images/" + c.name + "/" + name;
      EXPECT_TRUE(pack_->assets.count(entry + ".png") && pack_->assets.count(entry + "@2x.png"))
          << entry;
    }
  }
  for (const char* l :
       {"empty", "start", "game", "reset", "main1", "main2", "zoom2", "zoom3", "zoom51", "cong"})
    EXPECT_GT(scene(l), 0) << l;
}

// Close-up k shows at state "a<k>" of `panell`, the inner views after them; each state clip's
// labels are where the episode's scripts run, its numbered cue states lie inside the animations
// and carry no label, and its objects stand at the states that use them.
TEST_F(Ep3Pack, CloseUpsCarryTheirLabelsCueStatesAndObjects) {
  const auto& panell = at({{"panell", scene("main1")}});
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(label(panell, ("a" + std::to_string(k)).c_str()), k);
  EXPECT_EQ(label(panell, "iner1"), 17);
  EXPECT_EQ(label(panell, "iner2"), 18);
  EXPECT_TRUE(child(panell, "but", 1));
  struct Case {
    int k;
    std::vector<const char*> labels;
    std::vector<std::pair<int, std::pair<const char*, const char*>>> cues;  // inside a span
    std::vector<std::pair<const char*, std::vector<const char*>>> objects;  // by label
  };
  const std::vector<Case> cases = {
      {2,
       {"a1", "a2", "a3"},
       {{3, {"a1", "a2"}}, {31, {"a1", "a2"}}, {60, {"a2", "a3"}}},
       {{"a1", {"hit", "spark"}}, {"a2", {"hit", "spark"}}}},
      {4, {"a1", "s4", "a2"}, {}, {{"a1", {"hit", "spark"}}, {"a2", {"oc4"}}}},
      {5, {"a1", "s5", "a2"}, {}, {{"a1", {"hit", "spark"}}}},
      {6, {"a1", "s6", "a2"}, {}, {{"a2", {"oc6", "oc66"}}}},
      {7,
       {"a1", "s7", "a2", "s7a", "a3", "a4"},
       {},
       {{"a2", {"hit", "oc7", "spark"}}, {"a3", {"hit", "oc7"}}, {"a4", {"oc7"}}}},
      {8,
       {"a1", "s8aa", "a2", "s8", "s8a", "a3"},
       {},
       {{"a1", {"hit", "etr", "clr", "disptxt"}},
        {"a2", {"hit", "spark"}},
        {"a3", {"hit", "room", "main2"}}}},
      {11, {"a1", "s11", "s11a", "a2"}, {}, {{"a1", {"hit", "spark"}}, {"a2", {"oc14"}}}},
      {12,
       {"a1", "a2", "s12a", "a3", "s12", "a4"},
       {{13, {"a1", "a2"}}},
       {{"a1", {"hit", "spark"}},
        {"a2", {"hit", "k1", "k2", "spark1", "spark2"}},
        {"a3", {"hit", "spark"}},
        {"a4", {"oc15", "oc16", "oc17"}}}},
      {13, {"a1", "s13", "a2", "a3"}, {}, {{"a1", {"hit", "spark"}}}},
      {14, {"a1", "s14", "a2"}, {}, {{"a1", {"hit", "chip"}}}},
      {15,
       {"a1", "s15", "a2", "s15a", "a3", "a4", "a5"},
       {},
       {{"a3", {"hit", "a1", "a2", "a3", "a4", "n1", "n2", "n3", "n4"}}}},
      {16,
       {"a1", "a2", "s16", "a3", "a4", "a5"},
       {},
       {{"a1", {"hit"}}, {"a3", {"hit", "spark"}}, {"a4", {"zoom51"}}, {"a5", {"oc16"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    const auto& sc = stateClip(c.k);
    int last = 0;
    for (const char* l : c.labels) {  // in the order they play
      EXPECT_GT(label(sc, l), last) << l;
      last = label(sc, l);
    }
    for (const auto& [cue, span] : c.cues) {
      EXPECT_TRUE(labelsOf(sc, cue).empty()) << cue;
      EXPECT_LT(label(sc, span.first), cue);
      EXPECT_LT(cue, label(sc, span.second));
    }
    for (const auto& [l, names] : c.objects)
      for (const char* name : names) EXPECT_TRUE(child(sc, name, label(sc, l))) << l << " " << name;
  }
  // Close-ups a1, a3, a9 and a10 hold their pickups themselves; a8 and a15 their overlays.
  for (const auto& [k, names] :
       std::map<int, std::vector<const char*>>{{1, {"oc1", "oc1a", "zoomUI2"}},
                                               {3, {"oc3", "zoomUI2"}},
                                               {9, {"oc9", "zoomUI2"}},
                                               {10, {"oc10", "zoomUI2"}},
                                               {8, {"slide1", "zoomUI2", "mc8"}},
                                               {15, {"slide2", "lock1", "zoomUI2", "mc15"}}})
    for (const char* name : names) EXPECT_TRUE(child(container(k), name)) << k << " " << name;
  // Close-ups tapped as a whole take the tap anywhere on their picture, with a hand there.
  for (const auto& [k, l] : std::vector<std::pair<int, const char*>>{
           {6, "a1"}, {7, "a1"}, {13, "a2"}, {15, "a1"}, {15, "a2"}, {15, "a4"}, {16, "a2"}}) {
    const auto& sc = stateClip(k);
    const auto* back = child(sc, "back", label(sc, l));
    ASSERT_TRUE(back) << k << " " << l;
    EXPECT_NE(cls(back->className).input, content::InputMode::None) << k << " " << l;
    EXPECT_TRUE(back->handCursor.value_or(false)) << k << " " << l;
    EXPECT_NE(sc.input, content::InputMode::None) << k;
  }
  const auto& lock1 = of(container(15), "lock1");
  EXPECT_EQ(lock1.stateCount, 2);
  EXPECT_NE(*lock1.pictureAt(1), *lock1.pictureAt(2));
  // The screw holes: empty at "a1", filled at "a2".
  const auto& a12 = stateClip(12);
  for (const char* k : {"k1", "k2"}) {
    const auto& hole = of(a12, k, label(a12, "a2"));
    EXPECT_EQ(label(hole, "a1"), 1) << k;
    EXPECT_GT(label(hole, "a2"), 1) << k;
  }
}

// A drag hint's hand ends on the drop target of the close-up it is shown in: the point where the
// hint puts the fingertip lies inside the target's tap area at the state that takes the item.
TEST_F(Ep3Pack, DragHintsEndOnTheirDropTargets) {
  const int main1 = scene("main1");
  const auto& panell = at({{"panell", main1}});
  const auto* panelAt = child(cls("Ep3Scene"), "panell", main1);
  const auto* drags = child(cls("Ep3Scene"), "InvenHintpath_mc", main1);
  struct Case {
    int k;  // close-up, or 17 / 18 for the inner views
    const char* label;
    int drag;
  };
  for (const Case& c : std::vector<Case>{{2, "a1", 9},
                                         {2, "a2", 9},
                                         {4, "a1", 10},
                                         {5, "a1", 10},
                                         {7, "a2", 11},
                                         {7, "a3", 11},
                                         {8, "a2", 11},
                                         {11, "a1", 12},
                                         {12, "a1", 13},
                                         {12, "a2", 13},
                                         {12, "a3", 13},
                                         {13, "a1", 14},
                                         {16, "a3", 15},
                                         {18, "a1", 17},
                                         {18, "a2", 17},
                                         {17, "a1", 22}}) {
    SCOPED_TRACE(std::to_string(c.k) + " " + c.label);
    // Where the state clip stands in the scene, through its holders.
    double ox = panelAt->x, oy = panelAt->y;
    const ClassDef* sc = nullptr;
    if (c.k > 16) {
      const auto* mc = child(panell, "mc", c.k);
      ox += mc->x, oy += mc->y;
      sc = &cls(mc->className);
    } else {
      const std::string n = std::to_string(c.k);
      const auto* nk = child(panell, "n" + n, c.k);
      const auto* holder = child(cls(nk->className), "mc" + n);
      const auto* clip = child(cls(holder->className), "mc" + n + "a");
      ox += nk->x + holder->x + clip->x, oy += nk->y + holder->y + clip->y;
      sc = &cls(clip->className);
    }
    const auto* hit = child(*sc, "hit", label(*sc, c.label));
    ASSERT_TRUE(hit);
    const double w = hit->width.value_or(cls(hit->className).look.width);
    const double h = hit->height.value_or(cls(hit->className).look.height);
    const auto* mark = child(cls(drags->className), "mcHintVis1", c.drag);
    ASSERT_TRUE(mark);
    const double tipX = drags->x + mark->x + 20, tipY = drags->y + mark->y + 4;
    EXPECT_TRUE(ox + hit->x <= tipX && tipX <= ox + hit->x + w) << tipX;
    EXPECT_TRUE(oy + hit->y <= tipY && tipY <= oy + hit->y + h) << tipY;
  }
}

// The keypad's keys a1..a10 show the digits 1..9 and 0 (the order of the code's digit table), each
// up at state 1 and pressed at 2; its display is a text field.
TEST_F(Ep3Pack, TheKeypadsKeysShowTheirDigits) {
  const auto& a8 = stateClip(8);
  const char* faces[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  std::set<std::string> looks;
  for (int k = 1; k <= 10; ++k) {
    const auto* key = child(a8, "a" + std::to_string(k), 1);
    ASSERT_TRUE(key) << k;
    EXPECT_EQ(key->className, std::string("Ep3PadKey") + faces[k - 1]);
    const auto& kc = cls(key->className);
    EXPECT_EQ(kc.stateCount, 2);
    EXPECT_NE(*kc.pictureAt(1), *kc.pictureAt(2)) << k;
    looks.insert(kc.name);
  }
  EXPECT_EQ(looks.size(), 10u);
  for (const char* b : {"etr", "clr"}) EXPECT_EQ(of(a8, b).stateCount, 2) << b;
  EXPECT_TRUE(of(a8, "disptxt").look.isText);
  EXPECT_EQ(of(a8, "room", label(a8, "a3")).stateCount, 2);
}

// The wheels of a15 step through at least six signs from state 1; the answer 4, 5, 6, 2 is among
// them, and the buttons under them show a press.
TEST_F(Ep3Pack, TheWheelLockHasItsWheelsAndButtons) {
  const auto& a15 = stateClip(15);
  const int a3 = label(a15, "a3");
  const int answer[] = {4, 5, 6, 2};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const auto& wheel = of(a15, "n" + std::to_string(k), a3);
    EXPECT_GE(wheel.stateCount, 6);
    EXPECT_GE(wheel.stateCount, answer[k - 1]);
    std::set<std::string> signs;
    for (int s = 1; s <= wheel.stateCount; ++s) signs.insert(*wheel.pictureAt(s));
    EXPECT_EQ(signs.size(), static_cast<size_t>(wheel.stateCount));
    EXPECT_EQ(of(a15, "a" + std::to_string(k), a3).stateCount, 2);
  }
}

TEST_F(Ep3Pack, TheInnerViewsCarryTheirStepsPickupsAndCloseButton) {
  const auto& panell = at({{"panell", scene("main2")}});
  const auto& iner1 = of(panell, "mc", label(panell, "iner1"));
  const auto& iner2 = of(panell, "mc", label(panell, "iner2"));
  int last = 0;
  for (const char* l : {"a1", "r1", "r1a", "r1aa", "a2", "a3"}) {
    EXPECT_GT(label(iner1, l), last) << l;
    last = label(iner1, l);
  }
  for (const char* n : {"hit", "spark", "closeBtn"}) EXPECT_TRUE(child(iner1, n, 1)) << n;
  for (const char* n : {"oc11", "oc12", "closeBtn"})
    EXPECT_TRUE(child(iner1, n, label(iner1, "a2"))) << n;
  EXPECT_TRUE(child(iner1, "oc13", label(iner1, "a3")));
  last = 0;
  for (const char* l : {"a1", "r2", "a2", "a3"}) {
    EXPECT_GT(label(iner2, l), last) << l;
    last = label(iner2, l);
  }
  // Its 14th state plays the Bolt's "fix" on the way from "a2" to "a3".
  EXPECT_TRUE(labelsOf(iner2, 14).empty());
  EXPECT_LT(label(iner2, "a2"), 14);
  EXPECT_LT(14, label(iner2, "a3"));
  for (const char* l : {"a1", "a2"})
    for (const char* n : {"hit", "spark", "closeBtn"})
      EXPECT_TRUE(child(iner2, n, label(iner2, l))) << l << " " << n;
  EXPECT_TRUE(child(iner2, "oc18", label(iner2, "a3")));
}

TEST_F(Ep3Pack, RoomsCarryTheirClipsHotspotsAndStates) {
  const auto& scene = cls("Ep3Scene");
  const int main1 = this->scene("main1"), main2 = this->scene("main2");
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(child(scene, "mov" + std::to_string(k), main1)) << k;
  for (int k = 9; k <= 16; ++k) EXPECT_TRUE(child(scene, "mov" + std::to_string(k), main2)) << k;
  for (const char* n : {"oc1", "oc1a", "stxt", "stxt1"}) EXPECT_TRUE(child(scene, n, main1)) << n;
  for (const char* n : {"oc9", "oc10", "oc19"}) EXPECT_TRUE(child(scene, n, main2)) << n;
  EXPECT_FALSE(child(scene, "main2", main1)->visible);  // shown once the way is open
  struct Room {
    const char* name;
    int room;
    std::vector<const char*> labels;
    int states;                                        // at least
    std::vector<std::pair<const char*, int>> objects;  // child at state
  };
  const std::vector<Room> rooms = {
      {"mc2", main1, {"a2", "a3"}, 3, {}},
      {"mc3", main1, {"a2"}, 2, {{"oc3", 2}}},
      {"mc4", main1, {"a2"}, 2, {{"oc4", 2}}},
      {"mc6", main1, {"a2", "a3"}, 3, {{"oc6", 3}, {"oc66", 3}}},
      {"mc7", main1, {"a2"}, 2, {}},
      {"mc8", main1, {"a2"}, 2, {}},
      {"light1", main1, {"a1", "a2"}, 2, {}},
      {"light2", main1, {"a1", "a2"}, 2, {{"dlight", 1}}},
      {"mc11", main2, {}, 2, {{"oc14", 2}}},
      {"mc12", main2, {}, 5, {{"oc15", 5}, {"oc16", 5}, {"oc17", 5}}},
      {"mc13", main2, {}, 4, {}},
      {"mc15", main2, {}, 4, {}},
      {"mc16", main2, {}, 2, {{"oc16", 2}}},
      {"wheel", main2, {"a1", "w1", "a2"}, 3, {}},
  };
  for (const auto& r : rooms) {
    SCOPED_TRACE(r.name);
    const auto& c = of(scene, r.name, r.room);
    EXPECT_GE(c.stateCount, r.states);
    int last = 1;
    for (const char* l : r.labels) {
      EXPECT_GE(label(c, l), last) << l;
      last = label(c, l);
    }
    for (const auto& [n, s] : r.objects) EXPECT_TRUE(child(c, n, s)) << n;
  }
  EXPECT_EQ(of(of(scene, "light2", main1), "dlight").stateCount, 2);
}

// The call: steps "a1".."a9" with the ring between the first two, states after "a9" so that it
// wraps; each step from "a2" shows its text and its continue button with the caption, and "a6"
// waits on the very button of "a5".
TEST_F(Ep3Pack, TheCallHasItsStepsTextsAndButtons) {
  const auto& call = at({{"callig", scene("zoom3")}});
  int last = 0;
  for (const char* l : {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}) {
    EXPECT_GT(label(call, l), last) << l;
    last = label(call, l);
  }
  EXPECT_GT(call.stateCount, label(call, "a9"));
  EXPECT_GT(label(call, "ring"), label(call, "a1"));
  EXPECT_LT(label(call, "ring"), label(call, "a2"));
  const std::map<std::string, std::string> buttons = {{"a2", "t1"}, {"a3", "t2"}, {"a4", "t3"},
                                                      {"a5", "t4"}, {"a6", "t4"}, {"a7", "t5"},
                                                      {"a8", "t6"}, {"a9", "t7"}};
  for (const auto& [step, button] : buttons) {
    SCOPED_TRACE(step);
    const int s = label(call, step.c_str());
    EXPECT_TRUE(child(call, step == "a2" ? "txt1" : "txt2", s));
    EXPECT_TRUE(child(call, button, s));
    EXPECT_TRUE(child(of(call, "cbtn", s), "cbtn1"));
  }
  EXPECT_EQ(child(call, "t4", label(call, "a5")), child(call, "t4", label(call, "a6")));
  for (int s : {1, label(call, "a5"), call.stateCount})
    EXPECT_TRUE(child(of(call, "skipbtn", s), "txt")) << s;
}

TEST_F(Ep3Pack, TheBookAndTheTilePuzzle) {
  const auto& book = at({{"book", scene("zoom2")}});
  int last = 0;
  for (const char* l : {"a1", "b1", "f1", "a2"}) {
    EXPECT_GT(label(book, l), last) << l;
    last = label(book, l);
  }
  EXPECT_TRUE(child(of(book, "paper", 1), "txt"));
  EXPECT_TRUE(child(cls("Ep3Scene"), "stxt2", scene("zoom2")));
  // 25 tiles of 25 numbers each, in a 5 x 5 grid; the solved animation's cue states 6, 14 and
  // 21 lie between "a1" and "a2".
  const auto& zm53 = at({{"zm53", scene("zoom51")}});
  EXPECT_EQ(label(zm53, "a1"), 1);
  for (int cue : {6, 14, 21}) {
    EXPECT_TRUE(labelsOf(zm53, cue).empty()) << cue;
    EXPECT_LT(cue, label(zm53, "a2"));
  }
  std::set<std::pair<double, double>> places;
  for (int k = 1; k <= 25; ++k) {
    SCOPED_TRACE(k);
    const auto* tile = child(zm53, "n" + std::to_string(k), label(zm53, "a2"));
    ASSERT_TRUE(tile && child(zm53, "n" + std::to_string(k), 1) == tile);
    places.insert({tile->x, tile->y});
    const auto& tc = cls(tile->className);
    EXPECT_EQ(tc.stateCount, 25);
    std::set<std::string> numbers;
    for (int s = 1; s <= 25; ++s) numbers.insert(*tc.pictureAt(s));
    EXPECT_EQ(numbers.size(), 25u);
    // Row r and column c from the tile's number: n1..n5 the top row.
    const auto* first = child(zm53, "n1");
    EXPECT_EQ(tile->x - first->x > 0, (k - 1) % 5 > 0);
    EXPECT_EQ(tile->y - first->y > 0, (k - 1) / 5 > 0);
  }
  EXPECT_EQ(places.size(), 25u);
  EXPECT_TRUE(child(cls("Ep3Scene"), "butt", scene("zoom51")));
}

// A state that names a picture of its own looks apart from the others. Two backdrops keep one
// picture for two stages: the vent's grille and the panel's board stand on them as clips.
TEST_F(Ep3Pack, EachStateThatNamesAPictureOfItsOwnLooksApart) {
  EXPECT_EQ(lookAlikes(),
            (std::vector<std::string>{"Ep3Cu6Back 1/open", "Ep3Cu16Back slot/board"}));
}

TEST_F(Ep3Pack, TheStripStacksAndTheItemNames) {
  const int main1 = scene("main1");
  const auto& strip = at({{"mcContent", main1}});
  for (int w = 1; w <= 5; ++w) EXPECT_TRUE(child(strip, "Hhit" + std::to_string(w))) << w;
  const auto& container = of(strip, "mcContainer");
  for (int i = 1; i <= 34; ++i) EXPECT_TRUE(child(container, "i" + std::to_string(i))) << i;
  const auto& slot = of(container, "i1");
  EXPECT_EQ(slot.stateCount, 55);
  EXPECT_TRUE(child(slot, "oc") && child(slot, "mj"));
  const std::vector<int> items = {1, 2, 3, 4, 5, 6, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20};
  for (const char* name : {"Invbox", "_tween12"}) {
    const auto& c = at({{name, main1}});
    EXPECT_EQ(c.stateCount, 55) << name;
    for (int k : {7, 8, 12, 55}) EXPECT_EQ(*c.pictureAt(k), "empty") << name << k;
  }
  std::set<std::string> looks;
  for (int k : items) looks.insert(*slot.pictureAt(k));
  EXPECT_EQ(looks.size(), items.size());
  EXPECT_FALSE(looks.count("empty"));
  // The count text stands on the Fuse's and the Screws' states only.
  for (int s = 1; s <= 55; ++s) EXPECT_EQ(child(slot, "txt", s) != nullptr, s == 5 || s == 11) << s;
  EXPECT_TRUE(of(slot, "txt", 5).look.isText);
  // The names in every language, as the items' name clips hold them.
  auto named = [&](int item, const char* lang) {
    return text(cls("Ep3ItemName" + std::to_string(item)), lang);
  };
  EXPECT_EQ(named(11, "english"), "Screws");
  EXPECT_EQ(named(13, "english"), "Key");
  EXPECT_EQ(named(1, "thailand"), "ถังขยะ");
  EXPECT_EQ(named(1, "chineses"), "垃圾桶\u200b\u200b");
  EXPECT_EQ(named(1, "chineseT"), "垃圾桶\u200b\u200b");
  EXPECT_EQ(named(17, "french"), "Verrouiller");
  EXPECT_EQ(named(19, "greek"), "«Τραπέζι υδρόγειο»");
  EXPECT_EQ(named(20, "hindi"), "किताब");
  for (int k : items) EXPECT_EQ(cls("Ep3ItemName" + std::to_string(k)).stateCount, 26) << k;
  const auto& flight = at({{"_tween12", main1}});
  for (int k : items) EXPECT_TRUE(child(flight, "name", k)) << k;
}

TEST_F(Ep3Pack, MessagesStoryTextsTasksAndHintLayers) {
  const int main1 = scene("main1");
  const auto& mtxt = at({{"Mtxt", main1}});
  for (int n = 1; n <= 19; ++n) EXPECT_TRUE(child(mtxt, "txt", n)) << n;
  // Story texts: pages with both texts; every page but the last skipped, the last closed.
  for (const auto& [name, s] :
       std::map<std::string, int>{{"stxt", main1}, {"stxt1", main1}, {"stxt2", scene("zoom2")}}) {
    SCOPED_TRACE(name);
    const auto& st = of(cls("Ep3Scene"), name, s);
    ASSERT_GE(st.stateCount, 2);
    for (int p = 1; p <= st.stateCount; ++p) {
      SCOPED_TRACE(p);
      const bool lastPage = p == st.stateCount;
      EXPECT_TRUE(child(st, "txt", p) && child(st, "txt1", p));
      EXPECT_EQ(child(st, "closetextbtn", p) != nullptr, lastPage);
      EXPECT_EQ(child(st, "skipbtn", p) != nullptr, !lastPage);
      EXPECT_EQ(child(st, "nextbtn", p) != nullptr, !lastPage);
      EXPECT_EQ(child(st, "prevbtn", p) != nullptr, p > 1);
      if (!lastPage) {
        EXPECT_TRUE(child(of(st, "skipbtn", p), "txt"));
      }
    }
  }
  const auto& task = at({{"taskcompl", main1}, {"txt", 1}});
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(child(task, "txt", n)) << n;
  // Hint layers at every state the hint rules show.
  const auto& glows = at({{"BGHintpath_mc", main1}});
  for (int g = 1; g <= 17; ++g) EXPECT_TRUE(child(glows, "mcHintVis", g)) << g;
  for (int g : {21, 22}) EXPECT_TRUE(child(glows, "room", g)) << g;
  const auto& hands = at({{"FreeZoomHintpath_mc", main1}});
  for (int n : {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15,
                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 50, 100})
    expectArrowBeside(hands, n);
  const auto& drags = at({{"InvenHintpath_mc", main1}});
  for (int d : {9, 10, 11, 12, 13, 14, 15, 17, 22}) {
    EXPECT_TRUE(child(drags, "mcHintVis1", d)) << d;
    for (int w = 1; w <= 5; ++w) EXPECT_TRUE(child(drags, "ImcHintVis" + std::to_string(w), d));
  }
  const auto& pics = at({{"mcHintContainer", main1}});
  EXPECT_GE(pics.stateCount, 9);
  for (int p : {1, 3, 8, 9}) EXPECT_TRUE(child(pics, "txt", p)) << p;
  EXPECT_NE(*pics.pictureAt(1), *pics.pictureAt(3));
  EXPECT_NE(*pics.pictureAt(8), *pics.pictureAt(3));
  EXPECT_TRUE(child(pics, "but", 1));
  EXPECT_TRUE(child(cls("Ep3Scene"), "DownHintpath_mc", main1));
}

TEST_F(Ep3Pack, MusicAndCuesAreSoundsOfThePack) {
  for (const char* s : {"MsoundBg3", "MsoundBg3a", "bottle_3", "wipe_3", "ground_3", "bin_3",
                        "steel_3",   "fuse_3",     "key_3",    "door_3", "calsi_3",  "button_3",
                        "wood_3",    "pin_3",      "silde_3",  "fix_3",  "switch_3", "light_3",
                        "book_3",    "lock_3",     "round_3",  "pour_3", "bottom_3", "lever_3",
                        "gear_3",    "s15_3",      "sswap_3",  "ring_3", "bko_3",    "flip_3"}) {
    const ClassDef* c = pack_->content.find(s);
    ASSERT_TRUE(c) << s;
    EXPECT_EQ(c->kind, "sound") << s;
    EXPECT_TRUE(pack_->assets.count(c->sound)) << s;
  }
}

}  // namespace
}  // namespace qm::pack
