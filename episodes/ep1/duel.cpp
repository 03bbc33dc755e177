// Episode 1's shooting duel "zoom1": the player fires with a button, the opponent attacks on a
// repeating timer and answers every hit it survives; a shield takes the first hits; nine hits
// taken lose and start the fight again, the opponent's bar at its first state wins. The skip is
// free during the beginner help and a paid puzzle skip after it.
#include "engine/bound.h"
#include "episodes/ep1/rgamecontainer1.h"
#include "shell/app_shell.h"

namespace qm::ep1 {

namespace {

// The cues of the fight at absolute states of their clips (each stops the one before it).
const std::vector<std::pair<int, const char*>> kOpponentCues = {
    {7, "sound16"}, {30, "sound17"}, {44, "sound17"}};
const std::vector<std::pair<int, const char*>> kPlayerCues = {
    {12, "sound18"}, {22, "sound18"}, {32, "sound18"}, {40, "sound18"}, {47, "sound19"}};
constexpr int kClosingCueState = 5;  // zm1: "sound20"
constexpr int kTimerStopState = 19;  // zm1: the closing animation stops the duel timer here

bool shows(const ClipPtr& clip, std::string_view label) {
  return clip && clip->state() == clip->stateOf(label);
}

}  // namespace

ClipPtr Rgamecontainer1::duelClip(std::string_view path) const {
  ClipPtr zm1 = gameMc() ? gameMc()->child("zm1") : nullptr;
  if (!zm1 || path.empty()) return zm1;
  return zm1->find(path);
}

void Rgamecontainer1::zoom1Handler() {
  enterStoryScene("zoom1");
  if (num("textshow") < 1) freehintzm1a();
  ClipPtr zm1 = duelClip();
  if (!zm1) return;
  // zm1 shows "a1" now: its script runs at the next frame.
  bindState(zm1, "a1", [this] { zm1fun1(); });
  bindState(zm1, "a2", [this] { zm1fun2(); });
  bindCue(zm1, kClosingCueState, "sound20");
  if (kTimerStopState <= zm1->stateCount())
    zm1->bindScript(kTimerStopState, engine::bound(this, &Rgamecontainer1::zm1fun1ss));
  bindState(zm1, "a3", [this] { zm1fun3(); });
}

void Rgamecontainer1::zm1fun1() {
  ClipPtr zm1 = duelClip();
  if (!zm1) return;
  zm1->stop();
  enabletrue();
  if (num("puzzle11") >= 1) {  // won before a resume: the second half of the closing animation
    zm1->gotoAndStop(std::string_view("a2"));
    return;
  }
  localize(zm1->child("txt1"));
  localize(zm1->child("txt2"));
  if (sceneLabel() != "zoom1") return;
  videoID1 = 1;  // the duel is episode 1's puzzle 1 for the skip
  stopDuelTimer();
  myyyInterval = owned().every(DuelNumbers::kTimerMs, *gameMc(), [this] { movzzzeBtn(); });
  shooting();
  owned().on(zm1->child("skipbtn"), EventType::Press, "add_skipfun2",
             [this](const Event&) { add_skipfun2(); });
  owned().on(zm1->child("t1"), EventType::Press, "freehintzm1",
             [this](const Event&) { freehintzm1(); });
}

void Rgamecontainer1::zm1fun2() {
  ClipPtr zm1 = duelClip();
  if (!zm1) return;
  zm1->stop();
  enabletrue();
  if (num("puzzle11") >= 2) {
    gotoScene("zoom2");
  } else if (num("puzzle11") == 1) {
    enablefalse();
    zm1->play();
  }
}

void Rgamecontainer1::zm1fun3() {
  if (ClipPtr zm1 = duelClip()) zm1->stop();
  enabletrue();
  setNum("puzzle11", 2);
  gotoScene("zoom2");
}

void Rgamecontainer1::zm1fun1ss() {
  stopDuelTimer();
}

void Rgamecontainer1::stopDuelTimer() {
  owned().clear(myyyInterval);
}

void Rgamecontainer1::shooting() {
  duel.restart();
  ClipPtr m1 = duelClip("m1"), m2 = duelClip("m2"), shield = duelClip("m2.glass.glass2");
  if (m1) {
    m1->gotoAndStop(1);
    engine::withChild(m1, "fire", [](Clip& c) { c.setVisible(true); });
  }
  if (m2) m2->gotoAndStop(1);
  engine::withChild(duelClip("l1"), "", [&](Clip& c) { c.gotoAndStop(duel.l1); });
  engine::withChild(duelClip("l2"), "", [&](Clip& c) { c.gotoAndStop(duel.l2); });
  engine::withChild(duelClip("attack"), "", [](Clip& c) { c.gotoAndStop(1); });
  if (ClipPtr reset = duelClip("reset")) {
    reset->setVisible(false);
    localize(reset->child("txt1"));
    owned().on(reset->child("rsst"), EventType::Press, "rstfun",
               [this](const Event&) { rstfun(); });
  }
  owned().on(duelClip("attack"), EventType::Press, "fft", [this](const Event&) { fft(); });
  if (shield) shield->gotoAndStop(1);
  // The opponent: its idle state, the hit at the end of its attack.
  bindState(m1, "a1", [this] {
    if (ClipPtr c = duelClip("m1")) c->stop();
    if (duel.lost()) duelLost();
    fireRule();
  });
  bindState(m1, "a2", [this] { duelHit(); });
  for (const auto& [state, cue] : kOpponentCues) bindCue(m1, state, cue);
  // The shield catches up with the hits taken at each of its stages.
  for (int stage = 1; stage <= 6; ++stage)
    bindState(shield, "a" + std::to_string(stage), [this, stage] { shieldCatchUp(stage); });
  // The player: idle, the two hit labels of the shot, its end.
  bindState(m2, "a1", [this] {
    if (ClipPtr c = duelClip("m2")) c->stop();
    shieldRefresh();
  });
  bindState(m2, "s1", [this] { shotS1(); });
  bindState(m2, "s2", [this] {
    duel.shotS2();
    engine::withChild(duelClip("l1"), "", [&](Clip& c) { c.gotoAndStop(duel.l1); });
  });
  bindState(m2, "a2", [this] { shotEnd(); });
  for (const auto& [state, cue] : kPlayerCues) bindCue(m2, state, cue);
}

void Rgamecontainer1::movzzzeBtn() {
  if (sceneLabel() != "zoom1" || num("puzzle11") >= 1) return;
  ClipPtr pic = gameMc()->child("mcHintContainer");
  ClipPtr zm1 = duelClip(), m1 = duelClip("m1"), m2 = duelClip("m2"), reset = duelClip("reset");
  if ((pic && pic->visible()) || !zm1 || !shows(zm1, "a1") || !m1 || !m2) return;
  if (m1->state() != 1 || m2->state() != 1 || (reset && reset->visible()) || duel.won()) return;
  m1->play();  // the attack
}

void Rgamecontainer1::duelHit() {
  if (ClipPtr m1 = duelClip("m1")) m1->stop();
  duel.hitTaken();
  engine::withChild(duelClip("l2"), "", [&](Clip& c) { c.gotoAndStop(duel.l2); });
  shieldRefresh();
  if (duel.lost()) duelLost();
  if (ClipPtr m1 = duelClip("m1")) m1->gotoAndStop(std::string_view("a1"));
}

void Rgamecontainer1::shieldRefresh() {
  ClipPtr shield = duelClip("m2.glass.glass2");
  if (shield) {
    if (const char* stage = shieldStage(duel.countt); *stage)
      shield->gotoAndStop(std::string_view(stage));
    if (duel.glass == 1) shield->gotoAndStop(std::string_view("a6"));
  }
  if (duel.breaksNow()) {  // the fifth hit
    duel.glass = 1;
    playsoundk("sound29");       // the cue stops the one playing first
    if (shield) shield->play();  // the break, from "a5" to "a6"
  }
  fireRule();
}

void Rgamecontainer1::shieldCatchUp(int stage) {
  ClipPtr shield = duelClip("m2.glass.glass2");
  if (!shield) return;
  shield->stop();
  // Stages 1 to 4 go on to the next while the hits taken are past them (9 .. 6 left).
  if (stage <= 4) {
    if (duel.countt == DuelNumbers::kPlayerStart - stage)
      shield->gotoAndStop(std::string_view("a" + std::to_string(stage + 1)));
  } else if (stage == 5 && duel.countt == DuelNumbers::kShieldBreaksAt) {
    playsoundk("sound29");
    shield->play();
  }
}

void Rgamecontainer1::fireRule() {
  ClipPtr shield = duelClip("m2.glass.glass2");
  const bool broken = shows(shield, "a6");
  engine::withChild(duelClip("m1"), "fire", [&](Clip& c) { c.setVisible(!broken); });
}

void Rgamecontainer1::duelLost() {
  enabletrue();
  if (parentContainer) parentContainer->svc.sound.stopChannel(kCueChannel);
  if (ClipPtr reset = duelClip("reset")) {
    reset->setVisible(true);
    localize(reset->child("txt1"));
  }
  engine::withChild(duelClip("m1"), "", [](Clip& c) { c.gotoAndStop(1); });
  engine::withChild(duelClip("m2"), "", [](Clip& c) { c.gotoAndStop(1); });
  if (ClipPtr reset = duelClip("reset"))
    owned().on(reset->child("rsst"), EventType::Press, "rstfun",
               [this](const Event&) { rstfun(); });
}

void Rgamecontainer1::rstfun() {
  shooting();
}

void Rgamecontainer1::fft() {
  ClipPtr attack = duelClip("attack");
  if (!attack) return;
  attack->gotoAndStop(2);
  playsound("Marrowsnd");
  owned().after(DuelNumbers::kFireDelayMs, *attack, [this] {
    engine::withChild(duelClip("attack"), "", [](Clip& c) { c.gotoAndStop(1); });
    ClipPtr m2 = duelClip("m2");
    // A second tap within the delay finds the shot started and only showed the pressed button.
    if (!m2 || m2->state() != 1 || m2->playing()) return;
    enablefalse();  // for the whole shot
    m2->play();
  });
}

void Rgamecontainer1::shotS1() {
  const bool won = duel.shotS1();
  engine::withChild(duelClip("l1"), "", [&](Clip& c) { c.gotoAndStop(duel.l1); });
  if (won) {
    if (ClipPtr m2 = duelClip("m2")) m2->stop();
    duelWon();
    return;
  }
  // The opponent answers: an idle one attacks at once, one in mid-attack is thrown back.
  if (ClipPtr m1 = duelClip("m1")) m1->gotoAndPlay(std::string_view("a1"));
  shieldRefresh();
}

void Rgamecontainer1::shotEnd() {
  ClipPtr m2 = duelClip("m2");
  if (m2) m2->stop();
  enabletrue();
  shieldRefresh();
  if (duel.won()) {
    duelWon();
    return;
  }
  if (m2) m2->gotoAndStop(std::string_view("a1"));
}

void Rgamecontainer1::duelWon() {
  stopDuelTimer();
  if (num("puzzle11") >= 1) return;
  setNum("puzzle11", 1);
  closingAnimation();
}

void Rgamecontainer1::closingAnimation() {
  // The beaten opponent's last attack is dropped, so no hit lands during the closing animation.
  engine::withChild(duelClip("m1"), "", [](Clip& c) { c.gotoAndStop(1); });
  if (ClipPtr zm1 = duelClip()) zm1->play();  // from "a1"
}

void Rgamecontainer1::add_skipfun2() {
  playsound("Marrowsnd");
  if (!toturial4) {  // beginner help: no panel, no charge
    funskip1Puzzle2(true);
    return;
  }
  yes_skip2();
}

void Rgamecontainer1::yes_skip2() {
  playsound("Marrowsnd");
  askSkip(engine::bound(this, &Rgamecontainer1::funskip1Puzzle2));
}

void Rgamecontainer1::funskip1Puzzle2(bool granted) {
  if (granted) {
    countValue1();
    updateCoins();
    enablefalse();
    if (sceneLabel() == "zoom1" && num("puzzle11") < 1) {
      setNum("puzzle11", 1);
      closingAnimation();  // the same as a win's
    }
  }
  updateCoins();
}

void Rgamecontainer1::showInstructions() {
  // An attack or a shot under way is dropped.
  for (const char* n : {"m1", "m2", "attack"})
    engine::withChild(duelClip(n), "", [](Clip& c) { c.gotoAndStop(1); });
  ClipPtr pic = gameMc() ? gameMc()->child("mcHintContainer") : nullptr;
  if (!pic) return;
  pic->setVisible(true);
  pic->gotoAndStop(kInstructionsPicture);
  for (const char* n : {"txt", "txt1", "txt2"}) localize(pic->child(n));
  owned().on(pic->child("but"), EventType::Press, "hideHint", [this](const Event&) { hideHint(); });
}

void Rgamecontainer1::freehintzm1() {
  showInstructions();
}

void Rgamecontainer1::freehintzm1a() {
  showInstructions();
  setNum("textshow", 1);
}

}  // namespace qm::ep1
