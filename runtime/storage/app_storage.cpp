/*
 * Stores whole files under a root folder, replacing each by a synced temporary renamed over it.
 * Direct writes and queued saves meet in writeBytes; saves reach it through a queue that one
 * thread, started at the first save, drains from the front. Calls that read or change a named file
 * first wait in settle until that name is neither queued nor being written, so they see the latest
 * save. Paths are checked in stages: the form of the name, then that its folder is a real one,
 * then what stands at the file's place.
 */
#include "runtime/storage/app_storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace qm {
namespace {

namespace fs = std::filesystem;

// Reads errno, so it must run before another system call can change it. Callers that close or
// unlink after a failure build the message first.
std::string errnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Temporaries are ".<file>.tmp.XXXXXX" beside their target; valid names never start with ".".
std::string tempPrefix(const std::string& base) {
  return "." + base + ".tmp.";
}
constexpr size_t kTempSuffixLen = 6;  // mkstemp's XXXXXX

// The length check matters as much as the prefix. For base "a" the prefix ".a.tmp." has 7
// characters, so a match has 13; a temporary of "a.tmp.b" starts the same way but has 19 and is
// left alone.
bool isTempOf(const std::string& entry, const std::string& base) {
  const std::string prefix = tempPrefix(base);
  return entry.size() == prefix.size() + kTempSuffixLen &&
         entry.compare(0, prefix.size(), prefix) == 0;
}

// Syncing a file does not cover its folder entry, so a rename or unlink needs this to survive a
// crash.
Status fsyncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::fail(errnoText("cannot open folder", dir));
  int rc = ::fsync(fd);
  // close may overwrite errno, and the message below must report the fsync error.
  int saved = errno;
  ::close(fd);
  errno = saved;
  if (rc != 0) return Status::fail(errnoText("cannot sync folder", dir));
  return okStatus();
}

// A folder that cannot be opened gives the same empty list as one without entries. "." and ".."
// are included, so callers filter.
std::vector<std::string> dirEntries(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) out.emplace_back(e->d_name);
  ::closedir(d);
  return out;
}

// write may take fewer bytes than it was given, so the loop advances by what was accepted and
// retries after a signal. On false, errno still holds the cause for the caller's message.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// What stands at `path` when it is not a regular file: "" for a regular file or nothing at all.
std::string notAFile(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself; stat would report whatever the link points to.
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  const char* what = S_ISDIR(st.st_mode)   ? "a folder"
                     : S_ISLNK(st.st_mode) ? "a link"
                                           : "not a regular file";
  return "not a regular file: " + path + " is " + what;
}

}  // namespace

// The writer thread and what it shares with the caller's thread, all behind `m`. Jobs are kept in
// the order their names were first queued; the one being written is out of the queue, so a save
// of its name made meanwhile is queued behind it and lands after it.
struct AppStorage::Writer {
  struct Job {
    std::string name;
    std::string bytes;
  };
  std::mutex m;
  std::condition_variable work;      // the thread waits for jobs or the end
  std::condition_variable progress;  // callers wait for jobs to finish
  std::deque<Job> queue;
  std::string writing;  // the name being written
  bool busy = false;
  bool ending = false;
  std::vector<std::string> failures;
  std::thread thread;

  // The caller must hold `m`. The job being written has left the queue, so it is tested apart from
  // it; an empty name asks about all jobs.
  bool holds(std::string_view name) const {
    if (busy && (name.empty() || writing == name)) return true;
    if (name.empty()) return !queue.empty();
    return std::any_of(queue.begin(), queue.end(), [&](const Job& j) { return j.name == name; });
  }

  void run(AppStorage& storage) {
    std::unique_lock lock(m);
    for (;;) {
      // `ending` wakes the thread but does not stop it: jobs still queued are written first, one
      // per turn of the loop.
      work.wait(lock, [&] { return ending || !queue.empty(); });
      if (queue.empty()) return;  // ending, with nothing left to write
      Job job = std::move(queue.front());
      queue.pop_front();
      writing = job.name;
      busy = true;
      // The job is now a local, so the slow disk work runs unlocked and callers can go on queueing
      // or replacing saves meanwhile.
      lock.unlock();
      Status s = storage.writeBytes(job.name, reinterpret_cast<const uint8_t*>(job.bytes.data()),
                                    job.bytes.size());
      lock.lock();
      busy = false;
      writing.clear();
      // Recorded under the same lock that clears `busy`, so a caller woken from settle finds the
      // failure already listed.
      if (!s) failures.push_back(s.error());
      // Waiters may be waiting for different names, so all are woken and each tests its own.
      progress.notify_all();
    }
  }
};

