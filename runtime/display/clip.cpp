/*
 * Builds and runs a tree of clips that step through numbered states. initFromClass fills a clip
 * from a class definition, buildFirstState places the children of state 1, and start then runs the
 * first scripts, children before parents. Later state changes go through moveTo, which takes the
 * state's text, updates the placed children and then runs the state's script. Scripts and handlers
 * may move, detach or dispose any clip, so methods hold a ClipPtr to themselves and test
 * disposed_, parent_ or state_ again after calling out. Changes to a child list call
 * keepChildrenForWalks first and keep the playingBelow_ counts of the ancestors in step.
 */
#include "runtime/display/clip.h"

#include <algorithm>
#include <charconv>

#include "runtime/display/domain.h"
#include "runtime/display/stage.h"

namespace qm {

std::string_view Event::targetName() const {
  return target ? std::string_view(target->name()) : std::string_view();
}

// ---- HandlerList ----

uint64_t HandlerList::bind(EventType type, std::string id, Handler fn) {
  // A rebind takes a new serial too, which makes the earlier one stale. If "tap" was bound as 5
  // and again as 6, remove with 5 returns false and leaves the newer handler in place.
  uint64_t serial = nextSerial_++;
  for (auto& s : slots_) {
    if (s->type == type && s->id == id) {
      // In place: it keeps its turn, also in a dispatch under way; the old function never runs.
      s->fn = std::make_shared<const Handler>(std::move(fn));
      s->serial = serial;
      return serial;
    }
  }
  // Slots are shared with snapshots, so a change to fn or live here is seen by a dispatch already
  // under way.
  slots_.push_back(std::make_shared<Slot>(
      Slot{type, std::move(id), std::make_shared<const Handler>(std::move(fn)), true, serial}));
  return serial;
}

bool HandlerList::remove(EventType type, std::string_view id, uint64_t serial) {
  for (auto it = slots_.begin(); it != slots_.end(); ++it) {
    if ((*it)->type == type && (*it)->id == id) {
      // The id has since been bound again by someone else; the holder of the old serial must not
      // remove that binding.
      if ((*it)->serial != serial) return false;
      (*it)->live = false;
      slots_.erase(it);
      return true;
    }
  }
  return false;
}

// Removes whatever holds the id, whoever bound it. The live flag is cleared before the erase
// because a snapshot may still hold the slot and would otherwise run it.
bool HandlerList::remove(EventType type, std::string_view id) {
  for (auto it = slots_.begin(); it != slots_.end(); ++it) {
    if ((*it)->type == type && (*it)->id == id) {
      (*it)->live = false;
      slots_.erase(it);
      return true;
    }
  }
  return false;
}

bool HandlerList::has(EventType type, std::string_view id) const {
  for (auto& s : slots_)
    if (s->type == type && s->id == id) return true;
  return false;
}

size_t HandlerList::count(EventType type) const {
  size_t n = 0;
  for (auto& s : slots_)
    if (s->type == type) ++n;
  return n;
}

void HandlerList::clear() {
  // Erasing alone would not stop a running dispatch, whose snapshot keeps the slots; the flag
  // makes it skip the rest.
  for (auto& s : slots_) s->live = false;
  slots_.clear();
}

HandlerList::Snapshot HandlerList::snapshot(EventType type) const {
  Snapshot out;
  snapshot(type, out);
  return out;
}

// Empties the target first, so one Snapshot can serve many events. Handlers bound after this call
// are not in it and wait for the next event.
void HandlerList::snapshot(EventType type, Snapshot& into) const {
  into.slots_.clear();
  for (auto& s : slots_)
    if (s->type == type) into.slots_.push_back(s);
}

// Reads live and fn at each slot's turn, not when the snapshot was taken: a handler removed by an
// earlier one is skipped, and one rebound meanwhile runs its new function.
void HandlerList::run(const Snapshot& snap, const Event& e) {
  for (auto& s : snap.slots_) {
    if (!s->live) continue;
    std::shared_ptr<const Handler> fn = s->fn;  // the handler may unbind or rebind itself
    (*fn)(e);
  }
}

// ---- Clip ----

namespace {
// Wraps a clip made by code in a one-class module, so that it runs through the same paths as a
// clip from content. Labels go to states by position: {"a", "", "b"} with 3 states labels states 1
// and 3. Labels beyond the state count are dropped.
std::shared_ptr<const ModuleContent> codeModule(int stateCount, std::vector<std::string> labels,
                                                double w, double h) {
  auto m = std::make_shared<ModuleContent>();
  content::ClassDef def;
  def.name = "Clip";
  // At least one state, since moveTo clamps to the range 1 to stateCount.
  def.stateCount = std::max(1, stateCount);
  def.look.width = w;
  def.look.height = h;
  for (size_t i = 0; i < labels.size() && static_cast<int>(i) < def.stateCount; ++i) {
    if (labels[i].empty()) continue;
    content::StateDef s;
    s.number = static_cast<int>(i) + 1;
    s.labels.push_back(labels[i]);
    def.states.push_back(std::move(s));
  }
  m->content.module = "code";
  m->content.classes.push_back(std::move(def));
  return m;
}

// Gives a clip that has not been initialised a definition to point at, so className and the state
// lookups need no null test. The static is built once and shared.
const content::ClassDef& emptyDef() {
  static const content::ClassDef def = [] {
    content::ClassDef d;
    d.name = "Clip";
    return d;
  }();
  return def;
}

// The whole string must be a number: "12" gives 12, while "", "12a" and a value too large for int
// fail. Use out only when this returns true, as "12a" still writes 12 to it.
bool parseWhole(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

Clip::Clip() : def_(&emptyDef()) {}

// Children may outlive their parent through other ClipPtrs, and parent_ is a raw pointer, so it is
// cleared here. They are orphaned, not disposed.
Clip::~Clip() {
  for (auto& c : children_) c->parent_ = nullptr;
}

ClipPtr Clip::makeIn(DisplayContext* ctx, const std::shared_ptr<ClassDomain>& domain,
                     int stateCount, std::vector<std::string> labels, double w, double h) {
  auto c = std::make_shared<Clip>();
  auto m = codeModule(stateCount, std::move(labels), w, h);
  // The definition pointer leads into m, which stays alive because the clip stores m in module_.
  c->initFromClass(ctx, m, &m->content.classes[0], domain);
  return c;
}

ClipPtr Clip::make(DisplayContext* ctx, int stateCount, std::vector<std::string> labels,
                   double width, double height) {
  // The current domain is used only when it belongs to this same context; otherwise the clip is
  // made without a domain.
  if (ctx && ctx->currentDomain && &ctx->currentDomain->ctx_ == ctx)
    return ctx->currentDomain->makeClip(stateCount, std::move(labels), width, height);
  return makeIn(ctx, nullptr, stateCount, std::move(labels), width, height);
}

const std::string& Clip::className() const {
  return def_->name;
}

// Keeps the addresses of both arguments for later language changes, so they must live inside the
// module passed as from, which is held along with them.
void Clip::takeContentText(const std::string& english,
                           const std::map<std::string, std::string>& translations,
                           std::shared_ptr<const ModuleContent> from) {
  text_ = inLanguage(english, translations);
  textSource_ = {&english, &translations, std::move(from)};
}

// Takes the text of the state shown again from content, replacing the present text. A state that
// defines no text leaves it alone, and a change is noted only if the text differs.
void Clip::restoreStateText() {
  if (!def_) return;
  const std::string was = text_;
  if (auto* s = def_->state(state_); s && s->text)
    takeContentText(*s->text, s->translations, module_);
  if (text_ != was) changed();
}

// Looks the remembered content text up again in the current language. With no content source there
// is nothing to translate and the text stays.
void Clip::relocalizeText() {
  if (!textSource_.english) return;
  std::string t = inLanguage(*textSource_.english, *textSource_.translations);
  if (t != text_) text_ = std::move(t), changed();
}

std::optional<std::string> Clip::contentTextIn(const std::string& language) const {
  if (!textSource_.english) return std::nullopt;
  return content::textIn(*textSource_.english, *textSource_.translations, language);
}

std::string Clip::inLanguage(const std::string& english,
                             const std::map<std::string, std::string>& translations) const {
  // Texts from content take the language current when they are shown (built or entered).
  if (translations.empty() || !ctx_ || !ctx_->language) return english;
  return content::textIn(english, translations, ctx_->language());
}

// Sets up fields only: no child is placed and no script runs here. def must point into module,
// whose shared ownership keeps it valid.
void Clip::initFromClass(DisplayContext* ctx, std::shared_ptr<const ModuleContent> module,
                         const content::ClassDef* def, std::weak_ptr<ClassDomain> domain) {
  ctx_ = ctx;
  module_ = std::move(module);
  def_ = def;
  domain_ = std::move(domain);
  boxW_ = def->look.width;
  boxH_ = def->look.height;
  state_ = 1;
  // One slot per placement in the definition, null while that child is not shown. The placement
  // code uses the same index for placed_ and def_->children.
  placed_.assign(def->children.size(), nullptr);
  builtFrame_ = ctx ? ctx->frame : 0;
  if (auto* s = def->state(1); s && s->text) takeContentText(*s->text, s->translations, module_);
  applyInputMode(def->input);
  handCursor_ = def->handCursor;
  filters_ = def->filters;
  if (def->window)
    window_ = Rect{def->window->x, def->window->y, def->window->width, def->window->height};
}

// Self lets the clip take input but not its children, and Children the reverse; a mode that is
// none of these three turns both off.
void Clip::applyInputMode(content::InputMode mode) {
  input_ = mode == content::InputMode::All || mode == content::InputMode::Self;
  childInput_ = mode == content::InputMode::All || mode == content::InputMode::Children;
}

// ---- tree ----

Clip* Clip::root() {
  Clip* c = this;
  while (c->parent_) c = c->parent_;
  return c;
}

bool Clip::onStage() const {
  if (!ctx_ || !ctx_->stage) return false;
  const Clip* c = this;
  while (c->parent_) c = c->parent_;
  return c == ctx_->stage->root().get();
}

// With duplicate names the one nearest the back wins, as the list runs from back to front.
ClipPtr Clip::child(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

// Walks one name per dot: "menu.ok" finds child "menu", then "ok" inside it. A missing step gives
// null, and so does an empty path.
ClipPtr Clip::find(std::string_view path) const {
  ClipPtr cur;
  const Clip* at = this;
  while (!path.empty()) {
    size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    cur = at->child(part);
    if (!cur) return nullptr;
    at = cur.get();
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return cur;
}

bool Clip::with(std::string_view path, const std::function<void(Clip&)>& fn) const {
  // Holding the ClipPtr keeps the clip alive even if fn removes it from the tree.
  ClipPtr c = find(path);
  if (!c) return false;
  fn(*c);
  return true;
}

void Clip::attach(const ClipPtr& c, size_t index) {
  if (!c || c.get() == this || c->disposed_) return;
  // A clip cannot become its own descendant.
  for (Clip* p = this; p; p = p->parent_)
    if (p == c.get()) return;
  // c may refer to an element of the old parent's own child list, which detach erases, so a copy
  // is held first.
  ClipPtr keep = c;
  if (c->parent_) c->parent_->detach(c.get());
  keepChildrenForWalks();
  // Clamped, so an index past the end puts the clip in front.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
  // The moved subtree may contain playing clips; this clip and its ancestors take over their
  // count.
  addPlayingBelow(keep->playingBelow_);
  changed();
}

// The erase can drop the last reference to c, so callers hold a ClipPtr across this call. The clip
// is only unlinked, not disposed, and can be attached again.
void Clip::detach(Clip* c) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == c) {
      addPlayingBelow(-c->playingBelow_);
      keepChildrenForWalks();
      c->parent_ = nullptr;  // a drag goes on: only disposing the clip ends it
      children_.erase(it);
      changed();
      return;
    }
  }
}

void Clip::addChild(const ClipPtr& c) {
  if (c && c->parent_ == this) {
    bringToFront(c.get());
    return;
  }
  attach(c, children_.size());
}

void Clip::addChildAt(const ClipPtr& c, size_t index) {
  if (c && c->parent_ == this) {
    setChildIndex(c.get(), index);
    return;
  }
  attach(c, index);
}

bool Clip::removeChild(Clip* c) {
  if (!c || c->parent_ != this) return false;
  ClipPtr keep = c->shared_from_this();
  detach(c);
  return true;
}

void Clip::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

int Clip::indexOf(const Clip* c) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == c) return static_cast<int>(i);
  return -1;
}

