// The hand-written source form: module.json, classes/*.json, assets/.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "runtime/content/content_io.h"
#include "runtime/content/json_read.h"

namespace qm::content {

using detail::describe;
using detail::json;
using detail::Reader;
using detail::wholeNumber;
namespace fs = std::filesystem;

namespace {

// Opens the file in binary so that line endings reach the parser unchanged on each platform. A
// file that cannot be opened gives a failed Result with its path. An empty file gives an empty
// string, which readJson then reports as invalid JSON.
Result<std::string> readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Result<std::string>::fail(file.generic_string() + ": cannot read the file");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Source files may carry // and /* */ comments.
Result<json> readJson(const fs::path& file) {
  auto text = readText(file);
  if (!text) return Result<json>::fail(text.error());
  try {
    // The arguments mean no callback, exceptions on, comments ignored. A syntax error is thrown
    // and turned into a failed Result below, so callers have one way to test for both unreadable
    // and malformed files.
    return json::parse(*text, nullptr, true, true);
  } catch (const json::exception& e) {
    return Result<json>::fail(file.generic_string() + ": invalid JSON: " + e.what());
  }
}

// Splits at the first colon only: "gotoAndStop:open" gives verb "gotoAndStop" and argument "open",
// and "call:a:b" gives the argument "a:b". Text without a colon is a verb with an empty argument.
// Verbs are not checked here; checkActions in validate.cpp does that.
Action parseAction(const std::string& text) {
  auto colon = text.find(':');
  if (colon == std::string::npos) return {text, ""};
  return {text.substr(0, colon), text.substr(colon + 1)};
}

// "3", 3, "2-5".
bool parseRange(const json& v, int& from, int& to) {
  // Negative and fractional JSON numbers are not unsigned, so they fall through to the string test
  // and are refused. The cap keeps the cast to int in range.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > 100000000) return false;
    from = to = static_cast<int>(v.get<uint64_t>());
    return true;
  }
  if (!v.is_string()) return false;
  std::string s = v.get<std::string>();
  // For "2-5" the dash is at 1, giving "2" and "5". Without a dash, find returns npos, substr
  // takes the whole string and both ends get the same number, so "3" means 3 to 3. A reversed
  // range such as "5-2" is accepted here and refused by checkClass. The outputs are written only
  // on success, so the caller's defaults survive a bad value.
  auto dash = s.find('-');
  auto a = wholeNumber(std::string_view(s).substr(0, dash));
  auto b = dash == std::string::npos ? a : wholeNumber(std::string_view(s).substr(dash + 1));
  if (!a || !b) return false;
  from = *a;
  to = *b;
  return true;
}

void parseLook(const json& o, Look& look, Reader& r) {
  r.number(o, "width", look.width);
  r.number(o, "height", look.height);
  // Read after "width" and "height", so "size" wins when both forms are given. A malformed "size"
  // is reported and leaves the values as they were.
  if (auto it = o.find("size"); it != o.end()) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      look.width = (*it)[0].get<double>();
      look.height = (*it)[1].get<double>();
    } else {
      r.error("\"size\" must be [width, height]");
    }
  }
  if (auto it = o.find("origin"); it != o.end()) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      look.originX = (*it)[0].get<double>();
      look.originY = (*it)[1].get<double>();
    } else {
      r.error("\"origin\" must be [x, y]");
    }
  }
  r.color(o, "fill", look.fill);
  r.color(o, "stroke", look.stroke);
  r.boolean(o, "showName", look.showName);
  // A text field hides its name unless the class says otherwise. The "showName" value is read just
  // above, so the contains test keeps an explicit choice from being overwritten here.
  if (r.boolean(o, "textField", look.isText) && look.isText && !o.contains("showName"))
    look.showName = false;
  if (auto it = o.find("textStyle"); it != o.end()) r.textStyle(*it, look.text);
}

