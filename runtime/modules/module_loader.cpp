#include "runtime/modules/module_loader.h"

#include <fstream>
#include <iterator>

namespace qm {

Result<std::vector<uint8_t>> ModuleLoader::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::vector<uint8_t>>::fail("cannot open \"" + path + "\"");
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > pack::kMaxPackBytes)
    return Result<std::vector<uint8_t>>::fail("\"" + path + "\" is too large to be a pack");
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
    return Result<std::vector<uint8_t>>::fail("cannot read \"" + path + "\"");
  return bytes;
}

Status ModuleLoader::verify(std::span<const uint8_t> bytes, std::string_view expectedModule) const {
  return pack::verifyPack(bytes, expectedModule, key_);
}

Result<std::shared_ptr<ClassDomain>> ModuleLoader::loadNow(
    std::span<const uint8_t> bytes, std::string_view expectedModule,
    const std::shared_ptr<ClassDomain>& into) {
  using R = Result<std::shared_ptr<ClassDomain>>;
  if (!into) return R::fail("no domain to load \"" + std::string(expectedModule) + "\" into");
  if (into->unloaded()) return R::fail("domain \"" + into->name() + "\" is unloaded");
  if (into->hasModule(expectedModule))
    return R::fail("module \"" + std::string(expectedModule) + "\" is already loaded");
  auto opened = pack::openPack(bytes, expectedModule, key_);
  if (!opened) return R::fail("module \"" + std::string(expectedModule) + "\": " + opened.error());
  auto content = std::make_shared<ModuleContent>();
  content->content = std::move(opened->content);
  content->assets = std::move(opened->assets);
  if (auto s = into->addModule(content); !s) return R::fail(s.error());
  return into;
}

void ModuleLoader::loadBytes(std::vector<uint8_t> bytes, std::string expectedModule,
                             std::shared_ptr<ClassDomain> into, Done done) {
  auto result = loadNow(bytes, expectedModule, into);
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
    return;
  }
  loadBytes(std::move(*bytes), std::move(expectedModule), std::move(into), std::move(done));
}

}  // namespace qm
