#pragma once

#include <functional>

#include "runtime/display/domain.h"

namespace qm {
// Registers the game "quillmere" with the host: the shell and its packs.
void registerQuillmereGame();
// Behaviour classes of episode modules a build adds to every start (the test build's fixture
// episode); added once per function.
void addEpisodeBehaviours(void (*add)(BehaviourRegistry&));
}  // namespace qm
