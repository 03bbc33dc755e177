// Sign-in and the leaderboard; the cloud saved game in its three modes, as tables of cases, with
// nothing lost locally; the sync pop-ups; every online pop-up taking the taps beside its card.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "online/cloud_record.h"
#include "tests/online/online_fixture.h"

namespace qm::testing {
namespace {

using services::SavedGame;

constexpr const char* kLocal =
    R"({"tcoin":40,"LearderValue":2,"TotalHintCount":30,"NewTotalKeyCount":4,)"
    R"("LangPanelSaw":true,"Langstr":"1","str3":1,"Language":"english","bgsoundon":false})";

void writeLocal(OnlineFixture& f, const std::string& json) {
  std::ofstream(f.dir.path / "quillmere.conf") << json;
}

RecordRef fileRecord(OnlineFixture& f) {
  if (f.host) f.host->flushSaves();  // read from outside the game's storage
  std::ifstream in(f.dir.path / "quillmere.conf");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto r = online::parseCloudRecord(text);
  return r ? *r : nullptr;
}

RecordRef cloudRecord(OnlineFixture& f) {
  if (f.games->cloud.empty()) return nullptr;
  auto r = online::parseCloudRecord(f.games->cloud[0].data);
  return r ? *r : nullptr;
}

// Launched already signed in on the device, with a cloud copy, to the title screen.
void signedInLaunch(OnlineFixture& f, const std::string& cloud) {
  writeLocal(f, kLocal);
  f.toTitle([&cloud](OnlineFixture& o) {
    o.games->signedIn = true;
    o.games->cloud = {SavedGame{"theirSave", "", cloud}};
  });
  f.wait(100);
}

TEST(SignIn, ASignedInPlayerGetsTheToastOneScoreAndTheAutomaticCheck) {
  OnlineFixture f;
  writeLocal(f, kLocal);
  f.start([](OnlineFixture& o) { o.games->signedIn = true; });
  ASSERT_TRUE(f.until(shell::kPreloader));
  f.wait(10);
  EXPECT_TRUE(f.shell().panel("RS_POP")->visible());
  ASSERT_EQ(f.games->submitted().size(), 1u);
  EXPECT_EQ(f.games->submitted()[0].score, 2);
  EXPECT_EQ(f.games->submitted()[0].leaderboardId, "LEADERBOARD_ID_PLACEHOLDER");
  EXPECT_EQ(f.shell().sharedobj3->get("LearderValue"), Value("2")) << "written as text";
  EXPECT_TRUE(f.shell().CloudCheck1);
  EXPECT_TRUE(f.online->isConnectedToGames);
  EXPECT_FALSE(f.online->isSignInFailed);
  // The automatic check ran: the cloud had nothing, so a save was created and written.
  f.wait(500);
  ASSERT_EQ(f.games->cloud.size(), 1u);
  EXPECT_EQ(f.games->cloud[0].name, "quillmereSaveFile");
  EXPECT_EQ(f.games->cloud[0].description, "Saved game of 1000");
  // A second sign-in in the run submits nothing more from the signed-in step.
  f.games->signedIn = false;
  f.shell().online().login(f.shell());
  f.wait(10);
  EXPECT_EQ(f.games->submitted().size(), 1u);
}

TEST(SignIn, LeaderboardSwitchAccountAndThePrompts) {
  OnlineFixture f;
  f.toTitle();
  auto& sh = f.shell();
  ClipPtr login = sh.panel("loginpopup");
  // Signed out: the leaderboard button asks to sign in.
  sh.online().showLeaderBoard(sh);
  EXPECT_TRUE(login->visible());
  // The pop-up's own button signs in; success hides it and shows the toast.
  tap(f, login->child("loginBtn"));
  f.wait(10);
  EXPECT_TRUE(sh.online().isSignedIn(sh));
  EXPECT_FALSE(login->visible());
  EXPECT_TRUE(sh.panel("RS_POP")->visible());
  sh.online().showLeaderBoard(sh);
  EXPECT_EQ(f.games->calls().back(), "show leaderboard LEADERBOARD_ID_PLACEHOLDER");
  // Switching accounts signs out, then the account chooser comes up again 250 ms later.
  sh.SwitchBetweenAccounts();
  f.wait(10);
  EXPECT_TRUE(f.online->isSignInFailed);
  EXPECT_TRUE(f.online->isConnectedToGames) << "never set back in the run";
  const size_t before = f.games->calls().size();
  f.wait(260);
  const auto& calls = f.games->calls();
  EXPECT_NE(std::find(calls.begin() + static_cast<long>(before), calls.end(), "sign in"),
            calls.end());
  // The congratulation prompt while signed out: episodes 9 yes, 10 no.
  f.games->signedIn = false;
  login->setVisible(false);
  sh.online().congLoginPrompt(sh, 10);
  EXPECT_FALSE(login->visible());
  sh.online().congLoginPrompt(sh, 9);
  EXPECT_TRUE(login->visible());
  // A failed sign-in changes nothing else.
  f.games->signIns.then(services::Outcome::fail("cancelled"));
  sh.online().login(sh);
  f.wait(10);
  EXPECT_TRUE(login->visible());
  EXPECT_TRUE(f.online->isSignInFailed);
}

// The automatic check after sign-in, by what the cloud holds. Local: 2 episodes, 30 coins.
TEST(CloudSave, TheAutomaticCheckByCase) {
  struct Case {
    const char* name;
    std::string cloud;
    bool adopted;       // the local record became the cloud's
    bool cloudWritten;  // the local record went to the cloud
  };
  const Case cases[] = {
      {"cloud ahead", R"({"tcoin":40,"LearderValue":5,"TotalHintCount":7,"NewTotalKeyCount":1})",
       true, false},
      {"cloud ahead, count as text", R"({"tcoin":40,"LearderValue":"5","TotalHintCount":7})", true,
       false},
      {"local ahead", R"({"tcoin":40,"LearderValue":1,"TotalHintCount":900})", false, true},
      {"equal, the cloud richer", R"({"tcoin":40,"LearderValue":2,"TotalHintCount":900})", false,
       true},
      {"unreadable", "{\"tcoin\": 40, \"LearderValue\": 9", false, false},
      {"empty", "", false, false},
      {"not a record", "[1,2,3]", false, false},
      {"without tcoin", R"({"LearderValue":9,"TotalHintCount":900})", false, false},
      {"count not a number", R"({"tcoin":40,"LearderValue":"many"})", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineFixture f;
    signedInLaunch(f, c.cloud);
    auto& sh = f.shell();
    RecordRef onDisk = fileRecord(f);
    ASSERT_NE(onDisk, nullptr) << "the local save is always on disk";
    if (c.adopted) {
      EXPECT_EQ(sh.LearderValue, 5);
      EXPECT_EQ(sh.TotalHintCount, 7);
      EXPECT_EQ(onDisk->get("LearderValue").toNumber(), 5);
      EXPECT_EQ(f.games->cloud[0].data, c.cloud) << "the cloud copy is left as it was";
    } else {
      EXPECT_EQ(sh.LearderValue, 2);
      EXPECT_EQ(sh.TotalHintCount, 30);
      EXPECT_EQ(onDisk->get("TotalHintCount").toNumber(), 30);
    }
    if (c.cloudWritten) {
      RecordRef cloud = cloudRecord(f);
      ASSERT_NE(cloud, nullptr);
      EXPECT_EQ(cloud->get("TotalHintCount").toNumber(), 30);
      EXPECT_EQ(f.games->cloud[0].description, "Saved game of 1000");
    } else if (!c.adopted) {
      EXPECT_EQ(f.games->cloud[0].data, c.cloud);
    }
    EXPECT_FALSE(f.online->LoadAndSave);
  }
}

TEST(CloudSave, AdoptionKeepsTheLocalValueOfEveryBadKey) {
  OnlineFixture f;
  signedInLaunch(f, R"({"tcoin":40,"LearderValue":5,"TotalHintCount":"lots","NewTotalKeyCount":-3,)"
                    R"("bgsoundon":"yes","ssst":99,"SpentCount":7,"TotalEnergyCount":1e300,)"
                    R"("L3":2,"somethingNew":"kept"})");
  auto& sh = f.shell();
  EXPECT_EQ(sh.LearderValue, 5);
  EXPECT_EQ(sh.TotalHintCount, 30);
  EXPECT_EQ(sh.NewTotalKeyCount, 4);
  EXPECT_EQ(sh.TotalEnergyCount, 125);
  EXPECT_EQ(sh.L[3], 2);
  ASSERT_TRUE(sh.SpentCount);
  EXPECT_GT(sh.SpentCount->size(), 1u) << "a number where the list belongs is not taken";
  RecordRef onDisk = fileRecord(f);
  ASSERT_NE(onDisk, nullptr);
  EXPECT_EQ(onDisk->get("TotalHintCount").toNumber(), 30);
  EXPECT_EQ(onDisk->get("bgsoundon"), Value(false));
  EXPECT_EQ(onDisk->get("somethingNew"), Value("kept"));
  EXPECT_FALSE(onDisk->has("ssst") && onDisk->get("ssst").toNumber() == 99);
}

TEST(CloudSave, AnAutomaticSaveOffersTheChoiceWhenTheCloudIsAhead) {
  OnlineFixture f;
  signedInLaunch(f, R"({"tcoin":40,"LearderValue":1})");  // the check writes local over it
  auto& sh = f.shell();
  f.games->cloud[0].data =
      R"({"tcoin":40,"LearderValue":8,"TotalHintCount":3,"NewTotalKeyCount":9})";
  sh.online().CheckNetBeforeSave(sh);
  f.wait(50);
  ClipPtr pop = sh.panel("SYNC_POP");
  ASSERT_TRUE(pop->visible());
  EXPECT_EQ(pop->child("cloud_alert")->state(), 2);
  EXPECT_EQ(pop->child("lvl_count")->text(), "8");
  EXPECT_EQ(pop->child("lvl_count_local")->text(), "2");
  EXPECT_EQ(pop->child("key_count")->text(), "9");
  EXPECT_FALSE(f.online->LoadAndSave);
  // Cloud, then cancel, then the local choice confirmed: the local record goes up.
  tap(f, pop->child("LoadcloudSave"));
  EXPECT_TRUE(pop->child("alert")->visible());
  EXPECT_EQ(pop->child("alert")->child("sure_txt")->state(), 2);
  tap(f, pop->child("alert")->child("no"));
  EXPECT_FALSE(pop->child("alert")->visible());
  tap(f, pop->child("LoadlocalSave"));
  tap(f, pop->child("alert")->child("yes"));
  f.wait(50);
  EXPECT_FALSE(pop->visible());
  EXPECT_EQ(cloudRecord(f)->get("LearderValue").toNumber(), 2);
  EXPECT_EQ(sh.LearderValue, 2);
  // Shown once per launch: a later save with a richer cloud shows nothing.
  f.games->cloud[0].data = R"({"tcoin":40,"LearderValue":8})";
  sh.online().CheckNetBeforeSave(sh);
  f.wait(50);
  EXPECT_FALSE(pop->visible());
  EXPECT_EQ(sh.LearderValue, 2);
  // A manual sync offers it again, even with equal counts; taking the cloud replaces the record.
  f.games->cloud[0].data = R"({"tcoin":40,"LearderValue":2,"TotalHintCount":77})";
  sh.online().CheckSnapShots(sh);
  EXPECT_TRUE(sh.panel("RT_POP")->visible());
  f.wait(50);
  ASSERT_TRUE(pop->visible());
  EXPECT_FALSE(sh.panel("RT_POP")->visible());
  EXPECT_EQ(pop->child("cloud_alert")->state(), 1);
  tap(f, pop->child("LoadcloudSave"));
  tap(f, pop->child("alert")->child("yes"));
  f.wait(10);
  EXPECT_EQ(sh.TotalHintCount, 77);
  EXPECT_EQ(fileRecord(f)->get("TotalHintCount").toNumber(), 77);
  EXPECT_TRUE(sh.panel("RS_POP")->visible()) << "the restore notice";
}

TEST(CloudSave, AManualSyncAgainstAnEmptyListCreatesTheSave) {
  OnlineFixture f;
  writeLocal(f, kLocal);
  f.toTitle([](OnlineFixture& o) { o.games->signedIn = true; });
  f.wait(500);  // the automatic check has created one; start again from nothing
  f.games->cloud.clear();
  auto& sh = f.shell();
  sh.online().CheckSnapShots(sh);
  f.wait(500);
  ASSERT_EQ(f.games->cloud.size(), 1u);
  EXPECT_EQ(f.games->cloud[0].name, "quillmereSaveFile");
  EXPECT_EQ(cloudRecord(f)->get("TotalHintCount").toNumber(), 30);
  EXPECT_TRUE(sh.panel("RT_POP")->visible());
  EXPECT_FALSE(sh.panel("SYNC_POP")->visible());
  f.wait(20000);
  EXPECT_FALSE(sh.panel("RT_POP")->visible());
}

TEST(CloudSave, ProbesGiveUpAfterThreeSecondsAndErrorsEndTheAutomaticSave) {
  OnlineFixture f;
  signedInLaunch(f, R"({"tcoin":40,"LearderValue":1})");
  auto& sh = f.shell();
  // No network: the probe ends silently.
  f.reach->setNetwork(false);
  f.wait(10);
  const size_t calls = f.games->calls().size();
  sh.online().CheckNetBeforeSave(sh);
  f.wait(3100);
  f.reach->setNetwork(true);
  f.wait(10);
  EXPECT_EQ(f.games->calls().size(), calls) << "nothing asked of the saved games";
  // A list error ends the automatic save: the next one runs.
  f.games->lists.then(services::Outcome::fail("offline"));
  sh.online().CheckNetBeforeSave(sh);
  f.wait(50);
  EXPECT_FALSE(f.online->LoadAndSave);
  sh.online().CheckNetBeforeSave(sh);
  f.wait(50);
  EXPECT_EQ(f.games->calls().back().rfind("save ", 0), 0u) << f.games->calls().back();
  // A load that never answers ends with the indicator's limit.
  f.wait(200);
  f.games->lists.then(services::Outcome::succeed(10000000));
  sh.online().CheckNetBeforeSave(sh);
  f.wait(50);
  EXPECT_TRUE(f.online->LoadAndSave);
  EXPECT_TRUE(sh.panel("saveMc")->visible());
  f.wait(9000);
  EXPECT_FALSE(f.online->LoadAndSave);
  EXPECT_FALSE(sh.panel("saveMc")->visible());
}

TEST(CloudRecord, NewGameKeysThatCollideWithTheGamesOwnAreRefused) {
  for (const char* ok : {"NewGame2027", "tide_seen", "x"})
    EXPECT_TRUE(online::allowedNewGameKey(ok));
  for (const char* bad : {"", "Game3", "Rew12", "L4", "tcoin", "LearderValue", "completed", "1abc",
                          "a-b", "has space", "../x", "waytoolongkeyname_0123456789abcdefg"})
    EXPECT_FALSE(online::allowedNewGameKey(bad)) << bad;
}

// Each pop-up the player answers or closes (sign-in, sync, the update prompt, the no-video notice,
// the privacy-options wait) lies over a dimmed screen that takes every tap beside its card, so the
// title behind it does nothing; once the pop-up is gone, by whichever way, the title answers again.
TEST(OnlinePopups, ATapBesideAShownPopUpReachesNothingBehindIt) {
  OnlineFixture f;
  writeLocal(f, kLocal);
  f.toTitle();
  auto& sh = f.shell();
  ClipPtr settings = sh.panel("settingPanels");
  ClipPtr behind = sh.panel("setting_mc1");  // the title's settings button, beside every card
  ASSERT_TRUE(settings && behind);
  ASSERT_FALSE(settings->visible());
  ClipPtr sync = sh.panel("SYNC_POP");
  struct Case {
    const char* name;
    ClipPtr pop;
    std::function<void()> show, close;
  };
  const std::vector<Case> cases = {
      {"sign-in", sh.panel("loginpopup"), [&] { sh.online().showLeaderBoard(sh); },
       [&] { tap(f, sh.panel("loginpopup")->child("clbtn")); }},
      {"retrieving", sh.panel("RT_POP"), [&] { f.online->ShowRetrievePop(); },
       [&] { f.wait(20000); }},
      {"choice", sync,
       [&] {
         sh.sync_var = false;
         f.online->ShowSyncPop(1);
       },
       [&] { tap(f, sync->child("btnClose")); }},
      {"update prompt", sh.panel("updatePanel"),
       [&] {
         sh.CurrentVer = "2.6";
         f.online->processXML(R"(<root><Tollivanev7 id="2.7"/><UpdatePanel id="YES"/></root>)");
       },
       [&] { tap(f, sh.panel("updatePanel")->child("closeBtn")); }},
      {"no video", sh.panel("adspanel"), [&] { f.online->showNoVideoNotice(); },
       [&] { tap(f, sh.panel("adspanel")->child("btnClose")); }},
      {"no video, consent form closed", sh.panel("adspanel"),
       [&] { f.online->showNoVideoNotice(); }, [&] { f.online->formDismissedHandler(); }},
      {"privacy wait", sh.panel("consentrtpopup"), [&] { sh.online().ShowFun(sh); },
       [&] { tap(f, sh.panel("consentrtpopup")->child("btnClose")); }},
      {"privacy wait, timed out", sh.panel("consentrtpopup"), [&] { sh.online().ShowFun(sh); },
       [&] { f.wait(5000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    ASSERT_TRUE(c.pop->visibleOnStage());
    tap(f, behind);
    f.wait(500);
    EXPECT_FALSE(settings->visible());
    EXPECT_TRUE(c.pop->visible());
    c.close();
    EXPECT_FALSE(c.pop->visible());
    tap(f, behind);
    f.wait(500);
    EXPECT_TRUE(settings->visible());
    settings->setVisible(false);
  }
  // The confirmation takes the taps meant for the choice pop-up's own buttons beside it.
  sh.sync_var = false;
  f.online->ShowSyncPop(1);
  tap(f, sync->child("LoadlocalSave"));
  ClipPtr alert = sync->child("alert");
  ASSERT_TRUE(alert->visible());
  tap(f, sync->child("btnClose"));
  EXPECT_TRUE(sync->visible());
  EXPECT_EQ(f.online->CloudOrLocal, 1);
  tap(f, alert->child("no"));
  EXPECT_FALSE(alert->visible());
  tap(f, sync->child("btnClose"));
  EXPECT_FALSE(sync->visible());
}

}  // namespace
}  // namespace qm::testing
