// The magic-square tile puzzle of "zoom51": 25 tiles numbered 1..25, any two swapped at a time,
// solved when every row and every column adds up to 65. The layout is not saved: every entry
// starts from the same arrangement. Solved or skipped, it plays its animation and returns to
// close-up a16 of room 2.
#include "engine/bound.h"
#include "episodes/ep3/rgamecontainer3.h"
#include "shell/app_shell.h"

namespace qm::ep3 {

namespace {
// The numbers 1 to 25 add up to 325, and five equal rows of that make 65; the same holds for the
// five columns.
constexpr int kSum = 65;
// The first wait runs from the second pick to the start of the tweens, the second from the
// exchange of numbers to the check.
constexpr int kSwapDelayMs = 200, kCheckDelayMs = 200;
constexpr double kSwapSeconds = 0.5;

GlowFilter pickGlow() {
  GlowFilter g;
  g.color = 0xFFFFFF;
  g.alpha = 1;
  g.blurX = g.blurY = 20;
  g.inner = false;
  return g;
}
}  // namespace

// The list is read row by row: the first row is 1, 6, 11, 16, 21 and sums to 55, and the first
// column is 1 to 5 and sums to 15, so the start is not a solution.
const Rgamecontainer3::Tiles& Rgamecontainer3::zm53_Arr() {
  // Column c holds 5c-4 .. 5c from top to bottom.
  static const Tiles t = {1,  6,  11, 16, 21, 2,  7,  12, 17, 22, 3,  8, 13,
                          18, 23, 4,  9,  14, 19, 24, 5,  10, 15, 20, 25};
  return t;
}

// Slots 0 to 4 take the rows and 5 to 9 the columns. The number at index 7 (row 1, column 2) goes
// into s[1] and s[7].
std::array<int, 10> Rgamecontainer3::tileSums(const Tiles& t) {
  std::array<int, 10> s{};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      s[r] += t[r * 5 + c];
      s[5 + c] += t[r * 5 + c];
    }
  return s;
}

// Diagonals do not count, so more layouts pass than a strict magic square would allow.
bool Rgamecontainer3::tilesSolved(const Tiles& t) {
  for (int s : tileSums(t))
    if (s != kSum) return false;
  return true;
}

// A tile's number is the state its clip rests at; no other copy of the layout is kept. A missing
// clip leaves 0 in its place, which tilesSolved simply adds in.
Rgamecontainer3::Tiles Rgamecontainer3::shownTiles() const {
  Tiles t{};
  ClipPtr zm53 = roomChild("zm53");
  for (int k = 1; k <= 25; ++k)
    if (ClipPtr n = zm53 ? zm53->child("n" + std::to_string(k)) : nullptr) t[k - 1] = n->state();
  return t;
}

void Rgamecontainer3::zoom51Handler() {
  recordScene("zoom51");
  backFrame = "main2";
  enabletrue();
  engine::withChild(gameMc(), "Mtxt", [](Clip& c) { c.setVisible(false); });
  engine::withChild(gameMc(), "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  owned().on(roomChild("butt"), EventType::Press, "closezoomfun51",
             engine::bound(this, &Rgamecontainer3::closezoomfun51));
  for (const ClipPtr& c : {mcGamePlayUI, mcContent, mcScrollbar})
    if (c) c->setVisible(false);
  engine::withChild(gameMc(), "_mcScrollbar", [](Clip& c) { c.setVisible(false); });
  if (puzzle_design) puzzle_design->setVisible(true);
  zoomID = 20067;
  hintId = 8;
  // A paid or bought skip plays the same animation as a solve.
  puzzleSolved = [this] {
    // The callback is stored and may run later, so it acts only while this scene is the one shown.
    if (sceneLabel() != "zoom51") return;
    // Recorded before the animation starts: if the player leaves halfway, the next entry finds
    // puzzle51 at 1 and zm53fun1 goes straight to a2.
    setNum("puzzle51", 1);
    if (ClipPtr zm53 = roomChild("zm53")) zm53->gotoAndPlay(std::string_view("a1"));
  };
  startpuzzz(1, [this] { funz1(); });
  ClipPtr zm53 = roomChild("zm53");
  if (!zm53) return;
  bindState(zm53, "a1", [this] { zm53fun1(); });
  bindCue(zm53, 6, "gear");
  bindUiCue(zm53, 14, "bar");
  // The clip may have fewer than 21 states; the script that silences the cue channel is bound only
  // where state 21 exists.
  if (zm53->stateCount() >= 21)
    zm53->bindScript(21, engine::bound(this, [](RoomEngine& e) {
                       if (e.parentContainer) e.parentContainer->svc.sound.stopChannel(kCueChannel);
                     }));
  bindState(zm53, "a2", [this] { zm53fun2(); });
  // Comes after the bindings, so that a script due for the current state finds its handler in
  // place.
  zm53->runPendingScript(zm53->state());
}

