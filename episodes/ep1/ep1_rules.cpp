#include "episodes/ep1/ep1_rules.h"

#include <map>

namespace qm::ep1 {

// ---- code locks ----

const std::array<CodeLock, 2>& codeLocks() {
  static const std::array<CodeLock, 2> locks = {{
      {"a2", {3, 5, 4, 2}, {5, 2, 3, 4}, 2, "slide1", false, true, "keyclickln3", "keycheckln3"},
      {"a3", {1, 1, 1, 1}, {3, 6, 9, 5}, 3, "slide2", true, false, "keyclickln3a", "keycheckln3a"},
  }};
  return locks;
}

const CodeLock* lockAt(std::string_view label) {
  for (const auto& l : codeLocks())
    if (label == l.state) return &l;
  return nullptr;
}

int nextWheel(int value, int states) {
  return value >= states ? 1 : value + 1;
}

bool lockOpens(const CodeLock& lock, const Wheels& wheels, int32_t ipuzzle3) {
  return ipuzzle3 >= 2 && wheels == lock.code;
}

// ---- close-ups ----

CloseUpView closeUpView(int k, const engine::ProgressFields& f) {
  auto n = [&](const char* key) { return f.num(key); };
  switch (k) {
    case 1:
      return {n("puzzle1") < 1 ? "a1" : ""};
    case 2:
      return {n("puzzle2") < 1 ? "a1" : ""};
    case 3: {
      static const char* const states[] = {"a1", "a2", "a3", "a4"};
      int32_t p = n("puzzle3");
      return {p >= 4 ? "" : states[p < 0 ? 0 : p]};
    }
    case 4:
      if (n("puzzle4a") >= 1 && n("puzzle4b") >= 1) return {""};
      return {n("puzzle4") < 1 ? "a1" : "a2"};
    case 5:
      return {n("puzzle5") < 1 ? "a1" : ""};
    case 6:
      if (n("puzzle6") >= 2) return {""};
      return {n("puzzle6") < 1 ? "a1" : "a2"};
    case 7:
      if (n("puzzle7") >= 2) return {""};
      if (n("puzzle6") < 2) return {"a1", 7};
      if (n("puzzle6a") < 1) return {"a1", 0, true};  // the power-up plays into "a2"
      if (n("puzzle5") < 1) return {"a2", 6};
      return {n("puzzle7") < 1 ? "a3" : "a4"};
    default:
      return {""};
  }
}

// ---- hint rules ----

namespace {

constexpr HintAction glow(int h) {
  return {HintKind::Glow, h, 0, h};
}
constexpr HintAction item(int f) {
  return {HintKind::Item, f, 0, 100 + f};
}
constexpr HintAction drag(int f, int d) {
  return {HintKind::Drag, f, d, 100 + f};
}
constexpr HintAction picture(int p, int key) {
  return {HintKind::Picture, p, 0, key};
}
constexpr HintAction hand(int n) {
  return {HintKind::Hand, n, 0, 0};
}
constexpr HintAction kLeave{HintKind::Leave, 0, 0, 0};
constexpr HintAction kNone{HintKind::None, 0, 0, 0};

using V = const HintView&;
bool always(V) {
  return true;
}
bool guided(V v) {
  return v.guided;
}

// The common block: the Dustbin and the File taken and emptied, the blueprint assembled.
std::vector<HintRule> commonBlock() {
  return {
      {[](V v) { return v.num("puzzle1") < 1; }, glow(1)},
      {[](V v) { return v.num("puzzle2") < 1; }, glow(2)},
      {[](V v) { return v.num("ipuzzle1") < 2; }, item(1)},
      {[](V v) { return v.num("ipuzzle2a") < 1 || v.num("ipuzzle2b") < 1; }, item(2)},
      {[](V v) { return v.num("ipuzzle3") < 2; }, item(4)},
  };
}

std::vector<HintRule> join(std::initializer_list<std::vector<HintRule>> parts) {
  std::vector<HintRule> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const std::map<std::string, std::vector<HintRule>, std::less<>>& table() {
  static const auto t = [] {
    std::map<std::string, std::vector<HintRule>, std::less<>> m;
    const auto C = commonBlock();
    m["main1"] =
        join({C,
              {
                  {[](V v) { return v.num("puzzle3") < 4; }, glow(3)},
                  {[](V v) { return v.num("puzzle4a") < 1 || v.num("puzzle4b") < 1; }, glow(4)},
                  {[](V v) { return v.num("puzzle5") < 1; }, glow(5)},
                  {[](V v) { return v.num("puzzle6") < 2; }, glow(6)},
                  {[](V v) { return v.num("puzzle7") < 2; }, glow(7)},
                  {always, kNone},
              }});
    m["a1"] = {{[](V v) { return v.num("puzzle1") < 1; }, hand(1)}, {always, kLeave}};
    m["a2"] = {{[](V v) { return v.num("puzzle2") < 1; }, hand(2)}, {always, kLeave}};
    m["a3"] =
        join({{
                  {[](V v) { return v.num("puzzle3") < 1; }, hand(3)},
                  {[](V v) { return v.guided && v.num("puzzle1") < 1; }, kLeave},
                  {[](V v) { return v.guided && v.num("puzzle2") < 1; }, kLeave},
              },
              C,
              {
                  {[](V v) { return v.num("puzzle3") < 2 && v.wheels == codeLocks()[0].code; },
                   hand(99)},
                  {[](V v) { return v.num("puzzle3") == 2 && v.wheels == codeLocks()[1].code; },
                   hand(99)},
                  {[](V v) { return v.guided && v.num("puzzle3") < 3; }, kNone},
                  {[](V v) { return v.num("puzzle3") < 2; }, picture(1, 801)},
                  {[](V v) { return v.num("puzzle3") < 3; }, picture(2, 801)},
                  {[](V v) { return v.num("puzzle3") < 4; }, hand(4)},
                  {always, kLeave},
              }});
    m["a4"] = join({{
                        {[](V v) { return v.guided && v.num("puzzle1") < 1; }, kLeave},
                        {[](V v) { return v.guided && v.num("puzzle2") < 1; }, kLeave},
                    },
                    C,
                    {
                        {[](V v) { return v.guided && v.num("puzzle3") < 4; }, kLeave},
                        {[](V v) { return v.num("puzzle3") < 4; }, glow(3)},
                        {[](V v) { return v.num("puzzle4") < 1; }, drag(6, 10)},
                        {[](V v) { return v.num("puzzle4a") < 1; }, hand(5)},
                        {[](V v) { return v.num("puzzle4b") < 1; }, hand(6)},
                        {always, kLeave},
                    }});
    m["a5"] = join({{{guided, kLeave}},
                    C,
                    {
                        {[](V v) { return v.num("puzzle3") < 4; }, glow(3)},
                        {[](V v) { return v.num("puzzle4a") < 1; }, glow(4)},
                        {[](V v) { return v.num("puzzle5") < 1; }, drag(7, 11)},
                        {always, kLeave},
                    }});
    m["a6"] = join({{{guided, kLeave}, {[](V v) { return v.num("puzzle6") < 1; }, hand(7)}},
                    C,
                    {
                        {[](V v) { return v.num("puzzle3") < 4; }, glow(3)},
                        {[](V v) { return v.num("puzzle4b") < 1; }, glow(4)},
                        {[](V v) { return v.num("puzzle6") < 2; }, drag(8, 12)},
                        {always, kNone},
                    }});
    m["a7"] =
        join({{{guided, kLeave}},
              C,
              {
                  {[](V v) { return v.num("puzzle3") < 4; }, glow(3)},
                  {[](V v) { return v.num("puzzle4a") < 1 || v.num("puzzle4b") < 1; }, glow(4)},
                  {[](V v) { return v.num("puzzle5") < 1; }, glow(5)},
                  {[](V v) { return v.num("puzzle6") < 2; }, glow(6)},
                  {[](V v) { return v.num("puzzle7") < 1; }, hand(8)},
                  {[](V v) { return v.num("puzzle7") < 2; }, hand(9)},
                  {always, kNone},
              }});
    m["iner1"] = {{[](V v) { return v.num("ipuzzle1") < 1; }, hand(10)},
                  {[](V v) { return v.num("ipuzzle1") < 2; }, hand(14)},
                  {always, hand(100)}};
    m["iner2"] = {{[](V v) { return v.num("ipuzzle2") < 1; }, hand(15)},
                  {[](V v) { return v.num("ipuzzle2a") < 1; }, hand(16)},
                  {[](V v) { return v.num("ipuzzle2b") < 1; }, hand(17)},
                  {always, hand(100)}};
    m["iner3"] = {
        {[](V v) { return v.inInventory && v.inInventory(3); }, drag(3, 13)},
        {[](V v) { return v.inInventory && v.inInventory(5); }, drag(5, 14)},
        {[](V v) { return v.guided && v.num("puzzle1") < 1; }, kLeave},
        {[](V v) { return v.num("puzzle1") < 1; }, glow(1)},
        {[](V v) { return v.num("ipuzzle1") < 2; }, item(1)},
        {[](V v) { return v.guided && v.num("puzzle2") < 1; }, kLeave},
        {[](V v) { return v.num("puzzle2") < 1; }, glow(2)},
        {[](V v) { return v.num("ipuzzle2b") < 1; }, item(2)},
        {[](V v) { return v.guided && v.num("ipuzzle3") < 2; }, kNone},
        {[](V v) { return v.num("ipuzzle3") < 2; }, picture(3, 803)},
        {guided, hand(100)},
        {always, glow(3)},
    };
    return m;
  }();
  return t;
}

}  // namespace

const std::vector<HintRule>& hintRules(std::string_view context) {
  static const std::vector<HintRule> none;
  auto it = table().find(context);
  return it == table().end() ? none : it->second;
}

HintAction chooseHint(std::string_view context, const HintView& view) {
  for (const auto& r : hintRules(context))
    if (r.holds(view)) return r.action;
  return kNone;
}

// ---- the duel ----

const char* shieldStage(int countt) {
  switch (countt) {
    case 9:
      return "a2";
    case 8:
      return "a3";
    case 7:
      return "a4";
    case 6:
      return "a5";
    default:
      return "";
  }
}

bool DuelTally::hitTaken() {
  if (lost()) return true;  // the loss panel keeps the timer from attacking
  --countt;
  l2 = countt;
  return lost();
}

bool DuelTally::shotS1() {
  if (won()) return true;
  --countt2;
  l1 = countt2;
  return won();
}

void DuelTally::shotS2() {
  if (l1 == 2) l1 = 1;
}

}  // namespace qm::ep1
