// Episode 4's scenes beside its rooms: the board "zoom2", the two story readers "zoom13" and
// "zoom14" and the final cutscene "zoom1".
#include "engine/bound.h"
#include "episodes/ep4/rgamecontainer4.h"
#include "shell/app_shell.h"

namespace qm::ep4 {

using engine::withChild;

namespace {

void frameAway(engine::RoomEngine& e) {
  withChild(e.gameMc(), "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  withChild(e.gameMc(), "Mtxt", [](Clip& c) { c.setVisible(false); });
}

constexpr int kMoveMs = 500;  // a piece's slide
constexpr double kSheetSeconds = 1.2;
constexpr double kSheetShownX = 521, kSheetRestX = 1391;  // the sheet's own origin lies off it
constexpr int kHandOverMs = 150;

}  // namespace

// ---- the board ----

void Rgamecontainer4::zoom2Handler() {
  recordScene("zoom2");
  backFrame = "main2";
  enabletrue();
  frameAway(*this);
  puzzleSolved = nullptr;  // the puzzle bar stays hidden here; the board has its own skip
  ClipPtr puz4 = sceneChild("puz4");
  // The board's own buttons: on the board, or beside it on the scene.
  auto button = [&](const char* name) {
    ClipPtr b = puz4 ? puz4->child(name) : nullptr;
    return b ? b : sceneChild(name);
  };
  owned().on(button("skipbtn"), EventType::Press, "add_skipfun2",
             engine::bound(this, &Rgamecontainer4::boardSkip));
  owned().on(button("t1"), EventType::Press, "freehintzm1",
             engine::bound(this, [](Rgamecontainer4& e) {
               // The board's information picture: free, closed by its own button.
               ClipPtr pic = e.gameMc()->child("mcHintContainer");
               if (!pic) return;
               pic->setVisible(true);
               pic->gotoAndStop(2);
               e.localize(pic->child("txt"));
               e.hintfuncom();
             }));
  owned().on(button("but"), EventType::Press, "closezoom22",
             engine::bound(this, [](Rgamecontainer4& e) { e.gotoScene("main2"); }));
  startpuzzz(3, [this] { fun4(); });
  fun4();
  if (puzzle_design) puzzle_design->setVisible(false);
}

void Rgamecontainer4::boardCellsShow() {
  ClipPtr puz4 = sceneChild("puz4");
  if (!puz4) return;
  for (int c = 1; c <= 25; ++c)
    withChild(puz4, "a" + std::to_string(c),
              [&](Clip& cell) { cell.gotoAndStop(board.piece[static_cast<size_t>(c)] ? 1 : 2); });
}

void Rgamecontainer4::fun4() {
  ClipPtr puz4 = sceneChild("puz4");
  if (!puz4) return;
  board.reset();
  boardTweens_ = 0;
  for (int l = 1; l <= 4; ++l)
    withChild(puz4, "l" + std::to_string(l), [](Clip& c) { c.gotoAndStop(1); });
  for (int c = 1; c <= 25; ++c) {
    ClipPtr cell = puz4->child("a" + std::to_string(c));
    if (!cell) continue;
    cell->clearFilters();
    cell->setHandCursor(true);
    owned().on(cell, EventType::Press, "puz4fun",
               engine::bound(this, &Rgamecontainer4::puz4fun, c));
  }
  boardCellsShow();
  if (ClipPtr sheet = puz4->child("sheet")) {
    sheet->gotoAndStop(1);
    sheet->setHandCursor(true);
    owned().on(sheet, EventType::Press, "sheetfun",
               engine::bound(this, &Rgamecontainer4::sheetfun));
  }
}

namespace {
GlowFilter selectionGlow() {
  GlowFilter g;
  g.color = 16777215;
  g.blurX = g.blurY = 20;
  g.alpha = 1;
  g.inner = false;
  return g;
}
}  // namespace

void Rgamecontainer4::puz4fun(int cell) {
  ClipPtr puz4 = sceneChild("puz4");
  if (!puz4) return;
  playsoundk("sound9");
  const int from = board.selected;
  switch (board.touch(cell)) {
    case Board::Touch::Nothing:
      return;
    case Board::Touch::Select:
      for (int c = 1; c <= 25; ++c)
        withChild(puz4, "a" + std::to_string(c), [](Clip& x) { x.clearFilters(); });
      withChild(puz4, "a" + std::to_string(cell), [](Clip& x) { x.setFilters({selectionGlow()}); });
      return;
    case Board::Touch::Move:
      break;
  }
  ClipPtr a = puz4->child("a" + std::to_string(from)), b = puz4->child("a" + std::to_string(cell));
  if (!a || !b) return;
  puz4->setSubtreeInput(false);
  enablefalse();
  playsoundk("sound11");
  const double ax = a->x(), ay = a->y(), bx = b->x(), by = b->y();
  boardTweens_ = 0;
  auto end = engine::bound(this, [from, cell, ax, ay, bx, by](Rgamecontainer4& e) {
    e.enabletrue();
    if (++e.boardTweens_ < 2) return;
    e.boardTweens_ = 0;
    ClipPtr p = e.sceneChild("puz4");
    if (!p) return;
    ClipPtr ca = p->child("a" + std::to_string(from)), cb = p->child("a" + std::to_string(cell));
    if (ca) {
      ca->setPosition(ax, ay);
      ca->clearFilters();
    }
    if (cb) {
      cb->setPosition(bx, by);
      cb->setFilters({selectionGlow()});
    }
    e.board.land(cell);
    e.boardCellsShow();
    p->setSubtreeInput(true);
    if (!e.board.checkStage()) return;
    // A stage won: the next starts with nothing selected.
    for (int c = 1; c <= 25; ++c)
      withChild(p, "a" + std::to_string(c), [](Clip& x) { x.clearFilters(); });
    withChild(p, "l" + std::to_string(e.board.win), [](Clip& x) { x.gotoAndStop(2); });
    e.boardCellsShow();
    if (!e.board.solved()) return;
    e.setNum("puzzle51", 1);
    e.enablefalse();
    e.owned().after(kHandOverMs, e, engine::bound(&e, [](Rgamecontainer4& eng) {
                      if (eng.sceneLabel() == "zoom2") eng.boardHandOver();
                    }));
  });
  owned().tween(a, TweenProp::X, bx, kMoveMs / 1000.0, Ease::QuadOut, {});
  owned().tween(a, TweenProp::Y, by, kMoveMs / 1000.0, Ease::QuadOut, end);
  owned().tween(b, TweenProp::X, ax, kMoveMs / 1000.0, Ease::QuadOut, {});
  owned().tween(b, TweenProp::Y, ay, kMoveMs / 1000.0, Ease::QuadOut, end);
}

void Rgamecontainer4::sheetfun() {
  ClipPtr puz4 = sceneChild("puz4");
  ClipPtr sheet = puz4 ? puz4->child("sheet") : nullptr;
  if (!sheet || board.solved()) return;
  sheet->gotoAndStop(board.win + 1);
  enablefalse();
  playsoundk("sound12");
  // Over the board and back to where it rests, beside it.
  owned().tween(sheet, TweenProp::X, kSheetShownX, kSheetSeconds, Ease::QuadOut,
                engine::bound(this, [](Rgamecontainer4& e) {
                  e.playsoundk("sound12");
                  ClipPtr s = e.sceneChild("puz4.sheet");
                  if (!s) return e.enabletrue();
                  e.owned().tween(s, TweenProp::X, kSheetRestX, kSheetSeconds, Ease::QuadOut,
                                  engine::bound(&e, [](Rgamecontainer4& e2) { e2.enabletrue(); }));
                }));
}

void Rgamecontainer4::boardSkip() {
  playsound("Marrowsnd");
  playsound("Marrowsnd");
  videoID1 = 3;
  askSkip(engine::bound(this, &Rgamecontainer4::boardSkipAnswer));
}

void Rgamecontainer4::boardSkipAnswer(bool granted) {
  if (granted) {
    hintCountFun();
    updateCoins();
    enablefalse();
    if (sceneLabel() == "zoom2") {
      setNum("puzzle51", 1);
      boardHandOver();
    }
  }
  updateCoins();
}

void Rgamecontainer4::boardHandOver() {
  gotoScene("main2");
  ClipPtr panell = sceneChild("panell");
  if (!panell) return;
  withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(0.5); });
  panell->setVisible(true);
  panell->gotoAndStop(std::string_view("a11"));
  // The close-up's end of opening: its close button, its set-up (the cupboard opens), input.
  paneltweenend();
}

