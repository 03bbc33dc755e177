// Episode 2's pack as the build signs it: it verifies, every class a placement names is in it,
// and the clips the episode's code finds by name carry the states, labels and cue states it
// relies on. The path puzzle's goal states join into one path in its pictures.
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

class Ep2Pack : public BuiltPack<Ep2Pack> {
 public:
  static constexpr const char* kModule = "QL_2";
  static constexpr const char* kScene = "Ep2Scene";

 protected:
};

TEST_F(Ep2Pack, RootBindsTheEngineAndEveryPlacedClassIsInThePack) {
  const auto& root = cls("QL_2");
  ASSERT_TRUE(child(root, "gamecontainer"));
  const auto& engine = cls(child(root, "gamecontainer")->className);
  EXPECT_EQ(engine.binds, "Rgamecontainer2");
  ASSERT_TRUE(child(engine, "gameMc"));
  EXPECT_EQ(child(engine, "gameMc")->className, "Ep2Scene");
  for (const auto& c : pack_->content.classes)
    for (const auto& ch : c.children)
      EXPECT_TRUE(pack_->content.find(ch.className)) << c.name << "." << ch.name;
  for (const char* l :
       {"empty", "start", "game", "reset", "main1", "main2", "zoom1", "zoom51", "cong"})
    EXPECT_GT(label(cls("Ep2Scene"), l), 0) << l;
}

