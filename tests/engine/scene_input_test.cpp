// The scene dispatcher, the progress bar, the close-up frame and the puzzle screen.
#include <gtest/gtest.h>

#include "tests/engine/play_fixture.h"

namespace qm::testing {
namespace {

// The close-up is opened first and asserted visible, so the later checks prove that changing scene
// hides panell and puts it back at state 1.
TEST(Dispatcher, DoorsMoveTheSceneAndCloseTheCloseUp) {
  PlayRun run;
  run.start();
  run.e().phitfun("mov2");
  ASSERT_TRUE(run.find("panell")->visible());
  // The door clip lies under the open frame; the dispatcher acts on its name.
  run.e().zoomFunDispatch("zoom2");
  EXPECT_EQ(run.scene(), "zoom2");
  EXPECT_FALSE(run.find("panell")->visible());
  EXPECT_EQ(run.find("panell")->state(), 1);
  EXPECT_EQ(run.e().HID, 2);  // its place in the door list
}

TEST(Dispatcher, NamesThatAreNoDoors) {
  PlayRun run;
  run.start();
  // Pressed by the pointer: a name beginning with "f" is no door.
  run.press(*run.find("fzoom9"));
  EXPECT_EQ(run.scene(), "main1");
  // A door to a scene that does not exist is ignored and reported.
  run.reports.clear();
  // The reports were emptied just before, so back() is the report of this press. The ASSERT below
  // guards it, since back() on an empty list is undefined.
  run.press(*run.find("zoom77"));
  EXPECT_EQ(run.scene(), "main1");
  ASSERT_FALSE(run.reports.empty());
  EXPECT_NE(run.reports.back().find("zoom77"), std::string::npos);
  run.e().zoomFunDispatch("somethingelse");
  EXPECT_EQ(run.scene(), "main1");
  // "cong" lacks the "zoom" prefix and still moves the scene, while an unknown name leaves it
  // where it was.
  run.e().zoomFunDispatch("cong");
  EXPECT_EQ(run.scene(), "cong");
}

// allowClose(false) holds both ways out, the down button and the close button, until allowClose()
// lifts it. The inspection is opened during the hold to show that an item can still be looked at.
TEST(Dispatcher, BackAndCloseWaitForClosecheck) {
  PlayRun run;
  run.start();
  run.fill({2});
  // Set before the door is taken; the test ends by expecting the down button to land on this same
  // scene.
  run.e().backFrame = "main1";
  run.e().zoomFunDispatch("zoom2");
  auto& snd = run.f.sound();
  snd.clear();
  run.e().allowClose(false);
  run.e().zoomFunDispatch("downbtn");
  EXPECT_EQ(run.scene(), "zoom2");
  run.press(*run.gc->slot(1));  // opens inspection 2 over the room
  ASSERT_EQ(run.find("panell")->currentLabel(), "iner2");
  // Opening the inspection may leave sound entries, so they are dropped here. A refused close must
  // be silent as well as without effect.
  snd.clear();
  run.e().zoomFunDispatch("closeBtn");
  EXPECT_TRUE(run.find("panell")->visible());
  EXPECT_TRUE(snd.entries().empty());
  run.e().allowClose();
  run.e().zoomFunDispatch("closeBtn");
  EXPECT_FALSE(run.find("panell")->visible());
  // Closing an inspection through the dispatcher in zoom2 ends with a room refresh, whereas
  // closing one by the panel's own button in main1 logs nothing
  // (AnInspectionClosesWithoutARoomRefresh).
  EXPECT_EQ(run.e().log.back(), "room refresh");
  EXPECT_TRUE(run.gc->slot(1)->visible());
  run.e().zoomFunDispatch("zoom2");
  run.e().zoomFunDispatch("downbtn");
  EXPECT_EQ(run.scene(), "main1");
  EXPECT_TRUE(run.e().mcGamePlayUI->visible());
  EXPECT_TRUE(run.e().mcContent->visible());
}

// Each NProgresscheck adds 5 to procount, and the bar shows that number as both state and text.
// The bar stops at 100, its last state, and jumps there at once when tasvar1 is 1: three steps
// count 15 but show 100.
TEST(ProgressBar, StepsOfFiveAndFullOnceTaskOneIsDone) {
  PlayRun run;
  run.start();
  ClipPtr bar = run.e().mcGamePlayUI->child("progressbar");
  ASSERT_EQ(bar->stateCount(), 100);
  EXPECT_EQ(bar->child("Txt")->text(), "0");
  struct Case {
    int steps;
    int tasvar1;
    int state;
    const char* text;
  } cases[] = {{1, 0, 5, "5"},
               {2, 0, 10, "10"},
               {3, 1, 100, "100"},
               {20, 0, 100, "100"},
               {21, 0, 100, "100"}};
  for (const auto& c : cases) {
    // The cases share one run, so the count must return to 0 or each case would start from the
    // steps of the one before.
    run.e().setNum("procount", 0);
    run.e().setNum("tasvar1", c.tasvar1);
    for (int i = 0; i < c.steps; ++i) run.e().NProgresscheck();
    EXPECT_EQ(bar->state(), c.state) << c.steps;
    EXPECT_EQ(bar->child("Txt")->text(), c.text) << c.steps;
    // The saved count is neither capped nor raised with the bar: 21 steps save 105 although the
    // bar shows 100.
    EXPECT_EQ(run.e().sharedobj.data->get("procount").toInt(), 5 * c.steps);
  }
}

TEST(ProgressBar, UsedUpItemsLeaveOnRoomEntry) {
  PlayRun run;
  run.start();
  run.fill({1, 6});
  // With ipuzzle1 at 1, item 1 counts as used up and leaves the strip; item 6 stays.
  run.e().setNum("ipuzzle1", 1);
  run.e().inerwindowfun();
  EXPECT_EQ(run.strip(), std::vector<int>{6});
}

TEST(StoryText, PagesStayInsideAndDismissingStartsTheTutorial) {
  PlayRun run;
  // The story's clips are added while the run starts, so they exist before bindStoryText looks for
  // them. The tutorial begins hidden, which makes its later appearance proof of the dismissal.
  run.start([](PlayRun& r) {
    ClipPtr scene = r.gc->gameMc();
    ClipPtr story = PlayRun::add(scene, "stxt", 100, 80, 600, 300, 3);
    for (const char* n : {"txt", "txt1"})
      PlayRun::add(story, n, 10, 10, 500, 40, 2, {"english", "french"});
    PlayRun::add(story, "nextbtn", 500, 250, 80, 40);
    PlayRun::add(story, "prevbtn", 20, 250, 80, 40);
    PlayRun::add(story, "closetextbtn", 540, 10, 50, 40);
    ClipPtr skip = PlayRun::add(story, "skipbtn", 260, 250, 80, 40);
    PlayRun::add(skip, "txt", 0, 0, 80, 20, 2, {"english", "french"});
    PlayRun::add(scene, "tutorial", 150, 100, 100, 100, 8)->setVisible(false);
  });
  run.e().bindStoryText();
  ClipPtr story = run.find("stxt");
  run.press(*story->child("prevbtn"));
  EXPECT_EQ(story->state(), 1);
  // Four presses on three pages go 1, 2, 3, 3, 3: the last page neither wraps round nor dismisses
  // the story.
  for (int i = 0; i < 4; ++i) run.press(*story->child("nextbtn"));
  EXPECT_EQ(story->state(), 3);
  run.press(*story);  // the page itself: nothing
  EXPECT_EQ(story->state(), 3);
  run.press(*story->child("skipbtn"));
  EXPECT_FALSE(story->visible());
  EXPECT_EQ(run.e().num("panel1"), 1);
  EXPECT_EQ(run.e().sharedobj.data->get("panel1").toInt(), 1);
  EXPECT_TRUE(run.find("tutorial")->visible());
  // Dismissing also takes the press handler off, so the story no longer reacts to its buttons.
  EXPECT_FALSE(story->hasHandler(EventType::Press, "stxtfun"));
}

TEST(CloseUp, OpensAtTheHotspotsStateArmedWithInputOnAgain) {
  PlayRun run;
  run.start();
  auto& snd = run.f.sound();
  snd.clear();
  run.press(*run.find("mov3"));
  ClipPtr panell = run.find("panell");
  EXPECT_TRUE(panell->visible());
  EXPECT_EQ(panell->state(), 3);
  EXPECT_EQ(run.e().str, "3");
  EXPECT_TRUE(panell->child("but")->visible());
  EXPECT_FALSE(panell->child("setx")->visible());
  EXPECT_FALSE(run.find("tp")->visible());
  // The hint button is dimmed while the close-up is open and must be back at 1 after closing.
  EXPECT_EQ(run.e().mcGamePlayUI->child("s_hint")->alpha(), 0.5);
  // The set-up runs from the opening and from its arming, each time with input off first.
  EXPECT_EQ(std::count(run.e().log.begin(), run.e().log.end(), "close-up 3"), 2);
  EXPECT_TRUE(run.gc->gameMc()->childInputEnabled());
  EXPECT_TRUE(run.e().guidedHintAllowed());
  ASSERT_FALSE(snd.entries().empty());
  EXPECT_EQ(snd.entries().front().className, "panel");
  run.press(*panell->child("but"));
  EXPECT_FALSE(panell->visible());
  EXPECT_EQ(panell->state(), 1);
  EXPECT_FALSE(panell->child("but")->visible());
  EXPECT_EQ(run.e().log.back(), "room refresh");
  EXPECT_EQ(run.e().mcGamePlayUI->child("s_hint")->alpha(), 1);
  EXPECT_EQ(run.e().pressedItem(), 0);
  EXPECT_EQ(snd.entries().back().className, "Mclosebtn");
}

TEST(CloseUp, TheGuidedTutorialCanForbidClosing) {
  PlayRun run;
  run.start();
  run.e().phitfun("mov1");
  run.e().setFlag("toturial1", true);
  run.e().allowClose(false);
  auto& snd = run.f.sound();
  // Cleared after the opening, so an entry found below could come only from the refused close.
  snd.clear();
  run.e().closezoom();
  EXPECT_TRUE(run.find("panell")->visible());
  EXPECT_TRUE(snd.entries().empty());
  run.e().allowClose();
  run.e().closezoom();
  EXPECT_FALSE(run.find("panell")->visible());
}

TEST(CloseUp, AnInspectionClosesWithoutARoomRefresh) {
  PlayRun run;
  run.start();
  run.fill({4});
  run.press(*run.find("mov1"));  // an open close-up gives way to the inspection
  run.press(*run.gc->slot(1));
  // The label's number is not the item's number: item 4 opens "iner3", while item 2 opens "iner2".
  ASSERT_EQ(run.find("panell")->currentLabel(), "iner3");
  // Opening the close-up writes to the log, so it is emptied here for the check that closing adds
  // nothing.
  run.e().log.clear();
  run.press(*run.find("panell.but"));
  EXPECT_FALSE(run.find("panell")->visible());
  EXPECT_TRUE(run.e().log.empty());
  EXPECT_FALSE(run.e().guidedHintAllowed());
}

TEST(PuzzleScreen, ThePuzzleBarTakesTheInGameBarsPlace) {
  PlayRun run;
  run.start();
  // Set before the scene is entered, because the puzzle bar's counter is expected to show 7 on
  // arrival.
  run.shell().TotalHintCount = 7;
  run.e().gotoScene("zoom51");
  auto& e = run.e();
  EXPECT_FALSE(e.mcGamePlayUI->visible());
  EXPECT_FALSE(e.mcContent->visible());
  ASSERT_TRUE(e.Invbox);
  EXPECT_FALSE(e.Invbox->visible());  // the held-item box goes with the strip
  EXPECT_FALSE(run.find("_mcScrollbar")->visible());
  EXPECT_TRUE(e.puzzle_design->visible());
  EXPECT_EQ(e.puzzle_design->child("tCoin_txt")->text(), "7");
  EXPECT_EQ(e.videoID1, 1);
  EXPECT_TRUE(e.puzzle_design->find("skipbtn.txt")->visible());
  // Reset runs the puzzle's set-up again.
  run.press(*e.puzzle_design->child("resetbtn"));
  // One press gives exactly 1, so entering the puzzle is not itself counted as a reset.
  EXPECT_EQ(e.puzzleResets, 1);
  // A skip not bought asks the skip panel; until it answers the puzzle stays open.
  run.press(*e.puzzle_design->child("skipbtn"));
  EXPECT_FALSE(e.solved);
  EXPECT_EQ(run.shell().TotalHintCount, 7);
  run.shell().panelfalse();  // the player closes the panel
  // The down button returns to the room with the in-game bar.
  run.press(*e.puzzle_design->child("downbtn"));
  EXPECT_EQ(run.scene(), "main1");
  EXPECT_TRUE(e.mcGamePlayUI->visible());
  EXPECT_TRUE(e.mcContent->visible());
  EXPECT_TRUE(e.Invbox->visible());
  EXPECT_FALSE(e.puzzle_design->visible());
}

TEST(PuzzleScreen, ASkipBoughtBeforeIsGrantedAndItsLabelHidden) {
  PlayRun run;
  run.start();
  // Both records must be in place before gotoScene, since the labels are checked right after
  // entry. Each key is the episode followed by the number: "1" and "67" make "167".
  run.shell().SSKarrShownHint->push_back(Value("11"));  // episode 1, puzzle 1
  run.shell().ZSarrShownHint->push_back(Value("167"));  // episode 1, hint key 67
  run.e().gotoScene("zoom51");
  auto& e = run.e();
  EXPECT_FALSE(e.puzzle_design->find("skipbtn.txt")->visible());
  EXPECT_FALSE(e.puzzle_design->find("hint_btn.txt")->visible());
  // A negative count shows that a skip already bought needs no hints in hand. Granting it brings
  // the count to 0, not further down.
  run.shell().TotalHintCount = -3;
  run.press(*e.puzzle_design->child("skipbtn"));
  EXPECT_TRUE(e.solved);
  EXPECT_EQ(run.shell().TotalHintCount, 0);
  // Once solved, the scene's clips take no more input, so the finished puzzle cannot be played on.
  EXPECT_FALSE(run.gc->gameMc()->childInputEnabled());
}

}  // namespace
}  // namespace qm::testing
