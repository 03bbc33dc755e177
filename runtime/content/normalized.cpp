// The normalized form stored in packs: every class fully expanded, every field written.
#include <simdjson.h>

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "runtime/content/content_io.h"
#include "runtime/content/json_read.h"

namespace qm::content {

using detail::describe;
using ojson = nlohmann::ordered_json;

namespace {

// toNormalized() writes this number and parseNormalized() refuses a different one, so a raised
// value makes content written earlier unreadable.
constexpr int kFormat = 1;

ojson styleJson(const TextStyle& t) {
  return {{"size", t.size},
          {"color", formatColor(t.color)},
          {"align", t.align},
          {"bold", t.bold},
          {"shrink", t.shrink}};
}

// Writes the colour without alpha, since Fields::glows() accepts only the seven-character form.
// Opacity travels in "alpha".
ojson glowsJson(const std::vector<GlowFilter>& filters) {
  ojson out = ojson::array();
  for (const auto& g : filters) {
    // Room for '#', six digits and the terminating zero. The mask on the next line keeps the
    // number to six digits; without it, high bits would lengthen the text and snprintf would cut
    // it short.
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "#%06x", static_cast<unsigned>(g.color & 0xFFFFFF));
    out.push_back({{"color", rgb},
                   {"alpha", g.alpha},
                   {"blurX", g.blurX},
                   {"blurY", g.blurY},
                   {"strength", g.strength},
                   {"quality", g.quality},
                   {"inner", g.inner},
                   {"knockout", g.knockout}});
  }
  return out;
}

ojson windowJson(const WindowRect& w) {
  return ojson::array({w.x, w.y, w.width, w.height});
}

// Only values that are set are written, so an unset one is still unset after reading back, rather
// than turning into an explicit default.
ojson keysJson(const std::vector<PlacementKey>& keys) {
  ojson out = ojson::array();
  for (const auto& k : keys) {
    ojson j = {{"state", k.state}};
    if (k.x) j["x"] = *k.x;
    if (k.y) j["y"] = *k.y;
    if (k.scaleX) j["scaleX"] = *k.scaleX;
    if (k.scaleY) j["scaleY"] = *k.scaleY;
    if (k.rotation) j["rotation"] = *k.rotation;
    if (k.alpha) j["alpha"] = *k.alpha;
    if (k.visible) j["visible"] = *k.visible;
    out.push_back(std::move(j));
  }
  return out;
}

// The field order matches the order of lookups in readClass(), which lets Obj::find() hit each
// field where its cursor stands. A field moved here is still found, but by a longer search, so
// change both places together. Optional values are left out when unset; fields that readClass()
// requires must be written even when empty.
ojson classJson(const ClassDef& c) {
  ojson look = {{"width", c.look.width},         {"height", c.look.height},
                {"originX", c.look.originX},     {"originY", c.look.originY},
                {"showName", c.look.showName},   {"isText", c.look.isText},
                {"text", styleJson(c.look.text)}};
  if (c.look.fill) look["fill"] = formatColor(*c.look.fill);
  if (c.look.stroke) look["stroke"] = formatColor(*c.look.stroke);
  ojson states = ojson::array();
  for (const auto& s : c.states) {
    ojson actions = ojson::array();
    for (const auto& a : s.actions) actions.push_back({{"verb", a.verb}, {"arg", a.arg}});
    ojson js = {{"number", s.number}, {"labels", s.labels}, {"actions", actions}};
    // An unset text is left out, while an empty one is written as "", so the two stay distinct
    // after reading back.
    if (s.text) js["text"] = *s.text;
    if (!s.translations.empty()) js["translations"] = s.translations;
    states.push_back(std::move(js));
  }
  ojson children = ojson::array();
  for (const auto& k : c.children) {
    ojson jk = {{"name", k.name},
                {"className", k.className},
                {"fromState", k.fromState},
                {"toState", k.toState},
                {"x", k.x},
                {"y", k.y},
                {"scaleX", k.scaleX},
                {"scaleY", k.scaleY},
                {"rotation", k.rotation},
                {"alpha", k.alpha},
                {"visible", k.visible}};
    // From here on the fields are optional in readClass() too: an absent one leaves the
    // placement's own value unset.
    if (k.width) jk["width"] = *k.width;
    if (k.height) jk["height"] = *k.height;
    if (k.text) jk["text"] = *k.text;
    if (!k.textTranslations.empty()) jk["textTranslations"] = k.textTranslations;
    if (k.initialState) jk["initialState"] = *k.initialState;
    if (k.textStyle) jk["textStyle"] = styleJson(*k.textStyle);
    if (k.input) jk["input"] = inputModeName(*k.input);
    if (k.handCursor) jk["handCursor"] = *k.handCursor;
    // An empty list is written as [] and reads back as a set but empty list, which differs from
    // leaving the key out.
    if (k.filters) jk["filters"] = glowsJson(*k.filters);
    if (k.window) jk["window"] = windowJson(*k.window);
    if (!k.keys.empty()) jk["at"] = keysJson(k.keys);
    children.push_back(std::move(jk));
  }
  ojson out = {{"name", c.name},
               {"kind", c.kind},
               {"binds", c.binds},
               {"stateCount", c.stateCount},
               {"playing", c.playing},
               {"sound", c.sound},
               {"sourceFile", c.sourceFile},
               {"look", look},
               {"input", inputModeName(c.input)},
               {"handCursor", c.handCursor},
               {"filters", glowsJson(c.filters)}};
  if (c.window) out["window"] = windowJson(*c.window);
  if (!c.pictures.empty()) {
    ojson pictures = ojson::array();
    // Pairs in an array, rather than an object keyed by number, keep the numbers as numbers and
    // preserve order and repeats.
    for (const auto& [n, name] : c.pictures) pictures.push_back(ojson::array({n, name}));
    out["pictures"] = pictures;
  }
  out["states"] = states;
  out["children"] = children;
  return out;
}

// ---- reading: the normalized form is read with simdjson, without building a tree of values
// (a pack's content is read at every load). The checks and messages are those of the source
// reader (json_read.cpp) for the same fields.

using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// simdjson reports three number types: INT64 for whole numbers that fit it, UINT64 for those above
// its maximum, and DOUBLE for numbers with a fraction or exponent.
bool isNumber(const element& v) {
  const auto t = v.type();
  return t == element_type::INT64 || t == element_type::UINT64 || t == element_type::DOUBLE;
}

// Call only after isNumber(): the default branch converts directly, and simdjson throws when the
// element is not a number. Whole numbers beyond 2^53 may be rounded.
double numberOf(const element& v) {
  switch (v.type()) {
    case element_type::INT64:
      return static_cast<double>(int64_t(v));
    case element_type::UINT64:
      return static_cast<double>(uint64_t(v));
    default:
      return double(v);
  }
}

// By value: the results simdjson hands out are temporaries, so a loop must not run over them.
simdjson::dom::array arrayOf(const element& v) {
  // value_unsafe() skips the error check, so the caller must have seen is_array() succeed first.
  return v.get_array().value_unsafe();
}

std::string dumped(const element& v) {
  return simdjson::minify(v);
}

std::string quoted(std::string_view key) {
  std::string s = "\"";
  s.append(key);
  s += '"';
  return s;
}

// An object read field by field. The writer puts the fields in a fixed order, so a lookup starts
// at a cursor: the field after those found in turn, each where the cursor stood. Those behind it
// were found by earlier lookups, and a key is looked up at most once in an object, so none of
// them is the key sought: the search from the cursor finds a key's first field, as a search from
// the start does (a field out of order or a repeated key reads as it always has). Not an object:
// every field is missing.
class Obj {
 public:
  // The object and its iterators are views into the parser's document, so an Obj must not outlive
  // the parser or its next parse. The iterators are set only for a real object, which is why
  // find() tests valid_ before touching them.
  explicit Obj(const element& e) {
    if (e.get_object().get(o_) != simdjson::SUCCESS) return;
    valid_ = true;
    next_ = o_.begin();
    end_ = o_.end();
  }
  bool valid() const { return valid_; }
  const object& raw() const { return o_; }

