// Episode 1's tutorial: where the interface build leaves it, the guided strip's skip and its
// answers, and the lock clue that stays after its picture is closed.
#include <gtest/gtest.h>

#include "episodes/ep1/rgamecontainer1.h"
#include "tests/engine/engine_fixture.h"
#include "tests/episodes/ep1/loaded_pack.h"

namespace qm::testing {
namespace {

// Puts episode 1's tutorial through its stages in two settings: TutorialRun hands over a scene put
// together from bare clips, TutorialPack the loaded pack. Both store a record in the shell's
// Game[1] before handOver, since the handover takes the tutorial's stage from that record. The
// tests then act through taps and timed waits, and read three things that must agree: what the
// clips show, the container's fields, and the saved record. In the tutorial clip state 2 starts
// the pages, state 7 is the guided strip and state 8 its skip question.
struct TutorialRun : EngineRun<ep1::Rgamecontainer1> {
  ClipPtr tut, panell;
  // Takes out a child of the same name first, so that later lookups by name find the test's clip
  // and not one the build made. Returns the clip so that a call can be chained.
  static ClipPtr add(const ClipPtr& parent, const std::string& name, ClipPtr c) {
    if (ClipPtr old = parent->child(name)) old->removeFromParent();
    c->setName(name);
    parent->addChild(c);
    return c;
  }
  // Needs build() first, as the scene and its display context come from the built container, and
  // ends with the handover, so all clips and fields must be in place before that.
  void start(std::initializer_list<std::pair<const char*, Value>> fields) {
    build();
    ClipPtr scene = gc->gameMc();
    DisplayContext* ctx = scene->context();
    tut = add(scene, "tutorial", Clip::make(ctx, 8));
    double x = 0;
    for (const char* n : {"btnclose", "skip", "yesbtn", "nobtn", "txt"}) {
      add(tut, n, Clip::make(ctx, 3, {}, 60, 30))->setPosition(x, 200);
      // The buttons are 60 wide and set 80 apart (0, 80, 160, 240, 320), so a tap on one can't
      // land on its neighbour.
      x += 80;
    }
    panell = add(scene, "panell", Clip::make(ctx, 4, {"", "a1", "a2", "a3"}));
    panell->setVisible(false);
    ClipPtr n3 = add(panell, "n3", Clip::make(ctx));
    // Both overlays start hidden, so one that is visible later was shown by the code under test.
    for (const char* s : {"slide1", "slide2"}) add(n3, s, Clip::make(ctx))->setVisible(false);
    add(scene, "mcHintContainer", Clip::make(ctx, 4));
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main1"));
    rec->set("puzzle12", Value(9));
    rec->set("task1", Value(1));
    // Set after the defaults above, so a test's own value replaces a default of the same name.
    for (const auto& [k, v] : fields) rec->set(k, v);
    shell().Game[1] = rec;
    handOver();
  }
};

// Each row gets a fresh run, so no flag carries over from the row before. Guided hints hang on
// toturial1 here: they stay allowed in the last row, where toturial2 has already hidden the strip.
TEST(Ep1Tutorial, TheBuildLeavesTheTutorialWhereTheRecordSays) {
  struct Case {
    bool panel1, t1, t2;
    bool shown;
    int page;
    bool hintNext;
  };
  const std::vector<Case> cases = {
      {false, false, false, false, 1, false},  // the story text first
      {true, false, false, true, 2, false},    // the pages start
      {true, true, false, true, 7, true},      // resumed in guided mode
      {true, true, true, false, 7, true},      // over
  };
  for (const auto& c : cases) {
    TutorialRun run;
    run.start({{"panel1", Value(c.panel1 ? 1 : 0)},
               {"toturial1", Value(c.t1)},
               {"toturial2", Value(c.t2)}});
    EXPECT_EQ(run.tut->visible(), c.shown) << c.panel1 << c.t1 << c.t2;
    // The page counts only while the clip is shown; the pages named in the first and last rows are
    // not compared.
    if (c.shown) {
      EXPECT_EQ(run.tut->state(), c.page) << c.panel1 << c.t1 << c.t2;
    }
    EXPECT_EQ(run.gc->guidedHintAllowed(), c.hintNext) << c.panel1 << c.t1 << c.t2;
  }
}

// Walks the question both ways in one run: 7 to 8 and back to 7 by no, then 7 to 8 and out by yes.
// No has to come first, because yes hides the strip for good.
TEST(Ep1Tutorial, TheSkipAsksAndYesEndsBeginnerHelpWhileNoGoesBack) {
  TutorialRun run;
  run.start({{"panel1", Value(1)}, {"toturial1", Value(true)}});
  auto& e = *run.gc;
  ASSERT_EQ(run.tut->state(), 7);
  tap(run.f, run.tut->child("skip"));
  EXPECT_EQ(run.tut->state(), 8);
  // Guided hints pause while the question is open, and no brings them back.
  EXPECT_FALSE(e.guidedHintAllowed());
  tap(run.f, run.tut->child("nobtn"));
  EXPECT_EQ(run.tut->state(), 7);
  EXPECT_TRUE(e.guidedHintAllowed());
  // Going back must leave no trace: toturial4 is what yes sets.
  EXPECT_FALSE(e.toturial4);
  // The bare clip has yesbtn in every state, so the question is opened again first to give yes its
  // proper starting point.
  tap(run.f, run.tut->child("skip"));
  tap(run.f, run.tut->child("yesbtn"));
  EXPECT_FALSE(run.tut->visible());
  EXPECT_TRUE(e.toturial4);
  EXPECT_TRUE(e.flag("toturial2"));
  // Read from the record as well as from the field, since only the record outlives the session.
  EXPECT_TRUE(e.sharedobj.data->get("toturial4").toBool());
  EXPECT_TRUE(e.closeAllowed());
}

// hideHint() goes by two things: the picture's state picks the overlay (1 for slide1, 2 for
// slide2), and the open close-up decides whether one is left at all. Each round sets the picture
// up again because closing it ends the previous one.
TEST(Ep1Tutorial, AClosedLockCluePictureLeavesItsOverlayOnceAndOnlyInCloseUpThree) {
  TutorialRun run;
  run.start({{"panel1", Value(1)}, {"toturial1", Value(true)}, {"toturial2", Value(true)}});
  auto& e = *run.gc;
  ClipPtr pic = e.gameMc()->child("mcHintContainer");
  ClipPtr slide1 = run.panell->find("n3.slide1");
  // Elsewhere: no overlay.
  pic->setVisible(true);
  pic->gotoAndStop(1);
  e.hideHint();
  EXPECT_FALSE(slide1->visible());
  // Both steps are needed to stand in close-up 3: the panel at label a3, and visible, as start()
  // left it hidden.
  run.panell->gotoAndStop(std::string_view("a3"));
  run.panell->setVisible(true);
  pic->setVisible(true);
  pic->gotoAndStop(1);
  e.hideHint();
  EXPECT_TRUE(slide1->visible());
  EXPECT_EQ(e.num("slide1"), 1);
  EXPECT_EQ(e.sharedobj.data->get("slide1").toInt(), 1);
  // Hidden by hand so that the second closing has something to get wrong: if it showed the overlay
  // again, the check below would see it.
  slide1->setVisible(false);
  pic->setVisible(true);
  pic->gotoAndStop(1);
  e.hideHint();
  EXPECT_FALSE(slide1->visible());  // seen once: nothing new
  // The second picture keeps its own account, so slide1 having been seen doesn't hold back slide2.
  pic->setVisible(true);
  pic->gotoAndStop(2);
  e.hideHint();
  EXPECT_TRUE(run.panell->find("n3.slide2")->visible());
}

// ---- on the pack itself ----

struct TutorialPack : LoadedPack {
  ClipPtr at(std::string_view path) const { return gc->gameMc()->find(path); }
  // A saved record in the room after the opening dialogue, with these values and flags.
  void resume(const std::vector<std::pair<const char*, int>>& nums,
              const std::vector<const char*>& flags = {}) {
    // Call load() first. A flag that isn't named is left out of the record altogether, not stored
    // as false, which is also how a fresh record looks.
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value("main1"));
    rec->set("puzzle12", Value(9));
    for (const auto& [k, v] : nums) rec->set(k, Value(v));
    for (const char* k : flags) rec->set(k, Value(true));
    f.shell().Game[1] = rec;
    handOver();
  }
  // Reads the shell's record, not the container's field, so it shows that a flag was really
  // written through.
  bool saved(const char* key) { return f.shell().Game[1]->get(key).toBool(); }
  bool coinsAsked() {
    // The shell may have no such panel yet; that counts as not asked.
    ClipPtr panel = f.shell().panel("Hmc1");
    return panel && panel->child("mcHintPuzzleContainer")->visible();
  }
  // A pickup of `item` for `field` armed on a clip of its own, tapped and landed.
  void pickUp(int item, const char* field) {
    // A clip of its own makes the pickup independent of which close-up holds the real item and of
    // whether it is open.
    ClipPtr obj = Clip::make(gc->gameMc()->context(), 1, {}, 40, 40);
    obj->setName("obj");
    obj->setPosition(300, 200);
    gc->gameMc()->addChild(obj);
    gc->object_takenfun(obj, item, field, gc->num(field));
    tap(f, obj);
    // Gives the pickup time to land; the strip and the flags that follow from it are read only
    // after this.
    f.wait(1500);
  }
};

// Skipping is tried from page 1 and closing from the last page. Both must set panel1 in the field
// and in the record, and start the tutorial at state 2.
TEST(Ep1TutorialPack, SkippingTheStoryAndClosingItOnItsLastPageDoTheSame) {
  for (const char* button : {"skipbtn", "closetextbtn"}) {
    TutorialPack p;
    p.load();
    p.resume({});
    ClipPtr story = p.at("stxt");
    ASSERT_TRUE(story->visible());
    EXPECT_EQ(story->state(), 1);
    EXPECT_FALSE(p.at("tutorial")->visible());
    if (std::string_view(button) == "closetextbtn")
      while (story->state() < story->stateCount()) tap(p.f, story->child("nextbtn"));
    tap(p.f, story->child(button));
    EXPECT_FALSE(story->visible()) << button;
    EXPECT_EQ(p.gc->num("panel1"), 1) << button;
    EXPECT_EQ(p.f.shell().Game[1]->get("panel1").toInt(), 1) << button;
    ClipPtr tut = p.at("tutorial");
    EXPECT_TRUE(tut->visible()) << button;
    EXPECT_EQ(tut->state(), 2) << button;
    EXPECT_EQ(p.f.sound().plays("Mclosebtn"), 1) << button;
    // A visible page alone doesn't prove its button works; moving from 2 to 3 does.
    tap(p.f, tut->child("btnclose"));  // the pages are bound
    EXPECT_EQ(tut->state(), 3) << button;
  }
}

TEST(Ep1TutorialPack, EachRoomEntryShowsWhatTheRecordLeftDue) {
  struct Case {
    std::vector<std::pair<const char*, int>> nums;
    std::vector<const char*> flags;
    bool story;
    int page;  // 0: the tutorial clip hidden
    bool finalPanel;
  };
  // The last three rows differ in how guided mode ended. After a skip (toturial4) no final panel
  // is due; after toturial3 it is due until FinalTutclose records that it was answered.
  const std::vector<Case> cases = {
      {{}, {}, true, 0, false},                                         // the story text first
      {{{"panel1", 1}}, {}, false, 2, false},                           // the pages start again
      {{{"panel1", 1}, {"task1", 1}}, {"toturial1"}, false, 7, false},  // guided
      {{{"panel1", 1}, {"task1", 1}}, {"toturial1", "toturial2", "toturial4"}, false, 0, false},
      {{{"panel1", 1}, {"task1", 1}}, {"toturial1", "toturial2", "toturial3"}, false, 0, true},
      {{{"panel1", 1}, {"task1", 1}},
       {"toturial1", "toturial2", "toturial3", "FinalTutclose"},
       false,
       0,
       false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    TutorialPack p;
    p.load();
    p.resume(c.nums, c.flags);
    p.f.wait(100);
    // Entered once more from another scene, the room shows the same.
    for (int entry = 0; entry < 2; ++entry) {
      // The first pass checks the handover itself, the second a return from main2. The trip at the
      // end of the loop runs after the second pass too, so the tap below meets a room entered a
      // third time.
      ASSERT_EQ(p.gc->sceneLabel(), "main1") << i;
      EXPECT_EQ(p.at("stxt")->visible(), c.story) << i << " entry " << entry;
      ClipPtr tut = p.at("tutorial");
      EXPECT_EQ(tut->visible(), c.page != 0) << i << " entry " << entry;
      if (c.page) {
        EXPECT_EQ(tut->state(), c.page) << i << " entry " << entry;
      }
      EXPECT_EQ(p.at("FinalTut")->visible(), c.finalPanel) << i << " entry " << entry;
      p.gc->gotoScene("main2");
      p.gc->gotoScene("main1");
    }
    // Only the guided row has a skip to try. The tap must still open the question after the
    // repeated entries.
    if (c.page == 7) {
      tap(p.f, p.at("tutorial.skip"));  // bound on entry
      EXPECT_EQ(p.at("tutorial")->state(), 8);
    }
  }
}

// One run from guided mode to after the skip, so the order matters: first no, with hints resuming,
// then yes, with clues gone, and last the two pickups that would otherwise end guided mode with a
// panel.
TEST(Ep1TutorialPack, YesToTheSkipEndsItAndHidesTheLockCluesWhileNoGoesBackToItsHints) {
  TutorialPack p;
  p.load();
  // Both clues are recorded as seen, so their fields are 1 from the start and can be checked for
  // staying so.
  p.resume({{"panel1", 1}, {"task1", 1}, {"slide1", 1}, {"slide2", 1}}, {"toturial1"});
  auto& e = *p.gc;
  ClipPtr tut = p.at("tutorial");
  ASSERT_EQ(tut->state(), 7);
  p.f.wait(1000);
  EXPECT_TRUE(p.at("BGHintpath_mc")->visible());  // the first guided hint, free
  tap(p.f, tut->child("skip"));
  EXPECT_EQ(tut->state(), 8);
  EXPECT_FALSE(p.at("BGHintpath_mc")->visible());
  // Twice the wait that was enough for the hint above, so its absence means it is held back and
  // not merely late.
  p.f.wait(2000);
  EXPECT_FALSE(p.at("BGHintpath_mc")->visible());  // held while the question is open
  tap(p.f, tut->child("nobtn"));
  EXPECT_EQ(tut->state(), 7);
  p.f.wait(1000);
  EXPECT_TRUE(p.at("BGHintpath_mc")->visible());  // the next tick goes on at once
  EXPECT_FALSE(p.coinsAsked());
  // In close-up 3 with both clues shown, the yes takes them away; their fields stay.
  ClipPtr panell = p.at("panell");
  panell->setVisible(true);
  panell->gotoAndStop(std::string_view("a3"));
  for (const char* s : {"n3.slide1", "n3.slide2"}) panell->find(s)->setVisible(true);
  // Closing is barred on purpose; otherwise closeAllowed() being true after the yes would prove
  // nothing.
  e.allowClose(false);
  tap(p.f, tut->child("skip"));
  tap(p.f, tut->child("yesbtn"));
  EXPECT_FALSE(tut->visible());
  for (const char* s : {"n3.slide1", "n3.slide2"}) EXPECT_FALSE(panell->find(s)->visible()) << s;
  EXPECT_EQ(e.num("slide1"), 1);
  EXPECT_EQ(e.num("slide2"), 1);
  EXPECT_TRUE(e.closeAllowed());
  for (const char* k : {"toturial1", "toturial2", "toturial4"}) EXPECT_TRUE(p.saved(k)) << k;
  // toturial3 marks the other ending, by taking both items, and must not be set by a skip.
  EXPECT_FALSE(p.saved("toturial3"));
  // The Gun and the Battery taken afterwards bring no final panel.
  panell->setVisible(false);
  // Leaves close-up 3 so that the pickups take place in the plain room.
  panell->gotoAndStop(1);
  p.pickUp(7, "puzzle4a");
  p.pickUp(8, "puzzle4b");
  // The later pickup stands first in the strip: 7 and then 8 gives 8, 7.
  EXPECT_EQ(e.stripItems(), (std::vector<int>{8, 7}));
  EXPECT_FALSE(p.at("FinalTut")->visible());
  EXPECT_FALSE(e.flag("toturial3"));
}

// Runs once for each button of the final panel. btclose leaves toturial4 false and hints free;
// btcnotclose sets it, and the next hint asks for coins.
TEST(Ep1TutorialPack, TheSecondOfGunAndBatteryEndsTheGuidedModeAndTheFinalPanelChoosesThePrice) {
  for (bool ownWay : {false, true}) {
    TutorialPack p;
    p.load();
    p.resume({{"panel1", 1}, {"task1", 1}}, {"toturial1"});
    auto& e = *p.gc;
    e.allowClose(false);  // a guided hint held the open view
    p.pickUp(7, "puzzle4a");
    // One item of the two is not enough: the strip stays and no panel comes.
    EXPECT_TRUE(p.at("tutorial")->visible());
    EXPECT_FALSE(p.at("FinalTut")->visible());
    p.pickUp(8, "puzzle4b");
    ClipPtr fin = p.at("FinalTut");
    EXPECT_TRUE(fin->visible());
    EXPECT_FALSE(p.at("tutorial")->visible());
    for (const char* k : {"toturial1", "toturial2", "toturial3"}) EXPECT_TRUE(p.saved(k)) << k;
    EXPECT_TRUE(e.closeAllowed());  // every close works again
    EXPECT_EQ(e.procount(), 10);
    tap(p.f, fin->child(ownWay ? "btcnotclose" : "btclose"));
    EXPECT_FALSE(fin->visible());
    EXPECT_TRUE(p.saved("FinalTutclose"));
    EXPECT_EQ(e.toturial4, ownWay);
    EXPECT_GE(p.f.sound().plays("Marrowsnd"), 1);
    // Help stays free, or the next hint asks for its price.
    tap(p.f, p.at("gamebtn.mcGamePlayUI.hint_btn"));
    EXPECT_EQ(p.coinsAsked(), ownWay) << ownWay;
    EXPECT_EQ(p.at("BGHintpath_mc")->visible(), !ownWay) << ownWay;
    // The panel is not due again.
    p.gc->gotoScene("main2");
    p.gc->gotoScene("main1");
    EXPECT_FALSE(fin->visible());
  }
}

TEST(Ep1TutorialPack, ANewGameClearsTheFlagsAndShowsTheStoryTextAgain) {
  TutorialPack p;
  p.load();
  p.resume({{"panel1", 1}, {"task1", 1}},
           {"toturial1", "toturial2", "toturial3", "toturial4", "FinalTutclose"});
  ASSERT_FALSE(p.at("stxt")->visible());
  p.f.shell().Game[1] = makeRecord();  // a new game: no saved record
  // Handed over to the same container, which still holds the five flags from the resumed game, so
  // the handover itself has to clear them.
  p.handOver();
  auto& e = *p.gc;
  EXPECT_EQ(e.sceneLabel(), "zoom2");
  for (const char* k : {"toturial1", "toturial2", "toturial3", "toturial4", "FinalTutclose"})
    EXPECT_FALSE(e.flag(k)) << k;
  EXPECT_EQ(e.num("panel1"), 0);
  e.setNum("puzzle12", 9);  // the opening dialogue is over
  e.gotoScene("main1");
  EXPECT_TRUE(p.at("stxt")->visible());
  EXPECT_EQ(p.at("stxt")->state(), 1);
  EXPECT_FALSE(p.at("tutorial")->visible());
  EXPECT_FALSE(p.at("FinalTut")->visible());
}

TEST(Ep1TutorialPack, TheGuidedBannerCoversNothingAGuidedHintPointsAt) {
  TutorialPack p;
  p.load();
  p.resume({{"panel1", 1}, {"task1", 1}}, {"toturial1"});
  ClipPtr tut = p.at("tutorial");
  ASSERT_EQ(tut->state(), 7);
  // Bounds are taken as plain rectangles while the strip stands at state 7, so they hold while the
  // loops below step other clips through their states.
  std::vector<std::pair<std::string, Rect>> banner;
  for (const char* n : {"banner", "bannertxt", "skip"})
    banner.emplace_back(n, tut->child(n)->stageBounds());
  // Every mark a guided hint can show, with the close button the way out points at.
  std::vector<std::pair<std::string, Rect>> marks;
  // Shows the layer at one state and notes where its mark lies. A state without the named child
  // adds nothing, which the count further down catches.
  auto markAt = [&](const char* layer, int state, const char* child) {
    ClipPtr l = p.at(layer);
    l->setVisible(true);
    l->gotoAndStop(state);
    if (ClipPtr c = l->child(child))
      marks.emplace_back(std::string(layer) + " " + std::to_string(state), c->stageBounds());
  };
  for (int h = 1; h <= 7; ++h) markAt("BGHintpath_mc", h, "ring");
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 99, 100})
    markAt("FreeZoomHintpath_mc", n, "hand");
  for (int d = 10; d <= 14; ++d) markAt("InvenHintpath_mc", d, "drop");
  markAt("DownHintpath_mc", 1, "ring");
  ClipPtr panell = p.at("panell");
  panell->setVisible(true);
  marks.emplace_back("close button", panell->child("but")->stageBounds());
  // 7 rings, 16 hands, 5 drops, the way down and the close button make exactly 30, so a single
  // missing mark fails here instead of going unchecked.
  ASSERT_GE(marks.size(), 30u);
  // And whatever a close-up or inspection offers to tap or drag, at each state of its content.
  std::function<void(const ClipPtr&, const std::string&)> tappable = [&](const ClipPtr& c,
                                                                         const std::string& at) {
    // A hidden clip ends the walk for everything below it, as its children can't be tapped either.
    if (!c->visible()) return;
    if (c->handCursor()) marks.emplace_back(at + " " + c->path(), c->stageBounds());
    for (const ClipPtr& k : c->children()) tappable(k, at);
  };
  for (int s = 1; s <= panell->stateCount(); ++s) {
    panell->gotoAndStop(s);
    for (const char* content : {"mc", "n1.mc1.mc1a", "n2.mc2.mc2a", "n3.mc3.mc3a", "n4.mc4.mc4a",
                                "n5.mc5.mc5a", "n6.mc6.mc6a", "n7.mc7.mc7a"}) {
      ClipPtr c = panell->find(content);
      // Each panel state holds only some of these contents; the others are passed over.
      if (!c) continue;
      for (int cs = 1; cs <= c->stateCount(); ++cs) {
        c->gotoAndStop(cs);
        tappable(c, panell->currentLabel() + " " + std::to_string(cs));
      }
    }
  }
  // At least ten more must have come from the close-ups, or the walk found too little to mean
  // anything.
  ASSERT_GE(marks.size(), 40u);
  // Compares every banner part with every mark; the message names both, with the mark's layer or
  // path and its state.
  for (const auto& [b, br] : banner)
    for (const auto& [m, mr] : marks) EXPECT_FALSE(br.intersects(mr)) << b << " covers " << m;
}

}  // namespace
}  // namespace qm::testing