// The index is the position after the move: in [a, b, c, d], moving a to 2 gives [b, c, a, d]. An
// index past the end means the front.
void Clip::setChildIndex(Clip* c, size_t index) {
  int at = indexOf(c);
  if (at < 0) return;
  index = std::min(index, children_.size() - 1);
  if (index == static_cast<size_t>(at)) return;
  keepChildrenForWalks();
  ClipPtr keep = children_[static_cast<size_t>(at)];
  children_.erase(children_.begin() + at);
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  changed();
}

// Counts a change only if it can show: the clip must hang under the stage's root with visible
// ancestors. When itself is false the clip's own visibility is not asked, so a change on a hidden
// clip still counts.
void Clip::noteChange(bool itself) const {
  if (!ctx_ || !ctx_->stage || (itself && !visible_)) return;
  const Clip* c = this;
  for (; c->parent_; c = c->parent_)
    if (c != this && !c->visible_) return;
  if ((c == this || c->visible_) && c == ctx_->stage->root().get()) ++ctx_->changes;
}

// Must run before a change to children_. Each walk in progress gets the list as it stood before
// the first change; later changes leave that copy alone, and a walk that meets no change costs no
// copy.
void Clip::keepChildrenForWalks() {
  for (ChildWalk* w = walks_; w; w = w->outer)
    if (!w->copied) {
      w->before = children_;
      w->copied = true;
    }
}

