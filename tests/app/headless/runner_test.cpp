// The runner against the demo game, in-process: what failures say, and that time, input and
// records behave as scripts rely on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/common/game_host.h"
#include "app/common/headless_http.h"
#include "app/demo/demo.h"
#include "app/headless/script.h"
#include "runtime/net/fake_http.h"
#include "runtime/pack/pack.h"
#include "runtime/services/analytics.h"
#include "runtime/sound/recording_sound.h"

namespace qm::headless {
namespace {

// Gives each test a started demo game with its own empty storage folder. One runner serves the
// whole test, so the clock, the open screen and the sounds, links and events already checked carry
// over from one run to the next.
struct DemoRun : ::testing::Test {
  std::string dir;
  std::unique_ptr<GameHost> host;
  std::ostringstream out;
  std::unique_ptr<ScriptRunner> runner;

  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qm-headless-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable buffer; the path
    // is copied to dir only after that succeeds.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    registerDemoGame();
    HostOptions o;
    o.headless = true;
    o.game = "demo";
    o.storageDir = dir;
    host = std::make_unique<GameHost>(o);
    auto s = host->start();
    ASSERT_TRUE(s) << s.error();
    // The name "t.qms" is what failure messages print before the line number.
    runner = std::make_unique<ScriptRunner>(*host, out, "t.qms");
  }
  void TearDown() override {
    // The runner was built on a reference to the host, so it goes first; the folder is removed
    // once the host no longer uses it.
    runner.reset();
    host.reset();
    // With an error code, a folder that cannot be removed does not throw and does not fail the
    // test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Runs a script that must pass.
  void play(const std::string& script) {
    // Clearing first means that afterwards out holds the output of this run alone, which the dump
    // and count tests read.
    out.str("");
    // A failed assertion leaves this helper but not the calling test, which runs on to its next
    // line.
    ASSERT_TRUE(runner->run(script)) << out.str();
  }
  // Looks up a clip directly, for checks that the script language cannot express.
  ClipPtr at(std::string_view path) { return host->resolve(path); }
};

// The setup must pass and the line must then fail with exactly the given message.
TEST_F(DemoRun, FailureMessagesTable) {
  struct Case {
    const char* setup;
    const char* line;
    const char* message;
  };
  // States are matched by number or label, and a failure reports both. A path failure names the
  // part that is missing and its parent: "target.lid.knob" stops at "lid" in "target". Waiting for
  // a label the clip's class does not have gives its own message instead of a timeout.
  const Case cases[] = {
      {"", "expect . state room", "expected \".\" state \"room\", found 1 (\"title\")"},
      {"", "expect . state 2", "expected \".\" state \"2\", found 1 (\"title\")"},
      {"tap startBtn", "expect target label done",
       "expected \"target\" label \"done\", found \"empty\""},
      {"tap startBtn", "expect panel visible false",
       "expected \"panel\" visible false, found true"},
      {"tap startBtn", "expect item alpha 0.5", "expected \"item\" alpha 0.5, found 1"},
      {"", "expect startTxt text Go", "expected \"startTxt\" text \"Go\", found \"Start\""},
      {"", "tap nowhere", "expected a clip at \"nowhere\", found no \"nowhere\" in the main clip"},
      {"tap startBtn", "expect target.lid.knob state 1",
       "expected a clip at \"target.lid.knob\", found no \"lid\" in \"target\""},
      {"tap startBtn", "drag item bin",
       "expected a clip at \"bin\", found no \"bin\" in the main clip"},
      {"tap startBtn", "until target done 500",
       "expected \"target\" in state \"done\" within 500 ms, found 1 (\"empty\")"},
      {"", "until item 1 100",
       "expected \"item\" in state \"1\" within 100 ms, found no \"item\" in the main clip"},
      {"tap startBtn", "until target open",
       "expected \"target\" to reach state \"open\", found class \"DropTarget\" without that "
       "state"},
      {"tap startBtn", "expect-record room.solved true",
       "expected \"room.solved\" to be true, found false"},
      {"", "expect-record coins 5", "expected \"coins\" to be 5, found null"},
      {"", "expect-episode step 1", "expected an episode record, found none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each row needs a fresh game, or the room opened by an earlier tap would still be showing.
    // The framework's own TearDown then cleans up after the last row.
    TearDown();
    SetUp();
    play(c.setup);
    out.str("");
    EXPECT_FALSE(runner->run(c.line));
    // Full equality also proves that a failed run prints no count of passed commands. The line is
    // 1 because each tested script is a single line.
    EXPECT_EQ(out.str(), "t.qms:1: " + std::string(c.message) + "\n");
  }
}

TEST_F(DemoRun, AParseErrorRunsNothingAndNamesItsLine) {
  EXPECT_FALSE(runner->run("tap startBtn\n\njump\nwait"));
  EXPECT_NE(out.str().find("t.qms:3: expected a command ("), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("t.qms:4: expected wait MS, found \"wait\""), std::string::npos);
  EXPECT_EQ(runner->passed(), 0);
  EXPECT_EQ(at(".")->label(), "title");
}

// Comments and blank lines do not count: six lines of text hold three commands.
TEST_F(DemoRun, GoodRunSaysHowManyPassed) {
  play("# title\nexpect . label title\n\ntap startBtn\nexpect . label room\n");
  EXPECT_EQ(out.str(), "3 commands passed\n");
}

// At 2999 ms two whole seconds have been counted; one more millisecond brings the third tick. A
// timer rounded to frames would miss one of the two checks.
TEST_F(DemoRun, WaitRunsTheTimerOnItsMilliseconds) {
  play("tap startBtn\nwait 2999\nexpect-record seconds 2\nexpect clock text 2");
  play("wait 1\nexpect-record seconds 3\nexpect clock text 3.0");
  // The clock runs on across both scripts, 2999 + 1 ms, and the tap itself takes no time.
  EXPECT_EQ(runner->now(), msToUs(3000));
}

TEST_F(DemoRun, UntilStopsOnceTheStateShows) {
  play("tap startBtn\nuntil . room");
  EXPECT_EQ(runner->now(), 0) << "already shown: no time passes";
  play("tap panelBtn\nuntil panel open 2000\nexpect-record room.panel \"open\"");
  // The slide lasts 500 ms; the wait ends on the frame it lands, not later.
  EXPECT_GE(runner->now(), msToUs(500) - 1000);
  // Allows one frame at 24 frames a second, about 41.7 ms, plus 1 ms of slack: the wait must end
  // between 499 and roughly 542.7 ms, well before its 2000 ms limit.
  EXPECT_LE(runner->now(), msToUs(500) + msToUs(1000) / 24 + 1000);
  EXPECT_NEAR(at("panel")->x(), 400, 1e-6);
}

TEST_F(DemoRun, DragOntoTheTargetSolvesIt) {
  play("tap startBtn\ndrag item target");
  play(
      "expect target label done\nexpect target text solved\nexpect-record moves 1\n"
      "expect-record room.solved true");
  // Compared exactly, because a solved item takes the target's own position instead of staying
  // near it.
  EXPECT_EQ(at("item")->x(), at("target")->x());
  EXPECT_EQ(host->player().stage().dragging(), nullptr);
  // Solved: the clock stops.
  play("wait 2000\nexpect-record seconds 0");
}

// A drag takes no game time, so the item can be seen first where it was dropped and then, once
// time runs, back at its home position.
TEST_F(DemoRun, DragElsewhereEasesTheItemHome) {
  play("tap startBtn\ndrag item panelBtn\nexpect-record moves 1\nexpect target state empty");
  ClipPtr item = at("item");
  Rect btn = at("panelBtn")->stageBounds();
  // The drop point is the middle of the button's stage bounds. Comparing it with the item's own x
  // relies on the item's parent sharing the stage's coordinates.
  EXPECT_NEAR(item->x(), btn.x + btn.w / 2, 1e-6) << "dropped where the pointer let go";
  // Time enough for the ease to finish; home is (150, 300).
  play("wait 500");
  EXPECT_NEAR(item->x(), 150, 1e-6);
  EXPECT_NEAR(item->y(), 300, 1e-6);
}

// The press and its release are in separate scripts, so the held item has to survive the end of a
// run.
TEST_F(DemoRun, PressAndReleaseDragByHand) {
  play("tap startBtn\npress item");
  EXPECT_EQ(host->player().stage().dragging(), at("item").get());
  play("release item\nexpect-record moves 1");
  EXPECT_EQ(host->player().stage().dragging(), nullptr);
}

// The 3000 ms spent deactivated add nothing to the seconds, and the 1000 ms after activating add
// one. The first back returns from the room to the title; a second one there asks to quit.
TEST_F(DemoRun, DeactivatePausesTheClockAndBackLeavesTheRoom) {
  play(
      "tap startBtn\ndeactivate\nwait 3000\nexpect-record seconds 0\n"
      "activate\nwait 1000\nexpect-record seconds 1");
  play("back\nexpect . label title\nexpect startBtn visible true");
  EXPECT_FALSE(host->quitRequested());
  play("back");
  EXPECT_TRUE(host->quitRequested());
}

TEST_F(DemoRun, TheCloseUpLowersTheRoomsMusicWhileOpen) {
  // The cast to a reference throws if the headless host has some other sound backend, so the test
  // cannot pass without recorded sound.
  auto& rec = dynamic_cast<sound::RecordingSound&>(host->sound());
  const std::string music(sound::kMusicChannel);
  play("tap startBtn");
  EXPECT_EQ(rec.playing(music), "demoMusic");
  EXPECT_EQ(rec.volume(music), 1.0f);
  play("tap closeup.btn\nexpect closeup.view visible true");
  EXPECT_EQ(rec.volume(music), 0.3f);
  // Music started again while the close-up is open is lowered at the next tick.
  rec.play("demoMusic", music, 1, true);
  play("wait 1000");
  EXPECT_EQ(rec.volume(music), 0.3f);
  // The drag command itself succeeds, but the close-up lies over the item and receives the
  // pointer, so the target stays empty.
  play("drag item target\nexpect target label empty");  // the close-up takes the taps
  play("tap closeup.view\nexpect closeup.view visible false");
  EXPECT_EQ(rec.volume(music), 1.0f);
  // Three more ticks after closing: the tick that lowers the music must leave it alone once the
  // close-up is shut.
  play("wait 3000");
  EXPECT_EQ(rec.volume(music), 1.0f);
  play("back\nexpect . label title");
  EXPECT_FALSE(rec.isPlaying(music));
}

// Covers a text already on screen, the saved record, and a clip in the room that is entered after
// the switch.
TEST_F(DemoRun, LanguageFollowsTheRecord) {
  play(
      "tap langBtn\nexpect startTxt text Commencer\nexpect-record language \"french\"\n"
      "tap startBtn\nexpect greeting label french\nexpect greeting text Posez la gemme sur le "
      "plateau");
}

// A dump goes to the same output as the results, ahead of the count line. Children are indented
// two spaces under their parent, and the text part is left out for a clip without one, as on the
// floor line.
TEST_F(DemoRun, DumpListsTheSubtreeIndented) {
  play("tap startBtn");
  play("dump target");
  EXPECT_EQ(out.str(),
            "target [DropTarget] state 1 label \"empty\" visible text \"plate\"\n"
            "1 command passed\n");
  play("dump");
  EXPECT_NE(out.str().find("demo [DemoMain] state 2 label \"room\" visible\n"
                           "  floor [Floor] state 1 label \"\" visible\n"),
            std::string::npos)
      << out.str();
}

// Numbers compare by value, so 0 equals 0.0, but a number does not equal the same digits as text.
// Key order does not matter, and a key expected to be null matches one that is absent.
TEST_F(DemoRun, RecordsCompareAsTypedJson) {
  play(
      "expect-record seconds 0\nexpect-record seconds 0.0\nexpect-record language \"english\"\n"
      "expect-record room {\"panel\": \"closed\", \"solved\": false}\n"
      "expect-record room {\"solved\": false, \"panel\": \"closed\", \"gone\": null}\n"
      "expect-record room.missing null");
  // Replacing this function swaps the record that later checks read, without starting a new game.
  host->rootRecord = [] {
    auto r = makeRecord();
    r->set("list", Value(makeArray({Value(1), Value("a"), Value(makeArray())})));
    r->set("nine", Value("9"));
    return Value(r);
  };
  play("expect-record list [1, \"a\", []]\nexpect-record nine \"9\"");
  const std::pair<const char*, const char*> cases[] = {
      {"expect-record nine 9", "expected \"nine\" to be 9, found \"9\""},
      {"expect-record list [1, \"a\"]", "expected \"list\" to be [1,\"a\"], found [1,\"a\",[]]"},
      {"expect-record list [1, \"a\", [0]]", "found [1,\"a\",[]]"},
      {"expect-record list {}", "expected \"list\" to be {}, found [1,\"a\",[]]"},
      {"expect-record missing false", "expected \"missing\" to be false, found null"},
  };
  for (auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    out.str("");
    EXPECT_FALSE(runner->run(line));
    EXPECT_NE(out.str().find(message), std::string::npos) << out.str();
  }
  // A record compares whole: one key more or less is a difference.
  host->rootRecord = [] {
    auto r = makeRecord();
    r->set("a", Value(1));
    return Value(r);
  };
  EXPECT_FALSE(runner->run("expect-record . {}")) << "no key \".\": null";
  host->rootRecord = [] {
    auto room = makeRecord();
    room->set("a", Value(1));
    auto r = makeRecord();
    r->set("room", Value(room));
    return Value(r);
  };
  play("expect-record room {\"a\": 1}");
  EXPECT_FALSE(runner->run("expect-record room {\"a\": 1, \"b\": 2}"));
  EXPECT_FALSE(runner->run("expect-record room {}"));
}

// The expected values are taken from the live clip, so the test holds wherever the demo places its
// button. They pass through formatNumber, the form in which the failure message below also prints
// them.
TEST_F(DemoRun, ExpectReadsPositionSizeAndChildren) {
  ClipPtr panel = at("startBtn");
  const std::string x = formatNumber(panel->x()), w = formatNumber(panel->width());
  play("expect startBtn x " + x + "\nexpect startBtn width " + w + "\nexpect startBtn y " +
       formatNumber(panel->y()) + "\nexpect startBtn height " + formatNumber(panel->height()) +
       "\nexpect . children " + std::to_string(at(".")->numChildren()));
  EXPECT_FALSE(runner->run("expect startBtn x " + formatNumber(panel->x() + 1)));
  EXPECT_NE(
      out.str().find("expected \"startBtn\" x " + formatNumber(panel->x() + 1) + ", found " + x),
      std::string::npos)
      << out.str();
}

TEST_F(DemoRun, SoundsLinksAndEventsCountSinceTheirLastCheck) {
  auto& sound = dynamic_cast<sound::RecordingSound&>(host->sound());
  // The demo defines no sounds: these three are, "ghost" is not.
  sound.setResolver([](const std::string& name) -> std::optional<sound::SoundAsset> {
    // No asset means the sound is undefined: its play call is still recorded, but expect-sound
    // reports it as such and does not accept it.
    if (name == "ghost") return std::nullopt;
    return sound::SoundAsset{};
  });
  sound.play("ghost", "fx1", 1, false);
  out.str("");
  EXPECT_FALSE(runner->run("expect-sound ghost")) << "a sound nobody defined never plays";
  EXPECT_NE(out.str().find("found \"ghost\" (undefined)"), std::string::npos) << out.str();
  sound.play("click", "fx1", 1, false);
  sound.play("pop", "fx2", 1, false);
  // A passing check uses up what was played before it, so the same click cannot satisfy the next
  // one, and the bare expect-no-sound further down passes.
  play("expect-sound pop click");  // either order, one check
  out.str("");
  EXPECT_FALSE(runner->run("expect-sound click")) << "already checked";
  EXPECT_NE(out.str().find("expected sound \"click\" since the last sound check, found none"),
            std::string::npos)
      << out.str();
  play("expect-no-sound");
  sound.play("click", "fx1", 1, false);
  // With a name, just that sound is forbidden; the click played before it does not matter. The
  // bare form below objects to any sound.
  play("expect-no-sound pop");
  sound.play("click", "fx1", 1, false);
  out.str("");
  EXPECT_FALSE(runner->run("expect-no-sound"));
  EXPECT_NE(out.str().find("expected no sound since the last sound check, found \"click\""),
            std::string::npos);

  (void)host->links().openUrl("https://store.example/app?id=7");
  (void)host->links().openMail("mailto:help@example.com?subject=Hi");
  play("expect-link https://store.example/app?id=7");
  // The link was used up by the check above, although it matched then.
  EXPECT_FALSE(runner->run("expect-link https://store.example/app?id=7"));
  (void)host->links().openMail("mailto:help@example.com?subject=Hi");
  // A trailing * accepts whatever follows, here the subject.
  play("expect-link mailto:help@example.com*");
  out.str("");
  EXPECT_FALSE(runner->run("expect-link https://other.example/"));
  EXPECT_NE(out.str().find("expected link \"https://other.example/\" opened since the last link "
                           "check, found none"),
            std::string::npos)
      << out.str();

  host->analytics().logEvent("RATE_YES", {{services::kParamItemId, "RATEUS_YES 7"}});
  host->analytics().logEvent("LANGUAGE", {{services::kParamItemId, "french"}});
  // The item is the rest of the line, spaces included, and must equal the event's item id
  // parameter. Without an item, as in the LANGUAGE check below, the name alone is enough.
  play("expect-event RATE_YES RATEUS_YES 7");
  host->analytics().logEvent("LANGUAGE", {{services::kParamItemId, "french"}});
  play("expect-event LANGUAGE");
  host->analytics().logEvent("LANGUAGE", {{services::kParamItemId, "french"}});
  out.str("");
  EXPECT_FALSE(runner->run("expect-event LANGUAGE german"));
  EXPECT_NE(out.str().find("expected event \"LANGUAGE\" \"german\" since the last event check, "
                           "found \"LANGUAGE\" \"french\""),
            std::string::npos)
      << out.str();
}

// Asking to quit is just a request the host remembers, so the script can still check for it after
// the back key.
TEST_F(DemoRun, ExpectQuitOnceTheGameAsksToQuit) {
  out.str("");
  EXPECT_FALSE(runner->run("expect-quit"));
  EXPECT_NE(out.str().find("expected the game to quit, found it running"), std::string::npos);
  play("back\nexpect-quit");  // the back key on the demo's title leaves
}

// What the host takes from where: the packs' key only from its own pack folder, whatever the
// player's settings file or a flag says; the network's time limits from the settings.
TEST(HostStart, PackKeyFromTheAppsFolderOnlyNetLimitsFromSettings) {
  std::string dir = (std::filesystem::temp_directory_path() / "qm-host-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  registerDemoGame();
  // A well-formed key that does not belong to the demo's packs. Were the settings file's entry
  // used, they would not load and there would be no main clip.
  const std::string otherKey = pack::toHex(pack::generateKeyPair().publicKey);
  // The unnamed stream closes at the end of this statement, so the file is complete before any
  // host reads it.
  std::ofstream(dir + "/settings.json")
      << R"({"pack_public_key": ")" << otherKey << R"(", "net.timeout_ms": 1234})";
  HostOptions o;
  o.headless = true;
  o.game = "demo";
  o.storageDir = dir;
  o.overrides = {"net.connect_timeout_ms=567"};
  {
    // The inner block ends this host before a second one starts on the same folder.
    GameHost host(o);
    host.log = [](const std::string&) {};
    auto s = host.start();
    ASSERT_TRUE(s) << s.error();
    EXPECT_TRUE(host.mainClip()) << "the game's own packs loaded";
    // The fake client records the request instead of sending it, so the limits can be read back.
    host.http().get("https://example.com/doc.xml", Request{}, {});
    const auto& made = dynamic_cast<FakeHttp&>(host.http()).requests();
    ASSERT_EQ(made.size(), 1u);
    // 1234 comes from the settings file and 567 from the override, although the request itself set
    // neither.
    EXPECT_EQ(made[0].options.timeoutMs, 1234);
    EXPECT_EQ(made[0].options.connectTimeoutMs, 567);
  }
  // The same key is ignored in the file but refused as a flag: the host does not start and names
  // the unknown setting.
  o.overrides = {"pack_public_key=" + otherKey};
  GameHost flagged(o);
  flagged.log = [](const std::string&) {};
  auto s = flagged.start();
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("unknown setting \"pack_public_key\""), std::string::npos) << s.error();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// Which addresses the headless host fetches for real: only hosts on this machine.
TEST(HeadlessHttp, OnlyLoopbackAddressesGoOutForReal) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8080/android_assets1/LevelVersionCheck.xml", true},
      {"https://127.0.0.1/doc.xml", true},
      {"http://localhost:9/", true},
      {"http://[::1]:8080/x", true},
      {"http://127.1.2.3/x", true},
      {"https://episodes.example.com/android_assets1/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://10.0.0.1/", false},
      {"127.0.0.1/no-scheme", false},
      {"", false},
  };
  for (auto& [url, loopback] : cases) EXPECT_EQ(HeadlessHttp::isLoopback(url), loopback) << url;
}

}  // namespace
}  // namespace qm::headless
