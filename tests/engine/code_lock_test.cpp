// Wheel locks and keypads on their tables: stepped, checked, gated, opened.
#include <gtest/gtest.h>

#include "engine/code_lock.h"
#include "tests/engine/play_fixture.h"

namespace qm::testing {
namespace {

using engine::CodeLockTable;

// The play fixture's lock of close-up 3: three wheels w1..w3 of four states, their buttons
// b1..b3 and a button `lockbtn`; a keypad is built beside it.
struct LockRun : PlayRun {
  ClipPtr lock, button;
  void open() {
    // A message clip with a state for each message the tables name.
    start([](PlayRun& r) {
      ClipPtr scene = r.gc->gameMc();
      if (ClipPtr m = scene->child("Mtxt")) m->removeFromParent();
      add(scene, "Mtxt", 200, 100, 300, 60, 25)->setVisible(false);
    });
    e().phitfun("mov3");
    lock = find("panell.lock");
    button = find("panell.lock.lockbtn");
  }
  void arm(const CodeLockTable& t) { engine::armCodeLock(e(), lock, t); }
  void turn(int wheel, int times = 1) {
    for (int i = 0; i < times; ++i) press(*find("panell.lock.b" + std::to_string(wheel)));
  }
  int wheel(int i) { return find("panell.lock.w" + std::to_string(i))->state(); }
  ClipPtr message() { return find("Mtxt"); }
  bool played(const std::string& name) {
    for (const auto& x : f.sound().entries())
      if (x.kind == sound::SoundEntry::Kind::Play && x.className == name) return true;
    return false;
  }
  int shown() {
    ClipPtr m = message();
    return m && m->visible() ? m->state() : 0;
  }
  // A keypad: keys q1..q10, clear `clr`, enter `enter`, fields Txt..Txt3 or one display.
  ClipPtr keypad() {
    ClipPtr pad = add(find("panell"), "pad", 420, 20, 300, 300, 3, {"a4", "a5", ""});
    for (int k = 1; k <= 10; ++k)
      add(pad, "q" + std::to_string(k), 10 + 28.0 * (k - 1), 10, 26, 26, 2);
    add(pad, "clr", 10, 60, 40, 30, 2);
    add(pad, "enter", 60, 60, 40, 30, 2);
    for (const char* f : {"Txt", "Txt1", "Txt2", "Txt3", "disptxt"}) add(pad, f, 0, 120, 20, 20);
    return pad;
  }
  void key(const ClipPtr& pad, const std::string& name) { press(*pad->child(name)); }
  static std::string entry(const Clip& pad) {
    std::string s;
    for (const char* f : {"Txt", "Txt1", "Txt2", "Txt3"}) s += pad.child(f)->text();
    return s;
  }
};

// The engine's own form: buttons b<k> step wheels w<k>, a click on the button checks, the clue
// field gates, the opening plays 500 ms after the click.
CodeLockTable safe() {
  CodeLockTable t;
  t.count = 3;
  t.wheelPrefix = "w";
  t.buttonPrefix = "b";
  t.lockButton = "lockbtn";
  t.checkOn = EventType::Click;
  t.answer = {2, 3, 1};
  t.gateField = "clue1";
  t.stepSound = "Marrowsnd";
  t.setsDragGlow = t.stepClearsHint = t.checkSetsHint = true;
  t.field = "lock1";
  t.opensTo = 1;
  t.openLabel = "open";
  return t;
}

TEST(WheelLock, AWheelWrapsFromItsLastStateToTheFirst) {
  LockRun run;
  run.open();
  run.arm(safe());
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    run.turn(1);
    seen.push_back(run.wheel(1));
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1, 2}));
  EXPECT_EQ(run.wheel(2), 1);
  // The engine's form sets the shared drag glow; a table without it leaves the glow alone.
  EXPECT_EQ(run.e().glow.blurX, 10);
  run.e().glow.blurX = 6;
  CodeLockTable quiet = safe();
  quiet.setsDragGlow = false;
  run.arm(quiet);
  run.turn(2);
  EXPECT_EQ(run.wheel(2), 2);
  EXPECT_EQ(run.e().glow.blurX, 6);
}

