#pragma once
// Episode 1's pack loaded into a child domain the way the flow loads it, then handed over.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "episodes/ep1/rgamecontainer1.h"
#include "runtime/render/renderer.h"
#include "tests/shell/pause_fake_episode.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {

struct LoadedPack {
  ShellFixture f;
  std::shared_ptr<ClassDomain> domain;
  ClipPtr root;
  std::shared_ptr<ep1::Rgamecontainer1> gc;

  void load() {
    startToMenus(f);
    auto& sh = f.shell();
    auto& player = f.host->player();
    auto bytes = ModuleLoader::readFile(f.host->packagedPack("QL_1"));
    ASSERT_TRUE(bytes) << bytes.error();
    domain = ClassDomain::make("QL_1", player.mainDomain(), player.context(), player.registry());
    auto loaded = f.host->modules().loadNow(*bytes, "QL_1", domain);
    ASSERT_TRUE(loaded) << loaded.error();
    auto made = domain->create("QL_1");
    ASSERT_TRUE(made) << made.error();
    root = *made;
    gc = std::dynamic_pointer_cast<ep1::Rgamecontainer1>(root->child("gamecontainer"));
    ASSERT_TRUE(gc);
    sh.panel("MC1")->addChild(root);
    sh.MainRefMc = root;
  }
  void handOver() {
    auto& sh = f.shell();
    sh.ssst = sh.walkNO = 1;
    if (!sh.Game[1]) sh.Game[1] = makeRecord();
    gc->objCommon = sh.commonObj;  // the flow hands the bridge over; the engine wires it
    gc->getAccess(sh, sh.Language, 1);
    gc->gameMc()->gotoAndStop(std::string_view("start"));
    if (!gc->sharedobj.data->has("saved")) {
      gc->resets();
      gc->sharedobj.clear();
    }
    gc->gameMc()->gotoAndStop(std::string_view("game"));
  }
  // Hands over a saved record that resumes in `label` with these progress values.
  // `tutorialOver`: the record has read the pages and closed the final panel.
  void resumeIn(const std::string& label, const std::vector<std::pair<const char*, int>>& kv,
                bool tutorialOver = false) {
    auto rec = makeRecord();
    rec->set("saved", Value("saved"));
    rec->set("labelname", Value(label));
    if (tutorialOver)
      for (const char* b : {"toturial1", "toturial2", "toturial3", "FinalTutclose"})
        rec->set(b, Value(true));
    for (const auto& [k, v] : kv) rec->set(k, Value(v));
    f.shell().Game[1] = rec;
    handOver();
  }
  void screenshot(const std::string& name) {
    if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
      (void)saveScreenshot(f.host->player().stage(), std::string(dir) + "/" + name,
                           f.host->settings().str("font.path"));
  }
};

}  // namespace qm::testing
