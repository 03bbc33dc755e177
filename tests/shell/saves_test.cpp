// The save files: first start, restore rules, range files, unreadable files, a crash mid-save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <mutex>

#include "tests/shell/shell_fixture.h"

namespace qm::testing {
namespace {

constexpr const char* kRangeFiles[5] = {"File1to10.conf", "File11to20.conf", "File21to30.conf",
                                        "File31to40.conf", "File41to50.conf"};

RecordRef json(const std::string& text) {
  auto v = fromJson(text);
  if (!v || !v->isRecord()) throw std::runtime_error("bad test record: " + text);
  return v->record();
}

std::vector<std::string> keysOf(const Record& r) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : r.items()) keys.push_back(k);
  return keys;
}

std::vector<int> ints(const ArrayRef& a) {
  std::vector<int> out;
  for (const auto& v : *a) out.push_back(v.toInt());
  return out;
}

struct SaveFixture : ShellFixture {
  // The folder as the next start finds it: the running game's saves written first.
  AppStorage files() {
    if (host) host->flushSaves();
    return AppStorage(dir.path.string());
  }
  void put(const std::string& name, const std::string& text) { (void)files().write(name, text); }
  std::string text(const std::string& name) {
    auto t = files().readText(name);
    return t ? *t : "<missing>";
  }
  RecordRef fileRecord(const std::string& name) { return json(text(name)); }
  // Runs the start-up only as far as screen 2, before any later screen writes the root file.
  void launchThroughDeclaration() {
    launch();
    while (shell().screen() < shell::kDeclaration) wait(1);
    ASSERT_LT(shell().screen(), shell::kAdmob);
  }
  // The shell as a cloud save sees it: its record replaced, then restored on some screen.
  void restoreOn(int screen, const std::string& record) {
    auto& sh = shell();
    sh.gotoAndStop(screen);
    sh.sharedobj3 = json(record);
    sh.retriveDatas1();
  }
};

TEST(SaveFiles, FirstStartWritesTheMarkersAndFiveEmptyRangeFiles) {
  SaveFixture f;
  f.launchThroughDeclaration();
  auto root = f.fileRecord("quillmere.conf");
  EXPECT_EQ(keysOf(*root), (std::vector<std::string>{"data", "GameEnterOnce", "tcoin"}));
  ASSERT_TRUE(root->get("data").isRecord());
  EXPECT_TRUE(root->get("data").record()->empty());
  EXPECT_EQ(root->get("GameEnterOnce"), Value(true));
  EXPECT_EQ(root->get("tcoin").toInt(), 40);
  for (const char* name : kRangeFiles) {
    EXPECT_TRUE(f.files().exists(name)) << name;
    EXPECT_EQ(f.text(name), "") << name;
  }
  auto& sh = f.shell();
  EXPECT_EQ(sh.numInterstitialAdsInterval, 600000);
  EXPECT_EQ(sh.ver_bit, "v" + sh.svc.settings.str("app.version"));
  EXPECT_EQ(sh.SpentCount->size(), 102u);
  EXPECT_EQ(sh.PROGRESS_COUNT->size(), 51u);
}

TEST(SaveFiles, ARecordWithoutTcoinIsMarkedThenRestoredAtTheNextStart) {
  SaveFixture f;
  f.put("quillmere.conf", R"({"ssst": 7, "LangPanelSaw": true, "fromAnotherBuild": "kept"})");
  f.launchThroughDeclaration();
  EXPECT_EQ(f.shell().ssst, 1);
  EXPECT_FALSE(f.shell().LangPanelSaw);
  auto root = f.fileRecord("quillmere.conf");
  EXPECT_EQ(root->get("tcoin").toInt(), 40);
  EXPECT_EQ(root->get("ssst").toInt(), 7);
  EXPECT_FALSE(root->contains("data"));

  f.launchThroughDeclaration();
  EXPECT_EQ(f.shell().ssst, 7);
  EXPECT_TRUE(f.shell().LangPanelSaw);
  EXPECT_EQ(f.fileRecord("quillmere.conf")->get("fromAnotherBuild"), Value("kept"));
}