// playingBelow_ counts the playing clips in a subtree, the clip itself included. Starting a
// grandchild of the root adds 1 to three clips. The early return keeps a second play() from
// counting twice.
void Clip::setPlaying(bool v) {
  if (v == playing_) return;
  playing_ = v;
  for (Clip* c = this; c; c = c->parent_) c->playingBelow_ += v ? 1 : -1;
}

void Clip::addPlayingBelow(int n) {
  if (n == 0) return;
  for (Clip* c = this; c; c = c->parent_) c->playingBelow_ += n;
}

void Clip::bringToFront(Clip* c) {
  setChildIndex(c, children_.size());
}

// The topmost clip's name is left out, so the result is a path that find accepts when called on
// that clip. For the topmost clip itself it is empty.
std::string Clip::path() const {
  std::vector<const Clip*> chain;
  for (const Clip* c = this; c->parent_; c = c->parent_) chain.push_back(c);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '.';
    out += (*it)->name_;
  }
  return out;
}

// ---- states ----

std::string Clip::labelOf(int state) const {
  const content::StateDef* s = def_->state(state);
  return s && !s->labels.empty() ? s->labels.back() : std::string();
}

std::string Clip::label() const {
  return labelOf(state_);
}

// The nearest label at or before the current state: with "idle" on 1 and "open" on 5, state 3
// gives "idle". Stopping at the first later state relies on states being in ascending order.
std::string Clip::currentLabel() const {
  std::string best;
  for (const auto& s : def_->states) {
    if (s.number > state_) break;
    if (!s.labels.empty()) best = s.labels.back();
  }
  return best;
}

