#pragma once
// The little storage the desktop services need (saved games, leaderboard, analytics log), kept
// behind a seam so they run on any app-storage implementation. Paths are relative, '/'-separated.
#include <filesystem>
#include <map>
#include <string>

#include "runtime/core/result.h"

namespace qm::services {

class BlobStore {
 public:
  virtual ~BlobStore() = default;
  virtual Result<std::string> read(const std::string& path) const = 0;
  virtual Status write(const std::string& path, const std::string& bytes) = 0;
  virtual Status append(const std::string& path, const std::string& bytes) = 0;
  virtual bool exists(const std::string& path) const = 0;
};

class MemoryBlobStore final : public BlobStore {
 public:
  Result<std::string> read(const std::string& path) const override;
  Status write(const std::string& path, const std::string& bytes) override;
  Status append(const std::string& path, const std::string& bytes) override;
  bool exists(const std::string& path) const override { return files_.count(path) != 0; }
  const std::map<std::string, std::string>& files() const { return files_; }

 private:
  std::map<std::string, std::string> files_;
};

// Files under one root directory. Only relative paths of plain segments are accepted, so a name
// handed in by a caller cannot reach outside the root.
class DirectoryBlobStore final : public BlobStore {
 public:
  explicit DirectoryBlobStore(std::filesystem::path root) : root_(std::move(root)) {}
  Result<std::string> read(const std::string& path) const override;
  Status write(const std::string& path, const std::string& bytes) override;
  Status append(const std::string& path, const std::string& bytes) override;
  bool exists(const std::string& path) const override;

 private:
  Result<std::filesystem::path> resolve(const std::string& path) const;
  std::filesystem::path root_;
};

}  // namespace qm::services
