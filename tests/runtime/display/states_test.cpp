// States, labels and scripts: each case drives a clip on virtual time and compares the log of
// scripts that ran.
#include <gtest/gtest.h>

#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

struct ScriptCase {
  const char* name;
  std::function<void(PlayerFixture&, ClipPtr&)> run;
  const char* expected;  // the script log, space separated
  int stateAfter;
};

// A 5-state clip: 1 "empty", 2 "start", 3 "game", 4 (no label), 5 "cong".
ClassBuilder scene() {
  ClassBuilder c("Scene", 5);
  c.label(1, "empty").label(2, "start").label(3, "game").label(5, "cong");
  return c;
}

void bindAll(PlayerFixture& f, ClipPtr& c) {
  for (int s = 1; s <= 5; ++s) c->bindScript(s, f.logs("s" + std::to_string(s)));
}

TEST(StateScripts, ConformanceTable) {
  const ScriptCase cases[] = {
      {"jump runs the script before returning",
       [](PlayerFixture& f, ClipPtr& c) {
         bindAll(f, c);
         c->gotoAndStop("game");
         f.log.push_back("after");
       },
       "s3 after", 3},
      {"chains run nested inside the first move",
       [](PlayerFixture& f, ClipPtr& c) {
         c->bindScript(2, [&f, c] {
           f.log.push_back("start");
           c->gotoAndStop("game");
           f.log.push_back("start-end");
         });
         c->bindScript(3, f.logs("game"));
         c->gotoAndStop("start");
         f.log.push_back("returned");
       },
       "start game start-end returned", 3},
      {"moving to the state shown runs nothing",
       [](PlayerFixture& f, ClipPtr& c) {
         c->gotoAndStop(3);
         bindAll(f, c);
         f.frames(1);  // the binding to the shown state runs once here
         f.log.clear();
         c->gotoAndStop(3);
         c->gotoAndPlay(3);
         c->stop();
       },
       "", 3},
      {"playing moves one state per frame, wraps, runs each entered script",
       [](PlayerFixture& f, ClipPtr& c) {
         bindAll(f, c);
         f.frames(1);
         f.log.clear();  // the binding of shown state 1 ran at the first frame
         c->gotoAndPlay(4);
         f.frames(3);
       },
       "s4 s5 s1 s2", 2},
      {"play on from the shown state runs nothing until the next frame",
       [](PlayerFixture& f, ClipPtr& c) {
         c->gotoAndStop(2);
         bindAll(f, c);
         f.frames(1);
         f.log.clear();
         c->play();
         f.log.push_back("played");
         f.frames(1);
       },
       "played s3", 3},
      {"a script that stops its clip holds it",
       [](PlayerFixture& f, ClipPtr& c) {
         c->bindScript(3, [&f, c] {
           f.log.push_back("stop3");
           c->stop();
         });
         c->gotoAndPlay(2);
         f.frames(3);
       },
       "stop3", 3},
      {"binding the shown state runs once at the next frame, twice adds no second run",
       [](PlayerFixture& f, ClipPtr& c) {
         c->gotoAndStop(2);
         c->bindScript(2, f.logs("a"));
         c->bindScript(2, f.logs("b"));  // replaces a; still one pending run
         f.log.push_back("bound");
         f.frames(2);
       },
       "bound b", 2},
      {"re-binding after the run arms it again",
       [](PlayerFixture& f, ClipPtr& c) {
         c->gotoAndStop(2);
         c->bindScript(2, f.logs("a"));
         f.frames(1);
         c->bindScript(2, f.logs("b"));
         f.frames(1);
       },
       "a b", 2},
      {"a pending run is dropped when the clip moves away first",
       [](PlayerFixture& f, ClipPtr& c) {
         c->gotoAndStop(2);
         c->bindScript(2, f.logs("a"));
         c->gotoAndStop(3);
         f.frames(1);
       },
       "", 3},
      {"an unknown label is skipped and reported",
       [](PlayerFixture& f, ClipPtr& c) {
         bindAll(f, c);
         c->gotoAndStop(2);
         f.log.push_back(c->gotoAndStop("nowhere") ? "moved" : "skipped");
       },
       "s2 skipped", 2},
      {"numbers as text address states; out of range clamps",
       [](PlayerFixture& f, ClipPtr& c) {
         bindAll(f, c);
         c->gotoAndStop("4");
         c->gotoAndStop(99);
       },
       "s4 s5", 5},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    PlayerFixture f;
    f.load({scene()});
    ClipPtr c = f.onStage("Scene", "scene");
    tc.run(f, c);
    EXPECT_EQ(f.joined(), tc.expected);
    EXPECT_EQ(c->state(), tc.stateAfter);
  }
}

