// Episode 2's own scenes beside its rooms: the cutscene "zoom1" (the intro, and the closing scene
// of a game saved after the last task) and the path puzzle "zoom51" behind close-up a7, thirty
// tiles turned in two stages, each ending with a ball rolling along the path.
#include "engine/bound.h"
#include "episodes/ep2/rgamecontainer2.h"
#include "shell/app_shell.h"

namespace qm::ep2 {

namespace {

// The cutscene's sounds by state: the intro's (to "a2") and the closing scene's.
const std::vector<engine::CueRow> kCutsceneCues = {{"13", "sound39"},  {"48", "sound38"},
                                                   {"113", "sound34"}, {"146", "sound34"},
                                                   {"179", "sound38"}, {"209", "sound39"}};

constexpr int kBallCueState = 46;  // the stage-1 roll's second "mball"
constexpr int kTapGlowMs = 100, kStageTwoMs = 200, kHandBackMs = 150;

}  // namespace

// ---- the cutscene ----

void Rgamecontainer2::zoom1Handler() {
  enterStoryScene("zoom1", "main1");
  ClipPtr zm1 = roomChild("zm1");
  if (!zm1) return;
  bindState(zm1, "a1", [this] { zm1fun1(); });
  bindState(zm1, "a2", [this] { zm1fun2(); });
  bindState(zm1, "a3", [this] { zm1fun3(); });
  for (const engine::CueRow& c : kCutsceneCues) bindCue(zm1, zm1->stateOf(c.at), c.sound);
  if (ClipPtr skip = zm1->child("skipbtn")) {
    localize(skip->child("txt"));
    engine::withChild(skip, "txt", [](Clip& c) { c.setSubtreeInput(false); });
    owned().on(skip, EventType::Press, "skipcut", engine::bound(this, &Rgamecontainer2::skipcut));
  }
  zm1->runPendingScript(zm1->state());
}

void Rgamecontainer2::zm1fun1() {
  ClipPtr zm1 = roomChild("zm1");
  if (!zm1) return;
  zm1->stop();
  if (num("puzzle20") >= 1)
    zm1->gotoAndStop(std::string_view("a2"));
  else
    zm1->play();  // the intro
}

void Rgamecontainer2::zm1fun2() {
  ClipPtr zm1 = roomChild("zm1");
  if (!zm1) return;
  zm1->stop();
  enabletrue();
  if (zm1->label() == "a2" && num("puzzle20") < 1) {
    setNum("puzzle20", 1);
    gotoScene("main1");  // story page 1 and task 1 follow
    return;
  }
  if (num("puzzle20") >= 2)
    zm1->gotoAndStop(std::string_view("cong"));
  else if (num("tasvar3") >= 2)
    zm1->play();  // the closing scene
}

void Rgamecontainer2::zm1fun3() {
  ClipPtr zm1 = roomChild("zm1");
  if (!zm1) return;
  zm1->stop();
  enabletrue();
  if (zm1->label() != "a3") return;
  setNum("puzzle20", 2);
  gotoScene("cong");
}

void Rgamecontainer2::skipcut() {
  if (parentContainer) parentContainer->svc.sound.stopChannel(kCueChannel);
  if (num("puzzle20") < 1) setNum("puzzle20", 1);
  playsound("Mclosebtn");
  // Skipping the closing scene ends the episode rather than leaving a finished room.
  if (num("tasvar3") >= 2) {
    setNum("puzzle20", 2);
    gotoScene("cong");
    return;
  }
  gotoScene("main1");
}

// ---- the path puzzle ----

void Rgamecontainer2::zoom51Handler() {
  // No resume point is recorded: a game left here resumes in the room it came from.
  backFrame = "main1";
  enabletrue();
  engine::withChild(gameMc(), "Mtxt", [](Clip& c) { c.setVisible(false); });
  if (ClipPtr p = panell()) {
    p->setVisible(false);
    p->gotoAndStop(1);
  }
  owned().on(roomChild("butt"), EventType::Press, "closezoomfun51",
             engine::bound(this, &Rgamecontainer2::closezoomfun51));
  for (const ClipPtr& c : {mcGamePlayUI, mcContent, Invbox})
    if (c) c->setVisible(false);
  engine::withChild(gameMc(), "_mcScrollbar", [](Clip& c) { c.setVisible(false); });
  puzzleSolved = engine::bound(this, [](Rgamecontainer2& e) {
    // A granted skip solves the puzzle from either stage.
    if (e.sceneLabel() != "zoom51") return;
    e.setNum("puzzle41", 1);
    e.enablefalse();
    e.owned().after(kHandBackMs, e, engine::bound(&e, &Rgamecontainer2::handBackToA7));
  });
  hintId = 1;  // the bar's hint price reads the stage-1 picture's key
  startpuzzz(1, engine::bound(this, &Rgamecontainer2::zm51fun1));
  // The stage-1 hint starts with its own cue, before the hint is asked for.
  if (puzzle_design)
    owned().on(puzzle_design->child("hint_btn"), EventType::Press, "stage1HintCue",
               engine::bound(this, [](Rgamecontainer2& e) {
                 ClipPtr b = e.pathBoard();
                 if (e.sceneLabel() == "zoom51" && b && b->currentLabel() == "a1")
                   e.playsound("Marrowsnd");
               }));
  ClipPtr board = pathBoard();
  if (board) board->gotoAndStop(1);
  engine::withChild(board, "ball", [](Clip& c) { c.gotoAndStop(1); });
  if (num("puzzle41") >= 1) return;
  y1 = false;
  zm51fun1();
}

void Rgamecontainer2::zm51fun1() {
  ClipPtr board = pathBoard();
  if (!board) return;
  bindState(board, "a1", [this] { one(); });
  bindState(board, "a2", [this] { two(); });
  // The board rests at its stage: that stage's set-up runs again.
  board->runPendingScript(board->state());
}

void Rgamecontainer2::one() {
  ClipPtr board = pathBoard();
  if (!board || sceneLabel() != "zoom51") return;
  board->stop();
  if (!y1)
    z63fun();
  else
    board->gotoAndStop(std::string_view("a2"));
}

void Rgamecontainer2::two() {
  ClipPtr board = pathBoard();
  if (!board) return;
  board->stop();
  if (y1) z63fun1();
}

void Rgamecontainer2::z63fun() {
  pathStage(1);
}

void Rgamecontainer2::z63fun1() {
  pathStage(2);
}

void Rgamecontainer2::pathStage(int stage) {
  ClipPtr board = pathBoard();
  if (!board) return;
  glow_var = GlowFilter{};
  glow_var.color = 0xFFFFFF;
  glow_var.alpha = 1;
  glow_var.blurX = glow_var.blurY = 20;
  glow_var.strength = 1;
  glow_var.inner = false;
  const auto& layout = stage == 1 ? PathPuzzle::start1() : PathPuzzle::start2();
  for (int k = 1; k <= PathPuzzle::kTiles; ++k) {
    ClipPtr t = board->child("a" + std::to_string(k));
    if (!t) continue;
    // Only this stage's tap turns a tile: a handler left from stage 1 would turn it twice.
    owned().off(t, EventType::Press, "man_fun");
    owned().off(t, EventType::Press, "man_fun1");
    t->setVisible(true);
    t->gotoAndStop(layout[k]);
    t->setHandCursor(true);
    t->clearFilters();
    if (stage == 1)
      owned().on(t, EventType::Press, "man_fun", engine::bound(this, &Rgamecontainer2::man_fun, k));
    else
      owned().on(t, EventType::Press, "man_fun1",
                 engine::bound(this, &Rgamecontainer2::man_fun1, k));
  }
  ClipPtr ball = board->child(stage == 1 ? "ball" : "ball1");
  if (ball) {
    ball->setVisible(true);
    if (stage == 2) ball->gotoAndStop(1);
    ball->setSubtreeInput(false);
  }
}

void Rgamecontainer2::man_fun(int k) {
  sz = k;
  pathTap(1, k);
}

void Rgamecontainer2::man_fun1(int k) {
  sy = k;
  pathTap(2, k);
}

void Rgamecontainer2::pathTap(int stage, int k) {
  ClipPtr board = pathBoard();
  ClipPtr t = board ? board->child("a" + std::to_string(k)) : nullptr;
  if (!t) return;
  playsoundk("dclk2");
  t->gotoAndStop(PathPuzzle::next(t->state(), t->stateCount()));
  t->setFilters({glow_var});
  std::weak_ptr<Clip> weak = t;
  owned().after(kTapGlowMs, *this, [weak] {
    if (ClipPtr c = weak.lock()) c->clearFilters();
  });
  if (stage == 1)
    check();
  else
    check1();
}

namespace {
std::array<int, 31> tileStates(const ClipPtr& board) {
  std::array<int, 31> s{};
  for (int k = 1; k <= PathPuzzle::kTiles; ++k)
    if (ClipPtr t = board ? board->child("a" + std::to_string(k)) : nullptr) s[k] = t->state();
  return s;
}
}  // namespace

void Rgamecontainer2::check() {
  ClipPtr board = pathBoard();
  if (!board || !PathPuzzle::done(tileStates(board), PathPuzzle::goal1())) return;
  enablefalse();
  playsoundk("mball");
  y1 = true;
  ClipPtr ball = board->child("ball");
  if (!ball) return;
  // fun25: the roll's second cue and its end.
  bindCue(ball, kBallCueState, "mball");
  bindState(ball, "a2", [this] { jaddu(); });
  ball->gotoAndStop(1);
  ball->play();
}

void Rgamecontainer2::jaddu() {
  ClipPtr board = pathBoard();
  if (ClipPtr ball = board ? board->child("ball") : nullptr) ball->stop();
  enabletrue();
  owned().after(kStageTwoMs, *this, engine::bound(this, &Rgamecontainer2::one));
}

void Rgamecontainer2::check1() {
  ClipPtr board = pathBoard();
  if (!board || !PathPuzzle::done(tileStates(board), PathPuzzle::goal2())) return;
  enablefalse();
  playsoundk("mball");
  ClipPtr ball = board->child("ball1");
  if (!ball) return;
  bindState(ball, "a2", [this] { jadda(); });  // fun252
  ball->gotoAndStop(1);
  ball->play();
}

void Rgamecontainer2::jadda() {
  ClipPtr board = pathBoard();
  if (ClipPtr ball = board ? board->child("ball1") : nullptr) ball->stop();
  setNum("puzzle41", 1);
  enablefalse();
  owned().after(kHandBackMs, *this, engine::bound(this, &Rgamecontainer2::handBackToA7));
}

void Rgamecontainer2::handBackToA7() {
  if (sceneLabel() != "zoom51") return;
  str = "7";
  gotoScene("main1");
  ClipPtr p = panell();
  if (!p) return;
  p->setVisible(true);
  p->gotoAndStop(7);
  owned().on(gameMc(), EventType::Press, "zoomFun", zoomFun);
  if (ClipPtr but = p->child("but")) {
    but->setVisible(true);
    owned().on(but, EventType::Press, "closezoom", engine::bound(this, &RoomEngine::closezoom));
  }
  moviefun();  // a7 jumps on to its "a3", whose step plays the way down open
}

void Rgamecontainer2::closezoomfun51() {
  const std::string scene = sceneLabel();
  RoomEngine::closezoomfun51(scene == "zoom51" ? "main1" : scene);
}

}  // namespace qm::ep2
