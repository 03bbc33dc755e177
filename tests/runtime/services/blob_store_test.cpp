/*
 * Runs the directory store on a real temporary folder: write replaces, append adds, and names that
 * are malformed or lead outside the root are refused.
 */
#include "runtime/services/blob_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace qm::services {
namespace {

TEST(BlobStore, DirectoryStoreStaysUnderItsRoot) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs apart.
  fs::path root = fs::temp_directory_path() / ("qm_blob_" + std::to_string(::getpid()));
  fs::remove_all(root);
  // Rooted one level down, so an escaping "../outside" would land in root/outside, where the test
  // can look for it and clean it up.
  DirectoryBlobStore store(root / "app");
  ASSERT_TRUE(store.write("gameservice/saves/a.data", "one").ok());
  ASSERT_TRUE(store.write("gameservice/saves/a.data", "two").ok());
  ASSERT_TRUE(store.append("log.jsonl", "x\n").ok());
  ASSERT_TRUE(store.append("log.jsonl", "y\n").ok());
  EXPECT_EQ(store.read("gameservice/saves/a.data").value(), "two");
  EXPECT_EQ(store.read("log.jsonl").value(), "x\ny\n");
  EXPECT_TRUE(store.exists("log.jsonl"));
  EXPECT_FALSE(store.exists("missing"));
  EXPECT_FALSE(store.read("missing").ok());
  for (const char* bad :
       {"../outside", "a/../../outside", "/etc/passwd", "", "a//b", "./a", "a\\b"}) {
    EXPECT_FALSE(store.write(bad, "x").ok()) << bad;
    EXPECT_FALSE(store.read(bad).ok()) << bad;
  }
  EXPECT_FALSE(fs::exists(root / "outside"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace qm::services
