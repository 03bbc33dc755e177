/*
 * Turns the fields of parsed JSON objects into typed values and collects a message for each
 * problem instead of stopping at the first. A typed reader finds its key through field(), checks
 * the JSON type, and writes the caller's variable only once the value has passed, so defaults set
 * beforehand survive a false result. textStyle(), glows() and displayValues() are built from the
 * smaller readers and share their error list. False can mean absent or wrong, so it is the error
 * list that tells whether the input was acceptable.
 */
#include "runtime/content/json_read.h"

#include <limits>

#include "runtime/content/content_io.h"

namespace qm::content::detail {

// The limit of nine digits keeps the sum within int: 999999999 fits, while ten digits could
// overflow. Signs and spaces are refused, leading zeros are not: "007" gives 7, "-1" and "" give
// nothing.
std::optional<int> wholeNumber(std::string_view s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string describe(const std::string& file, const std::string& cls, const std::string& child) {
  std::string s = file;
  if (!cls.empty()) s += ": class \"" + cls + "\"";
  if (!child.empty()) s += ", child \"" + child + "\"";
  return s;
}

// The pointer refers into `o`, so it holds only while `o` lives unchanged. A key whose value is
// null counts as present and then fails the caller's type check instead of being called missing.
const json* Reader::field(const json& o, const char* key, bool required) {
  auto it = o.find(key);
  if (it == o.end()) {
    if (required) error(std::string("missing \"") + key + "\"");
    return nullptr;
  }
  return &*it;
}

bool Reader::str(const json& o, const char* key, std::string& out, bool required) {
  const json* v = field(o, key, required);
  if (!v) return false;
  if (!v->is_string()) {
    error(std::string("\"") + key + "\" must be a string");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool Reader::boolean(const json& o, const char* key, bool& out, bool required) {
  const json* v = field(o, key, required);
  if (!v) return false;
  if (!v->is_boolean()) {
    error(std::string("\"") + key + "\" must be true or false");
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool Reader::integer(const json& o, const char* key, int& out, bool required) {
  const json* v = field(o, key, required);
  if (!v) return false;
  bool fits = false;
  // The library marks non-negative whole numbers as unsigned, and is_number_integer() is true for
  // those too, so the unsigned case has to come first. 2147483648 is refused here, and 3.0 is
  // stored as a float, so it passes neither branch.
  if (v->is_number_unsigned()) {
    fits = v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  } else if (v->is_number_integer()) {
    int64_t n = v->get<int64_t>();
    fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
  }
  if (!fits) {
    error(std::string("\"") + key + "\" must be a whole number");
    return false;
  }
  out = static_cast<int>(v->get<int64_t>());
  return true;
}

bool Reader::number(const json& o, const char* key, double& out, bool required) {
  const json* v = field(o, key, required);
  if (!v) return false;
  if (!v->is_number()) {
    error(std::string("\"") + key + "\" must be a number");
    return false;
  }
  out = v->get<double>();
  return true;
}

bool Reader::color(const json& o, const char* key, uint32_t& out, bool required) {
  const json* v = field(o, key, required);
  if (!v) return false;
  std::optional<uint32_t> c;
  if (v->is_string()) c = parseColor(v->get<std::string>());
  if (!c) {
    error(std::string("\"") + key + "\" must be a colour \"#rrggbb\" or \"#aarrggbb\", not " +
          v->dump());
    return false;
  }
  out = *c;
  return true;
}

// `out` stays empty both when the key is absent and when the colour is malformed; only the second
// adds an error.
bool Reader::color(const json& o, const char* key, std::optional<uint32_t>& out) {
  uint32_t c = 0;
  if (!color(o, key, c, false)) return false;
  out = c;
  return true;
}

bool Reader::strings(const json& o, const char* key, std::vector<std::string>& out, bool required) {
  const json* v = field(o, key, required);
  if (!v) return false;
  bool good = v->is_array();
  // Every element is checked before `out` is cleared, so one wrong element leaves the old list
  // whole. An empty array passes and empties `out`.
  if (good)
    for (const auto& e : *v) good = good && e.is_string();
  if (!good) {
    error(std::string("\"") + key + "\" must be an array of strings");
    return false;
  }
  out.clear();
  for (const auto& e : *v) out.push_back(e.get<std::string>());
  return true;
}

void Reader::textStyle(const json& o, TextStyle& out, bool required) {
  if (!o.is_object()) {
    error("a text style must be an object");
    return;
  }
  // Unknown keys are reported only for hand-written styles; with `required` set they are ignored.
  if (!required) onlyKeys(o, {"size", "color", "align", "bold", "shrink"});
  number(o, "size", out.size, required);
  color(o, "color", out.color, required);
  str(o, "align", out.align, required);
  boolean(o, "bold", out.bold, required);
  number(o, "shrink", out.shrink, false);  // packs made before it shrink by default
}

bool Reader::inputMode(const json& o, const char* key, InputMode& out, bool required) {
  std::string text;
  if (!str(o, key, text, required)) return false;
  auto mode = parseInputMode(text);
  if (!mode) {
    error(std::string("\"") + key +
          "\" must be \"all\", \"self\", \"children\" or \"none\", not \"" + text + "\"");
    return false;
  }
  out = *mode;
  return true;
}

bool Reader::glows(const json& o, const char* key, std::vector<GlowFilter>& out, bool full) {
  const json* v = field(o, key, full);
  if (!v) return false;
  // A single value is wrapped in an array so that one loop serves both forms; a lone value that is
  // not an object is then refused inside the loop.
  const json list = v->is_array() ? *v : json::array({*v});
  std::vector<GlowFilter> result;
  bool good = true;
  for (const auto& g : list) {
    if (!g.is_object()) {
      error(std::string("\"") + key + "\" must be a glow object or an array of them");
      return false;
    }
    // The field readers report errors without throwing, so a grown error count is what marks this
    // glow as bad. The loop still goes on, to report the faults of later glows too.
    size_t before = errors_.size();
    GlowFilter f;
    if (full) {
      onlyKeys(g, {"color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout"});
    } else {
      onlyKeys(g, {"color", "alpha", "blur", "blurX", "blurY", "strength", "quality", "inner",
                   "knockout", "comment"});
      // Must come before "blurX" and "blurY" are read, so that these can override it: {"blur": 4,
      // "blurY": 8} gives 4 and 8.
      if (number(g, "blur", f.blurX)) f.blurY = f.blurX;
    }
    if (const json* c = field(g, "color", full)) {
      // Seven characters admit only "#rrggbb"; "#80ff0000" has nine and is refused, because
      // opacity has its own field. parseColor() fills in an opaque alpha, which the mask below
      // removes: 0xFFFF0000 becomes 0xFF0000.
      auto rgb = c->is_string() && c->get<std::string>().size() == 7
                     ? parseColor(c->get<std::string>())
                     : std::nullopt;
      if (rgb)
        f.color = *rgb & 0xFFFFFF;
      else
        error("glow \"color\" must be a colour \"#rrggbb\" (its strength is \"alpha\"), not " +
              c->dump());
    }
    number(g, "alpha", f.alpha, full);
    number(g, "blurX", f.blurX, full);
    number(g, "blurY", f.blurY, full);
    number(g, "strength", f.strength, full);
    integer(g, "quality", f.quality, full);
    boolean(g, "inner", f.inner, full);
    boolean(g, "knockout", f.knockout, full);
    good = good && errors_.size() == before;
    result.push_back(f);
  }
  if (!good) return false;
  out = std::move(result);
  return true;
}

// Absent keys leave their optionals unset. The shared `d` is used only after a successful read, so
// a value from an earlier key cannot leak into a later one. "scale" is read before the two axes so
// that either can override it.
void Reader::displayValues(const json& v, PlacementKey& k, bool shorthands) {
  double d = 0;
  bool b = true;
  if (number(v, "x", d)) k.x = d;
  if (number(v, "y", d)) k.y = d;
  if (shorthands && number(v, "scale", d)) k.scaleX = k.scaleY = d;
  if (number(v, "scaleX", d)) k.scaleX = d;
  if (number(v, "scaleY", d)) k.scaleY = d;
  if (number(v, "rotation", d)) k.rotation = d;
  if (number(v, "alpha", d)) k.alpha = d;
  if (boolean(v, "visible", b)) k.visible = b;
}

bool Reader::window(const json& o, const char* key, std::optional<WindowRect>& out) {
  const json* v = field(o, key, false);
  if (!v) return false;
  bool good = v->is_array() && v->size() == 4;
  if (good)
    for (const auto& e : *v) good = good && e.is_number();
  if (!good) {
    error(std::string("\"") + key + "\" must be [x, y, width, height], not " + v->dump());
    return false;
  }
  out = WindowRect{(*v)[0].get<double>(), (*v)[1].get<double>(), (*v)[2].get<double>(),
                   (*v)[3].get<double>()};
  return true;
}

// `o` must be an object, since the iterator has no key() otherwise; textStyle() and glows() check
// that before they call.
void Reader::onlyKeys(const json& o, std::initializer_list<const char*> allowed) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (!known) error("unknown key \"" + it.key() + "\"");
  }
}

}  // namespace qm::content::detail
