/*
 * Keeps an episode's progress in two maps, one of numbers and one of flags, keyed by name. declare
 * fills them from the common keys plus the episode's lists and ends in reset, so it must run
 * before restore, which walks the keys already in the maps and ignores whatever else the record
 * holds. Reads of an unknown key give 0 or false without adding it.
 */
#include "engine/progress.h"

#include <algorithm>

namespace qm::engine {

const std::vector<std::string>& ProgressFields::commonInts() {
  // timeCount is the container's own field and restored apart, last.
  static const std::vector<std::string> k = {"procount", "tasvar1", "tasvar2", "task1",
                                             "panel1",   "slide1",  "slide2",  "pcount",
                                             "incval",   "Gobj1",   "Gobj2",   "Gobj3"};
  return k;
}

const std::vector<std::string>& ProgressFields::commonBools() {
  static const std::vector<std::string> k = {"toturial1", "toturial2",     "toturial3",
                                             "toturial4", "FinalTutclose", "collected1",
                                             "tutostart1"};
  return k;
}

void ProgressFields::declare(const std::vector<std::string>& ints,
                             const std::vector<std::string>& bools,
                             const std::map<std::string, int32_t, std::less<>>& intResets,
                             const std::vector<std::string>& resetOnlyInts) {
  for (const auto& k : commonInts()) ints_[k] = 0;
  // reset passes over `collected1`, so this line is what gives it its first value.
  for (const auto& k : commonBools()) bools_[k] = false;
  for (const auto& k : ints) ints_[k] = 0;
  for (const auto& k : bools) bools_[k] = false;
  intResets_ = intResets;
  // Set after the copy, so it replaces an `incval` entry in the episode's own resets.
  intResets_["incval"] = 7;
  resetOnly_ = resetOnlyInts;
  // Reset-only fields join the same map, so num and reset treat them like the rest; only restore
  // tells them apart.
  for (const auto& k : resetOnly_) ints_[k] = 0;
  reset();
}

int32_t ProgressFields::num(std::string_view k) const {
  auto it = ints_.find(k);
  return it == ints_.end() ? 0 : it->second;
}

bool ProgressFields::flag(std::string_view k) const {
  auto it = bools_.find(k);
  return it != bools_.end() && it->second;
}

void ProgressFields::reset() {
  for (auto& [k, v] : ints_) {
    auto r = intResets_.find(k);
    v = r == intResets_.end() ? 0 : r->second;
  }
  for (auto& [k, v] : bools_)
    if (k != "collected1") v = false;
}

void ProgressFields::restore(const Record& r) {
  for (auto& [k, v] : ints_)
    if (std::find(resetOnly_.begin(), resetOnly_.end(), k) == resetOnly_.end())
      v = r.get(k).toInt();  // null (missing) gives 0
  // `collected1` is read back here like the other flags, although reset spares it.
  for (auto& [k, v] : bools_) v = r.get(k).toBool();
}

}  // namespace qm::engine
