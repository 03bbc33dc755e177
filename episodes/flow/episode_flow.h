#pragma once
// The episode flow: the selection pages, loading an episode module into a class domain of its
// own, handing it to its engine, and leaving it again. It is the shell's flow seam; the shell
// owns it for the life of the app.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/domain.h"
#include "runtime/modules/module_loader.h"
#include "shell/app_shell.h"

namespace qm::flow {

// One fetch of one episode's pack, shared by everyone who wants that episode now: the episode
// host first, the fallback host once after a 404. Its state is its own; the pack is written to
// a temporary file, verified as module "QL_<n>" and only then renamed into place.
struct EpisodeFetch {
  struct Waiter {
    uint64_t ticket = 0;
    std::function<void(uint64_t loaded, uint64_t total)> progress;
    std::function<void(bool stored, bool byFallback)> done;
  };
  int episode = 0;
  bool fallback = false;  // the episode host answered 404: this fetch asks the fallback host
  RequestId request = 0;
  std::vector<Waiter> waiters;
};

// One load of an episode module into a child domain. A new entry or home abandons it: its
// completion then unloads what it made and hands nothing over.
struct EpisodeLoader {
  int episode = 0;
  std::shared_ptr<ClassDomain> domain;  // the module's domain once a load has begun
  bool abandoned = false;
  bool stored = false;  // from app storage (else packaged with the app)
  // Completion and error handlers of the current load; the first attempt's serve the retry.
  std::function<void(ClipPtr root)> onComplete;
  std::function<void(const std::string&)> onError;
  uint64_t download = 0;  // the on-demand download this load waits for (a fetch ticket)
  // Disposes everything the module made and drops its classes.
  void unload();
};

class EpisodeFlow : public shell::FlowSeam {
 public:
  using AppShell = shell::AppShell;
  // How a module file is loaded into a domain: the runtime's loader, replaceable by tests that
  // need a slow or failing load.
  using LoadModule = std::function<void(const std::string& path, const std::string& module,
                                        std::shared_ptr<ClassDomain> into, ModuleLoader::Done)>;

  // ---- the shell's seam ----
  void gamePageSetup(AppShell& sh) override;  // screen 13
  void gamePageOverLoadedGame(AppShell& sh) override;
  void selectionLevelSetup(AppShell& sh) override;  // screen 17
  void MainMenu(AppShell& sh) override;
  void eneryadded(AppShell& sh) override;
  void levelplaycontxy(AppShell& sh) override;
  void setCommonLanguage(AppShell& sh) override;

  // ---- selection pages ----
  static constexpr int kPages = 4;  // three of tiles, one of links
  std::array<int, kPages> Level1{0, 1, 11, 21}, Level2{0, 10, 20, 25};  // by page, from 1
  int st = 0;                                                           // the tile last tapped
  bool enterFileST = false;  // the selection was entered once
  ClipPtr levePanel;         // the panel of the current visit
  ClipPtr levels() const;    // its `levels`
  ClipPtr lpan() const;      // its page clip
  void goTotalLevel(AppShell& sh);
  void levelCheck_fun2(AppShell& sh);
  void pageSetup(AppShell& sh, int page);
  void nextPage(AppShell& sh);
  void prevPage(AppShell& sh);
  void linkss(AppShell& sh, int link);  // 1 to 3
  void onSlideChange(AppShell& sh, int episode);
  void LoadCheck1(AppShell& sh);
  void LoadCheck2(AppShell& sh);
  // The locked-episode panel opened `episode` for keys: picked, recorded as played, loaded.
  void openLockedEpisode(AppShell& sh, int episode) override {
    st = episode;
    LoadCheck2(sh);
  }
  void levelinitialState(AppShell& sh);  // the download badges of the page shown
  void SimpleDemo1(AppShell& sh);
  void onclcikHomebtn2(AppShell& sh);
  // The in-game reset's replay: the left episode's saved record emptied and stored.
  void FromccodeNplayagnfn(AppShell& sh);

  // ---- loading ----
  std::string urlstr;  // the packaged module, for episodes up to offcount
  std::string strUrl;  // the address the loader loads from
  std::shared_ptr<ClassDomain> AD;
  std::shared_ptr<EpisodeLoader> loader;
  TimerId drive = 0;  // the weak-connection notice
  RecordRef obj;      // handed to the episode, never read
  LoadModule loadModule;
  static constexpr int kWeakMs = 30000;
  static constexpr int kHomeDelayMs = 500;
  void GameLoadfun1(AppShell& sh);
  void GameLoadfun(AppShell& sh);
  void CreateStoreFun(AppShell& sh);
  void CheckFileValidate(AppShell& sh);
  void Llod(AppShell& sh);
  void jusDisplay(AppShell& sh);
  void LHomebtn_fun(AppShell& sh);
  // A new instance of a class of the loaded episode's domain, else of the shell's.
  ClipPtr getClass1(AppShell& sh, std::string_view name);
  // The module's root clip: the module's class of its own name ("QL_1" in "QL_1").
  static Result<ClipPtr> buildRoot(ClassDomain& domain, const std::string& module);

  // ---- downloads (downloads.cpp) ----
  using FetchProgress = std::function<void(uint64_t loaded, uint64_t total)>;
  using FetchDone = std::function<void(bool stored, bool byFallback)>;
  // Fetches and stores episode n's pack, or joins the fetch of it already in flight. `done` runs
  // once, unless the ticket is given back first (leaveFetch); a fetch nobody waits for any more is
  // cancelled and writes nothing.
  uint64_t fetchEpisode(AppShell& sh, int n, FetchProgress progress, FetchDone done);
  void leaveFetch(AppShell& sh, uint64_t ticket);
  bool fetching(int n) const { return fetches_.count(n) > 0; }
  // The stored file's version: the one its pack carries.
  void recordVersion(AppShell& sh, int n, int32_t version);
  void DownloadFile(AppShell& sh);  // the on-demand download of the episode being started
  void refDownloadFun(AppShell& sh);
  void CheckNextlevelValidate(AppShell& sh);  // the pre-fetch of the next episode
  int nssst = 0;

