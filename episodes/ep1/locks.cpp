// Close-up 3's two code locks.
#include "episodes/ep1/rgamecontainer1.h"

namespace qm::ep1 {

void Rgamecontainer1::panelln3Locks() {}

}  // namespace qm::ep1
