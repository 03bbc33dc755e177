#include "runtime/storage/app_storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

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

// What the writer thread wrote, in order: each temporary's contents as it is about to replace its
// target. A gate holds the first write until opened, so saves can be queued behind it.
struct WriteLog {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::pair<std::string, std::string>> writes;  // file name, contents
  bool gateOpen = true;
  bool held = false;  // a write is waiting at the gate

  AppStorage::Options options() {
    AppStorage::Options o;
    o.beforeRename = [this](const std::string& temp) {
      std::ifstream in(temp, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), {});
      std::string base = fs::path(temp).filename().string();  // ".<name>.tmp.XXXXXX"
      base = base.substr(1, base.rfind(".tmp.") - 1);
      std::unique_lock lock(m);
      writes.emplace_back(base, text);
      held = true;
      cv.notify_all();
      cv.wait(lock, [&] { return gateOpen; });
      held = false;
    };
    return o;
  }
  void close() {
    std::lock_guard lock(m);
    gateOpen = false;
  }
  void waitHeld() {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return held; });
  }
  void open() {
    {
      std::lock_guard lock(m);
      gateOpen = true;
    }
    cv.notify_all();
  }
};

// Saves made while one is being written coalesce into one write per file, and each file's saves
// land in the order they were made: the newest last, never an older one over it.
TEST_F(AppStorageTest, SavesCoalesceBehindTheOneInFlightAndKeepTheirOrder) {
  WriteLog log;
  AppStorage s(root_, log.options());
  log.close();
  s.save("quillmere.conf", "1");
  log.waitHeld();  // "1" is being written
  EXPECT_TRUE(s.savesPending());
  s.save("quillmere.conf", "2");
  s.save("File1to10.conf", "a");
  s.save("quillmere.conf", "3");
  s.save("File1to10.conf", "b");
  s.save("quillmere.conf", "4");
  log.open();
  s.flush();
  EXPECT_FALSE(s.savesPending());
  using W = std::pair<std::string, std::string>;
  EXPECT_EQ(
      log.writes,
      (std::vector<W>{{"quillmere.conf", "1"}, {"quillmere.conf", "4"}, {"File1to10.conf", "b"}}));
  EXPECT_EQ(*s.readText("quillmere.conf"), "4");
  EXPECT_EQ(*s.readText("File1to10.conf"), "b");
  EXPECT_EQ(rawEntries(root_), (std::vector<std::string>{"File1to10.conf", "quillmere.conf"}));
}

// Whatever touches a file waits for its queued saves, so the storage always reads back the last
// save and a plain write or a remove never lands under an older save.
TEST_F(AppStorageTest, EveryCallOnAFileSeesItsLastSave) {
  struct Case {
    const char* what;
    std::function<void(AppStorage&)> call;
    std::string after;  // the file's text afterwards, or "<missing>"
  };
  const Case cases[] = {
      {"read", [](AppStorage& s) { EXPECT_EQ(*s.readText("save.conf"), "saved"); }, "saved"},
      {"exists", [](AppStorage& s) { EXPECT_TRUE(s.exists("save.conf")); }, "saved"},
      {"list", [](AppStorage& s) { EXPECT_EQ(s.list().size(), 1u); }, "saved"},
      {"write", [](AppStorage& s) { ASSERT_TRUE(s.write("save.conf", std::string_view("w"))); },
       "w"},
      {"remove", [](AppStorage& s) { ASSERT_TRUE(s.remove("save.conf")); }, "<missing>"},
      {"rename", [](AppStorage& s) { ASSERT_TRUE(s.rename("save.conf", "aside")); }, "<missing>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    WriteLog log;
    AppStorage s(root_, log.options());
    log.close();
    s.save("save.conf", "saved");
    log.waitHeld();
    // The call waits for the write held at the gate; open it from another thread meanwhile.
    std::thread opener([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      log.open();
    });
    c.call(s);
    opener.join();
    auto text = s.readText("save.conf");
    EXPECT_EQ(text ? *text : "<missing>", c.after);
  }
}

TEST_F(AppStorageTest, AFailedSaveIsReportedOnceAndTheNextSaveGoesOut) {
  AppStorage s(root_);
  fs::create_directories(root_ + "/quillmere.conf");  // a folder in the save's place
  s.save("quillmere.conf", "lost");
  s.save("bad/../name", "refused");
  s.flush();
  auto failures = s.takeSaveFailures();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("is a folder"), std::string::npos) << failures[0];
  EXPECT_NE(failures[1].find("invalid storage name"), std::string::npos) << failures[1];
  EXPECT_TRUE(s.takeSaveFailures().empty());
  fs::remove(root_ + "/quillmere.conf");
  s.save("quillmere.conf", "kept");
  s.flush();
  EXPECT_TRUE(s.takeSaveFailures().empty());
  EXPECT_EQ(*s.readText("quillmere.conf"), "kept");
}

// Closing the storage (the app quitting) writes what is still queued.
TEST_F(AppStorageTest, SavesStillQueuedAreWrittenBeforeTheStorageCloses) {
  WriteLog log;
  {
    AppStorage s(root_, log.options());
    log.close();
    s.save("quillmere.conf", "first");
    log.waitHeld();
    s.save("quillmere.conf", "last");
    log.open();
  }
  EXPECT_EQ(*AppStorage(root_).readText("quillmere.conf"), "last");
}

// The app killed while its writer thread saves: the file is the old one or one of the saves, whole,
// never a mix, and the next start reads it.
TEST_F(AppStorageTest, KilledWhileTheWriterThreadSavesLeavesAWholeFile) {
  const std::string old(5000, 'o');
  ASSERT_TRUE(AppStorage(root_).write("quillmere.conf", old));
  {
    // Killed on the writer thread, its temporary synced and not yet renamed.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      AppStorage::Options opts;
      opts.beforeRename = [](const std::string&) { ::kill(::getpid(), SIGKILL); };
      AppStorage s(root_, opts);
      s.save("quillmere.conf", "new contents that never land");
      s.flush();
      _exit(0);  // not reached
    }
    int wstatus = 0;
    ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(wstatus));
    EXPECT_EQ(*AppStorage(root_).readText("quillmere.conf"), old);
  }
  for (int delayUs : {0, 300, 1000, 3000}) {
    SCOPED_TRACE(delayUs);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      AppStorage s(root_);
      for (int i = 0;; ++i) {
        s.save("quillmere.conf", std::string(5000 + i, static_cast<char>('a' + i % 26)));
        if (i == 3) {
          // Killed from the main thread while the writer works, at a different moment each run.
          std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
          ::kill(::getpid(), SIGKILL);
        }
      }
    }
    int wstatus = 0;
    ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(wstatus));
    AppStorage s(root_);
    auto text = s.readText("quillmere.conf");
    ASSERT_TRUE(text);
    ASSERT_FALSE(text->empty());
    const char c = text->front();
    const bool whole =
        *text == old ||
        (c >= 'a' && c <= 'z' && text->size() == 5000 + static_cast<size_t>(c - 'a') &&
         std::all_of(text->begin(), text->end(), [c](char x) { return x == c; }));
    EXPECT_TRUE(whole) << text->size() << " bytes starting with " << c;
  }
}

}  // namespace
}  // namespace qm
