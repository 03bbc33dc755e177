// Episode 1's hint rules and its tutorial's episode side: where the player is (the room, one of
// the seven close-ups or an inspection) and, in order, the first step still to do.
#include "episodes/ep1/rgamecontainer1.h"
#include "shell/app_shell.h"

namespace qm::ep1 {

namespace {

using E = const engine::RoomEngine&;
using A = engine::RoomEngine::HintAction;
using Rule = engine::RoomEngine::HintRule;
using Cond = std::function<bool(E)>;

int n(E e, std::string_view k) {
  return e.num(k);
}

// The guided tutorial runs.
bool guided(E e) {
  return e.guidedMode();
}

// Close-up 3's lock wheels show these values.
bool wheelsAt(E e, std::array<int, 4> want) {
  // A missing scene, lock or wheel counts as no match, so the rule is passed over and a later row
  // for the same place answers.
  ClipPtr lock = e.gameMc() ? e.gameMc()->find("panell.n3.mc3.mc3a") : nullptr;
  if (!lock) return false;
  for (int i = 0; i < 4; ++i) {
    ClipPtr w = lock->child("n" + std::to_string(i + 1));
    if (!w || w->state() != want[i]) return false;
  }
  return true;
}

// A shown slot of the strip holds the item.
bool inStrip(E e, int item) {
  for (int k = 1; k <= engine::RoomEngine::kSlots; ++k)
    if (ClipPtr s = e.slot(k); s && s->visible() && s->state() == item) return true;
  return false;
}

// The common block: the Dustbin and the File taken, emptied, the blueprint assembled.
void common(std::vector<Rule>& t, const std::string& at) {
  // Each row relies on the ones before it: with puzzle1 = 1, puzzle2 = 1 and ipuzzle1 = 1 the
  // first two fail, and the third points at item 1 until ipuzzle1 reaches 2.
  t.push_back({at, [](E e) { return n(e, "puzzle1") < 1; }, A::sceneGlow("main1", 1)});
  t.push_back({at, [](E e) { return n(e, "puzzle2") < 1; }, A::sceneGlow("main1", 2)});
  t.push_back({at, [](E e) { return n(e, "ipuzzle1") < 2; }, A::item(1)});
  t.push_back({at, [](E e) { return n(e, "ipuzzle2a") < 1 || n(e, "ipuzzle2b") < 1; }, A::item(2)});
  t.push_back({at, [](E e) { return n(e, "ipuzzle3") < 2; }, A::item(4)});
}

// The key is kept as a bare pointer for the life of the table, so pass string literals. A field at
// exactly `v` no longer matches.
Cond below(const char* k, int v) {
  return [k, v](E e) { return n(e, k) < v; };
}

// Pass a real test here: `always` is an empty function, and calling it would throw.
Cond guidedAnd(Cond c) {
  return [c](E e) { return guided(e) && c(e); };
}

// Fills the table place by place. Since the first matching row of a place wins, row order is the
// order of solving, and an `always` row must close its group or it would hide the rows after it.
std::vector<Rule> buildTable() {
  std::vector<Rule> t;
  auto add = [&](const std::string& at, Cond c, A a) { t.push_back({at, std::move(c), a}); };
  auto glow = [](int h) { return A::sceneGlow("main1", h); };
  const Cond always;  // "otherwise"

  common(t, "main1");
  add("main1", below("puzzle3", 4), glow(3));
  add(
      "main1", [](E e) { return n(e, "puzzle4a") < 1 || n(e, "puzzle4b") < 1; }, glow(4));
  add("main1", below("puzzle5", 1), glow(5));
  add("main1", below("puzzle6", 2), glow(6));
  add("main1", below("puzzle7", 2), glow(7));

  add("a1", below("puzzle1", 1), A::hand(1));
  add("a1", always, A::leave());
  add("a2", below("puzzle2", 1), A::hand(2));
  add("a2", always, A::leave());

  add("a3", below("puzzle3", 1), A::hand(3));
  add("a3", guidedAnd(below("puzzle1", 1)), A::leave());
  add("a3", guidedAnd(below("puzzle2", 1)), A::leave());
  common(t, "a3");
  // Both wheel tests repeat the codes in codeLocks(), so change them together. They stand above
  // the pictures: with 5, 2, 3, 4 set while puzzle3 is 1, the hint is the check button (hand 99),
  // not the clue.
  add(
      "a3",
      [](E e) {
        return n(e, "puzzle3") < 2 && wheelsAt(e, {5, 2, 3, 4});
      },
      A::hand(99));
  add(
      "a3",
      [](E e) {
        return n(e, "puzzle3") == 2 && wheelsAt(e, {3, 6, 9, 5});
      },
      A::hand(99));
  // Guided mode offers no clue picture, as panelln3Locks shows the overlay itself once the
  // blueprint is whole.
  add("a3", guidedAnd(below("puzzle3", 3)), A::nothing());
  add("a3", below("puzzle3", 2), A::picture(1, 801));
  add("a3", below("puzzle3", 3), A::picture(2, 801));
  add("a3", below("puzzle3", 4), A::hand(4));
  add("a3", always, A::leave());

  add("a4", guidedAnd(below("puzzle1", 1)), A::leave());
  add("a4", guidedAnd(below("puzzle2", 1)), A::leave());
  common(t, "a4");
  add("a4", guidedAnd(below("puzzle3", 4)), A::leave());
  add("a4", below("puzzle3", 4), glow(3));
  add("a4", below("puzzle4", 1), A::item(6, 10));
  add("a4", below("puzzle4a", 1), A::hand(5));
  add("a4", below("puzzle4b", 1), A::hand(6));
  add("a4", always, A::leave());

  // Guided play ends with close-up 4's two pickups, so while it runs the only hint here is to
  // leave; the rows below serve free play.
  add("a5", guided, A::leave());
  common(t, "a5");
  add("a5", below("puzzle3", 4), glow(3));
  // Only puzzle4a is asked for before item 7; close-up 6 asks only for puzzle4b before item 8.
  add("a5", below("puzzle4a", 1), glow(4));
  add("a5", below("puzzle5", 1), A::item(7, 11));
  add("a5", always, A::leave());

  add("a6", guided, A::leave());
  add("a6", below("puzzle6", 1), A::hand(7));
  common(t, "a6");
  add("a6", below("puzzle3", 4), glow(3));
  add("a6", below("puzzle4b", 1), glow(4));
  add("a6", below("puzzle6", 2), A::item(8, 12));

  add("a7", guided, A::leave());
  common(t, "a7");
  add("a7", below("puzzle3", 4), glow(3));
  add(
      "a7", [](E e) { return n(e, "puzzle4a") < 1 || n(e, "puzzle4b") < 1; }, glow(4));
  add("a7", below("puzzle5", 1), glow(5));
  add("a7", below("puzzle6", 2), glow(6));
  add("a7", below("puzzle7", 1), A::hand(8));
  add("a7", below("puzzle7", 2), A::hand(9));

  add("iner1", below("ipuzzle1", 1), A::hand(10));
  add("iner1", below("ipuzzle1", 2), A::hand(14));
  add("iner1", always, A::hand(100));
  add("iner2", below("ipuzzle2", 1), A::hand(15));
  add("iner2", below("ipuzzle2a", 1), A::hand(16));
  add("iner2", below("ipuzzle2b", 1), A::hand(17));
  add("iner2", always, A::hand(100));

  // A piece already in the strip is placed before the other is looked for: with item 5 held and
  // item 3 not yet found, the hint is item 5.
  add(
      "iner3", [](E e) { return inStrip(e, 3); }, A::item(3, 13));
  add(
      "iner3", [](E e) { return inStrip(e, 5); }, A::item(5, 14));
  add("iner3", guidedAnd(below("puzzle1", 1)), A::leave());
  add("iner3", below("puzzle1", 1), glow(1));
  add("iner3", below("ipuzzle1", 2), A::item(1));
  add("iner3", guidedAnd(below("puzzle2", 1)), A::leave());
  add("iner3", below("puzzle2", 1), glow(2));
  add("iner3", below("ipuzzle2b", 1), A::item(2));
  add("iner3", guidedAnd(below("ipuzzle3", 2)), A::nothing());
  add("iner3", below("ipuzzle3", 2), A::picture(3, 803));
  add("iner3", guided, A::hand(100));
  add("iner3", always, glow(3));
  return t;
}

}  // namespace

// Built on the first call and then shared: the conditions capture no engine and read the one
// passed in.
const std::vector<engine::RoomEngine::HintRule>& Rgamecontainer1::HintCountFun1() {
  static const std::vector<HintRule> table = buildTable();
  return table;
}

// The thresholds are those at which the inspection's own hint steps run out. A hidden frame or a
// close-up label such as "a3" gives false.
bool Rgamecontainer1::inspectionDone() const {
  ClipPtr panell = gameMc() ? gameMc()->child("panell") : nullptr;
  if (!panell || !panell->visible()) return false;
  const std::string at = panell->currentLabel();
  if (at == "iner1") return num("ipuzzle1") >= 2;
  if (at == "iner2") return num("ipuzzle2a") >= 1 && num("ipuzzle2b") >= 1;
  if (at == "iner3") return num("ipuzzle3") >= 2;
  return false;
}

void Rgamecontainer1::hintPictureClosed(int id) {
  // A lock's clue seen in close-up 3 stays there as an overlay.
  ClipPtr panell = gameMc() ? gameMc()->child("panell") : nullptr;
  if (!panell || panell->currentLabel() != "a3") return;
  // The fields outlast the view: panelln3Slides reads them to show each overlay again until its
  // lock opens. Testing for below 1 makes a second closing of the same picture change nothing.
  if (id == 1 && num("slide1") < 1) {
    engine::withChild(panell, "n3.slide1", [](Clip& c) { c.setVisible(true); });
    setNum("slide1", 1);
  } else if (id == 2 && num("slide2") < 1) {
    engine::withChild(panell, "n3.slide2", [](Clip& c) { c.setVisible(true); });
    setNum("slide2", 1);
  }
}

}  // namespace qm::ep1
