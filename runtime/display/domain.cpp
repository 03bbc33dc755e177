/*
 * Turns class names into clips and ends the lives of those clips together. Modules register their
 * classes in a domain; a build looks the name up there and then in the parent domains, creates the
 * clip, sets it up, places its first state's children and calls its construction hook, while the
 * start of its scripts is a separate, later step. The domain holds its clips only weakly, so
 * callers own them. Unloading runs the registered hooks, disposes the clips still alive and lastly
 * forgets the classes and modules.
 */
#include "runtime/display/domain.h"

#include <algorithm>

namespace qm {

namespace {
// The check against this is strict: a build that finds 64 others in progress goes ahead, one that
// finds 65 fails.
constexpr int kMaxBuildDepth = 64;
}

ClassDomain::ClassDomain(std::string name, std::shared_ptr<ClassDomain> parent, DisplayContext& ctx,
                         const BehaviourRegistry& registry)
    : name_(std::move(name)), parent_(std::move(parent)), ctx_(ctx), registry_(registry) {}

std::shared_ptr<ClassDomain> ClassDomain::make(std::string name,
                                               std::shared_ptr<ClassDomain> parent,
                                               DisplayContext& ctx,
                                               const BehaviourRegistry& registry) {
  return std::shared_ptr<ClassDomain>(
      new ClassDomain(std::move(name), std::move(parent), ctx, registry));
}

// Every class is checked before the first is registered, so a refused module leaves the domain as
// it was. Names in parent domains are not compared: a class here hides the parent's one of that
// name.
Status ClassDomain::addModule(std::shared_ptr<const ModuleContent> module) {
  if (unloaded_) return Status::fail("domain \"" + name_ + "\" is unloaded");
  if (!module) return Status::fail("no module");
  for (const auto& c : module->content.classes) {
    if (!c.binds.empty() && !registry_.find(c.binds))
      return Status::fail("module \"" + module->content.module + "\": class \"" + c.name +
                          "\" binds unknown C++ class \"" + c.binds + "\"");
    if (classes_.count(c.name))
      return Status::fail("module \"" + module->content.module + "\": class \"" + c.name +
                          "\" is already defined in domain \"" + name_ + "\"");
  }
  // The raw pointer points into the module, so the shared pointer stored beside it must stay with
  // it.
  for (const auto& c : module->content.classes) classes_[c.name] = {&c, module};
  modules_.push_back(std::move(module));
  return okStatus();
}

bool ClassDomain::hasModule(std::string_view module) const {
  for (auto& m : modules_)
    if (m->content.module == module) return true;
  return false;
}

const content::ClassDef* ClassDomain::findClass(
    std::string_view name, std::shared_ptr<const ModuleContent>* module) const {
  for (const ClassDomain* d = this; d; d = d->parent_.get()) {
    // An unloaded domain is passed over, but the search goes on to its parents.
    if (d->unloaded_) continue;
    auto it = d->classes_.find(name);
    if (it != d->classes_.end()) {
      if (module) *module = it->second.second;
      return it->second.first;
    }
  }
  return nullptr;
}

bool ClassDomain::hasClass(std::string_view name) const {
  return findClass(name) != nullptr;
}

CurrentDomain::CurrentDomain(DisplayContext* ctx, std::shared_ptr<ClassDomain> domain)
    : ctx_(ctx), domain_(std::move(domain)) {
  if (!ctx_ || !domain_) return;
  previous_ = ctx_->currentDomain;
  ctx_->currentDomain = domain_.get();
}

CurrentDomain::~CurrentDomain() {
  // Putting back the previous domain, not null, lets these scopes nest, as when one domain's code
  // builds from another.
  if (ctx_ && domain_) ctx_->currentDomain = previous_;
}

// The sweep runs only at multiples of 64: with 64 entries, 10 of them dead, the list drops to 54
// and this clip makes 55.
void ClassDomain::track(const ClipPtr& c) {
  // Keep the list of instances short: drop dead entries now and then.
  if (instances_.size() >= 64 && instances_.size() % 64 == 0)
    std::erase_if(instances_, [](auto& w) { return w.expired(); });
  instances_.push_back(c);
}

ClipPtr ClassDomain::makeClip(int stateCount, std::vector<std::string> labels, double width,
                              double height) {
  if (unloading_ || unloaded_) {
    ctx_.report("domain \"" + name_ + "\" is unloading: a clip made by code is refused");
    // The caller still gets a usable pointer rather than null, but the clip has no domain and is
    // not tracked.
    ClipPtr c = Clip::makeIn(&ctx_, nullptr, stateCount, std::move(labels), width, height);
    c->dispose();
    return c;
  }
  ClipPtr c = Clip::makeIn(&ctx_, shared_from_this(), stateCount, std::move(labels), width, height);
  track(c);
  return c;
}

void ClassDomain::whenUnloading(WeakHandle owner, std::function<void()> fn) {
  if (unloading_ || unloaded_) return;
  std::erase_if(unloadHooks_, [](auto& h) { return h.first.expired(); });
  unloadHooks_.emplace_back(std::move(owner), std::move(fn));
}

Result<ClipPtr> ClassDomain::build(std::string_view className) {
  if (unloaded_ || unloading_)
    return Result<ClipPtr>::fail("domain \"" + name_ + "\" is unloaded or unloading");
  if (buildDepth_ > kMaxBuildDepth)
    return Result<ClipPtr>::fail("class \"" + std::string(className) + "\" nests too deep");
  std::shared_ptr<const ModuleContent> module;
  const content::ClassDef* def = findClass(className, &module);
  if (!def) return Result<ClipPtr>::fail("no class \"" + std::string(className) + "\"");
  if (def->kind != "clip")
    return Result<ClipPtr>::fail("class \"" + std::string(className) + "\" is a " + def->kind +
                                 ", not a clip");
  // The domain's code runs from here on: the behaviour's constructor, its placements and hooks.
  CurrentDomain current(&ctx_, shared_from_this());
  ClipPtr c;
  if (!def->binds.empty()) {
    const ClipFactory* f = registry_.find(def->binds);
    if (!f)
      return Result<ClipPtr>::fail("class \"" + def->name + "\" binds unknown C++ class \"" +
                                   def->binds + "\"");
    c = (*f)();
  } else {
    c = std::make_shared<Clip>();
  }
  // The clip belongs to the domain that builds it, even when a parent domain defines its class.
  c->initFromClass(&ctx_, module, def, weak_from_this());
  // Tracked before any child is placed, so an unload begun during the build reaches this clip too.
  track(c);
  {
    // Counted back also when a nested build throws.
    struct Depth {
      int& n;
      explicit Depth(int& d) : n(++d) {}
      ~Depth() { --n; }
    } depth(buildDepth_);
    c->buildFirstState();
  }
  c->onConstructed();
  return c;
}

Result<ClipPtr> ClassDomain::create(std::string_view className) {
  auto r = build(className);
  if (r) (*r)->start();
  return r;
}

ClipPtr ClassDomain::createOrNull(std::string_view className) {
  auto r = create(className);
  return r ? *r : nullptr;
}

// A null result with `defined` set to true means that the sound class exists but has no bytes to
// give. The pointer leads into the module's assets and is good only while something holds that
// module.
const SharedBytes* ClassDomain::soundOf(std::string_view className, bool* defined) const {
  std::shared_ptr<const ModuleContent> module;
  const content::ClassDef* def = findClass(className, &module);
  bool isSound = def && def->kind == "sound";
  if (defined) *defined = isSound;
  if (!isSound || def->sound.empty()) return nullptr;
  return module->asset(def->sound);
}

void ClassDomain::unload() {
  if (unloaded_ || unloading_) return;
  // A hook or a disposal may let go of the last outside reference; this one keeps the domain alive
  // to the end.
  auto self = shared_from_this();
  // Set before the hooks run, so that they can neither build clips nor register further hooks.
  unloading_ = true;
  CurrentDomain current(&ctx_, self);  // what runs now is this domain's clean-up
  auto hooks = std::move(unloadHooks_);
  unloadHooks_.clear();
  for (auto& [owner, fn] : hooks)
    if (!owner.expired()) fn();
  auto list = instances_;  // kept, so liveInstances() can tell what is still held elsewhere
  for (auto& w : list)
    if (auto c = w.lock()) c->dispose();
  // Set only after the disposals, so clean-up code can still look up classes and sounds here.
  unloaded_ = true;
  classes_.clear();
  modules_.clear();
}

size_t ClassDomain::liveInstances() const {
  return static_cast<size_t>(
      std::count_if(instances_.begin(), instances_.end(), [](auto& w) { return !w.expired(); }));
}

}  // namespace qm
