/*
 * Runs the player's sign-in, scores and saved games, once on local files and once as a scripted
 * fake. The desktop service does its work on the store during the call, then posts the finished
 * answer to the game's queue. It keeps sign-in state, best scores and the saved-game index as
 * JSON, with each game's data in a file of its own; the index decides which games exist. The fake
 * logs each request, draws its scripted outcome at once, and mostly applies the effect when the
 * answer is delivered.
 */
#include "runtime/services/game_service.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace qm::services {

namespace {
constexpr const char* kAccountFile = "gameservice/account.json";
constexpr const char* kIndexFile = "gameservice/saves/index.json";
constexpr const char* kBoardsFile = "gameservice/leaderboards.json";
// The name goes into the path unchecked, so callers pass only names that validSavedGameName
// accepted or that were found in the index, which readIndex filters by the same rule.
std::string dataFile(const std::string& name) {
  return "gameservice/saves/" + name + ".data";
}

// Three cases stay distinct for the callers: a missing file gives an empty object, a failed read
// gives null, and malformed text gives a discarded value, which is neither object nor array.
nlohmann::json readJson(const BlobStore& store, const std::string& path) {
  if (!store.exists(path)) return nlohmann::json::object();
  auto text = store.read(path);
  if (!text) return nullptr;
  return nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
}
}  // namespace

// Allows 1 to 64 ASCII letters, digits, '_' and '-'. With no '/' or '.' possible, a name stays one
// plain path segment: "slot_1" passes, "slot 1" and "a/b" do not.
bool validSavedGameName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

DesktopGameService::DesktopGameService(EventQueue& queue, BlobStore& store, PlayerProfile profile)
    : poster_(queue), store_(store), profile_(std::move(profile)) {}

void DesktopGameService::initialise(bool savedGamesEnabled) {
  // Set before the event is posted; listing, opening, creating and saving all fail while this is
  // false.
  savedGames_ = savedGamesEnabled;
  poster_.post([this] { emit(GameServiceEvent::Initialised); });
}

// Reads the store on every call instead of caching, so the state lasts as long as the stored file.
// A missing or malformed file means signed out.
bool DesktopGameService::isSignedIn() const {
  nlohmann::json j = readJson(store_, kAccountFile);
  return j.is_object() && j.value("signedIn", false);
}

Status DesktopGameService::setSignedIn(bool on) {
  return store_.write(kAccountFile, nlohmann::json{{"signedIn", on}}.dump());
}

void DesktopGameService::signIn() {
  // The new state is stored before the event is posted, so a listener that asks isSignedIn() sees
  // it already changed.
  bool ok = setSignedIn(true).ok();
  poster_.post([this, ok] {
    emit(ok ? GameServiceEvent::SignInSucceeded : GameServiceEvent::SignInFailed);
  });
}

void DesktopGameService::signOut() {
  // Signing out while signed out writes nothing and reports SignOutFailed.
  bool ok = isSignedIn() && setSignedIn(false).ok();
  poster_.post([this, ok] {
    emit(ok ? GameServiceEvent::SignOutSucceeded : GameServiceEvent::SignOutFailed);
  });
}

void DesktopGameService::loadPlayer(std::function<void(Result<PlayerProfile>)> done) {
  // Settled at the time of the call; signing out before the answer is delivered does not change
  // it.
  Result<PlayerProfile> r =
      isSignedIn() ? Result<PlayerProfile>(profile_) : Result<PlayerProfile>::fail("not signed in");
  poster_.post([done, r] {
    if (done) done(r);
  });
}

std::optional<std::int64_t> DesktopGameService::bestScore(const std::string& leaderboardId) const {
  nlohmann::json j = readJson(store_, kBoardsFile);
  // The contains test must come before the index operator, which would otherwise add a null entry
  // for an unknown board. A value that is not an integer counts as no score.
  if (!j.is_object() || !j.contains(leaderboardId) || !j[leaderboardId].is_number_integer()) {
    return std::nullopt;
  }
  return j[leaderboardId].get<std::int64_t>();
}

