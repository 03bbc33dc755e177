// The end of an episode at the scene "cong": the congratulation clip, stars and score from the
// play time, the hand-over to the flow's completion, then a new game's fields and an empty record.
#include <cmath>

#include "engine/room_engine.h"
#include "shell/app_shell.h"

namespace qm::engine {

int RoomEngine::congStars(double t, double overall) {
  if (t <= overall) return 5;
  if (t <= overall + 300) return 4;
  if (t <= overall + 600) return 3;
  return 0;
}

int RoomEngine::congScore(double t, double overall) {
  // One point less per second played: 4600 at 0 s, 4000 at ten minutes, negative past 4600 s.
  return static_cast<int>(std::lround(4000 - (t - overall)));
}

void RoomEngine::congHandler() {
  if (!shell() || !gameMc_) return;
  auto& sh = *shell();
  enabletrue();
  // The clip is made once per app run and reused by every later completion (its set-up runs
  // again through state 2), unless the episode builds its own each time.
  const bool cached = sh.isVersionNumber > 0 && tables().congCached;
  ClipPtr cong;
  if (cached) {
    auto it = sh.vq.find("vq_mcGameCong");
    if (it != sh.vq.end() && it->second && !it->second->disposed()) {
      cong = it->second;
      cong->gotoAndStop(2);
      cong->gotoAndStop(1);
    } else {
      cong = sh.getClass("MfgameCong");
      if (cong) {
        cong->setName("mcGameCong");
        sh.vq["vq_mcGameCong"] = cong;
      }
    }
  } else {
    cong = sh.getClass("MfgameCong");
    if (cong) cong->setName("mcGameCong");
  }
  mcGameCong = cong;
  placeIn(cong, "congUI");

  const double t = timeCount;
  sh.starCount = congStars(t, OverAllTime);
  scoreValue = congScore(t, OverAllTime);
  sh.timeValue = timeCount;
  sh.flow().ClearShar(sh);
  withChild(cong, "scorepan.score1",
            [&](Clip& c) { c.setText(std::to_string(static_cast<int>(scoreValue))); });
  // The flow reads the time and the clip's parts here, so the fields are reset only after it.
  sh.flow().shared_object(sh, sh.walkNO, static_cast<int>(scoreValue));
  resets();
  clean();
}

}  // namespace qm::engine