  std::optional<element> find(std::string_view key) {
    if (!valid_) return std::nullopt;
    for (auto it = next_; it != end_; ++it) {
      if (!it.key_equals(key)) continue;
      // The cursor moves only when the key stood right at it. With fields a, b, c looked up as a,
      // c, b: a moves the cursor to b, c is found ahead and leaves it there, and b is then still
      // found. Moving it past c would lose b. An absent key costs a scan to the end but does not
      // move the cursor.
      if (it == next_) ++next_;
      return it.value();
    }
    return std::nullopt;
  }

 private:
  object o_;
  object::iterator next_, end_;
  bool valid_ = false;
};

// What a message is about: `file: class "C", child "c"`. Built only when a message is reported,
// from the names as read by then (an empty one shows as "?").
struct Where {
  const std::string* file;
  const std::string* cls = nullptr;
  const std::string* child = nullptr;
  bool unnamedClass = true;  // an empty class name shows as "?"; in a child's, it is left out

  std::string text() const {
    // Static because the references chosen below bind to these strings or to the caller's, and
    // none is copied.
    static const std::string unknown = "?", none;
    const std::string& c = !cls ? none : cls->empty() && unnamedClass ? unknown : *cls;
    const std::string& k = !child ? none : child->empty() ? unknown : *child;
    return describe(*file, c, k);
  }
};

// Typed lookups on an Obj, following the rule of the source reader: `out` changes only when the
// value passes, and problems are added to the list. Several Fields objects can share one list,
// each with its own Where, so messages from a class and its children end up in one sequence.
class Fields {
 public:
  Fields(std::vector<std::string>& errors, Where where) : errors_(errors), where_(where) {}