TEST(SaveFiles, StartUpRestoreSharesArraysAndRecordsAndLetsTheRangeFilesWin) {
  SaveFixture f;
  f.put("quillmere.conf", R"({"tcoin": 12, "TotalHintCount": 3.5, "str3": 4, "Language": "german",
    "SpentCount": ["", 2, 0], "completed": {"Game1": true}, "ArrayChecked1": true,
    "Object1to10": {"Game2": {"stale": true}}, "unknownKey": [1, {"a": "b"}]})");
  f.put("File1to10.conf", R"({"Game2": {"saved": "saved", "labelname": "main1"}})");
  f.launchThroughDeclaration();
  auto& sh = f.shell();
  EXPECT_EQ(sh.totalCoins, 12);
  EXPECT_EQ(sh.TotalHintCount, 3.5);
  EXPECT_EQ(sh.str3, 4);
  EXPECT_EQ(sh.Language, "german");
  EXPECT_EQ(sh.SpentCount, sh.sharedobj3->get("SpentCount").array());
  EXPECT_EQ(sh.sharedobj.data, sh.sharedobj3->get("completed").record());
  EXPECT_TRUE(sh.sharedobj.data->has("Game1"));
  EXPECT_EQ(sh.Object1to10->get("Game2").record()->get("labelname"), Value("main1"));

  // A change through the field reaches the file with the next save.
  sh.SpentCount->push_back(Value(9));
  sh.MainStorage();
  auto root = f.fileRecord("quillmere.conf");
  EXPECT_EQ(root->get("SpentCount").array()->size(), 4u);
  EXPECT_EQ(root->get("unknownKey").array()->at(1).record()->get("a"), Value("b"));
}

TEST(SaveFiles, RestoreRulesForNullMissingAndAlwaysTakenKeys) {
  SaveFixture f;
  f.launch();
  ASSERT_TRUE(f.until(shell::kLangBg));
  auto& sh = f.shell();
  sh.dontshow_hintvar = sh.dontshow_hintvar1 = sh.dontshow_hintvar2 = sh.dontshow_videovar = true;
  sh.dontshow_puzzlevideovar = true;
  sh.ssst = 3;
  sh.totalCoins = 55;
  f.restoreOn(shell::kGamePage,
              R"({"tcoin": 40, "ssst": null, "dontshow_hintvar": null, "dontshow_skipvar": 1})");
  EXPECT_EQ(sh.ssst, 3);  // null counts as missing
  EXPECT_FALSE(sh.dontshow_hintvar);
  EXPECT_FALSE(sh.dontshow_hintvar1);
  EXPECT_FALSE(sh.dontshow_hintvar2);
  EXPECT_FALSE(sh.dontshow_videovar);
  EXPECT_TRUE(sh.dontshow_skipvar);
  EXPECT_TRUE(sh.dontshow_puzzlevideovar);  // taken only when present
  EXPECT_EQ(sh.totalCoins, 40);

  f.restoreOn(shell::kGamePage, R"({"ssst": 9})");
  EXPECT_EQ(sh.totalCoins, 0);  // always taken, even when missing
  EXPECT_EQ(sh.ssst, 9);
}

TEST(SaveFiles, SavedListsHoldAnEntryAsTextOrNumberAlike) {
  // The bought-help lists hold text keys and the episode lists numbers; a save may hold either.
  const ArrayRef list = json(R"({"a": ["42", 7, 3.0, true, null, "x"]})")->get("a").array();
  using S = shell::AppShell;
  for (const char* key : {"42", "7", "3", "x"}) EXPECT_TRUE(S::arrayHolds(list, key)) << key;
  for (int n : {42, 7, 3}) EXPECT_TRUE(S::arrayHolds(list, n)) << n;
  for (const char* key : {"4", "3.0", "true", "null", "1", ""})
    EXPECT_FALSE(S::arrayHolds(list, key)) << key;
  EXPECT_FALSE(S::arrayHolds(list, 1));  // true is no number
  EXPECT_FALSE(S::arrayHolds(nullptr, 7));
  EXPECT_FALSE(S::arrayHolds(nullptr, "7"));
}

