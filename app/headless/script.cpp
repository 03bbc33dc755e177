#include "app/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#if QM_HAVE_RENDER
#include "runtime/render/renderer.h"
#endif

namespace qm::headless {

namespace {

constexpr double kAlphaTolerance = 0.005;
constexpr int kDragSteps = 10;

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
  s = trim(s.substr(end));
  return w;
}

// `#` starts a comment where it starts a word, so a text like "Item#2" can still be matched.
std::string_view stripComment(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || isSpace(s[i - 1]))) return s.substr(0, i);
  return s;
}

std::string quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// One day of game time at most: far past any script's need, and far from the clock's limit.
constexpr int64_t kMaxScriptMs = 24ll * 60 * 60 * 1000;

bool parseMs(std::string_view s, int64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// "" when `s` is a time a script may wait, else why not.
std::string checkMs(std::string_view s, int64_t& out) {
  const bool digits =
      !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (digits && (!parseMs(s, out) || out > kMaxScriptMs))
    return "expected a time of at most " + std::to_string(kMaxScriptMs) + " ms (a day), found " +
           quoted(s);
  if (!parseMs(s, out)) return "expected a time in milliseconds, found " + quoted(s);
  return "";
}

std::optional<double> parseNumberExact(std::string_view s) {
  s = trim(s);
  if (s.empty()) return std::nullopt;
  double d = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

bool parseWholeState(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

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
    {"expect-record", Verb::ExpectRecord, "expect-record KEY VALUE"},
    {"expect-episode", Verb::ExpectEpisode, "expect-episode KEY VALUE"},
    {"dump", Verb::Dump, "dump [PATH]"},
    {"screenshot", Verb::Screenshot, "screenshot FILE"},
};

std::string verbList() {
  std::string s;
  for (const auto& v : kVerbs) s += (s.empty() ? "" : ", ") + std::string(v.word);
  return s;
}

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
  }
  return "";
}

// The state shown, as a script names it: the number, and its bound label if it has one.
std::string describeState(const Clip& c) {
  std::string s = std::to_string(c.state());
  std::string l = c.label();
  if (!l.empty()) s += " (" + quoted(l) + ")";
  return s;
}

// The state a script names (a label or a number) as a state number of the clip; 0 when unknown.
int namedState(const Clip& c, std::string_view state) {
  int n = 0;
  if (parseWholeState(state, n)) return n >= 1 && n <= c.stateCount() ? n : 0;
  return c.stateOf(state);
}

std::string formatValue(double d) {
  return formatNumber(d);
}

}  // namespace

Result<std::optional<Command>> parseLine(std::string_view text, int line) {
  using R = Result<std::optional<Command>>;
  std::string_view rest = trim(stripComment(text));
  if (rest.empty()) return R(std::optional<Command>());
  std::string_view whole = rest;
  std::string_view word = nextWord(rest);
  const VerbInfo* info = nullptr;
  for (const auto& v : kVerbs)
    if (word == v.word) info = &v;
  if (!info) return R::fail("expected a command (" + verbList() + "), found " + quoted(word));

  Command c;
  c.verb = info->verb;
  c.line = line;
  auto usage = [&] {
    return R::fail("expected " + std::string(info->usage) + ", found " + quoted(whole));
  };
  // Takes up to n words off the line; what follows stays in `rest`.
  std::vector<std::string_view> args;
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
      words(2);
      if (args.size() != 2 || rest.empty()) return usage();
      c.path = args[0];
      static const std::pair<const char*, Property> props[] = {{"state", Property::State},
                                                               {"label", Property::Label},
                                                               {"visible", Property::Visible},
                                                               {"alpha", Property::Alpha},
                                                               {"text", Property::Text}};
      bool known = false;
      for (auto& [n, p] : props) {
        if (args[1] == n) {
          c.property = p;
          known = true;
        }
      }
      if (!known)
        return R::fail("expected a property (state, label, visible, alpha, text), found " +
                       quoted(args[1]));
      c.value = rest;
      // `""` stands for the empty text, which a line cannot otherwise end with.
      if (c.property == Property::Text && c.value == "\"\"") c.value.clear();
      if (c.property == Property::Visible && c.value != "true" && c.value != "false")
        return R::fail("expected true or false, found " + quoted(c.value));
      if (c.property == Property::Alpha && !parseNumberExact(c.value))
        return R::fail("expected a number, found " + quoted(c.value));
      break;
    }
    case Verb::ExpectRecord:
    case Verb::ExpectEpisode:
      words(1);
      if (args.size() != 1 || rest.empty()) return usage();
      c.other = args[0];
      c.value = rest;
      break;
    case Verb::Dump:
      words(1);
      if (!rest.empty()) return usage();
      if (!args.empty()) c.path = args[0];
      break;
    case Verb::Screenshot:
      if (rest.empty()) return usage();
      c.other = rest;
      break;
  }
  return R(std::optional<Command>(std::move(c)));
}

