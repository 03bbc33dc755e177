// The normalized form stored in packs: every class fully expanded, every field written.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "runtime/content/content_io.h"
#include "runtime/content/json_read.h"

namespace qm::content {

using detail::describe;
using detail::json;
using detail::Reader;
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

bool expectObject(const json& j, Reader& r, const char* what) {
  if (j.is_object()) return true;
  r.error(std::string(what) + " must be an object");
  return false;
}

bool expectArray(const json& o, const char* key, Reader& r) {
  auto it = o.find(key);
  if (it != o.end() && it->is_array()) return true;
  r.error(std::string("\"") + key + "\" must be an array");
  return false;
}

ClassDef readClass(const json& o, const std::string& file, std::vector<std::string>& errors) {
  ClassDef c;
  Reader top(errors, describe(file));
  if (!expectObject(o, top, "a class")) return c;
  if (auto n = o.find("name"); n != o.end() && n->is_string()) c.name = n->get<std::string>();
  Reader r(errors, describe(file, c.name.empty() ? "?" : c.name));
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
  if (auto pictures = o.find("pictures"); pictures != o.end()) {
    bool ok = pictures->is_array();
    for (const auto& p : ok ? *pictures : json::array()) {
      ok = p.is_array() && p.size() == 2 && p[0].is_number_integer() && p[1].is_string();
      if (!ok) break;
      c.pictures.emplace_back(p[0].get<int>(), p[1].get<std::string>());
    }
    if (!ok) r.error("\"pictures\" must be an array of [state, name]");
  }

  auto look = o.find("look");
  if (look == o.end() || !look->is_object()) {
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
    if (auto t = look->find("text"); t != look->end())
      r.textStyle(*t, c.look.text, true);
    else
      r.error("look: missing \"text\"");
  }

  if (expectArray(o, "states", r)) {
    for (const auto& s : o["states"]) {
      if (!expectObject(s, r, "a state")) continue;
      StateDef st;
      r.integer(s, "number", st.number, true);
      r.strings(s, "labels", st.labels, true);
      if (expectArray(s, "actions", r)) {
        for (const auto& a : s["actions"]) {
          if (!expectObject(a, r, "an action")) continue;
          Action act;
          r.str(a, "verb", act.verb, true);
          r.str(a, "arg", act.arg, true);
          st.actions.push_back(std::move(act));
        }
      }
      std::string text;
      if (r.str(s, "text", text)) st.text = text;
      c.states.push_back(std::move(st));
    }
  }

  if (expectArray(o, "children", r)) {
    for (const auto& k : o["children"]) {
      if (!expectObject(k, r, "a child")) continue;
      ChildPlacement p;
      if (auto n = k.find("name"); n != k.end() && n->is_string()) p.name = n->get<std::string>();
      Reader rk(errors, describe(c.sourceFile, c.name, p.name.empty() ? "?" : p.name));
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
      if (rk.str(k, "initialState", s)) p.initialState = s;
      if (auto t = k.find("textStyle"); t != k.end()) {
        TextStyle ts;
        rk.textStyle(*t, ts, true);
        p.textStyle = ts;
      }
      InputMode mode = InputMode::All;
      if (rk.inputMode(k, "input", mode)) p.input = mode;
      bool hand = false;
      if (rk.boolean(k, "handCursor", hand)) p.handCursor = hand;
      std::vector<GlowFilter> glows;
      if (k.contains("filters") && rk.glows(k, "filters", glows, true)) p.filters = glows;
      rk.window(k, "window", p.window);
      if (auto at = k.find("at"); at != k.end()) {
        if (!at->is_array()) rk.error("\"at\" must be an array");
        for (const auto& kj : at->is_array() ? *at : json::array()) {
          if (!expectObject(kj, rk, "a state's display values")) continue;
          PlacementKey key;
          rk.integer(kj, "state", key.state, true);
          rk.displayValues(kj, key, false);
          p.keys.push_back(key);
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
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    return Result<ContentSet>::fail(file + ": invalid JSON: " + e.what());
  }
  std::vector<std::string> errors;
  ContentSet set;
  Reader r(errors, describe(file));
  if (!expectObject(doc, r, "the content")) return Result<ContentSet>::fail(errors.front());
  int format = 0;
  if (r.integer(doc, "format", format, true) && format != kFormat)
    r.error("unsupported content format " + std::to_string(format));
  r.str(doc, "module", set.module, true);
  r.integer(doc, "version", set.version, true);
  r.strings(doc, "imports", set.imports, true);
  r.strings(doc, "assets", set.assets, true);
  if (expectArray(doc, "classes", r))
    for (const auto& c : doc["classes"]) set.classes.push_back(readClass(c, file, errors));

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
