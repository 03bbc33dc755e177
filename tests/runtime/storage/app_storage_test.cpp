#include "runtime/storage/app_storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace qm {
namespace {

namespace fs = std::filesystem;

class AppStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qm_storage_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    base_ = tmpl;
    root_ = base_ + "/root";  // missing on purpose: the storage creates it
  }
  void TearDown() override { fs::remove_all(base_); }

  // Every entry of the folder, temporaries included.
  std::vector<std::string> rawEntries(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string base_;
  std::string root_;
};

TEST_F(AppStorageTest, WriteReadRemoveRoundTrip) {
  AppStorage s(root_);
  ASSERT_TRUE(s.status()) << s.status().error();
  EXPECT_TRUE(fs::is_directory(root_));

  EXPECT_FALSE(s.exists("quillmere.conf"));
  EXPECT_FALSE(s.read("quillmere.conf"));

  ASSERT_TRUE(s.write("quillmere.conf", std::string_view("first")));
  ASSERT_TRUE(s.write("quillmere.conf", std::string_view("second, longer")));
  EXPECT_TRUE(s.exists("quillmere.conf"));
  EXPECT_EQ(*s.readText("quillmere.conf"), "second, longer");

  std::vector<uint8_t> bytes{0, 1, 2, 255, 0};
  ASSERT_TRUE(s.write("modules/QL_5.qpk", bytes));
  EXPECT_EQ(*s.read("modules/QL_5.qpk"), bytes);
  ASSERT_TRUE(s.write("empty", std::string_view()));
  EXPECT_TRUE(s.read("empty")->empty());

  EXPECT_EQ(s.list(), (std::vector<std::string>{"empty", "quillmere.conf"}));
  EXPECT_EQ(s.list("modules"), (std::vector<std::string>{"modules/QL_5.qpk"}));
  EXPECT_TRUE(s.list("nosuchfolder").empty());
  // No temporaries are left after successful writes.
  EXPECT_EQ(rawEntries(root_), (std::vector<std::string>{"empty", "modules", "quillmere.conf"}));

  ASSERT_TRUE(s.remove("quillmere.conf"));
  EXPECT_FALSE(s.exists("quillmere.conf"));
  EXPECT_TRUE(s.remove("quillmere.conf")) << "removing a missing file succeeds";
  EXPECT_EQ(s.pathOf("modules/QL_5.qpk"), root_ + "/modules/QL_5.qpk");
}

TEST_F(AppStorageTest, RenameMovesAsideAndReplaces) {
  AppStorage s(root_);
  ASSERT_TRUE(s.write("quillmere.conf", std::string_view("garbled")));
  ASSERT_TRUE(s.write("quillmere.conf.unreadable", std::string_view("older")));
  ASSERT_TRUE(s.rename("quillmere.conf", "quillmere.conf.unreadable"));
  EXPECT_FALSE(s.exists("quillmere.conf"));
  EXPECT_EQ(*s.readText("quillmere.conf.unreadable"), "garbled");

  auto missing = s.rename("quillmere.conf", "other");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("no such file"), std::string::npos);
  EXPECT_FALSE(s.rename("quillmere.conf.unreadable", "../escape"));
  EXPECT_TRUE(s.exists("quillmere.conf.unreadable"));
}

TEST_F(AppStorageTest, NameValidation) {
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"quillmere.conf", true},
      {"QL_5.qpk", true},
      {"modules/QL_5.qpk", true},
      {"file name with spaces", true},
      {"", false},
      {"/etc/passwd", false},
      {"..", false},
      {".", false},
      {"../x", false},
      {"a/../b", false},
      {"modules/..", false},
      {"a/b/c", false},
      {"a//b", false},
      {"a/", false},
      {"/", false},
      {".hidden", false},
      {"modules/.QL_5.qpk.tmp.abcdef", false},
      {"a\\b", false},
      {std::string("a\0b", 3), false},
      {"line\nbreak", false},
  };
  AppStorage s(root_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bool(AppStorage::validateName(c.name)), c.valid);
    if (!c.valid) {
      EXPECT_FALSE(s.write(c.name, std::string_view("x")));
      EXPECT_FALSE(s.read(c.name));
      EXPECT_FALSE(s.exists(c.name));
      EXPECT_FALSE(s.remove(c.name));
      EXPECT_EQ(s.pathOf(c.name), "");
    }
  }
  // Nothing escaped the root.
  EXPECT_EQ(rawEntries(base_), (std::vector<std::string>{"root"}));
}

