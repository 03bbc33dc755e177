#pragma once
// Private per-user storage: whole files under one root folder. Every write is atomic (temporary
// file, fsync, rename, fsync of the folder), so a crash leaves either the old or the new file.
// Saves (`save`) are written the same way on a writer thread of the storage's own, so the caller
// pays for its snapshot only, never for the syncs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/result.h"

namespace qm {

class AppStorage {
 public:
  struct Options {
    // Test seam: runs after the temporary file is written and synced, before it is renamed over
    // the target. Receives the temporary's full path. For a save it runs on the writer thread.
    std::function<void(const std::string& tempPath)> beforeRename;
  };

  // Creates the root folder (and its parents) when missing; a failure shows in status().
  explicit AppStorage(std::string root);
  AppStorage(std::string root, Options options);
  // Writes every save still queued before it returns.
  ~AppStorage();
  AppStorage(const AppStorage&) = delete;
  AppStorage& operator=(const AppStorage&) = delete;

  const std::string& root() const { return root_; }
  // Whether the root folder exists and could be created.
  Status status() const;

  // Names are relative: "file" or "folder/file". Refused: empty names, absolute paths, "." and
  // "..", segments starting with "." (temporaries use them), NUL, control characters, "\\" and
  // more than one level of folder.
  static Status validateName(std::string_view name);

  // Storage holds regular files only, inside the root: a name whose file or folder is a symbolic
  // link, or whose file is a folder or a device, reads as an error and is never written through
  // or replaced. A file longer than `maxBytes` is refused without being read.
  Result<std::vector<uint8_t>> read(std::string_view name, size_t maxBytes = SIZE_MAX) const;
  Result<std::string> readText(std::string_view name, size_t maxBytes = SIZE_MAX) const;
  Status write(std::string_view name, const std::vector<uint8_t>& bytes);
  Status write(std::string_view name, std::string_view text);
  // A regular file (not a link to one).
  bool exists(std::string_view name) const;
  // Removing a file that does not exist succeeds.
  Status remove(std::string_view name);
  // Replaces `to` if it exists; fails when `from` does not exist.
  Status rename(std::string_view from, std::string_view to);
  // Regular files of the root (or of one subfolder), sorted by name; temporaries are left out.
  // Names in a subfolder come back as "folder/file".
  std::vector<std::string> list(std::string_view folder = {}) const;
  // Full path of a valid name; "" for an invalid one.
  std::string pathOf(std::string_view name) const;

  // Saves: `bytes` (the caller's snapshot) is written atomically as `name` on the writer thread,
  // and the call returns at once. A save of a name that is queued and not yet begun is replaced
  // by the later one (one write for many saves in a frame); saves of one name land in the order
  // they were made. Every other call on a name (read, exists, write, remove, rename, list) first
  // waits for that name's queued saves, so the storage reads back what was saved last.
  void save(std::string_view name, std::string bytes);
  // Waits until every save queued so far is on disk: before the app quits or goes to the
  // background, where it may be killed without a word.
  void flush();
  // Whether a save is queued or being written.
  bool savesPending() const;
  // Why saves failed since the last call, oldest first ("<why>", as write() says it).
  std::vector<std::string> takeSaveFailures();

 private:
  struct Writer;
  // Waits for the queued saves of one name (all names when empty).
  void settle(std::string_view name) const;

  Status writeBytes(std::string_view name, const uint8_t* data, size_t size);
  // The folder a valid name's file is in must be the root or a real folder in it (or missing).
  Status checkFolderOf(const std::string& path) const;

  std::string root_;
  Options options_;
  std::string rootError_;
  std::unique_ptr<Writer> writer_;  // made at the first save
};

}  // namespace qm
