// The phone call that opens the episode ("zoom3") and the book that closes it ("zoom2"). The call
// records the step it reached in `zoom3`, so a call left in the middle passes straight through
// to that step again; the book records that it opened in `puzzle60`.
#include "engine/bound.h"
#include "episodes/ep3/rgamecontainer3.h"

namespace qm::ep3 {

namespace {
// The continue button each step waits for: steps a5 and a6 share t4.
int continueButton(int step) {
  switch (step) {
    case 2:
    case 3:
    case 4:
    case 5:
      return step - 1;
    case 6:
      return 4;
    default:
      return step - 2;  // a7 t5, a8 t6, a9 t7
  }
}
}  // namespace

void Rgamecontainer3::zoom3Handler() {
  recordScene("zoom3");
  engine::withChild(gameMc(), "taskcompl", [](Clip& c) { c.setVisible(false); });
  backFrame = "main1";
  ClipPtr callig = roomChild("callig");
  if (!callig) return;
  for (int k = 1; k <= 9; ++k)
    bindState(callig, "a" + std::to_string(k), [this, k] { calligStep(k); });
  if (const int ring = callig->stateOf("ring"); ring > 0) bindCue(callig, ring, "ring");
  if (ClipPtr skip = callig->child("skipbtn")) {
    localize(skip->child("txt"));
    engine::withChild(skip, "txt", [](Clip& c) { c.setSubtreeInput(false); });
    owned().on(skip, EventType::Press, "skipcut", engine::bound(this, &Rgamecontainer3::skipcut));
  }
  callig->runPendingScript(callig->state());
}

void Rgamecontainer3::calligStep(int k) {
  ClipPtr callig = roomChild("callig");
  if (!callig) return;
  callig->stop();
  enabletrue();
  if (k == 1) {
    if (num("zoom3") >= 1)
      callig->gotoAndStop(std::string_view("a2"));
    else
      callig->play();
    return;
  }
  if (num("zoom3") < k - 1) setNum("zoom3", k - 1);
  if (num("zoom3") >= k) {
    if (k == 9)
      gotoScene("main1");
    else
      callig->gotoAndStop(std::string_view("a" + std::to_string(k + 1)));
    return;
  }
  localize(callig->child(k == 2 ? "txt1" : "txt2"));
  localize(callig->find("cbtn.cbtn1"));
  const std::string button = "t" + std::to_string(continueButton(k));
  if (ClipPtr t = callig->child(button)) {
    t->setHandCursor(true);
    owned().on(t, EventType::Press, "callContinue",
               engine::bound(this, &Rgamecontainer3::callContinue, k));
  }
}

void Rgamecontainer3::callContinue(int k) {
  ClipPtr callig = roomChild("callig");
  if (!callig) return;
  // The button of a5 still shows at a6: the tap goes on from the step shown.
  const std::string at = callig->currentLabel();
  if (at.size() >= 2 && at[0] == 'a') k = std::atoi(at.c_str() + 1);
  GlowVisFalseFun();
  playsound("Mclosebtn");
  switch (k) {
    case 5:
      callig->gotoAndStop(std::string_view("a6"));
      return;
    case 6:
      callig->gotoAndStop(std::string_view("a7"));
      return;
    case 9:
      setNum("zoom3", 9);
      callig->play();
      return;
    default:
      callig->play();
      return;
  }
}

void Rgamecontainer3::skipcut() {
  playsound("Mclosebtn");
  // Recorded before the room is entered, so that the room's entry finds the call over.
  setNum("zoom3", 9);
  gotoScene("main1");
  if (num("panel1") < 1 && sceneLabel() == "main1") {
    ClipPtr story = roomChild("stxt");
    if (story && !story->visible()) showStoryText("stxt");
  }
}

void Rgamecontainer3::zoom2Handler() {
  recordScene("zoom2");
  engine::withChild(gameMc(), "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  clearTaskPanel();
  for (const ClipPtr& c : {mcGamePlayUI, mcContent, mcScrollbar})
    if (c) c->setVisible(false);
  for (const char* n : {"_mcScrollbar", "stxt2"})
    engine::withChild(gameMc(), n, [](Clip& c) { c.setVisible(false); });
  backFrame = "main2";
  ClipPtr book = roomChild("book");
  if (!book) return;
  bindState(book, "a1", [this] { zoom2fun1(); });
  bindState(book, "a2", [this] { zoom2fun2(); });
  if (const int s = book->stateOf("b1"); s > 0) bindCue(book, s, "bko");
  if (const int s = book->stateOf("f1"); s > 0) bindCue(book, s, "flip");
  book->runPendingScript(book->state());
}

void Rgamecontainer3::zoom2fun1() {
  ClipPtr book = roomChild("book");
  if (!book) return;
  book->stop();
  enabletrue();
  localize(book->find("paper.txt"));
  if (num("puzzle60") >= 1) {
    book->gotoAndStop(std::string_view("a2"));
  } else if (num("tasvar2") >= 2) {
    enablefalse();
    book->play();  // the book opens
  }
}

void Rgamecontainer3::zoom2fun2() {
  ClipPtr book = roomChild("book");
  if (!book) return;
  book->stop();
  enabletrue();
  setNum("puzzle60", 1);
  localize(book->find("paper.txt"));
  if (num("panel3") < 1) showStoryText("stxt2");
}

}  // namespace qm::ep3