AppStorage::AppStorage(std::string root) : AppStorage(std::move(root), Options{}) {}

AppStorage::~AppStorage() {
  if (!writer_) return;
  {
    std::lock_guard lock(writer_->m);
    // Set under the lock so the thread cannot miss it between testing its condition and going to
    // sleep.
    writer_->ending = true;
  }
  writer_->work.notify_all();
  writer_->thread.join();  // the thread writes what is queued before it ends
}

// A failure is kept in rootError_ instead of thrown, and writeBytes refuses to run while it is
// set. Trailing slashes go because folders are later compared with root_ as text: "data//" becomes
// "data", while "/" stays.
AppStorage::AppStorage(std::string root, Options options)
    : root_(std::move(root)), options_(std::move(options)) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  // create_directories returns false both when the folder already exists and when it fails; only
  // the error code tells them apart.
  std::error_code ec;
  if (root_.empty()) {
    rootError_ = "storage root is empty";
  } else if (!fs::create_directories(root_, ec) && ec) {
    rootError_ = "cannot create storage root " + root_ + ": " + ec.message();
  } else if (!fs::is_directory(root_, ec)) {
    rootError_ = "storage root is not a folder: " + root_;
  }
}

Status AppStorage::status() const {
  if (!rootError_.empty()) return Status::fail(rootError_);
  return okStatus();
}

Status AppStorage::validateName(std::string_view name) {
  auto bad = [&](const char* why) {
    std::string shown;
    // Keeps the message printable when the name holds control characters.
    for (char c : name) shown += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    return Status::fail("invalid storage name \"" + shown + "\": " + why);
  };
  if (name.empty()) return bad("empty");
  if (name.front() == '/') return bad("absolute path");
  size_t slashes = 0;
  for (char c : name) {
    if (c == '\0') return bad("contains NUL");
    // char may be signed, and without the cast the bytes of non-ASCII UTF-8 would be negative and
    // refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return bad("control character");
    if (c == '\\') return bad("backslash");
    if (c == '/') ++slashes;
  }
  if (slashes > 1) return bad("more than one folder level");
  size_t start = 0;
  // The bound is inclusive so that a trailing slash is caught: for "a/" the second turn starts at
  // 2, the size, and finds an empty segment. For "ab" the start becomes 3 and the loop ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view seg = name.substr(start, end - start);
    if (seg.empty()) return bad("empty segment");
    if (seg == "." || seg == "..") return bad("dot segment");
    if (seg.front() == '.') return bad("segment starts with '.'");
    start = end + 1;
  }
  return okStatus();
}

std::string AppStorage::pathOf(std::string_view name) const {
  if (!validateName(name)) return "";
  return root_ + "/" + std::string(name);
}

Status AppStorage::checkFolderOf(const std::string& path) const {
  const std::string dir = path.substr(0, path.rfind('/'));
  if (dir == root_) return okStatus();
  // lstat, so that a link to a folder is refused even when its target is a real folder.
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) {
    // A missing folder passes: the caller's own call on the path then finds nothing there.
    if (errno == ENOENT) return okStatus();
    return Status::fail(errnoText("cannot look at folder", dir));
  }
  if (!S_ISDIR(st.st_mode)) return Status::fail("not a folder inside storage: " + dir);
  return okStatus();
}

void AppStorage::save(std::string_view name, std::string bytes) {
  if (!writer_) {
    writer_ = std::make_unique<Writer>();
    Writer* w = writer_.get();
    // The thread keeps `this`, which stays valid because the storage cannot be copied and its
    // destructor joins the thread.
    w->thread = std::thread([this, w] { w->run(*this); });
  }
  {
    std::lock_guard lock(writer_->m);
    auto& q = writer_->queue;
    // At most one job per name waits in the queue. With a1 and b1 queued, saving a2 gives a2, b1:
    // the new bytes take the old place.
    auto queued =
        std::find_if(q.begin(), q.end(), [&](const Writer::Job& j) { return j.name == name; });
    if (queued != q.end()) {
      queued->bytes = std::move(bytes);  // not begun: the newer snapshot takes its place
      // No wake-up is needed, since queueing the job already gave one.
      return;
    }
    q.push_back({std::string(name), std::move(bytes)});
  }
  writer_->work.notify_one();
}