// "at": {"5": {"x": 100}, "open": {"visible": false}}, keyed by the parent's states or labels.
void parseKeys(const json& at, const ClassDef& parent, ChildPlacement& c, Reader& r) {
  if (!at.is_object()) {
    r.error("\"at\" must be an object of state to display values");
    return;
  }
  // Collected in a map to put the keys in numeric order. JSON keys need not arrive that way: as
  // text, "10" comes before "2", and checkKeys demands rising state numbers.
  std::map<int, PlacementKey> keys;
  for (auto it = at.begin(); it != at.end(); ++it) {
    // Digits are read as a state number first, and only other keys are looked up as labels. Zero
    // doubles as "not found", since stateOfLabel returns 0 for an unknown label, so the key "0" is
    // refused by the same test.
    int n = 0;
    if (auto num = wholeNumber(it.key()))
      n = *num;
    else
      n = parent.stateOfLabel(it.key());
    if (n == 0) {
      r.error("\"at\": \"" + it.key() + "\" is neither a state number nor a label");
      continue;
    }
    if (!it->is_object()) {
      r.error("\"at\": \"" + it.key() + "\" must be an object of display values");
      continue;
    }
    // Two different keys can mean one state: if "open" labels state 5, then "5" and "open"
    // collide. The first is kept and the second reported.
    if (keys.count(n)) {
      r.error("\"at\": state " + std::to_string(n) + " is given twice");
      continue;
    }
    const json& v = *it;
    r.onlyKeys(v,
               {"x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible", "comment"});
    PlacementKey k;
    k.state = n;
    r.displayValues(v, k, true);
    keys.emplace(n, k);
  }
  for (auto& [n, k] : keys) c.keys.push_back(k);
}

// Input switches, hand cursor, glow and scroll window, as classes and placements give them.
template <typename Input, typename Hand, typename Filters, typename Window>
void parseSettings(const json& o, Input& input, Hand& hand, Filters& filters, Window& window,
                   Reader& r) {
  // A template because classes and placements store these settings in different types; a
  // placement's filters, for instance, are optional. Each value is read into a local and copied
  // only when the reader reports success, so an absent key leaves an optional unset and a plain
  // field at its default.
  InputMode mode = InputMode::All;
  if (r.inputMode(o, "input", mode)) input = mode;
  bool b = false;
  if (r.boolean(o, "handCursor", b)) hand = b;
  std::vector<GlowFilter> glows;
  if (r.glows(o, "glow", glows)) filters = std::move(glows);
  r.window(o, "window", window);
}

// Hands back a placement even when something was wrong with it. The problems go into the shared
// list, and parseModuleSources refuses the whole set if that list is not empty, so a half-filled
// placement never leaves the parser.
ChildPlacement parseChild(const json& o, const ClassDef& parent, const std::string& file,
                          std::vector<std::string>& errors) {
  const int parentStates = parent.stateCount;
  const std::string& cls = parent.name;
  ChildPlacement c;
  if (!o.is_object()) {
    errors.push_back(describe(file, cls) + ": each child must be an object");
    return c;
  }
  // Looks at the name before the Reader exists, so that the Reader's messages can say which child
  // they mean. The checked read, which reports a name that is absent or of the wrong type, follows
  // below.
  if (auto n = o.find("name"); n != o.end() && n->is_string()) c.name = n->get<std::string>();
  Reader r(errors, describe(file, cls, c.name.empty() ? "?" : c.name));
  r.onlyKeys(o, {"name",   "class",        "states",    "x",     "y",          "scale", "scaleX",
                 "scaleY", "rotation",     "alpha",     "width", "height",     "size",  "visible",
                 "text",   "initialState", "textStyle", "input", "handCursor", "glow",  "window",
                 "at",     "comment"});
  r.str(o, "name", c.name, true);
  r.str(o, "class", c.className, true);
  // By default a child is present in all the parent's states: with four states, from 1 to 4. The
  // parent's state count must therefore be final before its children are parsed.
  c.fromState = 1;
  c.toState = parentStates;
  if (auto it = o.find("states"); it != o.end() && !parseRange(*it, c.fromState, c.toState))
    r.error("\"states\" must be a state number or a range \"from-to\", not " + it->dump());
  r.number(o, "x", c.x);
  r.number(o, "y", c.y);
  double scale = 1;
  // "scale" sets both axes first, then "scaleX" and "scaleY" may replace one of them: a scale of 2
  // with a scaleX of 3 gives 3 by 2. Swapping the order would lose the single-axis value.
  if (r.number(o, "scale", scale)) c.scaleX = c.scaleY = scale;
  r.number(o, "scaleX", c.scaleX);
  r.number(o, "scaleY", c.scaleY);
  r.number(o, "rotation", c.rotation);
  r.number(o, "alpha", c.alpha);
  // Width and height are optional on a placement, so they go through a local and are set only when
  // given. As in parseLook, "size" comes later and wins.
  double v = 0;
  if (r.number(o, "width", v)) c.width = v;
  if (r.number(o, "height", v)) c.height = v;
  if (auto it = o.find("size"); it != o.end()) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      c.width = (*it)[0].get<double>();
      c.height = (*it)[1].get<double>();
    } else {
      r.error("\"size\" must be [width, height]");
    }
  }
  r.boolean(o, "visible", c.visible);
  std::string s;
  if (r.str(o, "text", s)) c.text = s;
  // Kept as text whether written as 3 or "3". It refers to a state of the placed class, which may
  // not be parsed yet, so checkClass resolves it once all classes are known.
  if (auto it = o.find("initialState"); it != o.end()) {
    if (it->is_string())
      c.initialState = it->get<std::string>();
    else if (it->is_number_unsigned())
      c.initialState = std::to_string(it->get<uint64_t>());
    else
      r.error("\"initialState\" must be a label or a state number");
  }
  if (auto it = o.find("textStyle"); it != o.end()) {
    TextStyle ts;
    r.textStyle(*it, ts);
    c.textStyle = ts;
  }
  parseSettings(o, c.input, c.handCursor, c.filters, c.window, r);
  if (auto it = o.find("at"); it != o.end()) parseKeys(*it, parent, c, r);
  return c;
}

