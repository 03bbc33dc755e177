// The new-game promotion's rules as tables, its pack downloads from a server on this machine (a
// bad signature refused), the exit promotion's taps by placement, and the links allowed.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "online/remote_links.h"
#include "tests/online/online_fixture.h"

namespace qm::testing {
namespace {

using Check = online::OnlineServices::PromoCheck;

// Reads in binary so that a pack's bytes arrive unchanged; a file that can't be opened gives an
// empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Puts a packaged pack where the game looks for its downloaded ones, replacing an earlier copy, so
// a showing needs no server.
void storePack(OnlineFixture& f, const std::string& module) {
  std::filesystem::copy_file(f.host->packagedPack(module), f.dir.path / (module + ".qpk"),
                             std::filesystem::copy_options::overwrite_existing);
}

// The promotion document with defaults that let a third launch show it. A test names just the
// fields it changes, as in `Doc{.changeId = "10"}`, and the rest stay eligible.
struct Doc {
  std::string launch = "YES", changeId = "1", name = "Tide", maxSession = "2";
  std::string promoId = "air.com.example.tidewatch";
  std::string link = "https://store.example.com/app/com.example.tidewatch?id=1";
  std::string gravenhold = "0", corvandel = "0";
  // The text ends in the nine characters of the closing offers tag; the test of overlong documents
  // counts back over them to insert its padding.
  std::string text() const {
    return "<offers><NewGameLaunch id=\"" + launch + "\"/><NewGamelink id=\"" + link +
           "\"/><ChangeId id=\"" + changeId + "\"/><NewGameName id=\"" + name +
           "\"/><MaxsessionId id=\"" + maxSession + "\"/><PromoID id=\"" + promoId +
           "\"/><Gravenhold id=\"" + gravenhold + "\"/><Corvandel id=\"" + corvandel +
           "\"/></offers>";
  }
};

TEST(NewGamePromotion, DayBuckets) {
  using O = online::OnlineServices;
  // Elapsed time is in milliseconds. A negative one, from a start later than now, counts as the
  // first day; the second day runs from 86400000 to 172799000 inclusive, and one millisecond more
  // is already "2+".
  EXPECT_EQ(O::promotionDay(-5000), "1ST");
  EXPECT_EQ(O::promotionDay(0), "1ST");
  EXPECT_EQ(O::promotionDay(86399000), "1ST");
  EXPECT_EQ(O::promotionDay(86399500), "2+");  // between the two days, as it always fell
  EXPECT_EQ(O::promotionDay(86400000), "2ND");
  EXPECT_EQ(O::promotionDay(172799000), "2ND");
  EXPECT_EQ(O::promotionDay(172799001), "2+");
}

TEST(NewGamePromotion, TheRulesOfAShowing) {
  // What the shell remembers between launches. The defaults are a third launch with no reminders
  // and campaign "1" already seen, which matches the document's default, so a case doesn't start a
  // new campaign by accident.
  struct State {
    uint32_t session = 3;
    int remind = 0;
    bool remindLater = false;
    int checkFull = 0;
    bool dontShow = false;
    std::string changeSeen = "1";
    double lastVer = 1.0;  // the app is 1.0
  };
  struct Case {
    const char* name;
    Check check;
    State state;
    Doc doc;
    bool shown;
  };
  // A document that promotes this very app, which must not advertise itself.
  Doc mine;
  mine.promoId = "air.com.example.quillmere";
  // Switched off, yet also used for the day 1 case after an update: there the app's rise from 0.9
  // to 1.0 shows the panel in spite of this and of `dontShow`. Day 2 gets no such exception.
  Doc off;
  off.launch = "NO";
  // After a reminder the document's MaxsessionId decides how long to hold back: at session 3 a gap
  // of 2 shows the panel and a gap of 3 does not. The largest signed 64-bit number must not
  // overflow into a small gap, and a negative gap must not count as already reached.
  const Case cases[] = {
      {"third launch on", Check::Later, {}, {}, true},
      {"second launch", Check::Later, {.session = 2}, {}, false},
      {"this app itself", Check::Later, {}, mine, false},
      {"switched off", Check::Later, {}, off, false},
      {"don't show", Check::Day2, {.dontShow = true}, {}, false},
      {"reminded, gap not reached",
       Check::Later,
       {.session = 3, .remind = 1, .remindLater = true},
       Doc{.maxSession = "3"},
       false},
      {"reminded, gap reached",
       Check::Later,
       {.session = 3, .remind = 1, .remindLater = true, .checkFull = 0},
       Doc{.maxSession = "2"},
       true},
      {"reminded, a gap past any count",
       Check::Later,
       {.session = 3, .remind = 1, .remindLater = true},
       Doc{.maxSession = "9223372036854775807"},
       false},
      {"reminded, a negative gap",
       Check::Later,
       {.session = 3, .remind = 1, .remindLater = true},
       Doc{.maxSession = "-5"},
       false},
      {"five reminders", Check::Later, {.remind = 5}, {}, false},
      {"day 1 after an update", Check::Day1, {.dontShow = true, .lastVer = 0.9}, off, true},
      {"day 2 after an update", Check::Day2, {.dontShow = true, .lastVer = 0.9}, off, false},
      {"quit, reminded, gap reached",
       Check::Quit,
       {.session = 5, .remind = 2, .remindLater = true, .checkFull = 1},
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each case, because a showing changes the very state the rules read:
    // `promoshowed`, `remindLater` and the campaign seen.
    OnlineFixture f;
    f.toTitle();
    storePack(f, "newGamepromotionsize3new");
    auto& sh = f.shell();
    // Written after the title is reached, so these values replace whatever the start-up chain left
    // in the shell.
    sh.SessionNumber = c.state.session;
    sh.remind_me = c.state.remind;
    sh.remindLater = c.state.remindLater;
    sh.SessionCheckFull = c.state.checkFull;
    sh.dont_showN = c.state.dontShow;
    sh.ChangeIdNewCheck = c.state.changeSeen;
    sh.lastVer = c.state.lastVer;
    f.analytics->clear();
    // The day is set by hand instead of being worked out from a start time; the later and the quit
    // checks both run as "2+".
    f.online->day = c.check == Check::Day1 ? "1ST" : c.check == Check::Day2 ? "2ND" : "2+";
    f.online->newGameXMLProcess(c.check, c.doc.text());
    f.wait(50);
    EXPECT_EQ(f.online->NewGameMC != nullptr, c.shown);
    EXPECT_EQ(sh.promoshowed, c.shown ? 1 : 0);
    if (c.shown) {
      // The event joins the name, the day and a fixed ending, for example "Tide 1STDAY
      // promotionshow". It is the last one sent, so the showing reports itself after anything else
      // it logs.
      EXPECT_EQ(f.analytics->events().back().params.front().second,
                "Tide " + f.online->day + "DAY promotionshow");
      // A showing uses up the pending reminder and records the campaign, so the same id doesn't
      // count as new next time.
      EXPECT_FALSE(sh.remindLater);
      EXPECT_EQ(sh.ChangeIdNewCheck, c.doc.changeId);
    }
  }
}

TEST(NewGamePromotion, CampaignsPostponementsAndTheButtons) {
  OnlineFixture f;
  f.toTitle();
  storePack(f, "newGamepromotionsize3new");
  auto& sh = f.shell();
  sh.SessionNumber = 3;
  f.online->day = "2+";
  // Shown; left unanswered, the next check counts it as a remind-later and shows nothing.
  f.online->newGameXMLProcess(Check::Later, Doc{}.text());
  f.wait(50);
  ASSERT_NE(f.online->NewGameMC, nullptr);
  sh.online().newGamePromotion(sh);  // the quit check
  // The unanswered showing moves `promoshowed` from 1 to 2, which marks it as counted, and
  // restarts the session count at 1 so that the gap is measured from here.
  EXPECT_EQ(sh.SessionNumber, 1u);
  EXPECT_EQ(sh.remind_me, 1);
  EXPECT_EQ(sh.promoshowed, 2);
  EXPECT_TRUE(sh.remindLater);
  // A campaign id of 10 after 9 is no new campaign (text order); 2 after 1 is.
  sh.ChangeIdNewCheck = "9";
  // As text "10" sorts before "9", because only the first characters decide, so the reminder count
  // stays at 1 and isn't cleared for a new campaign.
  sh.SessionNumber = 3;
  f.online->newGameXMLProcess(Check::Later, Doc{.changeId = "10"}.text());
  EXPECT_EQ(sh.remind_me, 1);
  // Set by hand again, since a showing overwrites the campaign seen.
  sh.ChangeIdNewCheck = "1";
  f.online->newGameXMLProcess(Check::Later, Doc{.changeId = "2"}.text());
  EXPECT_EQ(sh.remind_me, 0);
  EXPECT_FALSE(sh.stvalue) << "the clock restarts after a reminded campaign";
  EXPECT_EQ(sh.entry, 0);
  f.wait(50);
  // The panel: remind later, after its animation the fifth showing offers close instead.
  ASSERT_NE(f.online->NewGameMC, nullptr);
  // Kept in a pointer of its own, because `NewGameMC` becomes null as soon as a button is pressed.
  ClipPtr panel = f.online->NewGameMC;
  f.wait(600);
  EXPECT_TRUE(panel->child("remind_mc")->visible());
  EXPECT_FALSE(panel->child("close_mc")->visible());
  tap(f, panel->child("remind_mc"));
  EXPECT_EQ(f.online->NewGameMC, nullptr);
  EXPECT_EQ(sh.panel("GL")->numChildren(), 1u) << "the sparkle where the panel was";
  f.wait(600);
  EXPECT_EQ(sh.panel("GL")->numChildren(), 0u);
  // Pressing the button leaves the session count at 0, where an unanswered showing left 1. The
  // reminder count had been cleared by the new campaign, so it is 1 again, and the event carries
  // that number.
  EXPECT_EQ(sh.SessionNumber, 0u);
  EXPECT_EQ(sh.remind_me, 1);
  EXPECT_EQ(f.analytics->events().back().params.front().second, "Tide 2+DAY remind_later 1");
  // Four reminders still permit a showing, while five permit none, so this is the last one and
  // offers close in place of another reminder.
  sh.remind_me = 4;
  sh.remindLater = false;
  sh.SessionNumber = 3;
  f.online->newGameXMLProcess(Check::Later, Doc{}.text());
  f.wait(700);
  ASSERT_NE(f.online->NewGameMC, nullptr);
  EXPECT_TRUE(f.online->NewGameMC->child("close_mc")->visible());
  EXPECT_FALSE(f.online->NewGameMC->child("remind_mc")->visible());
  // Install: the link with the referrer, and no more regular showings.
  auto& links = dynamic_cast<services::FakeLinks&>(f.host->links());
  links.clear();
  tap(f, f.online->NewGameMC->find("newReleaseButton_mc.newReleaseButton"));
  ASSERT_EQ(links.opened().size(), 1u);
  // The document's link already has a query, so the referrer is joined with an ampersand and the
  // id before it is kept.
  EXPECT_EQ(links.opened()[0].url,
            "https://store.example.com/app/com.example.tidewatch?id=1&referrer=quillmere");
  EXPECT_TRUE(sh.dont_showN);
  EXPECT_TRUE(sh.get_now);
  // The number in the text is `remind_me` at the press, here 4, and the two spaces after DAY are
  // part of what is compared.
  EXPECT_EQ(f.analytics->events().back().params.front().second,
            "Tide 2+DAY  installed remindme4 time");
  // A link to a host not allowed is never opened.
  links.clear();
  // The install just made set `dont_showN`, and the fourth reminder is still counted; both are
  // undone so that the panel can appear once more.
  sh.dont_showN = false;
  sh.remind_me = 0;
  f.online->newGameXMLProcess(Check::Later, Doc{.link = "https://evil.example.org/x"}.text());
  f.wait(50);
  ASSERT_NE(f.online->NewGameMC, nullptr);
  tap(f, f.online->NewGameMC->find("newReleaseButton_mc.newReleaseButton"));
  // The panel itself still shows; the address is judged only when the button is pressed.
  EXPECT_TRUE(links.opened().empty());
}

// A web server on the loopback address that serves `files` and notes each path asked for. It binds
// before its thread starts, so `url` has the real port as soon as the constructor returns.
struct PromoServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::map<std::string, std::string> files;  // path -> body; others 404; set while none runs
  PromoServer() {
    // Its handlers run on the server's threads, several at once.
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu_);
      // Noted before the lookup, so that requests answered with 404 are counted too.
      asked_.push_back(req.path);
      auto it = files.find(req.path);
      if (it == files.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  // Both steps must come before the members are destroyed. The mutex and the list are declared
  // last and so go first, while a handler could still be using them, and destroying a thread that
  // was not joined ends the program.
  ~PromoServer() {
    server.stop();
    thread.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
  // Returns a copy made under the lock, so a test can go through it while handlers add more.
  std::vector<std::string> asked() {  // the paths asked for so far, in order
    std::lock_guard<std::mutex> lock(mu_);
    return asked_;
  }

 private:
  std::mutex mu_;
  std::vector<std::string> asked_;
};

// The promotion's showing on the title sets the news badge by the title's rule without its
// condition on completed episodes: a newer app version or an announced game shows it.
TEST(NewGamePromotion, TheBadgeAtAShowingLeavesOutTheCompletedEpisodes) {
  // The announced 99.0 is above the app's 1.0, so the badge shows at 0, 2 and 3 completed episodes
  // alike. The last row proves that three completed episodes do not bring it on by themselves.
  const struct {
    int completed;
    const char* announced;
    bool shown;
  } cases[] = {{0, "99.0", true}, {2, "99.0", true}, {3, "99.0", true}, {3, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.completed) + " " + c.announced);
    OnlineFixture f;
    f.toTitle();
    storePack(f, "newGamepromotionsize3new");
    auto& sh = f.shell();
    sh.SessionNumber = 3;
    sh.LearderValue = c.completed;
    sh.version1 = c.announced;
    ClipPtr badge = sh.panel("exm");
    ASSERT_NE(badge, nullptr);
    // Starts as the opposite of what is expected, so a showing that left the badge alone would
    // fail the check.
    badge->setVisible(!c.shown);
    f.online->newGameXMLProcess(Check::Later, Doc{}.text());
    f.wait(50);
    ASSERT_NE(f.online->NewGameMC, nullptr);
    EXPECT_EQ(badge->visible(), c.shown);
  }
}

TEST(NewGamePromotion, ThePackComesFromTheFallbackAfterA404AndABadSignatureIsRefused) {
  for (const char* kind : {"good", "bad signature", "both 404"}) {
    SCOPED_TRACE(kind);
    PromoServer server;
    OnlineFixture f;
    f.toTitle();
    const std::string pack = slurp(f.host->packagedPack("newGamepromotionsize3new"));
    // The fallback address is the document's base address followed by the pack's file name. The
    // first address, under the maker path, has no entry in any variant and so answers 404.
    const std::string path = "/bucket/externaloffers/multipleoffers/newGamepromotionsize3new.qpk";
    if (std::string(kind) == "good") server.files[path] = pack;
    if (std::string(kind) == "bad signature") {
      std::string bad = pack;
      // Flips a single bit in the middle and keeps the length, so only a check of the contents can
      // tell this pack from the good one.
      bad[bad.size() / 2] ^= 0x01;
      server.files[path] = bad;
    }
    // The settings the document and the packs come from.
    const std::vector<std::string> hosts = {
        "new_game_promo.module_base_url=" + server.url("/maker/ingamepromotion/"),
        "new_game_promo.document_base_url=" + server.url("/bucket/externaloffers/multipleoffers/")};
    ASSERT_TRUE(f.host->settings().applyOverrides(hosts));
    auto& sh = f.shell();
    sh.SessionNumber = 3;
    f.analytics->clear();
    // Switched off: the pack is still fetched when its version rises, and no icon is asked for.
    f.online->newGameXMLProcess(Check::Later, Doc{.launch = "NO", .corvandel = "3"}.text());
    // The server answers on other threads, so the game gets twenty short waits in which to take up
    // the first answer and then the fallback's.
    for (int i = 0; i < 20; ++i) f.wait(10);
    // The count is the same for all three variants: neither a refused pack nor a second 404 leads
    // to another try.
    EXPECT_EQ(server.asked().size(), 2u) << "the first address, then the fallback once";
    const bool stored = std::filesystem::exists(f.dir.path / "newGamepromotionsize3new.qpk");
    EXPECT_EQ(stored, std::string(kind) == "good");
    // The document's version, 3, is kept only once the pack has been accepted; after a refusal or
    // a 404 it stays 0, so the version doesn't claim a pack that isn't stored.
    EXPECT_EQ(sh.FullPromotion, std::string(kind) == "good" ? 3 : 0);
    // This event marks a pack that came from the fallback and was accepted; the list was cleared
    // before the download, so it can't be left over from the start.
    bool cloudEvent = false;
    for (const auto& e : f.analytics->events()) cloudEvent = cloudEvent || e.name == "CLOUD_SERVER";
    EXPECT_EQ(cloudEvent, std::string(kind) == "good");
  }
  // A stored pack that fails its check shows nothing.
  OnlineFixture f;
  f.toTitle();
  std::string bad = slurp(f.host->packagedPack("newGamepromotionsize3new"));
  bad[bad.size() / 3] ^= 0x40;
  // The unnamed stream closes at the end of this statement, so the whole file is on disk before
  // the game reads it.
  std::ofstream(f.dir.path / "newGamepromotionsize3new.qpk", std::ios::binary) << bad;
  f.shell().SessionNumber = 3;
  f.online->newGameXMLProcess(Check::Later, Doc{}.text());
  f.wait(50);
  EXPECT_EQ(f.online->NewGameMC, nullptr);
  EXPECT_EQ(f.shell().promoshowed, 0);
}

// The promotion documents are a few hundred bytes: one far longer is refused while it arrives.
TEST(Promotions, ADocumentTooLongForItsKindIsNotRead) {
  PromoServer server;
  OnlineFixture f;
  f.toTitle();
  ASSERT_TRUE(f.host->settings().applyOverrides(
      {"new_game_promo.document_base_url=" + server.url("/bucket/"),
       "exit_promo.base_url=" + server.url("/exit/")}));
  // The padding is an XML comment of 20007 characters, so the documents stay well formed and
  // length is the one thing that can get them refused.
  const std::string padding = "<!--" + std::string(20000, 'x') + "-->";
  server.files["/exit/Exitpromotion.xml"] =
      "<root>" + padding + "<Exitpromo_version id=\"2\"/></root>";
  std::string doc = Doc{}.text();
  // Size minus nine is the position just before the closing offers tag. `insert` changes `doc`
  // itself and returns it, and the result is copied into the server's files.
  server.files["/bucket/newGamePromotion.xml"] = doc.insert(doc.size() - 9, padding);
  f.online->newGamePromotion1(f.shell());
  f.shell().online().ExitpromotionHandler(f.shell());
  for (int i = 0; i < 20; ++i) f.wait(10);
  EXPECT_EQ(server.asked().size(), 2u) << "the two documents, and no module after them";
  EXPECT_EQ(f.shell().newGamelaunch, "");
  // The same documents without the padding are read.
  server.files["/exit/Exitpromotion.xml"] = "<root><Exitpromo_version id=\"2\"/></root>";
  // The files are changed only now, when the two earlier requests have been answered, because the
  // handlers read this map on the server's threads.
  server.files["/bucket/newGamePromotion.xml"] = Doc{}.text();
  f.online->newGamePromotion1(f.shell());
  f.shell().online().ExitpromotionHandler(f.shell());
  for (int i = 0; i < 20; ++i) f.wait(10);
  EXPECT_EQ(f.shell().newGamelaunch, "YES");
  // The server's list still holds the first two requests. Two more documents make four, so a
  // number above four means that modules were requested as well.
  EXPECT_GT(server.asked().size(), 4u) << "a module asked for after each";
}

// Numbers from documents and saves at the edge of what they can hold: a version no field can keep
// is refused (no download at every launch), a count stays at its largest rather than wrapping
// under the five-reminder cap, and a start time of any size gives a day.
TEST(NewGamePromotion, NumbersBeyondTheirFieldsAreRefusedOrHeld) {
  // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; 2147483648 is one more than a
  // signed 32-bit field can hold; -1 fits the field but is no version.
  for (const char* version : {"4294967297", "2147483648", "-1"}) {
    SCOPED_TRACE(version);
    PromoServer server;
    OnlineFixture f;
    f.toTitle();
    // All four base addresses lead to this server, so a module request to a first or a fallback
    // address would turn up in its list.
    ASSERT_TRUE(f.host->settings().applyOverrides(
        {"new_game_promo.module_base_url=" + server.url("/maker/"),
         "new_game_promo.document_base_url=" + server.url("/bucket/"),
         "exit_promo.base_url=" + server.url("/exit/"),
         "exit_promo.fallback_base_url=" + server.url("/exit2/")}));
    server.files["/exit/Exitpromotion.xml"] =
        std::string("<root><Exitpromo_version id=\"") + version + "\"/></root>";
    // Compared with the value before the documents are read, so the test doesn't depend on what
    // the game starts with.
    const int32_t exitBefore = f.shell().ExitPromotion_version;
    f.online->newGameXMLProcess(Check::Later, Doc{.launch = "NO", .corvandel = version}.text());
    f.shell().online().ExitpromotionHandler(f.shell());
    for (int i = 0; i < 20; ++i) f.wait(10);
    // The new-game document is handed over as text, which leaves the exit document as the only
    // request to expect.
    EXPECT_EQ(server.asked(), (std::vector<std::string>{"/exit/Exitpromotion.xml"}))
        << "no module asked for";
    EXPECT_EQ(f.shell().FullPromotion, 0);
    EXPECT_EQ(f.shell().ExitPromotion_version, exitBefore);
  }
  OnlineFixture f;
  f.toTitle();
  storePack(f, "newGamepromotionsize3new");
  auto& sh = f.shell();
  sh.SessionNumber = 3;
  // One more than this largest value would wrap to a negative count, which is below the cap of
  // five and would let the panel return.
  sh.remind_me = std::numeric_limits<int32_t>::max();
  sh.promoshowed = 1;  // unanswered: counts as one more reminder
  f.online->newGamePromotion(sh);
  EXPECT_EQ(sh.remind_me, std::numeric_limits<int32_t>::max());
  sh.remindLater = false;
  f.online->newGameXMLProcess(Check::Later, Doc{}.text());
  f.wait(50);
  EXPECT_EQ(f.online->NewGameMC, nullptr) << "still past the cap";
  // A start at -1e300 lies so far back that the elapsed time is past the second day; at 1e300 it
  // lies ahead, so the elapsed time is negative and counts as the first day. Neither fits an
  // integer type, and C++ leaves such a conversion undefined.
  for (double start : {-1e300, 1e300}) {
    sh.stvalue = true;
    sh.entry = start;
    f.online->newgamepromotionHandler(sh);
    EXPECT_EQ(f.online->day, start < 0 ? "2+" : "1ST");
  }
}

TEST(ExitPromotion, TheViewLoadsFromItsPackAndTapsCountForThePlacement) {
  PromoServer server;
  OnlineFixture f;
  // Launches without going on to the title, because the exit promotion is fetched during the
  // start-up chain and its address must point to the server first.
  f.start({}, {});
  const std::string pack = slurp(f.host->packagedPack("Exit_promo"));
  server.files["/more/android/Exitpromotion.xml"] = "<root><Exitpromo_version id=\"2\"/></root>";
  server.files["/more/android/Exit_promo.qpk"] = pack;
  ASSERT_TRUE(
      f.host->settings().applyOverrides({"exit_promo.base_url=" + server.url("/more/android/")}));
  ASSERT_TRUE(f.until(shell::kLangBg));
  f.wait(50);
  auto& sh = f.shell();
  EXPECT_EQ(sh.ExitPromotion_version, 2);
  ASSERT_TRUE(sh.promoLoaded);
  ASSERT_NE(sh.exitPromoLoader, nullptr);
  // The pause pop-up shows it; a tap on an entry opens its link and says where.
  auto& links = dynamic_cast<services::FakeLinks&>(f.host->links());
  links.clear();
  sh.goTo("Title");
  f.wait(10);
  // The pop-up's `pause_promo` flag is what names the placement: the same tap is reported as
  // PAUSE_PROMO because the game is paused.
  sh.pauseGame();
  f.wait(10);
  EXPECT_TRUE(sh.pause_promo);
  f.analytics->clear();
  tap(f, sh.exitPromoLoader->child("trending"));
  ASSERT_EQ(links.opened().size(), 1u);
  EXPECT_EQ(links.opened()[0].url, "https://store.example.com/app/com.example.tidewatch");
  ASSERT_EQ(f.analytics->events().size(), 1u);
  EXPECT_EQ(f.analytics->events()[0].name, "PAUSE_PROMO");
  EXPECT_EQ(f.analytics->events()[0].params.front().second, "Tidewatch");
  // A link outside the allowed hosts is not opened and counts nothing.
  links.clear();
  f.analytics->clear();
  // The first link has a host that isn't on the list. The second has an allowed host but plain
  // http, so the scheme is checked as well as the host.
  f.online->promoEntryClicked("https://evil.example.org/app", "Evil");
  f.online->promoEntryClicked("http://store.example.com/app", "Plain");
  EXPECT_TRUE(links.opened().empty());
  EXPECT_TRUE(f.analytics->events().empty());
}

TEST(RemoteLinks, OnlyHttpsOnAllowedHostsOrTheStoresScheme) {
  // The list is split at the comma and the space after it is ignored, since a link to the second
  // host must pass too.
  const char* hosts = "store.example.com, www.example.com";
  // Host names compare without regard to case, and a path, query or fragment doesn't matter. The
  // store's scheme passes without its host being on the list.
  for (const char* ok : {"https://store.example.com/app/x", "https://STORE.example.com",
                         "https://www.example.com/a?b=c#d", "market://details?id=com.example.x"})
    EXPECT_TRUE(online::allowRemoteLink(ok, hosts, "market")) << ok;
  // The whole host must match, so an allowed name with more labels after it fails. Text before an
  // @ is user information, which makes evil.org the real host there. A port, a space or a store
  // link with nothing after the scheme is refused too.
  for (const char* bad :
       {"http://store.example.com/app", "https://store.example.com.evil.org/", "https://evil.org",
        "https://store.example.com@evil.org/", "https://store.example.com:8443/", "javascript:x",
        "file:///etc/passwd", "https://store.example.com/a b", "", "market://",
        "intent://store.example.com"})
    EXPECT_FALSE(online::allowRemoteLink(bad, hosts, "market")) << bad;
  EXPECT_FALSE(online::allowRemoteLink("market://details?id=x", hosts, ""));
}

}  // namespace
}  // namespace qm::testing