  // ---- download queue and deletion (queue.cpp) ----
  int d_level_num = 0, str_num = 0;
  uint64_t queueTicket = 0;  // the queue head's fetch
  void Downloadlevelclicked1(AppShell& sh, int episode);
  void Downloadlevelclicked(AppShell& sh);
  void nointernet_popup_show(AppShell& sh) override;
  void level_load_popupshow(AppShell& sh);
  void level_delete_popupshow(AppShell& sh);
  void level_download_check(AppShell& sh);
  void level_download_init(AppShell& sh) override;
  void stateChange(AppShell& sh);
  void Deletelevel(AppShell& sh, int n);
  void Deleteleve2(AppShell& sh, int n);
  void DeleteFileCheck(AppShell& sh, int current);
  ClipPtr badge(int n) const;

  // ---- bulk download (bulk.cpp) ----
  // Groups of the pop-up's rows: 1 is offcount + 1 to 10, 2 is 11-15, 3 is 16-20, 4 is 21-25.
  static int groupFirst(const AppShell& sh, int group);
  static int groupLast(int group);
  static constexpr int kGroups = 4;
  int page_num = 1, starting_point = 1, ending_point = 1;
  bool bulk_delete = false;
  int bulk_delete_num = 0;
  std::vector<int> downloadQueArray;  // queued groups; the first is running or to be resumed
  bool downloadproceesing = false;
  int download_limit = 0, download_count = 0, end_limit = 0;
  uint64_t bulkTicket = 0;  // the group's request now out
  ClipPtr downloadPopup(AppShell& sh) const { return sh.panel("download_popup"); }
  void Downloadlevelpopup(AppShell& sh) override;
  void resetBulkDownload(AppShell& sh) override;
  void Downloadpop_visible(AppShell& sh);
  void level_download_checks(AppShell& sh);  // counts the four groups, then the rows
  void level_loader_check(AppShell& sh);
  void Bulk_Downloadinit(AppShell& sh, int group);
  void Bulk_level_download_init(AppShell& sh);
  void bulk_levelDownload_Direction(AppShell& sh);
  void Bulk_deleteinit(AppShell& sh, int group);
  void bulkDeleteGroup(AppShell& sh, int group);
  void chk_box_clicked(AppShell& sh);
  void Downloadlevelpopup_close(AppShell& sh);
  void setRow(AppShell& sh, int row, int state);

  // ---- completion and the congratulation screen (completion.cpp) ----
  void ClearShar(AppShell&) override {}
  void cloudFun(AppShell&, int) override {}
  void shared_object(AppShell& sh, int episode, int score) override;
  int timeCount = 0;  // the finished play's seconds
  int coinspent = 0;  // the finished episode's spent coins, for its chest
  int numRewards = 0;
  void starcountfun(AppShell& sh);
  void promouter(AppShell& sh, int score);
  int NumofRewardsGiven(AppShell& sh, int spent);
  void congpanstop(AppShell& sh);
  void rewardvisible(AppShell& sh);
  void Rewardcoinshow(AppShell& sh);
  void EndReward(AppShell& sh);
  void calimclosefun(AppShell& sh);
  void NcoinanimStop(AppShell& sh);
  void starnewfun(AppShell& sh);
  void starStep(AppShell& sh, const std::string& label);  // star1fun1 .. star1fun7
  void congpanelvisible(AppShell& sh);
  void Nxtadd(AppShell& sh);
  void Home_btnCong(AppShell& sh);
  void Nplayagnfn(AppShell& sh);
  void newpromocongfun(AppShell& sh);
  ClipPtr cong(AppShell& sh) const;  // the loaded episode's congratulation clip
  // Whole seconds as the congratulation screen shows them: "1:05", "62:05", "00:00".
  static std::string timeText(int seconds);
  // The score the screen shows for the stars earned (a skipped play shows "0").
  static int shownScore(int stars, int score);

  // ---- hand-over and leaving ----
  bool nextBtnClick = false;
  void FileAfterloaded(AppShell& sh);
  void NextlevelFun(AppShell& sh);

 private:
  // The loading view hidden, the banner area covered after episode 1: the game page as it
  // stands once an episode shows.
  void loadingViewGivesWay(AppShell& sh);
  void startFetch(AppShell& sh, const std::shared_ptr<EpisodeFetch>& f);
  void fetchAnswered(AppShell& sh, const std::shared_ptr<EpisodeFetch>& f, const Response& r);
  void fetchEnded(AppShell& sh, const std::shared_ptr<EpisodeFetch>& f, bool stored);
  bool storePack(AppShell& sh, int n, const std::vector<uint8_t>& bytes);
  void showDownloadError(AppShell& sh);
  void removeFromQueue(AppShell& sh, int n);
  std::map<int, std::shared_ptr<EpisodeFetch>> fetches_;
  uint64_t nextTicket_ = 1;
  void startLoad(AppShell& sh);
  void showLoadError(AppShell& sh);
  void retryLoad(AppShell& sh);
  void loadFinished(AppShell& sh, const std::shared_ptr<EpisodeLoader>& l, ClipPtr root);
  void abandonLoader(AppShell& sh);
};

}  // namespace qm::flow