// A picture's name becomes part of a file name: nothing that could leave its folder.
bool isPictureName(const std::string& s) {
  // Accepts 1 to 64 characters. Dots and slashes fail, so "../x" is refused. The lambda takes
  // unsigned char because isalnum is undefined for negative values, which bytes outside ASCII can
  // be in a plain char.
  return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](unsigned char ch) {
    return std::isalnum(ch) || ch == '_' || ch == '-';
  });
}

// The order of the steps matters. Labels are gathered before scripts, texts and pictures, which
// may use them as keys; the finished states are stored before the children, which look labels up
// in them. Errors are collected and parsing goes on, so one run reports as many as it can.
ClassDef parseClass(const json& o, const std::string& file, const ParseOptions& options,
                    std::vector<std::string>& errors) {
  ClassDef c;
  c.sourceFile = file;
  if (!o.is_object()) {
    errors.push_back(file + ": each class must be an object");
    return c;
  }
  if (auto n = o.find("name"); n != o.end() && n->is_string()) c.name = n->get<std::string>();
  Reader r(errors, describe(file, c.name.empty() ? "?" : c.name));
  r.onlyKeys(o,
             {"name",       "kind",      "binds",     "states",    "labels",  "scripts",  "texts",
              "playing",    "localized", "width",     "height",    "size",    "origin",   "fill",
              "stroke",     "showName",  "textField", "textStyle", "sound",   "children", "input",
              "handCursor", "glow",      "window",    "comment",   "pictures"});
  r.str(o, "name", c.name, true);
  // Giving a "sound" changes the default kind. The explicit "kind" is read next and so has the
  // last word; checkClass refuses a sound on any other kind.
  if (o.contains("sound")) c.kind = "sound";
  r.str(o, "kind", c.kind);
  r.str(o, "binds", c.binds);
  r.str(o, "sound", c.sound);
  r.boolean(o, "playing", c.playing);
  bool countGiven = r.integer(o, "states", c.stateCount);

  std::map<int, StateDef> states;
  // Creates the state on first use and fixes its number. Only states that are given something get
  // an entry, so a class of ten states with one label on state 5 holds a single StateDef. Numbers
  // are not range-checked here; checkClass compares them with the state count.
  auto stateAt = [&](int n) -> StateDef& {
    auto& s = states[n];
    s.number = n;
    return s;
  };

  // Localized: one state per language, labelled with its key, texts falling back to English.
  if (auto loc = o.find("localized"); loc != o.end()) {
    if (!loc->is_object()) {
      r.error("\"localized\" must be an object of language key to text");
    } else if (options.languages.empty()) {
      r.error("\"localized\" needs the language list (--languages)");
    } else {
      for (auto it = loc->begin(); it != loc->end(); ++it) {
        // An unknown key is only reported. The states below are built from the language list, not
        // from the keys given here, so it creates no state.
        if (std::find(options.languages.begin(), options.languages.end(), it.key()) ==
            options.languages.end())
          r.error("\"localized\": unknown language key \"" + it.key() + "\"");
        if (!it->is_string()) r.error("\"localized\": \"" + it.key() + "\" must be a string");
      }
      auto english = loc->find("english");
      if (english == loc->end() || !english->is_string()) {
        r.error("\"localized\" must give the \"english\" text, the fallback");
      } else {
        int count = static_cast<int>(options.languages.size());
        // The language list decides the state count. A "states" value may be given as well, but it
        // has to agree: with five languages, "states": 4 is an error.
        if (countGiven && c.stateCount != count)
          r.error("\"states\" is " + std::to_string(c.stateCount) + " but \"localized\" makes " +
                  std::to_string(count));
        c.stateCount = count;
        for (int i = 0; i < count; ++i) {
          const std::string& key = options.languages[i];
          auto& s = stateAt(i + 1);
          s.labels.push_back(key);
          auto t = loc->find(key);
          // With the languages english, french and german and texts for the first two, state 3
          // gets the label "german" and the English text.
          s.text = (t != loc->end() && t->is_string() ? *t : *english).get<std::string>();
        }
        // Scripts are read later and appended, so any actions given for state 1 run on from this
        // one in the list.
        stateAt(1).actions.push_back({"localize", ""});
        // Set before parseLook runs, so the class's own "textField" and "showName" can still
        // replace these values.
        c.look.isText = true;
        c.look.showName = false;
      }
    }
  }

  if (auto labels = o.find("labels"); labels != o.end()) {
    if (!labels->is_object()) {
      r.error("\"labels\" must be an object of state number to label(s)");
    } else {
      for (auto it = labels->begin(); it != labels->end(); ++it) {
        // Only numbers are accepted as keys here, because this is the step that creates the
        // labels. New labels are appended, so a localized class keeps its language key as the
        // first label of each state.
        auto n = wholeNumber(it.key());
        if (!n) {
          r.error("\"labels\": \"" + it.key() + "\" is not a state number");
          continue;
        }
        if (it->is_string()) {
          stateAt(*n).labels.push_back(it->get<std::string>());
        } else if (it->is_array()) {
          for (const auto& l : *it) {
            if (l.is_string())
              stateAt(*n).labels.push_back(l.get<std::string>());
            else
              r.error("\"labels\": state " + it.key() + ": labels must be strings");
          }
        } else {
          r.error("\"labels\": state " + it.key() + ": must be a label or an array of labels");
        }
      }
    }
  }

  // Scripts and texts are keyed by state number or by a label given above.
  auto keyToState = [&](const std::string& key, const char* what) -> int {
    // Searches the local map because c.states is still empty at this point. If two states share a
    // label the lower number is found, as the map is ordered; checkClass reports the duplicate. An
    // unmatched key is reported here and gives -1, which callers skip.
    if (auto n = wholeNumber(key)) return *n;
    for (const auto& [n, s] : states)
      if (std::find(s.labels.begin(), s.labels.end(), key) != s.labels.end()) return n;
    r.error(std::string("\"") + what + "\": \"" + key + "\" is neither a state number nor a label");
    return -1;
  };
  if (auto scripts = o.find("scripts"); scripts != o.end()) {
    if (!scripts->is_object()) {
      r.error("\"scripts\" must be an object of state to actions");
    } else {
      for (auto it = scripts->begin(); it != scripts->end(); ++it) {
        int n = keyToState(it.key(), "scripts");
        if (n < 0) continue;
        // A single string is wrapped in an array, so "stop" and ["stop"] take the same path. If a
        // number and a label both name one state, the actions of both are appended.
        json list = it->is_string() ? json::array({*it}) : *it;
        if (!list.is_array()) {
          r.error("\"scripts\": state " + it.key() + ": must be an action or a list of actions");
          continue;
        }
        for (const auto& a : list) {
          if (a.is_string())
            stateAt(n).actions.push_back(parseAction(a.get<std::string>()));
          else
            r.error("\"scripts\": state " + it.key() + ": actions are strings \"verb:arg\"");
        }
      }
    }
  }
  if (auto texts = o.find("texts"); texts != o.end()) {
    if (!texts->is_object()) {
      r.error("\"texts\" must be an object of state to text");
    } else {
      for (auto it = texts->begin(); it != texts->end(); ++it) {
        int n = keyToState(it.key(), "texts");
        if (n < 0) continue;
        // A text replaces what the state had, including one set by "localized". Where two keys
        // name the same state, the later one read wins.
        if (it->is_string())
          stateAt(n).text = it->get<std::string>();
        else
          r.error("\"texts\": state " + it.key() + ": must be a string");
      }
    }
  }
  if (auto pictures = o.find("pictures"); pictures != o.end()) {
    if (!pictures->is_object()) {
      r.error("\"pictures\" must be an object of state to picture name");
    } else {
      // The map sorts the pictures by state and keeps one for each, as checkClass expects. Giving
      // a picture does not create a StateDef.
      std::map<int, std::string> from;
      for (auto it = pictures->begin(); it != pictures->end(); ++it) {
        int n = keyToState(it.key(), "pictures");
        if (n < 0) continue;
        if (it->is_string() && isPictureName(it->get<std::string>()))
          from[n] = it->get<std::string>();
        else
          r.error("\"pictures\": state " + it.key() +
                  ": a picture name is letters, digits, \"_\" and \"-\"");
      }
      c.pictures.assign(from.begin(), from.end());
    }
  }
  // Moves the states out in rising number order. The map's entries are left with moved-from
  // labels, so keyToState must not be called after this.
  for (auto& [n, s] : states) c.states.push_back(std::move(s));

  parseLook(o, c.look, r);
  parseSettings(o, c.input, c.handCursor, c.filters, c.window, r);

  if (auto kids = o.find("children"); kids != o.end()) {
    if (!kids->is_array()) {
      r.error("\"children\" must be an array");
    } else {
      // Passes this class as the parent: its name, state count and states are complete by now,
      // which parseChild relies on for default ranges and "at" labels.
      for (const auto& k : *kids) c.children.push_back(parseChild(k, c, file, errors));
    }
  }
  return c;
}