// A recorded solve jumps to a2, whose script zm53fun2 leads back to the room; otherwise the board
// is laid out afresh.
void Rgamecontainer3::zm53fun1() {
  ClipPtr zm53 = roomChild("zm53");
  if (!zm53) return;
  zm53->stop();
  if (num("puzzle51") >= 1)
    zm53->gotoAndStop(std::string_view("a2"));
  else
    funz1();
}

void Rgamecontainer3::funz1() {
  ClipPtr zm53 = roomChild("zm53");
  if (!zm53) return;
  zm53_A = false;
  // Tile ids start at 1, so 0 stands for "no tile picked" and the delayed swap can test for it.
  zm53_mc11 = zm53_mc22 = zm53_count2 = 0;
  zm53temparr.clear();
  for (int k = 1; k <= 25; ++k) {
    ClipPtr n = zm53->child("n" + std::to_string(k));
    if (!n) continue;
    // Clip n2 takes index 1 of the list and so shows 6.
    n->gotoAndStop(zm53_Arr()[k - 1]);
    n->setHandCursor(true);
    n->clearFilters();
    owned().on(n, EventType::Press, "zm53_fun", engine::bound(this, &Rgamecontainer3::zm53_fun, k));
    // These positions are the targets of the swap tweens and the places tiles are put back to, so
    // the tiles have to be at rest when this runs.
    tileHome[k] = {n->x(), n->y()};
  }
}

// Two presses make a swap: zm53_A tells whether the first is already made. The first press only
// marks its tile; the second one either cancels or starts the timed swap.
void Rgamecontainer3::zm53_fun(int tile) {
  ClipPtr zm53 = roomChild("zm53");
  ClipPtr n = zm53 ? zm53->child("n" + std::to_string(tile)) : nullptr;
  if (!n) return;
  // Raised above the other tiles so that it slides over them, not under.
  zm53->setChildIndex(n.get(), zm53->numChildren() - 1);
  playsoundk("s15");
  if (!zm53_A) {
    zm53_A = true;
    zm53_mc11 = tile;
    n->setFilters({pickGlow()});
    zm53temparr = {tile};
    return;
  }
  enabletrue();
  zm53_A = false;
  zm53_mc22 = tile;
  n->setFilters({pickGlow()});
  zm53temparr.push_back(tile);
  playsoundk("s15");
  // Pressing the picked tile again takes the pick back, with no swap.
  if (zm53_mc22 == zm53_mc11) {
    resetfun65();
    return;
  }
  // Undone by enabletrue in the delayed step of tweenEndFun65, so it spans the wait and both
  // tweens.
  enablefalse();
  owned().after(kSwapDelayMs, *this, engine::bound(this, [](Rgamecontainer3& g) {
                  ClipPtr z = g.roomChild("zm53");
                  // The picks can be back at 0 by now, as funz1 clears them when the board is set
                  // up again during the wait.
                  if (!z || g.zm53_mc11 == 0 || g.zm53_mc22 == 0) return;
                  g.enablefalse();
                  g.playsoundk("sswap");
                  const int a = g.zm53_mc11, b = g.zm53_mc22;
                  ClipPtr ta = z->child("n" + std::to_string(a));
                  ClipPtr tb = z->child("n" + std::to_string(b));
                  if (!ta || !tb) return;
                  // Hung on the two X tweens only, so one swap makes exactly the two calls that
                  // tweenEndFun65 counts; putting it on the Y tweens too would make four.
                  auto end = engine::bound(&g, &Rgamecontainer3::tweenEndFun65);
                  const Point pa = g.tileHome[a], pb = g.tileHome[b];
                  g.owned().tween(ta, TweenProp::Y, pb.y, kSwapSeconds, Ease::QuadOut, {});
                  g.owned().tween(ta, TweenProp::X, pb.x, kSwapSeconds, Ease::QuadOut, end);
                  g.owned().tween(tb, TweenProp::Y, pa.y, kSwapSeconds, Ease::QuadOut, {});
                  g.owned().tween(tb, TweenProp::X, pa.x, kSwapSeconds, Ease::QuadOut, end);
                }));
}

