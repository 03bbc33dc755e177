// The close-up frame `panell`: a room's hotspot opens close-up k at state k, its close button
// closes it and hands the room back refreshed. Input is off for the opening's steps and on again
// when the close-up is armed.
#include <cstdlib>
#include <vector>

#include "engine/bound.h"
#include "engine/closeup_steps.h"
#include "engine/room_engine.h"
#include "shell/app_shell.h"

namespace qm::engine {

namespace {

// The next state after the one shown that runs a script, before the timeline ends; 0 if none.
int nextScriptedState(const Clip& c) {
  for (int s = c.state() + 1; s <= c.stateCount(); ++s)
    if (c.hasScript(s)) return s;
  return 0;
}

void collectPlaying(const ClipPtr& c, std::vector<ClipPtr>& out) {
  if (!c || c->playingInSubtree() == 0) return;
  if (c->playing()) out.push_back(c);
  for (const ClipPtr& child : c->children()) collectPlaying(child, out);
}

}  // namespace

void RoomEngine::finishCloseUpRuns() {
  ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr;
  if (!panell || !panell->visible()) return;
  // The frame itself only shows which close-up is open; what plays is inside it.
  std::vector<ClipPtr> playing;
  for (const ClipPtr& c : panell->children()) collectPlaying(c, playing);
  for (const ClipPtr& c : playing) {
    // Each scripted state on the way is entered in turn, so every script of the run runs once,
    // until the clip stops there or a script sends it back (a loop is no run to finish).
    for (int steps = c->stateCount(); steps > 0 && c->playing() && !c->disposed(); --steps) {
      const int next = nextScriptedState(*c);
      if (next == 0) break;
      c->gotoAndPlay(next);
      if (c->state() < next) break;
    }
  }
}

const CloseUpRoom* RoomEngine::closeUpRoomOf(int frameState) const {
  for (const auto& r : playTables().closeUpRooms)
    if (r.room == sceneLabel() && frameState >= r.first && frameState <= r.last) return &r;
  return nullptr;
}

void RoomEngine::bindCloseUpHotspots(std::string_view in) {
  ClipPtr room = in.empty() || !gameMc_ ? gameMc_ : gameMc_->find(in);
  if (!room) return;
  for (const auto& r : playTables().closeUpRooms) {
    if (r.room != sceneLabel()) continue;
    for (int k = r.first; k <= r.last; ++k) {
      const std::string name = "mov" + std::to_string(k);
      owned_.on(room->child(name), EventType::Press, "phitfun", bound(this, [name](RoomEngine& e) {
                  if (e.tables().hotspotArrowSound) e.playsound("Marrowsnd");
                  e.phitfun(name);
                }));
    }
  }
}

bool RoomEngine::toturialForbidsClose() const {
  return guidedMode() && !closecheck;
}

void RoomEngine::phitfun(const std::string& hotspotName) {
  ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr;
  if (!panell || hotspotName.size() < 4) return;
  const int k = std::atoi(hotspotName.c_str() + 3);
  if (k < 1) return;
  str = Storestr = strA = std::to_string(k);
  withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(0.5); });
  GlowVisFalseFun();
  hintnewvar = false;
  playsound("panel");
  panell->setVisible(true);
  panell->gotoAndStop(k);
  enablefalse();
  withChild(panell, "setx", [](Clip& c) { c.setVisible(false); });
  paneltweenend();
  moviefun();
}

void RoomEngine::paneltweenend() {
  hintnewvar = true;
  withChild(gameMc_, "tp", [](Clip& c) { c.setVisible(false); });
  ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr;
  if (ClipPtr but = panell ? panell->child("but") : nullptr) {
    but->setVisible(true);
    owned_.on(but, EventType::Press, "closezoom", bound(this, &RoomEngine::closezoom));
  }
  moviefun();
  enabletrue();
}

void RoomEngine::moviefun() {
  ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr;
  if (!panell) return;
  panell->stop();
  const CloseUpRoom* r = closeUpRoomOf(panell->state());
  // Every close-up's page n<k>: it and its holder mc<k> stopped, the zoom control placed in it.
  const std::string n = std::to_string(panell->state());
  if (ClipPtr page = r ? panell->child("n" + n) : nullptr) {
    page->stop();
    withChild(page, "mc" + n, [](Clip& c) { c.stop(); });
    if (ClipPtr place = page->child("zoomUI2"); place && zoomUI1) {
      place->addChild(zoomUI1);
      zoomUI1->setVisible(true);
      place->setSubtreeInput(false);
    }
  }
  if (r && r->setUp) r->setUp(*this, panell->state());
  bindCloseUpSteps(*this, panell->state());
}

void RoomEngine::panelcomplete() {
  hintnewvar = true;
  withChild(gameMc_, "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  enabletrue();
  updatecheckFun();
}

void RoomEngine::closezoom() {
  if (toturialForbidsClose()) return;
  // What a run the player closes on would still have done happens now, its progress too.
  finishCloseUpRuns();
  stopCue();
  NewClickFun();
  withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr;
  auto hidePicture = [this] {
    withChild(gameMc_, "mcHintContainer", [](Clip& c) {
      if (c.visible()) c.setVisible(false);
    });
  };
  const CloseUpRoom* room = panell ? closeUpRoomOf(panell->state()) : nullptr;
  if (room) {
    withChild(panell, "but", [](Clip& c) { c.setVisible(false); });
    panelcomplete();
    reomvFin = false;
    GlowVisFalseFun();
    CFrameL = 0;
    updatecheckFun();
    hidePicture();
    // The first room keeps the guided tutorial's next hint ready; another room does not.
    const auto& rooms = playTables().closeUpRooms;
    hintnewvar = !rooms.empty() && rooms.front().room == room->room;
  } else {
    if (panell) {
      panell->setVisible(false);
      panell->gotoAndStop(1);
    }
    reomvFin = false;
    GlowVisFalseFun();
    CFrameL = 0;
    hintnewvar = false;
    hidePicture();
  }
  playsound("Mclosebtn");
}

}  // namespace qm::engine