// Labels win over numbers, so a state labelled "3" is found before state number 3. Returns 0 when
// neither fits.
int Clip::stateOf(std::string_view labelOrNumber) const {
  if (int s = def_->stateOfLabel(labelOrNumber); s > 0) return s;
  int n = 0;
  if (parseWhole(labelOrNumber, n) && n >= 1 && n <= stateCount()) return n;
  return 0;
}

void Clip::gotoAndStop(int state) {
  moveTo(state, false);
}
void Clip::gotoAndPlay(int state) {
  moveTo(state, true);
}

bool Clip::gotoAndStop(std::string_view l) {
  return moveToLabel(l, false);
}
bool Clip::gotoAndPlay(std::string_view l) {
  return moveToLabel(l, true);
}

// An unknown label is reported and changes neither the state nor whether the clip plays.
bool Clip::moveToLabel(std::string_view l, bool play) {
  int s = stateOf(l);
  if (!s) {
    if (ctx_)
      ctx_->report("clip \"" + path() + "\" (" + className() + ") has no state \"" +
                   std::string(l) + "\"");
    return false;
  }
  moveTo(s, play);
  return true;
}

void Clip::play() {
  if (!disposed_) setPlaying(true);
}
void Clip::stop() {
  setPlaying(false);
}

void Clip::moveTo(int state, bool play) {
  if (disposed_) return;
  // Out-of-range targets go to the nearest end: with 4 states, 9 becomes 4 and 0 becomes 1.
  state = std::clamp(state, 1, stateCount());
  // Set before the test below, so gotoAndPlay on the state already shown still starts the clip.
  setPlaying(play);
  if (state == state_) return;  // moving to the state shown runs nothing
  ClipPtr self = shared_from_this();
  int from = state_;
  state_ = state;
  changed();
  // Cancels a script still waiting for the next frame; it belonged to the state being left.
  pendingState_ = 0;
  if (auto* s = def_->state(state); s && s->text)
    takeContentText(*s->text, s->translations, module_);
  // Before the script, which may look for the children of the new state. state_ is already
  // updated, as placing a child reads its values for state_.
  updatePlacements(from, state);
  if (disposed_ || state_ != state) return;  // a new child's script moved us on already
  runStateScript(state);
}

