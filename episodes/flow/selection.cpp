// The episode selection: three pages of tiles and a page of links to other games. The panel is
// made anew on every entry; the tiles of the page shown are laid over the page's grid from one
// tile class and one badge class.
#include <charconv>
#include <string>

#include "episodes/flow/episode_flow.h"
#include "episodes/flow/flow_util.h"

namespace qm::flow {

namespace {

constexpr int kColumns = 5, kRows = 2;
constexpr double kBadgeGap = 4;

// "L12" and "d12" give 12; anything else 0.
int numberAfterFirst(std::string_view name) {
  // The first character is skipped without a look, so the caller tests the letter itself. The
  // digits must reach the end of the name: "L12x" parses 12, stops at x and gives 0.
  if (name.size() < 2) return 0;
  int n = 0;
  auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
  return ec == std::errc() && p == name.data() + name.size() ? n : 0;
}

bool isTileName(std::string_view name) {
  return (name.starts_with('L') || name.starts_with('d')) && numberAfterFirst(name) > 0;
}

}  // namespace

ClipPtr EpisodeFlow::levels() const {
  return levePanel ? levePanel->child("levels") : nullptr;
}

ClipPtr EpisodeFlow::lpan() const {
  ClipPtr l = levels();
  return l ? l->child("lpan") : nullptr;
}

// Builds the selection on each entry. The steps depend on their order: levels() finds nothing
// until levePanel is set, and the page bounds and the open list must be filled before goTotalLevel
// draws the tiles from them. Without the panel or its levels child it stops early, and a pending
// reset stays pending.
void EpisodeFlow::selectionLevelSetup(AppShell& sh) {
  // 1.
  if (auto r = sh.panel("rewardPanel")) r->setVisible(false);
  sh.online().outerfalse(sh);

  // 2. A new panel; the one of an earlier visit goes.
  ClipPtr holder = sh.panel("mMc2");
  if (holder) {
    while (holder->numChildren() > 0) holder->childAt(0)->removeFromParent();
  }
  levePanel = sh.getClass("level_mc");
  if (!levePanel) return;
  levePanel->setName("levePanel");
  if (ClipPtr l = levels()) l->gotoAndStop(1);
  if (holder) holder->addChild(levePanel);
  sh.updateCoins1();

  // 3.
  ClipPtr l = levels();
  if (!l) return;
  onTap(l->child("home"), "onclcikHomebtn2", [this, &sh] { onclcikHomebtn2(sh); });
  onTap(l->child("stmc"), "onclcikmcearn", [&sh] {
    sh.LevelID = 0;
    sh.economy().earnCoins(sh, 0);
  });
  onTap(l->child("stmc1"), "onclcikmcearn11", [&sh] {
    sh.LevelID = 0;
    sh.economy().earnCoins(sh, 2);
  });

  // 4.
  sh.MainStorage();
  sh.updateCoins();
  enterFileST = true;

  // 5.
  if (ClipPtr b = sh.panel("downlolad_btn")) {
    sh.bringToFront(b.get());  // over the page panel, which fills the screen
    onTap(b, "Downloadlevelpopup", [&sh] { sh.flow().Downloadlevelpopup(sh); });
    toLanguage(b->child("offlinemode"), sh.Language);
  }

  // 6. Episode 1 is always open.
  Level1 = {0, 1, 11, 21};
  // Both tables are indexed by page number, with slot 0 as filler: page 2 runs from 11 to 20, and
  // page 3 fills only the first row of the grid. The queue's stateChange uses them too.
  Level2 = {0, 10, 20, 25};
  addOnce(sh, sh.RarrWaitingRemove, "RarrWaitingRemove", 1);
  addOnce(sh, sh.LevelOpenedArr2, "LevelOpenedArr2", 1);
  sh.MainStorage();

  // 7.
  for (const char* n : {"newsbtn", "news_base"})
    if (auto c = l->child(n)) c->setVisible(sh.LearderValue >= 3);
  onTap(l->child("newsbtn"), "onclicknews", [&sh] { sh.onclicknews(); });

  // 8.
  onTap(l->child("mailkzr"), "EmailKzr", [&sh] { sh.EmailKzr(); });
  onTap(l->child("fbkzr"), "FbKzr", [&sh] { sh.FbKzr(); });
  onTap(l->child("instakzr"), "InstaKzr", [&sh] { sh.InstaKzr(); });
  onTap(l->child("tweetkzr"), "TweetKzr", [&sh] { sh.TweetKzr(); });
  onTap(l->child("watsappkzr"), "WappFKzr1", [&sh] { sh.WappFKzr1(); });
  onTap(l->child("sharebtn"), "shareGameFun", [&sh] { sh.shareGameFun(); });
  onTap(l->child("contactbtn"), "ContactFun1", [&sh] { sh.ContactFun1(); });
  sh.updateCoins1();

  // 9. The same badge as the title's.
  if (ClipPtr exm = l->child("exm")) {
    const bool shown = sh.newsBadgeShown();
    exm->setVisible(shown);
    if (!shown) exm->gotoAndStop(1);
  }

  // Category marks of the selection, written once; nothing reads them back.
  if (!sh.sharedobj3->has("catlevlId1"))
    for (const char* k : {"catlevlId1", "catlevlId2", "catlevlId3"})
      sh.sharedobj3->set(k, Value(1));

  // 10.
  SimpleDemo1(sh);
  goTotalLevel(sh);

  // 11. The in-game reset comes through here: the same episode again from its beginning.
  if (sh.ResetClicked) {
    // The reset comes before the load, and the flag is cleared before the load too, so a later
    // visit to the selection does not restart the episode.
    FromccodeNplayagnfn(sh);
    sh.ResetClicked = false;
    GameLoadfun1(sh);
  }
}

void EpisodeFlow::SimpleDemo1(AppShell& sh) {
  ClipPtr l = levels();
  if (!l) return;
  if (ClipPtr heading = l->child("Lmtxt")) {
    heading->gotoAndStop(1);
    toLanguage(heading->child("txt1"), sh.Language);
  }
  toLanguage(l->child("txt"), sh.Language);
  toLanguage(l->child("txt1"), sh.Language);
}

// Opens the page that holds ssst: with 14 only page 2 fits, as 11 <= 14 <= 20. Page 1 stays when
// lastEntryNo is 0 or no range holds the episode.
void EpisodeFlow::goTotalLevel(AppShell& sh) {
  ClipPtr pages = lpan();
  if (!pages) return;
  pages->gotoAndStop(1);
  if (sh.lastEntryNo != 0) {
    for (int p = 1; p <= 3; ++p)
      if (Level1[p] <= sh.ssst && sh.ssst <= Level2[p]) pages->gotoAndStop(p);
  }
  levelCheck_fun2(sh);
}

// Draws the page that the lpan clip's state names, so callers set that state first. It can run
// again on a page already drawn: tiles are found by name and kept, and their states and taps are
// set anew.
void EpisodeFlow::levelCheck_fun2(AppShell& sh) {
  ClipPtr pages = lpan();
  if (!pages) return;
  const int p = pages->state();
  if (p < 1 || p > 3) return;
  const int first = Level1[p], last = Level2[p];

  // Tiles of another page go; those of this page are made where missing.
  for (size_t i = pages->numChildren(); i-- > 0;) {
    // Walking down from the end keeps the remaining indexes valid when a child is removed.
    ClipPtr c = pages->childAt(i);
    if (!isTileName(c->name())) continue;
    const int n = numberAfterFirst(c->name());
    if (n < first || n > last) c->removeFromParent();
  }
  ClipPtr grid = pages->child("grid");
  const double gx = grid ? grid->x() : 0, gy = grid ? grid->y() : 0;
  const double cellW = (grid ? grid->width() : 600) / kColumns;
  const double cellH = (grid ? grid->height() : 260) / kRows;

  for (int n = first; n <= last; ++n) {
    const std::string tileName = "L" + std::to_string(n), badgeName = "d" + std::to_string(n);
    ClipPtr tile = pages->child(tileName);
    ClipPtr badge = pages->child(badgeName);
    if (!tile) tile = sh.getClass("level_tile");
    if (!badge) badge = sh.getClass("level_badge");
    if (!tile || !badge) return;
    // Only a newly made tile lacks a parent and needs placing. On page 2 episode 17 has k = 6, so
    // column 1 and row 1, both counted from 0.
    if (!tile->parent()) {
      const int k = n - first;
      const double cx = gx + (k % kColumns) * cellW, cy = gy + (k / kColumns) * cellH;
      const double blockH = tile->height() + kBadgeGap + badge->height();
      tile->setName(tileName);
      tile->setPosition(cx + (cellW - tile->width()) / 2, cy + (cellH - blockH) / 2);
      badge->setName(badgeName);
      badge->setPosition(cx + (cellW - badge->width()) / 2, tile->y() + tile->height() + kBadgeGap);
      pages->addChild(tile);
      pages->addChild(badge);
    }

    // 1. to 4.: a later test wins.
    tile->gotoAndStop(1);
    if (AppShell::arrayHolds(sh.LevelOpenedArr2, n)) tile->gotoAndStop(2);
    if (AppShell::arrayHolds(sh.PlayingLevel, n)) {
      tile->gotoAndStop(5);
      // LoadCheck1 looks at LevelOpenedArr2 alone, so an episode found in PlayingLevel is entered
      // there too; otherwise its tap would lead to the locked panel.
      addOnce(sh, sh.LevelOpenedArr2, "LevelOpenedArr2", n);
    }
    if (sh.sharedobj.data->get("Game" + std::to_string(n)).toBool()) {
      tile->gotoAndStop(3);
      addOnce(sh, sh.LevelOpenedArr2, "LevelOpenedArr2", n);
    }
    // 5.
    onTap(tile, "onSlideChange", [this, &sh, n] { onSlideChange(sh, n); });
    onTap(badge, "downloadLevelFun", [this, &sh, n] { Downloadlevelclicked1(sh, n); });
    // 6.
    sh.pageNumber = p;
    // 8.
    if (ClipPtr num = tile->child("Lnum")) num->gotoAndStop(n);
  }
  // This comes after the loop because it looks the badges up by name and takes the page from
  // sh.pageNumber, which the loop sets.
  levelinitialState(sh);
  // 7. Both page buttons on every page: next and previous wrap around.
  onTap(pages->child("btn1"), "nextPage", [this, &sh] { nextPage(sh); });
  onTap(pages->child("btn2"), "prevPage", [this, &sh] { prevPage(sh); });
}

// Sets the badges of the current page afresh, the last matching test winning: 1 offered, 2 queued,
// 3 stored, 4 comes with the game. Unlike stateChange it starts from 1, which is how a badge goes
// back after a failed download, and it takes 3 from the stored file, not from the completed list.
void EpisodeFlow::levelinitialState(AppShell& sh) {
  ClipPtr pages = lpan();
  if (!pages) return;
  const int p = sh.pageNumber;
  if (p < 1 || p > 3) return;
  for (int n = Level1[p]; n <= Level2[p]; ++n) {
    ClipPtr badge = pages->child("d" + std::to_string(n));
    if (!badge) continue;
    badge->gotoAndStop(1);
    if (AppShell::arrayHolds(sh.download_progressArr, n) &&
        !AppShell::arrayHolds(sh.download_completedArr, n))
      badge->gotoAndStop(2);
    if (n > sh.offcount && sh.svc.storage.exists(AppShell::storedModuleName(n)))
      badge->gotoAndStop(3);
    if (n <= sh.offcount) badge->gotoAndStop(4);
  }
}

void EpisodeFlow::pageSetup(AppShell& sh, int page) {
  ClipPtr pages = lpan();
  ClipPtr l = levels();
  if (!pages || !l) return;
  // levelCheck_fun2 reads the page from this state, so it is set before that call.
  pages->gotoAndStop(page);
  // On the links page this number is past 3, which makes stateChange and levelinitialState leave
  // the badges alone while a download goes on.
  sh.pageNumber = page;
  sh.sharedobj3->set("TLevelSelectNO", Value(page));
  ClipPtr heading = l->child("Lmtxt");
  if (page <= 3) {
    if (heading) {
      heading->gotoAndStop(1);
      toLanguage(heading->child("txt1"), sh.Language);
    }
    levelCheck_fun2(sh);
    return;
  }
  // The links page has no tiles.
  for (size_t i = pages->numChildren(); i-- > 0;)
    if (isTileName(pages->childAt(i)->name())) pages->childAt(i)->removeFromParent();
  if (heading) {
    heading->gotoAndStop(2);
    toLanguage(heading->child("txt2"), sh.Language);
  }
  for (int k = 1; k <= 3; ++k) {
    const std::string m = "m" + std::to_string(k);
    toLanguage(pages->find(m + ".s" + std::to_string(k) + ".txt1"), sh.Language);
    onTap(pages->child(m), "linkss", [this, &sh, k] { linkss(sh, k); });
  }
  onTap(pages->child("btn1"), "nextPage", [this, &sh] { nextPage(sh); });
  onTap(pages->child("btn2"), "prevPage", [this, &sh] { prevPage(sh); });
}

void EpisodeFlow::nextPage(AppShell& sh) {
  ClipPtr pages = lpan();
  if (!pages) return;
  sh.btnSoundFun();
  const int page = pages->state() >= kPages ? 1 : pages->state() + 1;
  sh.Playsound("levelmove");
  pageSetup(sh, page);
}

void EpisodeFlow::prevPage(AppShell& sh) {
  ClipPtr pages = lpan();
  if (!pages) return;
  sh.btnSoundFun();
  const int page = pages->state() <= 1 ? kPages : pages->state() - 1;
  sh.Playsound("levelmove");
  pageSetup(sh, page);
}

void EpisodeFlow::linkss(AppShell& sh, int link) {
  (void)sh.svc.links.openUrl(sh.setting("selection.link." + std::to_string(link)));
  sh.ClickSound();
}

// st holds the tapped episode until LoadCheck1 has decided between playing it and the locked
// panel; both ways then copy it to ssst and save that.
void EpisodeFlow::onSlideChange(AppShell& sh, int episode) {
  sh.btnSoundFun();
  st = episode;
  LoadCheck1(sh);
}

void EpisodeFlow::LoadCheck1(AppShell& sh) {
  if (AppShell::arrayHolds(sh.LevelOpenedArr2, st)) {
    LoadCheck2(sh);
    return;
  }
  // Locked: only the panel, which opens `ssst` for keys.
  sh.ssst = st;
  sh.sharedobj3->set("ssst", Value(sh.ssst));
  if (ClipPtr locked = sh.panel("cantUse_Panel")) {
    locked->gotoAndStop(3);
    locked->setVisible(true);
    sh.bringToFront(locked.get());
  }
  sh.economy().cantUsefun(sh);
}

// ssst is set and saved before the load. Entering the episode in PlayingLevel makes its tile show
// state 5 at the next drawing, unless its Game value is true, which gives 3.
void EpisodeFlow::LoadCheck2(AppShell& sh) {
  sh.ssst = st;
  sh.sharedobj3->set("ssst", Value(sh.ssst));
  sh.MainStorage();
  addOnce(sh, sh.PlayingLevel, "PlayingLevel", st);
  sh.MainStorage();
  GameLoadfun1(sh);
}

void EpisodeFlow::onclcikHomebtn2(AppShell& sh) {
  sh.ClickSound();
  // The panel is taken from its parent while the reference still exists, so the reset comes
  // second. After it levels, lpan and badge give null, and a download that ends on another screen
  // finds no badge to change.
  if (levePanel) levePanel->removeFromParent();
  levePanel.reset();
  sh.goTo("Title");
}

// Restarts the record of episode ssst. A loaded container is reset and has its record cleared;
// without one a fresh record goes into Game and storage. With nextstop set nothing happens.
void EpisodeFlow::FromccodeNplayagnfn(AppShell& sh) {
  if (sh.nextstop) return;
  sh.online().outerfalse(sh);
  sh.svc.sound.stopAll();
  if (engine::EpisodeContainer* gc = sh.gamecontainer()) {
    gc->playsound("Marrowsnd");
    gc->resets();
    clearRecord(sh, *gc);
    return;
  }
  // The episode has been left and unloaded: its saved record is emptied and stored instead.
  sh.Playsound("Marrowsnd");
  RecordRef fresh = makeRecord();
  sh.Game[sh.ssst] = fresh;
  sh.storeData1(fresh);
}

}  // namespace qm::flow
