/*
 * Turns script text into commands and carries them out against a game host on virtual time.
 * parseScript hands each line to parseLine, which checks words, times, numbers and JSON up front,
 * so that run can print all syntax errors and leave the game untouched if there is one. Otherwise
 * run passes the commands to execute in order and stops at the first that fails. Time moves on
 * through stepTo, which wait, until and drag use; the other commands act at the present instant.
 * The sound, link and event checks each keep a mark, so a check sees what was recorded since the
 * last one of its kind.
 */
#include "app/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "runtime/services/analytics.h"
#include "runtime/services/links.h"
#include "runtime/sound/recording_sound.h"

#if QM_HAVE_RENDER
#include "runtime/render/renderer.h"
#endif

namespace qm::headless {

namespace {

// Shared by alpha, position, size and child count in expect: `alpha 0.5` accepts 0.503, and `x 10`
// accepts 10.004 but not 10.01.
constexpr double kAlphaTolerance = 0.005;
// Pointer moves in one drag, each a frame apart, so a drag takes ten frames of game time.
constexpr int kDragSteps = 10;

// Compares with the six ASCII blanks directly, so the bytes of non-ASCII text are not taken for
// spaces and the locale plays no part.
bool isSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The next word of `s`, which is left holding what follows it.
std::string_view nextWord(std::string_view& s) {
  s = trim(s);
  size_t end = 0;
  while (end < s.size() && !isSpace(s[end])) ++end;
  std::string_view w = s.substr(0, end);
  // Trimming what is left lets callers read an empty rest as "nothing follows", even when the line
  // has trailing blanks.
  s = trim(s.substr(end));
  return w;
}

// `#` starts a comment where it starts a word, so a text like "Item#2" can still be matched.
std::string_view stripComment(std::string_view s) {
  // `Item#2 # note` becomes `Item#2 `: the first # follows a digit, the second a blank. Quotes
  // have no meaning here, so a # after a blank ends the line inside a JSON text too.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || isSpace(s[i - 1]))) return s.substr(0, i);
  return s;
}

std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// One day of game time at most: far past any script's need, and far from the clock's limit.
constexpr int64_t kMaxScriptMs = 24ll * 60 * 60 * 1000;

// The number must fill the whole text, so `10s` is refused, and so is `-5`, which parses but is
// negative. `out` may have been written even when the result is false.
bool parseMs(std::string_view s, int64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// "" when `s` is a time a script may wait, else why not.
std::string checkMs(std::string_view s, int64_t& out) {
  // Picks the message. `86400001` and a number too long for 64 bits are well formed but too large,
  // so they are told the limit; `10s` or `-5` is told what a time looks like.
  const bool digits =
      !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (digits && (!parseMs(s, out) || out > kMaxScriptMs))
    return "expected a time of at most " + std::to_string(kMaxScriptMs) + " ms (a day), found " +
           inQuotes(s);
  if (!parseMs(s, out)) return "expected a time in milliseconds, found " + inQuotes(s);
  return "";
}

std::optional<double> parseNumberExact(std::string_view s) {
  s = trim(s);
  if (s.empty()) return std::nullopt;
  double d = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // from_chars also reads `inf` and `nan`, which could not be compared usefully, so they are
  // turned away along with trailing characters as in `12px`.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// Accepts any whole integer, also zero and negative ones; namedState checks the range against the
// clip.
bool parseWholeState(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// One row per command word. The table serves the lookup in parseLine, the usage message and the
// list of commands, so a new verb needs a row here plus a case in both parseLine and execute.
struct VerbInfo {
  const char* word;
  Verb verb;
  const char* usage;
};
constexpr VerbInfo kVerbs[] = {
    {"wait", Verb::Wait, "wait MS"},
    {"until", Verb::Until, "until PATH STATE [MS]"},
    {"tap", Verb::Tap, "tap PATH"},
    {"press", Verb::Press, "press PATH"},
    {"release", Verb::Release, "release PATH"},
    {"drag", Verb::Drag, "drag PATH TARGET"},
    {"back", Verb::Back, "back"},
    {"deactivate", Verb::Deactivate, "deactivate"},
    {"activate", Verb::Activate, "activate"},
    {"expect", Verb::Expect, "expect PATH PROPERTY VALUE"},
    {"expect-record", Verb::ExpectRecord, "expect-record KEY JSON"},
    {"expect-episode", Verb::ExpectEpisode, "expect-episode KEY JSON"},
    {"expect-sound", Verb::ExpectSound, "expect-sound NAME..."},
    {"expect-no-sound", Verb::ExpectNoSound, "expect-no-sound [NAME]"},
    {"expect-link", Verb::ExpectLink, "expect-link URL"},
    {"expect-event", Verb::ExpectEvent, "expect-event NAME [ITEM]"},
    {"expect-quit", Verb::ExpectQuit, "expect-quit"},
    {"expect-language", Verb::ExpectLang, "expect-language KEY [PATH]"},
    {"dump", Verb::Dump, "dump [PATH]"},
    {"screenshot", Verb::Screenshot, "screenshot FILE"},
};

std::string verbList() {
  std::string s;
  for (const auto& v : kVerbs) s += (s.empty() ? "" : ", ") + std::string(v.word);
  return s;
}

// Gives the words of kProperties back for failure messages; the two must be changed together, or a
// message would name a property the parser does not accept.
std::string propertyName(Property p) {
  switch (p) {
    case Property::State:
      return "state";
    case Property::Label:
      return "label";
    case Property::Visible:
      return "visible";
    case Property::Alpha:
      return "alpha";
    case Property::Text:
      return "text";
    case Property::X:
      return "x";
    case Property::Y:
      return "y";
    case Property::Width:
      return "width";
    case Property::Height:
      return "height";
    case Property::Children:
      return "children";
  }
  return "";
}

constexpr std::pair<const char*, Property> kProperties[] = {{"state", Property::State},
                                                            {"label", Property::Label},
                                                            {"visible", Property::Visible},
                                                            {"alpha", Property::Alpha},
                                                            {"text", Property::Text},
                                                            {"x", Property::X},
                                                            {"y", Property::Y},
                                                            {"width", Property::Width},
                                                            {"height", Property::Height},
                                                            {"children", Property::Children}};

std::string propertyList() {
  std::string s;
  for (const auto& [n, p] : kProperties) s += (s.empty() ? "" : ", ") + std::string(n);
  return s;
}

// Decides which `expect` values parseLine insists on reading as numbers. Because of that check the
// fallback of 0 in ScriptRunner::expect is not reached for a parsed command.
bool isNumericProperty(Property p) {
  return p == Property::Alpha || p == Property::X || p == Property::Y || p == Property::Width ||
         p == Property::Height || p == Property::Children;
}

// A value as a script writes it, for messages: JSON, cut short when long.
std::string jsonText(const Value& v) {
  constexpr size_t kMaxShown = 400;
  auto text = toJson(v);
  // A value that cannot be written as JSON still gives a message: its error stands in angle
  // brackets in place of the text.
  std::string s = text ? *text : "<" + text.error() + ">";
  if (s.size() > kMaxShown) s = s.substr(0, kMaxShown) + "...";
  return s;
}

// JSON equality: numbers by value whatever their width, texts, Booleans and null by kind and
// content, arrays element by element, records key by key in any order (a key holding null is
// the same as a missing key, as the records themselves treat it).
bool sameJson(const Value& a, const Value& b) {
  // Comes before the type comparison, since numbers of different widths have different types and
  // would be found unequal there. A number against the text "1" is unequal.
  if (a.isNumeric() || b.isNumeric()) {
    return a.isNumeric() && b.isNumeric() && a.toNumber() == b.toNumber();
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::Type::Null:
      return true;
    case Value::Type::Bool:
      return a.toBool() == b.toBool();
    case Value::Type::Text:
      return a.toText() == b.toText();
    case Value::Type::Array: {
      const Array &x = *a.array(), &y = *b.array();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (!sameJson(x[i], y[i])) return false;
      return true;
    }
    case Value::Type::Record: {
      const Record &x = *a.record(), &y = *b.record();
      // Covers the keys of the first record. One that the second lacks compares as null, so
      // {"a":null} equals {}.
      for (const auto& [k, v] : x.items())
        if (!sameJson(v, y.get(k))) return false;
      // Catches keys found only in the second record: {"a":1} differs from {"a":1,"b":2} but
      // equals {"a":1,"b":null}.
      for (const auto& [k, v] : y.items())
        if (!x.contains(k) && !v.isNull()) return false;
      return true;
    }
    // Kinds that JSON has no form for count as unequal, even to themselves.
    default:
      return false;
  }
}

// `*` at the end of a URL matches any rest.
bool urlMatches(std::string_view pattern, std::string_view url) {
  if (!pattern.empty() && pattern.back() == '*') {
    pattern.remove_suffix(1);
    return url.substr(0, pattern.size()) == pattern;
  }
  return url == pattern;
}

std::string listOrNone(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  std::string s;
  for (const auto& i : items) s += (s.empty() ? "" : ", ") + i;
  return s;
}

// The state shown, as a script names it: the number, and its bound label if it has one.
std::string describeState(const Clip& c) {
  std::string s = std::to_string(c.state());
  std::string l = c.label();
  if (!l.empty()) s += " (" + inQuotes(l) + ")";
  return s;
}

// The state a script names (a label or a number) as a state number of the clip; 0 when unknown.
int namedState(const Clip& c, std::string_view state) {
  int n = 0;
  // A number is tried before a label, so a label written as digits cannot be reached by name. On a
  // clip with 5 states `5` gives 5, while `0` and `6` give 0, the sign for unknown.
  if (parseWholeState(state, n)) return n >= 1 && n <= c.stateCount() ? n : 0;
  return c.stateOf(state);
}

std::string formatValue(double d) {
  return formatNumber(d);
}

}  // namespace

// Has three outcomes: a failure with its message, success without a command for a blank or comment
// line, and success with a command. Names of clips, sounds and records are not looked up here,
// because they may not exist until the script runs.
Result<std::optional<Command>> parseLine(std::string_view text, int line) {
  using R = Result<std::optional<Command>>;
  std::string_view rest = trim(stripComment(text));
  if (rest.empty()) return R(std::optional<Command>());
  // Kept for the usage message, as `rest` shrinks with each word taken.
  std::string_view whole = rest;
  std::string_view word = nextWord(rest);
  const VerbInfo* info = nullptr;
  for (const auto& v : kVerbs)
    if (word == v.word) info = &v;
  if (!info) return R::fail("expected a command (" + verbList() + "), found " + inQuotes(word));

  Command c;
  c.verb = info->verb;
  c.line = line;
  auto usage = [&] {
    return R::fail("expected " + std::string(info->usage) + ", found " + inQuotes(whole));
  };
  // Takes up to n words off the line; what follows stays in `rest`.
  std::vector<std::string_view> args;
  // May take fewer than n words. Callers look at the size of `args` to find too few and at `rest`
  // to find too many: `tap a b` leaves `b` and is refused.
  auto words = [&](size_t n) {
    for (size_t i = 0; i < n && !rest.empty(); ++i) args.push_back(nextWord(rest));
  };

  switch (c.verb) {
    case Verb::Wait:
      words(1);
      if (args.size() != 1 || !rest.empty()) return usage();
      if (std::string why = checkMs(args[0], c.ms); !why.empty()) return R::fail(why);
      break;
    case Verb::Until:
      words(3);
      if (args.size() < 2 || !rest.empty()) return usage();
      c.path = args[0];
      c.value = args[1];
      // Set before the optional third word is read, which then overwrites it.
      c.ms = kDefaultUntilMs;
      if (args.size() == 3) {
        if (std::string why = checkMs(args[2], c.ms); !why.empty()) return R::fail(why);
      }
      break;
    case Verb::Tap:
    case Verb::Press:
    case Verb::Release:
      words(1);
      if (args.size() != 1 || !rest.empty()) return usage();
      c.path = args[0];
      break;
    case Verb::Drag:
      words(2);
      if (args.size() != 2 || !rest.empty()) return usage();
      c.path = args[0];
      c.other = args[1];
      break;
    case Verb::Back:
    case Verb::Deactivate:
    case Verb::Activate:
      if (!rest.empty()) return usage();
      break;
    case Verb::Expect: {
      // Two words are taken and the remainder is the value, so `expect title text Good  day`
      // compares with `Good  day`, inner blanks included.
      words(2);
      if (args.size() != 2 || rest.empty()) return usage();
      c.path = args[0];
      bool known = false;
      for (auto& [n, p] : kProperties) {
        if (args[1] == n) {
          c.property = p;
          known = true;
        }
      }
      if (!known)
        return R::fail("expected a property (" + propertyList() + "), found " + inQuotes(args[1]));
      c.value = rest;
      // `""` stands for the empty text, which a line cannot otherwise end with.
      if (c.property == Property::Text && c.value == "\"\"") c.value.clear();
      // expect later treats whatever is not `true` as false, so a misspelling has to be stopped
      // here.
      if (c.property == Property::Visible && c.value != "true" && c.value != "false")
        return R::fail("expected true or false, found " + inQuotes(c.value));
      if (isNumericProperty(c.property) && !parseNumberExact(c.value))
        return R::fail("expected a number, found " + inQuotes(c.value));
      break;
    }
    case Verb::ExpectRecord:
    case Verb::ExpectEpisode: {
      words(1);
      if (args.size() != 1 || rest.empty()) return usage();
      c.other = args[0];
      c.value = rest;
      // Parsing the JSON now reports a bad value before the game is touched and leaves the runner
      // a ready value to compare.
      auto v = fromJson(rest);
      if (!v)
        return R::fail("expected a JSON value (texts in double quotes), found " + inQuotes(rest));
      c.json = *v;
      break;
    }
    case Verb::ExpectSound:
    case Verb::ExpectNoSound:
      while (!rest.empty()) c.names.emplace_back(nextWord(rest));
      // The two verbs share the loop but differ in what they allow: expect-sound needs at least
      // one name, expect-no-sound takes none or one.
      if (c.verb == Verb::ExpectSound ? c.names.empty() : c.names.size() > 1) return usage();
      break;
    case Verb::ExpectLink:
      words(1);
      if (args.size() != 1 || !rest.empty()) return usage();
      c.value = args[0];
      break;
    case Verb::ExpectEvent:
      words(1);
      if (args.size() != 1) return usage();
      c.other = args[0];
      c.value = rest;  // the item, which may hold spaces; "" when not checked
      break;
    case Verb::ExpectQuit:
      if (!rest.empty()) return usage();
      break;
    case Verb::Dump:
      words(1);
      if (!rest.empty()) return usage();
      if (!args.empty()) c.path = args[0];
      break;
    case Verb::ExpectLang:
      words(2);
      if (args.empty() || !rest.empty()) return usage();
      c.value = args[0];
      if (args.size() == 2) c.path = args[1];
      break;
    case Verb::Screenshot:
      if (rest.empty()) return usage();
      // The whole remainder is the file, so its name may hold blanks.
      c.other = rest;
      break;
  }
  return R(std::optional<Command>(std::move(c)));
}

ParsedScript parseScript(std::string_view text) {
  ParsedScript out;
  int line = 0;
  // The test on `line` gives an empty script one pass, as a single blank line. A final newline
  // adds no line: `a\nb\n` is read as two.
  while (!text.empty() || line == 0) {
    ++line;
    size_t nl = text.find('\n');
    std::string_view l = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // A bad line is noted and reading goes on, so one run shows every error with its line number,
    // counted from 1. Blank lines go into neither list but are still counted.
    auto r = parseLine(l, line);
    if (!r)
      out.errors.push_back({line, r.error()});
    else if (*r)
      out.commands.push_back(std::move(**r));
  }
  return out;
}

// ---- the runner ----

ScriptRunner::ScriptRunner(GameHost& host, std::ostream& out, std::string name)
    : host_(host), out_(out), name_(std::move(name)) {
  // Starts from the player's own time, so the first wait counts from where the host stands after
  // its start.
  clock_.set(host_.player().now());
}

// Returns false in every case, which lets a check end with `return fail(...)` or be written as `ok
// = test || fail(...)`. lastFailure_ holds the message without the script name and line that are
// printed before it.
bool ScriptRunner::fail(const Command& c, const std::string& expected, const std::string& found) {
  lastFailure_ = "expected " + expected + ", found " + found;
  out_ << name_ << ":" << c.line << ": " << lastFailure_ << "\n";
  return false;
}

bool ScriptRunner::run(std::string_view script) {
  // The whole script is parsed first, so a slip in its last line is reported before the first
  // command has changed anything.
  ParsedScript parsed = parseScript(script);
  if (!parsed.errors.empty()) {
    for (auto& e : parsed.errors) out_ << name_ << ":" << e.line << ": " << e.message << "\n";
    lastFailure_ = parsed.errors.front().message;
    return false;
  }
  for (const auto& c : parsed.commands)
    if (!execute(c)) return false;
  // Reached when every command has passed, so the total is also the number passed. A script with
  // no commands succeeds and reports 0.
  size_t n = parsed.commands.size();
  out_ << n << (n == 1 ? " command passed\n" : " commands passed\n");
  return true;
}

void ScriptRunner::stepTo(TimeUs t) {
  // Time does not run backwards, but a step to the present is let through, so `wait 0` still steps
  // the host once.
  if (t < clock_.now()) return;
  clock_.set(t);
  host_.step(t);
}

void ScriptRunner::stepFrame() {
  // A frame may already be overdue; stepTo would ignore its earlier time, so it is raised to the
  // present.
  stepTo(std::max(host_.player().nextFrameAt(), clock_.now()));
}

// The first part of `path` that names nothing, for the failure message.
std::string ScriptRunner::missingPart(const std::string& path) const {
  // Resolves ever longer prefixes until one fails. For `menu.play.icon` where the menu has no
  // `play`, `menu` is found, `menu.play` is not, and the result is `no "play" in "menu"`.
  if (!host_.mainClip()) return "no main clip";
  size_t from = 0;
  std::string parent = "the main clip";
  while (true) {
    size_t dot = path.find('.', from);
    std::string prefix = path.substr(0, dot);
    if (!host_.resolve(prefix)) {
      std::string part = path.substr(from, dot == std::string::npos ? dot : dot - from);
      return "no " + inQuotes(part) + " in " + parent;
    }
    if (dot == std::string::npos) return "nothing";
    parent = inQuotes(prefix);
    from = dot + 1;
  }
}

// Reports the failure itself, so a caller that gets null has just to return false; a second call
// to fail would print twice.
ClipPtr ScriptRunner::clipAt(const Command& c, const std::string& path) {
  ClipPtr clip = host_.resolve(path);
  if (!clip) fail(c, "a clip at " + inQuotes(path), missingPart(path));
  return clip;
}

Point ScriptRunner::centre(const Clip& clip) const {
  Rect b = clip.stageBounds();
  // A clip with nothing drawn has no middle, so its own origin on the stage is used instead.
  if (b.empty()) return clip.localToStage({0, 0});
  return {b.x + b.w / 2, b.y + b.h / 2};
}

// Runs one command at the current time and counts it in passed_ if it succeeds. The cases that
// return early have already reported their failure through clipAt and are not counted.
bool ScriptRunner::execute(const Command& c) {
  Stage& stage = host_.player().stage();
  bool ok = true;
  switch (c.verb) {
    case Verb::Wait:
      stepTo(clock_.now() + msToUs(c.ms));
      break;
    case Verb::Until:
      ok = until(c);
      break;
    case Verb::Tap:
    case Verb::Press:
    case Verb::Release: {
      ClipPtr clip = clipAt(c, c.path);
      if (!clip) return false;
      Point p = centre(*clip);
      // Press sends the down alone, release the up alone, and tap both at the same point with no
      // time between. The centre is worked out for each command, so a release after the clip has
      // moved goes to its new place.
      if (c.verb != Verb::Release) stage.pointerDown(p);
      if (c.verb != Verb::Press) stage.pointerUp(p);
      break;
    }
    case Verb::Drag:
      ok = drag(c);
      break;
    case Verb::Back:
      stage.backKey();
      break;
    case Verb::Deactivate:
      stage.deactivate();
      break;
    case Verb::Activate:
      stage.activate();
      break;
    case Verb::Expect:
      ok = expect(c);
      break;
    case Verb::ExpectRecord:
      ok = expectRecord(c, host_.rootRecord, "a root record");
      break;
    case Verb::ExpectEpisode:
      ok = expectRecord(c, host_.episodeRecord, "an episode record");
      break;
    case Verb::ExpectSound:
    case Verb::ExpectNoSound:
      ok = expectSound(c, c.verb == Verb::ExpectNoSound);
      break;
    case Verb::ExpectLink:
      ok = expectLink(c);
      break;
    case Verb::ExpectEvent:
      ok = expectEvent(c);
      break;
    case Verb::ExpectQuit:
      ok = host_.quitRequested() || fail(c, "the game to quit", "it running");
      break;
    case Verb::Dump: {
      ClipPtr clip = clipAt(c, c.path);
      if (!clip) return false;
      dump(*clip, 0);
      break;
    }
    case Verb::ExpectLang:
      ok = expectLanguage(c);
      break;
    case Verb::Screenshot:
      ok = screenshot(c);
      break;
  }
  if (ok) ++passed_;
  return ok;
}

// Looks at the state before the time, so a state already shown passes without a step, and the one
// reached exactly at the deadline still counts. A clip that does not exist yet is waited for,
// since a later frame may create it.
bool ScriptRunner::until(const Command& c) {
  const TimeUs deadline = clock_.now() + msToUs(c.ms);
  Player& player = host_.player();
  while (true) {
    ClipPtr clip = host_.resolve(c.path);
    if (clip) {
      int want = namedState(*clip, c.value);
      // A state the clip does not have can never show: say so at once rather than time out.
      if (!want)
        return fail(c, inQuotes(c.path) + " to reach state " + inQuotes(c.value),
                    "class " + inQuotes(clip->className()) + " without that state");
      if (clip->state() == want) return true;
    }
    if (clock_.now() >= deadline) {
      std::string found = clip ? describeState(*clip) : missingPart(c.path);
      return fail(c,
                  inQuotes(c.path) + " in state " + inQuotes(c.value) + " within " +
                      std::to_string(c.ms) + " ms",
                  found);
    }
    // The next thing that can change the tree: a frame or a timer.
    TimeUs next = player.nextFrameAt();
    // A timer can fall due between two frames; stopping there too notices a state that the next
    // frame would replace.
    if (auto due = player.scheduler().nextDue()) next = std::min(next, *due);
    // Keeps the loop moving and inside its limit. With now 1000 and deadline 6000, an overdue 900
    // becomes 1001 and a distant 9000 becomes 6000. The bounds are in order because the deadline
    // is known to lie ahead at this point.
    next = std::clamp(next, clock_.now() + 1, deadline);
    stepTo(next);
  }
}

bool ScriptRunner::drag(const Command& c) {
  ClipPtr from = clipAt(c, c.path);
  if (!from) return false;
  ClipPtr to = clipAt(c, c.other);
  if (!to) return false;
  Stage& stage = host_.player().stage();
  // Both points are fixed before the pointer goes down, so a target that moves during the drag is
  // not followed.
  Point a = centre(*from), b = centre(*to);
  stage.pointerDown(a);
  // Counts from 1 so that the last move lands on the target. From (0,0) to (100,50) the third move
  // is at (30,15) and the tenth at (100,50), where the pointer is then lifted.
  for (int i = 1; i <= kDragSteps; ++i) {
    stepFrame();
    double t = static_cast<double>(i) / kDragSteps;
    stage.pointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
  }
  stage.pointerUp(b);
  return true;
}

bool ScriptRunner::expect(const Command& c) {
  ClipPtr clip = clipAt(c, c.path);
  if (!clip) return false;
  const std::string what = inQuotes(c.path) + " " + propertyName(c.property) + " ";
  switch (c.property) {
    case Property::State: {
      int want = namedState(*clip, c.value);
      // The test of `want` keeps an unknown label, which gives 0, from being taken for a state; it
      // fails with the state now shown.
      if (want && clip->state() == want) return true;
      return fail(c, what + inQuotes(c.value), describeState(*clip));
    }
    case Property::Label: {
      std::string l = clip->currentLabel();
      if (l == c.value) return true;
      return fail(c, what + inQuotes(c.value), inQuotes(l));
    }
    case Property::Visible: {
      bool want = c.value == "true";
      if (clip->visible() == want) return true;
      return fail(c, what + c.value, clip->visible() ? "true" : "false");
    }
    case Property::Alpha: {
      double want = parseNumberExact(c.value).value_or(0);
      if (std::abs(clip->alpha() - want) <= kAlphaTolerance) return true;
      return fail(c, what + c.value, formatValue(clip->alpha()));
    }
    case Property::Text: {
      const std::string& t = clip->text();
      if (t == c.value) return true;
      // Texts that differ may still be the same number, so `1.0` matches `1` and `007` matches
      // `7`. Both sides must be numbers in full, which keeps `7 left` from matching `7`.
      auto a = parseNumberExact(t), b = parseNumberExact(c.value);
      if (a && b && *a == *b) return true;
      return fail(c, what + inQuotes(c.value), inQuotes(t));
    }
    case Property::X:
    case Property::Y:
    case Property::Width:
    case Property::Height:
    case Property::Children: {
      const double found = c.property == Property::X       ? clip->x()
                           : c.property == Property::Y     ? clip->y()
                           : c.property == Property::Width ? clip->width()
                           : c.property == Property::Height
                               ? clip->height()
                               : static_cast<double>(clip->numChildren());
      double want = parseNumberExact(c.value).value_or(0);
      if (std::abs(found - want) <= kAlphaTolerance) return true;
      return fail(c, what + c.value, formatValue(found));
    }
  }
  return true;
}

bool ScriptRunner::expectRecord(const Command& c, const std::function<Value()>& source,
                                const char* what) {
  // The host sets these functions only if it has such a record to offer, so an unset one fails the
  // command instead of being called.
  if (!source) return fail(c, what, "none");
  Value v = source();
  std::string_view key = c.other;
  // Follows the dotted key one record at a time: `player.coins` takes `player`, then `coins`
  // inside it. A step into something that is not a record gives null, so expecting null passes
  // when the parent is absent as well.
  while (!key.empty()) {
    size_t dot = key.find('.');
    std::string_view part = key.substr(0, dot);
    v = v.isRecord() ? v.record()->get(part) : Value();
    key = dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1);
  }
  if (sameJson(v, c.json)) return true;
  return fail(c, inQuotes(c.other) + " to be " + jsonText(c.json), jsonText(v));
}

bool ScriptRunner::expectSound(const Command& c, bool none) {
  // The check needs the service that keeps a log of its calls; with another one it fails, since
  // nothing could be looked up.
  auto* rec = dynamic_cast<sound::RecordingSound*>(&host_.sound());
  if (!rec) return fail(c, "a recording sound service", "the real one");
  // The sounds started since the last sound check; a name the game does not define never plays.
  std::vector<std::string> played, shown;
  for (const auto& e : rec->entries()) {
    // soundMark_ is the first sequence number not yet checked, so older entries are passed over,
    // as are entries other than a start.
    if (e.seq < soundMark_ || e.kind != sound::SoundEntry::Kind::Play) continue;
    if (e.defined) played.push_back(e.className);
    shown.push_back(inQuotes(e.className) + (e.defined ? "" : " (undefined)"));
  }
  // Moved on before the verdict and past entries of every kind, so a sound is seen by one check
  // alone. Several sounds from the same stretch must therefore be named in one expect-sound.
  if (!rec->entries().empty()) soundMark_ = rec->entries().back().seq + 1;
  auto playedOne = [&](const std::string& n) {
    return std::find(played.begin(), played.end(), n) != played.end();
  };
  if (none) {
    // Without a name, no defined sound at all may have played; with one, the others are allowed.
    // Undefined sounds do not fail this check, though they are listed in its message.
    if (c.names.empty() ? played.empty() : !playedOne(c.names[0])) return true;
    return fail(c,
                "no sound" + (c.names.empty() ? "" : " " + inQuotes(c.names[0])) +
                    " since the last sound check",
                listOrNone(shown));
  }
  // Order and number do not matter: a name given twice is satisfied by one start, and sounds that
  // are not named are ignored.
  for (const auto& n : c.names)
    if (!playedOne(n))
      return fail(c, "sound " + inQuotes(n) + " since the last sound check", listOrNone(shown));
  return true;
}

bool ScriptRunner::expectLink(const Command& c) {
  auto* links = dynamic_cast<services::FakeLinks*>(&host_.links());
  if (!links) return fail(c, "recorded links", "the desktop opener");
  const auto& opened = links->opened();
  std::vector<std::string> shown;
  bool found = false;
  // The lower bound is held to the list's size in case the list is shorter than it was at the last
  // check. The loop goes on after a match because the message lists everything opened.
  for (size_t i = std::min(linkMark_, opened.size()); i < opened.size(); ++i) {
    shown.push_back(inQuotes(opened[i].url));
    found = found || urlMatches(c.value, opened[i].url);
  }
  // Set whether or not the link was found, so the next check starts after all links seen here.
  linkMark_ = opened.size();
  if (found) return true;
  return fail(c, "link " + inQuotes(c.value) + " opened since the last link check",
              listOrNone(shown));
}

bool ScriptRunner::expectEvent(const Command& c) {
  auto* analytics = dynamic_cast<services::FakeAnalytics*>(&host_.analytics());
  if (!analytics) return fail(c, "recorded analytics events", "the desktop log");
  const auto& events = analytics->events();
  std::vector<std::string> shown;
  bool found = false;
  for (size_t i = std::min(eventMark_, events.size()); i < events.size(); ++i) {
    std::string item;
    for (const auto& [k, v] : events[i].params)
      if (k == services::kParamItemId) item = v;
    shown.push_back(inQuotes(events[i].name) + (item.empty() ? "" : " " + inQuotes(item)));
    found = found || (events[i].name == c.other && (c.value.empty() || item == c.value));
  }
  eventMark_ = events.size();
  if (found) return true;
  return fail(c,
              "event " + inQuotes(c.other) + (c.value.empty() ? "" : " " + inQuotes(c.value)) +
                  " since the last event check",
              listOrNone(shown));
}

bool ScriptRunner::screenshot(const Command& c) {
#if QM_HAVE_RENDER
  Stage& stage = host_.player().stage();
  // The picture has the stage's own size, with any fraction of a pixel dropped.
  Status s = saveScreenshot(stage, c.other, host_.settings().str("font.path"),
                            static_cast<int>(stage.width()), static_cast<int>(stage.height()));
  if (!s) return fail(c, "a screenshot in " + inQuotes(c.other), s.error());
  return true;
#else
  // Fails rather than passing quietly, so a script that asks for a picture cannot seem to have
  // made one.
  return fail(c, "a screenshot in " + inQuotes(c.other), "a build without the renderer");
#endif
}

// Every text on screen under the clip is the one its content gives in the language: a localized
// clip shows that language's state, a text from a state or placement its translation, and a text
// code set is none of the English texts that the language translates otherwise.
bool ScriptRunner::expectLanguage(const Command& c) {
  ClipPtr top = clipAt(c, c.path);
  if (!top) return false;
  const std::string& lang = c.value;
  std::set<const ModuleContent*> modules;
  std::set<std::string> english;  // English texts the language shows otherwise
  auto learn = [&](const std::shared_ptr<const ModuleContent>& m) {
    // Many clips share a module, so its classes are gone through once, the first time it is met.
    if (!m || !modules.insert(m.get()).second) return;
    for (const auto& k : m->content.classes) {
      const auto* en = k.state(k.stateOfLabel("english"));
      const auto* in = k.state(k.stateOfLabel(lang));
      // Learns from clips that keep one state per language: if the English state says `Play` and
      // the other `Spielen`, then `Play` is noted. Equal texts are left out, as they are right in
      // both languages.
      if (en && in && en->text && in->text && *en->text != *in->text) english.insert(*en->text);
      for (const auto& s : k.states)
        if (s.text && content::textIn(*s.text, s.translations, lang) != *s.text)
          english.insert(*s.text);
      for (const auto& p : k.children)
        if (p.text && content::textIn(*p.text, p.textTranslations, lang) != *p.text)
          english.insert(*p.text);
    }
  };
  struct Shown {
    const Clip* clip;
    std::string path;
  };
  std::vector<Shown> shown;
  std::function<void(const Clip&, const std::string&)> walk = [&](const Clip& k,
                                                                  const std::string& path) {
    // A hidden or fully transparent clip hides its children too, so the whole branch is left out.
    if (!k.visible() || k.alpha() <= 0) return;
    // Done even for clips without text, since a text set by code may be one that another clip's
    // module defines.
    learn(k.module());
    if (!k.text().empty()) shown.push_back({&k, path});
    for (const auto& ch : k.children())
      walk(*ch, path + (path.empty() ? "" : ".") + (ch->name().empty() ? "-" : ch->name()));
  };
  // Finishes before any text is judged: a text near the top may be known as English only through a
  // module met further down.
  walk(*top, c.path);
  std::vector<std::string> wrong;
  for (const Shown& s : shown) {
    const Clip& k = *s.clip;
    std::string why;
    // The order of the three tests matters, from the surest evidence to the weakest. A clip with a
    // state for both languages is judged by its label, one whose content gives a text by that
    // text, and the set of English texts decides for the rest.
    if (k.stateOf("english") > 0 && k.stateOf(lang) > 0) {
      if (k.currentLabel() != lang) why = "shows its state " + inQuotes(k.currentLabel());
    } else if (auto want = k.contentTextIn(lang)) {
      if (*want != k.text()) why = "should show " + inQuotes(*want);
    } else if (english.count(k.text())) {
      why = "is English";
    }
    if (!why.empty()) wrong.push_back(inQuotes(s.path) + " " + inQuotes(k.text()) + " " + why);
  }
  if (wrong.empty()) return true;
  std::string found;
  // Keeps the message short: with 8 wrong texts it shows 6 and ends with `and 2 more`.
  for (size_t i = 0; i < wrong.size() && i < 6; ++i) found += (i ? "; " : "") + wrong[i];
  if (wrong.size() > 6) found += "; and " + std::to_string(wrong.size() - 6) + " more";
  return fail(c, "every text shown in " + inQuotes(lang), found);
}

// Prints the clip and then its children, two blanks deeper per level. Hidden clips are included
// and marked, unlike in expectLanguage, so the output also explains why something is not seen. A
// clip without a name appears as `-`.
void ScriptRunner::dump(const Clip& clip, int depth) {
  out_ << std::string(static_cast<size_t>(depth) * 2, ' ')
       << (clip.name().empty() ? "-" : clip.name()) << " [" << clip.className() << "] state "
       << clip.state() << " label " << inQuotes(clip.currentLabel())
       << (clip.visible() ? " visible" : " hidden");
  if (!clip.text().empty()) out_ << " text " << inQuotes(clip.text());
  out_ << "\n";
  for (const auto& ch : clip.children()) dump(*ch, depth + 1);
}

}  // namespace qm::headless
