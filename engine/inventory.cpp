// The inventory strip: 34 fixed slot clips whose states are the items they hold, kept in order
// without gaps, saved as `invFrameHint`, scrolled through the scroll bar control.
#include <algorithm>
#include <cmath>

#include "engine/bound.h"
#include "engine/room_engine.h"
#include "runtime/display/scroll_bar.h"
#include "runtime/display/stage.h"
#include "shell/app_shell.h"

namespace qm::engine {

namespace {

// The strip's layout in its container: slot k's home and cell k's place.
double slotX(int k) {
  return -37 + 90.0 * k;
}
constexpr double kSlotY = 66, kCellY = 25;
double cellX(int k) {
  return -10 + 90.0 * k;
}
// The row's visible length when the strip window has no scroll window of its own.
constexpr double kViewLength = 580;

}  // namespace

const PlayTables& RoomEngine::playTables() const {
  static const PlayTables none;
  return none;
}

std::string RoomEngine::itemName(int item) const {
  const auto& t = playTables();
  if (!t.itemName) return "";
  return t.itemName(shell() ? shell()->str3 : 1, item);
}

ClipPtr RoomEngine::slot(int k) const {
  if (k < 1 || k > kSlots) return nullptr;
  if (ClipPtr c = slotRefs_[k].lock(); c && !c->disposed()) return c;
  return mcContent ? mcContent->find("mcContainer.i" + std::to_string(k)) : nullptr;
}

ClipPtr RoomEngine::cell(int k) const {
  return invUI_mc ? invUI_mc->child("cell" + std::to_string(k)) : nullptr;
}

std::vector<int> RoomEngine::stripItems() const {
  std::vector<int> out;
  for (int k = 1; k <= kSlots; ++k)
    if (placed_[k])
      if (ClipPtr s = slot(k)) out.push_back(s->state());
  return out;
}

void RoomEngine::clearSlotKey(int k) {
  if (sharedobj.data) sharedobj.data->set("inven" + std::to_string(k), Value(makeArray()));
}

// Item 0 frees the slot: hidden, at the empty state, its cell still.
void RoomEngine::setSlot(int k, int item) {
  ClipPtr s = slot(k);
  if (!s) return;
  placed_[k] = item > 0;
  s->gotoAndStop(item > 0 ? item : LastFNo);
  s->setVisible(item > 0);
  if (ClipPtr c = cell(k)) c->gotoAndStop(1);
}

void RoomEngine::hideinventary() {
  posXarray.assign(1, 0);
  posYarray.assign(1, 0);
  ClipPtr container = mcContent ? mcContent->child("mcContainer") : nullptr;
  if (container) container->setPosition(0, 0);
  const bool newGame = !sharedobj.data || !sharedobj.data->has("saved");
  for (int k = 1; k <= kSlots; ++k) {
    ClipPtr s = container ? container->child("i" + std::to_string(k)) : nullptr;
    slotRefs_[k] = s;
    if (newGame) clearSlotKey(k);
    setSlot(k, 0);
    if (!newGame && invFrameHint && static_cast<int>(invFrameHint->size()) >= k) {
      const int item = (*invFrameHint)[k - 1].toInt();
      if (item > 0) setSlot(k, item);
    }
  }
  // The shell binds these again after a pause; they reach this engine only while it lives.
  downFun = bound(this, [](RoomEngine& e, const Event& ev) {
    if (ev.currentTarget) e.downFunAt(*ev.currentTarget);
  });
  upFun = bound(this, &RoomEngine::upFunRelease);
  upFun1 = bound(this, &RoomEngine::upFunLeave);
  for (int k = 1; k <= kSlots; ++k) {
    ClipPtr s = slot(k);
    if (!s) continue;
    // A press lands on the slot itself, never on its picture or drop point.
    s->setInputEnabled(true);
    s->setChildInputEnabled(false);
    s->setPosition(slotX(k), kSlotY);
    if (ClipPtr c = cell(k)) {
      c->setPosition(cellX(k), kCellY);
      c->stop();
    }
    owned_.on(s, EventType::Press, "downFun", downFun);
    // Pointing at a held item names it, as a press does (a desktop pointer can hover).
    owned_.on(s, EventType::PointerOver, "mouseOver", bound(this, [k](RoomEngine& e) {
                if (e.clicked || !e.placed(k) || !e.mcGamePlayUI) return;
                const std::string name = e.itemName(e.slot(k)->state());
                if (name.empty()) return;
                withChild(e.mcGamePlayUI, "txtobject_mc", [](Clip& c) { c.setVisible(true); });
                withChild(e.mcGamePlayUI, "txtobject_mc.txtObject",
                          [&](Clip& t) { t.setText(name); });
              }));
    owned_.on(s, EventType::PointerOut, "mouseOut", bound(this, [](RoomEngine& e) {
                withChild(e.mcGamePlayUI, "txtobject_mc", [](Clip& c) { c.setVisible(false); });
              }));
    withChild(s, "oc", [](Clip& c) {
      c.gotoAndStop(1);
      c.clearFilters();
    });
    posXarray.push_back(s->x());
    posYarray.push_back(s->y());
  }
  owned_.on(gameMc_, EventType::PointerLeave, "upFun1", upFun1);
  owned_.on(gameMc_, EventType::Release, "upFun", upFun);
  GroupObjFun();
  Groupinerfun();
}

void RoomEngine::layoutInventory() {
  hideinventary();
}

// ---- scrolling ----

void RoomEngine::buildScrollbar() {
  ScrollbarContentExampleView();
}

void RoomEngine::ScrollbarContentExampleView() {
  if (!shell() || !gameMc_) return;
  ClipPtr art = gameMc_->find("_mcScrollbar");
  if (!art) return;
  if (!scrollBar_ || scrollBar_->disposed()) {
    scrollBar_ = std::dynamic_pointer_cast<ScrollBar>(shell()->getClass("Scrollbar"));
    if (!scrollBar_) return;
    scrollBar_->setName("scrollControl");
    addChild(scrollBar_);
  }
  scrollBar_->init(art, bound(this, &RoomEngine::update));
  // One arrow press moves the row by one slot.
  const double range = std::abs(scrollTarget(1));
  if (range > 0) scrollBar_->setArrowStep(std::min(1.0, 90.0 / range));
  mcScrollbar = art;
}

// The row runs along the container's x axis; a container turned a quarter turn lays it along
// its parent's y axis, as the design has it, and the scroll follows whichever it is. The visible
// length is the strip window's scroll window when it has one.
double RoomEngine::scrollTarget(double p) const {
  ClipPtr container = mcContent ? mcContent->child("mcContainer") : nullptr;
  if (!container) return 0;
  const bool alongY = std::abs(std::remainder(container->rotation(), 180.0)) > 45;
  const Rect b = container->localMatrix().apply(container->localBounds());
  const double length = alongY ? b.h : b.w;
  double view = kViewLength;
  if (const auto& w = mcContent->window()) view = alongY ? w->h : w->w;
  const double target = -(length - view) * std::clamp(p, 0.0, 1.0);
  return std::min(0.0, std::floor(target + 0.5));
}

void RoomEngine::update(double p) {
  if (pausevar) return;
  ClipPtr container = mcContent ? mcContent->child("mcContainer") : nullptr;
  if (!container) return;
  const bool alongY = std::abs(std::remainder(container->rotation(), 180.0)) > 45;
  owned_.tween(container, alongY ? TweenProp::Y : TweenProp::X, scrollTarget(p), 0.5, Ease::ExpoOut,
               bound(this, &RoomEngine::OncompleteFunctionend));
}

void RoomEngine::OncompleteFunctionend() {
  if (reomvFin) InventoryDisplay();
  hintnewvar = true;
}

void RoomEngine::scrollToSlot(int k) {
  if (k < 1 || k > kSlots) return;
  const double range = std::abs(scrollTarget(1));
  const double p = range > 0 ? std::clamp(90.0 * (k - 1) / range, 0.0, 1.0) : 0;
  if (scrollBar_) scrollBar_->setScrollPosition(p);
  update(p);
}

// ---- queries ----

int RoomEngine::checkEmpyplace() const {
  for (int k = 1; k <= kSlots; ++k)
    if (!placed_[k]) return k;
  return 0;
}

int RoomEngine::checkEmpyplace1() const {
  for (int k = 1; k <= kSlots; ++k)
    if (placed_[k]) return k;
  return 0;
}

int RoomEngine::checkGroupplace(int item) {
  for (int k = 1; k <= kSlots; ++k) {
    ClipPtr s = slot(k);
    if (s && s->visible() && s->state() == item) {
      mcObj = s;
      return k;
    }
  }
  return 0;
}

void RoomEngine::GetLastBox() {
  for (int k = 1; k <= kSlots; ++k) {
    ClipPtr s = slot(k);
    if (s && s->state() == clickBoxFNo) {
      globalMc = s;
      lastobj = "i" + std::to_string(k);
      return;
    }
  }
}

void RoomEngine::invdis() {
  for (int k = kSlots; k >= 1; --k) {
    ClipPtr s = slot(k);
    if (s && s->state() == CFrameL) {
      slotNum = std::to_string(k);
      return;
    }
  }
}

// ---- changes ----

void RoomEngine::Goreverse() {
  for (int k = kSlots; k >= 1; --k) {
    if (!placed_[k]) continue;
    ClipPtr from = slot(k);
    if (k < kSlots) {
      if (ClipPtr to = slot(k + 1); to && from) {
        placed_[k + 1] = true;
        to->gotoAndStop(from->state());
        to->setVisible(from->visible());
        withChild(to, "oc", [](Clip& c) {
          c.gotoAndStop(1);
          c.clearFilters();
        });
      }
    }
    // Slot 34's item has no slot after it; a full strip never shifts (the pickup is refused).
    NewClickFun();
    setSlot(k, 0);
  }
  // The markers move with the items at once, not when the flying pickup lands.
  GroupObjFun();
  Groupinerfun();
}

void RoomEngine::visibletrue(int item) {
  for (int k = 1; k <= kSlots; ++k)
    if (ClipPtr s = slot(k); s && s->visible() && s->state() == item) return;
  const int k = checkEmpyplace();
  if (k == 0) return;
  setSlot(k, item);
  rearrange();
}

void RoomEngine::visiblefalse(int item) {
  for (int k = 1; k <= kSlots; ++k) {
    ClipPtr s = slot(k);
    if (s && placed_[k] && s->state() == item) {
      setSlot(k, 0);
      rearrange();
      return;
    }
  }
}

void RoomEngine::rearrange() {
  hintnewvar = false;
  if (invFrameHint) invFrameHint->clear();
  for (int k = 1; k < kSlots; ++k) {
    if (placed_[k]) continue;
    if (!placed_[k + 1]) break;
    ClipPtr from = slot(k + 1);
    setSlot(k, from ? from->state() : 0);
    setSlot(k + 1, 0);
    Groupinerfun();
    GroupObjFun();
    NewClickFun();
  }
  restore();
  GroupObjFun();
  Groupinerfun();
  NewClickFun();
  emptyHeldBoxOfGone();
}

// The box stands beside the strip: a scene that puts the strip away (a story scene, a board)
// puts the box away with it.
void RoomEngine::heldBoxBesideStrip() {
  if (Invbox && mcContent && !mcContent->visible()) Invbox->setVisible(false);
}

// The held-item box names the item in hand; once that item has left the strip, whatever took
// it (a drop, a rule, a stack used up), the box shows none.
void RoomEngine::emptyHeldBoxOfGone() {
  if (!Invbox || Invbox->state() == LastFNo) return;
  const int shown = Invbox->state();
  for (int k = 1; k <= kSlots; ++k)
    if (ClipPtr s = slot(k); s && placed_[k] && s->state() == shown) return;
  Invbox->gotoAndStop(LastFNo);
}

void RoomEngine::SetFrame() {
  invFrameHint = makeArray();
  for (int k = 1; k <= kSlots; ++k)
    if (placed_[k])
      if (ClipPtr s = slot(k)) invFrameHint->push_back(Value(s->state()));
  // The record holds a copy: later changes of the field are saved by the next rebuild only.
  if (sharedobj.data) sharedobj.data->set("invFrameHint", Value(makeArray(*invFrameHint)));
}

void RoomEngine::restore() {
  SetFrame();
  for (int k = 1; k <= kSlots; ++k)
    if (!placed_[k]) clearSlotKey(k);
}

void RoomEngine::NewClickFun() {
  for (int k = 1; k <= kSlots; ++k)
    withChild(slot(k), "oc", [](Clip& c) {
      c.gotoAndStop(1);
      c.clearFilters();
    });
}

// ---- stacked items ----

const EpisodeTables::Stack* RoomEngine::stackOf(int item) const {
  for (const auto& st : tables().stacks)
    if (st.item == item && item > 0) return &st;
  return nullptr;
}

int32_t RoomEngine::stackCount(int item) const {
  const auto* st = stackOf(item);
  return st ? num(st->countKey) : 0;
}

void RoomEngine::GroupObjFun() {
  if (tables().stacks.empty()) return;
  for (int k = 1; k <= kSlots; ++k) {
    ClipPtr s = slot(k);
    if (!s || !placed_[k]) continue;
    if (const auto* st = stackOf(s->state()))
      withChild(s, "txt", [&](Clip& t) { t.setText(std::to_string(num(st->countKey))); });
  }
}

void RoomEngine::showStackCount(const ClipPtr& slotClip, bool shown) {
  if (slotClip && stackOf(slotClip->state()))
    withChild(slotClip, "txt", [&](Clip& t) { t.setVisible(shown); });
}

void RoomEngine::useOne(int item) {
  const auto* st = stackOf(item);
  if (!st) return;
  const int32_t left = num(st->countKey) - 1;
  setNum(st->countKey, left);
  if (left <= 0)
    for (int k = 1; k <= kSlots; ++k)
      if (ClipPtr s = slot(k); s && placed_[k] && s->state() == item) {
        setSlot(k, 0);
        break;
      }
  rearrange();
  GroupObjFun();
}

void RoomEngine::Groupinerfun() {
  const auto& ins = playTables().inspections;
  for (int k = 1; k <= kSlots; ++k) {
    ClipPtr s = slot(k);
    const int item = s && placed_[k] ? s->state() : 0;
    const bool inspectable =
        std::any_of(ins.begin(), ins.end(), [&](const Inspection& i) { return i.item == item; });
    withChild(cell(k), "mc", [&](Clip& c) { c.setVisible(inspectable); });
  }
}

}  // namespace qm::engine