TEST(SaveFiles, MigrationAppendsStartedEpisodesOnceAndCompletedIsAdoptedItself) {
  SaveFixture f;
  f.launch();
  ASSERT_TRUE(f.until(shell::kLangBg));
  auto& sh = f.shell();
  sh.ArrayChecked1 = false;
  f.restoreOn(shell::kGamePage, R"({"tcoin": 40, "PlayingLevel": [2, 5, 5],
    "LevelOpenedArr2": [1, 2], "completed": {"Game4": true}})");
  EXPECT_EQ(ints(sh.LevelOpenedArr2), (std::vector<int>{1, 2, 2, 5}));
  EXPECT_EQ(sh.sharedobj3->get("LevelOpenedArr2").array(), sh.LevelOpenedArr2);
  EXPECT_TRUE(sh.ArrayChecked1);
  EXPECT_EQ(sh.sharedobj3->get("ArrayChecked1"), Value(true));
  EXPECT_EQ(sh.sharedobj.data, sh.sharedobj3->get("completed").record());

  // A later record without the flag is not migrated again: the flag stays true.
  f.restoreOn(shell::kGamePage, R"({"tcoin": 40, "PlayingLevel": [3], "LevelOpenedArr2": []})");
  EXPECT_TRUE(sh.LevelOpenedArr2->empty());
  EXPECT_FALSE(sh.sharedobj3->contains("ArrayChecked1"));
}

TEST(SaveFiles, LanguageAndSoundKeysOnlyOnScreen2And10Up) {
  struct Case {
    int screen;
    bool taken;
  };
  for (Case c : {Case{shell::kCoremob, false}, Case{shell::kMaintitle, false},
                 Case{shell::kTitle, true}, Case{shell::kGamePage, true}}) {
    SCOPED_TRACE(c.screen);
    SaveFixture f;
    f.launch();
    ASSERT_TRUE(f.until(shell::kLangBg));
    f.restoreOn(c.screen, R"({"tcoin": 40, "Language": "french", "Langstr": 3, "str3": 3,
      "bgsoundon": false, "effctsound": false, "LangPanelSaw": true})");
    auto& sh = f.shell();
    EXPECT_EQ(sh.Language, c.taken ? "french" : "english");
    EXPECT_EQ(sh.Langstr, c.taken ? "3" : "");
    EXPECT_EQ(sh.str3, c.taken ? 3 : 1);
    EXPECT_EQ(sh.bgsoundon, !c.taken);
    EXPECT_EQ(sh.effctsound, !c.taken);
    EXPECT_TRUE(sh.LangPanelSaw);  // not a language key: taken on every screen
  }
}

TEST(SaveFiles, UnknownLanguageValuesFallBackToTheDefaults) {
  struct Case {
    const char* record;
    const char* language;
    const char* langstr;
    int str3;
  };
  const Case cases[] = {
      {R"({"Language": "klingon", "Langstr": "27", "str3": 27})", "english", "", 1},
      {R"({"Language": "", "Langstr": "abc", "str3": "abc"})", "english", "", 1},
      {R"({"Language": "hindi", "Langstr": 26, "str3": 26})", "hindi", "26", 26},
      {R"({"Language": "chineseT", "Langstr": "", "str3": 0})", "chineseT", "", 1},
  };
  SaveFixture f;
  f.launch();
  ASSERT_TRUE(f.until(shell::kLangBg));
  auto& sh = f.shell();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    f.restoreOn(shell::kGamePage, c.record);
    EXPECT_EQ(sh.Language, c.language);
    EXPECT_EQ(sh.Langstr, c.langstr);
    EXPECT_EQ(sh.str3, c.str3);
  }
}

