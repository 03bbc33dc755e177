#include "shell/app_shell.h"

namespace qm::shell {

namespace {
constexpr int kEffectChannels = 8;
}

void AppShell::Playsound(std::string_view name) {
  if (!effctsound) return;
  // A new effect does not cut the one before it: each takes the next of a few channels.
  effectSlot_ = (effectSlot_ + 1) % kEffectChannels;
  lastEffect_ = "fx" + std::to_string(effectSlot_);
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
