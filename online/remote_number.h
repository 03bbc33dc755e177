#pragma once
// Numbers from remote documents. Reading stays forgiving (missing or junk reads as 0), but a whole
// number outside what its field can hold is refused rather than cut or wrapped, so a hostile or
// broken document can neither overflow the game's counters nor make a stored version never match.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm::online {

// Document byte limits, by kind: each holds a few short elements, a few hundred bytes.
inline constexpr size_t kMaxVersionDocumentBytes = 16u << 10;    // "quillmere.xml"
inline constexpr size_t kMaxPromotionDocumentBytes = 16u << 10;  // the promotion documents

// A whole number (blanks and a "+" or "-" allowed) within [lo, hi]; missing or not a whole number
// reads as 0 when 0 is in range. Outside the range: nullopt.
std::optional<int64_t> remoteInt(std::string_view text, int64_t lo, int64_t hi);

}  // namespace qm::online
