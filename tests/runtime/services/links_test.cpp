/*
 * Covers checkLink(), which turns a link kind and a URL into an escaped URL or an error, and the
 * services built around it. The desktop service hands an accepted link to a spawner as a list of
 * arguments; tests replace the spawner with a lambda, except for one that starts real programs.
 * The fake records the links it is asked to open.
 */
#include "runtime/services/links.h"

#include <gtest/gtest.h>

namespace qm::services {
namespace {

TEST(Links, ValidationTable) {
  struct Case {
    LinkKind kind;
    std::string url;
    std::optional<std::string> passed;  // nullopt: refused
  };
  // Accepted rows show the escaping: a space becomes %20, a newline %0A and a quote %22, while an
  // existing %41 is kept and not escaped again. Refused rows have a scheme that does not suit the
  // kind, no host or mail address, or a leading dash, which an opener could take for an option.
  const Case cases[] = {
      {LinkKind::Web, "https://example.com/page", "https://example.com/page"},
      {LinkKind::Web, "HTTP://example.com", "HTTP://example.com"},
      {LinkKind::Store, "https://store.example/details?id=a.b&ref=x",
       "https://store.example/details?id=a.b&ref=x"},
      {LinkKind::Mail,
       "mailto:help@example.com?cc=a@example.com,b@example.com&subject=Hi there&body=L1\nL2",
       "mailto:help@example.com?cc=a@example.com,b@example.com&subject=Hi%20there&body=L1%0AL2"},
      {LinkKind::Web, "https://example.com/a b\"c", "https://example.com/a%20b%22c"},
      {LinkKind::Web, "https://example.com/%41", "https://example.com/%41"},
      {LinkKind::Web, "file:///etc/passwd", std::nullopt},
      {LinkKind::Web, "javascript:alert(1)", std::nullopt},
      {LinkKind::Web, "--help", std::nullopt},
      {LinkKind::Web, "-https://example.com", std::nullopt},
      {LinkKind::Web, "example.com", std::nullopt},
      {LinkKind::Web, "https:example.com", std::nullopt},
      {LinkKind::Web, "https://", std::nullopt},
      {LinkKind::Web, "https:///path", std::nullopt},
      {LinkKind::Web, "mailto:help@example.com", std::nullopt},
      {LinkKind::Store, "market://details?id=x", std::nullopt},
      {LinkKind::Mail, "https://example.com", std::nullopt},
      {LinkKind::Mail, "mailto:", std::nullopt},
      {LinkKind::Mail, "mailto:?subject=x", std::nullopt},
      {LinkKind::Web, "", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = checkLink(c.kind, c.url);
    if (c.passed) {
      // An ASSERT, because the next line reads the value, which a refused link does not have.
      ASSERT_TRUE(r.ok()) << c.url << ": " << r.error();
      EXPECT_EQ(*r, *c.passed);
    } else {
      EXPECT_FALSE(r.ok()) << c.url;
    }
  }
}

TEST(Links, DesktopSpawnsOpenerWithArgvOnlyForValidLinks) {
  std::vector<std::vector<std::string>> runs;
  // Captures runs by reference and reports success, so the test sees the exact arguments and no
  // program starts.
  DesktopLinks links([&](const std::vector<std::string>& argv) {
    runs.push_back(argv);
    return okStatus();
  });
  EXPECT_TRUE(links.openUrl("https://example.com/?q=a;rm -rf ~").ok());
  EXPECT_TRUE(links.openMail("mailto:help@example.com?subject=$(id)").ok());
  EXPECT_FALSE(links.openStorePage("file:///tmp/x").ok());
  EXPECT_FALSE(links.openUrl("mailto:help@example.com").ok());
  // Four calls but two runs: a refused link must fail before the spawner is reached.
  ASSERT_EQ(runs.size(), 2u);
  // Shell syntax reaches the opener as one inert argument.
  EXPECT_EQ(runs[0],
            (std::vector<std::string>{"xdg-open", "https://example.com/?q=a;rm%20-rf%20~"}));
  EXPECT_EQ(runs[1],
            (std::vector<std::string>{"xdg-open", "mailto:help@example.com?subject=$(id)"}));

  // The spawner's own error text must come back to the caller unchanged.
  DesktopLinks failing([](const std::vector<std::string>&) { return Status::fail("no opener"); });
  EXPECT_EQ(failing.openUrl("https://example.com").error(), "no opener");
}

TEST(Links, PosixSpawnerReportsMissingProgram) {
  Spawner spawn = posixSpawner();
  // On POSIX a fork can succeed and the exec in the child still fail, so a missing program has to
  // be reported back to the caller.
  EXPECT_FALSE(spawn({"qm-no-such-program-here"}).ok());
  EXPECT_TRUE(spawn({"true"}).ok());
}

TEST(Links, FakeRecordsAndChecks) {
  FakeLinks links;
  EXPECT_TRUE(links.openStorePage("https://store.example/app").ok());
  EXPECT_FALSE(links.openUrl("ftp://x").ok());
  // The refused ftp link is listed too, so the record shows what was asked for, not what was
  // accepted.
  EXPECT_EQ(links.opened(),
            (std::vector<FakeLinks::Opened>{{LinkKind::Store, "https://store.example/app"},
                                            {LinkKind::Web, "ftp://x"}}));
}

}  // namespace
}  // namespace qm::services