// ---- the readers ----

namespace {

// A reader: its clip, its pages and the field its page turns and close set.
struct Reader {
  const char* clip;
  int pages;
  const char* field;
};
constexpr Reader kDiary{"stxt1", 2, "puzzle35"};
constexpr Reader kLetter{"stxt2", 3, "puzzle36"};

void readerPage(Rgamecontainer4& e, const Reader& r, int pageNo);

// The page's buttons are the page's own: each page shows only the ones it carries, so they
// are bound again at every turn.
void readerButtons(Rgamecontainer4& e, const Reader& r) {
  ClipPtr reader = e.sceneChild(r.clip);
  if (!reader) return;
  const std::string id = r.clip;
  e.owned().on(reader->child("nextbtn"), EventType::Press, id + "nextfun",
               engine::bound(&e, [r](Rgamecontainer4& g) {
                 ClipPtr c = g.sceneChild(r.clip);
                 if (!c || c->state() >= r.pages) return;
                 g.setNum(r.field, 1);
                 readerPage(g, r, c->state() + 1);
               }));
  e.owned().on(reader->child("prevbtn"), EventType::Press, id + "prevfun",
               engine::bound(&e, [r](Rgamecontainer4& g) {
                 ClipPtr c = g.sceneChild(r.clip);
                 if (c && c->state() > 1) readerPage(g, r, c->state() - 1);
               }));
  e.owned().on(reader->child("closetextbtn"), EventType::Press, id + "closefun",
               engine::bound(&e, [r](Rgamecontainer4& g) {
                 ClipPtr c = g.sceneChild(r.clip);
                 if (!c || c->state() < r.pages) return;  // it closes from the last page only
                 g.setNum(r.field, 2);
                 readerPage(g, r, r.pages);
                 g.gotoScene(g.readerReturn);
               }));
}

// A page turn: the page, its texts in the language, and its buttons.
void readerPage(Rgamecontainer4& e, const Reader& r, int pageNo) {
  ClipPtr reader = e.sceneChild(r.clip);
  if (!reader) return;
  reader->gotoAndStop(pageNo);
  for (const char* n : {"txt", "txt1", "skipbtn.txt"}) e.localize(reader->find(n));
  withChild(reader, "skipbtn.txt", [](Clip& c) { c.setSubtreeInput(false); });
  readerButtons(e, r);
}

void readerEntry(Rgamecontainer4& e, const Reader& r, const char* scene) {
  e.recordScene(scene);
  // The room it was opened from: the last room entered, kept in the record for a resume.
  e.readerReturn = e.num("labclose") == 2 ? "main2" : "main1";
  e.backFrame = e.readerReturn;
  frameAway(e);
  e.enabletrue();
  ClipPtr reader = e.sceneChild(r.clip);
  if (!reader) return;
  reader->stop();
  readerPage(e, r, reader->state());
}

}  // namespace

