/*
 * Reads a pack from disk, opens it against the expected module name and the loader's key, and adds
 * its content to a domain. loadFile() passes its bytes to loadBytes(), which runs loadNow() on the
 * spot and posts just the outcome to events_. Failures reach the callback by the same route as
 * successes.
 */
#include "runtime/modules/module_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qm {

Result<SharedBytes> ModuleLoader::readFile(const std::string& path) {
  using R = Result<SharedBytes>;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return R::fail("cannot open \"" + path + "\"");
  struct stat st {};
  // Asked of the open descriptor, so the file checked is the file read. Pipes and devices are
  // refused, as their reported size does not tell how much can be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return R::fail("cannot read \"" + path + "\"");
  }
  // Checked before the buffer is made, so the file's size cannot force a huge allocation.
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > pack::kMaxPackBytes) {
    ::close(fd);
    return R::fail("\"" + path + "\" is too large to be a pack");
  }
  // Left uninitialised: every byte is read over at once.
  const auto size = static_cast<size_t>(st.st_size);
  std::shared_ptr<uint8_t[]> buffer = std::make_shared_for_overwrite<uint8_t[]>(size);
  size_t got = 0;
  while (got < size) {
    // One read may return less than asked, so each goes on from `got`; a call interrupted by a
    // signal is tried again.
    const ssize_t n = ::read(fd, buffer.get() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // A file that shrank while it was read is refused, not loaded short.
  if (got != size) return R::fail("cannot read \"" + path + "\"");
  return SharedBytes(std::move(buffer), size);
}

Status ModuleLoader::verify(std::span<const uint8_t> bytes, std::string_view expectedModule) const {
  return pack::verifyPack(bytes, expectedModule, key_);
}

Result<std::shared_ptr<ClassDomain>> ModuleLoader::loadNow(
    const SharedBytes& bytes, std::string_view expectedModule,
    const std::shared_ptr<ClassDomain>& into) {
  using R = Result<std::shared_ptr<ClassDomain>>;
  // These refusals come before the pack is opened, so a load that cannot succeed costs no
  // unpacking.
  if (!into) return R::fail("no domain to load \"" + std::string(expectedModule) + "\" into");
  if (into->unloaded()) return R::fail("domain \"" + into->name() + "\" is unloaded");
  if (into->hasModule(expectedModule))
    return R::fail("module \"" + std::string(expectedModule) + "\" is already loaded");
  auto opened = pack::openPack(bytes, expectedModule, key_);
  if (!opened) return R::fail("module \"" + std::string(expectedModule) + "\": " + opened.error());
  auto content = std::make_shared<ModuleContent>();
  content->content = std::move(opened->content);
  content->assets = std::move(opened->assets);
  // The domain can still refuse here, for example over a class name it already defines; its
  // message is passed on as it is.
  if (auto s = into->addModule(content); !s) return R::fail(s.error());
  return into;
}

void ModuleLoader::loadBytes(SharedBytes bytes, std::string expectedModule,
                             std::shared_ptr<ClassDomain> into, Done done) {
  auto result = loadNow(bytes, expectedModule, into);
  // The lambda is mutable so that the stored result can be moved into the callback, which may be
  // null.
  events_.post([done = std::move(done), result = std::move(result)]() mutable {
    if (done) done(std::move(result));
  });
}

void ModuleLoader::loadFile(const std::string& path, std::string expectedModule,
                            std::shared_ptr<ClassDomain> into, Done done) {
  auto bytes = readFile(path);
  if (!bytes) {
    std::string msg = "module \"" + expectedModule + "\": " + bytes.error();
    events_.post([done = std::move(done), msg] {
      if (done) done(Result<std::shared_ptr<ClassDomain>>::fail(msg));
    });
    // `done` has been moved into the posted event, so it must not be used again.
    return;
  }
  loadBytes(std::move(*bytes), std::move(expectedModule), std::move(into), std::move(done));
}

}  // namespace qm
