#pragma once
// Internal: libsodium wants sodium_init() before first use; it is idempotent.
#include <sodium.h>

namespace qm::pack::detail {
inline bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}
}  // namespace qm::pack::detail