void Clip::advanceFrame() {
  if (!playing_ || disposed_) return;
  // Wraps after the last state: 1, 2, 3, 1. A clip with one state gets its own state back and
  // stops at the next test, so its script does not repeat each frame.
  int next = state_ >= stateCount() ? 1 : state_ + 1;
  if (next == state_) return;
  moveTo(next, true);
}

// ---- placements ----

void Clip::applyValues(const content::PlacementValues& v) {
  x_ = v.x;
  y_ = v.y;
  sx_ = v.scaleX;
  sy_ = v.scaleY;
  rot_ = v.rotation;
  alpha_ = v.alpha;
  visible_ = v.visible;
}

// Writes only what differs between the two states, so a value set by code survives. If both have x
// = 10 and code moved the clip to 55, it stays at 55.
void Clip::applyChangedValues(const content::PlacementValues& was,
                              const content::PlacementValues& now) {
  if (now.x != was.x) x_ = now.x;
  if (now.y != was.y) y_ = now.y;
  if (now.scaleX != was.scaleX) sx_ = now.scaleX;
  if (now.scaleY != was.scaleY) sy_ = now.scaleY;
  if (now.rotation != was.rotation) rot_ = now.rotation;
  if (now.alpha != was.alpha) alpha_ = now.alpha;
  if (now.visible != was.visible) visible_ = now.visible;
}

// Optional fields override what the child took from its own class; those not given keep the
// class's value. The text belongs to this clip's definition, so this clip's module_ is passed as
// its keeper.
void Clip::applyPlacement(Clip& c, const content::ChildPlacement& p) {
  c.name_ = p.name;
  c.applyValues(p.valuesAt(state_));
  if (p.width) c.boxW_ = *p.width;
  if (p.height) c.boxH_ = *p.height;
  if (p.text) c.takeContentText(*p.text, p.textTranslations, module_);
  if (p.textStyle) c.textStyle_ = *p.textStyle;
  if (p.input) c.applyInputMode(*p.input);
  if (p.handCursor) c.handCursor_ = *p.handCursor;
  if (p.filters) c.filters_ = *p.filters;
  if (p.window) c.window_ = Rect{p.window->x, p.window->y, p.window->width, p.window->height};
}

ClipPtr Clip::placeChild(size_t index) {
  const auto& p = def_->children[index];
  auto dom = domain_.lock();
  // The class can only be built while its domain is alive and loaded; otherwise the slot stays
  // null.
  if (!dom || dom->unloaded()) return nullptr;
  auto built = dom->build(p.className);
  if (!built) {
    if (ctx_)
      ctx_->report("clip \"" + className() + "\" cannot place child \"" + p.name +
                   "\": " + built.error());
    return nullptr;
  }
  ClipPtr c = *built;
  applyPlacement(*c, p);
  // Depth: just above the nearest earlier placement shown, else below the nearest later one.
  size_t at = 0;
  bool found = false;
  // Counts down from index - 1 to 0 without wrapping the unsigned j: index 3 visits 2, 1, 0. A
  // placed clip that code moved to another parent has no position here and is passed over.
  for (size_t j = index; j-- > 0;) {
    if (placed_[j] && placed_[j]->parent_ == this) {
      at = static_cast<size_t>(indexOf(placed_[j].get())) + 1;
      found = true;
      break;
    }
  }
  if (!found) {
    for (size_t j = index + 1; j < placed_.size(); ++j) {
      if (placed_[j] && placed_[j]->parent_ == this) {
        at = static_cast<size_t>(indexOf(placed_[j].get()));
        found = true;
        break;
      }
    }
  }
  // No placed sibling is present, so the child goes to the back, behind clips added by code.
  if (!found) at = 0;
  attach(c, at);
  placed_[index] = c;
  return c;
}