TEST(SaveFiles, StoreData1FilesByCurrentEpisodeAndRange) {
  struct Case {
    int ssst;
    const char* file;  // null: nothing stored
    const char* key;
  };
  const Case cases[] = {{7, "File1to10.conf", "Game7"},    {0, "File1to10.conf", "Game0"},
                        {10, "File1to10.conf", "Game10"},  {11, "File11to20.conf", "Game11"},
                        {50, "File41to50.conf", "Game50"}, {51, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ssst);
    SaveFixture f;
    f.put("File1to10.conf", R"({"Game3": {"saved": "saved"}})");
    f.launch();
    ASSERT_TRUE(f.until(shell::kLangBg));
    auto& sh = f.shell();
    std::map<std::string, std::string> before;
    for (const char* name : kRangeFiles) before[name] = f.text(name);
    sh.ssst = c.ssst;
    auto rec = json(R"({"saved": "saved", "labelname": "main1"})");
    sh.storeData1(rec);
    for (const char* name : kRangeFiles) {
      if (c.file && std::string(name) == c.file) {
        auto range = f.fileRecord(name);
        EXPECT_EQ(range->get(c.key).record()->get("labelname"), Value("main1"));
        if (c.ssst <= 10) {
          EXPECT_TRUE(range->get("Game3").record()->has("saved"));
        }
        EXPECT_EQ(sh.Game[c.ssst], rec);
      } else {
        EXPECT_EQ(f.text(name), before[name]) << name;
      }
    }
    if (!c.file) {
      EXPECT_EQ(sh.Game.count(51), 0u);
    }
  }
}

TEST(SaveFiles, WriteGameDataOnlyForAnOpenUncompletedEpisodeFromScreen10) {
  struct Case {
    int screen;
    bool opened, completed;
    bool intoRoot;
  };
  for (Case c :
       {Case{shell::kGamePage, true, false, true}, Case{shell::kCoremob, true, false, false},
        Case{shell::kGamePage, false, false, false}, Case{shell::kGamePage, true, true, false}}) {
    SCOPED_TRACE(::testing::Message() << c.screen << c.opened << c.completed);
    SaveFixture f;
    f.launch();
    ASSERT_TRUE(f.until(shell::kLangBg));
    auto& sh = f.shell();
    sh.gotoAndStop(c.screen);
    sh.ssst = 4;
    if (c.opened) sh.RarrWaitingRemove->push_back(Value(4));
    if (c.completed) sh.sharedobj.data->set("Game4", Value(true));
    auto rec = makeRecord();
    sh.storeData1(rec);
    EXPECT_EQ(sh.sharedobj3->has("Object1to10"), c.intoRoot);
    if (c.intoRoot) {
      // Shared: a key the episode writes later shows in the root record without a new store.
      EXPECT_EQ(sh.sharedobj3->get("Object1to10").record(), sh.Object1to10);
      rec->set("labelname", Value("main2"));
      EXPECT_EQ(sh.sharedobj3->get("Object1to10").record()->get("Game4").record()->get("labelname"),
                Value("main2"));
    }
  }
  SaveFixture f;
  f.launch();
  ASSERT_TRUE(f.until(shell::kLangBg));
  f.shell().storeData1(nullptr);  // nothing at all
  EXPECT_EQ(f.text("File1to10.conf"), "");
}

TEST(SaveFiles, AnUnreadableRootFileIsKeptAsideAndDefaultsUsed) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string huge = R"({"tcoin": 5, "pad": ")" + std::string(3u << 20, 'x') + "\"}";
  std::string manyKeys = R"({"tcoin": 5)";  // small enough, but more keys than any save holds
  for (size_t i = 0; i < shell::AppShell::kMaxRecordKeys; ++i)
    manyKeys += ",\"k" + std::to_string(i) + "\":0";
  manyKeys += "}";
  for (const std::string& content :
       {std::string("not json {"), std::string("[1, 2]"), std::string("42"), std::string("null"),
        deep, huge, manyKeys}) {
    SCOPED_TRACE(content.substr(0, 20));
    SaveFixture f;
    f.put("quillmere.conf", content);
    f.launchThroughDeclaration();
    EXPECT_EQ(f.text("quillmere.conf.unreadable"), content);
    auto root = f.fileRecord("quillmere.conf");
    EXPECT_EQ(keysOf(*root), (std::vector<std::string>{"data", "GameEnterOnce", "tcoin"}));
    EXPECT_EQ(f.shell().TotalHintCount, 25);
  }
  SaveFixture f;  // an empty file is no error: nothing kept aside
  f.put("quillmere.conf", "");
  f.launchThroughDeclaration();
  EXPECT_FALSE(f.files().exists("quillmere.conf.unreadable"));
  EXPECT_EQ(keysOf(*f.fileRecord("quillmere.conf")),
            (std::vector<std::string>{"data", "GameEnterOnce", "tcoin"}));
}