// The frame's timeline walk while scripts change the tree: three playing clips a, b, c in a
// group, each logging its entered states; what a's script does in the first frame decides the
// rest of that frame.
TEST(StateScripts, TheFrameWalkWhileScriptsChangeTheTree) {
  struct WalkCase {
    const char* name;
    std::function<void(PlayerFixture&, ClipPtr& group, std::vector<ClipPtr>& kids)> onA2;
    const char* firstFrame;
    const char* secondFrame;
  };
  const WalkCase cases[] = {
      {"each playing clip moves once", [](auto&, auto&, auto&) {}, "a2 b2 c2", "a3 b3 c3"},
      {"a later sibling removed does not move",
       [](auto&, ClipPtr& g, auto& k) { g->removeChild(k[2].get()); }, "a2 b2", "a3 b3"},
      {"a clip added waits for the next frame",
       [](PlayerFixture& f, ClipPtr& g, auto& k) {
         g->addChild(k[3]);
         k[3]->gotoAndPlay(1);
       },
       "a2 b2 c2", "a3 b3 c3 d2"},
      {"reordered, each still moves once",
       [](auto&, ClipPtr& g, auto& k) {
         g->bringToFront(k[0].get());
         g->setChildIndex(k[2].get(), 0);
       },
       "a2 b2 c2", "c3 b3 a3"},
      {"a later clip started moves in the same frame", [](auto&, auto&, auto& k) { k[1]->play(); },
       "a2 b2 c2", "a3 b3 c3"},
      {"a later clip stopped does not move", [](auto&, auto&, auto& k) { k[1]->stop(); }, "a2 c2",
       "a3 c3"},
      {"the group disposed: nothing in it moves on", [](auto&, ClipPtr& g, auto&) { g->dispose(); },
       "a2", ""},
      {"a moved into a group not playing anything: it moves there next frame",
       [](PlayerFixture& f, ClipPtr&, auto& k) { f.player.stage().root()->addChild(k[0]); },
       "a2 b2 c2", "b3 c3 a3"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    PlayerFixture f;
    f.load({ClassBuilder("Ticker", 3), ClassBuilder("Group")});
    ClipPtr group = f.onStage("Group");
    std::vector<ClipPtr> kids;
    for (const char* n : {"a", "b", "c", "d"}) {
      ClipPtr k = f.make("Ticker");
      k->setName(n);
      for (int st : {2, 3}) k->bindScript(st, f.logs(n + std::to_string(st)));
      kids.push_back(k);
    }
    for (int i = 0; i < 3; ++i) {
      group->addChild(kids[static_cast<size_t>(i)]);
      kids[static_cast<size_t>(i)]->gotoAndPlay(1);
    }
    kids[1]->stop();
    if (std::string_view(tc.name) != "a later clip started moves in the same frame")
      kids[1]->play();
    bool once = false;
    kids[0]->bindScript(2, [&] {
      f.log.push_back("a2");
      if (!once) once = true, tc.onA2(f, group, kids);
    });
    f.frames(1);
    EXPECT_EQ(f.joined(), tc.firstFrame);
    f.log.clear();
    for (auto& k : kids)
      if (k->state() == 3) k->stop();  // the second frame shows who moves where
    f.frames(1);
    EXPECT_EQ(f.joined(), tc.secondFrame);
  }
}

TEST(StateScripts, DataActionsAndFirstStateScript) {
  PlayerFixture f;
  // State 1 of a new clip runs its own script at creation: it jumps to "intro", which plays on.
  ClassBuilder anim("Anim", 6);
  anim.label(1, "empty").action(1, "gotoAndPlay", "intro").label(3, "intro").action(5, "stop");
  f.load({anim});
  ClipPtr c = f.onStage("Anim");
  EXPECT_EQ(c->state(), 3);
  EXPECT_TRUE(c->playing());
  f.frames(4);
  EXPECT_EQ(c->state(), 5);  // stopped by state 5's own script
  EXPECT_FALSE(c->playing());

  // A script bound by code replaces the state's own.
  c->bindScript(3, f.logs("bound3"));
  c->gotoAndStop(3);
  EXPECT_EQ(f.joined(), "bound3");
  EXPECT_FALSE(c->playing());
}

TEST(StateScripts, LabelsAndCurrentLabel) {
  PlayerFixture f;
  ClassBuilder c("Two", 4);
  c.label(2, "first").label(2, "second").label(4, "last");
  f.load({c});
  ClipPtr clip = f.onStage("Two");
  EXPECT_EQ(clip->label(), "");
  clip->gotoAndStop(3);
  EXPECT_EQ(clip->label(), "");
  EXPECT_EQ(clip->currentLabel(), "second");  // the later label on a state is the bound one
  EXPECT_EQ(clip->stateOf("first"), 2);
  clip->gotoAndStop("last");
  EXPECT_EQ(clip->label(), "last");
}

class Localizer : public Clip {};

TEST(StateScripts, LocalizedClipStopsOnLanguageAndIgnoresTaps) {
  PlayerFixture f;
  std::string lang = "french";
  f.player.context().language = [&] { return lang; };
  ClassBuilder t("Txt", 3);
  t.label(1, "english").text(1, "Play").action(1, "localize");
  t.label(2, "french").text(2, "Jouer");
  t.label(3, "german").text(3, "Play");  // fallback text written by the build
  f.load({t});
  ClipPtr a = f.onStage("Txt");
  EXPECT_EQ(a->label(), "french");
  EXPECT_EQ(a->text(), "Jouer");
  EXPECT_TRUE(a->ignoresTaps());
  lang = "klingon";  // not a state: English stays
  ClipPtr b = f.onStage("Txt");
  EXPECT_EQ(b->label(), "english");
  EXPECT_EQ(b->text(), "Play");
}

// The texts of states and placements carry their translations; a clip shows the language current
// when the text is shown, and a text code set stays as it is.
TEST(StateScripts, ContentTextsShowTheLanguageCurrentWhenShown) {
  PlayerFixture f;
  std::string lang = "french";
  f.player.context().language = [&] { return lang; };
  ClassBuilder door("Door", 2);
  door.text(1, "Closed").text(2, "Open");
  door.st(1).translations = {{"french", "Fermée"}};
  door.st(2).translations = {{"french", "Ouverte"}, {"german", "Offen"}};
  ClassBuilder panel("Panel", 1);
  panel.child("btn", "Door", 1, 1);
  panel.lastChild().text = "Next";
  panel.lastChild().textTranslations = {{"french", "Suivant"}};
  f.load({door, panel});

  ClipPtr d = f.onStage("Door");
  EXPECT_EQ(d->text(), "Fermée");
  lang = "german";
  d->gotoAndStop(2);
  EXPECT_EQ(d->text(), "Offen");
  d->gotoAndStop(1);
  EXPECT_EQ(d->text(), "Closed");  // no German: the English text
  d->setText("42%");
  lang = "french";
  d->restoreStateText();  // the state's own text again, in the language now shown
  EXPECT_EQ(d->text(), "Fermée");

  lang = "french";
  ClipPtr p = f.onStage("Panel");
  ClipPtr btn = p->child("btn");
  EXPECT_EQ(btn->text(), "Suivant");  // the placement's text over the class's
  lang = "english";
  btn->relocalizeText();
  EXPECT_EQ(btn->text(), "Next");
  btn->setText("42");
  lang = "french";
  btn->relocalizeText();
  EXPECT_EQ(btn->text(), "42");
}

struct HookClip : Clip {
  std::vector<std::string>* log = nullptr;
  bool onHook(std::string_view hook, Clip& from) override {
    if (hook != "ended") return false;
    log->push_back(std::string(hook) + "<-" + from.name());
    return true;
  }
};

TEST(StateScripts, CallHookGoesUpToTheBehaviourThatAnswers) {
  PlayerFixture f;
  static std::vector<std::string>* sink = nullptr;
  sink = &f.log;
  f.player.registry().add("HookClip", [] {
    auto c = std::make_shared<HookClip>();
    c->log = sink;
    return c;
  });
  ClassBuilder logo("Logo", 3);
  logo.action(3, "call", "ended").action(3, "call", "unknownHook");
  ClassBuilder shell("Shell", 1);
  shell.binds("HookClip").child("logo", "Logo", 1, 1);
  f.load({logo, shell});
  ClipPtr s = f.onStage("Shell");
  s->child("logo")->gotoAndStop(3);
  EXPECT_EQ(f.joined(), "ended<-logo");
  ASSERT_EQ(f.warnings.size(), 1u);
  EXPECT_NE(f.warnings[0].find("unknownHook"), std::string::npos);
}

}  // namespace
}  // namespace qm::testing
