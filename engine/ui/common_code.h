#pragma once
// The UI module's bridge: one object for the app's run through which the in-game interface's
// buttons reach the shell. It holds the shell and the language the shell hands it; every handler
// acts on the episode loaded at the moment of the press, never on one it remembers.
#include <memory>
#include <string>

#include "runtime/display/clip.h"
#include "shell/episode_container.h"

namespace qm::engine {

class CommonCode : public Clip, public UiBridge {
 public:
  static constexpr const char* kBehaviour = "CommonCode";
  // The one instance for this display (created at the first call).
  static std::shared_ptr<CommonCode> getInstance(DisplayContext* ctx);
  void onConstructed() override;

  shell::AppShell* rootAccess = nullptr;
  std::string Language = "english";
  std::string Langstr;
  void attachShell(shell::AppShell& shell) override;

  void pauseGame();
  void gotostorefun();
  void gotowalkthrough();
  void funpuzzlevideo();
  void Contact();
  void funRateUs();
  void gotoshareGame();
  void GotoLevels();  // to "Title" (the names are swapped on purpose: saves read them so)
  void GotoHome();    // to "selectionLevel"
  void ResetGameFun();
  void Mlevelskipfun();
  void level_skipfun(bool granted);
  void bgmutefun();
  void effectmutefun();
  void outMenuClose();
  void langbtnfun();
  void coin();
  void ballhit();

  // A handler that calls one of the operations above on this bridge while it lives.
  Handler handler(void (CommonCode::*fn)());

 private:
  EpisodeContainer* episode() const;
  void click();
  void leave(bool levelVar, bool menuVar, bool reset);
};

}  // namespace qm::engine
