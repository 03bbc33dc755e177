// Pressing, dragging and dropping items, and the action operations a close-up's state scripts
// wire: drops onto targets and armed taps (wheel locks and keypads are engine/code_lock.cpp).
// Each action writes one progress field and adds one progress step.
#include <algorithm>

#include "engine/bound.h"
#include "engine/closeup_steps.h"
#include "engine/room_engine.h"
#include "runtime/display/stage.h"
#include "shell/app_shell.h"

namespace qm::engine {

// An armed tap; each button's handler holds its own.
struct RoomEngine::TapRecord {
  std::weak_ptr<Clip> clip, button;
  std::string field, label, sound;
  int32_t value = 0;
};

namespace {
constexpr uint32_t kYellow = 16776960;

int slotNumberOf(const Clip& c) {
  const std::string& n = c.name();
  if (n.size() < 2 || n[0] != 'i') return 0;
  try {
    return std::stoi(n.substr(1));
  } catch (...) {
    return 0;
  }
}
// Lifts a slot just above the topmost other slot of its container. The cell strip drawn over the
// row keeps its place, so no pressed slot ever covers the inspect markers.
void raiseAmongSlots(Clip& container, Clip& slotClip) {
  const int at = container.indexOf(&slotClip);
  if (at < 0) return;
  int top = -1;
  for (size_t i = 0; i < container.numChildren(); ++i) {
    ClipPtr c = container.childAt(i);
    if (c.get() != &slotClip && slotNumberOf(*c) != 0) top = static_cast<int>(i);
  }
  if (top < 0) return;
  // The index counts the children once the slot is taken out.
  const int index = (top > at ? top - 1 : top) + 1;
  container.setChildIndex(&slotClip, static_cast<size_t>(index));
}
}  // namespace

// ---- press, drag, release ----

void RoomEngine::downFunAt(Clip& slotClip) {
  const int k = slotNumberOf(slotClip);
  if (k == 0 || !placed(k)) return;
  namedForInspection_ = false;
  GlowVisFalseFun();
  reomvFin = false;
  for (int c = 1; c <= kSlots; ++c) withChild(cell(c), "", [](Clip& x) { x.gotoAndStop(1); });
  ClipPtr s = slot(k);
  if (!s) return;
  globalMc = s;
  clicked = true;
  slotNum = std::to_string(k);
  if (Clip* parent = s->parent()) raiseAmongSlots(*parent, *s);
  const int item = s->state();
  if (mcGamePlayUI) {
    withChild(mcGamePlayUI, "txtobject_mc", [](Clip& c) { c.setVisible(true); });
    withChild(mcGamePlayUI, "txtobject_mc.txtObject", [&](Clip& t) { t.setText(itemName(item)); });
  }
  CFrameL = item;
  glow.color = kYellow;
  withChild(s, "oc", [&](Clip& c) {
    c.gotoAndStop(2);
    c.setFilters({glow});
  });
  if (Invbox) Invbox->gotoAndStop(item);
  const auto& ins = playTables().inspections;
  auto it =
      std::find_if(ins.begin(), ins.end(), [&](const Inspection& i) { return i.item == item; });
  if (it != ins.end()) {
    // An inspection opens over its room in place of any open view; the item stays, highlighted.
    for (int c = 1; c <= kSlots; ++c) withChild(cell(c), "", [](Clip& x) { x.gotoAndStop(1); });
    if (Invbox) Invbox->gotoAndStop(LastFNo);
    clicked = false;
    namedForInspection_ = true;
    clickBoxFNo = item;
    lastobj = "i" + std::to_string(k);
    if (sceneLabel() != playTables().inspectionRoom) gotoScene(playTables().inspectionRoom);
    withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(0.5); });
    if (ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr) {
      panell->setVisible(true);
      panell->gotoAndStop(std::string_view(it->label));
      withChild(panell, "mc", [](Clip& c) { c.clearFilters(); });
    }
    // The inspection's own set-up, else input on; then the rows of the frame's state.
    if (it->setUp)
      it->setUp(*this);
    else
      enabletrue();
    if (ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr)
      bindCloseUpSteps(*this, panell->state());
    GroupObjFun();
    Groupinerfun();
    return;
  }
  if (GetFinNo != 0 && reomvFin1) TYROncompleteFunction();
  startDrag(*s);
  GlowVisFalseFun();
  GroupObjFunNull();
  withChild(s, "oc", [&](Clip& c) {
    c.gotoAndStop(2);
    c.setFilters({glow});
  });
}

// The dragged slot is lifted to the top of the scene, where it stays visible over the open view
// and outside the strip's scroll window, and follows the pointer from there.
void RoomEngine::startDrag(Clip& slotClip) {
  Clip* parent = slotClip.parent();
  if (!parent || !gameMc_ || !context() || !context()->stage) return;
  ClipPtr s = slotClip.shared_from_this();
  dragParent_ = parent->shared_from_this();
  dragIndex_ = static_cast<size_t>(std::max(0, parent->indexOf(&slotClip)));
  const Point at = slotClip.localToStage({0, 0});
  gameMc_->addChild(s);
  const Point local = gameMc_->stageToLocal(at);
  s->setPosition(local.x, local.y);
  context()->stage->startDrag(*s);
  showStackCount(s, false);  // shown again however the drag ends
  if (tables().hintOffWhileDragging)
    owned_.off(mcGamePlayUI ? mcGamePlayUI->child("hint_btn") : nullptr, EventType::Press,
               "BghintFun");
  owned_.on(gameMc_, EventType::EnterFrame, "hitchecksfun", bound(this, &RoomEngine::hitchecksfun));
}

