#pragma once
// The game in a desktop window: SDL input mapped onto the stage, the real clock driving the host,
// and the display tree drawn whenever a frame has run.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "app/common/game_host.h"
#include "runtime/core/result.h"
#include "runtime/render/renderer.h"

namespace qm {

struct WindowOptions {
  int width = 0, height = 0;  // 0: the design size
  int frames = 0;             // quit after this many frames; 0: run until closed
  std::string screenshot;     // with frames: a PNG of the last frame, written before quitting
};

// "WxH" with both parts positive whole numbers.
std::optional<std::pair<int, int>> parseSize(const std::string& text);

class WindowApp {
 public:
  // The host must have started: its stage gives the design size.
  WindowApp(GameHost& host, WindowOptions options);
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  Status open();
  // Runs until the window closes, the game asks to quit or the frame count is reached.
  Status run();

  SDL_Window* window() const { return window_; }
  const Renderer* renderer() const { return renderer_.get(); }

 private:
  void handle(const SDL_Event& e);
  void render();
  void updateCursor();
  void setActive(bool active);
  // What the software renderer draws into (null for another renderer).
  SDL_Surface* drawnSurface();
  Point toStage(int wx, int wy) const;

  GameHost& host_;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  bool handShown_ = false;
  bool pointerInside_ = false;
  bool active_ = true;
  bool dirty_ = true;
  std::optional<SDL_FingerID> finger_;  // the one finger that drives the pointer
  int framesRun_ = 0;
  bool hooked_ = false;
};

}  // namespace qm
