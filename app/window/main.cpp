// quillmere: the game in a desktop window.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/common/game_host.h"
#include "app/game/quillmere_game.h"
#include "app/window/window_app.h"
#include "runtime/time/local_zone.h"
#if QM_HAVE_DEMO
#include "app/demo/demo.h"
#endif

int main(int argc, char** argv) {
  qm::pinLocalTimeZone();
  qm::HostOptions host;
  qm::WindowOptions window;
  std::string size;

  CLI::App app{"Quillmere"};
  app.add_option("--storage", host.storageDir, "the player's private folder")
      ->default_str("the platform's preferences folder");
  app.add_option("--data", host.dataDir, "folder of the packaged packs and signing.pub");
  app.add_option("--settings", host.settingsFile, "the settings defaults file");
  app.add_option("--set", host.overrides, "override a setting: key=value (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--game", host.game, "the game to run")->capture_default_str();
  app.add_option("--size", size, "window size WxH (default: the design size)");
  app.add_option("--frames", window.frames, "quit after this many frames")
      ->check(CLI::PositiveNumber);
  auto* shot = app.add_option("--screenshot", window.screenshot,
                              "with --frames: write a PNG of the last frame before quitting");
  shot->needs(app.get_option("--frames"));
  CLI11_PARSE(app, argc, argv);

  if (!size.empty()) {
    auto wh = qm::parseSize(size);
    if (!wh) {
      std::cerr << "quillmere: --size must be WxH, e.g. 1280x768\n";
      return 2;
    }
    std::tie(window.width, window.height) = *wh;
  }

  // The game takes no typed text, so X11's input method, which SDL opens as it starts, needs no
  // compose table: reading the locale's (thousands of lines) was a tenth of a start's CPU time.
  // Only while SDL starts, and only when the player names none: what the game opens later (a
  // browser for a link) gets the usual one.
  const bool noCompose = std::getenv("XCOMPOSEFILE") == nullptr;
  if (noCompose) setenv("XCOMPOSEFILE", "/dev/null", 1);
  const int sdlStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (noCompose) unsetenv("XCOMPOSEFILE");
  if (sdlStarted != 0) {
    std::cerr << "quillmere: cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  int rc = 0;
  {
    if (host.storageDir.empty()) {
      char* pref = SDL_GetPrefPath("Quillmere", "Quillmere");
      if (!pref) {
        std::cerr << "quillmere: no storage folder (" << SDL_GetError() << "); use --storage\n";
        SDL_Quit();
        return 1;
      }
      host.storageDir = pref;
      SDL_free(pref);
    }
    qm::registerQuillmereGame();
#if QM_HAVE_DEMO
    qm::registerDemoGame();
#endif
    qm::GameHost game(host);
    qm::WindowApp win(game, window);
    qm::Status s = game.start();
    if (s) s = win.open();
    if (s) s = win.run();
    if (!s) {
      std::cerr << "quillmere: " << s.error() << "\n";
      rc = 1;
    }
  }
  SDL_Quit();
  return rc;
}