// Close-up k shows at state "a<k>" of `panell`; its state clip's labels are where the episode's
// scripts run, and each state holds one script: numbered cue states carry no label.
TEST_F(Ep2Pack, CloseUpsCarryTheirLabelsAndFreeCueStates) {
  const int main1 = label(cls("Ep2Scene"), "main1");
  const auto& panell = at({{"panell", main1}});
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(label(panell, ("a" + std::to_string(k)).c_str()), k);
  struct Case {
    int k;
    std::vector<const char*> labels;
    std::vector<int> cues;  // numbered states the episode binds a sound to
  };
  const std::vector<Case> cases = {
      {1, {"a1", "s1", "a2"}, {}},
      {2, {"a1", "ss", "ss1", "a2", "a3"}, {40}},
      {3, {"a1", "a2", "s1"}, {}},
      {4, {"a1", "a2", "a3"}, {}},
      {5, {"a1", "a2", "a3"}, {}},
      {6, {"a1", "a2", "s1"}, {}},
      {7, {"a1", "ss", "a2", "a3", "ss1", "a4"}, {}},
      {8, {"a1", "ss", "a2"}, {6}},
      {9, {"a1", "ss", "a2", "ss1", "a3"}, {}},
      {11, {"a1", "ss", "ss1", "a2"}, {}},
      {12, {"a1", "ss", "a2", "ss1", "a3"}, {25, 49, 55, 61}},
      {13, {"a1", "ss", "ss1", "ss2", "a2", "a3", "a4"}, {}},
      {15, {"a1", "a2"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    const std::string n = std::to_string(c.k);
    const auto& sc = at({{"panell", main1},
                         {("n" + n).c_str(), c.k},
                         {("mc" + n).c_str(), 1},
                         {("mc" + n + "a").c_str(), 1}});
    for (const char* l : c.labels) EXPECT_GT(label(sc, l), 0) << l;
    for (int cue : c.cues) {
      EXPECT_LE(cue, sc.stateCount);
      EXPECT_TRUE(labelsOf(sc, cue).empty()) << cue;
    }
  }
  // The order the plays rely on: the sound marks lie inside the animations they mark.
  const auto& a12 = at({{"panell", main1}, {"n12", 12}, {"mc12", 1}, {"mc12a", 1}});
  EXPECT_LT(label(a12, "ss"), 25);
  EXPECT_LT(25, label(a12, "a2"));
  EXPECT_LT(label(a12, "a2"), label(a12, "ss1"));
  EXPECT_LT(61, label(a12, "a3"));
  const auto& a2 = at({{"panell", main1}, {"n2", 2}, {"mc2", 1}, {"mc2a", 1}});
  EXPECT_LT(label(a2, "a2"), 40);
  EXPECT_LT(40, label(a2, "a3"));
  // Close-ups 10 and 14 have no state clip; 10's water and Hammer, 12's view of the tank and
  // the hint overlays of 5, 13 and 15 are their containers' own.
  for (const auto& [k, names] :
       std::map<int, std::vector<const char*>>{{10, {"water", "oc3"}},
                                               {12, {"hammer", "handle", "water", "man"}},
                                               {5, {"slide2"}},
                                               {13, {"slide3"}},
                                               {15, {"slide4"}}}) {
    const auto& n = at({{"panell", main1}, {("n" + std::to_string(k)).c_str(), k}});
    for (const char* name : names) EXPECT_TRUE(child(n, name)) << k << " " << name;
  }
}

TEST_F(Ep2Pack, TheClipsTheCloseUpsUseAreThere) {
  const int main1 = label(cls("Ep2Scene"), "main1");
  auto sc = [&](int k) -> const ClassDef& {
    const std::string n = std::to_string(k);
    return at({{"panell", main1},
               {("n" + n).c_str(), k},
               {("mc" + n).c_str(), 1},
               {("mc" + n + "a").c_str(), 1}});
  };
  // The slide puzzle: twelve cells of six states (five symbols and the empty cell).
  const auto& a4 = sc(4);
  const auto* puz4 = child(a4, "puz4", label(a4, "a2"));
  ASSERT_TRUE(puz4);
  for (int k = 1; k <= 12; ++k) {
    const auto* cell = child(cls(puz4->className), "a" + std::to_string(k));
    ASSERT_TRUE(cell) << k;
    EXPECT_EQ(cls(cell->className).stateCount, 6);
  }
  // The swap puzzle: six tiles of six pictures, under a cover `hit`.
  const auto& a5 = sc(5);
  const auto* puz = child(a5, "puz", label(a5, "a2"));
  ASSERT_TRUE(puz);
  EXPECT_TRUE(child(a5, "hit", label(a5, "a2")));
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(cls(child(cls(puz->className), "n" + std::to_string(k))->className).stateCount, 6);
  // The discs: s1..s4 on `cir`, n1..n4 on `cir1`, each unlit and lit; a pair shares its look.
  const auto& a13 = sc(13);
  const auto* board = child(a13, "puz51", label(a13, "a3"));
  ASSERT_TRUE(board);
  for (const char* r : {"cir", "cir1"}) {
    const auto* ring = child(cls(board->className), r);
    ASSERT_TRUE(ring) << r;
    for (int k = 1; k <= 4; ++k) {
      const auto* d = child(cls(ring->className), (r[3] ? "n" : "s") + std::to_string(k));
      ASSERT_TRUE(d) << r << k;
      EXPECT_EQ(cls(d->className).stateCount, 2);
      EXPECT_EQ(d->className, "Ep2Disc" + std::to_string(k));
    }
  }
  // The lamp code: lamps n1..n5, the selector's six states, the three keys.
  const auto& a15 = sc(15);
  for (int p = 1; p <= 5; ++p) EXPECT_TRUE(child(a15, "n" + std::to_string(p))) << p;
  EXPECT_EQ(cls(child(a15, "s1")->className).stateCount, 6);
  for (const char* b : {"a1", "a2", "ent", "hit"}) EXPECT_TRUE(child(a15, b)) << b;
  // Close-up a7 shows the way into the path puzzle at "a3".
  const auto& a7 = sc(7);
  EXPECT_TRUE(child(a7, "zoom51", label(a7, "a3")));
  EXPECT_TRUE(child(a7, "hit", 1));
  // Sparks, blockers and pickups where the scripts look for them.
  for (const auto& [k, names] :
       std::map<int, std::vector<const char*>>{{1, {}},
                                               {2, {"hit", "spark"}},
                                               {9, {"hit", "spark"}},
                                               {11, {"hit", "spark"}},
                                               {12, {"hit", "spark", "mon"}},
                                               {13, {"hit", "spark"}}}) {
    for (const char* name : names) EXPECT_TRUE(child(sc(k), name, 1)) << k << " " << name;
  }
  EXPECT_TRUE(child(sc(1), "oc1", label(sc(1), "a2")));
  EXPECT_TRUE(child(sc(2), "t1", label(sc(2), "a2")));
  EXPECT_TRUE(child(sc(8), "oc2", label(sc(8), "a2")));
  EXPECT_TRUE(child(sc(11), "oc4", label(sc(11), "a2")));
  EXPECT_TRUE(child(sc(12), "oc5", label(sc(12), "a3")));
  const auto& mon = cls(child(sc(12), "mon")->className);
  EXPECT_GT(label(mon, "a1"), 0);
  EXPECT_GT(label(mon, "a2"), label(mon, "a1"));
}

TEST_F(Ep2Pack, RoomsCarryTheirClipsAndHotspots) {
  const auto& scene = cls("Ep2Scene");
  const int main1 = label(scene, "main1"), main2 = label(scene, "main2");
  for (const char* n : {"mc1", "mc2", "mc4", "mc5", "mc7", "box", "door", "dust", "cato", "main2",
                        "mov1", "mov2", "mov3", "mov4", "mov5", "mov6", "mov7"})
    EXPECT_TRUE(child(scene, n, main1)) << n;
  for (const char* n :
       {"mc8",  "mc9",   "water", "oc3",  "mc11",  "mc12",  "mc13",  "eye",   "water1", "man",
        "cato", "main1", "mov8",  "mov9", "mov10", "mov11", "mov12", "mov13", "mov14",  "mov15"})
    EXPECT_TRUE(child(scene, n, main2)) << n;
  EXPECT_FALSE(child(scene, "main2", main1)->visible);  // shown once close-up a7 is done
  // The room clips' states and the box's "pull" frames inside its opening.
  const auto& box = cls(child(scene, "box", main1)->className);
  EXPECT_LT(label(box, "a3"), 7);
  EXPECT_LT(42, label(box, "a4"));
  EXPECT_TRUE(labelsOf(box, 7).empty());
  EXPECT_TRUE(labelsOf(box, 42).empty());
  for (const auto& [name, labels] : std::map<std::string, std::vector<const char*>>{
           {"box", {"a1", "a2", "a3", "a4"}}, {"door", {"a1", "a2"}}})
    for (const char* l : labels) EXPECT_GT(label(cls(child(scene, name, main1)->className), l), 0);
  for (const char* n : {"water1", "eye"}) {
    const auto& c = cls(child(scene, n, main2)->className);
    EXPECT_GT(label(c, "a1"), 0) << n;
    EXPECT_GT(label(c, "a2"), label(c, "a1")) << n;
  }
  for (const auto& [name, states] :
       std::map<std::string, int>{{"mc4", 2}, {"mc5", 2}, {"mc7", 3}, {"mc2", 2}})
    EXPECT_GE(cls(child(scene, name, main1)->className).stateCount, states) << name;
  for (const auto& [name, states] : std::map<std::string, int>{
           {"mc8", 2}, {"mc9", 3}, {"mc11", 2}, {"mc12", 3}, {"mc13", 2}, {"man", 2}})
    EXPECT_GE(cls(child(scene, name, main2)->className).stateCount, states) << name;
  EXPECT_TRUE(child(cls(child(scene, "mc1", main1)->className), "oc1", 2));
  EXPECT_TRUE(child(cls(child(scene, "mc8", main2)->className), "oc2", 2));
  EXPECT_TRUE(child(cls(child(scene, "mc11", main2)->className), "oc4", 1));
  EXPECT_TRUE(child(cls(child(scene, "mc12", main2)->className), "oc5", 1));
}

// The cutscene's cue frames lie inside the part that plays them and carry no label; a skip
// button with its localized text covers the playing parts.
TEST_F(Ep2Pack, TheCutsceneLeavesItsCueFramesFree) {
  const auto& scene = cls("Ep2Scene");
  const auto& zm1 = at({{"zm1", label(scene, "zoom1")}});
  const int a1 = label(zm1, "a1"), a2 = label(zm1, "a2"), a3 = label(zm1, "a3");
  ASSERT_GT(a1, 0);
  EXPECT_GT(label(zm1, "cong"), a3);
  for (int f : {13, 48, 113, 146}) {
    EXPECT_TRUE(a1 < f && f < a2) << f;
    EXPECT_TRUE(labelsOf(zm1, f).empty()) << f;
  }
  for (int f : {179, 209}) {
    EXPECT_TRUE(a2 < f && f < a3) << f;
    EXPECT_TRUE(labelsOf(zm1, f).empty()) << f;
  }
  for (int s : {1, a2, a3 - 1}) {
    const auto* skip = child(zm1, "skipbtn", s);
    ASSERT_TRUE(skip) << s;
    EXPECT_TRUE(child(cls(skip->className), "txt"));
  }
}

// Tiles a1..a20 of each stage, at their goal states, join the board's entrance on the left to its
// exit on the right; every tile has three states.
TEST_F(Ep2Pack, ThePathPuzzlesGoalsJoinInItsPictures) {
  const auto& scene = cls("Ep2Scene");
  const auto& board = at({{"puz51", label(scene, "zoom51")}});
  EXPECT_EQ(label(board, "a1"), 1);
  EXPECT_EQ(label(board, "a2"), 2);
  const std::map<std::string, std::set<char>> sides = {{"h", {'l', 'r'}},  {"v", {'u', 'd'}},
                                                       {"ur", {'u', 'r'}}, {"rd", {'r', 'd'}},
                                                       {"dl", {'d', 'l'}}, {"lu", {'l', 'u'}}};
  const int goals[2][20] = {{1, 3, 3, 3, 3, 1, 1, 3, 2, 2, 2, 2, 2, 2, 3, 1, 1, 1, 1, 3},
                            {1, 3, 1, 1, 1, 1, 3, 2, 2, 2, 2, 2, 2, 3, 1, 1, 3, 3, 3, 3}};
  for (int stage = 1; stage <= 2; ++stage) {
    SCOPED_TRACE(stage);
    std::map<std::pair<int, int>, std::set<char>> grid;
    for (int k = 1; k <= 30; ++k) {
      const auto* t = child(board, "a" + std::to_string(k), stage);
      ASSERT_TRUE(t) << k;
      const auto& tc = cls(t->className);
      EXPECT_EQ(tc.stateCount, 3) << k;
      if (k > 20) continue;
      const std::string* pic = tc.pictureAt(goals[stage - 1][k - 1]);
      ASSERT_TRUE(pic && sides.count(*pic)) << k;
      grid[{static_cast<int>(t->x) / 60, static_cast<int>(t->y) / 60}] = sides.at(*pic);
    }
    // Walk from the cell whose piece opens to the board's left edge.
    std::pair<int, int> cell{-1, -1};
    for (const auto& [xy, s] : grid)
      if (xy.first == 0 && s.count('l')) cell = xy;
    ASSERT_NE(cell.first, -1);
    char from = 'l';
    int walked = 0;
    while (true) {
      ++walked;
      ASSERT_TRUE(grid.count(cell)) << "the path leaves the tested tiles";
      auto s = grid[cell];
      ASSERT_TRUE(s.count(from));
      s.erase(from);
      const char to = *s.begin();
      if (to == 'r' && cell.first == 5) break;
      const std::map<char, std::pair<int, int>> step = {
          {'l', {-1, 0}}, {'r', {1, 0}}, {'u', {0, -1}}, {'d', {0, 1}}};
      const std::map<char, char> back = {{'l', 'r'}, {'r', 'l'}, {'u', 'd'}, {'d', 'u'}};
      cell = {cell.first + step.at(to).first, cell.second + step.at(to).second};
      from = back.at(to);
      ASSERT_LT(walked, 30);
    }
    EXPECT_EQ(walked, 20);
    const auto* ball = child(board, stage == 1 ? "ball" : "ball1", stage);
    ASSERT_TRUE(ball);
    const auto& bc = cls(ball->className);
    EXPECT_GT(label(bc, "a2"), stage == 1 ? 46 : 1);
    if (stage == 1) {
      EXPECT_TRUE(labelsOf(bc, 46).empty());
    }
  }
  EXPECT_TRUE(child(scene, "butt", label(scene, "zoom51")));
}

// The floor hatch shut, open and deep, the valve bare, with its Handle and turned, the tank's
// Handle upright and turned: each state its own picture.
TEST_F(Ep2Pack, EachStateThatNamesAPictureOfItsOwnLooksApart) {
  EXPECT_EQ(lookAlikes(), std::vector<std::string>{});
  for (const char* c : {"Ep2Mc7", "Ep2Mc9"}) EXPECT_EQ(cls(c).pictures.size(), 3u) << c;
}

TEST_F(Ep2Pack, TheStripHoldsFiveItemsFiveWindowsAndTheirNames) {
  const auto& scene = cls("Ep2Scene");
  const int main1 = label(scene, "main1");
  const auto& strip = at({{"mcContent", main1}});
  for (int w = 1; w <= 5; ++w) EXPECT_TRUE(child(strip, "Hhit" + std::to_string(w))) << w;
  const auto& slot = at({{"mcContent", main1}, {"mcContainer", 1}, {"i1", 1}});
  EXPECT_EQ(slot.stateCount, 16);
  EXPECT_TRUE(child(slot, "oc") && child(slot, "mj"));
  for (const char* name : {"Invbox", "_tween12"}) {
    const auto& c = at({{name, main1}});
    EXPECT_EQ(c.stateCount, 16) << name;
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(c.pictureAt(k)) << name << k;
    ASSERT_TRUE(c.pictureAt(16));
    EXPECT_EQ(*c.pictureAt(16), "empty") << name;
  }
  for (int k = 1; k <= 5; ++k) EXPECT_NE(*slot.pictureAt(k), *slot.pictureAt(16)) << k;
  // The names in every language, as the items' name clips hold them.
  auto named = [&](int item, const char* lang) -> std::string {
    const auto& c = cls("Ep2ItemName" + std::to_string(item));
    const int s = c.stateOfLabel(lang);
    return s > 0 && c.state(s) && c.state(s)->text ? *c.state(s)->text : "";
  };
  EXPECT_EQ(named(4, "hebrew"), "אֶקְדָח");
  EXPECT_EQ(named(5, "english"), "Access card");
  EXPECT_EQ(named(2, "french"), "gérer");
  EXPECT_EQ(named(5, "hindi"), "कार्ड एक्सेस करे");
  EXPECT_EQ(cls("Ep2ItemName1").stateCount, 26);
}

TEST_F(Ep2Pack, MessagesStoryPagesTasksAndHintLayers) {
  const auto& scene = cls("Ep2Scene");
  const int main1 = label(scene, "main1");
  const auto& mtxt = at({{"Mtxt", main1}});
  for (int n : {2, 4, 6, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24})
    EXPECT_TRUE(child(mtxt, "txt", n)) << n;
  // Story pages: 1-5 can be skipped, 3 and 5 closed; 6 and 7 only closed.
  const auto& stxt = at({{"stxt", main1}});
  EXPECT_EQ(stxt.stateCount, 7);
  for (int p = 1; p <= 7; ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(child(stxt, "txt", p) && child(stxt, "txt1", p));
    EXPECT_EQ(child(stxt, "skipbtn", p) != nullptr, p <= 5);
    EXPECT_EQ(child(stxt, "closetextbtn", p) != nullptr, p == 3 || p >= 5);
    EXPECT_EQ(child(stxt, "nextbtn", p) != nullptr, p == 1 || p == 2 || p == 4);
    EXPECT_EQ(child(stxt, "prevbtn", p) != nullptr, p == 2 || p == 3 || p == 5);
  }
  EXPECT_TRUE(child(scene, "stxt", label(scene, "main2")));
  // The task board's text: tasks 1..3 and the completion.
  const auto& task = at({{"taskcompl", main1}, {"txt", 1}});
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(child(task, "txt", n)) << n;
  // Hint layers at every state the hint rules show.
  const auto& glows = at({{"BGHintpath_mc", main1}});
  for (int h = 1; h <= 15; ++h) EXPECT_TRUE(child(glows, "mcHintVis", h)) << h;
  for (int h : {21, 22}) EXPECT_TRUE(child(glows, "room", h)) << h;
  const auto& hands = at({{"FreeZoomHintpath_mc", main1}});
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 39, 41, 45}) expectArrowBeside(hands, n);
  const auto& drags = at({{"InvenHintpath_mc", main1}});
  for (int d = 11; d <= 14; ++d) {
    EXPECT_TRUE(child(drags, "mcHintVis1", d)) << d;
    for (int w = 1; w <= 5; ++w) EXPECT_TRUE(child(drags, "ImcHintVis" + std::to_string(w), d));
  }
  EXPECT_TRUE(child(drags, "mcHintVis", 7) && child(drags, "mcHintVis1", 7));
  const auto& pics = at({{"mcHintContainer", main1}});
  EXPECT_GE(pics.stateCount, 8);
  for (int p = 1; p <= 8; ++p) {
    EXPECT_TRUE(pics.pictureAt(p)) << p;
    EXPECT_TRUE(child(pics, "txt", p)) << p;
  }
  EXPECT_TRUE(child(pics, "but", 1));
  EXPECT_TRUE(child(scene, "DownHintpath_mc", main1));
}

TEST_F(Ep2Pack, MusicAndCuesAreSoundsOfThePack) {
  for (const char* s :
       {"MsoundBg2", "MsoundBg2a", "slide_2",     "fix_2",    "lever_2",   "sound5_2", "sound7_2",
        "bclk_2",    "mslide_2",   "metalopen_2", "screen_2", "sound4_2",  "sswap_2",  "dclk_2",
        "dclk2_2",   "mtslide_2",  "handle_2",    "hammer_2", "mcslide_2", "sound2_2", "ice_2",
        "snow_2",    "sound40_2",  "drotate_2",   "sound3_2", "pull_2",    "sound1_2", "mball_2",
        "sound34_2", "sound38_2",  "sound39_2"}) {
    const ClassDef* c = pack_->content.find(s);
    ASSERT_TRUE(c) << s;
    EXPECT_EQ(c->kind, "sound") << s;
    EXPECT_TRUE(pack_->assets.count(c->sound)) << s;
  }
}

}  // namespace
}  // namespace qm::pack
