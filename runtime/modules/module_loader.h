#pragma once
// Loading signed modules into class domains. A pack is verified when it is opened, every time,
// wherever it came from; a pack that fails, names another module or is malformed is a load error
// with a clear message. Completion and errors arrive as queued events on the main loop.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/event_queue.h"
#include "runtime/core/shared_bytes.h"
#include "runtime/display/domain.h"
#include "runtime/pack/pack.h"

namespace qm {

class ModuleLoader {
 public:
  using Done = std::function<void(Result<std::shared_ptr<ClassDomain>>)>;

  ModuleLoader(EventQueue& events, pack::PublicKey key) : events_(events), key_(key) {}

  // Opens and verifies `bytes` as module `expectedModule` and adds it to `into`. `done` runs from
  // the event queue, never inside this call. The module's assets are views into `bytes`.
  void loadBytes(SharedBytes bytes, std::string expectedModule, std::shared_ptr<ClassDomain> into,
                 Done done);
  // The same for a file (a packaged pack, or one stored in app storage).
  void loadFile(const std::string& path, std::string expectedModule,
                std::shared_ptr<ClassDomain> into, Done done);

  // Synchronous form, for start-up and tools.
  Result<std::shared_ptr<ClassDomain>> loadNow(const SharedBytes& bytes,
                                               std::string_view expectedModule,
                                               const std::shared_ptr<ClassDomain>& into);
  // What a downloader checks before it stores a pack.
  Status verify(std::span<const uint8_t> bytes, std::string_view expectedModule) const;

  const pack::PublicKey& key() const { return key_; }

  // The whole file, read into memory (never mapped: what was checked must stay what is used,
  // whatever happens to the file afterwards).
  static Result<SharedBytes> readFile(const std::string& path);

 private:
  EventQueue& events_;
  pack::PublicKey key_;
};

}  // namespace qm
