// Episode 4's hint rules and charging on its pack: every paid hint is charged under one key
// wherever it is offered, the free hands and leave glows never are, and the rules follow the
// progress, the wheels and the strip.
#include <gtest/gtest.h>

#include "tests/episodes/ep4/ep4_pack.h"

namespace qm::testing {
namespace {

// Progress the rules take as room 1 finished: on its own it leaves "main1" without a hint. The
// room 2 cases build on it so that nothing from room 1 is still owed.
const Fields kRoom1Done = {{"puzzle1", 3}, {"puzzle2", 4},       {"puzzle30", 2}, {"puzzle31", 2},
                           {"puzzle3", 3}, {"puzzle4", 3},       {"puzzle5", 3},  {"puzzle32", 2},
                           {"puzzle6", 1}, {"tasvar1", 2},       {"puzzle33", 2}, {"puzzle7", 7},
                           {"panel3", 2},  {"zpuzzlesolved1", 1}};

// `base` is a copy, so the shared constant stays as it is. open() sets the pairs in order, so one
// from `more` is applied after one of the same key in `base`.
Fields with(Fields base, const Fields& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Entries are compared through their text, so keys are passed as strings. An empty list holds
// nothing; the list itself must not be null.
bool holds(const ArrayRef& list, const std::string& key) {
  for (const Value& v : *list)
    if (v.toText() == key) return true;
  return false;
}

// A pack ready to be charged at once (no price panel) from 100 coins.
struct HintPack : Ep4Pack {
  // The shell's values are set after open(), so the purse and the switches stand as given here
  // whatever loading and handing over did to them.
  void start(const char* label, const Fields& kv, const std::vector<int>& items = {}) {
    open(label, kv, items);
    auto& sh = f.shell();
    sh.TotalHintCount = 100;
    sh.dontshow_hintvar2 = true;
    sh.dontshow_hintvar1 = true;
    sh.BiginnerPlayer = false;
  }
  void hint() {
    press("gamebtn.mcGamePlayUI.hint_btn");
    f.wait(50);
  }
  int coins() { return f.shell().TotalHintCount; }
  // A missing layer or a hidden one counts as not shown, even if the hidden one still stands on
  // `state`.
  bool shows(const char* layer, int state) {
    ClipPtr l = at(layer);
    return l && l->visible() && l->state() == state;
  }
};

TEST(Ep4Hints, TheRulesGiveThisHintForThisPlaceAndProgress) {
  struct Case {
    const char* what;
    const char* label;
    Fields fields;
    int closeUp;        // 0: the room
    const char* layer;  // "" : nothing shows
    int state;          // the layer's state
    // Only whether coins were taken, so the test does not depend on the price.
    bool charged;
  };
  // Each row sets just the fields that decide its rule. With puzzle4 at 1 and nothing else done,
  // for example, close-up 4 has no hint of its own yet and the room's paid glow 1 comes back.
  const std::vector<Case> cases = {
      {"room 1 at its start: glow 1", "main1", {}, 0, "BGHintpath_mc", 1, true},
      {"room 1 done: nothing", "main1", kRoom1Done, 0, "", 0, false},
      {"a1 untouched: the free hand", "main1", {}, 1, "FreeZoomHintpath_mc", 1, false},
      {"a6 done: the free leave glow",
       "main1",
       {{"puzzle5", 3}, {"puzzle6", 1}},
       6,
       "DownHintpath_mc",
       1,
       false},
      {"a4 before its clue: back to glow 1",
       "main1",
       {{"puzzle4", 1}},
       4,
       "BGHintpath_mc",
       1,
       true},
      {"room 2 before the bag: glow 8", "main2", kRoom1Done, 0, "BGHintpath_mc", 8, true},
      {"room 2 done: nothing", "main2",
       with(kRoom1Done, {{"puzzle25", 1},
                         {"ipuzzle1", 2},
                         {"ipuzzle1a", 1},
                         {"ipuzzle1b", 1},
                         {"puzzle8", 2},
                         {"puzzle9", 3},
                         {"puzzle10", 3},
                         {"puzzle11", 2},
                         {"puzzle13", 3},
                         {"puzzle26", 3},
                         {"puzzle14", 2}}),
       0, "", 0, false},
      {"a9 before the bag, its first tap done: glow 8", "main2", with(kRoom1Done, {{"puzzle9", 1}}),
       9, "BGHintpath_mc", 8, true},
  };
  // A new pack for each row: the purse is back at 100, and a key bought in one row cannot make the
  // next one free.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HintPack p;
    p.start(c.label, c.fields);
    // Opened as its hotspot would open it (a finished close-up's hotspot is hidden).
    if (c.closeUp) p.gc->phitfun("mov" + std::to_string(c.closeUp));
    p.hint();
    if (*c.layer) {
      EXPECT_TRUE(p.shows(c.layer, c.state));
    } else {
      for (const char* l : {"BGHintpath_mc", "FreeZoomHintpath_mc", "InvenHintpath_mc"})
        EXPECT_FALSE(p.at(l)->visible()) << l;
      EXPECT_FALSE(p.at("mcHintContainer")->visible());
    }
    // Comparing the two truths checks both ways: a paid hint must lower the 100 coins, a free one
    // must leave them whole.
    EXPECT_EQ(p.coins() < 100, c.charged);
  }
}

TEST(Ep4Hints, ThePanelsLockPointsAtItsButtonOnceTheWheelsAreRight) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right);
    HintPack p;
    // puzzle4 at 1 brings close-up 4 to its wheels, before the lock has been opened.
    p.start("main1", {{"puzzle1", 3},
                      {"puzzle2", 4},
                      {"puzzle30", 2},
                      {"puzzle31", 2},
                      {"puzzle3", 3},
                      {"puzzle4", 1}});
    p.openCloseUp(4);
    ClipPtr lock = p.inner(4);
    if (right) {
      // The states go straight onto the wheel clips, n1 to 5 through n4 to 3, without pressing
      // their buttons; the hint is then chosen from where the wheels stand.
      const int want[] = {5, 4, 2, 3};
      for (int k = 1; k <= 4; ++k) lock->child("n" + std::to_string(k))->gotoAndStop(want[k - 1]);
    }
    p.hint();
    if (right) {
      EXPECT_TRUE(p.shows("FreeZoomHintpath_mc", 99));
      EXPECT_EQ(p.coins(), 100);
      continue;
    }
    // The clue picture, charged under 1350 + 3; closed, its overlay stays on the panel.
    EXPECT_TRUE(p.shows("mcHintContainer", 3));
    EXPECT_LT(p.coins(), 100);
    // The stored key is the episode's number followed by the hint's: 4 and 1353 give "41353".
    EXPECT_TRUE(holds(p.f.shell().ZSarrShownHint, "41353"));
    p.press("mcHintContainer.but");
    EXPECT_EQ(p.num("slide1"), 1);
    EXPECT_TRUE(p.at("panell.n4.slide1")->visible());
    // Closing and reopening the close-up shows that the overlay outlasts the visit in which it was
    // bought.
    p.press("panell.but");
    p.openCloseUp(4);
    EXPECT_TRUE(p.at("panell.n4.slide1")->visible());
  }
}

