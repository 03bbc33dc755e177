// The two openable items' inner views, shown in the frame over room 2: the Sand clock ("iner1":
// the Scissor opens it, two Screws and a Key come out) and the Globe table ("iner2": the Lever and
// the Bolt open it, the Puzzle piece comes out). Their rows are with the close-ups'
// (closeups.cpp); this is the step that is the clock's own.
#include "episodes/ep3/rgamecontainer3.h"

namespace qm::ep3 {

// The clock opened: the Scissor comes back, unless a slot shows one; both Screws taken, it plays
// on to the Key, or shows it at once when the Key's state was reached before.
void Rgamecontainer3::clockScrews() {
  ClipPtr mc = frameChild("mc");
  if (!mc) return;
  visibletrue(9);
  if (num("ipuzzle1a") < 1 || num("ipuzzle1b") < 1) return;
  if (num("ipuzzle1") >= 2) {
    mc->gotoAndStop(std::string_view("a3"));
    return;
  }
  enablefalse();
  mc->play();
}

}  // namespace qm::ep3
