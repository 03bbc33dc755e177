#pragma once
// The game's settings: hosts, addresses, identifiers and keys, as flat dotted names
// ("episodes.host"). Layers, later wins: the defaults (content/settings.json), the player's
// "settings.json" in app storage, then "key=value" overrides from the command line.
//
// Only keys present in the defaults exist; each has the type its default value has (text,
// integer, number or Boolean). Accessors never fail: a missing key or a key of another type reads
// as the fallback "" / 0 / 0.0 / false. Use has() and type() to tell those apart.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/core/result.h"

namespace qm {

class Settings {
 public:
  enum class Type { Missing, Text, Integer, Number, Boolean };

  // Replaces everything with the defaults: a JSON object of flat keys with string, integer,
  // number or Boolean values. On error nothing changes.
  Status loadDefaults(std::string_view json);
  // Overlays the player's file. Bad JSON or a non-object is an error and changes nothing;
  // unknown keys and values of the wrong type are skipped and reported in warnings().
  Status overlayUser(std::string_view json);
  // "key=value"; the value is read as the key's type ("true"/"false"/"1"/"0" for Booleans).
  // An unknown key, a missing "=" or an unreadable value is an error and changes nothing.
  Status applyOverride(std::string_view keyEqualsValue);
  // Applies in order; stops at the first error.
  Status applyOverrides(const std::vector<std::string>& overrides);

  bool has(std::string_view key) const;
  Type type(std::string_view key) const;
  std::string str(std::string_view key) const;
  // An integral number (e.g. 5.0) reads as an integer too.
  int64_t integer(std::string_view key) const;
  // An integer reads as a number too.
  double number(std::string_view key) const;
  bool boolean(std::string_view key) const;

  std::vector<std::string> keys() const;
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  using Value = std::variant<std::string, int64_t, double, bool>;
  const Value* find(std::string_view key) const;

  std::map<std::string, Value, std::less<>> values_;
  std::vector<std::string> warnings_;
};

}  // namespace qm