// Only regular files inside the root are read or written: what stands in a file's place (a folder,
// a link out of the root, a pipe) is reported and left alone, never followed.
TEST_F(AppStorageTest, OnlyRegularFilesInsideTheRoot) {
  AppStorage s(root_);
  const std::string outside = base_ + "/outside";
  fs::create_directories(outside);
  { std::ofstream(outside + "/secret") << "outside"; }
  fs::create_directories(root_ + "/quillmere.conf");  // the save replaced by a folder
  fs::create_symlink(outside + "/secret", root_ + "/link.conf");
  fs::create_symlink(outside, root_ + "/linked");  // a folder link out of the root
  ASSERT_EQ(mkfifo((root_ + "/pipe.conf").c_str(), 0600), 0);

  struct Case {
    const char* name;
    const char* says;
  };
  const Case cases[] = {
      {"quillmere.conf", "is a folder"},
      {"link.conf", "is a link"},
      {"linked/secret", "not a folder inside storage"},
      {"pipe.conf", "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(s.exists(c.name));
    auto r = s.read(c.name);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
    auto w = s.write(c.name, std::string_view("saved"));
    ASSERT_FALSE(w) << "a failed save must say so";
    EXPECT_NE(w.error().find(c.says), std::string::npos) << w.error();
    EXPECT_FALSE(s.remove(c.name));
    EXPECT_FALSE(s.rename(c.name, "moved"));
  }
  ASSERT_TRUE(s.write("plain", std::string_view("x")));
  EXPECT_FALSE(s.rename("plain", "quillmere.conf"));
  EXPECT_FALSE(s.rename("plain", "linked/plain"));
  EXPECT_TRUE(s.list("linked").empty());
  EXPECT_EQ(s.list(), (std::vector<std::string>{"plain"}));
  // Nothing outside was touched, and no temporary was left behind.
  EXPECT_EQ(rawEntries(outside), (std::vector<std::string>{"secret"}));
  EXPECT_EQ(rawEntries(root_), (std::vector<std::string>{"link.conf", "linked", "pipe.conf",
                                                         "plain", "quillmere.conf"}));
}

TEST_F(AppStorageTest, ReadsRefuseFilesOverTheirLimit) {
  AppStorage s(root_);
  ASSERT_TRUE(s.write("save", std::string(1000, 'x')));
  EXPECT_TRUE(s.read("save", 1000));
  auto r = s.readText("save", 999);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("over 999 bytes"), std::string::npos) << r.error();
  EXPECT_EQ(s.readText("save")->size(), 1000u);
}

TEST_F(AppStorageTest, UnusableRootIsReported) {
  ASSERT_TRUE(AppStorage(root_).write("plain", std::string_view("x")));
  AppStorage s(root_ + "/plain/sub");
  EXPECT_FALSE(s.status());
  EXPECT_FALSE(s.write("a", std::string_view("x")));
}

// The writer is killed between "temporary synced" and "rename": the old file must survive, the
// leftover temporary must be invisible and cleaned by the next write of the same file.
TEST_F(AppStorageTest, KilledMidWriteLeavesOldFileIntact) {
  {
    AppStorage s(root_);
    ASSERT_TRUE(s.write("quillmere.conf", std::string_view("old contents")));
    ASSERT_TRUE(s.write("other.conf", std::string_view("untouched")));
  }

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    AppStorage::Options opts;
    opts.beforeRename = [](const std::string&) { ::kill(::getpid(), SIGKILL); };
    AppStorage s(root_, opts);
    (void)s.write("quillmere.conf", std::string_view("new contents that never land"));
    _exit(0);  // not reached
  }
  int wstatus = 0;
  ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(wstatus));
  EXPECT_EQ(WTERMSIG(wstatus), SIGKILL);

  AppStorage s(root_);
  EXPECT_EQ(*s.readText("quillmere.conf"), "old contents");
  EXPECT_EQ(s.list(), (std::vector<std::string>{"other.conf", "quillmere.conf"}));
  auto raw = rawEntries(root_);
  ASSERT_EQ(raw.size(), 3u) << "the killed write leaves its temporary";
  EXPECT_EQ(raw[0].rfind(".quillmere.conf.tmp.", 0), 0u);

  ASSERT_TRUE(s.write("other.conf", std::string_view("changed")));
  EXPECT_EQ(rawEntries(root_).size(), 3u) << "another file's write leaves it alone";
  ASSERT_TRUE(s.write("quillmere.conf", std::string_view("new")));
  EXPECT_EQ(*s.readText("quillmere.conf"), "new");
  EXPECT_EQ(rawEntries(root_), (std::vector<std::string>{"other.conf", "quillmere.conf"}));
}

}  // namespace
}  // namespace qm
