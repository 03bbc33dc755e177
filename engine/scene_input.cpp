// The scene dispatcher: every press inside the scene clip, by the pressed clip's name (scroll
// arrows, doors, back and close buttons, fixed names); the progress count and its bar.
#include <algorithm>
#include <cmath>

#include "engine/bound.h"
#include "engine/room_engine.h"
#include "shell/app_shell.h"

namespace qm::engine {

void RoomEngine::sceneTap(const Event& e) {
  zoomFunDispatch(std::string(e.targetName()));
}

// The order of the tests matters: fixed names are settled first, then names starting with "f" are
// dropped, and only what is left and contains "zoom" can be a door. So "fzoom1" never opens
// anything.
void RoomEngine::zoomFunDispatch(const std::string& name) {
  if (name.empty()) return;
  if (name == "mcUpLeft" || name == "mcDownRight") {
    playsound("Marrowsnd");
    hintnewvar = true;
    ClipPtr layer = gameMc_ ? gameMc_->child("InvenHintpath_mc") : nullptr;
    if (layer && layer->state() >= 10 && GetFinNo != 0) TYROncompleteFunction();
    if (flag("toturial2")) GlowVisFalseFun();
    // In guided mode a look along the strip asks the hint rules again (free, like every
    // guided hint).
    if (guidedMode() && sceneLabel() == "main1") runHintRules();
    return;
  }
  if (name == "cong") return gotoScene("cong");
  // Both this and the close button are ignored while closecheck is false; guidedStep clears it to
  // hold the player in a close-up until the inspection is done or the way-out hint shows.
  if (name == "downbtn") {
    if (closecheck) backToRoom();
    return;
  }
  if (name == "closeBtn") {
    if (closecheck) closeInspection();
    return;
  }
  if (name == "main1" || name == "main2") {
    NewClickFun();
    GlowVisFalseFun();
    playsound("Marrowsnd");
    return gotoScene(name);
  }
  if (name == "main3" || name == "main4") {
    GlowVisFalseFun();
    playsound("Marrowsnd");
    return gotoScene(name);
  }
  if (name[0] == 'f') return;
  if (name.find("zoom") == std::string::npos) return;
  // A door. One whose scene does not exist is a fault of the art: ignored and reported.
  if (!gameMc_ || !gameMc_->stateOf(name)) {
    if (context()) context()->report("room engine: a door to no scene \"" + name + "\"");
    return;
  }
  // Reached only once the door's scene is known to exist, so a refused door leaves the panel, the
  // hints and HID as they were.
  withChild(gameMc_, "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  GlowVisFalseFun();
  // HID is the door's place in the table counted from 1: the second entry gives 2. A door not
  // listed leaves the previous HID standing.
  const auto& doors = playTables().doors;
  for (size_t i = 0; i < doors.size(); ++i)
    if (doors[i] == name) HID = static_cast<int32_t>(i + 1);
  reomvFin = false;
  playsound("Marrowsnd");
  hintnewvar = true;
  gotoScene(name);
}

// Undoes what updateCoinsPuzzle hid, then returns to the scene enterStoryScene stored in
// backFrame. With backFrame empty there is no scene change, but the rest still runs.
void RoomEngine::backToRoom() {
  for (const ClipPtr& c : {mcGamePlayUI, mcContent, Invbox})
    if (c) c->setVisible(true);
  withChild(gameMc_, "_mcScrollbar", [](Clip& c) { c.setVisible(true); });
  if (puzzle_design) puzzle_design->setVisible(false);
  reomvFin = false;
  GlowVisFalseFun();
  hintnewvar = true;
  withChild(gameMc_, "Mtxt", [](Clip& c) { c.setVisible(false); });
  if (!backFrame.empty()) gotoScene(backFrame);
  NewClickFun();
  Groupinerfun();
  hintfuncom();
  playsound("Mclosebtn");
  withChild(gameMc_, "mcHintContainer", [](Clip& c) {
    if (c.visible()) c.setVisible(false);
  });
}

// Unlike backToRoom this changes no scene itself: it ends the close-up's runs, then resets the
// panel, the cells and the hints in place.
void RoomEngine::closeInspection() {
  finishCloseUpRuns();
  reomvFin = false;
  GlowVisFalseFun();
  GetLastBox();
  playsound("Mclosebtn");
  // An "i" followed by digits names a slot: "i12" shows slot 12 again, but only if that slot
  // exists and placed(12) holds.
  if (!lastobj.empty() && lastobj[0] == 'i')
    if (ClipPtr s = slot(std::atoi(lastobj.c_str() + 1));
        s && placed(std::atoi(lastobj.c_str() + 1)))
      s->setVisible(true);
  withChild(gameMc_, "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  for (int k = 1; k <= kSlots; ++k) withChild(cell(k), "", [](Clip& c) { c.gotoAndStop(1); });
  GroupObjFun();
  Groupinerfun();
  NewClickFun();
  hintfuncom();
  updatecheckFun();
  hintnewvar = true;
  withChild(gameMc_, "mcHintContainer", [](Clip& c) {
    if (c.visible()) c.setVisible(false);
  });
  withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
}

// ---- progress ----

int32_t RoomEngine::progressStep() const {
  // The table's function sees the count before the step is added, so the step can vary with
  // progress; without one each step is 5.
  const auto& step = tables().progressStep;
  return step ? step(num("procount")) : 5;
}

// By default the bar counts as full once tasvar1 reaches 1, and stays so when the task is
// acknowledged and it becomes 2.
bool RoomEngine::progressBarFull() const {
  const auto& full = tables().barFull;
  return full ? full(*this) : num("tasvar1") >= 1;
}

// The count itself has no upper limit here; NProgresscheck1 limits only what is drawn.
void RoomEngine::NProgresscheck() {
  setNum("procount", num("procount") + progressStep());
  NProgresscheck1();
}

void RoomEngine::redrawProgress() {
  NProgresscheck1();
}

void RoomEngine::NProgresscheck1() {
  ClipPtr bar = mcGamePlayUI ? mcGamePlayUI->child("progressbar") : nullptr;
  if (!bar) return;
  bar->stop();
  ClipPtr txt = bar->child("Txt");
  if (txt) txt->setText("0");
  const int32_t count = num("procount");
  // With no progress the text stays "0" and the bar keeps its current frame, even if
  // progressBarFull would hold.
  if (count < 1) return;
  // For a bar of 100 frames, a count of 45 gives frame 45 and the text "45", and a count of 130
  // stops at frame 100. A full bar goes straight to the last frame whatever the count.
  const int t = bar->stateCount();
  int state = t;
  if (!progressBarFull())
    state = std::min(t, static_cast<int>(std::floor(count / static_cast<double>(t) * 100 + 0.5)));
  bar->gotoAndStop(std::max(1, state));
  if (txt)
    txt->setText(std::to_string(
        static_cast<int>(std::floor(bar->state() / static_cast<double>(t) * 100 + 0.5))));
}

// Rules run in table order and are tested one at a time, so an earlier act can change whether a
// later rule holds.
void RoomEngine::inerwindowfun() {
  for (const auto& r : playTables().usedUp)
    if (r.holds && r.holds(*this) && r.act) r.act(*this);
}

void RoomEngine::updateCoinsPuzzle() {
  if (!shell()) return;
  const std::string coins = formatNumber(shell()->TotalHintCount);
  withChild(puzzle_design, "tCoin_txt", [&](Clip& c) { c.setText(coins); });
  for (const ClipPtr& c : {mcContent, Invbox})
    if (c) c->setVisible(false);
  withChild(gameMc_, "_mcScrollbar", [](Clip& c) { c.setVisible(false); });
}

// ---- story text ----

void RoomEngine::bindStoryText() {
  bindStoryText("stxt");
}

void RoomEngine::bindStoryText(const std::string& clip) {
  ClipPtr story = gameMc_ ? gameMc_->child(clip) : nullptr;
  if (!story) return;
  // The clip's name is captured by value because the handler outlives this call; storyPress needs
  // it to pick the rows of this clip. The key "stxtfun" must match the one storyPress removes.
  owned_.on(story, EventType::Press, "stxtfun", bound(this, [clip](RoomEngine& e, const Event& ev) {
              e.storyPress(clip, std::string(ev.targetName()));
            }));
}

void RoomEngine::stxtfun(const std::string& pressed) {
  storyPress("stxt", pressed);
}

namespace {

// The first episode's story: skip or close on any page marks it read and, before the tutorial's
// pages were read, starts them.
const std::vector<EpisodeTables::StoryRow>& tutorialEntry() {
  static const std::vector<EpisodeTables::StoryRow> rows = [] {
    EpisodeTables::StoryRow r;
    r.flag = "panel1";
    r.then = [](RoomEngine& e, bool) {
      // tutolistener sets this flag on the last page, so closing the story again later doesn't
      // restart the tutorial.
      if (e.flag("toturial1")) return;
      withChild(e.gameMc(), "tutorial", [](Clip& c) {
        c.setVisible(true);
        c.gotoAndStop(1);
      });
      e.tutorialfun1();
    };
    std::vector<EpisodeTables::StoryRow> out;
    for (const char* b : {"skipbtn", "closetextbtn"}) {
      r.button = b;
      out.push_back(r);
    }
    return out;
  }();
  return rows;
}

}  // namespace

void RoomEngine::storyPress(const std::string& clip, const std::string& pressed) {
  ClipPtr story = gameMc_ ? gameMc_->child(clip) : nullptr;
  if (!story) return;
  const std::string lang = shell() ? shell()->Language : Language;
  GlowVisFalseFun();
  enabletrue();
  withChild(story, "skipbtn.txt", [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
  // The page is clamped, so "next" on the last page and "prev" on the first stay put. The language
  // is set after the turn, on the text clips of the page now showing.
  auto page = [&](int to) {
    playsound("Marrowsnd");
    story->gotoAndStop(std::clamp(to, 1, story->stateCount()));
    for (const char* n : {"txt", "txt1"})
      withChild(story, n, [&](Clip& c) { c.gotoAndStop(std::string_view(lang)); });
  };
  if (pressed == "nextbtn") return page(story->state() + 1);
  if (pressed == "prevbtn") return page(story->state() - 1);
  if (pressed != "skipbtn" && pressed != "closetextbtn") return;
  playsound("Mclosebtn");
  GlowVisFalseFun();
  const auto& rows = tables().story.empty() ? tutorialEntry() : tables().story;
  const int at = story->state();
  // The first row matching clip, button and page (both ends included) decides alone; later rows
  // are not tried.
  for (const auto& r : rows) {
    if (r.clip != clip || r.button != pressed || at < r.first || at > r.last) continue;
    // With mark 1 and the flag at 0, the first press raises it to 1 and passes true to the row's
    // action; a later press passes false. A flag already at or above its mark is never lowered,
    // and a row without a flag always passes true.
    const bool below = !r.flag.empty() && num(r.flag) < r.mark;
    // An already marked row ends the press here: no action runs and the story stays open.
    if (r.onlyUnmarked && !r.flag.empty() && !below) return;
    if (below) setNum(r.flag, r.mark);
    if (r.then) r.then(*this, below || r.flag.empty());
    // Closing also drops the press handler, so the clip needs bindStoryText again before its
    // buttons respond.
    if (r.closes) {
      story->setVisible(false);
      owned_.off(story, EventType::Press, "stxtfun");
    }
    return;
  }
}

}  // namespace qm::engine