bool validModuleName(std::string_view s) {
  // The same character set and length limit as for picture names, applied to the module name.
  if (s.empty() || s.size() > 64) return false;
  for (char ch : s)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-')) return false;
  return true;
}

std::string joinErrors(const std::vector<std::string>& errors) {
  std::string s;
  for (const auto& e : errors) s += (s.empty() ? "" : "\n") + e;
  return s;
}

}  // namespace

Result<std::vector<std::string>> loadLanguages(const fs::path& file) {
  auto j = readJson(file);
  if (!j) return Result<std::vector<std::string>>::fail(j.error());
  std::vector<std::string> keys;
  // The flag stays false after the first bad element, so the list is returned whole or not at all.
  // An empty array is refused too. Order matters when the list is used as ParseOptions::languages:
  // the third key becomes state 3 of every localized class.
  bool good = j->is_array() && !j->empty();
  if (good)
    for (const auto& k : *j) {
      good = good && k.is_string() && !k.get<std::string>().empty();
      if (good) keys.push_back(k.get<std::string>());
    }
  if (!good)
    return Result<std::vector<std::string>>::fail(file.generic_string() +
                                                  ": must be an array of language keys");
  return keys;
}

// Only an unusable module.json ends the work at once. Later problems are gathered from all files,
// and the caller gets either the complete set or all the messages joined by newlines. The rules
// between classes are left to validate.
Result<ContentSet> parseModuleSources(const fs::path& folder, const ParseOptions& options) {
  std::vector<std::string> errors;
  ContentSet set;
  const std::string moduleFile = (folder / "module.json").generic_string();
  auto mod = readJson(folder / "module.json");
  if (!mod) return Result<ContentSet>::fail(mod.error());
  if (!mod->is_object()) return Result<ContentSet>::fail(moduleFile + ": must be an object");
  Reader r(errors, moduleFile);
  r.onlyKeys(*mod, {"module", "version", "imports", "comment"});
  // The name is tested only if it could be read, so an absent or mistyped name does not draw a
  // second message.
  if (r.str(*mod, "module", set.module, true) && !validModuleName(set.module))
    r.error("module name \"" + set.module + "\" may hold only letters, digits, '_' and '-'");
  if (r.integer(*mod, "version", set.version) && set.version < 1)
    r.error("\"version\" must be 1 or more");
  r.strings(*mod, "imports", set.imports);

  std::error_code ec;
  // Additions wait here until all class files are read, so a file may add children to a class that
  // is defined in a later file.
  std::vector<std::pair<json, std::string>> additions;
  const fs::path classDir = folder / "classes";
  if (!fs::is_directory(classDir, ec)) {
    errors.push_back(classDir.generic_string() + ": missing the classes folder");
  } else {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(classDir, ec))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting makes the order of classes, and of the messages
    // about them, the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      const std::string name = f.generic_string();
      auto j = readJson(f);
      if (!j) {
        errors.push_back(j.error());
        // Skips just this file; the others are still read so that their errors show up too.
        continue;
      }
      if (!j->is_array()) {
        errors.push_back(name + ": must be an array of classes");
        continue;
      }
      for (const auto& c : *j) {
        // {"addChildren": "Class", "children": [...]} lets several files lay out one class.
        if (c.is_object() && c.contains("addChildren")) {
          additions.push_back({c, name});
          continue;
        }
        set.classes.push_back(parseClass(c, name, options, errors));
      }
    }
  }
  for (const auto& [a, name] : additions) {
    Reader r(errors, name);
    r.onlyKeys(a, {"addChildren", "children", "comment"});
    std::string target;
    r.str(a, "addChildren", target, true);
    // Points into set.classes, which no longer grows in this loop, so the pointer stays valid
    // while children are added.
    ClassDef* cls = nullptr;
    for (auto& c : set.classes)
      if (c.name == target) cls = &c;
    if (!cls) {
      errors.push_back(name + ": \"addChildren\" names unknown class \"" + target + "\"");
      continue;
    }
    auto kids = a.find("children");
    if (kids == a.end() || !kids->is_array()) {
      errors.push_back(name + ": \"addChildren\" needs a \"children\" array");
      continue;
    }
    // Added children go after the class's own, in file order, and are parsed against the finished
    // class, so its labels and state count apply. Messages name the file holding the addition.
    for (const auto& k : *kids) cls->children.push_back(parseChild(k, *cls, name, errors));
  }

  const fs::path assetDir = folder / "assets";
  // The assets folder is optional; without it the module simply has no assets.
  if (fs::is_directory(assetDir, ec)) {
    ec.clear();
    // Uses the error_code forms so that a failure while walking does not throw. On such a failure
    // the iterator becomes the end iterator and the loop stops, which is why ec is tested again
    // after it.
    for (auto it = fs::recursive_directory_iterator(assetDir, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const auto fname = it->path().filename().string();
      // Editor and OS droppings (.DS_Store, swap files) stay out of packs.
      if (!fname.empty() && fname[0] == '.') {
        // Skipping a hidden folder's own entry is not enough: without this call the walk would
        // still go down into it and pick up its files.
        if (it->is_directory()) it.disable_recursion_pending();
        continue;
      }
      // Entries are stored relative to the module with forward slashes on each platform, for
      // example "assets/art/a.png". Folders themselves are not listed.
      if (it->is_regular_file())
        set.assets.push_back("assets/" + fs::relative(it->path(), assetDir).generic_string());
    }
    // Gives the same order on each run and lets AssetNames in validate.cpp skip its own sort.
    std::sort(set.assets.begin(), set.assets.end());
    if (ec) errors.push_back(assetDir.generic_string() + ": " + ec.message());
  }

  if (!errors.empty()) return Result<ContentSet>::fail(joinErrors(errors));
  return set;
}

}  // namespace qm::content
