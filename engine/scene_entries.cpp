// How an episode's scenes are entered: a room, a story scene, and the resume table that sends a
// resumed record on to the scene it belongs in.
#include "engine/room_engine.h"

namespace qm::engine {

const std::vector<RoomEngine::ResumeRule>& RoomEngine::resumeTable() const {
  static const std::vector<ResumeRule> none;
  return none;
}

const char* RoomEngine::resumeTarget() const {
  const char* to = nullptr;
  for (const auto& r : resumeTable())
    if (r.holds(*this)) to = r.scene;
  return to;
}

void RoomEngine::resumeRules() {
  if (const char* to = resumeTarget()) gotoScene(to);
}

bool RoomEngine::enterRoom(const std::string& label) {
  // Passed through on the way to the scene a resumed record belongs in: nothing of the room
  // (its task panel above all) may start meanwhile.
  if (const char* to = resumeTarget(); resuming_ && to && label != to) return false;
  if (!gameMc_) return false;
  withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  recordScene(label);
  withChild(gameMc_, "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  withChild(gameMc_, "taskcompl", [](Clip& c) { c.setVisible(false); });
  gamesound();
  enabletrue();
  inerwindowfun();
  for (const ClipPtr& c : {mcGamePlayUI, mcContent, mcScrollbar, Invbox})
    if (c) c->setVisible(true);
  if (puzzle_design) puzzle_design->setVisible(false);
  withChild(gameMc_, "Mtxt", [](Clip& c) { c.setVisible(false); });
  moviefun();  // the first close-up is set up unseen behind the hidden frame
  updatecheckFun();
  NProgresscheck1();
  return true;
}

void RoomEngine::clearTaskPanel() {
  for (const char* n : {"taskcompl", "taskalpha"})
    withChild(gameMc_, n, [](Clip& c) { c.setVisible(false); });
  taskStripAway();
}

void RoomEngine::enterStoryScene(const std::string& label, const std::string& back) {
  recordScene(label);
  backFrame = back;
  enabletrue();
  clearTaskPanel();
  withChild(gameMc_, "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  gamesound();
}

}  // namespace qm::engine
