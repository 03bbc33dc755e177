// Game-service sign-in, the leaderboard and the sign-in prompts.
#include "online/online_services.h"

namespace qm::online {

using services::GameServiceEvent;
using services::ServiceAvailability;

namespace {

// Milliseconds between a confirmed sign-out and the sign-in that follows it.
constexpr int kResignInMs = 250;
constexpr double kToastSlideS = 0.5;
// In milliseconds, while the slide time above is in seconds: a toast takes 500 ms in, 1800 ms at
// rest and 500 ms out, 2.8 s altogether.
constexpr int kToastHoldMs = 1800;

// Shows one of the two buttons and hides the other. Without the settings panel the call has no
// effect and nothing is kept for later.
void setSettingsButtons(shell::AppShell& sh, bool signedIn) {
  ClipPtr p = sh.panel("settingPanels");
  if (!p) return;
  if (ClipPtr b = p->child("switchAcc")) b->setVisible(signedIn);
  if (ClipPtr b = p->child("gplayLogin")) b->setVisible(!signedIn);
}

}  // namespace

void OnlineServices::CheckPlayGamesServices(shell::AppShell& shell) {
  use(shell);
  // The flags start out as "not signed in"; signedInStep() turns the first two round once a
  // sign-in is known.
  isSignInFailed = true;
  isConnectedToGames = false;
  isAutoCheck = false;
  // The cloud sync's run state starts afresh with the game service.
  LoadAndSave = false;
  CloudLevelCount = CloudCoinCount = CloudKeyCount = 0;
  CloudOrLocal = 0;
  if (ClipPtr pop = shell.panel("loginpopup")) {
    pop->setVisible(false);
    if (ClipPtr b = pop->child("loginBtn"))
      b->on(EventType::Click, "login", [this](const Event&) { login(sh()); });
    if (ClipPtr b = pop->child("clbtn"))
      b->on(EventType::Click, "loginClose", [this](const Event&) {
        if (ClipPtr p = sh().panel("loginpopup")) p->setVisible(false);
        sh().ClickSound();
      });
  }
  // The popup's buttons are bound by now, but without a ready service no listener is set and the
  // client is not initialised.
  if (!playServicesReady()) return;
  // Set before initialise(), so an answer that comes during that call already has its handler.
  deps.games.setListener(guarded([this](GameServiceEvent e) { onGameServiceEvent(e); }));
  deps.games.initialise(true);
}

// True when sign-in can go ahead at once. Start-up and signIn() both ask here, so the resolution
// dialog can come up from either.
bool OnlineServices::playServicesReady() {
  services::GameService& games = deps.games;
  if (!games.clientAvailable()) return false;
  const ServiceAvailability a = games.checkAvailability();
  if (a == ServiceAvailability::Available) return true;
  // A problem the player can resolve gets the platform's dialog; either way, not now.
  if (a == ServiceAvailability::Resolvable) games.showResolutionDialog();
  return false;
}

void OnlineServices::onGameServiceEvent(GameServiceEvent e) {
  if (!shell_) return;
  switch (e) {
    case GameServiceEvent::Initialised:
      clientStarted = true;
      // The finding needs this launch counted, which "admob" does just after "ganalytics"; a
      // client that answers before then is looked at once "admob" has run.
      if (sh().screen() < shell::kAdmob) {
        findingDue_ = true;
        break;
      }
      startupFinding();
      break;
    case GameServiceEvent::SignInSucceeded:
      // A sign-in outcome counts once Initialised has set clientStarted. An earlier one is
      // dropped; startupFinding() asks the service for the state instead.
      if (clientStarted) signedInStep(true);
      break;
    case GameServiceEvent::SignInFailed:
      if (clientStarted) isSignInFailed = true;
      break;
    case GameServiceEvent::SignOutSucceeded:
      ShowNotiPop();
      isSignInFailed = true;
      // Signing out leads straight into a new sign-in, which makes signout() a switch of account.
      // The guard drops the wait if these services go first.
      sh().after(kResignInMs, guarded([this] { signIn(); }));
      setSettingsButtons(sh(), false);
      break;
    case GameServiceEvent::SignOutFailed:
      break;
  }
}

// Clears the flag before looking, so a deferred finding is not taken twice. Passing false leaves
// the login popup as it is and asks for no player profile.
void OnlineServices::startupFinding() {
  findingDue_ = false;
  if (sh().SessionNumber >= 1 && deps.games.isSignedIn()) signedInStep(false);
}

void OnlineServices::signedInStep(bool fromSignIn) {
  shell::AppShell& shell = sh();
  ShowNotiPop();
  isSignInFailed = false;
  isConnectedToGames = true;
  // One pass a run: logcheck is set before the sign-in test, so later sign-ins skip this block
  // whatever that test gave.
  if (!logcheck) {
    logcheck = true;
    if (isSignedIn(shell)) submitScore(shell);
  }
  setSettingsButtons(shell, true);
  if (fromSignIn && shell.screen() >= shell::kMaintitle)
    if (ClipPtr pop = shell.panel("loginpopup")) pop->setVisible(false);
  // CloudCheck1 goes into the saved record, so the automatic check belongs to the first sign-in on
  // that record, not to each launch. isAutoCheck is set before the call so that the check already
  // finds it true.
  if (!shell.CloudCheck1) {
    shell.CloudCheck1 = true;
    shell.sharedobj3->set("CloudCheck1", Value(true));
    isAutoCheck = true;
    CheckNetBeforeAutoSave();
  } else {
    isAutoCheck = false;
  }
  if (fromSignIn) deps.games.loadPlayer([](Result<services::PlayerProfile>) {});
}

bool OnlineServices::gameServiceSupported(shell::AppShell& shell) {
  use(shell);
  return deps.games.clientAvailable();
}

bool OnlineServices::isSignedIn(shell::AppShell& shell) {
  use(shell);
  return deps.games.clientAvailable() && deps.games.isSignedIn();
}

void OnlineServices::login(shell::AppShell& shell) {
  use(shell);
  signIn();
}

void OnlineServices::signIn() {
  // The outcome arrives later, as an event to onGameServiceEvent().
  if (playServicesReady()) deps.games.signIn();
}

void OnlineServices::signout(shell::AppShell& shell) {
  use(shell);
  if (!isSignedIn(shell)) {
    showLoginPopup();
    return;
  }
  deps.games.signOut();
}

void OnlineServices::showLoginPopup() {
  ClipPtr pop = sh().panel("loginpopup");
  if (!pop) return;
  pop->setVisible(true);
  sh().bringToFront(pop.get());
  for (const char* t : {"txt1", "txt2", "txt4", "loginBtn1.txt.txt3"})
    toLanguage(pop->find(t), sh().Language);
}

void OnlineServices::showLeaderBoard(shell::AppShell& shell) {
  use(shell);
  if (!isSignedIn(shell)) {
    shell.panelSoundFun();
    showLoginPopup();
    return;
  }
  deps.games.showLeaderboard(shell.setting("services.leaderboard_id"));
}

void OnlineServices::submitScore(shell::AppShell& shell) {
  use(shell);
  // Recorded before the sign-in test, so the value is kept even when nothing can be submitted.
  shell.sharedobj3->set("LearderValue", Value(std::to_string(shell.LearderValue)));
  // Nobody to submit for while signed out; a failed submission is ignored.
  if (!isSignedIn(shell) || !deps.games.leaderboardsAvailable()) return;
  deps.games.submitScore(shell.setting("services.leaderboard_id"), shell.LearderValue,
                         [](Status) {});
}

void OnlineServices::congLoginPrompt(shell::AppShell& shell, int episode) {
  use(shell);
  if (!deps.games.clientAvailable() || isSignedIn(shell)) return;
  // Prompts at these episodes alone: finishing 9 while signed out brings up the popup, 10 does
  // not.
  for (int n : {3, 9, 13, 17, 21, 24})
    if (episode == n) return showLoginPopup();
}

void OnlineServices::ShowNotiPop() {
  slideToast("RS_POP", toastRestY_);
}

void OnlineServices::ShowCloudRefusedPop() {
  if (ClipPtr toast = sh().panel("CR_POP")) toLanguage(toast->child("txt"), sh().Language);
  slideToast("CR_POP", refusedRestY_);
}

// A toast: in from above the top edge, a pause, and back up.
void OnlineServices::slideToast(const char* name, std::optional<double>& restY) {
  ClipPtr toast = sh().panel(name);
  if (!toast) return;
  // The layout's position is read at the first showing and kept. By the next one the toast may be
  // parked above the edge or still sliding, and its y would be the wrong place to rest.
  if (!restY) restY = toast->y();
  const double rest = *restY;
  // A toast 60 high starts and ends at y -70, ten units clear of the edge.
  const double out = -toast->height() - 10;
  Tweens& tweens = sh().svc.player.tweens();
  // Moved out before it is made visible, or it would flash at its old place.
  toast->setY(out);
  toast->setVisible(true);
  sh().bringToFront(toast.get());
  // The waiting steps hold the clip weakly: if the panel goes during the pause, the chain ends
  // there.
  std::weak_ptr<Clip> weak = toast;
  tweens.start(toast, TweenProp::Y, rest, kToastSlideS, Ease::QuadOut, [this, weak, out] {
    sh().after(kToastHoldMs, [this, weak, out] {
      ClipPtr t = weak.lock();
      if (!t) return;
      sh().svc.player.tweens().start(t, TweenProp::Y, out, kToastSlideS, Ease::QuadIn, [weak] {
        if (ClipPtr c = weak.lock()) c->setVisible(false);
      });
    });
  });
}

}  // namespace qm::online
