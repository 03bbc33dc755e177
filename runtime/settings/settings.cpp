/*
 * Keeps one typed value per key and lets later layers change the values but not the set of keys or
 * their types. loadDefaults() fixes both, so it has to run first: overlayUser() skips a key it
 * does not find and applyOverride() refuses it. Both compare the type a value already holds with
 * what they are given before they assign, and the typed getters read through find().
 */
#include "runtime/settings/settings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace qm {
namespace {

using json = nlohmann::json;

const char* typeName(Settings::Type t) {
  switch (t) {
    case Settings::Type::Text:
      return "text";
    case Settings::Type::Integer:
      return "integer";
    case Settings::Type::Number:
      return "number";
    case Settings::Type::Boolean:
      return "Boolean";
    case Settings::Type::Missing:
      break;
  }
  return "missing";
}

// The parser is told not to throw, so bad text, an empty one included, comes back as a discarded
// value and becomes an Error that starts with `what`.
Result<json> parseObject(std::string_view text, const char* what) {
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return Error{std::string(what) + ": not valid JSON"};
  if (!j.is_object()) return Error{std::string(what) + ": not a JSON object"};
  return j;
}

// True when d can be cast to int64_t without loss. The bounds sit just inside the int64_t range
// (about 9.22e18), because casting a double outside it is undefined.
bool isIntegral(double d) {
  return std::isfinite(d) && d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18;
}

}  // namespace

Status Settings::loadDefaults(std::string_view text) {
  auto parsed = parseObject(text, "settings defaults");
  if (!parsed) return Status::fail(parsed.error());
  // Filled aside and moved into values_ only after the last key has passed, so an error half way
  // leaves the old settings whole.
  std::map<std::string, Value, std::less<>> values;
  for (const auto& [key, v] : parsed->items()) {
    if (key.empty()) return Status::fail("settings defaults: empty key");
    if (v.is_string()) {
      values[key] = v.get<std::string>();
    } else if (v.is_boolean()) {
      values[key] = v.get<bool>();
    } else if (v.is_number_integer()) {
      // The library keeps non-negative integers as unsigned, so 9223372036854775808 parses but
      // would turn negative as an int64_t.
      if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)) {
        return Status::fail("settings defaults: \"" + key + "\" is out of range");
      }
      values[key] = v.get<int64_t>();
    } else if (v.is_number_float()) {
      values[key] = v.get<double>();
    } else {
      return Status::fail("settings defaults: \"" + key + "\" must be text, a number or a Boolean");
    }
  }
  values_ = std::move(values);
  warnings_.clear();
  return okStatus();
}

Status Settings::overlayUser(std::string_view text) {
  auto parsed = parseObject(text, "settings file");
  if (!parsed) return Status::fail(parsed.error());
  for (const auto& [key, v] : parsed->items()) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      warnings_.push_back("settings file: unknown key \"" + key + "\" ignored");
      continue;
    }
    // Each branch pairs the type held now with a JSON type that fits it, so assigning cannot
    // switch the variant to another type.
    Value& cur = it->second;
    bool ok = true;
    if (std::holds_alternative<std::string>(cur) && v.is_string()) {
      cur = v.get<std::string>();
    } else if (std::holds_alternative<bool>(cur) && v.is_boolean()) {
      cur = v.get<bool>();
    } else if (std::holds_alternative<int64_t>(cur) && v.is_number_integer() &&
               !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))) {
      cur = v.get<int64_t>();
    } else if (std::holds_alternative<int64_t>(cur) && v.is_number_float() &&
               isIntegral(v.get<double>())) {
      // An integer key takes 5.0 as 5; 5.5 or 1e19 fails isIntegral() and ends as a warning, with
      // the earlier value kept.
      cur = static_cast<int64_t>(v.get<double>());
    } else if (std::holds_alternative<double>(cur) && v.is_number()) {
      cur = v.get<double>();
    } else {
      ok = false;
    }
    if (!ok) {
      warnings_.push_back("settings file: \"" + key + "\" must be " + typeName(type(key)) +
                          "; ignored");
    }
  }
  return okStatus();
}

Status Settings::applyOverride(std::string_view kv) {
  // Only the first "=" splits, so "a=b=c" gives key "a" the value "b=c". "a=" is an empty value,
  // which only a text key accepts.
  const size_t eq = kv.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    return Status::fail("setting override \"" + std::string(kv) + "\" is not key=value");
  }
  const std::string key(kv.substr(0, eq));
  const std::string value(kv.substr(eq + 1));
  auto it = values_.find(key);
  if (it == values_.end()) return Status::fail("unknown setting \"" + key + "\"");
  auto bad = [&] {
    return Status::fail("setting \"" + key + "\" must be " + typeName(type(key)) + ", not \"" +
                        value + "\"");
  };
  Value& cur = it->second;
  if (std::holds_alternative<std::string>(cur)) {
    cur = value;
  } else if (std::holds_alternative<bool>(cur)) {
    if (value == "true" || value == "1") {
      cur = true;
    } else if (value == "false" || value == "0") {
      cur = false;
    } else {
      return bad();
    }
  } else if (std::holds_alternative<int64_t>(cur)) {
    int64_t n = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole value must be used up: "12x" stops at the x and "5.0" at the dot, so both are
    // refused here, though the player's file may give 5.0 for an integer. Overflow shows in ec.
    if (value.empty() || ec != std::errc() || p != value.data() + value.size()) return bad();
    cur = n;
  } else {
    // JSON's number syntax applies: "2" and "1e3" are read, ".5" and "+1" are not. The result is
    // stored as a double even for "2", which keeps the key's type.
    json j = json::parse(value, nullptr, false);
    if (j.is_discarded() || !j.is_number()) return bad();
    cur = j.get<double>();
  }
  return okStatus();
}

// Overrides before the failing one stay applied; there is no rollback.
Status Settings::applyOverrides(const std::vector<std::string>& overrides) {
  for (const auto& o : overrides) {
    if (auto s = applyOverride(o); !s) return s;
  }
  return okStatus();
}

// The pointer leads into values_ and is good until loadDefaults() replaces the map. Null means the
// key does not exist.
const Settings::Value* Settings::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool Settings::has(std::string_view key) const {
  return find(key) != nullptr;
}

Settings::Type Settings::type(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return Type::Missing;
  // The indices follow the order of the alternatives in Value; reordering the variant means
  // changing these cases too.
  switch (v->index()) {
    case 0:
      return Type::Text;
    case 1:
      return Type::Integer;
    case 2:
      return Type::Number;
    default:
      return Type::Boolean;
  }
}

std::string Settings::str(std::string_view key) const {
  const Value* v = find(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return "";
}

// A Number converts only when nothing is lost: 5.0 reads as 5, but 2.5 reads as 0, not 2.
int64_t Settings::integer(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return 0;
  if (auto* i = std::get_if<int64_t>(v)) return *i;
  if (auto* d = std::get_if<double>(v); d && isIntegral(*d)) return static_cast<int64_t>(*d);
  return 0;
}

double Settings::number(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return 0.0;
  if (auto* d = std::get_if<double>(v)) return *d;
  if (auto* i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
  return 0.0;
}

// No conversion here: an integer key holding 1 reads as false.
bool Settings::boolean(std::string_view key) const {
  const Value* v = find(key);
  if (auto* b = v ? std::get_if<bool>(v) : nullptr) return *b;
  return false;
}

// Sorted by name, since the map is.
std::vector<std::string> Settings::keys() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : values_) out.push_back(k);
  return out;
}

}  // namespace qm
