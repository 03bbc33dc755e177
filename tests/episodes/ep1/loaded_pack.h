#pragma once
// Episode 1's pack loaded into a child domain the way the flow loads it, then handed over.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "episodes/ep1/rgamecontainer1.h"
#include "runtime/render/renderer.h"
#include "tests/shell/episode_handover.h"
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
    loadPackagedEpisode(f, "QL_1", domain, root);
    ASSERT_TRUE(root);
    gc = std::dynamic_pointer_cast<ep1::Rgamecontainer1>(root->child("gamecontainer"));
    ASSERT_TRUE(gc);
  }
  void handOver() { handOverEpisode(f, *gc, 1); }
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