// Must not be called on the writer thread for the name it is writing, as from beforeRename during
// a save: `busy` would stay set and the wait would never end.
void AppStorage::settle(std::string_view name) const {
  if (!writer_) return;
  std::unique_lock lock(writer_->m);
  writer_->progress.wait(lock, [&] { return !writer_->holds(name); });
}

// Returns once the queue is empty, whether the saves succeeded or not; takeSaveFailures tells
// which.
void AppStorage::flush() {
  settle({});
}

bool AppStorage::savesPending() const {
  if (!writer_) return false;
  std::lock_guard lock(writer_->m);
  return writer_->holds({});
}

std::vector<std::string> AppStorage::takeSaveFailures() {
  if (!writer_) return {};
  std::lock_guard lock(writer_->m);
  // Swapping in an empty list hands each failure out once.
  return std::exchange(writer_->failures, {});
}

Result<std::vector<uint8_t>> AppStorage::read(std::string_view name, size_t maxBytes) const {
  if (auto v = validateName(name); !v) return Error{v.error()};
  settle(name);
  const std::string path = pathOf(name);
  if (auto f = checkFolderOf(path); !f) return Error{f.error()};
  // No link is followed, and a pipe cannot block the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    // With O_NOFOLLOW, open fails with ELOOP when the last part of the path is a link.
    if (errno == ELOOP) return Error{notAFile(path)};
    return Error{errnoText("cannot open", path)};
  }
  std::vector<uint8_t> out;
  struct stat st {};
  // Tests the opened descriptor and not the path, so the file checked is the file read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    std::string why = notAFile(path);
    // The path may hold something else by now, so the general wording stands in when notAFile
    // finds nothing to name.
    return Error{why.empty() ? "not a regular file: " + path : why};
  }
  auto tooLong = [&] {
    ::close(fd);
    return Error{"file too large: " + path + " is over " + std::to_string(maxBytes) + " bytes"};
  };
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLong();
  // The size is only a hint for the allocation; the loop reads until the end of the file.
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string msg = errnoText("cannot read", path);
      ::close(fd);
      return Error{msg};
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
    if (out.size() > maxBytes) return tooLong();  // it grew since it was measured
  }
  ::close(fd);
  return out;
}

Result<std::string> AppStorage::readText(std::string_view name, size_t maxBytes) const {
  auto bytes = read(name, maxBytes);
  if (!bytes) return Error{bytes.error()};
  return std::string(bytes->begin(), bytes->end());
}

Status AppStorage::write(std::string_view name, const std::vector<uint8_t>& bytes) {
  // An older save still queued would otherwise land on top of this write. writeBytes cannot do the
  // waiting itself, because the writer thread runs it while its own job counts as pending.
  settle(name);
  return writeBytes(name, bytes.data(), bytes.size());
}

Status AppStorage::write(std::string_view name, std::string_view text) {
  settle(name);
  return writeBytes(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Runs on the caller's thread for write() and on the writer thread for saves: it reads only what
// the constructor set.
Status AppStorage::writeBytes(std::string_view name, const uint8_t* data, size_t size) {
  if (auto s = status(); !s) return s;
  if (auto v = validateName(name); !v) return v;
  const std::string target = pathOf(name);
  const size_t slash = target.rfind('/');
  const std::string dir = target.substr(0, slash);
  const std::string base = target.substr(slash + 1);

  if (dir != root_) {
    // EEXIST is accepted whatever has that name; checkFolderOf below decides whether it is a real
    // folder.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      return Status::fail(errnoText("cannot create folder", dir));
    }
  }
  if (auto f = checkFolderOf(target); !f) return f;
  // A folder or a link in the file's place stays as it is: the write fails and says so.
  if (std::string why = notAFile(target); !why.empty()) return Status::fail(why);
  // A crash between temporary and rename leaves a temporary behind; drop it now.
  for (const auto& entry : dirEntries(dir)) {
    // The result is ignored: a leftover that stays does not block the write, and list hides it.
    if (isTempOf(entry, base)) ::unlink((dir + "/" + entry).c_str());
  }

  // The temporary sits in the target's own folder because rename is atomic only within one file
  // system.
  std::string temp = dir + "/" + tempPrefix(base) + "XXXXXX";
  // Fills in the six X characters in `temp`, which therefore holds the real path from here on.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Status::fail(errnoText("cannot create temporary in", dir));
  auto failWith = [&](const std::string& msg) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Status::fail(msg);
  };
  if (!writeAll(fd, data, size)) return failWith(errnoText("cannot write", temp));
  // The contents must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(fd) != 0) return failWith(errnoText("cannot sync", temp));
  // Does not go through failWith, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    std::string msg = errnoText("cannot close", temp);
    ::unlink(temp.c_str());
    return Status::fail(msg);
  }
  if (options_.beforeRename) options_.beforeRename(temp);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    std::string msg = errnoText("cannot replace", target);
    ::unlink(temp.c_str());
    return Status::fail(msg);
  }
  // The new file already stands under its name here; this sync makes the replacement durable.
  return fsyncDir(dir);
}

