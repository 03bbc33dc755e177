// The four puzzles of episode 2's close-ups on their clips: the slide puzzle of a4, the swap
// puzzle of a5, the disc pairs of a13 and the lamp code of a15. Their rules are ep2_rules; here
// each tap is shown, animated and checked. Input is off while anything moves.
#include "engine/bound.h"
#include "episodes/ep2/rgamecontainer2.h"
#include "runtime/player/player.h"

namespace qm::ep2 {

namespace {

GlowFilter glowOf(uint32_t color, double blur, bool inner) {
  GlowFilter g;
  g.color = color;
  g.alpha = 1;
  g.blurX = g.blurY = blur;
  g.strength = 1;
  g.inner = inner;
  return g;
}

// Two cells or tiles move together for one of these times, and input comes back when their last
// tween ends.
constexpr double kSlideSeconds = 0.5, kSwapSeconds = 0.7, kTurnSeconds = 1.0;

}  // namespace

// ---- a4: the slide-into-column puzzle ----

namespace {
ClipPtr board4(const ClipPtr& sc) {
  return sc ? sc->child("puz4") : nullptr;
}
}  // namespace

// Puts the a4 board back to its starting cells and wires the bottom row. The cells must be at rest
// when this runs, because their x is stored as the home that ttweenEndFun1() returns them to.
void Rgamecontainer2::fun4() {
  ClipPtr board = board4(closeUpClip(4));
  if (!board) return;
  board->stop();
  myGlow4 = glowOf(0xFFFFFF, 20, false);
  slide4.reset();
  for (int k = 1; k <= 12; ++k) {
    ClipPtr c = board->child("a" + std::to_string(k));
    if (!c) continue;
    c->gotoAndStop(slide4.cell[k]);
    c->clearFilters();
    c->setHandCursor(k >= 7);
    homes4_[k] = c->x();
    // Only the bottom cells listen, matching the 7 to 12 range that SlidePuzzle::tap() accepts.
    if (k >= 7)
      owned().on(c, EventType::Press, "puz4fun", engine::bound(this, &Rgamecontainer2::puz4fun, k));
  }
}

void Rgamecontainer2::puz4fun(int k) {
  ClipPtr board = board4(closeUpClip(4));
  if (!board) return;
  playsoundk("sound4");
  auto cellClip = [&](int n) { return board->child("a" + std::to_string(n)); };
  auto unmarkAll = [&] {
    for (int n = 1; n <= 12; ++n)
      if (ClipPtr c = cellClip(n)) c->clearFilters();
  };
  // For a move the rules still hold the old cells until ttweenEndFun1() runs; only the clips
  // travel meanwhile.
  const SlidePuzzle::Result r = slide4.tap(k);
  using T = SlidePuzzle::Tap;
  if (r.what == T::Select) {
    unmarkAll();
    if (ClipPtr c = cellClip(k)) c->setFilters({myGlow4});
  } else if (r.what == T::Deselect) {
    // Only the glow goes. The rules keep the selection, so a tap on an empty neighbour still
    // starts a move.
    unmarkAll();
  } else if (r.what == T::Move) {
    ClipPtr a = cellClip(r.from), b = cellClip(r.to);
    // This test has to come before enablefalse(): without both clips no tween would end, and input
    // would stay off.
    if (!a || !b) return;
    b->setFilters({myGlow4});
    enablefalse();
    playsoundk("sswap");
    // Both cells slide to each other's place; the second end finishes the move.
    const double ax = a->x(), bx = b->x();
    // The counter is shared so that both tweens count in one place; whichever ends second finishes
    // the move.
    auto ends = std::make_shared<int>(0);
    auto done = engine::bound(this, [ends, from = r.from, to = r.to](Rgamecontainer2& e) {
      if (++*ends == 2) e.ttweenEndFun1(from, to);
    });
    owned().tween(a, TweenProp::X, bx, kSlideSeconds, Ease::QuadOut, done);
    owned().tween(b, TweenProp::X, ax, kSlideSeconds, Ease::QuadOut, done);
  }
}

void Rgamecontainer2::ttweenEndFun1(int from, int to) {
  ClipPtr sc = closeUpClip(4);
  ClipPtr board = board4(sc);
  if (!board) return;
  auto cellClip = [&](int n) { return board->child("a" + std::to_string(n)); };
  // The clips go home and the symbols change place by frame instead, so clip n keeps standing for
  // cell n. Without this, the next move would start from swapped positions.
  if (ClipPtr a = cellClip(from)) a->setX(homes4_[from]);
  if (ClipPtr b = cellClip(to)) b->setX(homes4_[to]);
  slide4.finishMove(from, to);
  enabletrue();
  // checkwheel4: the column check, then the board shows the cells' states.
  const bool solved = slide4.checkColumns();
  // Drawn after the column check, so a matched pair vanishes and the next one appears in the same
  // step as the end of the slide.
  for (int n = 1; n <= 12; ++n)
    if (ClipPtr c = cellClip(n)) c->gotoAndStop(slide4.cell[n]);
  // The moved symbol can be gone only if a column matched. Cell 12 then holds a new symbol, but
  // its clip can still carry the glow from when the last one was selected there.
  if (slide4.cell[to] == SlidePuzzle::kEmpty)
    if (ClipPtr c = cellClip(12)) c->clearFilters();
  if (solved) {
    // At 2 the a4 hint stops showing its picture, but kRoom1Steps asks for 3, so hints in later
    // close-ups still lead back here.
    setNum("puzzle4", 2);
    playsoundk("sswap");
    // sc cannot be null here, since the board was found through it.
    sc->gotoAndStop(std::string_view("a3"));
  }
}

// ---- a5: the six-tile swap puzzle ----

namespace {
ClipPtr board5(const ClipPtr& sc) {
  return sc ? sc->child("puz") : nullptr;
}
}  // namespace

void Rgamecontainer2::fun5a() {
  ClipPtr board = board5(closeUpClip(5));
  if (!board) return;
  MFuntxt(22);
  glow12 = glowOf(0xFFFF00, 20, true);
  swap5.reset();
  for (int k = 1; k <= 6; ++k) {
    ClipPtr t = board->child("n" + std::to_string(k));
    if (!t) continue;
    t->gotoAndStop(swap5.tile[k]);
    t->setHandCursor(true);
    t->clearFilters();
    // Both coordinates are kept because a swap tweens x and y; the tiles must be at rest here.
    homes5_[k] = {t->x(), t->y()};
    owned().on(t, EventType::Press, "fun5", engine::bound(this, &Rgamecontainer2::fun5, k));
  }
  enabletrue();
}

void Rgamecontainer2::fun5(int k) {
  ClipPtr board = board5(closeUpClip(5));
  if (!board) return;
  playsoundk("dclk");
  auto tile = [&](int n) { return board->child("n" + std::to_string(n)); };
  const SwapPuzzle::Result r = swap5.tap(k);
  using T = SwapPuzzle::Tap;
  if (r.what == T::Picked) {
    if (ClipPtr t = tile(k)) t->setFilters({glow12});  // addFilter
  } else if (r.what == T::Unpick) {
    for (int n : {r.a, r.b})
      if (ClipPtr t = tile(n)) t->clearFilters();  // removeFilter
  } else if (r.what == T::Swap) {
    ClipPtr a = tile(r.a), b = tile(r.b);
    if (!a || !b) return;
    b->setFilters({glow12});
    enablefalse();
    playsoundk("sswap");
    auto ends = std::make_shared<int>(0);
    auto done = engine::bound(this, [ends, x = r.a, y = r.b](Rgamecontainer2& e) {
      // Two tiles with an x and a y tween each make four ends, also when one of the coordinates
      // does not change.
      if (++*ends == 4) e.tweenEndFun5(x, y);
    });
    const Point pa = homes5_[r.a], pb = homes5_[r.b];
    owned().tween(a, TweenProp::X, pb.x, kSwapSeconds, Ease::QuadOut, done);
    owned().tween(a, TweenProp::Y, pb.y, kSwapSeconds, Ease::QuadOut, done);
    owned().tween(b, TweenProp::X, pa.x, kSwapSeconds, Ease::QuadOut, done);
    owned().tween(b, TweenProp::Y, pa.y, kSwapSeconds, Ease::QuadOut, done);
  }
}

// Ends a swap in the rules first, then sends both clips home and redraws them. After the first
// swap of 1 and 4, states 2 and 4 trade places: n1 shows frame 4 and n4 shows frame 2.
void Rgamecontainer2::tweenEndFun5(int a, int b) {
  ClipPtr sc = closeUpClip(5);
  ClipPtr board = board5(sc);
  if (!board) return;
  swap5.finishSwap(a, b);
  for (int n : {a, b})
    if (ClipPtr t = board->child("n" + std::to_string(n))) {
      t->setPosition(homes5_[n].x, homes5_[n].y);
      t->gotoAndStop(swap5.tile[n]);
      t->clearFilters();
    }
  enabletrue();
  if (!swap5.solved()) return;  // checkFun5
  setNum("puzzle5", 2);
  engine::withChild(content(5), "slide2", [](Clip& c) { c.setVisible(false); });
  sc->play();  // on to "a3"
}

// ---- a13: the disc pairs ----

ClipPtr Rgamecontainer2::discBoard() const {
  ClipPtr sc = closeUpClip(13);
  return sc ? sc->child("puz51") : nullptr;
}

void Rgamecontainer2::startDiscs() {
  ClipPtr board = discBoard();
  if (!board) return;
  discs.reset();
  // Every attempt starts whole: all eight discs dark and both rings square, so a disc lit in an
  // attempt left unfinished cannot block this one.
  for (const char* ring : {"cir", "cir1"}) {
    ClipPtr r = board->child(ring);
    if (!r) continue;
    // A turn still running from an earlier attempt would go on writing the rotation after it is
    // set to 0.
    if (Player* p = owned().player()) p->tweens().cancel(r.get(), TweenProp::Rotation);
    r->setRotation(0);
  }
  for (const char* ring : {"cir", "cir1"})
    for (int k = 1; k <= 4; ++k) {
      // The ring is compared as a string because comparing two char pointers would compare
      // addresses, not text.
      const std::string name =
          std::string(ring == std::string("cir") ? "s" : "n") + std::to_string(k);
      ClipPtr d = board->find(std::string(ring) + "." + name);
      if (!d) continue;
      d->stop();
      d->gotoAndStop(1);
      owned().on(d, EventType::Press, "ok", engine::bound(this, &Rgamecontainer2::ok, name));
    }
}

void Rgamecontainer2::ok(const std::string& disc) {
  ClipPtr board = discBoard();
  if (!board) return;
  playsoundk("dclk");
  const auto tap = discs.tap(disc);
  if (tap == DiscPuzzle::Tap::Nothing) return;
  ClipPtr d = board->find(std::string(disc[0] == 's' ? "cir." : "cir1.") + disc);
  if (d) d->gotoAndStop(2);
  if (tap == DiscPuzzle::Tap::Second) {
    // Input stays off for half a second so that both discs are seen lit; checkfun13() turns it on
    // again.
    enablefalse();
    closeUpAfter(500, engine::bound(this, &Rgamecontainer2::checkfun13));
  }
}

void Rgamecontainer2::checkfun13() {
  ClipPtr sc = closeUpClip(13);
  ClipPtr board = discBoard();
  // Comes before the board test so that input returns even if the board is gone.
  enabletrue();
  if (!board) return;
  // Copied first because check() clears both picks, and a miss still needs the names to darken the
  // clips.
  const std::string a = discs.first, b = discs.second;
  const bool match = discs.check();
  ClipPtr cir = board->child("cir"), cir1 = board->child("cir1");
  auto turn = [&](const ClipPtr& ring, double by) {
    if (!ring) return;
    const double to = static_cast<int>(ring->rotation() + by);  // whole degrees
    owned().tween(ring, TweenProp::Rotation, to, kTurnSeconds, Ease::QuadOut, [] {});
  };
  if (match) {
    if (discs.solved()) {
      // ring[3] is the closing zero of "cir" and the 1 of "cir1", which picks the s or n names.
      for (const char* ring : {"cir", "cir1"})
        for (int k = 1; k <= 4; ++k)
          owned().off(
              board->find(std::string(ring) + "." + (ring[3] ? "n" : "s") + std::to_string(k)),
              EventType::Press, "ok");
      engine::withChild(content(13), "slide3", [](Clip& c) { c.setVisible(false); });
      setNum("puzzle13", 3);
      playsoundk("screen");
      if (sc) sc->gotoAndStop(std::string_view("a4"));
    }
    playsoundk("drotate");
    // A match and a miss turn the rings opposite ways: a miss takes cir from 0 to 90, and a match
    // after it takes it back to 0. The last match turns them too, since the solved branch does not
    // return.
    turn(cir, -90);
    turn(cir1, 90);
    return;
  }
  playsoundk("drotate");
  turn(cir, 90);
  turn(cir1, -90);
  for (const std::string& name : {a, b})
    if (!name.empty())
      if (ClipPtr d = board->find(std::string(name[0] == 's' ? "cir." : "cir1.") + name))
        d->gotoAndStop(1);
}

// ---- a15: the lamp code ----

namespace {
constexpr int kPressedMs = 100, kHighlightMs = 300;
}

void Rgamecontainer2::puz15fun1() {
  ClipPtr sc = closeUpClip(15);
  if (!sc) return;
  playsoundk("dclk2");
  const int lamp = lamps.forward();
  // The frame comes from the selector, not from lamp: stepping on from 5 gives lamp 0, which
  // lights no highlight, while the selector is back at 1.
  engine::withChild(sc, "s1", [this](Clip& c) { c.gotoAndStop(lamps.selector); });
  pressFor(sc, "a1");
  if (lamp) highlightLamp(sc, lamp);
}

void Rgamecontainer2::puz15fun2() {
  ClipPtr sc = closeUpClip(15);
  if (!sc) return;
  playsoundk("dclk2");
  pressFor(sc, "a2");
  // At 1 the selector stays put, so lamp 1 is simply highlighted again.
  const int lamp = lamps.back();
  engine::withChild(sc, "s1", [this](Clip& c) { c.gotoAndStop(lamps.selector); });
  highlightLamp(sc, lamp);
}

void Rgamecontainer2::entfun15() {
  ClipPtr sc = closeUpClip(15);
  if (!sc) return;
  playsoundk("dclk");
  pressFor(sc, "ent");
  lamps.enter();
  // The selector and all five lamps are redrawn because a wrong entry resets them all: entering 3
  // first puts the selector at 1 and every lamp on frame 1.
  engine::withChild(sc, "s1", [this](Clip& c) { c.gotoAndStop(lamps.selector); });
  for (int p = 1; p <= 5; ++p)
    engine::withChild(sc, "n" + std::to_string(p),
                      [&](Clip& c) { c.gotoAndStop(lamps.on[p] ? 2 : 1); });
  if (!lamps.solved()) return;
  setNum("puzzle15", 1);
  engine::withChild(content(15), "slide4", [](Clip& c) { c.setVisible(false); });
  sc->gotoAndStop(std::string_view("a2"));
}

void Rgamecontainer2::pressFor(const ClipPtr& sc, const char* button) {
  ClipPtr b = sc->child(button);
  if (!b) return;
  b->gotoAndStop(2);
  // The timer holds only a weak pointer, so it does not keep the button alive and does nothing
  // once the clip is gone.
  std::weak_ptr<Clip> weak = b;
  owned().after(kPressedMs, *this, [weak] {
    if (ClipPtr c = weak.lock()) c->gotoAndStop(1);
  });
}

void Rgamecontainer2::highlightLamp(const ClipPtr& sc, int lamp) {
  engine::withChild(sc, "n" + std::to_string(lamp), [this](Clip& c) { c.setFilters({myGlow13}); });
  std::weak_ptr<Clip> weak = sc;
  // Clears all five lamps, so the timer need not know which one was highlighted.
  owned().after(kHighlightMs, *this, [weak] {
    if (ClipPtr s = weak.lock())
      for (int p = 1; p <= 5; ++p)
        engine::withChild(s, "n" + std::to_string(p), [](Clip& c) { c.clearFilters(); });
  });
}

}  // namespace qm::ep2
