/*
 * Trims blanks, checks for an optional sign followed by digits, and converts only then; other text
 * leaves the value at 0, which still faces the range check.
 */
#include "online/remote_number.h"

#include <charconv>

namespace qm::online {

std::optional<int64_t> remoteInt(std::string_view s, int64_t lo, int64_t hi) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  std::string_view digits = s;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  bool whole = !digits.empty();
  for (char c : digits) whole = whole && c >= '0' && c <= '9';
  int64_t v = 0;
  if (whole) {
    // from_chars accepts a leading "-" but not a "+".
    if (s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;  // beyond 64 bits
  }
  // With lo = 1, junk text gives nullopt, not 0.
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace qm::online
