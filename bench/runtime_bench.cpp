// Hot paths of the runtime: a frame step over large trees, a hit test through a deep tree, a save
// record serialized and written atomically, and a root record of very many keys restored.
// Reports only; nothing here fails on time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/player/player.h"
#include "runtime/storage/app_storage.h"
#include "runtime/value/value.h"

namespace qm {
namespace {

std::shared_ptr<ModuleContent> benchModule() {
  auto m = std::make_shared<ModuleContent>();
  m->content.module = "bench";
  content::ClassDef leaf;
  leaf.name = "Leaf";
  leaf.stateCount = 12;
  leaf.playing = true;
  leaf.look.width = 8;
  leaf.look.height = 8;
  content::StateDef s6;
  s6.number = 6;
  s6.labels = {"mid"};
  s6.actions = {{"play", ""}};
  leaf.states = {s6};
  m->content.classes.push_back(leaf);
  return m;
}

// A tree of `n` clips: groups of ten leaves, each playing, a script bound on every tenth, a timer
// on every hundredth and a tween on every fiftieth.
struct Tree {
  Player player{800, 480};
  explicit Tree(int n) {
    (void)player.mainDomain()->addModule(benchModule());
    auto root = player.stage().root();
    ClipPtr group;
    for (int i = 0; i < n; ++i) {
      if (i % 10 == 0) {
        group = Clip::make(&player.context());
        root->addChild(group);
      }
      ClipPtr c = *player.mainDomain()->create("Leaf");
      c->setPosition(i % 800, (i / 800) % 480);
      group->addChild(c);
      if (i % 10 == 0) c->bindScript(3, [c] { c->setAlpha(0.9); });
      if (i % 100 == 0)
        player.every(
            250, [c] { c->setX(c->x() + 1); }, c->handle());
      if (i % 50 == 0) player.tweens().start(c, TweenProp::Y, 400, 1e9, Ease::Linear);
    }
  }
};

void BM_FrameStep(benchmark::State& state) {
  Tree t(static_cast<int>(state.range(0)));
  for (auto _ : state) t.player.advanceTo(t.player.nextFrameAt());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HitTestDeepTree(benchmark::State& state) {
  Player player(800, 480);
  ClipPtr parent = player.stage().root();
  const int depth = static_cast<int>(state.range(0));
  for (int d = 0; d < depth; ++d) {
    // Siblings at each level that the pointer misses, and one it goes through.
    for (int k = 0; k < 4; ++k) {
      auto miss = Clip::make(&player.context(), 1, {}, 10, 10);
      miss->setPosition(600, 400);
      parent->addChild(miss);
    }
    auto c = Clip::make(&player.context(), 1, {}, 400, 300);
    c->setPosition(1, 1);
    parent->addChild(c);
    parent = c;
  }
  for (auto _ : state) benchmark::DoNotOptimize(player.stage().hitTarget({200, 150}));
}
BENCHMARK(BM_HitTestDeepTree)->Arg(16)->Arg(64);

void BM_SaveRecord(benchmark::State& state) {
  auto root = makeRecord();
  root->set("tcoin", Value(40));
  for (int n = 1; n <= 25; ++n) {
    auto game = makeRecord();
    for (int k = 0; k < 40; ++k) game->set("puzzle" + std::to_string(k), Value(k));
    game->set("saved", Value("saved"));
    root->set("Game" + std::to_string(n), Value(game));
  }
  root->set("SarrShownHint", Value(makeArray({Value(""), Value("12"), Value("34")})));
  auto dir = std::filesystem::temp_directory_path() / "quillmere-bench";
  AppStorage storage(dir.string());
  for (auto _ : state) {
    auto text = toJson(Value(root));
    benchmark::DoNotOptimize(storage.write("quillmere.conf", *text));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond);

// Restoring a root record that came with 100 000 keys (a bloated cloud save, 1.5 MB): the text
// read into a record, then the keys the shell restores looked up one by one, as at start-up.
void BM_RestoreRootRecord(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  std::string text = R"({"tcoin":40)";
  for (int i = 0; i < keys; ++i) text += ",\"pad" + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  std::vector<std::string> restored;  // as many lookups as the shell's restore makes
  for (int i = 0; i < 250; ++i) restored.push_back("field" + std::to_string(i));
  for (int i = 0; i <= 25; ++i) restored.push_back("L" + std::to_string(i));
  for (auto _ : state) {
    auto v = fromJson(text);
    const Record& rec = *v->record();
    int found = 0;
    for (const std::string& k : restored) found += rec.has(k);
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RestoreRootRecord)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
