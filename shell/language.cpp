// The language panel on "LangBg", the continue button, and the in-game language request.
#include <array>
#include <string>

#include "shell/app_shell.h"

namespace qm::shell {

namespace {

// Panel order: the position is the button number, `Langstr` and `str3`; the key is `Language`
// and the state label of every localized text clip.
constexpr std::array<const char*, 27> LanguageArray = {
    "",         "english",    "arabic",   "french",    "german",    "greek",      "italian",
    "polish",   "portuguese", "russian",  "turkish",   "chineses",  "chineseT",   "danish",
    "japanese", "korean",     "malay",    "spanish",   "swedish",   "vietnamese", "dutch",
    "czech",    "hebrew",     "thailand", "hungarian", "indonesia", "hindi"};

constexpr int kLanguages = 26;

// The position a button's name ("l" followed by the number) stands for; 0 when none.
int positionOf(std::string_view name) {
  if (name.size() < 2 || name.front() != 'l') return 0;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9' || n > kLanguages) return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= kLanguages ? n : 0;
}

void toLanguage(const ClipPtr& clip, const std::string& key) {
  if (clip) clip->gotoAndStop(std::string_view(key));
}

// The texts buttons and states take from the content, in every clip that stays on the stage,
// follow the new language at once, as their owners' set-ups would move them.
void relocalizeContentTexts(Clip& clip) {
  clip.relocalizeText();
  for (const ClipPtr& c : clip.children()) relocalizeContentTexts(*c);
}

}  // namespace

std::string_view AppShell::languageKey(int n) {
  return n >= 1 && n <= kLanguages ? LanguageArray[static_cast<size_t>(n)] : "";
}

void AppShell::langBgSetup() {
  stop();
  if (auto r = panel("rewardPanel")) r->setVisible(false);
  online().outerfalse(*this);
  for (const char* p :
       {"download_popup", "nointernet_popup", "level_delete_popup", "level_load_popup"})
    if (auto c = panel(p)) c->setVisible(false);

  ClipPtr lmc = panel("Lmc");
  ClipPtr mc1 = panel("MC1");
  // A shown episode is drawn over the panel and takes the input, so Lmc stays below MC1.
  if (lmc && mc1 && indexOf(lmc.get()) > indexOf(mc1.get()))
    setChildIndex(lmc.get(), static_cast<size_t>(indexOf(mc1.get())));

  ClipPtr langPanel = getClass("languagepanel_mc1");
  if (!langPanel) return;
  langPanel->setName("languagepanel_mc1");
  if (lmc) lmc->addChild(langPanel);  // a panel of an earlier visit stays where it is
  languagePanel_ = langPanel;
  LanguageSelect(*langPanel);
  if (auto cont = langPanel->child("Titlecontinue"))
    cont->on(EventType::Press, "Titlecontinuefun1", [this](const Event&) { Titlecontinuefun1(); });
}

void AppShell::LanguageSelect(Clip& languagePanel) {
  std::weak_ptr<Clip> weakPanel = languagePanel.shared_from_this();
  for (int n = 1; n <= kLanguages; ++n) {
    ClipPtr b = languagePanel.child("l" + std::to_string(n));
    if (!b) continue;
    b->gotoAndStop(1);
    b->on(EventType::Click, "selectLanguageFun", [this, weakPanel](const Event& e) {
      ClipPtr p = weakPanel.lock();
      if (p && e.currentTarget) selectLanguageFun(*p, *e.currentTarget);
    });
  }
  // Before the first pick English is marked. A position that names no button marks English
  // too, as the language it falls back to.
  int marked = positionOf("l" + Langstr);
  if (auto b = languagePanel.child("l" + std::to_string(marked ? marked : 1))) b->gotoAndStop(2);
}

void AppShell::resetFrames(Clip& languagePanel) {
  for (int n = 1; n <= kLanguages; ++n)
    if (auto b = languagePanel.child("l" + std::to_string(n))) b->gotoAndStop(1);
}

void AppShell::selectLanguageFun(Clip& languagePanel, Clip& button) {
  const int n = positionOf(button.name());
  if (n == 0) return;
  Langstr = std::to_string(n);
  Language = std::string(languageKey(n));
  str3 = n;
  // Written to the file by the next save; the title saves on entry.
  sharedobj3->set("Language", Value(Language));
  sharedobj3->set("Langstr", Value(int32_t{n}));
  sharedobj3->set("str3", Value(int32_t{n}));
  btnSoundFun();
  resetFrames(languagePanel);
  button.gotoAndStop(2);
  // The panel's own texts switch at once; everything else when it is next built.
  toLanguage(languagePanel.child("lang_btn"), Language);
  toLanguage(languagePanel.child("_atext"), Language);
  toLanguage(languagePanel.find("Titlecontinue.txt1"), Language);
}

void AppShell::Titlecontinuefun1() {
  ClickSound();
  LangPanelSaw = true;
  sharedobj3->set("LangPanelSaw", Value(true));
  relocalizeContentTexts(*this);

  // Panels that stay on the stage are rebuilt through their reset states in the new language.
  for (const char* host : {"Hmc1", "Smc1"})  // the hint and skip-puzzle containers
    if (auto h = panel(host))
      if (auto c = h->childAt(0)) c->gotoAndStop(2);
  if (auto c = panel("exit_panel")) c->gotoAndStop(2);
  if (auto c = panel("Newspanel")) c->gotoAndStop(3);
  if (auto c = panel("rateuspanel")) c->gotoAndStop(7);
  toLanguage(find("popupMc1.txt"), Language);

  if (engine::EpisodeContainer* gc = gamecontainer()) {
    economy().LanSet(*this);
    ContactDetails();
    // The episode, drawn over the panel, takes the taps again.
    showEpisode(true);
    svc.sound.stopAll();
    flow().setCommonLanguage(*this);
    online().logLanguageEvent(*this, Language);
    gc->getAccess(*this, Language, walkNO);  // back through "empty" to "start"
    if (ClipPtr scene = gc->gameMc(); scene && scene->currentLabel() == "start") {
      toLanguage(scene->child("Ttxt1"), Language);
      flow().eneryadded(*this);
    }
    flow().levelplaycontxy(*this);
    // The shell stays on "LangBg": the episode covers the panel.
  } else {
    economy().LanSet(*this);
    online().langh(*this);
    ContactDetails();
    goTo("Title");
    if (!playertype && !adsshow) economy().playerfun(*this);
  }
  online().CheckNetBeforeSave(*this);
}

void AppShell::showEpisode(bool shown) {
  if (engine::EpisodeContainer* gc = gamecontainer()) gc->setVisible(shown);
  // The module's root too: drawn above the panel, its fill would cover it. Taps go to what shows.
  if (MainRefMc) {
    MainRefMc->setVisible(shown);
    MainRefMc->setSubtreeInput(shown);
  }
  ClipPtr p = languagePanel_.lock();
  if (ClipPtr close = p ? p->child("close_btn") : nullptr) close->setVisible(!shown);
}

void AppShell::main_langfun() {
  svc.sound.stopAll();
  // Only hidden: its clock, bindings and state wait for the continue button.
  engine::EpisodeContainer* gc = gamecontainer();
  if (gc) {
    langBefore_ = {Language, Langstr, str3, {}};
    for (const char* k : {"Language", "Langstr", "str3"})
      langBefore_.keys.emplace_back(k, sharedobj3->has(k) ? sharedobj3->get(k) : Value());
  }
  showEpisode(false);
  goTo("LangBg");
  // Opened over an episode, the panel can be left without a change, back to the game's menu.
  if (!gc) return;
  ClipPtr p = languagePanel_.lock();
  if (ClipPtr close = p ? p->child("close_btn") : nullptr) {
    close->setVisible(true);
    close->on(EventType::Press, "langBackFun", [this](const Event&) { langBackFun(); });
  }
}

bool AppShell::langBackFun() {
  engine::EpisodeContainer* gc = gamecontainer();
  if (screen() != kLangBg || !gc || gc->visible()) return false;
  ClickSound();
  // A pick made meanwhile is taken back: the language stays the one the episode shows.
  Language = langBefore_.language;
  Langstr = langBefore_.langstr;
  str3 = langBefore_.str3;
  for (const auto& [k, v] : langBefore_.keys) {
    if (v.isNull())
      sharedobj3->remove(k);
    else
      sharedobj3->set(k, v);
  }
  // Back on the game page, which is still built: its set-up would load the episode again.
  backToLoadedGame_ = true;
  goTo("game page");
  backToLoadedGame_ = false;
  showEpisode(true);
  if (bgsoundon) gc->gamesound();
  return true;
}

void AppShell::langfun() {
  main_langfun();
  ClickSound();
}

}  // namespace qm::shell
