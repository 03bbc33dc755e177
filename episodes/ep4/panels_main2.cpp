// Room "main2"'s close-ups' own steps: a8 the music stand, a9 the typewriter, a10 the five-wheel
// lock, a11 the cupboard the board opens, a13 the keys and keyholes, a14 the device's key slot;
// and the Hand bag's inner view "iner1".
#include "engine/bound.h"
#include "engine/code_lock.h"
#include "episodes/ep4/rgamecontainer4.h"
#include "shell/app_shell.h"

namespace qm::ep4 {

using engine::withChild;

// ---- a8: the music stand ----

void Rgamecontainer4::standPapers() {
  ClipPtr s = closeUpClip(8);
  if (!s) return;
  const char* const fields[] = {"puzzle8a", "puzzle8b", "puzzle8c"};
  const char* const papers[] = {"r1", "r2", "r3"};
  for (int i = 0; i < 3; ++i)
    withChild(s, papers[i], [&](Clip& c) { c.gotoAndStop(num(fields[i]) >= 1 ? 45 : 1); });
  if (num("puzzle8c") < 1) {
    showSpark(s);
    bindMessageSpot(s, 16);
  }
  // All three placed: the stand goes on, even when the game was left in the moment between the
  // third paper and its reading state.
  if (num("puzzle8a") >= 1 && num("puzzle8b") >= 1 && num("puzzle8c") >= 1 && num("puzzle8") < 1)
    setNum("puzzle8", 1);
  if (num("puzzle8") >= 1) s->gotoAndStop(std::string_view("a2"));
}

void Rgamecontainer4::standReads() {
  ClipPtr s = closeUpClip(8);
  if (!s) return;
  visiblefalse(kMusicPaper);
  for (int i = 1; i <= 3; ++i) {
    ClipPtr g = s->child("g" + std::to_string(i));
    if (!g) continue;
    g->gotoAndStop(1);
    g->setHandCursor(true);
    owned().on(g, EventType::Press, "paperfun", engine::bound(this, [i](Rgamecontainer4& e) {
                 ClipPtr st = e.closeUpClip(8);
                 ClipPtr paper = st ? st->child("g" + std::to_string(i)) : nullptr;
                 if (!st || !paper) return;
                 st->stop();
                 e.enablefalse();
                 e.GlowVisFalseFun();
                 e.setFlag(i == 1 ? "clue2" : i == 2 ? "clue3" : "clue4", true);
                 paper->gotoAndPlay(1);
                 e.playsoundk("paper");
                 if (i == 1) e.closeUpAfter(500, [&e] { e.playsoundk("cscan"); });
                 std::weak_ptr<Clip> weak = paper;
                 e.owned().after(1500, *paper, engine::bound(&e, [weak](Rgamecontainer4& eng) {
                                   if (ClipPtr p = weak.lock()) p->gotoAndStop(45);
                                   eng.enabletrue();
                                 }));
                 if (e.flag("clue2") && e.flag("clue3") && e.flag("clue4")) e.setNum("puzzle8", 2);
               }));
  }
}

// ---- a9: the typewriter ----

// The counter shows the first key awaited, the state clip jumps on once printed, and otherwise
// the keys start a new attempt; the message spot stays until the papers are read.
void Rgamecontainer4::typewriterArm() {
  ClipPtr s = closeUpClip(9);
  if (!s) return;
  withChild(page(9), "loadMc", [](Clip& c) {
    c.setVisible(true);
    c.gotoAndStop(1);
  });
  if (num("puzzle9") >= 2) {
    s->gotoAndStop(std::string_view("a3"));
    return;
  }
  if (ClipPtr hit = s->child("hit")) {
    hit->setVisible(num("puzzle8") < 2);
    owned().on(hit, EventType::Press, "hit17", hitHandler(17));
  }
  typewriter = Typewriter{};
  for (int k = 1; k <= kTypewriterKeyCount; ++k) {
    ClipPtr key = s->child("q" + std::to_string(k));
    if (!key) continue;
    key->gotoAndStop(1);
    key->setHandCursor(true);
    owned().on(key, EventType::Click, "pcclick",
               engine::bound(this, &Rgamecontainer4::typewriterKey, k));
  }
}

void Rgamecontainer4::typewriterKey(int key) {
  ClipPtr s = closeUpClip(9);
  if (!s || typewriter.printed) return;  // the print only animates: nothing more counts
  ClipPtr k = s->child("q" + std::to_string(key));
  if (!k) return;
  enablefalse();
  k->gotoAndStop(2);
  const Typewriter::Press result = typewriter.press(key, num("puzzle8") >= 2);
  const int typed = typewriter.typed;
  if (result == Typewriter::Press::Printed) {
    // The result is recorded at the sixth key, once; a quit during the print keeps it.
    if (num("puzzle9") < 2) {
      setNum("puzzle9", 3);
      setFlag("clue7", true);
      NProgresscheck();
    }
    withChild(page(9), "slide4", [](Clip& c) { c.setVisible(false); });
  }
  std::weak_ptr<Clip> weakKey = k;
  owned().after(30, *k, engine::bound(this, [weakKey, result, typed](Rgamecontainer4& e) {
                  if (ClipPtr kk = weakKey.lock()) kk->gotoAndStop(1);
                  e.playsoundk("writer");
                  e.enabletrue();
                  ClipPtr st = e.closeUpClip(9);
                  if (!st) return;
                  st->stop();
                  withChild(e.page(9), "loadMc", [&](Clip& c) {
                    c.setVisible(true);
                    c.gotoAndStop(result == Typewriter::Press::Restart ? 1 : typed + 1);
                  });
                  if (result == Typewriter::Press::Printed) st->play();  // the print run
                }));
}

// ---- a10: the five-wheel lock ----

void Rgamecontainer4::mc10Lock() {
  // Its wheels start at their first sign at every opening.
  if (ClipPtr s = closeUpClip(10))
    for (int i = 1; i <= 5; ++i)
      withChild(s, "n" + std::to_string(i), [](Clip& c) { c.gotoAndStop(1); });
  wheelLock(10, "clue7", lockA10Table());
}

// ---- a11: the cupboard ----

void Rgamecontainer4::cupboardOpens() {
  ClipPtr s = closeUpClip(11);
  if (!s || num("puzzle51") < 1) return;
  s->gotoAndPlay(std::string_view("a1"));
  withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(0.5); });
}

