#pragma once
// The episode flow: the selection pages, loading an episode module into a class domain of its
// own, handing it to its engine, and leaving it again. It is the shell's flow seam; the shell
// owns it for the life of the app.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/domain.h"
#include "runtime/modules/module_loader.h"
#include "shell/app_shell.h"

namespace qm::flow {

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
  void gamePageSetup(AppShell& sh) override;        // screen 13
  void selectionLevelSetup(AppShell& sh) override;  // screen 17
  void MainMenu(AppShell& sh) override;
  void eneryadded(AppShell& sh) override;
  void levelplaycontxy(AppShell& sh) override;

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
  // A badge tap: the single-episode download queue, which comes with downloads.
  virtual void Downloadlevelclicked1(AppShell&, int /*episode*/) {}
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

  // ---- hand-over and leaving ----
  bool nextBtnClick = false;
  void FileAfterloaded(AppShell& sh);
  void NextlevelFun(AppShell& sh);
  void ClearShar() {}

 private:
  void startLoad(AppShell& sh);
  void showLoadError(AppShell& sh);
  void retryLoad(AppShell& sh);
  void loadFinished(AppShell& sh, const std::shared_ptr<EpisodeLoader>& l, ClipPtr root);
  void abandonLoader();
};

}  // namespace qm::flow