  // Out of line: building a message is the rare path, kept out of every lookup.
  [[gnu::noinline, gnu::cold]] void error(const std::string& msg) {
    errors_.push_back(where_.text() + ": " + msg);
  }
  [[gnu::noinline, gnu::cold]] void missing(std::string_view key) {
    error("missing " + quoted(key));
  }

  // A null value counts as present, so the typed readers report it as a wrong type and not as
  // missing.
  std::optional<element> field(Obj& o, std::string_view key, bool required) {
    auto v = o.find(key);
    if (!v && required) missing(key);
    return v;
  }

  bool str(Obj& o, std::string_view key, std::string& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    if (!v->is_string()) {
      error(quoted(key) + " must be a string");
      return false;
    }
    // The view points into memory owned by the parser, so the text has to be copied to survive it.
    out = std::string(std::string_view(*v));
    return true;
  }
  bool boolean(Obj& o, std::string_view key, bool& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    if (!v->is_bool()) {
      error(quoted(key) + " must be true or false");
      return false;
    }
    out = bool(*v);
    return true;
  }
  bool integer(Obj& o, std::string_view key, int& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    bool fits = false;
    int64_t n = 0;
    // A number such as 3.0 is a DOUBLE here and is refused, though its value is whole. 2147483648
    // is INT64 but above the int maximum, so the range test refuses it.
    if (v->type() == element_type::INT64) {
      n = int64_t(*v);
      fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }  // UINT64 is above INT64_MAX, so never fits
    if (!fits) {
      error(quoted(key) + " must be a whole number");
      return false;
    }
    out = static_cast<int>(n);
    return true;
  }
  bool number(Obj& o, std::string_view key, double& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    if (!isNumber(*v)) {
      error(quoted(key) + " must be a number");
      return false;
    }
    out = numberOf(*v);
    return true;
  }
  bool color(Obj& o, std::string_view key, uint32_t& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    std::optional<uint32_t> c;
    if (v->is_string()) c = parseColor(std::string_view(*v));
    if (!c) {
      error(quoted(key) + " must be a colour \"#rrggbb\" or \"#aarrggbb\", not " + dumped(*v));
      return false;
    }
    out = *c;
    return true;
  }
  bool color(Obj& o, std::string_view key, std::optional<uint32_t>& out) {
    uint32_t c = 0;
    if (!color(o, key, c, false)) return false;
    out = c;
    return true;
  }
  bool strings(Obj& o, std::string_view key, std::vector<std::string>& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    bool good = v->is_array();
    // The elements are checked in a pass of their own, so `out` is not cleared for a list that
    // turns out to be bad.
    if (good)
      for (element e : arrayOf(*v)) good = good && e.is_string();
    if (!good) {
      error(quoted(key) + " must be an array of strings");
      return false;
    }
    out.clear();
    out.reserve(arrayOf(*v).size());
    for (element e : arrayOf(*v)) out.emplace_back(std::string_view(e));
    return true;
  }
  // Starts from what `out` already holds: "shrink" is optional and keeps the caller's value when
  // absent, while the other four report an error. Unknown keys are ignored.
  void textStyle(const element& e, TextStyle& out) {
    Obj o(e);
    if (!o.valid()) {
      error("a text style must be an object");
      return;
    }
    number(o, "size", out.size, true);
    color(o, "color", out.color, true);
    str(o, "align", out.align, true);
    boolean(o, "bold", out.bold, true);
    number(o, "shrink", out.shrink, false);  // packs made before it shrink by default
  }
  bool inputMode(Obj& o, std::string_view key, InputMode& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    if (!v->is_string()) {
      error(quoted(key) + " must be a string");
      return false;
    }
    const std::string_view text(*v);
    auto mode = parseInputMode(text);
    if (!mode) {
      error(quoted(key) + " must be \"all\", \"self\", \"children\" or \"none\", not " +
            quoted(text));
      return false;
    }
    out = *mode;
    return true;
  }
  // An object of language key to text; absent is an empty map.
  bool textMap(Obj& o, std::string_view key, std::map<std::string, std::string>& out) {
    auto v = field(o, key, false);
    if (!v) return false;
    object texts;
    // get() returns an error code for a value that is not an object, where a direct conversion
    // would throw.
    bool good = v->get_object().get(texts) == simdjson::SUCCESS;
    if (good)
      for (auto [k, t] : texts) good = good && t.is_string();
    if (!good) {
      error(quoted(key) + " must be an object of language key to text");
      return false;
    }
    out.clear();
    // Written in key order, so each goes in at the end; the first of a repeated key stays.
    for (auto [k, t] : texts) out.emplace_hint(out.end(), k, std::string_view(t));
    return true;
  }
  // Walks the object itself and not through find(), so the lookup cursor stays where it was. `o`
  // must be valid; glows() makes sure of that before calling.
  void onlyKeys(const Obj& o, std::initializer_list<std::string_view> allowed) {
    for (auto [k, v] : o.raw()) {
      bool known = false;
      for (std::string_view a : allowed) known = known || k == a;
      if (!known) error("unknown key " + quoted(k));
    }
  }
  // One glow object or an array of them, every field required.
  bool glows(Obj& o, std::string_view key, std::vector<GlowFilter>& out, bool required) {
    auto v = field(o, key, required);
    if (!v) return false;
    std::vector<GlowFilter> result;
    bool good = true;
    // Returns false only for a value that is not an object, which ends the whole read at once. A
    // glow with bad fields clears `good` but returns true, so the glows after it are still checked
    // and reported.
    auto one = [&](const element& e) {
      Obj g(e);
      if (!g.valid()) {
        error(quoted(key) + " must be a glow object or an array of them");
        return false;
      }
      // The list may already hold errors from earlier fields, so it is the growth since this
      // point, not whether it is empty, that shows whether this glow was read well.
      const size_t before = errors_.size();
      GlowFilter f;
      onlyKeys(g, {"color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout"});
      if (auto c = field(g, "color", true)) {
        std::optional<uint32_t> rgb;
        // The length test refuses "#aarrggbb", which parseColor() alone would accept.
        if (c->is_string() && std::string_view(*c).size() == 7)
          rgb = parseColor(std::string_view(*c));
        if (rgb)
          f.color = *rgb & 0xFFFFFF;
        else
          error("glow \"color\" must be a colour \"#rrggbb\" (its strength is \"alpha\"), not " +
                dumped(*c));
      }
      number(g, "alpha", f.alpha, true);
      number(g, "blurX", f.blurX, true);
      number(g, "blurY", f.blurY, true);
      number(g, "strength", f.strength, true);
      integer(g, "quality", f.quality, true);
      boolean(g, "inner", f.inner, true);
      boolean(g, "knockout", f.knockout, true);
      good = good && errors_.size() == before;
      result.push_back(f);
      return true;
    };
    if (v->is_array()) {
      for (element g : arrayOf(*v))
        if (!one(g)) return false;
    } else if (!one(*v)) {
      return false;
    }
    // `out` is replaced only when each glow passed, so a bad list never leaves part of itself
    // behind.
    if (!good) return false;
    out = std::move(result);
    return true;
  }
  // Unlike the source reader there is no "scale" here: the normalized form has only the two
  // separate axes.
  void displayValues(Obj& v, PlacementKey& k) {
    double d = 0;
    bool b = true;
    if (number(v, "x", d)) k.x = d;
    if (number(v, "y", d)) k.y = d;
    if (number(v, "scaleX", d)) k.scaleX = d;
    if (number(v, "scaleY", d)) k.scaleY = d;
    if (number(v, "rotation", d)) k.rotation = d;
    if (number(v, "alpha", d)) k.alpha = d;
    if (boolean(v, "visible", b)) k.visible = b;
  }
  bool window(Obj& o, std::string_view key, std::optional<WindowRect>& out) {
    auto v = field(o, key, false);
    if (!v) return false;
    // The size is tested before the loop, so the index cannot run past the four slots of `n`.
    bool good = v->is_array() && arrayOf(*v).size() == 4;
    double n[4] = {};
    if (good) {
      size_t i = 0;
      for (element e : arrayOf(*v)) {
        good = good && isNumber(e);
        // Conversion stops at the first element that is not a number, because numberOf() would
        // throw on it.
        if (good) n[i] = numberOf(e);
        ++i;
      }
    }
    if (!good) {
      error(quoted(key) + " must be [x, y, width, height], not " + dumped(*v));
      return false;
    }
    out = WindowRect{n[0], n[1], n[2], n[3]};
    return true;
  }