void RoomEngine::endDrag() {
  if (context() && context()->stage) context()->stage->stopDrag();
  showStackCount(globalMc, true);
  owned_.off(gameMc_, EventType::EnterFrame, "hitchecksfun");
  owned_.on(mcGamePlayUI ? mcGamePlayUI->child("hint_btn") : nullptr, EventType::Press, "BghintFun",
            BghintFun);
  clicked = false;
}

void RoomEngine::returnHome(Clip& slotClip) {
  ClipPtr s = slotClip.shared_from_this();
  if (dragParent_ && s->parent() != dragParent_.get())
    dragParent_->addChildAt(s, std::min(dragIndex_, dragParent_->numChildren()));
  dragParent_.reset();
  const int k = slotNumberOf(slotClip);
  if (k >= 1 && k < static_cast<int>(posXarray.size())) s->setPosition(posXarray[k], posYarray[k]);
}

void RoomEngine::hitchecksfun() {
  if (!clicked || !globalMc || !mcGamePlayUI) return;
  bool cancel = false;
  for (const char* n : {"hit1", "hit2", "hit3"})
    if (ClipPtr h = mcGamePlayUI->child(n); h && h->hitTestClip(*globalMc)) cancel = true;
  if (ClipPtr h4 = mcGamePlayUI->child("hit4"))
    if (ClipPtr mj = globalMc->child("mj"); mj && h4->hitTestClip(*mj)) cancel = true;
  if (cancel) cancelDrag();
}

void RoomEngine::cancelDrag() {
  if (!clicked || !globalMc) return;
  endDrag();
  returnHome(*globalMc);
}

void RoomEngine::upFunLeave() {
  if (!clicked) return;
  cancelDrag();
  hintnewvar = true;
}

void RoomEngine::upFunRelease() {
  if (!clicked || !globalMc) {
    // The name shows only as long as the press: on a touch screen the finger never moves off
    // the slot, so the lift ends it, or it would stay over the inspection's title.
    if (namedForInspection_)
      withChild(mcGamePlayUI, "txtobject_mc", [](Clip& c) { c.setVisible(false); });
    namedForInspection_ = false;
    return;
  }
  withChild(mcGamePlayUI, "txtobject_mc", [](Clip& c) { c.setVisible(false); });
  hmc = globalMc;
  withChild(hmc, "oc", [](Clip& c) {
    c.gotoAndStop(1);
    c.clearFilters();
  });
  hintnewvar = true;
  endDrag();
  // The rules test the item where it was released, before it goes home.
  // With no close-up open, the rules of no view (the scene's own objects) are tried.
  ClipPtr panell = gameMc_ ? gameMc_->child("panell") : nullptr;
  const std::string view = panell && panell->visible() ? panell->currentLabel() : std::string();
  // A close-up written as rows takes its drops first.
  const bool byRows = dropByCloseUpSteps(*this);
  if (!byRows && (!view.empty() || !(panell && panell->visible()))) {
    for (const auto& d : playTables().drops)
      if (d.view == view && d.rule.holds && d.rule.holds(*this)) {
        if (d.rule.act) d.rule.act(*this);
        break;
      }
  }
  returnHome(*hmc);
  GroupObjFun();
  Groupinerfun();
}

// ---- drops ----

bool RoomEngine::objectHitFunction(int item, const std::string& field, const ClipPtr& check,
                                   const ClipPtr& playClip, const std::string& label,
                                   const std::string& sound, int32_t value) {
  hintnewvar = false;
  GlowVisFalseFun();
  const int32_t stored = value + 1;
  ClipPtr mj = hmc ? hmc->child("mj") : nullptr;
  if (CFrameL != item || !playClip || playClip->currentLabel() != label || !check || !mj ||
      !check->hitTestClip(*mj))
    return false;
  invdis();
  GlowVisFalseFun();
  enablefalse();
  if (const int k = std::atoi(slotNum.c_str()); k >= 1) setSlot(k, 0);
  if (!sound.empty()) playsoundk(sound);
  setNum(field, stored);
  playClip->gotoAndPlay(std::string_view(label));
  NProgresscheck();
  if (Invbox) Invbox->gotoAndStop(LastFNo);
  reomvFin1 = false;
  visiblefalse(item);
  rearrange();
  GroupObjFun();
  Groupinerfun();
  // Input stays off until the state script at the end of the play clip's animation.
  return true;
}

// ---- armed taps ----

void RoomEngine::Click_Movefun(const ClipPtr& clip, const ClipPtr& button, const std::string& field,
                               const std::string& label, const std::string& sound, int32_t value) {
  if (!clip || !button) return;
  auto r = std::make_shared<TapRecord>(TapRecord{clip, button, field, label, sound, value + 1});
  tap_ = r;
  clip->setHandCursor(true);
  button->setHandCursor(true);
  owned_.on(button, EventType::Press, "Movieclip_clk_fun",
            bound(this, &RoomEngine::tapMovieclip, r));
}

void RoomEngine::tapMovieclip(const std::shared_ptr<TapRecord>& r) {
  ClipPtr c = r->clip.lock(), b = r->button.lock();
  if (!r->sound.empty()) playsoundk(r->sound);
  enablefalse();
  hintnewvar = false;
  setNum(r->field, r->value);
  GlowVisFalseFun();
  if (b) {
    owned_.off(b, EventType::Press, "Movieclip_clk_fun");
    b->setHandCursor(false);
  }
  if (c) c->gotoAndPlay(std::string_view(r->label));
  NProgresscheck();
}

}  // namespace qm::engine