TEST(WheelLock, TheRightCodeWithoutTheClueStaysShutThenOpens500msAfterTheClick) {
  LockRun run;
  run.open();
  run.arm(safe());
  run.press(*run.button);  // wrong code: nothing, no message
  EXPECT_EQ(run.button->state(), 1);
  EXPECT_EQ(run.shown(), 0);
  run.turn(1, 1);
  run.turn(2, 2);
  run.press(*run.button);  // right code, clue not found
  run.f.wait(600);
  EXPECT_EQ(run.button->state(), 1);
  EXPECT_EQ(run.e().num("lock1"), 0);
  EXPECT_EQ(run.lock->currentLabel(), "shut");
  EXPECT_TRUE(run.gc->gameMc()->childInputEnabled());
  run.e().setNum("clue1", 1);
  run.press(*run.button);
  EXPECT_EQ(run.button->state(), 2);
  EXPECT_EQ(run.e().num("lock1"), 1);
  EXPECT_EQ(run.e().procount(), 5);
  EXPECT_FALSE(run.gc->gameMc()->childInputEnabled());
  run.f.wait(499);
  EXPECT_EQ(run.lock->currentLabel(), "shut");
  run.f.wait(1);
  EXPECT_EQ(run.lock->currentLabel(), "open");
  // Spent: the wheels no longer turn.
  run.e().enabletrue();
  run.turn(1, 1);
  EXPECT_EQ(run.wheel(1), 2);
}

TEST(WheelLock, AWrongOrEarlyTryShowsTheTablesMessageAndKeepsTheWheels) {
  for (bool early : {false, true}) {
    SCOPED_TRACE(early);
    LockRun run;
    run.open();
    CodeLockTable t = safe();
    t.checkOn = EventType::Press;
    t.wrongMessage = 20;
    run.arm(t);
    if (early)
      run.turn(1), run.turn(2, 2);  // right, before the clue
    else
      run.turn(3);
    run.press(*run.button);
    EXPECT_EQ(run.shown(), 20);
    EXPECT_EQ(run.e().num("lock1"), 0);
    EXPECT_EQ(run.wheel(1), early ? 2 : 1);
    EXPECT_EQ(run.wheel(3), early ? 1 : 2);
  }
}

// No gate and no button: the check follows each step; buttons show their press for 200 ms but
// not when the wheel wraps; the opening cue sounds at once and the clip plays 700 ms later.
TEST(WheelLock, WithNoGateItChecksOnEachStepAndOpensAfterItsDelay) {
  LockRun run;
  run.open();
  CodeLockTable t = safe();
  t.lockButton = "";
  t.gateField = "";
  t.checkEachStep = true;
  t.pressedMs = 200;
  t.pressedAtWrap = false;
  t.openCue = "lock";
  t.openDelayMs = 700;
  run.arm(t);
  ClipPtr b2 = run.find("panell.lock.b2");
  run.turn(2);
  EXPECT_EQ(b2->state(), 2);
  run.f.wait(200);
  EXPECT_EQ(b2->state(), 1);
  run.turn(2, 2);  // 4: the last state
  run.f.wait(200);
  run.turn(2);  // wraps to 1: no press shows
  EXPECT_EQ(b2->state(), 1);
  EXPECT_EQ(run.wheel(2), 1);
  run.turn(2, 2);
  EXPECT_EQ(run.e().num("lock1"), 0);
  run.turn(1);  // 2, 3, 1: right
  EXPECT_EQ(run.e().num("lock1"), 1);
  EXPECT_TRUE(run.played("lock"));
  run.f.wait(699);
  EXPECT_EQ(run.lock->currentLabel(), "shut");
  run.f.wait(1);
  EXPECT_EQ(run.lock->currentLabel(), "open");
}

// A step that takes time: input off, the wheel marked, then the step lands.
TEST(WheelLock, ATimedStepTurnsInputOffAndMarksTheWheelUntilItLands) {
  LockRun run;
  run.open();
  CodeLockTable t = safe();
  t.stepMs = 25;
  t.turningGlow = GlowFilter{};
  run.arm(t);
  run.turn(1);
  ClipPtr w1 = run.find("panell.lock.w1");
  EXPECT_FALSE(run.e().inputOn());
  EXPECT_FALSE(w1->filters().empty());
  EXPECT_EQ(w1->state(), 1);
  run.f.wait(30);
  EXPECT_TRUE(run.e().inputOn());
  EXPECT_TRUE(w1->filters().empty());
  EXPECT_EQ(w1->state(), 2);
}

