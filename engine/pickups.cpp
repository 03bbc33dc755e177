// Pickups: an armed object gives its item once; the item is shown with its name, waits, flies
// into slot 1 and lands with its progress step. Input is off from the tap to the landing.
#include "engine/bound.h"
#include "engine/room_engine.h"
#include "runtime/display/scroll_bar.h"
#include "shell/app_shell.h"

namespace qm::engine {

// One arming record. Each armed clip's handler holds its own, so re-arming a record on another
// clip never changes what an earlier clip, still armed, gives.
struct RoomEngine::Pickup {
  int record = 1;
  std::weak_ptr<Clip> clip;
  int item = 0;
  std::string field;
  int32_t value = 0;
};

namespace {
const char* const kTapIds[] = {"",
                               "object_takenfunfalse",
                               "object_takenfunfalse22",
                               "object_takenfunfalse33",
                               "object_takenfunfalse44",
                               "object_takenfunfalse55"};
constexpr int kHoldMs = 1000;
constexpr double kShowSeconds = 0.1, kFlySeconds = 0.2;
}  // namespace

void RoomEngine::armPickup(int record, const ClipPtr& clip, int item, const std::string& field,
                           int32_t value) {
  if (!clip || record < 1 || record > 5) return;
  auto p = std::make_shared<Pickup>();
  p->record = record;
  p->clip = clip;
  p->item = item;
  p->field = field;
  p->value = value;
  pickups_[record] = p;
  if (record == 5) setFlag("collected1", true);
  clip->setHandCursor(true);
  clip->setInputEnabled(true);
  std::weak_ptr<Clip> weakClip = clip;
  owned_.on(clip, EventType::Press, kTapIds[record], bound(this, [weakClip, p](RoomEngine& e) {
              if (ClipPtr c = weakClip.lock()) e.tapPickup(p, c);
            }));
}

void RoomEngine::object_takenfun(const ClipPtr& c, int item, const std::string& f, int32_t v) {
  armPickup(1, c, item, f, v);
}
void RoomEngine::object_takenfun2(const ClipPtr& c, int item, const std::string& f, int32_t v) {
  armPickup(2, c, item, f, v);
}
void RoomEngine::object_takenfun3(const ClipPtr& c, int item, const std::string& f, int32_t v) {
  armPickup(3, c, item, f, v);
}
void RoomEngine::object_takenfun4(const ClipPtr& c, int item, const std::string& f, int32_t v) {
  armPickup(4, c, item, f, v);
}
void RoomEngine::object_takenfun5(const ClipPtr& c, int item, const std::string& f, int32_t v) {
  armPickup(5, c, item, f, v);
}

void RoomEngine::tapPickup(const std::shared_ptr<Pickup>& p, const ClipPtr& clip) {
  // A full strip has no slot for the item: the object stays where it is, still armed.
  if (flying_ || checkEmpyplace() == 0) return;
  if (p->record != 5) playsound("Minventory");
  GlowVisFalseFun();
  clip->setVisible(false);
  owned_.off(clip, EventType::Press, kTapIds[p->record]);
  clip->setHandCursor(false);
  // An episode may count the step at the tap, before the flight; the landing then counts none.
  const auto counts = tables().pickupSteps[p->record];
  if (counts == EpisodeTables::PickupStep::AtTap) NProgresscheck();
  clickFunction(p->item, p->field, p->value, counts == EpisodeTables::PickupStep::AtLanding);
  if (p->record != 5) GlowObjFlash();  // over the item that starts to fly
}

void RoomEngine::clickFunction(int item, const std::string& field, int32_t value, bool countsStep) {
  if (!gameMc_) return;
  ClipPtr flight = gameMc_->find("_tween12");
  if (!flight) return;
  landingSteps_ = countsStep;
  enablefalse();
  flying_ = true;
  const int32_t stored = value + 1;
  flight->setSubtreeInput(false);
  flight->setVisible(true);
  flight->gotoAndStop(item);
  ClipPtr show = gameMc_->child("p_mc");
  ClipPtr entry = gameMc_->child("pobjMc");
  if (show) flight->setPosition(show->x(), show->y());
  gameMc_->addChild(flight);  // above any open close-up
  withChild(flight, "oc", [](Clip& c) { c.setScale(1); });
  hintnewvar = false;
  NewClickFun();
  if (tweenbox) {
    if (ClipPtr holder = flight->child("invboxm")) holder->addChild(tweenbox);
    tweenbox->setVisible(true);
    withChild(tweenbox, "txtObject1", [&](Clip& t) { t.setText(itemName(item)); });
    if (tables().nameBoxSpark) tweenanimation(tweenbox, 2);
  }
  // A stacked item already held flies straight onto its slot; with no slot showing it, it takes
  // a new one as any item does.
  if (stackCount(item) >= 1)
    if (const int held = checkGroupplace(item)) {
      topUp(held, item, field, stored);
      return;
    }
  if (checkEmpyplace1() != 0) Goreverse();
  if (ClipPtr container = mcContent ? mcContent->child("mcContainer") : nullptr)
    container->setPosition(0, 0);
  if (scrollBar_) scrollBar_->reset();
  const int landing = checkEmpyplace();
  playsound("Mobjnappear");
  const double sx = show ? show->x() : flight->x(), sy = show ? show->y() : flight->y();
  owned_.tween(flight, TweenProp::Y, sy, kShowSeconds, Ease::QuadOut, {});
  owned_.tween(
      flight, TweenProp::X, sx, kShowSeconds, Ease::QuadOut, bound(this, [=](RoomEngine& e) {
        // The presentation: the name again from what the flight shows, then a second's hold.
        if (e.tweenbox)
          withChild(e.tweenbox, "txtObject1",
                    [&](Clip& t) { t.setText(e.itemName(flight->state())); });
        e.Groupinerfun();
        e.GroupObjFun();
        e.owned_.after(kHoldMs, e, bound(&e, [=](RoomEngine& e2) {
                         e2.playsound("Mitemcollect");
                         if (e2.tweenbox) {
                           if (e2.tables().nameBoxSpark) e2.tweenanimation(e2.tweenbox, 1);
                           e2.tweenbox->setVisible(false);
                         }
                         withChild(flight, "oc", [](Clip& c) {
                           c.setWidth(50);
                           c.setHeight(50);
                         });
                         const double ex = entry ? entry->x() : flight->x(),
                                      ey = entry ? entry->y() : flight->y();
                         e2.owned_.tween(flight, TweenProp::Y, ey, kFlySeconds, Ease::QuadOut, {});
                         e2.owned_.tween(flight, TweenProp::X, ex, kFlySeconds, Ease::QuadOut,
                                         bound(&e2, [=](RoomEngine& e3) {
                                           e3.setNum(field, stored);
                                           e3.land(landing, item, field);
                                         }));
                       }));
      }));
}

// The top-up: the name goes at once, the item flies 0.2 s onto the slot holding its kind, the
// count rises and the slot settles back to its size before the episode's rules and the step.
void RoomEngine::topUp(int slotNo, int item, const std::string& field, int32_t stored) {
  ClipPtr flight = gameMc_ ? gameMc_->find("_tween12") : nullptr;
  ClipPtr target = slot(slotNo);
  if (!flight || !target) return;
  playsound("Mitemcollect");
  if (tweenbox) {
    if (tables().nameBoxSpark) tweenanimation(tweenbox, 1);
    tweenbox->setVisible(false);
  }
  Point to{flight->x(), flight->y()};
  if (Clip* parent = flight->parent()) to = parent->stageToLocal(target->localToStage({0, 0}));
  std::weak_ptr<Clip> weakSlot = target;
  owned_.tween(flight, TweenProp::Y, to.y, kFlySeconds, Ease::QuadOut, {});
  owned_.tween(flight, TweenProp::X, to.x, kFlySeconds, Ease::QuadOut,
               bound(this, [=](RoomEngine& e) {
                 ClipPtr s = weakSlot.lock();
                 if (!s) return;
                 e.setSlot(slotNo, item);
                 e.setNum(field, stored);
                 flight->setVisible(false);
                 if (const auto* st = e.stackOf(item))
                   e.setNum(st->countKey, e.num(st->countKey) + 1);
                 e.GroupObjFun();
                 if (e.sharedobj.data) e.sharedobj.data->set("saved", Value("saved"));
                 e.owned_.tween(s, TweenProp::Scale, 1, kFlySeconds, Ease::QuadOut,
                                bound(&e, [](RoomEngine& e2) {
                                  e2.flying_ = false;
                                  e2.afterLanding();
                                }));
               }));
}

void RoomEngine::land(int slotNo, int item, const std::string& field) {
  (void)field;  // written with its value just before the landing
  setSlot(slotNo, item);
  if (const auto* st = stackOf(item)) setNum(st->countKey, num(st->countKey) + 1);
  if (sharedobj.data && slotNo >= 1)
    sharedobj.data->set("inven" + std::to_string(slotNo),
                        Value(makeArray({Value(true), Value(true), Value(item),
                                         Value("i" + std::to_string(item))})));
  if (ClipPtr flight = gameMc_ ? gameMc_->find("_tween12") : nullptr) {
    flight->setVisible(false);
    // Out of the scene's reach until the next pickup; it stays the scene's child so its name
    // keeps finding it.
  }
  if (sharedobj.data) sharedobj.data->set("saved", Value("saved"));
  SetFrame();
  GroupObjFun();
  flying_ = false;
  afterLanding();
}

// After the landing: input back, the episode's rules, one progress step (unless the tap counted
// it or the pickup counts none).
void RoomEngine::afterLanding() {
  enabletrue();
  hintnewvar = true;
  NewClickFun();
  for (const auto& r : playTables().afterPickup)
    if (r.holds && r.holds(*this) && r.act) r.act(*this);
  if (landingSteps_) NProgresscheck();
  landingSteps_ = true;
  GroupObjFun();
  Groupinerfun();
}

}  // namespace qm::engine