// Only places the children; their scripts wait for start.
void Clip::buildFirstState() {
  for (size_t i = 0; i < def_->children.size(); ++i) {
    const auto& p = def_->children[i];
    if (p.fromState <= 1 && 1 <= p.toState) placeChild(i);
  }
}

// Compares each placement's range with both states. A child placed from 2 to 4 is built on a move
// from 1 to 3, kept from 3 to 4 and ended from 4 to 5.
void Clip::updatePlacements(int from, int to) {
  std::vector<ClipPtr> fresh;
  for (size_t i = 0; i < def_->children.size(); ++i) {
    const auto& p = def_->children[i];
    bool before = p.fromState <= from && from <= p.toState;
    bool after = p.fromState <= to && to <= p.toState;
    if (before && after) {
      // Placed across both states: the instance stays, and takes the values its keys change.
      if (!p.keys.empty() && placed_[i] && placed_[i]->parent_ == this)
        placed_[i]->applyChangedValues(p.valuesAt(from), p.valuesAt(to));
      continue;
    }
    if (placed_[i]) {
      // Leaving its range ends the instance, unless code has moved it elsewhere.
      ClipPtr old = std::move(placed_[i]);
      if (old->parent_ == this) {
        detach(old.get());
        // A child owned by another domain is only detached, as its lifetime is not this clip's to
        // end.
        if (old->ownerDomain() == ownerDomain()) old->dispose();
      }
    }
    if (after) {
      if (ClipPtr c = placeChild(i)) fresh.push_back(c);
    }
  }
  // New children start in a second pass, once all are placed, so their scripts can find each
  // other.
  for (size_t k = 0; k < fresh.size(); ++k) {
    ClipPtr& c = fresh[k];
    // The script of an earlier child may have disposed this one or moved it away.
    if (c->disposed_ || c->parent_ != this) continue;
    c->start();
    // Find its placement to honour an initial state.
    for (size_t i = 0; i < placed_.size(); ++i) {
      if (placed_[i] == c && def_->children[i].initialState) {
        c->gotoAndStop(std::string_view(*def_->children[i].initialState));
        break;
      }
    }
    if (disposed_) return;
  }
}

void Clip::start() {
  if (disposed_) return;
  ClipPtr self = shared_from_this();
  if (def_->playing) setPlaying(true);
  // Children first, so the state's script finds them in their first states.
  std::vector<std::pair<ClipPtr, const content::ChildPlacement*>> kids;
  for (size_t i = 0; i < placed_.size(); ++i)
    if (placed_[i]) kids.emplace_back(placed_[i], &def_->children[i]);
  for (auto& [c, p] : kids) {
    // Runs on a copy of the list, because a child's script can change placed_; a child taken out
    // meanwhile is not started.
    if (c->parent_ != this) continue;
    c->start();
    if (p->initialState) c->gotoAndStop(std::string_view(*p->initialState));
    if (disposed_) return;
  }
  // A child's script may already have moved this clip on, in which case moveTo has run the new
  // state's script.
  if (state_ == 1) {
    pendingState_ = 0;  // a script bound while constructing runs here, not again next frame
    runStateScript(1);
  }
}

// ---- scripts ----

void Clip::bindScript(int state, Script fn) {
  if (state < 1 || state > stateCount() || disposed_) return;
  bool replaced = false;
  for (auto& [s, f] : bound_) {
    if (s == state) {
      f = std::move(fn);
      replaced = true;
      break;
    }
  }
  if (!replaced) bound_.emplace_back(state, std::move(fn));
  // Bound to the state shown: run once at the next frame (a second binding adds no second run).
  if (state == state_ && pendingState_ != state && ctx_) {
    pendingState_ = state;
    // Queues the state, not the function: the script is looked up when it runs, so a rebind before
    // then takes effect. The weak handle does not keep the clip alive.
    ctx_->pending.push_back({weak_from_this(), state});
  }
}