TEST(Ep4Hints, AKeyIsOnePurchaseWhereverItIsOffered) {
  HintPack p;
  p.start("main2", kRoom1Done);
  p.hint();  // glow 8 in the room
  // The balance is kept instead of a fixed price; the second hint must leave exactly this amount.
  const int afterFirst = p.coins();
  EXPECT_LT(afterFirst, 100);
  EXPECT_TRUE(holds(p.f.shell().ZSarrShownHint, "48"));
  EXPECT_EQ(p.gc->arrShownHint->size(), 1u);
  p.openCloseUp(13);
  p.hint();  // the same glow from a close-up: free
  EXPECT_TRUE(p.shows("BGHintpath_mc", 8));
  EXPECT_EQ(p.coins(), afterFirst);
  // The whole-scene hint of room 2 is bought as "42", room 1's stays unbought.
  p.press("gamebtn.mcGamePlayUI.s_hint");
  p.f.wait(50);
  // Whole-scene purchases have a list of their own, keyed by episode and room: 4 and 2 give "42".
  EXPECT_TRUE(holds(p.f.shell().ZnewSarrShownHint, "42"));
  EXPECT_FALSE(holds(p.f.shell().ZnewSarrShownHint, "41"));
}

TEST(Ep4Hints, TheStandsPaperHintsAreThreePurchasesByThePlaceStillEmpty) {
  HintPack p;
  // Gobj1 at 2 and puzzle8a at 1 describe a stand already partly filled, so the hint is 2022 and
  // not 2021. The Music Paper is in the strip, ready to be laid.
  p.start("main2",
          with(kRoom1Done, {{"puzzle25", 1},
                            {"ipuzzle1", 2},
                            {"ipuzzle1a", 1},
                            {"ipuzzle1b", 1},
                            {"Gobj1", 2},
                            {"puzzle8a", 1}}),
          {ep4::Rgamecontainer4::kMusicPaper});
  p.openCloseUp(8);
  p.hint();
  EXPECT_EQ(p.gc->zoomID, 2022);
  EXPECT_TRUE(holds(p.f.shell().ZSarrShownHint, "42022"));
  EXPECT_FALSE(holds(p.f.shell().ZSarrShownHint, "42021"));
}

TEST(Ep4Hints, TheBagsViewGivesFreeHandsOnly) {
  struct Case {
    Fields fields;
    int hand;
  };
  // The hand moves from 29 to 30 once ipuzzle1 is set, and stays at 30 while only ipuzzle1a of the
  // later fields is done.
  const std::vector<Case> cases = {
      {{}, 29},
      {{{"ipuzzle1", 1}}, 30},
      {{{"ipuzzle1", 2}, {"ipuzzle1a", 1}}, 30},
  };
  for (const auto& c : cases) {
    HintPack p;
    // The Hand bag has to be in the strip, since its view is opened by pressing its slot.
    p.start("main2", with(with(kRoom1Done, {{"puzzle25", 1}}), c.fields),
            {ep4::Rgamecontainer4::kHandBag});
    p.press(p.slotOf(ep4::Rgamecontainer4::kHandBag));
    p.f.wait(100);
    // Stops here if the bag's view did not open, because the hint would then be chosen for another
    // place.
    ASSERT_EQ(p.at("panell")->currentLabel(), "iner1");
    p.hint();
    EXPECT_TRUE(p.shows("FreeZoomHintpath_mc", c.hand)) << c.hand;
    EXPECT_EQ(p.coins(), 100);
  }
}

}  // namespace
}  // namespace qm::testing
