#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::Playsound(std::string_view name) {
  if (!effctsound) return;
  // A new effect does not cut the ones before it: each plays to its end on a channel of its own.
  lastEffect_ = "fx" + std::to_string(++effectCount_);
  svc.sound.play(std::string(name), lastEffect_, 1.0f, false);
}

void AppShell::ClickSound() {
  Playsound("arrowsnd");
}
void AppShell::btnSoundFun() {
  Playsound("arrowsnd");
}
void AppShell::panelSoundFun() {
  Playsound("panelpop");
}

void AppShell::soundStop() {
  if (!lastEffect_.empty()) svc.sound.stopChannel(lastEffect_);
}

void AppShell::gamesound1() {
  svc.sound.stopAll();
  if (bgsoundon) {
    svc.sound.play("bgSnd", std::string(sound::kMusicChannel), 1.0f, true);
  } else {
    svc.sound.stopChannel(std::string(sound::kMusicChannel));
  }
}

}  // namespace qm::shell