// ---- a13: keys and keyholes ----

// The keyholes show empty; once the clue is found the puzzle is armed, five keys in the tray and
// five empty keyholes, and before that the message spot tells of the clue.
void Rgamecontainer4::keyTray() {
  ClipPtr s = closeUpClip(13);
  if (!s) return;
  for (int i = 1; i <= 5; ++i)
    withChild(s, "m" + std::to_string(i), [](Clip& c) { c.gotoAndStop(1); });
  if (num("puzzle13") >= 2) {
    s->gotoAndStop(std::string_view("a3"));
    return;
  }
  ClipPtr hit = s->child("hit");
  if (!flag("clue8")) {
    if (hit) owned().on(hit, EventType::Press, "hit2", hitHandler(2));
    return;
  }
  if (hit) hit->setVisible(false);
  MFuntxt(kKeyPuzzleMessage);
  stq = 0;
  for (int i = 1; i <= 5; ++i) {
    if (ClipPtr key = s->child("k" + std::to_string(i))) {
      key->stop();
      key->setVisible(true);
      key->clearFilters();
      key->setHandCursor(true);
      owned().on(key, EventType::Press, "padclickfun", engine::bound(this, [i](Rgamecontainer4& e) {
                   ClipPtr st = e.closeUpClip(13);
                   if (!st) return;
                   e.stq = i;
                   GlowFilter g;
                   g.color = 0xFFFFFF;
                   g.blurX = g.blurY = 20;
                   g.strength = 2;
                   g.alpha = 1;
                   g.inner = false;
                   for (int j = 1; j <= 5; ++j)
                     withChild(st, "k" + std::to_string(j), [&](Clip& c) { c.clearFilters(); });
                   withChild(st, "k" + std::to_string(i), [&](Clip& c) { c.setFilters({g}); });
                 }));
    }
    if (ClipPtr hole = s->child("m" + std::to_string(i))) {
      hole->gotoAndStop(1);
      hole->setHandCursor(true);
      owned().on(hole, EventType::Press, "mfun",
                 engine::bound(this, &Rgamecontainer4::keyholePress, i));
      bindState(hole, "a1", [this, i] {
        ClipPtr st = closeUpClip(13);
        if (ClipPtr h = st ? st->child("m" + std::to_string(i)) : nullptr) h->stop();
        enabletrue();
      });
      bindCue(hole, 10, "keyy");
      bindState(hole, "a2", [this, i] { keyholeIn(i); });
      bindCue(hole, 15, "sound5");
      bindState(hole, "a3", [this, i] { keyholeTurned(i); });
    }
  }
}

