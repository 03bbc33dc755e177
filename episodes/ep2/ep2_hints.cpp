// Episode 2's hint rules: by place (the open close-up's label, else the room, or the path
// puzzle's stage), the first rule whose step is still to do acts. Inside a close-up they send the
// player back to an earlier close-up whose work is missing, point at the step to do here, and
// finally point the way out.
#include "episodes/ep2/rgamecontainer2.h"

namespace qm::ep2 {

namespace {

using A = engine::RoomEngine::HintAction;
using E = const engine::RoomEngine&;

// The rule's step is still to do while the field is below the value; no field: always.
std::function<bool(E)> below(const char* field, int32_t v) {
  return [field, v](E e) { return e.num(field) < v; };
}

HintRule rule(const char* where, const char* field, int32_t v, A act) {
  return {where, field ? below(field, v) : nullptr, std::move(act)};
}

// Where room 1's close-ups send the player back when an earlier step is missing, in order.
const std::vector<std::pair<const char*, int32_t>> kRoom1Steps = {
    {"puzzle1", 2}, {"puzzle2", 1}, {"puzzle3", 1}, {"puzzle2", 3}, {"puzzle4", 3}, {"puzzle5", 3}};
const int kRoom1Glows[] = {1, 2, 3, 2, 4, 5};
// And room 2's: the Handle, the valve, the Hammer, the Gun, the card, the discs, the clue.
const std::vector<std::pair<const char*, int32_t>> kRoom2Steps = {
    {"puzzle8", 2},  {"puzzle9", 3},  {"puzzle10", 1}, {"puzzle11", 2},
    {"puzzle12", 3}, {"puzzle13", 4}, {"puzzle14", 1}};
const int kRoom2Glows[] = {8, 9, 10, 11, 12, 13, 14};

void backTo(std::vector<HintRule>& out, const char* where, const char* room, int steps,
            bool second) {
  const auto& list = second ? kRoom2Steps : kRoom1Steps;
  const int* glows = second ? kRoom2Glows : kRoom1Glows;
  for (int i = 0; i < steps; ++i)
    out.push_back(rule(where, list[i].first, list[i].second, A::sceneGlow(room, glows[i])));
}

}  // namespace

const std::vector<HintRule>& Rgamecontainer2::HintCountFun1() {
  static const std::vector<HintRule> rules = [] {
    std::vector<HintRule> r;
    // The path puzzle, by its stage.
    r.push_back(rule("zoom51a1", nullptr, 0, A::picture(1, 0)));
    r.push_back(rule("zoom51a2", nullptr, 0, A::picture(7, 0)));
    // Room 1.
    backTo(r, "main1", "main1", 6, false);
    r.push_back(rule("main1", "puzzle6", 2, A::sceneGlow("main1", 6)));
    r.push_back(rule("main1", "puzzle7", 3, A::sceneGlow("main1", 7)));
    r.push_back(rule("main1", nullptr, 0, A::hand(39)));  // on to room 2
    // Room 2.
    backTo(r, "main2", "main2", 7, true);
    r.push_back(rule("main2", "puzzle15", 2, A::sceneGlow("main2", 15)));
    // a1 .. a7.
    r.push_back(rule("a1", "puzzle1", 1, A::hand(1)));
    r.push_back(rule("a1", "puzzle1", 2, A::hand(2)));
    r.push_back(rule("a1", nullptr, 0, A::leave()));
    r.push_back(rule("a2", "puzzle1", 2, A::sceneGlow("main1", 1)));
    r.push_back(rule("a2", "puzzle2", 1, A::item(1, 11)));
    r.push_back(rule("a2", "puzzle3", 1, A::sceneGlow("main1", 3)));
    r.push_back(rule("a2", "puzzle2", 3, A::hand(41)));
    r.push_back(rule("a2", nullptr, 0, A::leave()));
    backTo(r, "a3", "main1", 2, false);
    r.push_back(rule("a3", "puzzle3", 1, A::hand(3)));
    r.push_back(rule("a3", nullptr, 0, A::leave()));
    r.push_back(rule("a4", "puzzle4", 1, A::hand(4)));
    r.push_back(rule("a4", "puzzle4", 2, A::picture(3, 801)));
    r.push_back(rule("a4", "puzzle5", 2, A::sceneGlow("main1", 5)));
    r.push_back(rule("a4", nullptr, 0, A::leave()));
    r.push_back(rule("a5", "puzzle5", 1, A::hand(14)));
    backTo(r, "a5", "main1", 5, false);
    r.push_back(rule("a5", "puzzle5", 2, A::picture(4, 801)));
    r.push_back(rule("a5", nullptr, 0, A::leave()));
    r.push_back(rule("a6", "puzzle6", 1, A::hand(5)));
    r.push_back(rule("a6", nullptr, 0, A::leave()));
    backTo(r, "a7", "main1", 6, false);
    r.push_back(rule("a7", "puzzle6", 1, A::sceneGlow("main1", 6)));
    for (int v : {1, 2, 3}) r.push_back(rule("a7", "puzzle7", v, A::hand(6)));
    r.push_back(rule("a7", nullptr, 0, A::hand(45)));
    // a8 .. a15.
    r.push_back(rule("a8", "puzzle8", 1, A::hand(7)));
    r.push_back(rule("a8", "puzzle8", 2, A::hand(7)));
    r.push_back(rule("a8", nullptr, 0, A::leave()));
    backTo(r, "a9", "main2", 1, true);
    r.push_back(rule("a9", "puzzle9", 1, A::item(2, 12)));
    r.push_back(rule("a9", "puzzle9", 2, A::hand(8)));
    r.push_back(rule("a10", "puzzle10", 1, A::hand(9)));
    r.push_back(rule("a10", nullptr, 0, A::leave()));
    backTo(r, "a11", "main2", 3, true);
    r.push_back(rule("a11", "puzzle11", 1, A::item(3, 13).keyed(2021)));
    r.push_back(rule("a11", "puzzle11", 2, A::hand(10)));
    r.push_back(rule("a11", nullptr, 0, A::leave()));
    backTo(r, "a12", "main2", 4, true);
    r.push_back(rule("a12", "puzzle12", 1, A::item(4, 14)));
    r.push_back(rule("a12", "puzzle12", 2, A::item(3, 14).keyed(2022)));
    r.push_back(rule("a12", "puzzle12", 3, A::hand(11)));
    r.push_back(rule("a12", nullptr, 0, A::leave()));
    backTo(r, "a13", "main2", 5, true);
    r.push_back(rule("a13", "puzzle13", 1, A::item(5, 11)));
    r.push_back(rule("a13", "puzzle13", 2, A::hand(12)));
    r.push_back(rule("a13", "puzzle13", 3, A::picture(5, 808)));
    r.push_back(rule("a13", nullptr, 0, A::leave()));
    r.push_back(rule("a14", "puzzle15", 2, A::sceneGlow("main2", 15)));
    r.push_back(rule("a14", nullptr, 0, A::leave()));
    backTo(r, "a15", "main2", 7, true);
    r.push_back(rule("a15", "puzzle15", 1, A::picture(6, 808)));
    r.push_back(rule("a15", nullptr, 0, A::leave()));
    return r;
  }();
  return rules;
}

}  // namespace qm::ep2