bool Clip::bindScript(std::string_view label, Script fn) {
  int s = stateOf(label);
  if (!s) return false;
  bindScript(s, std::move(fn));
  return true;
}

// Actions the definition gives this state apply again afterwards, since runStateScript falls back
// to them.
void Clip::unbindScript(int state) {
  std::erase_if(bound_, [&](auto& b) { return b.first == state; });
}

bool Clip::hasScript(int state) const {
  for (auto& b : bound_)
    if (b.first == state) return true;
  auto* s = def_->state(state);
  return s && !s->actions.empty();
}

// Queue entries are not removed when the clip moves. A script bound on state 1 before a move to 2
// finds pendingState_ cleared and does nothing.
void Clip::runPendingScript(int state) {
  if (disposed_ || pendingState_ != state || state_ != state) return;
  pendingState_ = 0;
  runStateScript(state);
}

void Clip::runStateScript(int state) {
  // Makes the clip's own domain current while the script runs, so that clips created through make
  // belong to it.
  CurrentDomain current(ctx_, domain());
  for (auto& [s, f] : bound_) {
    if (s == state) {
      Script fn = f;  // the script may rebind its own state
      ClipPtr self = shared_from_this();
      fn();
      // Leaves at once: the script may have changed bound_, which would make the loop's references
      // invalid. A bound script replaces the definition's actions; it does not add to them.
      return;
    }
  }
  if (auto* s = def_->state(state); s && !s->actions.empty()) runActions(s->actions);
}

void Clip::runActions(const std::vector<content::Action>& actions) {
  ClipPtr self = shared_from_this();
  // Remembered to notice a move made by one of the actions.
  int at = state_;
  for (const auto& a : actions) {
    if (disposed_) return;
    if (a.verb == "stop") {
      stop();
    } else if (a.verb == "play") {
      play();
    } else if (a.verb == "gotoAndStop") {
      gotoAndStop(std::string_view(a.arg));
    } else if (a.verb == "gotoAndPlay") {
      gotoAndPlay(std::string_view(a.arg));
    } else if (a.verb == "call") {
      if (!invokeHook(a.arg) && ctx_)
        ctx_->report("no handler for hook \"" + a.arg + "\" of " + className());
    } else if (a.verb == "localize") {
      // Shows the state labelled with the current language, else the one labelled "english", else
      // stays where it is. Input is turned off for the subtree in each case.
      stop();
      std::string lang = ctx_ && ctx_->language ? ctx_->language() : std::string("english");
      if (int s = def_->stateOfLabel(lang)) {
        gotoAndStop(s);
      } else if (int e = def_->stateOfLabel("english")) {
        gotoAndStop(e);
      }
      setSubtreeInput(false);
    } else if (a.verb == "ignoreTaps") {
      setSubtreeInput(false);
    }
    if (state_ != at) return;  // a move ran the next state's script; this one is over
  }
}

// Offers the hook to this clip first, then to each ancestor, until one accepts it. Each is passed
// the clip that raised it.
bool Clip::invokeHook(std::string_view hook) {
  ClipPtr self = shared_from_this();
  for (Clip* c = this; c; c = c->parent_)
    if (c->onHook(hook, *this)) return true;
  return false;
}

// ---- display ----

