#pragma once
// Self-localizing clips whose touches differ from a plain localized text, which passes every
// touch on: "LocalizedTouchText" takes touches itself, "LocalizedHolder" passes its own on and
// lets its children take theirs (a strip of localized pages holding a button). Each stops on
// the state labelled with the current language when it is made. Registered before any module
// that binds them is loaded.
#include "runtime/display/domain.h"

namespace qm::shell {

void registerTextClips(BehaviourRegistry& registry);

}  // namespace qm::shell