 private:
  std::vector<std::string>& errors_;
  Where where_;
};

// Callers must stop or skip when this is false: reading on would report each required field of the
// invalid Obj as missing.
bool expectObject(const Obj& j, Fields& r, const char* what) {
  if (j.valid()) return true;
  r.error(std::string(what) + " must be an object");
  return false;
}

// The array under `key`, or none (and an error).
std::optional<simdjson::dom::array> arrayAt(Obj& o, std::string_view key, Fields& r) {
  // Uses find() and not Fields::field(), so a missing array gives one message, the same as for a
  // value of the wrong type.
  auto v = o.find(key);
  if (v && v->is_array()) return arrayOf(*v);
  r.error(quoted(key) + " must be an array");
  return std::nullopt;
}

// Fills `c` (a fresh class). The fields are looked up in the order they are written; what each
// says is checked in the order of the messages.
void readClass(const element& e, const std::string& file, std::vector<std::string>& errors,
               ClassDef& c) {
  Obj o(e);
  // The name is not known yet, so this one reports only the file. `r` takes over once the class is
  // known to be an object.
  Fields top(errors, {&file});
  if (!expectObject(o, top, "a class")) return;
  Fields r(errors, {&file, &c.name});
  r.str(o, "name", c.name, true);
  r.str(o, "kind", c.kind, true);
  r.str(o, "binds", c.binds, true);
  r.integer(o, "stateCount", c.stateCount, true);
  r.boolean(o, "playing", c.playing, true);
  r.str(o, "sound", c.sound, true);
  r.str(o, "sourceFile", c.sourceFile, true);
  // Messages about children name c.sourceFile, so it must not stay empty. An empty string is
  // accepted and replaced; a missing key is replaced too but has already been reported.
  if (c.sourceFile.empty()) c.sourceFile = file;
  // Fetched here to follow the written order, but examined only after "pictures", which keeps its
  // messages in their place. It is not marked as required because the later check reports a
  // missing value and a wrong type alike.
  auto look = r.field(o, "look", false);

  r.inputMode(o, "input", c.input, true);
  r.boolean(o, "handCursor", c.handCursor, true);
  r.glows(o, "filters", c.filters, true);
  r.window(o, "window", c.window);
  if (auto pictures = r.field(o, "pictures", false)) {
    bool ok = pictures->is_array();
    if (ok) {
      c.pictures.reserve(arrayOf(*pictures).size());
      for (element p : arrayOf(*pictures)) {
        element n, name;
        // The order of these tests matters: arrayOf() needs is_array() first, and the two elements
        // may be used only after both get() calls succeed. The INT64 test comes before the
        // conversions, which would throw on another type.
        ok = p.is_array() && arrayOf(p).size() == 2 &&
             arrayOf(p).at(0).get(n) == simdjson::SUCCESS &&
             arrayOf(p).at(1).get(name) == simdjson::SUCCESS && n.type() == element_type::INT64 &&
             int64_t(n) >= std::numeric_limits<int>::min() &&
             int64_t(n) <= std::numeric_limits<int>::max() && name.is_string();
        // Stops at the first bad pair. Pairs read before it stay in the class, but the error
        // reported below makes parseNormalized() discard the whole set.
        if (!ok) break;
        c.pictures.emplace_back(static_cast<int>(int64_t(n)), std::string_view(name));
      }
    }
    if (!ok) r.error("\"pictures\" must be an array of [state, name]");
  }

  if (!look || !look->is_object()) {
    r.error("\"look\" must be an object");
  } else {
    Obj lo(*look);
    r.number(lo, "width", c.look.width, true);
    r.number(lo, "height", c.look.height, true);
    r.number(lo, "originX", c.look.originX, true);
    r.number(lo, "originY", c.look.originY, true);
    r.boolean(lo, "showName", c.look.showName, true);
    r.boolean(lo, "isText", c.look.isText, true);
    // "text" is written ahead of the two colours, so it is looked up first and its contents are
    // checked last.
    auto text = r.field(lo, "text", false);
    r.color(lo, "fill", c.look.fill);
    r.color(lo, "stroke", c.look.stroke);
    if (text)
      r.textStyle(*text, c.look.text);
    else
      r.error("look: missing \"text\"");
  }

  if (auto states = arrayAt(o, "states", r)) {
    c.states.reserve(states->size());
    for (element se : *states) {
      Obj s(se);
      // A state that is not an object is reported and left out; reading goes on with the next so
      // that its problems are reported too.
      if (!expectObject(s, r, "a state")) continue;
      // Filled in place. The reference holds for this pass of the loop because no other state is
      // added until the next one.
      StateDef& st = c.states.emplace_back();
      r.integer(s, "number", st.number, true);
      r.strings(s, "labels", st.labels, true);
      if (auto actions = arrayAt(s, "actions", r)) {
        st.actions.reserve(actions->size());
        for (element ae : *actions) {
          Obj a(ae);
          if (!expectObject(a, r, "an action")) continue;
          Action& act = st.actions.emplace_back();
          r.str(a, "verb", act.verb, true);
          r.str(a, "arg", act.arg, true);
        }
      }
      std::string text;
      // An empty string still counts as present and sets the optional; only an absent or wrong
      // value leaves it unset.
      if (r.str(s, "text", text)) st.text = std::move(text);
      r.textMap(s, "translations", st.translations);
    }
  }

  if (auto children = arrayAt(o, "children", r)) {
    c.children.reserve(children->size());
    for (element ke : *children) {
      Obj k(ke);
      if (!expectObject(k, r, "a child")) continue;
      ChildPlacement& p = c.children.emplace_back();
      // Child messages name the class's source file instead of the file being parsed. The pointer
      // to p.name is good for this pass only, since adding another child could move the element;
      // the object is therefore rebuilt for each child.
      Fields rk(errors, {&c.sourceFile, &c.name, &p.name, false});
      rk.str(k, "name", p.name, true);
      rk.str(k, "className", p.className, true);
      rk.integer(k, "fromState", p.fromState, true);
      rk.integer(k, "toState", p.toState, true);
      rk.number(k, "x", p.x, true);
      rk.number(k, "y", p.y, true);
      rk.number(k, "scaleX", p.scaleX, true);
      rk.number(k, "scaleY", p.scaleY, true);
      rk.number(k, "rotation", p.rotation, true);
      rk.number(k, "alpha", p.alpha, true);
      rk.boolean(k, "visible", p.visible, true);
      double v = 0;
      if (rk.number(k, "width", v)) p.width = v;
      if (rk.number(k, "height", v)) p.height = v;
      // Shared by "text" and "initialState". Moving from it is harmless because str() assigns a
      // new value before it is used again.
      std::string s;
      if (rk.str(k, "text", s)) p.text = std::move(s);
      rk.textMap(k, "textTranslations", p.textTranslations);
      if (rk.str(k, "initialState", s)) p.initialState = std::move(s);
      if (auto t = rk.field(k, "textStyle", false)) {
        // Begins with the defaults of TextStyle, so a style without "shrink" gets the default and
        // not a value from the class's own style.
        TextStyle ts;
        rk.textStyle(*t, ts);
        p.textStyle = std::move(ts);
      }
      // This starting value never reaches the placement: it is copied only after a successful
      // read, which has overwritten it. The same holds for `hand` below.
      InputMode mode = InputMode::All;
      if (rk.inputMode(k, "input", mode)) p.input = mode;
      bool hand = false;
      if (rk.boolean(k, "handCursor", hand)) p.handCursor = hand;
      std::vector<GlowFilter> glows;
      // Not required here, unlike the class's own filters. An absent key leaves p.filters unset,
      // while [] sets it to an empty list.
      if (rk.glows(k, "filters", glows, false)) p.filters = std::move(glows);
      rk.window(k, "window", p.window);
      // Looked up with field() and not arrayAt(), which would report an absent key; classJson()
      // leaves "at" out when there are no keys.
      if (auto at = rk.field(k, "at", false)) {
        if (!at->is_array()) {
          rk.error("\"at\" must be an array");
        } else {
          p.keys.reserve(arrayOf(*at).size());
          for (element kje : arrayOf(*at)) {
            Obj kj(kje);
            if (!expectObject(kj, rk, "a state's display values")) continue;
            PlacementKey& key = p.keys.emplace_back();
            rk.integer(kj, "state", key.state, true);
            rk.displayValues(kj, key);
          }
        }
      }
    }
  }
}

}  // namespace