void Rgamecontainer4::zoom13Handler() {
  readerEntry(*this, kDiary, "zoom13");
}

void Rgamecontainer4::zoom14Handler() {
  readerEntry(*this, kLetter, "zoom14");
}

// ---- the final cutscene ----

void Rgamecontainer4::zoom1Handler() {
  recordScene("zoom1");
  backFrame = "main1";
  enabletrue();
  frameAway(*this);
  // The task panel goes with the scene it was shown over.
  clearTaskPanel();
  withChild(gameMc(), "stxt", [](Clip& c) { c.setVisible(false); });
  ClipPtr zm1 = sceneChild("zm1");
  if (!zm1) return;
  if (zm1->stateOf("a1") > 0)
    for (int s : {41, 81, 121}) bindCue(zm1, s, "sound3");
  bindState(zm1, "a1", [this] {
    ClipPtr z = sceneChild("zm1");
    if (!z) return;
    z->stop();
    enabletrue();
    if (num("cutscene1") >= 1) {
      gotoScene("cong");
      return;
    }
    enablefalse();
    z->gotoAndPlay(std::string_view("a1"));
    playsoundk("sound3");
    setNum("cutscene1", 1);
  });
  bindState(zm1, "a2", [this] {
    ClipPtr z = sceneChild("zm1");
    if (z) z->stop();
    enabletrue();
    setNum("cutscene1", 1);
    gotoScene("cong");
  });
}

}  // namespace qm::ep4
