// The two openable items' inner views, shown in the frame over room 2: the Sand clock ("iner1":
// the Scissor opens it, two Screws and a Key come out) and the Globe table ("iner2": the Lever and
// the Bolt open it, the Puzzle piece comes out). Each view starts at its first state and its
// scripts jump on to the state the progress has reached.
#include "engine/bound.h"
#include "episodes/ep3/rgamecontainer3.h"

namespace qm::ep3 {

namespace {
struct ViewCue {
  int view;
  const char* label;
  int state;
  const char* cue;
  bool ui;
};
const std::vector<ViewCue> kViewCues = {{1, "r1", 0, "pin", false},
                                        {1, "r1a", 0, "bottom", false},
                                        {1, "r1aa", 0, "pour", false},
                                        {2, nullptr, 14, "fix", true},
                                        {2, "r2", 0, "lever", false}};
}  // namespace

void Rgamecontainer3::iner1Handler() {
  ClipPtr mc = frameChild("mc");
  if (!mc) return;
  mc->stop();
  enabletrue();
  for (int j = 1; j <= 3; ++j)
    bindState(mc, "a" + std::to_string(j), [this, j] { innerViewState(1, j); });
  for (const ViewCue& c : kViewCues) {
    if (c.view != 1) continue;
    if (const int s = c.label ? mc->stateOf(c.label) : c.state; s > 0) bindCue(mc, s, c.cue);
  }
  mc->gotoAndStop(1);
  mc->runPendingScript(mc->state());
}

void Rgamecontainer3::iner2Handler() {
  ClipPtr mc = frameChild("mc");
  if (!mc) return;
  mc->stop();
  enabletrue();
  for (int j = 1; j <= 3; ++j)
    bindState(mc, "a" + std::to_string(j), [this, j] { innerViewState(2, j); });
  for (const ViewCue& c : kViewCues) {
    if (c.view != 2) continue;
    const int s = c.label ? mc->stateOf(c.label) : c.state;
    if (s < 1 || s > mc->stateCount()) continue;
    if (c.ui)
      bindUiCue(mc, s, c.cue);
    else
      bindCue(mc, s, c.cue);
  }
  mc->gotoAndStop(1);
  mc->runPendingScript(mc->state());
}

void Rgamecontainer3::innerViewState(int view, int j) {
  ClipPtr panell = gameMc() ? gameMc()->child("panell") : nullptr;
  ClipPtr mc = frameChild("mc");
  if (!panell || !mc || panell->currentLabel() != (view == 1 ? "iner1" : "iner2")) return;
  mc->stop();
  enabletrue();
  auto sparkAndSpot = [&] {
    showSpark(mc);
    bindMessageSpot(mc, 4);
  };
  if (view == 1) {
    if (j == 1) {
      if (jumpOn(mc, "ipuzzle1", 1, "a2")) return;
      sparkAndSpot();
    } else if (j == 2) {
      visibletrue(9);  // the Scissor comes back, unless a slot shows one
      if (num("ipuzzle1a") >= 1 && num("ipuzzle1b") >= 1) {
        if (num("ipuzzle1") >= 2) {
          mc->gotoAndStop(std::string_view("a3"));
          return;
        }
        enablefalse();
        mc->play();
      }
      pickupOrHide(mc->child("oc11"), 1, kScrews, "ipuzzle1a", 1);
      pickupOrHide(mc->child("oc12"), 2, kScrews, "ipuzzle1b", 1);
    } else {
      pickupOrHide(mc->child("oc13"), 1, 13, "ipuzzle1", 3);
    }
    return;
  }
  if (j == 1) {
    if (jumpOn(mc, "ipuzzle2", 1, "a2")) return;
    sparkAndSpot();
  } else if (j == 2) {
    if (jumpOn(mc, "ipuzzle2", 2, "a3")) return;
    sparkAndSpot();
  } else {
    pickupOrHide(mc->child("oc18"), 1, 18, "ipuzzle2", 3);
  }
}

}  // namespace qm::ep3