// Relies on ordered_json keeping fields in the order they were added, which the reader's cursor
// profits from. dump() throws if a string is not valid UTF-8.
std::string toNormalized(const ContentSet& set) {
  ojson classes = ojson::array();
  for (const auto& c : set.classes) classes.push_back(classJson(c));
  ojson doc = {{"format", kFormat},      {"module", set.module}, {"version", set.version},
               {"imports", set.imports}, {"assets", set.assets}, {"classes", classes}};
  return doc.dump(1);
}

Result<ContentSet> parseNormalized(std::string_view text, std::string_view fileName,
                                   const ClassExists& externalClassExists) {
  // The Where objects keep a pointer to this string until the last message is built, so it must be
  // a named local and not a temporary.
  const std::string file(fileName);
  // The parser owns the document that every element and Obj below looks into, so it must stay
  // alive until reading is done. By default parse() copies the text when it needs padding, so
  // `text` needs no spare bytes at its end. Strings kept in the set are copies and outlive the
  // parser.
  simdjson::dom::parser parser;
  element doc;
  if (auto err = parser.parse(text.data(), text.size()).get(doc); err != simdjson::SUCCESS)
    return Result<ContentSet>::fail(file + ": invalid JSON: " + simdjson::error_message(err));
  std::vector<std::string> errors;
  ContentSet set;
  Fields r(errors, {&file});
  Obj top(doc);
  // Returns at once, since nothing further can be read; going on would only add a "missing"
  // message for each required field.
  if (!expectObject(top, r, "the content")) return Result<ContentSet>::fail(errors.front());
  int format = 0;
  // A wrong number does not stop the reading. Format 2, for example, adds "unsupported content
  // format 2" and the other fields are still checked. A value that is not a whole number gets only
  // the message from integer().
  if (r.integer(top, "format", format, true) && format != kFormat)
    r.error("unsupported content format " + std::to_string(format));
  r.str(top, "module", set.module, true);
  r.integer(top, "version", set.version, true);
  r.strings(top, "imports", set.imports, true);
  r.strings(top, "assets", set.assets, true);
  if (auto classes = arrayAt(top, "classes", r)) {
    set.classes.reserve(classes->size());
    // The new class is filled in place, and the reader keeps pointers to its name while it runs;
    // no class is added during that time.
    for (element c : *classes) readClass(c, file, errors, set.classes.emplace_back());
  }

  // Rules across classes are checked only after a faultless read, because fields that failed to
  // read would cause misleading follow-up messages. The list is empty here, so assigning over it
  // loses nothing.
  if (errors.empty()) {
    ClassExists external = externalClassExists;
    // An empty std::function means no resolver was given. The replacement ignores the name and
    // gives one answer for every outside class: with imports ["a"] each is accepted, with [] none
    // is.
    if (!external) {
      bool imports = !set.imports.empty();
      external = [imports](std::string_view) { return imports; };
    }
    errors = validate(set, external);
  }
  if (!errors.empty()) {
    // The messages are joined into one text, one per line, without a trailing line break. A single
    // error is enough to discard the set.
    std::string all;
    for (const auto& e : errors) all += (all.empty() ? "" : "\n") + e;
    return Result<ContentSet>::fail(all);
  }
  return set;
}

}  // namespace qm::content
