#pragma once
// The engine's side of close-ups written as rows (`PlayTables::closeUpSteps`): it binds each
// row to its state of the state clip each time the close-up opens and runs the first state at
// once, so a close-up rebuilt from the record shows the state reached; the rows' drops are
// taken by the drop check.
#include "engine/play_tables.h"
#include "runtime/display/clip.h"

namespace qm::engine {

class RoomEngine;

// The rows of close-up k, or none.
const CloseUpSteps* closeUpStepsOf(const RoomEngine& e, int k);
// The state clip the rows of close-up k script, while the frame shows k.
ClipPtr stepClip(const RoomEngine& e, const CloseUpSteps& s);
// Cue rows bound to a clip's states (a close-up's, a dialogue's, a cutscene's).
void bindCues(RoomEngine& e, const ClipPtr& clip, const std::vector<CueRow>& cues);
// Binds close-up k's rows and cues and runs its first state; false when it has no rows.
bool bindCloseUpSteps(RoomEngine& e, int k);
// A drop onto the open close-up's state clip by its rows; true when one took it.
bool dropByCloseUpSteps(RoomEngine& e);

}  // namespace qm::engine
