// The language panel asked for from inside each packaged episode, drawn: the panel shows over the
// hidden game, and its close or the back key returns to the game's menu without a change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "runtime/display/stage.h"
#include "runtime/render/renderer.h"
#include "shell/app_shell.h"
#include "tests/shell/episode_handover.h"

namespace qm::testing {
namespace {

constexpr uint32_t kPanelFill = 0xFF1B2740, kContinueFill = 0xFFE0B04A;

struct Frame {
  std::vector<uint32_t> px;
  int w = 800, h = 480;
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
  size_t colours() const { return std::set<uint32_t>(px.begin(), px.end()).size(); }
};

Frame draw(ShellFixture& f) {
  Frame out;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, out.w, out.h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(s);
  {
    Renderer r(sr, f.host->settings().str("font.path"), s);
    r.draw(f.host->player().stage());
    SDL_RenderFlush(sr);
  }
  for (int y = 0; y < out.h; ++y) {
    auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    out.px.insert(out.px.end(), row, row + out.w);
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(s);
  return out;
}

TEST(InGameLanguage, ThePanelIsDrawnOverEveryEpisodeAndBackReturnsToTheGameUnchanged) {
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    ShellFixture f;
    startToMenus(f);
    auto& sh = f.shell();
    tap(f, sh.find("Lmc.languagepanel_mc1.Titlecontinue"));
    tap(f, sh.find("playerpopup.p1"));
    std::shared_ptr<ClassDomain> domain;
    ClipPtr root;
    loadPackagedEpisode(f, "QL_" + std::to_string(n), domain, root);
    ASSERT_TRUE(root);
    auto* gc = dynamic_cast<shell::EpisodeContainer*>(root->child("gamecontainer").get());
    ASSERT_TRUE(gc);
    handOverEpisode(f, *gc, n);
    f.wait(100);
    const std::string scene = gc->gameMc()->currentLabel();
    const bool keyed = sh.sharedobj3->has("Langstr");

    sh.langfun();
    f.wait(50);
    ASSERT_EQ(sh.screen(), shell::kLangBg);
    ClipPtr panel = sh.languagePanel_.lock();
    ASSERT_TRUE(panel);
    const Frame shown = draw(f);
    EXPECT_GT(shown.colours(), 20u) << "more than one flat colour";
    EXPECT_EQ(shown.at(5, 240), kPanelFill);
    const Rect cont = panel->child("Titlecontinue")->stageBounds();
    EXPECT_EQ(shown.at(static_cast<int>(cont.x) + 8, static_cast<int>(cont.y) + 8), kContinueFill);
    ClipPtr close = panel->child("close_btn");
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->visible());

    // A pick, then back: the episode and its scene as they were, the pick taken back.
    tap(f, panel->child("l4"));
    ASSERT_EQ(sh.Language, "german");
    if (n % 2)
      f.host->player().stage().backKey();
    else
      tap(f, close);
    EXPECT_EQ(sh.Language, "english");
    EXPECT_EQ(sh.Langstr, "");
    EXPECT_EQ(sh.str3, 1);
    EXPECT_EQ(sh.sharedobj3->has("Langstr"), keyed);
    EXPECT_FALSE(sh.panel("exit_panel")->visible());
    EXPECT_TRUE(gc->visible());
    EXPECT_TRUE(root->visible());
    // Back on the game page: the panel, its close with it, is off the screen.
    EXPECT_EQ(sh.screen(), shell::kGamePage);
    EXPECT_FALSE(sh.find("Lmc.languagepanel_mc1.close_btn"));
    EXPECT_EQ(gc->gameMc()->currentLabel(), scene);
    const Frame back = draw(f);
    EXPECT_NE(back.at(static_cast<int>(cont.x) + 8, static_cast<int>(cont.y) + 8), kContinueFill);
    EXPECT_GT(back.colours(), 20u);
    // A second back key is the exit panel's again.
    f.host->player().stage().backKey();
    EXPECT_TRUE(sh.panel("exit_panel")->visible());
  }
}

}  // namespace
}  // namespace qm::testing