TEST(SaveFiles, AKeptCopyIsNeverReplacedByALaterUnreadableFile) {
  // Three starts, each finding an unreadable root file: every one is kept under its own name.
  SaveFixture f;
  f.put("quillmere.conf.unreadable.3", "kept by hand");
  for (const char* content : {"first {", "second {", "third {"}) {
    f.put("quillmere.conf", content);
    f.launchThroughDeclaration();
  }
  EXPECT_EQ(f.text("quillmere.conf.unreadable"), "first {");
  EXPECT_EQ(f.text("quillmere.conf.unreadable.2"), "second {");
  EXPECT_EQ(f.text("quillmere.conf.unreadable.3"), "kept by hand");
  EXPECT_EQ(f.text("quillmere.conf.unreadable.4"), "third {");
  EXPECT_EQ(f.shell().TotalHintCount, 25);

  // The same for a range file, over two starts.
  for (const char* content : {"range one {", "range two {"}) {
    f.put("File11to20.conf", content);
    f.launch();
    ASSERT_TRUE(f.until(shell::kLangBg));
    f.shell().ssst = 15;
    f.shell().storeData1(json(R"({"saved": "saved"})"));
  }
  EXPECT_EQ(f.text("File11to20.conf.unreadable"), "range one {");
  EXPECT_EQ(f.text("File11to20.conf.unreadable.2"), "range two {");
  EXPECT_TRUE(f.fileRecord("File11to20.conf")->has("Game15"));
}

// The storage never writes through what stands in a save's place; the failure goes to the log.
TEST(SaveFiles, ASaveThatCannotBeWrittenIsReported) {
  std::vector<std::string> log;  // outlives the host that writes to it
  SaveFixture f;
  std::filesystem::create_directories(f.dir.path / "quillmere.conf");
  f.launch();
  f.host->log = [&](const std::string& m) { log.push_back(m); };
  ASSERT_TRUE(f.until(shell::kLangBg));
  f.shell().MainStorage();
  f.host->flushSaves();  // written on the writer thread; its failure is reported once it is done
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("save failed: not a regular file"), std::string::npos) << log.back();
  EXPECT_TRUE(std::filesystem::is_directory(f.dir.path / "quillmere.conf"));
}

TEST(SaveFiles, AnUnreadableRangeFileIsKeptAsideAtTheNextSaveOfItsRange) {
  SaveFixture f;
  f.put("File11to20.conf", "\x01garbage");
  f.put("File1to10.conf", "[]");
  f.launch();
  ASSERT_TRUE(f.until(shell::kLangBg));
  auto& sh = f.shell();
  EXPECT_TRUE(sh.Object11to20->empty());
  EXPECT_TRUE(sh.Object1to10->empty());
  EXPECT_EQ(f.text("File11to20.conf"), "\x01garbage");  // untouched until its range is saved
  sh.ssst = 12;
  sh.storeData1(json(R"({"saved": "saved"})"));
  EXPECT_EQ(f.text("File11to20.conf.unreadable"), "\x01garbage");
  EXPECT_TRUE(f.fileRecord("File11to20.conf")->has("Game12"));
  EXPECT_EQ(f.text("File1to10.conf"), "[]");
  EXPECT_FALSE(f.files().exists("File1to10.conf.unreadable"));
}

