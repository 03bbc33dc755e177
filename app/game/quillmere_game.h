#pragma once

namespace qm {
// Registers the game "quillmere" with the host: the shell and its packs.
void registerQuillmereGame();
}  // namespace qm
