// Episode 1's item inspections: the Dustbin and the File are opened for the blueprint's pieces,
// and the blueprint takes two of them and asks for its five parts to be fitted past the walls.
#include "engine/bound.h"
#include "episodes/ep1/rgamecontainer1.h"
#include "runtime/display/stage.h"

namespace qm::ep1 {

namespace {

constexpr int kPieces = 5;
constexpr int kWalls = 4;
constexpr uint32_t kWhite = 16777215;
constexpr int kFitMessage = 5;
constexpr int kMissingMessage = 10;

bool guided(const engine::RoomEngine& e) {
  return e.flag("toturial1") && !e.flag("toturial2");
}

std::string numbered(const char* prefix, int k) {
  return prefix + std::to_string(k);
}

}  // namespace

ClipPtr Rgamecontainer1::inspectionContent() const {
  return gameMc() ? gameMc()->find("panell.mc") : nullptr;
}

// The inspections as rows on the frame's states "iner1".."iner3" (8 to 10), the content `mc`
// their state clip: the engine binds them when the inventory opens one.
std::vector<engine::CloseUpSteps> Rgamecontainer1::inspectionRows() {
  using namespace engine;
  using G = Rgamecontainer1;
  return {
      // The Dustbin: its lid, then the papers inside.
      {8,
       "mc",
       {{"a1", "ipuzzle1", 1, "a2", {tap("t1", "ipuzzle1", "a1")}},
        {"a2", "ipuzzle1", 2, "", {pickup("papers", 3, "ipuzzle1", 2)}}},
       {{"6", "sound7"}}},  // the lid comes off
      // The File: a tap, then two pickups taken in either order.
      {9,
       "mc",
       {{"a1", "ipuzzle2", 1, "a2", {tap("t1", "ipuzzle2", "a1", "sound8")}},
        {"a2", "", 1, "", {pickup("p5", 4, "ipuzzle2a"), pickup("p6", 5, "ipuzzle2b", 1, 2)}}},
       {}},
      // The blueprint: its two pieces placed, the five parts fitted, then done.
      {10,
       "mc",
       {{"a1", "ipuzzle3", 1, "a2", {messageSpot(kMissingMessage), step(&G::blueprintPieces)}},
        {"a2", "ipuzzle3", 2, "a3", {step(&G::fittingPuzzle)}},
        {"a3", "", 1, "", {}}},
       {}},
  };
}

// ---- inspection 3: the blueprint ----

void Rgamecontainer1::missingPieceWords(Clip& blueprint, int missing) {
  engine::withChild(blueprint.find("hit"), "txt", [&](Clip& c) { c.setVisible(missing != 1); });
  engine::withChild(blueprint.find("hit"), "txt1", [&](Clip& c) { c.setVisible(missing == 1); });
}

// A placed piece shows; a missing one sparkles where it belongs.
void Rgamecontainer1::blueprintPieces() {
  ClipPtr mc = inspectionContent();
  if (!mc) return;
  const std::pair<const char*, const char*> places[] = {{"ipuzzle3a", "1"}, {"ipuzzle3b", "2"}};
  for (size_t i = 0; i < 2; ++i) {
    const auto& [field, n] = places[i];
    ClipPtr placed = mc->child(std::string("i") + n);
    if (num(field) >= 1) {
      if (placed) placed->setVisible(true);
      continue;
    }
    if (placed) placed->setVisible(false);
    if (ClipPtr holder = mc->child(std::string("spark") + n); holder && i < sparks.size())
      if (sparks[i]) holder->addChild(sparks[i]);
  }
  missingPieceWords(*mc, (num("ipuzzle3a") < 1) + (num("ipuzzle3b") < 1));
}

void Rgamecontainer1::fittingPuzzle() {
  engine::withChild(inspectionContent(), "cluemov", [&](Clip& c) { c.setVisible(guided(*this)); });
  ballpuz51();
  MFuntxt(kFitMessage);
}

// ---- the fitting puzzle ----

void Rgamecontainer1::ballpuz51() {
  ClipPtr mc = inspectionContent();
  if (!mc) return;
  glow.alpha = 1;
  glow.blurX = glow.blurY = 20;
  glow.color = kWhite;
  glow.inner = true;
  heldPiece_.reset();
  heldNo_ = 0;
  for (int k = 1; k <= kPieces; ++k) {
    engine::withChild(mc, numbered("hit", k), [](Clip& c) { c.setAlpha(0); });
    ClipPtr piece = mc->child(numbered("h", k));
    if (!piece) continue;
    piece->setVisible(true);
    piece->clearFilters();
    std::weak_ptr<Clip> p = piece;
    owned().on(piece, EventType::Press, "numberpuz", engine::bound(this, [p](Rgamecontainer1& e) {
                 if (ClipPtr c = p.lock()) e.numberpuz(c);
               }));
  }
}

void Rgamecontainer1::numberpuz(const ClipPtr& piece) {
  ClipPtr mc = inspectionContent();
  if (!mc || !gameMc() || !context() || !context()->stage) return;
  for (int k = 1; k <= kPieces; ++k)
    engine::withChild(mc, numbered("h", k), [](Clip& c) { c.clearFilters(); });
  heldPiece_ = piece;
  heldNo_ = std::atoi(piece->name().c_str() + 1);
  heldX_ = static_cast<int>(piece->x());
  heldY_ = static_cast<int>(piece->y());
  piece->setFilters({glow});
  context()->stage->startDrag(*piece);
  mc->bringToFront(piece.get());
  auto call = [this](void (Rgamecontainer1::*fn)()) { return engine::bound(this, fn); };
  owned().on(gameMc(), EventType::Release, "numberpuzup", call(&Rgamecontainer1::numberpuzup));
  // A finger that leaves the screen lets go of the piece as a release would.
  owned().on(gameMc(), EventType::PointerLeave, "numberpuzup", call(&Rgamecontainer1::numberpuzup));
  owned().on(gameMc(), EventType::PointerMove, "puz41_moveFun",
             call(&Rgamecontainer1::puz41_moveFun));
  owned().on(gameMc(), EventType::EnterFrame, "numberenter", call(&Rgamecontainer1::numberenter));
}

namespace {

bool touchesWall(const Clip& content, const Clip& piece) {
  for (int k = 1; k <= kWalls; ++k)
    if (ClipPtr v = content.child(numbered("v", k)); v && v->hitTestClip(piece)) return true;
  return false;
}

}  // namespace

void Rgamecontainer1::puz41_moveFun() {
  ClipPtr piece = heldPiece_.lock(), mc = inspectionContent();
  if (!piece || piece->disposed() || !mc || !context() || !context()->stage) return;
  if (context()->stage->dragging() == piece.get() && touchesWall(*mc, *piece))
    context()->stage->stopDrag();
}

void Rgamecontainer1::numberenter() {
  ClipPtr piece = heldPiece_.lock(), mc = inspectionContent();
  if (!piece || piece->disposed() || !mc) {
    owned().off(gameMc(), EventType::EnterFrame, "numberenter");
    return;
  }
  if (!touchesWall(*mc, *piece)) return;
  // Into a wall: the piece goes back where it was taken.
  owned().off(gameMc(), EventType::EnterFrame, "numberenter");
  if (context() && context()->stage) context()->stage->stopDrag();
  piece->setPosition(heldX_, heldY_);
  for (int k = 1; k <= kPieces; ++k)
    engine::withChild(mc, numbered("h", k), [](Clip& c) { c.clearFilters(); });
}

void Rgamecontainer1::dropPiece() {
  owned().off(gameMc(), EventType::EnterFrame, "numberenter");
  owned().off(gameMc(), EventType::Release, "numberpuzup");
  owned().off(gameMc(), EventType::PointerLeave, "numberpuzup");
  if (ClipPtr piece = heldPiece_.lock()) piece->setPosition(heldX_, heldY_);
}

void Rgamecontainer1::numberpuzup() {
  if (context() && context()->stage) context()->stage->stopDrag();
  ClipPtr mc = inspectionContent();
  if (!mc) {
    dropPiece();
    return;
  }
  // Each piece fits its own place only; the first that touches its place is fitted.
  for (int k = 1; k <= kPieces; ++k) {
    ClipPtr piece = mc->child(numbered("h", k)), slot = mc->child(numbered("hit", k));
    ClipPtr target = slot ? slot->child(numbered("s", k)) : nullptr;
    if (!piece || !target || !piece->visible() || !piece->hitTestClip(*target)) continue;
    if (slot->alpha() != 1) {
      playsoundk("sound9");
      slot->setAlpha(1);
      piece->setVisible(false);
    }
    break;
  }
  dropPiece();
  for (int k = 1; k <= kPieces; ++k) {
    ClipPtr slot = mc->child(numbered("hit", k));
    if (!slot || slot->alpha() != 1) return;
  }
  // All five fitted: the blueprint is whole.
  for (int k = 1; k <= kPieces; ++k)
    engine::withChild(mc, numbered("h", k), [&](Clip& c) {
      owned().off(c.shared_from_this(), EventType::Press, "numberpuz");
    });
  owned().off(gameMc(), EventType::PointerMove, "puz41_moveFun");
  heldPiece_.reset();
  allowGuidedHint(false);
  enablefalse();
  GlowVisFalseFun();
  if (num("ipuzzle3") < 2) {
    setNum("ipuzzle3", 2);
    NProgresscheck();
  }
  engine::withChild(gameMc(), "mcHintContainer", [](Clip& c) {
    if (c.visible()) {
      c.setVisible(false);
      c.gotoAndStop(1);
    }
  });
  mc->gotoAndPlay(std::string_view("a2"));
}

}  // namespace qm::ep1
