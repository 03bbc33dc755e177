// The item inspections and the fitting puzzle on the real pack, played through the pointer.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/episodes/ep1/play_pack.h"

namespace qm::testing {
namespace {

constexpr int kFlightMs = 1500;  // a pickup's flight into the strip, with room to spare

bool has(const std::vector<int>& strip, int item) {
  return std::find(strip.begin(), strip.end(), item) != strip.end();
}

struct InspectPack : PlayPack {
  ClipPtr content() const { return at("panell.mc"); }
  ClipPtr part(std::string_view name) const { return content()->child(name); }
  // The inspection's own close control.
  void close() {
    press(part("closeBtn"));
    ASSERT_FALSE(panell->visible());
  }
};

TEST(Ep1Inspections, TheDustbinOpensOnceAndGivesItsPieceThenLeaves) {
  InspectPack p;
  p.open({{"procount", 10}}, {1});
  p.inspect(1);
  ASSERT_EQ(p.panell->currentLabel(), "iner1");
  EXPECT_EQ(p.content()->currentLabel(), "a1");
  // The item's name went with the lift of the finger; it covers nothing of the inspection.
  EXPECT_FALSE(p.gc->mcGamePlayUI->child("txtobject_mc")->visible());
  p.press(p.part("t1"));
  EXPECT_EQ(p.gc->num("ipuzzle1"), 1);
  EXPECT_EQ(p.gc->sharedobj.data->get("ipuzzle1").toInt(), 1);
  EXPECT_EQ(p.gc->num("procount"), 15);
  EXPECT_FALSE(p.gc->inputOn());
  p.f.wait(500);
  EXPECT_EQ(p.content()->currentLabel(), "a2");
  EXPECT_TRUE(p.gc->inputOn());
  EXPECT_EQ(p.f.sound().playing("episode").value_or(""), "sound7_1");
  // Reopened before the piece is taken: the piece waits, the lid is not offered again.
  p.close();
  p.inspect(1);
  EXPECT_EQ(p.content()->currentLabel(), "a2");
  ASSERT_TRUE(p.part("papers")->visible());
  EXPECT_EQ(p.gc->num("procount"), 15);
  p.press(p.part("papers"));
  p.f.wait(kFlightMs);
  EXPECT_EQ(p.gc->num("ipuzzle1"), 2);
  EXPECT_EQ(p.gc->num("procount"), 20);
  EXPECT_EQ(p.strip(), std::vector<int>{3});  // the Dustbin is used up
}

TEST(Ep1Inspections, TheFilesTwoPiecesComeInEitherOrderAndTheFileLeavesAfterBoth) {
  InspectPack p;
  p.open({}, {2});
  p.inspect(2);
  ASSERT_EQ(p.panell->currentLabel(), "iner2");
  p.press(p.part("t1"));
  EXPECT_EQ(p.f.sound().playing("episode").value_or(""), "sound8_1");
  EXPECT_EQ(p.gc->num("ipuzzle2"), 1);
  p.f.wait(500);
  ASSERT_EQ(p.content()->currentLabel(), "a2");
  p.press(p.part("p6"));  // the second piece first
  p.f.wait(kFlightMs);
  EXPECT_EQ(p.gc->num("ipuzzle2b"), 1);
  EXPECT_EQ(p.gc->num("ipuzzle2a"), 0);
  EXPECT_TRUE(has(p.strip(), 2));
  p.press(p.part("p5"));
  p.f.wait(kFlightMs);
  EXPECT_EQ(p.gc->num("ipuzzle2a"), 1);
  EXPECT_FALSE(has(p.strip(), 2));
  EXPECT_TRUE(has(p.strip(), 4) && has(p.strip(), 5));
  EXPECT_EQ(p.gc->num("procount"), 15);  // the lid and two pieces
}

TEST(Ep1Inspections, TheBlueprintTakesBothPiecesInEitherOrderThenAsksForTheFit) {
  for (bool threeFirst : {true, false}) {
    SCOPED_TRACE(threeFirst);
    InspectPack p;
    p.open({{"procount", 30}}, {3, 5, 4});
    p.inspect(4);
    ASSERT_EQ(p.panell->currentLabel(), "iner3");
    ASSERT_EQ(p.content()->currentLabel(), "a1");
    EXPECT_FALSE(p.part("i1")->visible());
    EXPECT_FALSE(p.part("i2")->visible());
    p.press(p.part("hit"));
    EXPECT_EQ(p.message(), 10);
    const int first = threeFirst ? 3 : 5, second = threeFirst ? 5 : 3;
    p.drag(p.slotOf(first), {PlayPack::centre(*p.part("hit"))});
    EXPECT_FALSE(has(p.strip(), first));
    EXPECT_TRUE(p.part(threeFirst ? "i1" : "i2")->visible());
    EXPECT_EQ(p.f.sound().playing("episode").value_or(""), "sound9_1");
    EXPECT_EQ(p.gc->num("ipuzzle3"), 0);
    EXPECT_EQ(p.content()->currentLabel(), "a1");
    p.drag(p.slotOf(second), {PlayPack::centre(*p.part("hit"))});
    EXPECT_EQ(p.gc->num("ipuzzle3"), 1);
    EXPECT_EQ(p.gc->sharedobj.data->get("ipuzzle3").toInt(), 1);
    p.f.wait(400);
    EXPECT_EQ(p.content()->currentLabel(), "a2");
    EXPECT_EQ(p.message(), 5);
    EXPECT_FALSE(p.part("cluemov")->visible());
    EXPECT_EQ(p.gc->num("procount"), 30);  // placing the pieces is no step of its own
    EXPECT_EQ(p.strip(), std::vector<int>{4});
  }
}

struct FitPack : InspectPack {
  void openPuzzle(bool guided = false) {
    open({{"ipuzzle3", 1}, {"ipuzzle3a", 1}, {"ipuzzle3b", 1}, {"procount", 50}}, {4}, guided);
    inspect(4);
    ASSERT_EQ(content()->currentLabel(), "a2");
  }
  ClipPtr piece(int k) const { return part("h" + std::to_string(k)); }
  ClipPtr slot(int k) const { return part("hit" + std::to_string(k)); }
  // Carries piece k straight to slot j.
  void carry(int k, int j) { drag(piece(k), {centre(*slot(j))}); }
  // Carries piece k to slot j around the walls, through the middle of the gap.
  void carryThroughGap(int k, int j) {
    const Rect upper = part("v3")->stageBounds(), lower = part("v4")->stageBounds();
    const double midY = (upper.bottom() + lower.y) / 2;
    drag(piece(k), {{upper.x - 60, midY}, {upper.right() + 60, midY}, centre(*slot(j))});
  }
  int fitted() const {
    int n = 0;
    for (int k = 1; k <= 5; ++k) n += slot(k)->alpha() == 1;
    return n;
  }
};

TEST(Ep1FittingPuzzle, APieceFitsOnlyItsOwnPlaceAndAWallSendsItBack) {
  FitPack p;
  p.openPuzzle();
  const double homeX = p.piece(2)->x(), homeY = p.piece(2)->y();
  p.carryThroughGap(2, 1);  // onto another piece's place
  EXPECT_EQ(p.fitted(), 0);
  EXPECT_TRUE(p.piece(2)->visible());
  EXPECT_EQ(p.piece(2)->x(), homeX);
  EXPECT_EQ(p.piece(2)->y(), homeY);
  // Into the wall: back where it was taken while the finger is still down; the release there
  // fills nothing.
  ClipPtr h3 = p.piece(3);
  const Point start = PlayPack::centre(*h3), wall = PlayPack::centre(*p.part("v3"));
  const double x3 = h3->x();
  p.stage().pointerDown(start);
  EXPECT_FALSE(h3->filters().empty());  // the held piece glows
  for (int i = 1; i <= 10; ++i) {
    p.f.wait(42);
    p.stage().pointerMove({start.x + (wall.x - start.x) * i / 10.0, start.y});
  }
  p.f.wait(42);
  EXPECT_EQ(h3->x(), x3);
  EXPECT_TRUE(h3->filters().empty());
  p.stage().pointerMove(PlayPack::centre(*p.slot(3)));
  p.f.wait(42);
  EXPECT_EQ(h3->x(), x3);  // the finger no longer carries it
  p.stage().pointerUp(PlayPack::centre(*p.slot(3)));
  EXPECT_EQ(p.fitted(), 0);
  // Its own place, through the gap: fitted, and the piece is gone from the board.
  p.carryThroughGap(2, 2);
  EXPECT_EQ(p.fitted(), 1);
  EXPECT_EQ(p.slot(2)->alpha(), 1);
  EXPECT_FALSE(p.piece(2)->visible());
  EXPECT_EQ(p.f.sound().playing("episode").value_or(""), "sound9_1");
}

TEST(Ep1FittingPuzzle, ClosedHalfwayItStartsOverAndTheFifthFitSolvesIt) {
  FitPack p;
  p.openPuzzle();
  p.carry(1, 1);
  p.carry(4, 4);
  EXPECT_EQ(p.fitted(), 2);
  p.close();
  p.inspect(4);
  ASSERT_EQ(p.content()->currentLabel(), "a2");
  EXPECT_EQ(p.fitted(), 0);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(p.piece(k)->visible()) << k;
  EXPECT_EQ(p.gc->num("ipuzzle3"), 1);
  for (int k = 1; k <= 4; ++k) p.carry(k, k);
  EXPECT_EQ(p.gc->num("ipuzzle3"), 1);
  p.carry(5, 5);
  EXPECT_EQ(p.gc->num("ipuzzle3"), 2);
  EXPECT_EQ(p.gc->sharedobj.data->get("ipuzzle3").toInt(), 2);
  EXPECT_EQ(p.gc->num("procount"), 55);
  EXPECT_FALSE(p.gc->inputOn());
  p.f.wait(500);
  EXPECT_EQ(p.content()->currentLabel(), "a3");  // the assembled blueprint with the codes
  EXPECT_TRUE(p.gc->inputOn());
  // Solved once: reopened it shows the blueprint, and no step is added again.
  p.close();
  p.inspect(4);
  EXPECT_EQ(p.content()->currentLabel(), "a3");
  EXPECT_EQ(p.gc->num("procount"), 55);
}

TEST(Ep1FittingPuzzle, TheTutorialShowsHowThePartsGo) {
  FitPack p;
  p.openPuzzle(true);
  EXPECT_TRUE(p.part("cluemov")->visible());
}

}  // namespace
}  // namespace qm::testing
