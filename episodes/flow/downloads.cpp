// Episodes after the packaged ones come from the episode host: on demand when one is started,
// ahead of time for the next one, from the selection's badges and in bulk. Every way shares one
// fetch per episode, and nothing reaches storage before it has been verified as that episode.
#include <algorithm>
#include <optional>
#include <string>

#include "episodes/flow/episode_flow.h"
#include "episodes/flow/flow_util.h"

namespace qm::flow {

namespace {

std::string moduleName(int episode) {
  return "QL_" + std::to_string(episode);
}

// The temporary a fetch writes before the pack is verified; one fetch per episode owns it.
std::string tempName(int episode) {
  return shell::AppShell::storedModuleName(episode) + ".download";
}

void toState(const ClipPtr& c, int state) {
  if (c) c->gotoAndStop(state);
}

// The two bars of the game page by the bytes arrived; an unknown total counts as 1.
void showProgress(shell::AppShell& sh, uint64_t loaded, uint64_t total) {
  const uint64_t t = total == 0 ? 1 : total;
  const uint64_t pct = std::min<uint64_t>(100, loaded * 100 / t);
  const int state = std::max<int>(1, static_cast<int>(pct));
  toState(sh.panel("LoaderBar3"), state);
  toState(sh.panel("board"), state);
}

}  // namespace

// ---- the shared fetch ----

uint64_t EpisodeFlow::fetchEpisode(AppShell& sh, int n, FetchProgress progress, FetchDone done) {
  const uint64_t ticket = nextTicket_++;
  auto& f = fetches_[n];
  const bool fresh = !f;
  if (fresh) {
    f = std::make_shared<EpisodeFetch>();
    f->episode = n;
  }
  f->waiters.push_back({ticket, std::move(progress), std::move(done)});
  if (fresh) startFetch(sh, f);
  return ticket;
}

void EpisodeFlow::leaveFetch(AppShell& sh, uint64_t ticket) {
  if (ticket == 0) return;
  for (auto it = fetches_.begin(); it != fetches_.end(); ++it) {
    auto& w = it->second->waiters;
    const auto before = w.size();
    w.erase(std::remove_if(w.begin(), w.end(), [&](const auto& x) { return x.ticket == ticket; }),
            w.end());
    if (w.size() == before) continue;
    if (w.empty()) {
      // Nobody wants it any more: nothing of it is written.
      sh.svc.http.cancel(it->second->request);
      (void)sh.svc.storage.remove(tempName(it->first));
      fetches_.erase(it);
    }
    return;
  }
}

void EpisodeFlow::startFetch(AppShell& sh, const std::shared_ptr<EpisodeFetch>& f) {
  const std::string base = f->fallback ? sh.new_srcUrl : sh.srcUrl;
  std::weak_ptr<EpisodeFetch> weak = f;
  WeakHandle alive = sh.handle();
  // Only the fetch still filed under its episode may act: one cancelled or replaced never does.
  auto current = [this, weak, alive]() -> std::shared_ptr<EpisodeFetch> {
    auto f = weak.lock();
    if (alive.expired() || !f) return nullptr;
    auto it = fetches_.find(f->episode);
    return it != fetches_.end() && it->second == f ? f : nullptr;
  };
  Handlers h;
  h.onProgress = [current](uint64_t loaded, uint64_t total) {
    auto f = current();
    if (!f) return;
    const auto waiters = f->waiters;
    for (const auto& w : waiters)
      if (w.progress) w.progress(loaded, total);
  };
  h.onComplete = [this, &sh, current](const Response& r) {
    if (auto f = current()) fetchAnswered(sh, f, r);
  };
  h.onError = [this, &sh, current](const std::string& message) {
    auto f = current();
    if (!f) return;
    sh.svc.player.context().report("flow: download of episode " + std::to_string(f->episode) +
                                   " failed: " + message);
    fetchEnded(sh, f, false);
  };
  f->request =
      sh.svc.http.get(base + AppShell::storedModuleName(f->episode), Request{}, std::move(h));
}

void EpisodeFlow::fetchAnswered(AppShell& sh, const std::shared_ptr<EpisodeFetch>& f,
                                const Response& r) {
  if (r.status == 404 && !f->fallback) {
    // Once per fetch: the same file from the fallback host.
    f->fallback = true;
    startFetch(sh, f);
    return;
  }
  if (r.status < 200 || r.status > 299) {
    sh.svc.player.context().report("flow: download of episode " + std::to_string(f->episode) +
                                   ": HTTP " + std::to_string(r.status));
    fetchEnded(sh, f, false);
    return;
  }
  fetchEnded(sh, f, storePack(sh, f->episode, r.body));
}

bool EpisodeFlow::storePack(AppShell& sh, int n, const std::vector<uint8_t>& bytes) {
  AppStorage& storage = sh.svc.storage;
  const std::string temp = tempName(n);
  if (auto s = storage.write(temp, bytes); !s) {
    sh.svc.player.context().report("flow: cannot write episode " + std::to_string(n) + ": " +
                                   s.error());
    (void)storage.remove(temp);
    return false;
  }
  // What is on disk is what gets checked: signature, every entry's hash and the module's name.
  auto written = storage.read(temp);
  Status ok =
      written ? sh.svc.modules.verify(*written, moduleName(n)) : Status::fail(written.error());
  // The version the verified pack itself carries is what was stored, whatever the list says.
  std::optional<int32_t> version;
  if (ok) {
    auto manifest = pack::readManifestUnverified(*written);
    if (manifest && manifest->version >= 0) version = manifest->version;
    if (!version) ok = Status::fail("its manifest names no version");
  }
  if (ok) ok = storage.rename(temp, AppShell::storedModuleName(n));
  if (!ok) {
    sh.svc.player.context().report("flow: episode " + std::to_string(n) +
                                   " was not stored: " + ok.error());
    (void)storage.remove(temp);
    return false;
  }
  recordVersion(sh, n, *version);
  return true;
}

void EpisodeFlow::fetchEnded(AppShell& sh, const std::shared_ptr<EpisodeFetch>& f, bool stored) {
  fetches_.erase(f->episode);
  // Only its own temporary: a good file stored by anyone stays.
  if (!stored) (void)sh.svc.storage.remove(tempName(f->episode));
  const bool byFallback = f->fallback;
  for (const auto& w : f->waiters)
    if (w.done) w.done(stored, byFallback);
}

void EpisodeFlow::recordVersion(AppShell& sh, int n, int32_t version) {
  // A stale pack recorded under the list's number would never be replaced; under its own, the
  // next start's check finds it older than the list and fetches it again.
  if (n < 1 || n > 25) return;
  sh.L[n] = version;
  sh.sharedobj3->set("L" + std::to_string(n), Value(sh.L[n]));
}

// ---- on demand ----

void EpisodeFlow::DownloadFile(AppShell& sh) {
  auto l = loader;
  if (!l) return;
  toState(sh.panel("LoaderBar3"), 1);
  toState(sh.panel("board"), 1);
  const int n = l->episode;
  std::weak_ptr<EpisodeLoader> weak = l;
  l->download = fetchEpisode(
      sh, n,
      [&sh, weak](uint64_t loaded, uint64_t total) {
        if (auto l = weak.lock(); l && !l->abandoned) showProgress(sh, loaded, total);
      },
      [this, &sh, weak, n](bool stored, bool byFallback) {
        auto l = weak.lock();
        if (!l || l->abandoned || l != loader) return;
        l->download = 0;
        if (!stored) return showDownloadError(sh);
        const std::string level = "Level" + std::to_string(n);
        if (byFallback) {
          sh.online().logGameCLOUDserver(sh, level);
        } else {
          sh.online().logGameVexoserver(sh, level);
        }
        strUrl = sh.svc.storage.pathOf(AppShell::storedModuleName(n));
        jusDisplay(sh);
      });
}

void EpisodeFlow::showDownloadError(AppShell& sh) {
  sh.svc.player.clearTimer(drive);
  drive = 0;
  for (const char* c : {"txtInfo1", "refresBtn", "LHomebtn"}) show(sh.panel(c), true);
  show(sh.panel("loadTxt"), false);
  if (ClipPtr b = sh.panel("refresBtn")) {
    b->off(EventType::Press, "refFun");
    b->on(EventType::Press, "refDownloadFun", [this, &sh](const Event&) { refDownloadFun(sh); });
  }
}

void EpisodeFlow::refDownloadFun(AppShell& sh) {
  sh.ClickSound();
  if (ClipPtr b = sh.panel("refresBtn")) b->off(EventType::Press, "refDownloadFun");
  // The episode host first again.
  DownloadFile(sh);
  for (const char* c : {"txtInfo1", "refresBtn", "LHomebtn"}) show(sh.panel(c), false);
  show(sh.panel("loadTxt"), true);
}

// ---- ahead of time ----

void EpisodeFlow::CheckNextlevelValidate(AppShell& sh) {
  const int k = sh.ssst + 1;
  nssst = k;
  if (k <= sh.offcount || k > sh.totalLevels) return;
  if (sh.svc.storage.exists(AppShell::storedModuleName(k))) return;
  if (fetching(k)) return;  // already on its way
  // It outlives the episode that started it; a failure leaves nothing and shows nothing.
  (void)fetchEpisode(
      sh, k,
      [this, &sh](uint64_t loaded, uint64_t total) {
        // Silent while an episode's own download shows its progress.
        if (!(loader && loader->download)) showProgress(sh, loaded, total);
      },
      nullptr);
}

}  // namespace qm::flow
