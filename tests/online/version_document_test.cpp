// The version document from a server on this machine: the update prompt, the versions compared as
// decimal numbers, the values kept in the record and the new-game key.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "tests/online/online_fixture.h"

namespace qm::testing {
namespace {

struct VersionServer {
  httplib::Server server;
  std::thread thread;
  std::string body;
  int asked = 0;
  int port = 0;
  VersionServer() {
    server.Get("/verxml/quillmere.xml", [this](const httplib::Request&, httplib::Response& res) {
      ++asked;
      res.set_content(body, "text/xml");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~VersionServer() {
    server.stop();
    thread.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/verxml/"; }
};

std::string document(const std::string& v7, const std::string& panel, const std::string& var1) {
  return "<root><Tollivanev7 id=\"" + v7 + "\"/><Tollivanev8 id=\"9.9\"/><NewGame var1=\"" + var1 +
         "\" available=\"YES\" icon=\"i\" link=\"l\"/><UpdatePanel id=\"" + panel +
         "\"/><Categorycount id1=\"7\"/><cate2 id=\"NO\"/><cate3 id=\"YES\"/>"
         "<swfcount id=\"30\"/></root>";
}

TEST(VersionDocument, TheUpdatePromptByVersionAndSwitch) {
  struct Case {
    const char* app;
    const char* announced;
    const char* panel;
    bool prompt;
    bool older;
  };
  const Case cases[] = {
      {"2.6", "2.7", "YES", true, true},     {"2.6", "2.7", "NO", false, true},
      {"2.6", "2.10", "YES", false, false},   // decimal numbers: 2.10 is below 2.6
      {"2.6.1", "2.7", "YES", false, false},  // no plain decimal number: never older
      {"2.7", "2.7", "YES", false, false},   {"2.6", "", "YES", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " vs " + c.announced + " " + c.panel);
    VersionServer server;
    server.body = document(c.announced, c.panel, "tide_seen");
    OnlineFixture f;
    f.start({}, {"version_doc.base_url=" + server.base(), std::string("app.version=") + c.app});
    ASSERT_TRUE(f.until(shell::kPreloader));
    f.wait(50);
    auto& sh = f.shell();
    EXPECT_EQ(server.asked, 1);
    EXPECT_EQ(sh.version1, c.announced);
    EXPECT_EQ(shell::AppShell::versionLower(sh.CurrentVer, sh.version1), c.older);
    EXPECT_EQ(sh.panel("updatePanel")->visible(), c.prompt);
    EXPECT_EQ(sh.IsUpdateClicked, c.prompt);
    EXPECT_EQ(sh.sharedobj3->get("IsUpdateClicked").toBool(), c.prompt);
    // Kept, not acted on.
    EXPECT_EQ(sh.upcoming1, 7);
    EXPECT_EQ(sh.upcoming2, 8);
    EXPECT_EQ(sh.cate2, "NO");
    EXPECT_EQ(sh.swftotal, 30);
    EXPECT_EQ(sh.sharedobj3->get("swftotal").toNumber(), 30);
    EXPECT_EQ(sh.newvar, "tide_seen");
    EXPECT_EQ(sh.newgameavailable, "YES");
    if (c.prompt) {
      tap(f, sh.panel("updatePanel")->child("closeBtn"));
      EXPECT_FALSE(sh.panel("updatePanel")->visible());
    }
  }
}

// The counts kept from the document are refused outside what their fields hold, and kept as
// they were; missing or junk reads as 0 as ever.
TEST(VersionDocument, CountsBeyondTheirFieldsAreRefused) {
  const struct {
    const char* id;
    int kept;  // upcoming1 and swftotal after the document
  } cases[] = {{"40", 40},
               {"", 0},
               {"junk", 0},
               {"-1", 5},
               {"2147483647", 5},
               {"2147483648", 5},
               {"99999999999999999999", 5}};
  OnlineFixture f;
  f.start();
  ASSERT_TRUE(f.until(shell::kPreloader));
  auto& sh = f.shell();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    sh.upcoming1 = sh.swftotal = 5;
    sh.upcoming2 = 6;
    sh.sharedobj3->set("swftotal", Value(5));
    f.online->processXML(std::string("<root><Categorycount id1=\"") + c.id + "\"/><swfcount id=\"" +
                         c.id + "\"/></root>");
    EXPECT_EQ(sh.upcoming1, c.kept);
    EXPECT_EQ(sh.upcoming2, c.kept + 1);
    EXPECT_EQ(sh.swftotal, c.kept);
    EXPECT_EQ(sh.sharedobj3->get("swftotal").toNumber(), c.kept);
  }
}

// A document far longer than its kind holds is refused while it arrives and read as none.
TEST(VersionDocument, ADocumentTooLongForItsKindIsNotRead) {
  VersionServer server;
  server.body = document("2.7", "YES", "tide_seen");
  server.body.insert(server.body.size() - 7, "<!--" + std::string(20000, 'x') + "-->");
  ASSERT_TRUE(parseXml(server.body).ok());
  OnlineFixture f;
  f.start({}, {"version_doc.base_url=" + server.base(), "app.version=2.6"});
  ASSERT_TRUE(f.until(shell::kPreloader));
  f.wait(50);
  EXPECT_EQ(server.asked, 1);
  EXPECT_EQ(f.shell().version1, "");
  EXPECT_FALSE(f.shell().panel("updatePanel")->visible());
}

TEST(VersionDocument, ANewGameKeyOfTheGamesOwnIsRefusedAndAFailedFetchChangesNothing) {
  {
    VersionServer server;
    server.body = document("2.7", "YES", "Game3");
    OnlineFixture f;
    f.start({}, {"version_doc.base_url=" + server.base(), "app.version=2.6"});
    ASSERT_TRUE(f.until(shell::kPreloader));
    f.wait(50);
    EXPECT_EQ(f.shell().newvar, "");
    EXPECT_EQ(f.shell().version1, "2.7");
  }
  // Nothing serves: no prompt, nothing announced.
  OnlineFixture f;
  f.start({}, {"version_doc.base_url=http://127.0.0.1:1/verxml/", "app.version=2.6"});
  ASSERT_TRUE(f.until(shell::kPreloader));
  f.wait(50);
  EXPECT_EQ(f.shell().version1, "");
  EXPECT_FALSE(f.shell().panel("updatePanel")->visible());
  EXPECT_FALSE(f.shell().IsUpdateClicked);
}

}  // namespace
}  // namespace qm::testing