void DesktopGameService::submitScore(const std::string& leaderboardId, std::int64_t score,
                                     std::function<void(Status)> done) {
  Status s = okStatus();
  if (!isSignedIn()) {
    s = Status::fail("not signed in");
  } else {
    nlohmann::json j = readJson(store_, kBoardsFile);
    // Assigning a key to a discarded parse result throws, so anything other than an object is
    // replaced with an empty one first.
    if (!j.is_object()) j = nlohmann::json::object();
    // A leaderboard keeps the player's best score.
    auto best = bestScore(leaderboardId);
    // With a best of 500, submitting 400 or 500 writes nothing and still succeeds, while 600 is
    // stored. A first score is stored whatever its value, negative ones included.
    if (!best || score > *best) {
      j[leaderboardId] = score;
      s = store_.write(kBoardsFile, j.dump());
    }
  }
  poster_.post([done, s] {
    if (done) done(s);
  });
}

Result<std::vector<SavedGame>> DesktopGameService::readIndex() const {
  nlohmann::json j = readJson(store_, kIndexFile);
  if (j.is_object() && j.empty()) return std::vector<SavedGame>{};  // no index yet
  // Null and discarded values end here. Reporting them as an error, not as an empty list, stops
  // create and save from writing a new index over one they could not read.
  if (!j.is_array()) return Result<std::vector<SavedGame>>::fail("saved-game index unreadable");
  std::vector<SavedGame> out;
  for (const auto& e : j) {
    // Malformed entries are skipped, not fatal. Since create and save write back what was read
    // here, the next index write drops them for good.
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
    SavedGame g;
    g.name = e["name"].get<std::string>();
    if (e.contains("description") && e["description"].is_string()) {
      g.description = e["description"].get<std::string>();
    }
    // Names from the file are checked as strictly as new ones, because dataFile() builds paths
    // from them.
    if (validSavedGameName(g.name)) out.push_back(std::move(g));
  }
  return out;
}