bool Clip::visibleOnStage() const {
  for (const Clip* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

// The origin is the point that lies at (0, 0): a 100 by 40 look with origin (50, 20) gives a box
// from (-50, -20) to (50, 20). A placement can change the size but not the origin.
Rect Clip::box() const {
  const auto& l = def_->look;
  return {-l.originX, -l.originY, boxW_, boxH_};
}

// Joins the clip's box with its children's bounds, recursively, hidden ones included. The window
// cuts last, so children reaching outside it do not widen the result.
Rect Clip::localBounds() const {
  Rect r = box();
  for (auto& c : children_) r = r.united(c->localMatrix().apply(c->localBounds()));
  return window_ ? r.intersected(*window_) : r;
}

// Intersects the windows of this clip and its ancestors in stage coordinates. An empty optional
// means that nothing clips, unlike an empty rectangle.
std::optional<Rect> Clip::stageWindow() const {
  std::optional<Rect> seen;
  for (const Clip* c = this; c; c = c->parent_) {
    if (!c->window_) continue;
    Rect w = c->stageMatrix().apply(*c->window_);
    seen = seen ? seen->intersected(w) : w;
  }
  return seen;
}

double Clip::width() const {
  return localMatrix().apply(localBounds()).w;
}
double Clip::height() const {
  return localMatrix().apply(localBounds()).h;
}

// Finds the scale from the unscaled bounds: 100 over a base of 50 gives 2. With a base of zero no
// scale can reach the width, so it is left as it was.
void Clip::setWidth(double w) {
  double base = localBounds().w;
  if (base > 0) set(sx_, w / base);
}

void Clip::setHeight(double h) {
  double base = localBounds().h;
  if (base > 0) set(sy_, h / base);
}

Matrix Clip::stageMatrix() const {
  Matrix m = localMatrix();
  // Each parent's matrix goes on the left, so a point passes through the clip's own transform
  // first and the root's last.
  for (const Clip* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Rect Clip::stageBounds() const {
  return stageMatrix().apply(localBounds());
}

namespace {
// Stage bounds cut to what the windows above leave visible.
Rect visibleBounds(const Clip& c) {
  Rect b = c.stageBounds();
  // Starts at the parent because localBounds has already applied the clip's own window.
  if (c.parent())
    if (auto w = c.parent()->stageWindow()) b = b.intersected(*w);
  return b;
}
}  // namespace

bool Clip::hitTestClip(const Clip& other) const {
  return visibleBounds(*this).intersects(visibleBounds(other));
}

bool Clip::hitTestPoint(Point p) const {
  return visibleBounds(*this).contains(p);
}

// ---- input ----

uint64_t Clip::bind(EventType type, std::string id, Handler fn) {
  if (disposed_) return 0;
  if (type == EventType::Activate || type == EventType::Deactivate || type == EventType::BackKey) {
    // These reach the stage's handlers only; bound on a clip they would never run.
    if (ctx_) ctx_->report("clip \"" + path() + "\": \"" + id + "\" must be bound on the stage");
    return 0;
  }
  // The serial lets the caller undo exactly this binding through unbind; off removes by id alone.
  uint64_t serial = handlers_.bind(type, std::move(id), std::move(fn));
  // Listed once however often it binds: each of its frame handlers runs once a frame.
  if (ctx_ && type == EventType::EnterFrame && !frameListed_) {
    frameListed_ = true;
    // A weak handle, so being listed does not keep a clip alive.
    ctx_->enterFrameClips.push_back(weak_from_this());
  }
  if (ctx_ && type == EventType::PointerLeave && !leaveListed_) {
    leaveListed_ = true;
    ctx_->pointerLeaveClips.push_back(weak_from_this());
  }
  return serial;
}

bool Clip::off(EventType type, std::string_view id) {
  return handlers_.remove(type, id);
}

bool Clip::unbind(EventType type, std::string_view id, uint64_t serial) {
  return handlers_.remove(type, id, serial);
}

// ---- lifetime ----

void Clip::dispose() {
  // Ends repeated calls, and also a call back from onDisposed or from a child being disposed.
  if (disposed_) return;
  ClipPtr self = shared_from_this();
  keepChildrenForWalks();
  // Set before outside code runs, so play, bind and moveTo called from the clean-up have no
  // effect.
  disposed_ = true;
  setPlaying(false);
  changed();
  life_.end();
  {
    CurrentDomain current(ctx_, domain());  // its clean-up is its domain's code
    onDisposed();
  }
  if (ctx_ && ctx_->stage) ctx_->stage->forget(this);
  handlers_.clear();
  bound_.clear();
  const ClassDomain* mine = ownerDomain();
  // A copy, because each child's dispose takes it out of children_ while this loop runs.
  auto kids = children_;
  for (auto& c : kids) {
    if (c->ownerDomain() == mine)
      c->dispose();  // what belongs to another module is only detached
    else
      detach(c.get());
  }
  children_.clear();
  placed_.clear();
  // The parent may hold the last other reference; self keeps the clip alive until this method
  // returns.
  removeFromParent();
}

}  // namespace qm
