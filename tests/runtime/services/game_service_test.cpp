/*
 * Runs the desktop game service over an in-memory store and the fake one over scripted outcomes,
 * covering sign-in, saved games and scores. Sign-in and sign-out results reach the listener as
 * events, while the other calls answer through a callback that await() turns into a return value.
 * Both routes need the queue drained first. On the desktop, creating a saved game or submitting a
 * score is refused until the player has signed in.
 */
#include "runtime/services/game_service.h"

#include <gtest/gtest.h>

namespace qm::services {
namespace {

using E = GameServiceEvent;

class DesktopGameServiceTest : public ::testing::Test {
 protected:
  EventQueue q;
  MemoryBlobStore store;
  std::vector<E> events;
  // Each call builds a new service over the same store, which imitates a later run of the game.
  // The drain means that Initialised is already in events when the service is returned.
  std::unique_ptr<DesktopGameService> make() {
    auto g = std::make_unique<DesktopGameService>(q, store, PlayerProfile{"local", "Player"});
    g->setListener([this](E e) { events.push_back(e); });
    g->initialise(true);
    q.runPending();
    return g;
  }
  // T cannot be deduced from a lambda argument, so callers name it. The callback writes to the
  // local out, so a single drain must be enough to deliver the answer before this returns.
  template <typename T>
  T await(std::function<void(std::function<void(T)>)> call) {
    std::optional<T> out;
    call([&](T v) { out = std::move(v); });
    EXPECT_FALSE(out) << "answered synchronously";
    q.runPending();
    EXPECT_TRUE(out);
    return std::move(*out);
  }
};

TEST_F(DesktopGameServiceTest, SignInIsKeptAcrossRunsAndSignOutEndsIt) {
  auto g = make();
  EXPECT_FALSE(g->isSignedIn());
  g->signOut();  // not signed in: fails
  g->signIn();
  q.runPending();
  EXPECT_EQ(events, (std::vector<E>{E::Initialised, E::SignOutFailed, E::SignInSucceeded}));
  auto next = make();  // a later run finds the player signed in
  EXPECT_TRUE(next->isSignedIn());
  auto p = await<Result<PlayerProfile>>([&](auto cb) { next->loadPlayer(cb); });
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p->displayName, "Player");
  next->signOut();
  q.runPending();
  EXPECT_EQ(events.back(), E::SignOutSucceeded);
  // The sign-out went through next, yet g reports it too, so the signed-in state cannot be private
  // to one object.
  EXPECT_FALSE(g->isSignedIn());
}

TEST_F(DesktopGameServiceTest, SavedGameRoundTrip) {
  auto g = make();
  g->signIn();
  q.runPending();
  // With nothing saved, the listing succeeds and is empty rather than failing.
  auto list = await<Result<std::vector<SavedGame>>>([&](auto cb) { g->listSavedGames(true, cb); });
  ASSERT_TRUE(list.ok());
  EXPECT_TRUE(list->empty());

  auto created =
      await<Result<SavedGame>>([&](auto cb) { g->createSavedGame("quillmereSaveFile", cb); });
  ASSERT_TRUE(created.ok());
  // Saving takes a whole SavedGame, so the test edits a copy of the created one and sends it back
  // under the same name.
  SavedGame s = *created;
  s.data = "{\"LearderValue\":\"3\"}";
  s.description = "Saved game of 1000";
  auto saved = await<SaveAnswer>([&](auto cb) { g->saveSavedGame(s, cb); });
  EXPECT_EQ(saved.result, SaveResult::Saved);

  list = await<Result<std::vector<SavedGame>>>([&](auto cb) { g->listSavedGames(true, cb); });
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].name, "quillmereSaveFile");
  EXPECT_EQ((*list)[0].description, "Saved game of 1000");
  EXPECT_TRUE((*list)[0].data.empty()) << "a listing carries no content";
  auto opened =
      await<Result<SavedGame>>([&](auto cb) { g->openSavedGame("quillmereSaveFile", cb); });
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(opened->data, s.data);
  // Creating an existing name opens it rather than wiping it.
  auto again =
      await<Result<SavedGame>>([&](auto cb) { g->createSavedGame("quillmereSaveFile", cb); });
  EXPECT_EQ(again->data, s.data);
}

