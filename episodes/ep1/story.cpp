// Episode 1's story scenes: the dialogue "zoom2", shown before the room and again after the duel,
// and the cutscene "zoom3" after the task.
#include "engine/closeup_steps.h"
#include "episodes/ep1/rgamecontainer1.h"

namespace qm::ep1 {

namespace {

// Waiting steps of the dialogue: text k waits at "a<k+1>" (texts 1 to 8), text 9 at "a11".
std::string waitLabel(int text) {
  return text <= 8 ? "a" + std::to_string(text + 1) : "a11";
}

// The dialogue's cues, by state of zm2.
const std::vector<engine::CueRow> kDialogueCues = {
    {"3", "sound38"},   {"29", "sound42"},  {"44", "sound42"},  {"71", "sound38"},
    {"189", "sound38"}, {"201", "sound43"}, {"224", "sound38"}, {"305", "sound39"},
    {"329", "sound38"}, {"391", "sound38"}, {"401", "sound32"}, {"443", "sound34"},
    {"469", "sound34"}, {"494", "sound38"}, {"541", "sound39"}, {"s1", "sound42"},
};

}  // namespace

// A waiting step: its text and the continue caption on the language, its button bound.
void Rgamecontainer1::dialogueStep(const ClipPtr& zm2, int text) {
  localize(zm2->child("txt" + std::to_string(text)));
  if (ClipPtr cbtn = zm2->child("cbtn")) localize(cbtn->child("cbtn1"));
  ClipPtr button = zm2->child("t" + std::to_string(text));
  std::weak_ptr<Clip> weakClip = zm2;
  owned().on(button, EventType::Press, "t" + std::to_string(text) + "funn",
             [this, weakClip](const Event&) {
               GlowVisFalseFun();
               playsound("Mclosebtn");
               if (ClipPtr c = weakClip.lock()) c->play();  // the next reply
             });
}

void Rgamecontainer1::zoom2Handler() {
  recordScene("zoom2");
  backFrame = "main1";
  clearTaskPanel();
  gamesound();
  ClipPtr zm2 = gameMc() ? gameMc()->child("zm2") : nullptr;
  if (!zm2) return;
  std::weak_ptr<Clip> weakClip = zm2;
  auto clip = [weakClip] { return weakClip.lock(); };
  bindState(zm2, "a1", [this, clip] {
    ClipPtr c = clip();
    if (!c) return;
    c->stop();
    if (num("puzzle12") >= 1)
      c->gotoAndStop(std::string_view("a2"));
    else
      c->play();  // the opening animation
  });
  // Texts 1 to 8: each step records itself and jumps on when the record is past it.
  for (int text = 1; text <= 8; ++text)
    bindState(zm2, waitLabel(text), [this, clip, text] {
      ClipPtr c = clip();
      if (!c) return;
      c->stop();
      enabletrue();
      if (num("puzzle12") < text) setNum("puzzle12", text);
      const std::string next = text < 8 ? waitLabel(text + 1) : "a10";
      if (num("puzzle12") >= text + 1)
        c->gotoAndStop(std::string_view(next));
      else
        dialogueStep(c, text);
    });
  bindState(zm2, "a10", [this, clip] {
    ClipPtr c = clip();
    if (!c) return;
    c->stop();
    enabletrue();
    if (num("puzzle12") < 9) {  // the end of the opening part
      setNum("puzzle12", 9);
      gotoScene("main1");
    } else if (num("puzzle12") >= 10) {
      c->gotoAndStop(std::string_view("a11"));
    } else if (num("puzzle11") >= 2) {  // the duel is over: the closing animation
      enablefalse();
      c->play();
    }
  });
  bindState(zm2, "a11", [this, clip] {
    ClipPtr c = clip();
    if (!c) return;
    c->stop();
    enabletrue();
    if (num("puzzle12") < 10) setNum("puzzle12", 10);
    dialogueStep(c, 9);
  });
  bindState(zm2, "a12", [this, clip] {
    if (ClipPtr c = clip()) c->stop();
    enabletrue();
    setNum("puzzle12", 11);
    gotoScene("cong");
  });
  engine::bindCues(*this, zm2, kDialogueCues);
  if (ClipPtr skip = zm2->child("skipbtn")) {
    localize(skip->child("txt"));
    // A skip in the closing part would leave the ending out of reach.
    skip->setVisible(num("puzzle11") < 2);
    owned().on(skip, EventType::Press, "skipcut", [this](const Event&) { skipcut(); });
  }
}

void Rgamecontainer1::skipcut() {
  if (num("puzzle12") < 9) setNum("puzzle12", 9);
  playsound("Mclosebtn");
  gotoScene("main1");
}

void Rgamecontainer1::zoom3Handler() {
  enterStoryScene("zoom3");
  ClipPtr zm3 = gameMc() ? gameMc()->child("zm3") : nullptr;
  if (!zm3) return;
  std::weak_ptr<Clip> weakClip = zm3;
  bindState(zm3, "a1", [this, weakClip] {
    ClipPtr c = weakClip.lock();
    if (!c) return;
    c->stop();
    enabletrue();
    if (num("cutscene1") >= 1) {
      gotoScene("zoom1");
      return;
    }
    enablefalse();
    c->play();
  });
  if (zm3->stateOf("a1") > 0) bindCue(zm3, 13, "sound44");
  bindState(zm3, "a2", [this, weakClip] {
    if (ClipPtr c = weakClip.lock()) c->stop();
    enabletrue();
    setNum("cutscene1", 1);
    gotoScene("zoom1");
  });
}

}  // namespace qm::ep1
