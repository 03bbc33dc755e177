#pragma once
// A packaged episode pack loaded into a child domain and handed over, the way the flow does it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/episode_container.h"
#include "tests/shell/pause_fake_episode.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {

// Loads packaged pack `module` into a fresh child domain and makes its root clip, placed on the
// game page as the episode's `MainRefMc`. Fails the test (and leaves `root` empty) when it can't.
inline void loadPackagedEpisode(ShellFixture& f, const std::string& module,
                                std::shared_ptr<ClassDomain>& domain, ClipPtr& root) {
  auto& player = f.host->player();
  auto bytes = ModuleLoader::readFile(f.host->packagedPack(module));
  ASSERT_TRUE(bytes) << bytes.error();
  domain = ClassDomain::make(module, player.mainDomain(), player.context(), player.registry());
  auto loaded = f.host->modules().loadNow(*bytes, module, domain);
  ASSERT_TRUE(loaded) << loaded.error();
  auto made = domain->create(module);
  ASSERT_TRUE(made) << made.error();
  root = *made;
  f.shell().panel("MC1")->addChild(root);
  f.shell().MainRefMc = root;
}

// Hands episode `n` over with the shell's record Game<n> (a new one when none) and moves it from
// "start" to "game", clearing a record that was never saved.
inline void handOverEpisode(ShellFixture& f, shell::EpisodeContainer& gc, int n) {
  auto& sh = f.shell();
  sh.ssst = sh.walkNO = n;
  if (!sh.Game[n]) sh.Game[n] = makeRecord();
  gc.objCommon = sh.commonObj;  // the flow hands the bridge over; the engine wires it
  gc.getAccess(sh, sh.Language, n);
  gc.gameMc()->gotoAndStop(std::string_view("start"));
  if (!gc.sharedobj.data->has("saved")) {
    gc.resets();
    gc.sharedobj.clear();
  }
  gc.gameMc()->gotoAndStop(std::string_view("game"));
}

}  // namespace qm::testing
