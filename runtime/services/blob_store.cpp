/*
 * Stores named byte strings either in a map or as files below a root directory. Every operation on
 * the directory store first passes its path through resolve, which turns it into a file path or an
 * error, and then touches the disk. Whole writes go through a temporary file, while appends go
 * straight to the target. Failures come back as results.
 */
#include "runtime/services/blob_store.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace qm::services {

Result<std::string> MemoryBlobStore::read(const std::string& path) const {
  auto it = files_.find(path);
  if (it == files_.end()) return Result<std::string>::fail("no such file: " + path);
  return it->second;
}

Status MemoryBlobStore::write(const std::string& path, const std::string& bytes) {
  files_[path] = bytes;
  return okStatus();
}

Status MemoryBlobStore::append(const std::string& path, const std::string& bytes) {
  // A missing entry starts out empty, so append also creates the file.
  files_[path] += bytes;
  return okStatus();
}

// Checks each segment before joining it: "saves/a.data" becomes root/saves/a.data, while
// "saves/../a" fails at its second segment.
Result<std::filesystem::path> DirectoryBlobStore::resolve(const std::string& path) const {
  if (path.empty() || path.front() == '/') return Result<std::filesystem::path>::fail("bad path");
  std::filesystem::path out = root_;
  std::size_t start = 0;
  // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size, finds
  // an empty segment and refuses the path. For "a" start becomes 2, past size 1, and the loop
  // ends.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == ".." || seg.find('\\') != std::string::npos ||
        seg.find('\0') != std::string::npos) {
      return Result<std::filesystem::path>::fail("bad path: " + path);
    }
    out /= seg;
    start = end + 1;
  }
  return out;
}

Result<std::string> DirectoryBlobStore::read(const std::string& path) const {
  auto p = resolve(path);
  if (!p) return Result<std::string>::fail(p.error());
  std::ifstream in(*p, std::ios::binary);
  if (!in) return Result<std::string>::fail("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {
Status writeFile(const std::filesystem::path& p, const std::string& bytes,
                 std::ios::openmode mode) {
  // The error code is not checked, because a directory that could not be made shows up as a failed
  // open below.
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | mode);
  if (!out) return Status::fail("cannot write " + p.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a full disk may only show here; the stream must be
  // tested after this.
  out.close();
  if (!out) return Status::fail("cannot write " + p.string());
  return okStatus();
}
}  // namespace

Status DirectoryBlobStore::write(const std::string& path, const std::string& bytes) {
  auto p = resolve(path);
  if (!p) return Status::fail(p.error());
  // Write beside and rename, so a crash never leaves half a saved game.
  std::filesystem::path tmp = *p;
  // Extends the file name rather than adding a segment: index.json becomes index.json.tmp in the
  // same directory, where a rename need not cross file systems.
  tmp += ".tmp";
  if (Status s = writeFile(tmp, bytes, std::ios::trunc); !s) return s;
  std::error_code ec;
  std::filesystem::rename(tmp, *p, ec);
  if (ec) return Status::fail("cannot write " + path + ": " + ec.message());
  return okStatus();
}

Status DirectoryBlobStore::append(const std::string& path, const std::string& bytes) {
  auto p = resolve(path);
  if (!p) return Status::fail(p.error());
  return writeFile(*p, bytes, std::ios::app);
}

bool DirectoryBlobStore::exists(const std::string& path) const {
  auto p = resolve(path);
  std::error_code ec;
  // A refused path and a directory both count as absent.
  return p && std::filesystem::is_regular_file(*p, ec);
}

}  // namespace qm::services
