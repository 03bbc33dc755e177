#pragma once
// Helpers for benchmarks of real screens: the game started headless on virtual time from the
// built packs, driven by taps as a player would, and drawn by the software renderer to an
// off-screen surface of the phone's size.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/game_host.h"
#include "runtime/render/renderer.h"

namespace qm::bench {

// A software renderer over an ARGB surface, scaled like the window's.
class OffscreenTarget {
 public:
  OffscreenTarget(int w, int h, const std::string& fontPath = {}) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!sdl_) throw std::runtime_error(std::string("off-screen renderer: ") + SDL_GetError());
    renderer_ = std::make_unique<Renderer>(sdl_, fontPath, surface_);
  }
  ~OffscreenTarget() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // One frame as the window draws it; false when nothing changed and nothing was drawn.
  bool draw(const Stage& stage) {
    Scale2D s = fillScale(surface_->w, surface_->h, stage);
    SDL_RenderSetScale(sdl_, static_cast<float>(s.x), static_cast<float>(s.y));
    bool drew = renderer_->draw(stage);
    SDL_RenderFlush(sdl_);
    return drew;
  }
  Renderer& renderer() { return *renderer_; }
  SDL_Surface* surface() { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

// The game ("quillmere" unless told) on the headless host with a fresh storage folder.
class HeadlessGame {
 public:
  explicit HeadlessGame(std::string game = "quillmere", std::vector<std::string> overrides = {}) {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("qm_bench_" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    HostOptions o;
    o.storageDir = dir_.string();
    o.headless = true;
    o.game = std::move(game);
    o.overrides = std::move(overrides);
    host_ = std::make_unique<GameHost>(o);
    host_->log = [](const std::string&) {};
    if (auto s = host_->start(); !s) throw std::runtime_error(s.error());
  }
  ~HeadlessGame() {
    host_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  GameHost& host() { return *host_; }
  Stage& stage() { return host_->player().stage(); }
  void wait(int ms) { host_->step(host_->player().now() + msToUs(ms)); }
  // Runs one frame of game logic: the host up to the next frame's time.
  void frame() { host_->step(host_->player().nextFrameAt()); }
  // Advances until the root clip shows `label`; throws after `limitMs`.
  void until(std::string_view label, int limitMs = 20000) {
    for (int t = 0; t <= limitMs; t += 5) {
      const ClipPtr& m = host_->mainClip();
      if (m && m->stateOf(label) == m->state()) return;
      wait(5);
    }
    throw std::runtime_error("the game never showed \"" + std::string(label) + "\"");
  }
  // Presses and releases the pointer over the centre of the clip at `path`.
  void tap(std::string_view path) {
    ClipPtr c = host_->resolve(path);
    if (!c) throw std::runtime_error("no clip \"" + std::string(path) + "\" to tap");
    Point p = c->stageBounds().centre();
    stage().pointerDown(p);
    stage().pointerUp(p);
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<GameHost> host_;
};

}  // namespace qm::bench
