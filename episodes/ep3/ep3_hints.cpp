// Episode 3's hint rules: the place (the scene, an open close-up "a1".."a16" or an inner view)
// and, in order, the first step still to do. A paid hint is charged under the rule's own key, so
// rules with the same glow, item or picture share one purchase.
#include "episodes/ep3/rgamecontainer3.h"

namespace qm::ep3 {

namespace {

using E = const engine::RoomEngine&;
using A = engine::RoomEngine::HintAction;
using Rule = engine::RoomEngine::HintRule;
using Cond = std::function<bool(E)>;

// A condition: any of the fields below its value.
Cond below(std::initializer_list<std::pair<const char*, int>> any) {
  // The closure keeps its own copy, because the array behind an initializer_list is gone once the
  // call that built it ends, long before the hint is asked for.
  std::vector<std::pair<std::string, int>> v(any.begin(), any.end());
  return [v](E e) {
    // One field short of its value is enough, so a row for a close-up with two objects holds until
    // both are taken.
    for (const auto& [k, n] : v)
      if (e.num(k) < n) return true;
    return false;
  };
}
// For example, lt("puzzle4", 2) holds at 0 and 1 and stops holding at 2, when the Cloth has been
// taken.
Cond lt(const char* k, int n) {
  return below({{k, n}});
}

A room1(int g) {
  return A::sceneGlow("main1", g);
}
// Room 2's glows run one ahead of its close-ups: 9 goes with puzzle25, a9 has 10, and so on up to
// 17 for a16.
A room2(int g) {
  return A::sceneGlow("main2", g);
}

// The view clip of an open inner view shows this label.
Cond viewAt(const char* label, Cond c) {
  // c is called without a test here, so it must not be empty; viewElsewhere does accept an empty
  // one. With no view clip the rule does not hold.
  return [label, c](E e) {
    ClipPtr mc = e.gameMc() ? e.gameMc()->find("panell.mc") : nullptr;
    return mc && mc->currentLabel() == label && c(e);
  };
}
Cond viewElsewhere(Cond c) {
  return [c](E e) {
    // A clip that is not found gives an empty label, which counts as elsewhere, so these rules can
    // still hold then.
    ClipPtr mc = e.gameMc() ? e.gameMc()->find("panell.mc") : nullptr;
    const std::string at = mc ? mc->currentLabel() : std::string();
    return at != "a1" && at != "a2" && (!c || c(e));
  };
}

// A shown slot of the strip holds the item.
bool inStrip(E e, int item) {
  // Slots count from 1, and a slot's state is the number of the item it shows. Hidden slots are
  // passed over whatever state they stand at.
  for (int k = 1; k <= engine::RoomEngine::kSlots; ++k)
    if (ClipPtr s = e.slot(k); s && s->visible() && s->state() == item) return true;
  return false;
}

// a15's wheels stand at the lock's answer.
bool wheelsRight(E e) {
  // The wheels are read from the clips because their positions are in no field; puzzle15 only
  // tells that the lock has opened.
  ClipPtr lock = e.gameMc() ? e.gameMc()->find("panell.n15.mc15.mc15a") : nullptr;
  if (!lock) return false;
  for (int k = 1; k <= 4; ++k) {
    ClipPtr w = lock->child("n" + std::to_string(k));
    // Entry 0 of the answer is a filler, so wheel k compares with entry k: states 4, 5, 6 and 2. A
    // missing wheel counts as wrong.
    if (!w || w->state() != Rgamecontainer3::FinalArr15()[k]) return false;
  }
  return true;
}

// The start of room 2's close-up lists: the Scissor, the Sand clock and its view, the Handle,
// then a12 and a13 done, as far as each list goes.
void room2Start(std::vector<Rule>& t, const std::string& at, int upTo) {
  // These rows send the player away from the close-up, so upTo must stop short of the close-up's
  // own step. With 13, for example, the list ends at puzzle12 and a13's own rows follow.
  t.push_back({at, lt("puzzle9", 1), room2(10)});
  t.push_back({at, lt("puzzle10", 1), room2(11)});
  t.push_back({at, lt("ipuzzle1", 3), A::item(10)});
  if (upTo >= 12) t.push_back({at, lt("puzzle11", 2), room2(12)});
  if (upTo >= 13) t.push_back({at, lt("puzzle12", 4), room2(13)});
  if (upTo >= 14) t.push_back({at, lt("puzzle13", 3), room2(14)});
  if (upTo >= 15) t.push_back({at, lt("puzzle14", 2), room2(15)});
}

// Within a place the rows are tried in the order added, so moving one changes which step is hinted
// first.
std::vector<Rule> buildTable() {
  std::vector<Rule> t;
  auto add = [&](const char* at, Cond c, A a) { t.push_back({at, std::move(c), std::move(a)}); };
  // An empty std::function, standing for no condition. Calling it would throw, so whoever walks
  // the table has to test it first.
  const Cond always;

  add("zoom51", always, A::picture(8, 20067));

  // ---- room 1 ----
  add("main1", below({{"puzzle1", 1}, {"puzzle1a", 1}}), room1(1));
  add("main1", lt("puzzle2", 1), room1(2));
  add("main1", lt("puzzle3", 1), room1(3));
  add("main1", lt("puzzle4", 2), room1(4));
  // a2 comes up a second time here because the Cloth it now needs is only taken from a4, at
  // puzzle4 = 2.
  add("main1", below({{"puzzle2", 2}, {"puzzle2a", 1}}), room1(2));
  add("main1", lt("puzzle5", 1), room1(5));
  add("main1", below({{"puzzle6", 2}, {"puzzle6a", 1}}), room1(6));
  add("main1", below({{"puzzle7", 3}, {"puzzle7a", 1}}), room1(7));
  add("main1", lt("puzzle8", 3), room1(8));

  // ---- room 2 ----
  add("main2", lt("puzzle25", 1), room2(9));
  add("main2", lt("puzzle9", 1), room2(10));
  add("main2", lt("puzzle10", 1), room2(11));
  // The Sand clock is opened from the strip, so the item is pointed at, not a spot in the room. It
  // follows the Scissor of a9, which opens it.
  add("main2", lt("ipuzzle1", 3), A::item(10));
  add("main2", lt("puzzle11", 2), room2(12));
  add("main2", below({{"puzzle12", 4}, {"puzzle12a", 1}, {"puzzle12b", 1}}), room2(13));
  add("main2", lt("puzzle13", 3), room2(14));
  add("main2", lt("puzzle14", 2), room2(15));
  add("main2", lt("puzzle15", 5), room2(16));
  add("main2", lt("ipuzzle2", 3), A::item(19));
  add("main2", lt("puzzle16", 5), room2(17));

  // ---- room 1's close-ups ----
  add("a1", lt("puzzle1", 1), A::hand(1));
  add("a1", lt("puzzle1a", 1), A::hand(2));
  add("a1", always, A::leave());

  add("a2", lt("puzzle1a", 1), room1(1));
  add("a2", lt("puzzle2", 1), A::item(3, 9));
  add("a2", lt("puzzle3", 1), room1(3));
  add("a2", lt("puzzle4", 2), room1(4));
  add("a2", lt("puzzle2", 2), A::item(2, 9));
  add("a2", lt("puzzle8", 3), room1(8));

  add("a3", lt("puzzle3", 1), A::hand(3));
  add("a3", always, A::leave());

  add("a4", lt("puzzle1a", 1), room1(1));
  add("a4", lt("puzzle2", 1), room1(2));
  add("a4", lt("puzzle3", 1), room1(3));
  add("a4", lt("puzzle4", 1), A::item(4, 10));
  add("a4", lt("puzzle4", 2), A::hand(4));
  add("a4", always, A::leave());

  add("a5", lt("puzzle1", 1), room1(1));
  add("a5", lt("puzzle5", 1), A::item(1, 10));
  add("a5", always, A::leave());

  add("a6", lt("puzzle6", 1), A::hand(5));
  add("a6", lt("puzzle6", 2), A::hand(6));
  add("a6", lt("puzzle6a", 1), A::hand(7));
  add("a6", always, A::leave());

  add("a7", lt("puzzle7", 1), A::hand(8));
  add("a7", lt("puzzle7a", 1), A::hand(9));
  // A Fuse is suggested only while the strip holds one. Otherwise the list falls through to where
  // Fuses come from: the Garbage bin in a1, its use in a5, then a6.
  add(
      "a7", [](E e) { return inStrip(e, Rgamecontainer3::kFuse) && e.num("puzzle7") < 3; },
      A::item(5, 11));
  add("a7", lt("puzzle1", 1), room1(1));
  add("a7", lt("puzzle5", 1), room1(5));
  add("a7", below({{"puzzle6", 2}, {"puzzle6a", 1}}), room1(6));
  add("a7", always, A::leave());

  add("a8", lt("puzzle1a", 1), room1(1));
  add("a8", lt("puzzle2", 1), room1(2));
  add("a8", lt("puzzle3", 1), room1(3));
  add("a8", lt("puzzle4", 2), room1(4));
  add("a8", below({{"puzzle2", 2}, {"puzzle2a", 1}}), room1(2));
  add("a8", lt("puzzle8", 1), A::picture(1, 802));
  add("a8", lt("puzzle7a", 1), room1(7));
  add(
      "a8", [](E e) { return e.num("puzzle8") < 2 && e.num("puzzle7a") >= 1; }, A::item(6, 11));
  add("a8", lt("puzzle1", 1), room1(1));
  add("a8", lt("puzzle5", 1), room1(5));
  add("a8", below({{"puzzle6", 2}, {"puzzle6a", 1}}), room1(6));
  add("a8", below({{"puzzle7", 3}, {"puzzle7a", 1}}), room1(7));
  add("a8", lt("puzzle8", 2), A::item(6, 11));
  // The way out is shown only with both Fuses in (puzzle7 at 3) and the Key used on the door
  // (puzzle8 at 2).
  add(
      "a8", [](E e) { return e.num("puzzle7") >= 3 && e.num("puzzle8") >= 2; }, A::hand(28));

  // ---- room 2's close-ups ----
  add("a9", lt("puzzle9", 1), A::hand(11));
  add("a9", always, A::leave());
  add("a10", lt("puzzle10", 1), A::hand(12));
  add("a10", always, A::leave());

  room2Start(t, "a11", 11);
  add("a11", lt("puzzle11", 1), A::item(13, 12));
  add("a11", lt("puzzle11", 2), A::hand(13));
  add("a11", always, A::leave());

  room2Start(t, "a12", 12);
  add("a12", lt("puzzle12", 1), A::item(14, 13));
  add("a12", lt("puzzle12", 2), A::item(11, 13));
  add("a12", lt("puzzle12", 3), A::item(9, 13));
  add("a12", lt("puzzle12", 4), A::hand(14));
  add("a12", lt("puzzle12a", 1), A::hand(15));
  add("a12", lt("puzzle12b", 1), A::hand(16));
  add("a12", always, A::leave());

  room2Start(t, "a13", 13);
  add("a13", lt("puzzle13", 1), A::item(15, 14));
  add("a13", lt("puzzle13", 2), A::hand(17));
  add("a13", always, A::leave());

  add("a14", lt("puzzle14", 1), A::hand(18));
  add("a14", lt("puzzle15", 3), room2(16));

  add("a15", lt("puzzle15", 1), A::hand(19));
  add("a15", lt("puzzle15", 2), A::hand(20));
  // The two taps above need nothing from elsewhere, so they come first; the wheel lock waits for
  // a14, so the earlier steps of the room are checked before it.
  room2Start(t, "a15", 15);
  // With the wheels already right, showing the answer again would not help, so this row must stand
  // before the picture.
  add(
      "a15", [](E e) { return e.num("puzzle15") < 3 && wheelsRight(e); }, A::hand(50));
  add("a15", lt("puzzle15", 3), A::picture(3, 802));
  add("a15", lt("puzzle15", 4), A::hand(20));
  add("a15", always, A::leave());

  room2Start(t, "a16", 15);
  add("a16", lt("puzzle15", 5), room2(16));
  add("a16", lt("puzzle16", 1), A::hand(21));
  add("a16", lt("puzzle16", 2), A::hand(21));
  add("a16", below({{"puzzle12a", 1}, {"puzzle12b", 1}}), room2(13));
  add("a16", lt("puzzle25", 1), room2(9));
  add("a16", lt("ipuzzle2", 3), A::item(19));
  add("a16", lt("puzzle16", 3), A::item(18, 15));
  add("a16", lt("puzzle16", 4), A::hand(21));
  add("a16", lt("puzzle16", 5), A::hand(22));
  add("a16", always, A::leave());

  // ---- the inner views: the Sand clock's list goes by the state its view shows ----
  add("iner1", viewAt("a1", lt("puzzle9", 1)), room2(10));
  add("iner1", viewAt("a1", lt("ipuzzle1", 1)), A::item(9, 22));
  add("iner1", viewAt("a2", lt("ipuzzle1a", 1)), A::hand(23));
  add("iner1", viewAt("a2", lt("ipuzzle1b", 1)), A::hand(24));
  // By now the view is past both Screws, and ipuzzle1 reaches 3 when the Key is taken.
  add("iner1", viewElsewhere(lt("ipuzzle1", 3)), A::hand(25));
  add("iner1", viewElsewhere(nullptr), A::hand(100));

  add("iner2", lt("puzzle9", 1), room2(10));
  add("iner2", lt("puzzle10", 1), room2(11));
  add("iner2", lt("ipuzzle1", 3), A::item(10));
  add("iner2", lt("puzzle11", 2), room2(12));
  add("iner2", lt("puzzle12a", 1), room2(13));
  // The Globe table takes the Lever first and the Bolt second, so the check for the Bolt
  // (puzzle12b) waits until the Lever's step is hinted.
  add("iner2", lt("ipuzzle2", 1), A::item(16, 17));
  add("iner2", lt("puzzle12b", 1), room2(13));
  add("iner2", lt("ipuzzle2", 2), A::item(17, 17));
  add("iner2", lt("ipuzzle2", 3), A::hand(26));
  add("iner2", always, A::hand(100));
  return t;
}

}  // namespace

const std::vector<engine::RoomEngine::HintRule>& Rgamecontainer3::HintCountFun1() {
  // Built on the first call and kept, so the returned reference stays valid for the rest of the
  // run.
  static const std::vector<Rule> t = buildTable();
  return t;
}

}  // namespace qm::ep3