// Stores name and description only; the data member is left out and has to be written to
// dataFile() separately.
Status DesktopGameService::writeIndex(const std::vector<SavedGame>& index) {
  nlohmann::json j = nlohmann::json::array();
  for (const auto& g : index) j.push_back({{"name", g.name}, {"description", g.description}});
  // By default dump throws on invalid UTF-8, which a description from the game could hold; here
  // such bytes are replaced.
  return store_.write(kIndexFile, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The cache flag has no effect, as each list is read from the store. Listed games carry no data;
// openSavedGame fetches that.
void DesktopGameService::listSavedGames(bool,
                                        std::function<void(Result<std::vector<SavedGame>>)> done) {
  Result<std::vector<SavedGame>> r = Result<std::vector<SavedGame>>::fail("not signed in");
  if (!savedGames_) {
    r = Result<std::vector<SavedGame>>::fail("saved games not enabled");
  } else if (isSignedIn()) {
    r = readIndex();
  }
  poster_.post([done, r] {
    if (done) done(r);
  });
}

void DesktopGameService::openSavedGame(const std::string& name,
                                       std::function<void(Result<SavedGame>)> done) {
  // This answer stands when no entry matches and also when the index could not be read.
  Result<SavedGame> r = Result<SavedGame>::fail("no saved game " + name);
  auto index = readIndex();
  if (!savedGames_ || !isSignedIn()) {
    r = Result<SavedGame>::fail("not signed in");
  } else if (index) {
    for (const auto& g : *index) {
      if (g.name != name) continue;
      SavedGame out = g;
      // A listed game without a data file still opens, with empty data; only a file that exists
      // but cannot be read is an error.
      if (store_.exists(dataFile(name))) {
        auto data = store_.read(dataFile(name));
        if (!data) {
          r = Result<SavedGame>::fail(data.error());
          break;
        }
        out.data = *data;
      }
      r = out;
      break;
    }
  }
  poster_.post([done, r] {
    if (done) done(r);
  });
}

void DesktopGameService::createSavedGame(const std::string& name,
                                         std::function<void(Result<SavedGame>)> done) {
  if (!validSavedGameName(name) || !savedGames_ || !isSignedIn()) {
    poster_.post([done, name] {
      if (done) done(Result<SavedGame>::fail("cannot create saved game " + name));
    });
    return;
  }
  auto index = readIndex();
  if (index) {
    bool known = std::any_of(index->begin(), index->end(),
                             [&](const SavedGame& g) { return g.name == name; });
    // Creating a name that is already listed opens that game, so its description and data survive
    // and done is called once, by openSavedGame.
    if (known) {
      openSavedGame(name, std::move(done));
      return;
    }
    index->push_back(SavedGame{name, {}, {}});
  }
  Result<SavedGame> r = Result<SavedGame>::fail(index ? "" : index.error());
  if (index) {
    // The index goes first. Should the data write then fail, the caller gets the error but the
    // game stays listed, and a later create takes the open path above.
    Status s = writeIndex(*index);
    if (s) s = store_.write(dataFile(name), "");
    r = s ? Result<SavedGame>(SavedGame{name, {}, {}}) : Result<SavedGame>::fail(s.error());
  }
  poster_.post([done, r] {
    if (done) done(r);
  });
}

// Updates only games already in the index, so createSavedGame has to come first; an unknown name
// is answered with Failed. This service never answers Conflict.
void DesktopGameService::saveSavedGame(const SavedGame& game,
                                       std::function<void(SaveAnswer)> done) {
  SaveAnswer a{SaveResult::Failed, "no saved game " + game.name};
  auto index = readIndex();
  if (!savedGames_ || !isSignedIn()) {
    a.error = "not signed in";
  } else if (index) {
    auto it = std::find_if(index->begin(), index->end(),
                           [&](const SavedGame& g) { return g.name == game.name; });
    if (it != index->end()) {
      it->description = game.description;
      // Data goes before the index, so when the data write fails the stored description stays as
      // it was.
      Status s = store_.write(dataFile(game.name), game.data);
      if (s) s = writeIndex(*index);
      a = s ? SaveAnswer{SaveResult::Saved, {}} : SaveAnswer{SaveResult::Failed, s.error()};
    }
  }
  poster_.post([done, a] {
    if (done) done(a);
  });
}

// ---- fake ----

FakeGameService::FakeGameService(EventQueue& queue, Schedule schedule)
    : poster_(queue, std::move(schedule)) {}

ServiceAvailability FakeGameService::checkAvailability() {
  calls_.push_back("check availability");
  return availability;
}

void FakeGameService::initialise(bool savedGamesEnabled) {
  calls_.push_back(savedGamesEnabled ? "initialise with saved games" : "initialise");
  // Posted without a delay, even when the fake was given a schedule.
  poster_.post([this] { notify(listener_, GameServiceEvent::Initialised); });
}

void FakeGameService::signIn() {
  calls_.push_back("sign in");
  // Drawn now but applied on delivery: until the delay has passed, signedIn keeps its old value.
  Outcome o = signIns.next();
  poster_.after(o.delayMs, [this, o] {
    // Changed before the listener runs, so the listener sees the new state.
    if (o.ok()) signedIn = true;
    notify(listener_, o.ok() ? GameServiceEvent::SignInSucceeded : GameServiceEvent::SignInFailed);
  });
}

void FakeGameService::signOut() {
  calls_.push_back("sign out");
  Outcome o = signOuts.next();
  poster_.after(o.delayMs, [this, o] {
    if (o.ok()) signedIn = false;
    notify(listener_,
           o.ok() ? GameServiceEvent::SignOutSucceeded : GameServiceEvent::SignOutFailed);
  });
}

void FakeGameService::loadPlayer(std::function<void(Result<PlayerProfile>)> done) {
  calls_.push_back("load player");
  Outcome o = players.next();
  poster_.after(o.delayMs, [this, o, done] {
    if (!done) return;
    // The profile is read on delivery, so a test may still change it after the request.
    done(o.ok() ? Result<PlayerProfile>(profile) : Result<PlayerProfile>::fail(o.error));
  });
}

void FakeGameService::submitScore(const std::string& leaderboardId, std::int64_t score,
                                  std::function<void(Status)> done) {
  calls_.push_back("submit score " + leaderboardId + " " + std::to_string(score));
  Outcome o = scores.next();
  // Recorded at the call, ahead of the answer, and only when the scripted outcome is a success.
  if (o.ok()) submitted_.push_back({leaderboardId, score});
  poster_.after(o.delayMs, [o, done] {
    if (done) done(o.ok() ? okStatus() : Status::fail(o.error));
  });
}

void FakeGameService::showLeaderboard(const std::string& leaderboardId) {
  calls_.push_back("show leaderboard " + leaderboardId);
}

// Returns the first match, or null. The pointer goes into cloud and is invalid once cloud grows,
// so callers look it up again instead of keeping it.
SavedGame* FakeGameService::find(const std::string& name) {
  for (auto& g : cloud) {
    if (g.name == name) return &g;
  }
  return nullptr;
}

void FakeGameService::listSavedGames(bool bypassCache,
                                     std::function<void(Result<std::vector<SavedGame>>)> done) {
  calls_.push_back(bypassCache ? "list saved games (no cache)" : "list saved games");
  Outcome o = lists.next();
  poster_.after(o.delayMs, [this, o, done] {
    if (!done) return;
    if (!o.ok()) return done(Result<std::vector<SavedGame>>::fail(o.error));
    // Copied on delivery, so games added or removed during the delay count. Clearing the data
    // leaves name and description, as in the desktop list.
    std::vector<SavedGame> out = cloud;
    for (auto& g : out) g.data.clear();
    done(out);
  });
}

void FakeGameService::openSavedGame(const std::string& name,
                                    std::function<void(Result<SavedGame>)> done) {
  calls_.push_back("open " + name);
  Outcome o = opens.next();
  poster_.after(o.delayMs, [this, o, name, done] {
    if (!done) return;
    // Looked up on delivery: a successful outcome still fails if the game is not in cloud by then.
    SavedGame* g = find(name);
    if (!o.ok() || !g)
      return done(Result<SavedGame>::fail(o.ok() ? "no such saved game" : o.error));
    done(*g);
  });
}

void FakeGameService::createSavedGame(const std::string& name,
                                      std::function<void(Result<SavedGame>)> done) {
  calls_.push_back("create " + name);
  Outcome o = creates.next();
  poster_.after(o.delayMs, [this, o, name, done] {
    // Runs even without a callback. An existing game is left alone and returned with its data, and
    // the lookup below cannot be null after a success.
    if (o.ok() && !find(name)) cloud.push_back(SavedGame{name, {}, {}});
    if (!done) return;
    done(o.ok() ? Result<SavedGame>(*find(name)) : Result<SavedGame>::fail(o.error));
  });
}

void FakeGameService::saveSavedGame(const SavedGame& game, std::function<void(SaveAnswer)> done) {
  calls_.push_back("save " + game.name + " \"" + game.description + "\"");
  Outcome o = saves.next();
  // Holds its own copy of the game, so the caller may change or drop theirs before the answer is
  // due.
  poster_.after(o.delayMs, [this, o, game, done] {
    SaveAnswer a{SaveResult::Saved, {}};
    // Tested first so that a scripted conflict is reported as Conflict rather than as a plain
    // failure; cloud stays unchanged in both cases.
    if (o.kind == Outcome::Kind::Conflict) {
      a = {SaveResult::Conflict, o.error};
    } else if (!o.ok()) {
      a = {SaveResult::Failed, o.error};
    } else if (SavedGame* g = find(game.name)) {
      *g = game;
    } else {
      a = {SaveResult::Failed, "no such saved game"};
    }
    if (done) done(a);
  });
}

}  // namespace qm::services