// A bad name, a linked folder and a missing file all give false, with no reason reported.
bool AppStorage::exists(std::string_view name) const {
  if (!validateName(name)) return false;
  settle(name);
  const std::string path = pathOf(name);
  if (!checkFolderOf(path)) return false;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Status AppStorage::remove(std::string_view name) {
  if (auto v = validateName(name); !v) return v;
  settle(name);
  const std::string path = pathOf(name);
  if (auto f = checkFolderOf(path); !f) return f;
  if (std::string why = notAFile(path); !why.empty()) return Status::fail(why);
  if (::unlink(path.c_str()) != 0) {
    // Nothing was removed, so the folder needs no sync.
    if (errno == ENOENT) return okStatus();
    return Status::fail(errnoText("cannot remove", path));
  }
  return fsyncDir(path.substr(0, path.rfind('/')));
}

Status AppStorage::rename(std::string_view from, std::string_view to) {
  if (auto v = validateName(from); !v) return v;
  if (auto v = validateName(to); !v) return v;
  // A pending save of `from` would bring the old name back after the move, and one of `to` would
  // overwrite the moved file.
  settle(from);
  settle(to);
  const std::string src = pathOf(from);
  const std::string dst = pathOf(to);
  // Also refuses a link or a folder as the source, since exists accepts regular files only.
  if (!exists(from)) return Status::fail("no such file: " + src);
  const std::string srcDir = src.substr(0, src.rfind('/'));
  const std::string dstDir = dst.substr(0, dst.rfind('/'));
  if (dstDir != root_ && ::mkdir(dstDir.c_str(), 0700) != 0 && errno != EEXIST) {
    return Status::fail(errnoText("cannot create folder", dstDir));
  }
  if (auto f = checkFolderOf(dst); !f) return f;
  if (std::string why = notAFile(dst); !why.empty()) return Status::fail(why);
  if (::rename(src.c_str(), dst.c_str()) != 0) {
    return Status::fail(errnoText("cannot rename " + src + " to", dst));
  }
  // The new name is made durable before the loss of the old one. Moving "a/x" to "b/x" syncs b,
  // then a; within one folder a single sync covers both.
  if (auto s = fsyncDir(dstDir); !s) return s;
  if (srcDir != dstDir) return fsyncDir(srcDir);
  return okStatus();
}

std::vector<std::string> AppStorage::list(std::string_view folder) const {
  // Waits for all names, since a pending save may create a file that belongs in the list.
  settle({});
  std::vector<std::string> out;
  std::string dir = root_;
  std::string prefix;
  if (!folder.empty()) {
    // A subfolder is a single segment, so "a/b" gives an empty list although it is a valid file
    // name.
    if (!validateName(folder) || folder.find('/') != std::string_view::npos) return out;
    dir += "/" + std::string(folder);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return out;
    prefix = std::string(folder) + "/";
  }
  for (const auto& entry : dirEntries(dir)) {
    if (entry.empty() || entry.front() == '.') continue;  // ".", "..", temporaries
    struct stat st {};
    if (::lstat((dir + "/" + entry).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      out.push_back(prefix + entry);
    }
  }
  // readdir promises no order.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace qm