ParsedScript parseScript(std::string_view text) {
  ParsedScript out;
  int line = 0;
  while (!text.empty() || line == 0) {
    ++line;
    size_t nl = text.find('\n');
    std::string_view l = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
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
  clock_.set(host_.player().now());
}

bool ScriptRunner::fail(const Command& c, const std::string& expected, const std::string& found) {
  lastFailure_ = "expected " + expected + ", found " + found;
  out_ << name_ << ":" << c.line << ": " << lastFailure_ << "\n";
  return false;
}

bool ScriptRunner::run(std::string_view script) {
  ParsedScript parsed = parseScript(script);
  if (!parsed.errors.empty()) {
    for (auto& e : parsed.errors) out_ << name_ << ":" << e.line << ": " << e.message << "\n";
    lastFailure_ = parsed.errors.front().message;
    return false;
  }
  for (const auto& c : parsed.commands)
    if (!execute(c)) return false;
  size_t n = parsed.commands.size();
  out_ << n << (n == 1 ? " command passed\n" : " commands passed\n");
  return true;
}

void ScriptRunner::stepTo(TimeUs t) {
  if (t < clock_.now()) return;
  clock_.set(t);
  host_.step(t);
}

void ScriptRunner::stepFrame() {
  stepTo(std::max(host_.player().nextFrameAt(), clock_.now()));
}

// The first part of `path` that names nothing, for the failure message.
std::string ScriptRunner::missingPart(const std::string& path) const {
  if (!host_.mainClip()) return "no main clip";
  size_t from = 0;
  std::string parent = "the main clip";
  while (true) {
    size_t dot = path.find('.', from);
    std::string prefix = path.substr(0, dot);
    if (!host_.resolve(prefix)) {
      std::string part = path.substr(from, dot == std::string::npos ? dot : dot - from);
      return "no " + quoted(part) + " in " + parent;
    }
    if (dot == std::string::npos) return "nothing";
    parent = quoted(prefix);
    from = dot + 1;
  }
}

ClipPtr ScriptRunner::clipAt(const Command& c, const std::string& path) {
  ClipPtr clip = host_.resolve(path);
  if (!clip) fail(c, "a clip at " + quoted(path), missingPart(path));
  return clip;
}

Point ScriptRunner::centre(const Clip& clip) const {
  Rect b = clip.stageBounds();
  if (b.empty()) return clip.localToStage({0, 0});
  return {b.x + b.w / 2, b.y + b.h / 2};
}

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
    case Verb::Dump: {
      ClipPtr clip = clipAt(c, c.path);
      if (!clip) return false;
      dump(*clip, 0);
      break;
    }
    case Verb::Screenshot:
      ok = screenshot(c);
      break;
  }
  if (ok) ++passed_;
  return ok;
}

bool ScriptRunner::until(const Command& c) {
  const TimeUs deadline = clock_.now() + msToUs(c.ms);
  Player& player = host_.player();
  while (true) {
    ClipPtr clip = host_.resolve(c.path);
    if (clip) {
      int want = namedState(*clip, c.value);
      // A state the clip does not have can never show: say so at once rather than time out.
      if (!want)
        return fail(c, quoted(c.path) + " to reach state " + quoted(c.value),
                    "class " + quoted(clip->className()) + " without that state");
      if (clip->state() == want) return true;
    }
    if (clock_.now() >= deadline) {
      std::string found = clip ? describeState(*clip) : missingPart(c.path);
      return fail(c,
                  quoted(c.path) + " in state " + quoted(c.value) + " within " +
                      std::to_string(c.ms) + " ms",
                  found);
    }
    // The next thing that can change the tree: a frame or a timer.
    TimeUs next = player.nextFrameAt();
    if (auto due = player.scheduler().nextDue()) next = std::min(next, *due);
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
  Point a = centre(*from), b = centre(*to);
  stage.pointerDown(a);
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
  const std::string what = quoted(c.path) + " " + propertyName(c.property) + " ";
  switch (c.property) {
    case Property::State: {
      int want = namedState(*clip, c.value);
      if (want && clip->state() == want) return true;
      return fail(c, what + quoted(c.value), describeState(*clip));
    }
    case Property::Label: {
      std::string l = clip->currentLabel();
      if (l == c.value) return true;
      return fail(c, what + quoted(c.value), quoted(l));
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
      auto a = parseNumberExact(t), b = parseNumberExact(c.value);
      if (a && b && *a == *b) return true;
      return fail(c, what + quoted(c.value), quoted(t));
    }
  }
  return true;
}

bool ScriptRunner::expectRecord(const Command& c, const std::function<Value()>& source,
                                const char* what) {
  if (!source) return fail(c, what, "none");
  Value v = source();
  std::string_view key = c.other;
  while (!key.empty()) {
    size_t dot = key.find('.');
    std::string_view part = key.substr(0, dot);
    v = v.isRecord() ? v.record()->get(part) : Value();
    key = dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1);
  }
  std::string found = v.toText();
  if (found == c.value) return true;
  return fail(c, quoted(c.other) + " to be " + quoted(c.value), quoted(found));
}

bool ScriptRunner::screenshot(const Command& c) {
#if QM_HAVE_RENDER
  Stage& stage = host_.player().stage();
  Status s = saveScreenshot(stage, c.other, host_.settings().str("font.path"),
                            static_cast<int>(stage.width()), static_cast<int>(stage.height()));
  if (!s) return fail(c, "a screenshot in " + quoted(c.other), s.error());
  return true;
#else
  return fail(c, "a screenshot in " + quoted(c.other), "a build without the renderer");
#endif
}

void ScriptRunner::dump(const Clip& clip, int depth) {
  out_ << std::string(static_cast<size_t>(depth) * 2, ' ')
       << (clip.name().empty() ? "-" : clip.name()) << " [" << clip.className() << "] state "
       << clip.state() << " label " << quoted(clip.currentLabel())
       << (clip.visible() ? " visible" : " hidden");
  if (!clip.text().empty()) out_ << " text " << quoted(clip.text());
  out_ << "\n";
  for (const auto& ch : clip.children()) dump(*ch, depth + 1);
}

}  // namespace qm::headless
