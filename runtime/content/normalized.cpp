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

constexpr int kFormat = 1;

ojson styleJson(const TextStyle& t) {
  return {{"size", t.size}, {"color", formatColor(t.color)}, {"align", t.align}, {"bold", t.bold}};
}

ojson glowsJson(const std::vector<GlowFilter>& filters) {
  ojson out = ojson::array();
  for (const auto& g : filters) {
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
    if (k.width) jk["width"] = *k.width;
    if (k.height) jk["height"] = *k.height;
    if (k.text) jk["text"] = *k.text;
    if (!k.textTranslations.empty()) jk["textTranslations"] = k.textTranslations;
    if (k.initialState) jk["initialState"] = *k.initialState;
    if (k.textStyle) jk["textStyle"] = styleJson(*k.textStyle);
    if (k.input) jk["input"] = inputModeName(*k.input);
    if (k.handCursor) jk["handCursor"] = *k.handCursor;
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

bool isNumber(const element& v) {
  const auto t = v.type();
  return t == element_type::INT64 || t == element_type::UINT64 || t == element_type::DOUBLE;
}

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
  return v.get_array().value_unsafe();
}
object objectOf(const element& v) {
  return v.get_object().value_unsafe();
}

std::string dumped(const element& v) {
  return simdjson::minify(v);
}

class Fields {
 public:
  Fields(std::vector<std::string>& errors, std::string prefix)
      : errors_(errors), prefix_(std::move(prefix)) {}

  void error(const std::string& msg) { errors_.push_back(prefix_ + ": " + msg); }

  std::optional<element> field(const element& o, const char* key, bool required) {
    element v;
    if (!o.is_object() || objectOf(o)[key].get(v) != simdjson::SUCCESS) {
      if (required) error(std::string("missing \"") + key + "\"");
      return std::nullopt;
    }
    return v;
  }

  bool str(const element& o, const char* key, std::string& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    if (!v->is_string()) {
      error(std::string("\"") + key + "\" must be a string");
      return false;
    }
    out = std::string(std::string_view(*v));
    return true;
  }
  bool boolean(const element& o, const char* key, bool& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    if (!v->is_bool()) {
      error(std::string("\"") + key + "\" must be true or false");
      return false;
    }
    out = bool(*v);
    return true;
  }
  bool integer(const element& o, const char* key, int& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    bool fits = false;
    int64_t n = 0;
    if (v->type() == element_type::INT64) {
      n = int64_t(*v);
      fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }  // UINT64 is above INT64_MAX, so never fits
    if (!fits) {
      error(std::string("\"") + key + "\" must be a whole number");
      return false;
    }
    out = static_cast<int>(n);
    return true;
  }
  bool number(const element& o, const char* key, double& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    if (!isNumber(*v)) {
      error(std::string("\"") + key + "\" must be a number");
      return false;
    }
    out = numberOf(*v);
    return true;
  }
  bool color(const element& o, const char* key, uint32_t& out, bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    std::optional<uint32_t> c;
    if (v->is_string()) c = parseColor(std::string_view(*v));
    if (!c) {
      error(std::string("\"") + key + "\" must be a colour \"#rrggbb\" or \"#aarrggbb\", not " +
            dumped(*v));
      return false;
    }
    out = *c;
    return true;
  }
  bool color(const element& o, const char* key, std::optional<uint32_t>& out) {
    uint32_t c = 0;
    if (!color(o, key, c, false)) return false;
    out = c;
    return true;
  }
  bool strings(const element& o, const char* key, std::vector<std::string>& out,
               bool required = false) {
    auto v = field(o, key, required);
    if (!v) return false;
    bool good = v->is_array();
    if (good)
      for (element e : arrayOf(*v)) good = good && e.is_string();
    if (!good) {
      error(std::string("\"") + key + "\" must be an array of strings");
      return false;
    }
    out.clear();
    for (element e : arrayOf(*v)) out.emplace_back(std::string_view(e));
    return true;
  }
  void textStyle(const element& o, TextStyle& out) {
    if (!o.is_object()) {
      error("a text style must be an object");
      return;
    }
    number(o, "size", out.size, true);
    color(o, "color", out.color, true);
    str(o, "align", out.align, true);
    boolean(o, "bold", out.bold, true);
  }
  bool inputMode(const element& o, const char* key, InputMode& out, bool required = false) {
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
  // An object of language key to text; absent is an empty map.
  bool textMap(const element& o, const char* key, std::map<std::string, std::string>& out) {
    auto v = field(o, key, false);
    if (!v) return false;
    bool good = v->is_object();
    if (good)
      for (auto [k, t] : objectOf(*v)) good = good && t.is_string();
    if (!good) {
      error(std::string("\"") + key + "\" must be an object of language key to text");
      return false;
    }
    out.clear();
    for (auto [k, t] : objectOf(*v)) out.emplace(std::string(k), std::string(std::string_view(t)));
    return true;
  }
  void onlyKeys(const element& o, std::initializer_list<const char*> allowed) {
    for (auto [k, v] : objectOf(o)) {
      bool known = false;
      for (const char* a : allowed) known = known || k == a;
      if (!known) error("unknown key \"" + std::string(k) + "\"");
    }
  }
  // One glow object or an array of them, every field required.
  bool glows(const element& o, const char* key, std::vector<GlowFilter>& out, bool required) {
    auto v = field(o, key, required);
    if (!v) return false;
    std::vector<GlowFilter> result;
    bool good = true;
    auto one = [&](const element& g) {
      if (!g.is_object()) {
        error(std::string("\"") + key + "\" must be a glow object or an array of them");
        return false;
      }
      const size_t before = errors_.size();
      GlowFilter f;
      onlyKeys(g, {"color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout"});
      if (auto c = field(g, "color", true)) {
        std::optional<uint32_t> rgb;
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
    if (!good) return false;
    out = std::move(result);
    return true;
  }
  void displayValues(const element& v, PlacementKey& k) {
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
  bool window(const element& o, const char* key, std::optional<WindowRect>& out) {
    auto v = field(o, key, false);
    if (!v) return false;
    bool good = v->is_array() && arrayOf(*v).size() == 4;
    double n[4] = {};
    if (good) {
      size_t i = 0;
      for (element e : arrayOf(*v)) {
        good = good && isNumber(e);
        if (good) n[i] = numberOf(e);
        ++i;
      }
    }
    if (!good) {
      error(std::string("\"") + key + "\" must be [x, y, width, height], not " + dumped(*v));
      return false;
    }
    out = WindowRect{n[0], n[1], n[2], n[3]};
    return true;
  }

 private:
  std::vector<std::string>& errors_;
  std::string prefix_;
};

bool expectObject(const element& j, Fields& r, const char* what) {
  if (j.is_object()) return true;
  r.error(std::string(what) + " must be an object");
  return false;
}

// The array under `key`, or none (and an error).
std::optional<simdjson::dom::array> arrayAt(const element& o, const char* key, Fields& r) {
  element v;
  if (objectOf(o)[key].get(v) == simdjson::SUCCESS && v.is_array()) return arrayOf(v);
  r.error(std::string("\"") + key + "\" must be an array");
  return std::nullopt;
}

std::string nameIn(const element& o) {
  element n;
  if (objectOf(o)["name"].get(n) == simdjson::SUCCESS && n.is_string())
    return std::string(std::string_view(n));
  return {};
}

ClassDef readClass(const element& o, const std::string& file, std::vector<std::string>& errors) {
  ClassDef c;
  Fields top(errors, describe(file));
  if (!expectObject(o, top, "a class")) return c;
  c.name = nameIn(o);
  Fields r(errors, describe(file, c.name.empty() ? "?" : c.name));
  r.str(o, "name", c.name, true);
  r.str(o, "kind", c.kind, true);
  r.str(o, "binds", c.binds, true);
  r.integer(o, "stateCount", c.stateCount, true);
  r.boolean(o, "playing", c.playing, true);
  r.str(o, "sound", c.sound, true);
  r.str(o, "sourceFile", c.sourceFile, true);
  if (c.sourceFile.empty()) c.sourceFile = file;

  r.inputMode(o, "input", c.input, true);
  r.boolean(o, "handCursor", c.handCursor, true);
  r.glows(o, "filters", c.filters, true);
  r.window(o, "window", c.window);
  if (auto pictures = r.field(o, "pictures", false)) {
    bool ok = pictures->is_array();
    if (ok) {
      for (element p : arrayOf(*pictures)) {
        element n, name;
        ok = p.is_array() && arrayOf(p).size() == 2 &&
             arrayOf(p).at(0).get(n) == simdjson::SUCCESS &&
             arrayOf(p).at(1).get(name) == simdjson::SUCCESS && n.type() == element_type::INT64 &&
             int64_t(n) >= std::numeric_limits<int>::min() &&
             int64_t(n) <= std::numeric_limits<int>::max() && name.is_string();
        if (!ok) break;
        c.pictures.emplace_back(static_cast<int>(int64_t(n)), std::string(std::string_view(name)));
      }
    }
    if (!ok) r.error("\"pictures\" must be an array of [state, name]");
  }

  auto look = r.field(o, "look", false);
  if (!look || !look->is_object()) {
    r.error("\"look\" must be an object");
  } else {
    r.number(*look, "width", c.look.width, true);
    r.number(*look, "height", c.look.height, true);
    r.number(*look, "originX", c.look.originX, true);
    r.number(*look, "originY", c.look.originY, true);
    r.boolean(*look, "showName", c.look.showName, true);
    r.boolean(*look, "isText", c.look.isText, true);
    r.color(*look, "fill", c.look.fill);
    r.color(*look, "stroke", c.look.stroke);
    if (auto t = r.field(*look, "text", false))
      r.textStyle(*t, c.look.text);
    else
      r.error("look: missing \"text\"");
  }

  if (auto states = arrayAt(o, "states", r)) {
    c.states.reserve(states->size());
    for (element s : *states) {
      if (!expectObject(s, r, "a state")) continue;
      StateDef st;
      r.integer(s, "number", st.number, true);
      r.strings(s, "labels", st.labels, true);
      if (auto actions = arrayAt(s, "actions", r)) {
        for (element a : *actions) {
          if (!expectObject(a, r, "an action")) continue;
          Action act;
          r.str(a, "verb", act.verb, true);
          r.str(a, "arg", act.arg, true);
          st.actions.push_back(std::move(act));
        }
      }
      std::string text;
      if (r.str(s, "text", text)) st.text = text;
      r.textMap(s, "translations", st.translations);
      c.states.push_back(std::move(st));
    }
  }

  if (auto children = arrayAt(o, "children", r)) {
    c.children.reserve(children->size());
    for (element k : *children) {
      if (!expectObject(k, r, "a child")) continue;
      ChildPlacement p;
      p.name = nameIn(k);
      Fields rk(errors, describe(c.sourceFile, c.name, p.name.empty() ? "?" : p.name));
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
      std::string s;
      if (rk.str(k, "text", s)) p.text = s;
      rk.textMap(k, "textTranslations", p.textTranslations);
      if (rk.str(k, "initialState", s)) p.initialState = s;
      if (auto t = rk.field(k, "textStyle", false)) {
        TextStyle ts;
        rk.textStyle(*t, ts);
        p.textStyle = ts;
      }
      InputMode mode = InputMode::All;
      if (rk.inputMode(k, "input", mode)) p.input = mode;
      bool hand = false;
      if (rk.boolean(k, "handCursor", hand)) p.handCursor = hand;
      std::vector<GlowFilter> glows;
      if (rk.glows(k, "filters", glows, false)) p.filters = glows;
      rk.window(k, "window", p.window);
      if (auto at = rk.field(k, "at", false)) {
        if (!at->is_array()) {
          rk.error("\"at\" must be an array");
        } else {
          for (element kj : arrayOf(*at)) {
            if (!expectObject(kj, rk, "a state's display values")) continue;
            PlacementKey key;
            rk.integer(kj, "state", key.state, true);
            rk.displayValues(kj, key);
            p.keys.push_back(key);
          }
        }
      }
      c.children.push_back(std::move(p));
    }
  }
  return c;
}

}  // namespace

std::string toNormalized(const ContentSet& set) {
  ojson classes = ojson::array();
  for (const auto& c : set.classes) classes.push_back(classJson(c));
  ojson doc = {{"format", kFormat},      {"module", set.module}, {"version", set.version},
               {"imports", set.imports}, {"assets", set.assets}, {"classes", classes}};
  return doc.dump(1);
}

Result<ContentSet> parseNormalized(std::string_view text, std::string_view fileName,
                                   const ClassExists& externalClassExists) {
  const std::string file(fileName);
  simdjson::dom::parser parser;
  element doc;
  if (auto err = parser.parse(text.data(), text.size()).get(doc); err != simdjson::SUCCESS)
    return Result<ContentSet>::fail(file + ": invalid JSON: " + simdjson::error_message(err));
  std::vector<std::string> errors;
  ContentSet set;
  Fields r(errors, describe(file));
  if (!expectObject(doc, r, "the content")) return Result<ContentSet>::fail(errors.front());
  int format = 0;
  if (r.integer(doc, "format", format, true) && format != kFormat)
    r.error("unsupported content format " + std::to_string(format));
  r.str(doc, "module", set.module, true);
  r.integer(doc, "version", set.version, true);
  r.strings(doc, "imports", set.imports, true);
  r.strings(doc, "assets", set.assets, true);
  if (auto classes = arrayAt(doc, "classes", r)) {
    set.classes.reserve(classes->size());
    for (element c : *classes) set.classes.push_back(readClass(c, file, errors));
  }

  if (errors.empty()) {
    ClassExists external = externalClassExists;
    if (!external) {
      bool imports = !set.imports.empty();
      external = [imports](std::string_view) { return imports; };
    }
    errors = validate(set, external);
  }
  if (!errors.empty()) {
    std::string all;
    for (const auto& e : errors) all += (all.empty() ? "" : "\n") + e;
    return Result<ContentSet>::fail(all);
  }
  return set;
}

}  // namespace qm::content
