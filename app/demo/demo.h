#pragma once
// The small demo game the front ends run until the real shell exists: a title with a start
// button, then a room with a drag-and-drop puzzle, a seconds counter and a sliding panel.
// Content is the "Demo" pack (content/Demo); behaviour is the C++ class "DemoGame".

namespace qm {

// Registers the game "demo" with GameHost::registerGame. Call before GameHost::start().
void registerDemoGame();

}  // namespace qm
