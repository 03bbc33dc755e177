/*
 * Sets up the UI module's clips: binds their buttons to the bridge and fills labels, switches and
 * layouts from the values held at that moment. The title page starts from its construction; the
 * other clip classes here wait for named hooks, returning true for a hook they handle and false
 * otherwise. They reach the shell through the bridge, and whatever needs the shell is skipped
 * while none is attached. registerUiBehaviours ties the classes to the names the content uses.
 */
#include "engine/ui/ui_clips.h"

#include "engine/ui/common_code.h"
#include "shell/app_shell.h"

namespace qm::engine {

const PriceTier& priceTier(int completed) {
  static const PriceTier tiers[3] = {{"-10", 1, "-5", "-10", "-5"},
                                     {"-20", 1, "-5", "-20", "-10"},
                                     {"-40", 2, "-10", "-40", "-20"}};
  // The higher limit is tested first: 7 fails the test for 10, passes the one for 5 and takes the
  // middle row, so its walkthrough label is "-20". The table is static, so the returned reference
  // stays valid.
  return tiers[completed >= 10 ? 2 : completed >= 5 ? 1 : 0];
}

int nameBoxState(const std::string& language) {
  // The match is exact, so "English" with a capital would fall through to 1.
  if (language == "english") return 2;
  if (language == "thailand") return 3;
  return 1;
}

namespace {

// Base of the UI clips: the bridge and, through it, the shell.
class UiClip : public Clip {
 protected:
  // Looked up on each call, which creates the bridge if the display has none, so the result is not
  // null. The shell behind it can still be null.
  std::shared_ptr<CommonCode> bridge() const { return CommonCode::getInstance(context()); }
  shell::AppShell* shell() const { return bridge()->rootAccess; }
  // An empty path binds the clip itself, and a path that finds nothing is skipped, so one binding
  // list can serve layouts lacking some buttons. The listener's name is "bridge." plus id, such as
  // "bridge.pauseGame".
  void bindBridge(std::string_view path, void (CommonCode::*fn)(), std::string_view id) {
    if (ClipPtr c = path.empty() ? std::static_pointer_cast<Clip>(shared_from_this()) : find(path))
      c->on(EventType::Press, "bridge." + std::string(id), bridge()->handler(fn));
  }
  // Help is free for a beginner in an episode that offers beginner help.
  bool beginnerFree() const {
    const EpisodeContainer* e = shell() ? shell()->gamecontainer() : nullptr;
    // A non-null e means the shell was found, so it is used here without another test.
    return e && shell()->BiginnerPlayer && e->offersBeginnerHelp();
  }
};

// The in-game bar.
class GamePlayBar : public UiClip {
 public:
  bool onHook(std::string_view hook, Clip&) override {
    if (hook != "uiSetup") return false;
    stop();
    bindBridge("store", &CommonCode::gotostorefun, "gotostorefun");
    bindBridge("walk_btn", &CommonCode::gotowalkthrough, "gotowalkthrough");
    // Both hint clips are set explicitly because a cached clip can pass through this set-up again.
    with("s_hint", [](Clip& c) { c.setVisible(true); });
    if (ClipPtr v = find("video_hint")) v->setVisible(false);
    bindBridge("pause_btn", &CommonCode::pauseGame, "pauseGame");
    if (shell()) {
      // LearderValue serves as the count of completed episodes: at 12 the walkthrough label reads
      // "-40" and the badge goes to state 2.
      const PriceTier& t = priceTier(shell()->LearderValue);
      if (ClipPtr l = find("walk_btn.txt.txt")) l->setText(t.walkthrough);
      if (ClipPtr b = find("hint2.hint_btn")) {
        b->gotoAndStop(t.hintBadgeState);
        // The badge is hidden while help is free, though its state is set all the same.
        b->setVisible(!beginnerFree());
      }
    }
    return true;
  }
};

// The in-game menu.
class GameMenu : public UiClip {
 public:
  bool onHook(std::string_view hook, Clip&) override {
    if (hook != "uiSetup") return false;
    stop();
    using C = CommonCode;
    // Each child's name doubles as its listener id. gHome_btn calls GotoLevels and gLevel_btn
    // calls GotoHome: the pairs look crossed, but GotoLevels is the one that leads to the title.
    const std::pair<const char*, void (C::*)()> binds[] = {
        {"grate_btn", &C::funRateUs},     {"gHome_btn", &C::GotoLevels},
        {"gLevel_btn", &C::GotoHome},     {"gcontactbtn", &C::Contact},
        {"gskip_btn", &C::Mlevelskipfun}, {"gbtnMute", &C::bgmutefun},
        {"gbtnMute1", &C::effectmutefun}, {"Earn_btn", &C::gotostorefun},
        {"cbtn", &C::outMenuClose},       {"ResetBtn", &C::ResetGameFun},
        {"sharebtn", &C::gotoshareGame}};
    for (const auto& [name, fn] : binds) bindBridge(name, fn, name);
    if (shell()) {
      // The bridge's mute operations read these states to decide which way to flip, so they must
      // agree with the shell's flags: 1 for on, 2 for off.
      if (ClipPtr m = child("gbtnMute")) m->gotoAndStop(shell()->bgsoundon ? 1 : 2);
      if (ClipPtr e = child("gbtnMute1")) e->gotoAndStop(shell()->effctsound ? 1 : 2);
    }
    return true;
  }
};

// The puzzle bar.
class PuzzleBar : public UiClip {
 public:
  bool onHook(std::string_view hook, Clip&) override {
    if (hook != "uiSetup") return false;
    stop();
    bindBridge("videobtn", &CommonCode::funpuzzlevideo, "funpuzzlevideo");
    // The hook counts as handled without a shell; only the labels are left as they are.
    if (!shell()) return true;
    const PriceTier& t = priceTier(shell()->LearderValue);
    // Free help makes the price texts transparent instead of removing them. They are filled in
    // either way: with 3 episodes completed they are "-5", "-10" and "-5".
    const double alpha = beginnerFree() ? 0 : 1;
    const std::pair<const char*, const char*> labels[] = {{"hint_btn.txt.txt", t.puzzleHint},
                                                          {"skipbtn.txt.txt", t.puzzleSkip},
                                                          {"videobtn.txt.txt", t.puzzleVideo}};
    for (const auto& [path, text] : labels)
      if (ClipPtr l = find(path)) {
        l->setText(text);
        l->setAlpha(alpha);
      }
    return true;
  }
};

// The congratulation clip: its promotion box and contact button.
class CongClip : public UiClip {
 public:
  bool onHook(std::string_view hook, Clip&) override {
    if (hook != "uiSetup") return false;
    shell::AppShell* sh = shell();
    ClipPtr box = child("promo_mc");
    if (sh && box) {
      // Returns the box to its first state before choosing, so a repeated set-up does not start
      // from the promotion state.
      box->gotoAndStop(1);
      // Both the flag and the loader are needed; with either missing, the box stays at state 1 and
      // gets the offline button.
      if (sh->promoLoaded && sh->exitPromoLoader) {
        box->gotoAndStop(2);
        sh->showPromoModule(*box, 275, 171);
        if (ClipPtr h = box->child("pro_heading")) {
          h->gotoAndStop(sh->promocategory);
          if (ClipPtr t = h->child("catagory_text")) t->gotoAndStop(std::string_view(sh->Language));
        }
        // Clears the other three flags so that, of these four, only congrate_promo is set when
        // TonewPromotion runs.
        sh->pause_promo = sh->deactivate_promo = sh->Exit_promo = false;
        sh->congrate_promo = true;
        sh->online().TonewPromotion(*sh);
      } else {
        if (ClipPtr b = box->child("Gplay_btn"))
          b->on(EventType::Press, "offlineGplay_btn_clicked",
                [sh](const Event&) { sh->online().offlineGplay_btn_clicked(*sh); });
        if (ClipPtr t = box->child("catagory_text")) t->gotoAndStop(std::string_view(sh->Language));
      }
    }
    // Bound outside the shell test, because the bridge checks for a shell at the press itself.
    bindBridge("gcontactbtn", &CommonCode::Contact, "Contact");
    stop();
    return true;
  }
};

// The episode's title page: the shell wires its Play and Continue once it shows.
class TitlePage : public UiClip {
 public:
  void onConstructed() override {
    // At the next frame, so that only a title page that stays on screen asks for it.
    std::weak_ptr<Clip> weak = weak_from_this();
    // The script holds the page weakly, so a page destroyed before the frame comes makes no call.
    bindScript(1, [weak] {
      auto self = std::static_pointer_cast<TitlePage>(weak.lock());
      if (self && self->shell()) self->shell()->flow().eneryadded(*self->shell());
    });
  }
};

// Item-name boxes: the layout for the bridge's language (their reset state re-runs this).
class NameBox : public UiClip {
 public:
  bool onHook(std::string_view hook, Clip&) override {
    if (hook != "langLayout") return false;
    stop();
    const int s = nameBoxState(bridge()->Language);
    // State 1 is where this hook runs, so other languages stay put; jumping there again would only
    // ask for the same set-up.
    if (s != 1) gotoAndStop(s);
    return true;
  }
};

// The level-complete clip, on its third state: the loaded episode completes.
class LevelComplete : public UiClip {
 public:
  bool onHook(std::string_view hook, Clip&) override {
    if (hook != "levelCompDone") return false;
    stop();
    if (shell())
      if (EpisodeContainer* gc = shell()->gamecontainer()) {
        // removel runs before the scene is fetched and sent to "cong", the label a granted level
        // skip also jumps to.
        gc->removel();
        if (ClipPtr scene = gc->gameMc()) scene->gotoAndStop(std::string_view("cong"));
      }
    return true;
  }
};

// Small clips inside the larger ones: icons bound to the bridge, the episode number, sounds.
class BridgeIcon : public UiClip {
 public:
  bool onHook(std::string_view hook, Clip& from) override {
    // The comma operator makes the call first and then returns true. The empty path binds the icon
    // itself.
    if (hook == "bindLanguage") return bindBridge("", &CommonCode::langbtnfun, "langbtnfun"), true;
    if (hook == "bindHome") return bindBridge("", &CommonCode::GotoLevels, "GotoLevels"), true;
    if (hook == "bindCoins") return bindBridge("", &CommonCode::gotostorefun, "gotostorefun"), true;
    if (hook == "coinSound") return bridge()->coin(), true;
    if (hook == "chestSound") return bridge()->ballhit(), true;
    if (hook == "episodeNumber") {
      if (shell())
        for (const char* n : {"txt", "ltxt"})
          if (ClipPtr t = child(n)) t->setText(std::to_string(shell()->ssst));
      return true;
    }
    return false;
  }
};

}  // namespace

void registerUiBehaviours(BehaviourRegistry& r) {
  r.add<GamePlayBar>("MfGamePlayUI");
  r.add<GameMenu>("setting_mc");
  r.add<PuzzleBar>("puzzle_design");
  r.add<CongClip>("MfgameCong");
  r.add<TitlePage>("MtitileMc");
  r.add<NameBox>("NameBox");
  r.add<LevelComplete>("level_comp1");
  r.add<BridgeIcon>("BridgeIcon");
  // Makes the module's root clip a CommonCode, whose onConstructed then enters it as the display's
  // bridge if none is alive.
  r.add<CommonCode>(CommonCode::kBehaviour);  // the module's root clip
}

}  // namespace qm::engine
