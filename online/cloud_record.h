#pragma once
// Reading a root record that came from outside the device (the cloud saved game), and the names a
// remote document may give to a completion-record key.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/result.h"
#include "runtime/value/value.h"

namespace qm::online {

// The saved game's bytes as a record: JSON whose top level is an object, within the limits of a
// local save (size, depth, keys); `overLimits`, when given, tells a copy refused for those alone.
Result<RecordRef> parseCloudRecord(std::string_view text, bool* overLimits = nullptr);

// Whether a record, written as the save file, would be read back at the next start: a cloud copy
// that is not would be adopted now and set aside then, losing the local game with it.
bool fitsLocalSave(const RecordRef& record);

// A count the cloud record carries: a number, or a number written as text (the leaderboard count
// is saved both ways). Absent: nullopt. Present but not a number: NaN, which compares with nothing.
std::optional<double> cloudCount(const Record& cloud, std::string_view key);

// The record to adopt in place of `local`, or null when `cloud` is no save (no "tcoin"). Keys the
// game knows keep their local value (or are dropped) when the cloud holds the wrong kind or a
// value out of range; keys it does not know pass through as they are.
RecordRef checkedCloudRecord(const Record& cloud, const Record& local);

// Whether a remote document may name this completion-record key: letters, digits and "_", a
// letter first, at most 32, and never one of the game's own keys ("Game<n>", "Rew<n>", "L<n>",
// or any key of the root record).
bool allowedNewGameKey(std::string_view key);

}  // namespace qm::online
