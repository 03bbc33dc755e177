// The episode version list at start-up: which stored modules it deletes, and when it deletes none.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "runtime/net/fake_http.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {
namespace {

const std::string kListUrl = "https://episodes.example.com/android_assets1/LevelVersionCheck.xml";

// Stored modules before the start: episode 2 is packaged (a stray copy in storage is never
// touched), the others were downloaded.
const std::vector<int> kStored = {2, 7, 8, 9, 12, 13, 14, 20};

struct VersionFixture : ShellFixture {
  AppStorage files() { return AppStorage(dir.path.string()); }
  void store(const std::vector<int>& episodes) {
    for (int n : episodes) (void)files().write(shell::AppShell::storedModuleName(n), "module");
  }
  std::vector<int> stored() {
    std::vector<int> out;
    for (int n = 1; n <= 30; ++n)
      if (files().exists(shell::AppShell::storedModuleName(n))) out.push_back(n);
    return out;
  }
  FakeHttp& http() { return dynamic_cast<FakeHttp&>(host->http()); }
};

TEST(VersionCheck, DeletesOnlyStoredModulesOlderThanTheirListedVersion) {
  VersionFixture f;
  // Episode 9's stored version is ahead of the list.
  (void)f.files().write("quillmere.conf", R"({"tcoin": 40, "L9": 3})");
  f.store(kStored);
  f.launch();
  f.http().respond(kListUrl, 200, R"(<versions>
      <L1>1</L1><L2>3</L2><L7>2</L7><L8>1</L8><L9>2</L9>
      <L13>abc</L13><L14>2</L14><L14>2</L14><L15>5</L15>
      <L20> 2 </L20><L26>9</L26><other><L8>9</L8></other>
    </versions>)");
  ASSERT_TRUE(f.until(shell::kLangBg));
  // 7 and 20 are behind the list; 2 is packaged; 8 is current; 9 is ahead; 12 has no entry;
  // 13 is not a number; 14 is listed twice; 15 was never downloaded.
  EXPECT_EQ(f.stored(), (std::vector<int>{2, 8, 9, 12, 13, 14}));
  EXPECT_EQ(f.http().count(kListUrl), 1u);
  EXPECT_EQ(f.shell().L[7], 1);  // raised only when a new download is stored
  EXPECT_EQ(f.shell().LevelVersionCheck.root().name(), "versions");
}

TEST(VersionCheck, NoAnswerOrABadListDeletesNothing) {
  struct Case {
    const char* name;
    std::function<void(FakeHttp&)> answer;
  };
  const std::string behind = "<r><L7>2</L7><L20>2</L20></r>";
  const Case cases[] = {
      {"malformed", [](FakeHttp& h) { h.respond(kListUrl, 200, "<r><L7>2</L7><L20>2</r>"); }},
      {"http error", [&](FakeHttp& h) { h.respond(kListUrl, 500, behind); }},
      {"not found", [&](FakeHttp& h) { h.respond(kListUrl, 404, behind); }},
      {"network", [](FakeHttp& h) { h.fail(kListUrl, "unreachable"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VersionFixture f;
    f.store(kStored);
    f.launch();
    c.answer(f.http());
    ASSERT_TRUE(f.until(shell::kLangBg));
    EXPECT_EQ(f.stored(), kStored);
    EXPECT_EQ(f.http().count(kListUrl), 1u);
    EXPECT_FALSE(f.shell().LevelVersionCheck.root().exists());
  }
}

TEST(VersionCheck, ASettingPointsTheGameAtAServerOnThisMachine) {
  // The headless host fetches loopback addresses for real, as the window fetches any address.
  httplib::Server server;
  std::atomic<int> asked{0};
  server.Get("/eps/android_assets1/LevelVersionCheck.xml",
             [&](const httplib::Request&, httplib::Response& res) {
               ++asked;
               res.set_content("<versions><L7>2</L7><L8>1</L8></versions>", "text/xml");
             });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  VersionFixture f;
  f.store({7, 8});
  f.launch({"episodes.host=http://127.0.0.1:" + std::to_string(port) + "/eps/android_assets1/"});
  EXPECT_TRUE(f.until(shell::kLangBg));
  server.stop();
  serving.join();
  EXPECT_EQ(asked.load(), 1);
  EXPECT_EQ(f.stored(), (std::vector<int>{8}));
  for (const auto& r : f.http().requests())
    EXPECT_EQ(r.url.find("LevelVersionCheck"), std::string::npos) << "went to the scripted fake";
}

}  // namespace
}  // namespace qm::testing
