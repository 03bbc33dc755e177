/*
 * Checks the classes of a ContentSet, one by one and against each other, and returns the problems
 * as messages; an empty list means none were found. validate indexes the classes by name and runs
 * checkClass on each, which hands styles, settings, actions and placement keys to smaller checks.
 * If all names are unique, checkNesting then follows the placements to find cycles and overlong
 * chains. The checks add to one error list and carry on after a problem. The index, asset names
 * and labels hold views and pointers into the set, so it must not change meanwhile.
 */
#include <algorithm>
#include <cctype>
#include <functional>
#include <unordered_map>

#include "runtime/content/content_io.h"
#include "runtime/content/json_read.h"

namespace qm::content {

using detail::describe;
using detail::wholeNumber;

namespace {

using Index = std::unordered_map<std::string_view, const ClassDef*>;

// Allows letters, digits and '_', but no '-', unlike module names. Empty text is refused, which is
// how a "call" action without an argument gets reported.
bool isHookName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// A state reference (label or number) that `cls` can resolve.
bool resolvesState(const ClassDef& cls, std::string_view ref) {
  // Text that reads as a number is never tried as a label. In a class of ten states "12" fails
  // even if some state is labelled "12", which is why checkClass refuses labels made of digits.
  if (auto n = wholeNumber(ref)) return *n >= 1 && *n <= cls.stateCount;
  return cls.stateOfLabel(ref) != 0;
}

std::string rangeText(int from, int to) {
  return from == to ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(to);
}

// What a message is about: `file: class "C"`, or `file: class "C", child "c"` with `child`.
// Built only when a message is reported.
struct Where {
  // Holds a reference and a pointer, not copies, so a Where must not outlive the class or the
  // child it describes.
  const ClassDef& cls;
  const ChildPlacement* child = nullptr;

  std::string text() const {
    if (child) return describe(cls.sourceFile, cls.name, child->name.empty() ? "?" : child->name);
    // A named string rather than a literal, so that both arms of the conditional are strings and
    // the class name is passed on without a copy.
    static const std::string unknown = "?";
    return describe(cls.sourceFile, cls.name.empty() ? unknown : cls.name);
  }
};

// Asset entry names, for lookups by name.
class AssetNames {
 public:
  // Stores views into the caller's strings, so the asset list must outlive this object and stay
  // unchanged.
  explicit AssetNames(const std::vector<std::string>& assets)
      : names_(assets.begin(), assets.end()) {
    // The binary search in has needs sorted names. Sets from parseModuleSources arrive sorted and
    // pay only for the test; others are sorted here.
    if (!std::is_sorted(names_.begin(), names_.end())) std::sort(names_.begin(), names_.end());
  }
  bool has(std::string_view name) const {
    return std::binary_search(names_.begin(), names_.end(), name);
  }

