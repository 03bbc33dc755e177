// The puzzle screen: a scene over the whole screen where the puzzle bar takes the place of the
// in-game bar and the strip, with skip, reset, identify and close.
#include "engine/bound.h"
#include "engine/room_engine.h"
#include "shell/app_shell.h"

namespace qm::engine {

// Swaps the in-game bar and strip for the puzzle bar. `setUp` is only stored here, not run;
// resetbtfun runs it at each press of reset. `videoID1` is set first because askSkip later builds
// its key from it.
void RoomEngine::startpuzzz(int puzzle, std::function<void()> setUp) {
  videoID1 = puzzle;
  updateCoinsPuzzle();
  if (mcGamePlayUI) mcGamePlayUI->setVisible(false);
  // The held-item box goes with the strip it belongs to.
  for (const ClipPtr& c : {mcContent, Invbox})
    if (c) c->setVisible(false);
  withChild(gameMc_, "_mcScrollbar", [](Clip& c) { c.setVisible(false); });
  if (puzzle_design) puzzle_design->setVisible(true);
  funSuccess = std::move(setUp);
  if (!puzzle_design) return;
  auto bind = [&](const char* child, const char* id, void (RoomEngine::*fn)()) {
    owned_.on(puzzle_design->child(child), EventType::Press, id, bound(this, fn));
  };
  bind("skipbtn", "add_skipfun", &RoomEngine::add_skipfun);
  bind("Menu", "onclickMenuSET", &RoomEngine::onclickMenuSET);
  bind("Earn_btn", "Earn_btnfun", &RoomEngine::Earn_btnfun);
  bind("resetbtn", "resetbtfun", &RoomEngine::resetbtfun);
  // The picture number is asked for at the press, not at binding, so it follows the puzzle's state
  // at that moment.
  owned_.on(puzzle_design->child("identy"), EventType::Press, "identyFun1",
            bound(this, [](RoomEngine& e) { e.identyFun1(e.identifyPicture()); }));
  owned_.on(puzzle_design->child("hint_btn"), EventType::Press, "BghintFun", BghintFun);
  for (const char* n : {"resetbtn", "identy"})
    withChild(puzzle_design, n, [](Clip& c) { c.setVisible(true); });
  // Bought skips and hints are looked up as episode and number joined as text: episode 4, puzzle
  // 12 gives "412". askSkip builds the skip key the same way, so the two must change together.
  const std::string episode = std::to_string(WalkThrough_url_no);
  const bool skipBought = shell() && shell::AppShell::arrayHolds(shell()->SSKarrShownHint,
                                                                 episode + std::to_string(puzzle));
  // Hints go by puzzleHintKey() where skips go by the puzzle number, so the two lists can hold
  // different keys for one puzzle.
  const bool hintBought =
      shell() && shell::AppShell::arrayHolds(shell()->ZSarrShownHint,
                                             episode + std::to_string(puzzleHintKey()));
  // Each label shows until its purchase is found; with no shell both stay visible.
  withChild(puzzle_design, "skipbtn.txt", [&](Clip& c) { c.setVisible(!skipBought); });
  withChild(puzzle_design, "hint_btn.txt", [&](Clip& c) { c.setVisible(!hintBought); });
}

void RoomEngine::add_skipfun() {
  playsound("Marrowsnd");
  yes_skip();
}

void RoomEngine::yes_skip() {
  playsound("Marrowsnd");
  askSkip(bound(this, &RoomEngine::funskip1Puzzle));
}

// The answer is handed on to the economy, which gets it in both branches; with no shell it is
// dropped and the puzzle stays as it was.
void RoomEngine::askSkip(std::function<void(bool)> answer) {
  if (!shell()) return;
  const std::string key = std::to_string(WalkThrough_url_no) + std::to_string(videoID1);
  // A skip bought before is granted without a charge; otherwise the skip panel asks.
  if (shell::AppShell::arrayHolds(shell()->SSKarrShownHint, key))
    shell()->economy().reduceSkip(*shell(), std::move(answer), WalkThrough_url_no, videoID1);
  else
    shell()->economy().deductSkipPuzzleCoins(*shell(), std::move(answer), WalkThrough_url_no,
                                             videoID1);
}

// The answer to askSkip. A refusal only refreshes the coin text and leaves the puzzle open.
void RoomEngine::funskip1Puzzle(bool granted) {
  if (granted) {
    withChild(puzzle_design, "skipbtn.txt", [](Clip& c) { c.setVisible(false); });
    // Clamped before updateCoins, so the bar doesn't show a negative count.
    if (shell() && shell()->TotalHintCount < 0) shell()->TotalHintCount = 0;
    updateCoins();
    // Input goes off before the solved hook runs. The puzzle bar sits inside the scene clip, so
    // its buttons stop as well; closezoomfun51 turns input on again through enabletrue.
    enablefalse();
    if (puzzleSolved) puzzleSolved();
  }
  updateCoins();
}

// Runs the stored set-up again on the same screen, so a set-up must be able to run repeatedly and
// put back whatever play has changed.
void RoomEngine::resetbtfun() {
  playsound("Marrowsnd");
  if (funSuccess) funSuccess();
}

void RoomEngine::identyFun1(int picture) {
  playsound("Marrowsnd");
  ClipPtr pic = gameMc_ ? gameMc_->child("mcHintContainer") : nullptr;
  if (!pic) return;
  pic->setVisible(true);
  // With a number of 0 or less the container still opens, at the state it last showed.
  if (picture > 0) {
    pic->gotoAndStop(picture);
    if (shell())
      withChild(pic, "txt", [&](Clip& c) { c.gotoAndStop(std::string_view(shell()->Language)); });
  }
}

// Leaves a close-up or puzzle for `room`: input comes back on, glows go, and the scene changes
// before the frame is hidden.
void RoomEngine::closezoomfun51(const std::string& room) {
  withChild(gameMc_, "Mtxt", [](Clip& c) { c.setVisible(false); });
  enabletrue();
  playsound("Mclosebtn");
  GlowVisFalseFun();
  gotoScene(room);
  // The frame also goes back to its first state, so it doesn't stay on the close-up just left.
  withChild(gameMc_, "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  withChild(gameMc_, "mcHintContainer", [](Clip& c) {
    if (c.visible()) c.setVisible(false);
  });
  updatecheckFun();
  hintnewvar = true;
}

}  // namespace qm::engine
