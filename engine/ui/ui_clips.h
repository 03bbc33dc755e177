#pragma once
// Behaviours of the UI module's clips: each clip's state-1 set-up (bindings to the bridge, price
// labels, switch states, language layouts), run when the clip is made and again whenever the
// engine moves a cached clip through its reset state.
#include <string>

#include "runtime/display/domain.h"

namespace qm::engine {

// Help price labels by the count of completed episodes: 0 to 4, 5 to 9, 10 and more.
struct PriceTier {
  const char* walkthrough;  // in-game bar
  int hintBadgeState;       // in-game bar
  const char* puzzleHint;   // puzzle bar
  const char* puzzleSkip;
  const char* puzzleVideo;
};
const PriceTier& priceTier(int completedEpisodes);

// The item-name boxes' layout state for a language: 2 English, 3 Thai, 1 the others.
int nameBoxState(const std::string& language);

// Registers the behaviours the UI module's content binds, and the bridge.
void registerUiBehaviours(BehaviourRegistry& registry);

}  // namespace qm::engine
