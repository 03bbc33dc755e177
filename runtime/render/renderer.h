#pragma once
// Draws the display tree with SDL2: a placeholder look generated from each class's data (box, fill,
// outline, instance name, text), replaced by the class's own image for a state where the module
// has one. The design size (the stage's width and height) is stretched to fill the target in both
// directions; the caller sets that scale on the SDL renderer (see fillScale).
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "runtime/core/result.h"
#include "runtime/display/stage.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace qm {

// The font used when the configured one cannot be opened.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A light paper tone: the placeholder pastels and dark default text both read on it.
inline constexpr uint32_t kDefaultBackground = 0xFFF2EFE8;

struct Scale2D {
  double x = 1, y = 1;
};
// The factors that stretch the stage's design size over an output of w x h pixels.
Scale2D fillScale(int outputW, int outputH, const Stage& stage);
// Window coordinates to stage coordinates (the inverse of the fill scaling), and back.
Point windowToStage(int wx, int wy, int windowW, int windowH, const Stage& stage);
Point stageToWindow(Point p, int windowW, int windowH, const Stage& stage);

class Renderer {
 public:
  Renderer(SDL_Renderer* renderer, std::string fontPath);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the background, then draws the tree from the stage's root in depth order.
  void draw(const Stage& stage);

  void setBackground(uint32_t argb) { background_ = argb; }
  uint32_t background() const { return background_; }
  // Problems met while drawing (a missing font, an image that does not decode); each said once.
  std::function<void(const std::string&)> warn;

  size_t cachedTexts() const { return texts_.size(); }
  static constexpr size_t kTextCacheLimit = 256;

 private:
  struct Image {
    std::weak_ptr<const ModuleContent> module;
    SDL_Texture* texture = nullptr;  // null: the entry is missing or did not decode
  };
  struct TextKey {
    std::string text;
    int px;
    uint32_t rgb;
    bool bold;
    int wrap;
    int align;
    bool operator<(const TextKey& o) const;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::list<TextKey>::iterator lru;
  };

  void drawClip(const Clip& clip, const Matrix& parent, double parentAlpha);
  // Scroll windows: narrows the clip rectangle to `stageRect` for a subtree (false when nothing
  // of it is left to draw), and restores the enclosing one.
  bool pushWindow(const Rect& stageRect);
  void popWindow();
  void drawLook(const Clip& clip, const Matrix& m, double alpha);
  void drawGlows(const Clip& clip, const Matrix& m, double alpha, bool inner);
  void drawText(const Clip& clip, const Matrix& m, double alpha, const content::TextStyle& style,
                const std::string& text, const Rect& box);
  void drawName(const Clip& clip, const Matrix& m, double alpha, const Rect& box, uint32_t fill);
  SDL_Texture* imageFor(const Clip& clip);
  SDL_Texture* loadImage(const std::shared_ptr<const ModuleContent>& module,
                         const std::string& entry);
  _TTF_Font* font(int px, bool bold);
  // The primary font, or the first fallback that has every glyph of `text` (CJK, Thai and
  // Devanagari are not in the primary font).
  _TTF_Font* fontFor(const std::string& text, int px, bool bold);
  _TTF_Font* fallback(size_t index, int px, bool bold);
  const TextEntry* textTexture(const TextKey& key);
  void warnOnce(const std::string& message);

  SDL_Renderer* r_;
  std::string fontPath_;
  bool ttf_ = false;
  bool fontFailed_ = false;
  uint32_t background_ = kDefaultBackground;
  double outScale_ = 1;  // the renderer's own scale, for crisp text
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  std::vector<std::string> fallbackPaths_;
  std::map<std::tuple<size_t, int, bool>, _TTF_Font*> fallbackFonts_;
  std::map<std::pair<const ModuleContent*, std::string>, Image> images_;
  std::map<TextKey, TextEntry> texts_;
  std::list<TextKey> textLru_;  // most recently used first
  std::map<std::string, bool> warned_;
  std::vector<SDL_Rect> windows_;  // the scroll windows being drawn, innermost last
};

// Draws the stage on a software renderer over an ARGB surface and writes it as PNG. The size is
// the design size unless width and height are given; needs no display.
Status saveScreenshot(const Stage& stage, const std::string& pngPath, const std::string& fontPath,
                      int width = 0, int height = 0);

// The text style a clip draws with: its placement's, where the parent's class gives one, else its
// class's.
const content::TextStyle& textStyleOf(const Clip& clip);
// The placeholder fill of a class without one: a soft colour from a hash of its name (ARGB).
uint32_t defaultFill(const std::string& className);

}  // namespace qm