CodeLockTable pad() {
  CodeLockTable t;
  t.kind = CodeLockTable::Kind::Keypad;
  t.buttonPrefix = "q";
  t.checkOn = EventType::Press;
  t.digits = {"Txt", "Txt1", "Txt2", "Txt3"};
  t.answerText = "7136";
  t.clearTakesLast = true;
  t.wrongClearsMs = 200;
  t.pressedMs = 100;
  t.gateField = "clue1";
  t.wrongMessage = 20;
  t.field = "lock1";
  t.opensTo = 4;
  t.progressStep = false;
  t.openDelayMs = 200;
  t.openLabel = "";
  t.lockButtonOpenState = 0;
  return t;
}

TEST(Keypad, DigitsFillTheFieldsAFifthIsDroppedAndClearTakesTheLast) {
  LockRun run;
  run.open();
  ClipPtr p = run.keypad();
  engine::armCodeLock(run.e(), p, pad());
  for (const char* k : {"q7", "q1", "q3", "q9", "q5"}) run.key(p, k);
  EXPECT_EQ(LockRun::entry(*p), "7139");
  EXPECT_EQ(p->child("q5")->state(), 2);  // the dropped digit still shows its press
  run.f.wait(100);
  EXPECT_EQ(p->child("q5")->state(), 1);
  run.key(p, "clr");
  EXPECT_EQ(LockRun::entry(*p), "713");
  run.key(p, "q6");
  run.key(p, "q10");  // 0, dropped: four digits in
  EXPECT_EQ(LockRun::entry(*p), "7136");
}

TEST(Keypad, AWrongOrEarlyCodeShowsItsMessageAndIsClearedTheRightOneOpensOnce) {
  LockRun run;
  run.open();
  ClipPtr p = run.keypad();
  engine::armCodeLock(run.e(), p, pad());
  auto type = [&](const char* code) {
    for (const char* c = code; *c; ++c) run.key(p, *c == '0' ? "q10" : "q" + std::string(1, *c));
  };
  type("7136");
  run.key(p, "enter");  // before the clue
  EXPECT_EQ(run.shown(), 20);
  EXPECT_EQ(run.e().num("lock1"), 0);
  run.f.wait(199);
  EXPECT_EQ(LockRun::entry(*p), "7136");
  run.f.wait(1);
  EXPECT_EQ(LockRun::entry(*p), "");
  run.e().setNum("clue1", 1);
  type("7130");
  run.key(p, "enter");
  EXPECT_EQ(run.e().num("lock1"), 0);
  run.f.wait(200);
  type("7136");
  run.key(p, "enter");
  EXPECT_EQ(run.e().num("lock1"), 4);
  EXPECT_EQ(run.e().procount(), 0);  // no progress step on this table
  EXPECT_FALSE(run.e().inputOn());
  EXPECT_FALSE(p->playing());
  run.f.wait(200);
  EXPECT_TRUE(p->playing());  // on from where it rests
  // Enter again while it plays changes nothing.
  run.e().setNum("lock1", 0);
  run.e().enabletrue();
  run.key(p, "enter");
  EXPECT_EQ(run.e().num("lock1"), 0);
}

// The display form: the entry shows in one text, and a wrong code stays shown.
TEST(Keypad, OnOneDisplayAWrongCodeStaysUntilCleared) {
  LockRun run;
  run.open();
  ClipPtr p = run.keypad();
  CodeLockTable t = pad();
  t.digits.clear();
  t.display = "disptxt";
  t.clearTakesLast = false;
  t.wrongClearsMs = -1;
  t.gateField = "";
  t.answerText = "8052";
  t.wrongMessage = 8;
  engine::armCodeLock(run.e(), p, t);
  for (const char* k : {"q1", "q9"}) run.key(p, k);
  run.key(p, "enter");
  EXPECT_EQ(run.shown(), 8);
  run.f.wait(500);
  EXPECT_EQ(p->child("disptxt")->text(), "19");
  run.key(p, "clr");
  EXPECT_EQ(p->child("disptxt")->text(), "");
  for (const char* k : {"q8", "q10", "q5", "q2"}) run.key(p, k);
  run.key(p, "enter");
  EXPECT_EQ(run.e().num("lock1"), 4);
}

}  // namespace
}  // namespace qm::testing
