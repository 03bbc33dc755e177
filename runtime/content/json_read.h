#pragma once
// Internal: typed, error-collecting field access for the source and normalized readers.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/content/class_def.h"

namespace qm::content::detail {

using json = nlohmann::json;

// `file: class "C", child "c"` (the parts that are known).
// A state number written as text: digits only, at most nine of them.
std::optional<int> wholeNumber(std::string_view s);

std::string describe(const std::string& file, const std::string& cls = {},
                     const std::string& child = {});

class Reader {
 public:
  Reader(std::vector<std::string>& errors, std::string prefix)
      : errors_(errors), prefix_(std::move(prefix)) {}

  void error(const std::string& msg) { errors_.push_back(prefix_ + ": " + msg); }

  // Each returns true when the key is present and of the right type; a missing required key or a
  // wrong type is recorded as an error.
  bool str(const json& o, const char* key, std::string& out, bool required = false);
  bool boolean(const json& o, const char* key, bool& out, bool required = false);
  bool integer(const json& o, const char* key, int& out, bool required = false);
  bool number(const json& o, const char* key, double& out, bool required = false);
  bool color(const json& o, const char* key, std::optional<uint32_t>& out);
  bool color(const json& o, const char* key, uint32_t& out, bool required = false);
  bool strings(const json& o, const char* key, std::vector<std::string>& out,
               bool required = false);
  // Fields of a text style object; missing fields keep their value in `out` unless required.
  void textStyle(const json& o, TextStyle& out, bool required = false);

  // "all", "self", "children" or "none".
  bool inputMode(const json& o, const char* key, InputMode& out, bool required = false);
  // One glow object or an array of them. `full`: every field required (the normalized form);
  // else missing fields keep their defaults and "blur" sets both blurs.
  bool glows(const json& o, const char* key, std::vector<GlowFilter>& out, bool full = false);
  // The display values of one `at` key; `scale` (both axes) only where shorthands are allowed.
  void displayValues(const json& o, PlacementKey& out, bool shorthands);
  // [x, y, width, height].
  bool window(const json& o, const char* key, std::optional<WindowRect>& out);

  // Records an error for every key not in `allowed`.
  void onlyKeys(const json& o, std::initializer_list<const char*> allowed);

 private:
  const json* field(const json& o, const char* key, bool required);

  std::vector<std::string>& errors_;
  std::string prefix_;
};

}  // namespace qm::content::detail