TEST_F(DesktopGameServiceTest, RefusesBadNamesUnknownGamesAndSignedOutCalls) {
  auto g = make();
  auto r = await<Result<SavedGame>>([&](auto cb) { g->createSavedGame("save", cb); });
  EXPECT_FALSE(r.ok()) << "signed out";
  // Signed in first, so that the refusals below come from the names and not from the missing
  // sign-in.
  g->signIn();
  q.runPending();
  for (const std::string& bad :
       std::vector<std::string>{"", "../escape", "a/b", "dot.name", std::string(65, 'x')}) {
    auto c = await<Result<SavedGame>>([&](auto cb) { g->createSavedGame(bad, cb); });
    EXPECT_FALSE(c.ok()) << bad;
  }
  // Saving does not create a game: an unknown name answers Failed, and the open that follows
  // confirms nothing was stored.
  auto s = await<SaveAnswer>([&](auto cb) { g->saveSavedGame({"never", "", "x"}, cb); });
  EXPECT_EQ(s.result, SaveResult::Failed);
  auto o = await<Result<SavedGame>>([&](auto cb) { g->openSavedGame("never", cb); });
  EXPECT_FALSE(o.ok());
}

TEST_F(DesktopGameServiceTest, LeaderboardKeepsBestScore) {
  auto g = make();
  auto st = await<Status>([&](auto cb) { g->submitScore("board", 4, cb); });
  EXPECT_FALSE(st.ok()) << "signed out";
  g->signIn();
  q.runPending();
  // Each submission succeeds, even the 3 that does not beat 5, and the best score stays 5.
  for (int score : {0, 5, 3}) {
    EXPECT_TRUE(await<Status>([&](auto cb) { g->submitScore("board", score, cb); }).ok());
  }
  EXPECT_EQ(g->bestScore("board"), 5);
  // A board without scores gives nullopt, which keeps it distinct from a best score of 0.
  EXPECT_EQ(g->bestScore("other"), std::nullopt);
}

TEST(FakeGameService, ScriptsOutcomesAndHoldsCloud) {
  EventQueue q;
  ManualSchedule clock;
  FakeGameService g(q, clock.seam());
  std::vector<E> events;
  g.setListener([&](E e) { events.push_back(e); });
  // Both sign-ins are requested before the queue runs. The first drain delivers only the failure,
  // since the second outcome is not due until the clock has advanced 250.
  g.signIns.then(Outcome::fail()).then(Outcome::succeed(250));
  g.signIn();
  g.signIn();
  q.runPending();
  EXPECT_FALSE(g.isSignedIn());
  clock.advance(250);
  q.runPending();
  EXPECT_EQ(events, (std::vector<E>{E::SignInFailed, E::SignInSucceeded}));
  EXPECT_TRUE(g.isSignedIn());

  g.cloud.push_back({"quillmereSaveFile", "old", "{}"});
  // Scripts one outcome for two saves: the first meets the conflict, and the second falls back to
  // a normal save and replaces the data.
  g.saves.then(Outcome::conflict());
  std::vector<SaveResult> results;
  g.saveSavedGame({"quillmereSaveFile", "Saved game of 1000", "{\"a\":1}"},
                  [&](SaveAnswer a) { results.push_back(a.result); });
  g.saveSavedGame({"quillmereSaveFile", "Saved game of 1000", "{\"a\":2}"},
                  [&](SaveAnswer a) { results.push_back(a.result); });
  q.runPending();
  EXPECT_EQ(results, (std::vector<SaveResult>{SaveResult::Conflict, SaveResult::Saved}));
  EXPECT_EQ(g.cloud[0].data, "{\"a\":2}") << "a conflict leaves the cloud as it was";
  // The callback may be left out; the score is recorded all the same.
  g.submitScore("board", 7);
  q.runPending();
  ASSERT_EQ(g.submitted().size(), 1u);
  EXPECT_EQ(g.submitted()[0].score, 7);
  EXPECT_EQ(g.calls().back(), "submit score board 7");
}

}  // namespace
}  // namespace qm::services