// Drops the pick and every glow but leaves the numbers as they are.
void Rgamecontainer3::resetfun65() {
  zm53_mc11 = zm53_mc22 = 0;
  zm53_A = false;
  zm53temparr.clear();
  if (ClipPtr zm53 = roomChild("zm53"))
    for (int k = 1; k <= 25; ++k)
      engine::withChild(zm53, "n" + std::to_string(k), [](Clip& c) { c.clearFilters(); });
}

// Called once per moved tile: the first call raises the count to 1 and returns, the second
// finishes the swap and sets the count back to 0.
void Rgamecontainer3::tweenEndFun65() {
  if (++zm53_count2 < 2) return;
  zm53_count2 = 0;
  ClipPtr zm53 = roomChild("zm53");
  const int a = zm53_mc11, b = zm53_mc22;
  ClipPtr ta = zm53 && a ? zm53->child("n" + std::to_string(a)) : nullptr;
  ClipPtr tb = zm53 && b ? zm53->child("n" + std::to_string(b)) : nullptr;
  if (ta && tb) {
    // The tiles go home and exchange their numbers: the numbers moved, the tiles did not.
    ta->setPosition(tileHome[a].x, tileHome[a].y);
    tb->setPosition(tileHome[b].x, tileHome[b].y);
    // Kept because the next line overwrites it. With n2 showing 6 and n6 showing 2, n2 ends at 2
    // and n6 at 6, which looks just like the end of the slide, while clip k still stands at place
    // k as shownTiles expects.
    const int held = ta->state();  // tempfrm1z1
    ta->gotoAndStop(tb->state());
    tb->gotoAndStop(held);
    ta->clearFilters();
    tb->clearFilters();
  }
  zm53_mc11 = zm53_mc22 = 0;
  zm53temparr.clear();
  // The order matters: zm53_check calls enablefalse on a solved board, and an enabletrue after it
  // would undo that.
  owned().after(kCheckDelayMs, *this, engine::bound(this, [](Rgamecontainer3& e) {
                  e.enabletrue();
                  e.zm53_check();
                }));
}

// Runs from a timer, so the scene is tested first. An unsolved board just returns, and play goes
// on.
void Rgamecontainer3::zm53_check() {
  if (sceneLabel() != "zoom51" || !tilesSolved(shownTiles())) return;
  enablefalse();
  setNum("puzzle51", 1);
  if (ClipPtr zm53 = roomChild("zm53")) zm53->gotoAndPlay(std::string_view("a1"));
}

void Rgamecontainer3::zm53fun2() {
  ClipPtr zm53 = roomChild("zm53");
  if (zm53) zm53->stop();
  str = "16";
  gotoScene("main2");
  // The close-up is opened only if the scene change really ended in main2.
  if (sceneLabel() != "main2") return;
  // Back into a16, which plays on to the Book.
  ClipPtr panell = gameMc()->child("panell");
  if (!panell) return;
  engine::withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(0.5); });
  panell->setVisible(true);
  panell->gotoAndStop(16);
  paneltweenend();  // its close button, and the set-up of a16
}

// The qualifier is needed: this method hides the base one of the same name, which takes a scene
// name.
void Rgamecontainer3::closezoomfun51() {
  RoomEngine::closezoomfun51("main2");
}

}  // namespace qm::ep3
