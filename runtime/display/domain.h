#pragma once
// Class domains: instances are created by class name. A domain holds the content classes of the
// modules loaded into it and falls back to its parent. An episode gets a child domain of its own;
// unloading it disposes everything it created, by class name or by code.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/result.h"
#include "runtime/display/clip.h"

namespace qm {

using ClipFactory = std::function<ClipPtr()>;

// C++ classes that give content classes behaviour, by name. Registration is explicit (called from
// the game's set-up), so nothing depends on static initialisation order or linker whims.
class BehaviourRegistry {
 public:
  void add(std::string name, ClipFactory factory) {
    factories_[std::move(name)] = std::move(factory);
  }
  template <typename T>
  void add(std::string name) {
    add(std::move(name), [] { return std::make_shared<T>(); });
  }
  const ClipFactory* find(std::string_view name) const {
    auto it = factories_.find(std::string(name));
    return it == factories_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, ClipFactory> factories_;
};

class ClassDomain : public std::enable_shared_from_this<ClassDomain> {
 public:
  static std::shared_ptr<ClassDomain> make(std::string name, std::shared_ptr<ClassDomain> parent,
                                           DisplayContext& ctx, const BehaviourRegistry& registry);

  const std::string& name() const { return name_; }
  const std::shared_ptr<ClassDomain>& parent() const { return parent_; }

  // Adds a module's classes. Refused when a class binds a C++ class nobody registered, or when
  // a class of that name is already defined in this domain.
  Status addModule(std::shared_ptr<const ModuleContent> module);
  bool hasModule(std::string_view module) const;

  // Looked up here first, then in the parent.
  bool hasClass(std::string_view name) const;
  const content::ClassDef* findClass(std::string_view name,
                                     std::shared_ptr<const ModuleContent>* module = nullptr) const;

  // A new instance with its first state entered (its scripts have run). Unknown names fail
  // cleanly.
  Result<ClipPtr> create(std::string_view className);
  ClipPtr createOrNull(std::string_view className);
  // Phase one only: built and constructed, no script run yet (timeline placement uses this).
  Result<ClipPtr> build(std::string_view className);

  // The bytes of a sound class (nullptr with `defined` true: a sound with no file, silence).
  const SharedBytes* soundOf(std::string_view className, bool* defined = nullptr) const;

  // A clip made by code that belongs to this domain (Clip::make gives one of the current domain).
  // Asked for while the domain unloads, or after, it comes back already disposed.
  ClipPtr makeClip(int stateCount = 1, std::vector<std::string> labels = {}, double width = 0,
                   double height = 0);

  // Runs fn first thing in unload(), if `owner` is still alive then (owners of bindings end here,
  // before anything is disposed).
  void whenUnloading(WeakHandle owner, std::function<void()> fn);

  // Disposes every live instance made through this domain and drops its classes. While it runs,
  // nothing new is built in the domain.
  void unload();
  bool unloaded() const { return unloaded_; }
  bool unloading() const { return unloading_; }
  size_t liveInstances() const;

 private:
  ClassDomain(std::string name, std::shared_ptr<ClassDomain> parent, DisplayContext& ctx,
              const BehaviourRegistry& registry);
  void track(const ClipPtr& c);
  friend class Clip;

  std::string name_;
  std::shared_ptr<ClassDomain> parent_;
  DisplayContext& ctx_;
  const BehaviourRegistry& registry_;
  std::vector<std::shared_ptr<const ModuleContent>> modules_;
  std::map<std::string, std::pair<const content::ClassDef*, std::shared_ptr<const ModuleContent>>,
           std::less<>>
      classes_;
  std::vector<std::weak_ptr<Clip>> instances_;
  std::vector<std::pair<WeakHandle, std::function<void()>>> unloadHooks_;
  int buildDepth_ = 0;  // nesting of builds through placements, in this domain
  bool unloading_ = false;
  bool unloaded_ = false;
};

// Makes a domain the current one (DisplayContext::currentDomain) while it lives: its code is
// running, so clips made by code belong to it. A null domain leaves the current one as it is. The
// previous one comes back at the end, also when the code inside throws.
class CurrentDomain {
 public:
  CurrentDomain(DisplayContext* ctx, std::shared_ptr<ClassDomain> domain);
  ~CurrentDomain();
  CurrentDomain(const CurrentDomain&) = delete;
  CurrentDomain& operator=(const CurrentDomain&) = delete;

 private:
  DisplayContext* ctx_;
  std::shared_ptr<ClassDomain> domain_;
  ClassDomain* previous_ = nullptr;
};

}  // namespace qm