 private:
  std::vector<std::string_view> names_;
};

void checkStyle(const TextStyle& t, const Where& where, std::vector<std::string>& errors) {
  if (t.align != "left" && t.align != "center" && t.align != "right")
    errors.push_back(where.text() + ": text align \"" + t.align +
                     "\" is not left, center or right");
  if (!(t.size > 0)) errors.push_back(where.text() + ": text size must be above 0");
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  // Exactly 1 is accepted, 0 is not.
  if (!(t.shrink > 0 && t.shrink <= 1))
    errors.push_back(where.text() + ": text shrink must be above 0 and at most 1");
}

void checkSettings(const std::vector<GlowFilter>* filters, const std::optional<WindowRect>& window,
                   const Where& where, std::vector<std::string>& errors) {
  // Null means that a placement gives no glow list of its own. A class passes the address of its
  // list, which may be empty.
  if (filters)
    for (const auto& g : *filters)
      if (!(g.blurX >= 0 && g.blurY >= 0 && g.strength >= 0 && g.alpha >= 0 && g.alpha <= 1 &&
            g.quality >= 1))
        errors.push_back(where.text() +
                         ": a glow needs blurs and strength of 0 or more, alpha 0..1 and quality "
                         "1 or more");
  if (window && !(window->width >= 0 && window->height >= 0))
    errors.push_back(where.text() + ": window size must not be negative");
}

void checkKeys(const ChildPlacement& k, const Where& where, std::vector<std::string>& errors) {
  // Starting from 0 lets one comparison catch both repeats and wrong order, and state numbers
  // below 1 too. For keys 3, 5, 5 the last is reported. The range test is separate, so one key can
  // draw two messages.
  int previous = 0;
  for (const auto& key : k.keys) {
    if (key.state < k.fromState || key.state > k.toState)
      errors.push_back(where.text() + ": \"at\" state " + std::to_string(key.state) +
                       " is outside the child's states " + rangeText(k.fromState, k.toState));
    if (key.state <= previous)
      errors.push_back(where.text() + ": \"at\" state " + std::to_string(key.state) +
                       " is listed twice or out of order");
    previous = key.state;
  }
}

void checkActions(const ClassDef& c, const StateDef& s, const Where& where,
                  std::vector<std::string>& errors) {
  for (const auto& a : s.actions) {
    // Builds the start of a message only when called, so actions without a problem cost no string
    // work.
    auto at = [&] {
      return where.text() + ": state " + std::to_string(s.number) + ": action \"" + a.verb +
             (a.arg.empty() ? "" : ":" + a.arg) + "\"";
    };
    // Only the argument text is looked at, so "stop:" passes just like "stop", since parseAction
    // gives both an empty argument.
    if (a.verb == "stop" || a.verb == "play" || a.verb == "localize" || a.verb == "ignoreTaps") {
      if (!a.arg.empty()) errors.push_back(at() + ": takes no argument");
    } else if (a.verb == "gotoAndStop" || a.verb == "gotoAndPlay") {
      // The target is looked up in the class that owns the action, by number or by label.
      if (a.arg.empty())
        errors.push_back(at() + ": needs a label or state number");
      else if (!resolvesState(c, a.arg))
        errors.push_back(at() + ": no state \"" + a.arg + "\" in 1.." +
                         std::to_string(c.stateCount) + " or among the labels");
    } else if (a.verb == "call") {
      // Only the form of the name is checked; whether such a hook exists is not looked at here.
      if (!isHookName(a.arg)) errors.push_back(at() + ": needs a hook name (letters, digits, '_')");
    } else {
      errors.push_back(at() +
                       ": unknown verb (stop, play, gotoAndStop, gotoAndPlay, call, "
                       "localize, ignoreTaps)");
    }
  }
}

// `labels`: room for the class's labels and the state of each, reused from class to class.
void checkClass(const ContentSet& set, const Index& index, const AssetNames& assets,
                const ClassDef& c, const ClassExists& external,
                std::vector<std::pair<std::string_view, int>>& labels,
                std::vector<std::string>& errors) {
  // The tests below do not depend on one another, so a class without a name still has its states
  // and children checked.
  const Where where{c};
  if (c.name.empty()) errors.push_back(where.text() + ": class without a name");
  if (c.kind != "clip" && c.kind != "sound")
    errors.push_back(where.text() + ": kind \"" + c.kind + "\" is not \"clip\" or \"sound\"");
  if (c.stateCount < 1) errors.push_back(where.text() + ": state count must be 1 or more");

  // The name is looked up exactly as written, so it has to equal a whole asset entry, folder
  // included, such as "assets/tap.mp3". A sound class with no sound at all passes.
  if (c.kind == "sound" && !c.sound.empty() && !assets.has(c.sound))
    errors.push_back(where.text() + ": sound \"" + c.sound + "\" is not among the module's assets");
  if (c.kind != "sound" && !c.sound.empty())
    errors.push_back(where.text() + ": only sound classes have a sound");

  int before = 0;
  for (const auto& pic : c.pictures) {
    const auto& [n, picture] = pic;
    // The lambda names the pair's member: not every compiler captures a structured binding.
    auto at = [&] { return where.text() + ": picture \"" + pic.second + "\""; };
    // Pictures must be listed by rising state, with no state twice. Gaps are fine: pictures on
    // states 1 and 4 pass in a class of four states.
    if (n < 1 || n > c.stateCount || n <= before)
      errors.push_back(at() + ": state " + std::to_string(n) + " is outside 1.." +
                       std::to_string(c.stateCount) + " or out of order");
    before = n;
    // Stricter than the general look check further down, which lets a size of 0 through: with a
    // picture, both width and height have to be above 0.
    if (c.look.width <= 0 || c.look.height <= 0)
      errors.push_back(at() + ": a class drawn by a picture needs a size");
    // Each picture needs two asset entries, the plain one and the "@2x" one, so a single picture
    // can give two messages.
    for (const char* density : {"", "@2x"}) {
      std::string entry = pictureEntry(c.name, picture, density);
      if (!assets.has(entry))
        errors.push_back(at() + ": \"" + entry + "\" is not among the module's assets (is " +
                         "art/" + c.name + "/" + picture + ".svg missing?)");
    }
  }

  // A class has a handful of labels (a localized one, one a language): a list searched in turn.
  labels.clear();
  int previous = 0;
  for (const auto& s : c.states) {
    if (s.number < 1 || s.number > c.stateCount)
      errors.push_back(where.text() + ": state " + std::to_string(s.number) + " is outside 1.." +
                       std::to_string(c.stateCount));
    // States need not be complete, only rising: 1, 4, 9 passes, while 1, 4, 4 and 4, 1 are
    // reported. States without labels, actions or text can be left out.
    if (s.number <= previous)
      errors.push_back(where.text() + ": state " + std::to_string(s.number) +
                       " is listed twice or out of order");
    previous = s.number;
    for (const auto& l : s.labels) {
      if (l.empty())
        errors.push_back(where.text() + ": state " + std::to_string(s.number) +
                         " has an empty label");
      // Every reference reads digits as a state number, so such a label could never be reached.
      if (!l.empty() &&
          std::all_of(l.begin(), l.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        errors.push_back(where.text() + ": state " + std::to_string(s.number) + ": label \"" + l +
                         "\" is all digits, which reads as a state number");
      // The first state to use a label stays on record, so a third use is reported against the
      // first one. A label written twice on the same state counts as a duplicate too.
      auto seen =
          std::find_if(labels.begin(), labels.end(), [&](const auto& e) { return e.first == l; });
      if (seen == labels.end())
        labels.emplace_back(l, s.number);
      else
        errors.push_back(where.text() + ": label \"" + l + "\" is on state " +
                         std::to_string(seen->second) + " and state " + std::to_string(s.number));
    }
    checkActions(c, s, where, errors);
  }

  if (c.look.width < 0 || c.look.height < 0)
    errors.push_back(where.text() + ": look size must not be negative");
  checkStyle(c.look.text, where, errors);
  checkSettings(&c.filters, c.window, where, errors);

  for (size_t i = 0; i < c.children.size(); ++i) {
    const auto& k = c.children[i];
    const Where kw{c, &k};
    if (k.name.empty()) errors.push_back(kw.text() + ": child without a name");
    // Also catches reversed ranges such as "5-2", which parseRange lets through. In a class of
    // three states, 2-5 is refused because of its end.
    if (k.fromState > k.toState || k.fromState < 1 || k.toState > c.stateCount)
      errors.push_back(kw.text() + ": state range " + rangeText(k.fromState, k.toState) +
                       " is outside 1.." + std::to_string(c.stateCount));
    // A name may be used again as long as the ranges do not meet: 1-3 and 4-6 pass, while 1-3 and
    // 3-5 clash in state 3. Comparing with earlier children only reports each pair once.
    for (size_t j = 0; j < i; ++j) {
      const auto& o = c.children[j];
      if (o.name == k.name && o.fromState <= k.toState && k.fromState <= o.toState)
        errors.push_back(kw.text() + ": name also used by a child in states " +
                         rangeText(o.fromState, o.toState));
    }
    if ((k.width && *k.width < 0) || (k.height && *k.height < 0))
      errors.push_back(kw.text() + ": size must not be negative");
    if (k.textStyle) checkStyle(*k.textStyle, kw, errors);
    checkSettings(k.filters ? &*k.filters : nullptr, k.window, kw, errors);
    checkKeys(k, kw, errors);
    auto found = index.find(k.className);
    // Null when the class is not in this set. The external lookup is then asked, if the caller
    // gave one, and an error follows only when it does not know the name either.
    const ClassDef* target = found == index.end() ? nullptr : found->second;
    if (k.className.empty()) {
      errors.push_back(kw.text() + ": no class given");
    } else if (!target && !(external && external(k.className))) {
      errors.push_back(kw.text() + ": class \"" + k.className + "\" is not in module \"" +
                       set.module + "\" or its imports");
    }
    // Only checked for classes of this set, because the external lookup tells whether a class
    // exists but not which states it has.
    if (target && k.initialState && !resolvesState(*target, *k.initialState))
      errors.push_back(kw.text() + ": initial state \"" + *k.initialState +
                       "\" is not a state of \"" + k.className + "\"");
  }
}

// A chain of class names for a message; long chains keep their ends.
std::string chainText(const std::vector<std::string_view>& chain) {
  std::string out;
  for (size_t i = 0; i < chain.size(); ++i) {
    if (chain.size() > 8 && i == 4) {
      out += " -> ... (" + std::to_string(chain.size() - 6) + " more)";
      i = chain.size() - 2;
      continue;
    }
    out += (i ? " -> " : "") + std::string(chain[i]);
  }
  return out;
}

// Walks the placements inside the set without recursion (content may chain thousands of
// classes): a back edge is a class placing itself. Without cycles, chains deeper than the display
// tree builds are refused too, once, from the class at their top.
void checkNesting(const ContentSet& set, const Index& index, std::vector<std::string>& errors) {
  // One step on the current path. The index of the next child is kept in the frame, so after a
  // deeper class is finished the walk resumes where it left off.
  struct Frame {
    const ClassDef* cls;
    size_t next = 0;
  };
  auto target = [&](const ChildPlacement& k) -> const ClassDef* {
    auto it = index.find(k.className);
    return it == index.end() ? nullptr : it->second;
  };

  // By the class's place in the set (every class the index names is one of the set's).
  const ClassDef* const first = set.classes.data();
  // Turns a class pointer into its position in the vector, so that marks can live in plain arrays.
  // This holds only for pointers to elements of set.classes.
  auto at = [first](const ClassDef* c) { return static_cast<size_t>(c - first); };
  const size_t n = set.classes.size();
  std::vector<char> mark(n, 0);        // 1 = on the path, 2 = done
  std::vector<char> placed(n, false);  // placed by some class of the set
  bool cycles = false;
  for (const auto& root : set.classes) {
    if (mark[at(&root)]) continue;
    std::vector<Frame> stack{{&root}};
    mark[at(&root)] = 1;
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == f.cls->children.size()) {
        // A finished class is never walked again, however many others place it, so each class's
        // children are visited once in this pass.
        mark[at(f.cls)] = 2;
        stack.pop_back();
        continue;
      }
      const ChildPlacement& k = f.cls->children[f.next++];
      const ClassDef* t = target(k);
      if (!t) continue;
      // Recorded even when the class was visited before, since the depth report below needs to
      // know which classes nobody in the set places.
      placed[at(t)] = true;
      if (int m = mark[at(t)]; m == 0) {
        mark[at(t)] = 1;
        stack.push_back({t});  // `f` is not used after this
      } else if (m == 1) {
        // The mark says that the class is on the stack, so the search for it is bound to end. If A
        // places B, B places C and C places B, the stack is A, B, C, the search stops at B, and
        // the chain reads B, C, B. A is left out, as it is not part of the loop.
        std::vector<std::string_view> chain;
        size_t from = 0;
        while (stack[from].cls != t) ++from;
        for (size_t i = from; i < stack.size(); ++i) chain.push_back(stack[i].cls->name);
        chain.push_back(t->name);
        errors.push_back(describe(f.cls->sourceFile, f.cls->name, k.name) + ": class \"" + t->name +
                         "\" places itself (" + chainText(chain) + ")");
        cycles = true;
      }
    }
  }
  // The second walk has no mark for classes on the path and would go round a cycle forever, so it
  // must not start when one was found.
  if (cycles) return;

  // Longest chain below each class, in post-order over the acyclic graph.
  std::vector<int> depth(n, 0);
  std::vector<const ClassDef*> deepest(n, nullptr);  // the next class on that chain
  // Raises the parent's depth to one more than the child's if that is longer. With children of
  // depth 0 and 2 the parent ends at 3. The child's own depth must be final by then, so fold is
  // called only for finished classes. Among equally deep children the first stays on record.
  auto fold = [&](const ClassDef* parent, const ClassDef* child) {
    if (depth[at(child)] + 1 > depth[at(parent)]) {
      depth[at(parent)] = depth[at(child)] + 1;
      deepest[at(parent)] = child;
    }
  };
  std::vector<char> done(n, false);
  for (const auto& root : set.classes) {
    if (done[at(&root)]) continue;
    std::vector<Frame> stack{{&root}};
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == f.cls->children.size()) {
        // Copied out before the pop, because f refers to the element being removed. After the pop
        // the top of the stack is the class that placed this one.
        const ClassDef* finished = f.cls;
        done[at(finished)] = true;
        stack.pop_back();
        if (!stack.empty()) fold(stack.back().cls, finished);
        continue;
      }
      const ClassDef* t = target(f.cls->children[f.next++]);
      if (!t) continue;
      if (done[at(t)])
        fold(f.cls, t);
      else
        stack.push_back({t});
    }
  }
  for (const auto& c : set.classes) {
    // Reports only classes that no class of the set places. Without cycles, any class that nests
    // too deep lies below such a top, which is at least as deep, so nothing is lost and the
    // classes in between stay quiet. A depth equal to the limit is allowed.
    if (placed[at(&c)] || depth[at(&c)] <= kMaxPlacementDepth) continue;
    std::vector<std::string_view> chain;
    // Follows the recorded child at each step down to a class with no child in the set, where the
    // pointer is null.
    for (const ClassDef* on = &c; on; on = deepest[at(on)]) chain.push_back(on->name);
    errors.push_back(describe(c.sourceFile, c.name) + ": placements nest " +
                     std::to_string(depth[at(&c)]) + " deep (" + chainText(chain) +
                     "), more than " + std::to_string(kMaxPlacementDepth));
  }
}

}  // namespace

std::vector<std::string> validate(const ContentSet& set, const ClassExists& externalClassExists) {
  std::vector<std::string> errors;
  Index index;  // the first class of each name
  index.reserve(set.classes.size());
  for (const auto& c : set.classes) {
    // emplace leaves an existing entry alone, so the first class keeps the name and later ones are
    // reported against its file. References then resolve to that first class.
    auto [it, fresh] = index.emplace(c.name, &c);
    if (!fresh)
      errors.push_back(describe(c.sourceFile, c.name) + ": class name already used in " +
                       it->second->sourceFile);
  }
  const AssetNames assets(set.assets);
  std::vector<std::pair<std::string_view, int>> labels;
  for (const auto& c : set.classes)
    checkClass(set, index, assets, c, externalClassExists, labels, errors);
  // The sizes match only when no name occurs twice. With duplicates the walk is skipped, since
  // placements could not be tied to one class and its results would mislead.
  if (index.size() == set.classes.size()) checkNesting(set, index, errors);
  return errors;
}

}  // namespace qm::content
