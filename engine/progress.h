#pragma once
// The episode's progress fields, named by role and number ("puzzle4", "tasvar1"), each mirrored
// by the record key of the same name. The engine's own keys are common to every episode; an
// episode adds its lists.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/value.h"

namespace qm::engine {

class ProgressFields {
 public:
  // The keys every episode's engine restores and resets.
  static const std::vector<std::string>& commonInts();
  static const std::vector<std::string>& commonBools();

  // Declares the fields (all at their reset values).
  void declare(const std::vector<std::string>& ints, const std::vector<std::string>& bools,
               const std::map<std::string, int32_t, std::less<>>& intResets,
               const std::vector<std::string>& resetOnlyInts);

  bool hasNum(std::string_view k) const { return ints_.count(k) != 0; }
  bool hasFlag(std::string_view k) const { return bools_.count(k) != 0; }
  int32_t num(std::string_view k) const;
  bool flag(std::string_view k) const;
  void setNum(std::string_view k, int32_t v) { ints_[std::string(k)] = v; }
  void setFlag(std::string_view k, bool v) { bools_[std::string(k)] = v; }

  // Every field back to its reset value; `collected1` keeps its value.
  void reset();
  // Every restored key from the record: a missing key gives 0 or false. Reset-only fields and
  // keys of another kind than the field's (a text where a number belongs reads as its number)
  // follow the value's own conversion.
  void restore(const Record& r);

  const std::map<std::string, int32_t, std::less<>>& ints() const { return ints_; }
  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }

 private:
  std::map<std::string, int32_t, std::less<>> ints_, intResets_;
  std::map<std::string, bool, std::less<>> bools_;
  std::vector<std::string> resetOnly_;
};

}  // namespace qm::engine
