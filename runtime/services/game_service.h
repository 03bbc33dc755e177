#pragma once
// The game-service client: sign-in, the player's profile, a leaderboard and saved games in the
// player's account. Requests answer through their callbacks; sign-in state changes arrive as
// events. Both are posted to the game's queue.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/result.h"
#include "runtime/services/async.h"
#include "runtime/services/blob_store.h"
#include "runtime/services/scripting.h"

namespace qm::services {

enum class ServiceAvailability { Available, Resolvable, Unavailable };

enum class GameServiceEvent {
  Initialised,
  SignInSucceeded,
  SignInFailed,
  SignOutSucceeded,
  SignOutFailed
};
using GameServiceListener = std::function<void(GameServiceEvent)>;

struct PlayerProfile {
  std::string id;
  std::string displayName;
};

struct SavedGame {
  std::string name;
  std::string description;
  std::string data;  // the bytes; empty in a listing
};

enum class SaveResult { Saved, Failed, Conflict };
struct SaveAnswer {
  SaveResult result = SaveResult::Saved;
  std::string error;
};

class GameService {
 public:
  virtual ~GameService() = default;

  // Whether this platform has a game-service client at all.
  virtual bool clientAvailable() const = 0;
  virtual ServiceAvailability checkAvailability() = 0;
  // The platform's dialog for a problem the user can resolve.
  virtual void showResolutionDialog() = 0;
  virtual void initialise(bool savedGamesEnabled) = 0;  // -> Initialised
  virtual void setListener(GameServiceListener listener) = 0;

  virtual bool isSignedIn() const = 0;
  virtual void signIn() = 0;   // -> SignInSucceeded | SignInFailed
  virtual void signOut() = 0;  // -> SignOutSucceeded | SignOutFailed
  virtual void loadPlayer(std::function<void(Result<PlayerProfile>)> done) = 0;

  virtual bool leaderboardsAvailable() const = 0;
  virtual void submitScore(const std::string& leaderboardId, std::int64_t score,
                           std::function<void(Status)> done = {}) = 0;
  virtual void showLeaderboard(const std::string& leaderboardId) = 0;

  virtual bool savedGamesAvailable() const = 0;
  // bypassCache asks the service itself rather than the client's copy.
  virtual void listSavedGames(bool bypassCache,
                              std::function<void(Result<std::vector<SavedGame>>)> done) = 0;
  virtual void openSavedGame(const std::string& name,
                             std::function<void(Result<SavedGame>)> done) = 0;
  // Creates an empty saved game, or opens the one of that name.
  virtual void createSavedGame(const std::string& name,
                               std::function<void(Result<SavedGame>)> done) = 0;
  // Writes data and description. A conflict is reported, not resolved.
  virtual void saveSavedGame(const SavedGame& game, std::function<void(SaveAnswer)> done) = 0;
};

// Saved-game names become file names on the desktop, so they are kept to [A-Za-z0-9_-], 1..64.
bool validSavedGameName(const std::string& name);

// Desktop: a local profile whose sign-in state is kept in the store, saved games as files under
// "gameservice/saves/", best scores in "gameservice/leaderboards.json".
class DesktopGameService final : public GameService {
 public:
  DesktopGameService(EventQueue& queue, BlobStore& store, PlayerProfile profile);

  bool clientAvailable() const override { return true; }
  ServiceAvailability checkAvailability() override { return ServiceAvailability::Available; }
  void showResolutionDialog() override {}
  void initialise(bool savedGamesEnabled) override;
  void setListener(GameServiceListener listener) override { listener_ = std::move(listener); }
  bool isSignedIn() const override;
  void signIn() override;
  void signOut() override;
  void loadPlayer(std::function<void(Result<PlayerProfile>)> done) override;
  bool leaderboardsAvailable() const override { return true; }
  void submitScore(const std::string& leaderboardId, std::int64_t score,
                   std::function<void(Status)> done = {}) override;
  // There is no leaderboard screen on the desktop; the front end may show one from bestScore().
  void showLeaderboard(const std::string&) override {}
  bool savedGamesAvailable() const override { return savedGames_; }
  void listSavedGames(bool bypassCache,
                      std::function<void(Result<std::vector<SavedGame>>)> done) override;
  void openSavedGame(const std::string& name, std::function<void(Result<SavedGame>)> done) override;
  void createSavedGame(const std::string& name,
                       std::function<void(Result<SavedGame>)> done) override;
  void saveSavedGame(const SavedGame& game, std::function<void(SaveAnswer)> done) override;

  std::optional<std::int64_t> bestScore(const std::string& leaderboardId) const;

 private:
  Status setSignedIn(bool on);
  Result<std::vector<SavedGame>> readIndex() const;
  Status writeIndex(const std::vector<SavedGame>& index);
  void emit(GameServiceEvent e) { notify(listener_, e); }

  Poster poster_;
  BlobStore& store_;
  PlayerProfile profile_;
  GameServiceListener listener_;
  bool savedGames_ = false;
};

// Test double: scripts per request kind, an in-memory cloud, and a record of calls.
class FakeGameService final : public GameService {
 public:
  explicit FakeGameService(EventQueue& queue, Schedule schedule = {});

  bool client = true;
  ServiceAvailability availability = ServiceAvailability::Available;
  bool signedIn = false;
  bool leaderboards = true;
  bool savedGames = true;
  PlayerProfile profile{"fake-player", "Fake Player"};
  OutcomeScript signIns, signOuts, players, scores, lists, opens, creates, saves;
  std::vector<SavedGame> cloud;  // what the account holds

  struct Score {
    std::string leaderboardId;
    std::int64_t score;
  };
  const std::vector<Score>& submitted() const { return submitted_; }
  const std::vector<std::string>& calls() const { return calls_; }
  int resolutionDialogs() const { return resolutionDialogs_; }

  bool clientAvailable() const override { return client; }
  ServiceAvailability checkAvailability() override;
  void showResolutionDialog() override { ++resolutionDialogs_; }
  void initialise(bool savedGamesEnabled) override;
  void setListener(GameServiceListener listener) override { listener_ = std::move(listener); }
  bool isSignedIn() const override { return signedIn; }
  void signIn() override;
  void signOut() override;
  void loadPlayer(std::function<void(Result<PlayerProfile>)> done) override;
  bool leaderboardsAvailable() const override { return leaderboards; }
  void submitScore(const std::string& leaderboardId, std::int64_t score,
                   std::function<void(Status)> done = {}) override;
  void showLeaderboard(const std::string& leaderboardId) override;
  bool savedGamesAvailable() const override { return savedGames; }
  void listSavedGames(bool bypassCache,
                      std::function<void(Result<std::vector<SavedGame>>)> done) override;
  void openSavedGame(const std::string& name, std::function<void(Result<SavedGame>)> done) override;
  void createSavedGame(const std::string& name,
                       std::function<void(Result<SavedGame>)> done) override;
  void saveSavedGame(const SavedGame& game, std::function<void(SaveAnswer)> done) override;

 private:
  SavedGame* find(const std::string& name);
  Poster poster_;
  GameServiceListener listener_;
  std::vector<Score> submitted_;
  std::vector<std::string> calls_;
  int resolutionDialogs_ = 0;
};

}  // namespace qm::services