void Rgamecontainer4::keyholePress(int hole) {
  ClipPtr s = closeUpClip(13);
  ClipPtr h = s ? s->child("m" + std::to_string(hole)) : nullptr;
  if (!h || h->state() != 1 || stq < 1 || stq > 5) return;
  // The keyhole's own "a1" script, still due from its binding, runs now: due later it would stop
  // the key on its way in.
  h->runPendingScript(1);
  enablefalse();
  withChild(s, "k" + std::to_string(stq), [](Clip& c) { c.setVisible(false); });
  h->gotoAndPlay(std::string_view("a1"));
  for (int j = 1; j <= 5; ++j)
    withChild(s, "k" + std::to_string(j), [](Clip& c) { c.clearFilters(); });
}

void Rgamecontainer4::keyholeIn(int hole) {
  ClipPtr s = closeUpClip(13);
  ClipPtr h = s ? s->child("m" + std::to_string(hole)) : nullptr;
  if (!h) return;
  h->stop();
  enabletrue();
  if (keyFits(stq, hole)) {
    enablefalse();
    h->gotoAndPlay(std::string_view("a2"));
    return;
  }
  h->gotoAndStop(1);
  withChild(s, "k" + std::to_string(stq), [](Clip& c) { c.setVisible(true); });
  MFuntxt(kWrongKeyholeMessage);
  stq = 0;
}

void Rgamecontainer4::keyholeTurned(int hole) {
  ClipPtr s = closeUpClip(13);
  ClipPtr h = s ? s->child("m" + std::to_string(hole)) : nullptr;
  if (!h) return;
  h->stop();
  enabletrue();
  withChild(s, "k" + std::to_string(hole), [](Clip& c) { c.setVisible(false); });
  stq = 0;
  for (int i = 1; i <= 5; ++i) {
    ClipPtr m = s->child("m" + std::to_string(i));
    if (!m || m->currentLabel() != "a3") return;
  }
  if (num("puzzle13") >= 2) return;
  setNum("puzzle13", 2);
  withChild(page(13), "slide6", [](Clip& c) { c.setVisible(false); });
  s->gotoAndPlay(std::string_view("a2"));
  NProgresscheck();
}

// ---- a14: the device's key slot ----

void Rgamecontainer4::deviceKeyIn() {
  setNum("puzzle14", 2);
  withChild(gameMc(), "panell", [](Clip& c) {
    c.setVisible(false);
    c.gotoAndStop(1);
  });
  withChild(mcGamePlayUI, "s_hint", [](Clip& c) { c.setAlpha(1); });
  remotefun2();
}

// ---- the Hand bag's inner view ----

// The Hand bag's inner view glows as it opens; its rows are bound after.
void Rgamecontainer4::bagGlow() {
  ClipPtr panell = sceneChild("panell");
  ClipPtr bag = panell ? panell->child("mc") : nullptr;
  if (!bag) return;
  GlowFilter g;
  g.color = 16741683;
  g.blurX = g.blurY = 110;
  g.alpha = 1;
  g.inner = false;
  bag->setFilters({g});
}

}  // namespace qm::ep4