// Saves are written on the storage's writer thread: the game goes on at once, and going to the
// background or quitting waits until they are on disk, where the next start (or a kill) finds them.
TEST(SaveFiles, SavesLeaveTheFrameAndAreOnDiskBeforeTheBackgroundOrAQuit) {
  enum class Then { Deactivate, Quit };
  for (Then then : {Then::Deactivate, Then::Quit}) {
    SCOPED_TRACE(then == Then::Quit ? "quit" : "deactivate");
    SaveFixture f;
    f.configure = [](HostOptions& o) {
      o.headlessSavesInStep = false;  // as in the window
      // A slow disk: each write takes 50 ms.
      o.storage.beforeRename = [](const std::string&) { usleep(50 * 1000); };
    };
    f.launch();
    ASSERT_TRUE(f.until(shell::kLangBg));
    f.host->flushSaves();
    auto& sh = f.shell();
    sh.TotalHintCount = 321;
    sh.updateCoins();
    sh.MainStorage();
    EXPECT_TRUE(f.host->storage().savesPending()) << "the save waited for its write";
    auto onDisk = [&f] {
      std::ifstream in(f.dir.path / "quillmere.conf");
      std::string text((std::istreambuf_iterator<char>(in)), {});
      auto v = fromJson(text);
      return v && v->isRecord() ? v->record()->get("TotalHintCount").toNumber() : -1.0;
    };
    if (then == Then::Deactivate) {
      f.host->player().stage().deactivate();
    } else {
      sh.svc.quitApp();
      EXPECT_TRUE(f.host->quitRequested());
    }
    EXPECT_FALSE(f.host->storage().savesPending());
    EXPECT_EQ(onDisk(), 321);
  }
}

// An advert over the game is the game's own pause: its saves go to the writer and the frame that
// opened it goes on; they land whole when the writer gets to them.
TEST(SaveFiles, AnAdvertOverTheGameHandsTheSavesToTheWriterWithoutWaiting) {
  std::mutex gate;
  std::unique_lock held(gate);  // the disk answers only when the test lets it
  SaveFixture f;
  f.configure = [&gate](HostOptions& o) {
    o.headlessSavesInStep = false;
    o.storage.beforeRename = [&gate](const std::string&) { std::lock_guard pass(gate); };
  };
  held.unlock();
  f.launch();
  ASSERT_TRUE(f.until(shell::kLangBg));
  f.host->flushSaves();
  auto& sh = f.shell();
  held.lock();
  sh.TotalHintCount = 654;
  sh.updateCoins();
  sh.advertOpened();
  EXPECT_TRUE(sh.panel("popupMc")->visible()) << "the pause under the advert";
  EXPECT_TRUE(f.host->storage().savesPending()) << "the advert waited for the disk";
  held.unlock();
  f.host->flushSaves();
  std::ifstream in(f.dir.path / "quillmere.conf");
  auto v = fromJson(std::string((std::istreambuf_iterator<char>(in)), {}));
  ASSERT_TRUE(v && v->isRecord()) << "the stored file is whole";
  EXPECT_EQ(v->record()->get("TotalHintCount").toNumber(), 654);
}

TEST(SaveFiles, KillingTheGameMidSaveLeavesARootFileThatLoads) {
  SaveFixture f;
  f.launch();
  ASSERT_TRUE(f.until(shell::kLangBg));
  f.shell().TotalHintCount = 77;
  f.shell().updateCoins();
  auto next = f.shell().sharedobj3;
  next->set("TotalHintCount", Value(99.0));
  const std::string text = *toJson(Value(next));
  f.host.reset();

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The next root save, killed after its temporary is written and before it replaces the file.
    AppStorage::Options o;
    o.beforeRename = [](const std::string&) { raise(SIGKILL); };
    AppStorage storage(f.dir.path.string(), o);
    (void)storage.write("quillmere.conf", text);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  f.launchThroughDeclaration();
  EXPECT_FALSE(f.files().exists("quillmere.conf.unreadable"));
  EXPECT_EQ(f.shell().TotalHintCount, 77);
}

}  // namespace
}  // namespace qm::testing
