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
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "runtime/core/result.h"
#include "runtime/display/stage.h"

struct SDL_Rect;
struct SDL_Surface;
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

// How a text is shaped: the ISO 15924 script of its first letter that has one, and whether that
// script reads right to left.
struct TextShaping {
  const char* script;
  bool rtl;
};
TextShaping shapingOf(std::string_view text);
// A text cut where its script changes, in reading order; spaces and punctuation stay with what
// precedes them. `letters` is false for a run of digits.
struct TextRun {
  std::string text;
  TextShaping shaping;
  bool letters;
};
std::vector<TextRun> textRuns(std::string_view text);

class Renderer {
 public:
  Renderer(SDL_Renderer* renderer, std::string fontPath);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the background, then draws the tree from the stage's root in depth order. Returns
  // false, drawing nothing, when the frame would look exactly like the last one drawn; the target
  // still holds that frame and a window need not present it again.
  bool draw(const Stage& stage);
  // The next draw draws, changed or not (the window was exposed or its contents were lost).
  void invalidate() { valid_ = false; }

  void setBackground(uint32_t argb) { background_ = argb; }
  uint32_t background() const { return background_; }
  // Problems met while drawing (a missing font, an image that does not decode); each said once.
  std::function<void(const std::string&)> warn;

  size_t cachedTexts() const { return texts_.size(); }
  static constexpr size_t kTextCacheLimit = 256;
  // Draw operations of the last frame built (what is off screen or transparent is not among them).
  size_t lastOps() const { return lastOps_; }

 private:
  struct Image {
    std::weak_ptr<const ModuleContent> module;
    SDL_Texture* texture = nullptr;  // null: the entry is missing or did not decode
    uint64_t id = 0;
    int w = 0, h = 0;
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
    uint64_t id = 0;
    uint64_t usedIn = 0;  // the frame that last drew it
    std::list<TextKey>::iterator lru;
  };
  // One thing to draw, in output pixels. Two frames with equal operations look the same: a
  // texture is named by an id never reused, so a freed texture's successor differs.
  struct Op {
    enum class Kind : uint8_t { Fill, Copy, Geometry, ClipTo, Unclip };
    Kind kind = Kind::Fill;
    uint8_t a = 255;     // opacity
    uint32_t rgb = 0;    // a fill's colour
    uint64_t texId = 0;  // 0: none
    SDL_Texture* tex = nullptr;
    int tw = 0, th = 0;          // the part of the texture used
    float x[4] = {}, y[4] = {};  // Fill, Copy, ClipTo: left, top, right, bottom in x[0..1], y[0..1]
    float u = 1, v = 1;          // Geometry: the texture's extent used
    bool operator==(const Op& o) const;
  };

  // Building the frame's operations.
  void collect(const Clip& clip, const Matrix& parent, double parentAlpha);
  void collectLook(const Clip& clip, const Matrix& m, double alpha);
  void collectGlows(const Clip& clip, const Matrix& m, double alpha, bool inner);
  void collectText(const Clip& clip, const Matrix& m, double alpha, const content::TextStyle& style,
                   const std::string& text, const Rect& box);
  void collectName(const Clip& clip, const Matrix& m, double alpha, const Rect& box, uint32_t fill);
  // A local rectangle under `m` (design space), filled with a colour or covered by (a part of) a
  // texture; skipped when transparent or outside the visible area.
  void addRect(const Matrix& m, const Rect& rc, uint32_t argb, double alpha,
               SDL_Texture* tex = nullptr, uint64_t texId = 0, int tw = 0, int th = 0, double u = 1,
               double v = 1);
  void addRing(const Matrix& m, const Rect& outer, const Rect& inner, uint32_t argb, double alpha);
  // Limits drawing to a stage rectangle (within the current limit) until the matching pop; for a
  // masked subtree.
  void pushClipRect(const Rect& stageRect);
  void popClipRect();
  // Marks what later opaque fills cover; true when one covers the whole target.
  bool hideCovered();
  static SDL_Rect pixelsOf(const Op& op);
  void execute();

  const Image* imageFor(const Clip& clip);
  const Image* loadImage(const std::shared_ptr<const ModuleContent>& module,
                         const std::string& entry);
  _TTF_Font* font(int px, bool bold);
  // The primary font, or the first fallback that has every glyph of `text` (CJK, Thai and
  // Devanagari are not in the primary font).
  _TTF_Font* fontFor(const std::string& text, int px, bool bold);
  _TTF_Font* fallback(size_t index, int px, bool bold);
  const TextEntry* textTexture(const TextKey& key);
  // The runs side by side on one line; null when they do not fit the key's wrap width.
  SDL_Surface* renderRuns(const std::vector<TextRun>& logical, const TextKey& key);
  void warnOnce(const std::string& message);

  SDL_Renderer* r_;
  std::string fontPath_;
  bool ttf_ = false;
  bool fontFailed_ = false;
  uint32_t background_ = kDefaultBackground;
  double outScale_ = 1;     // the renderer's own scale, for crisp text
  double sx_ = 1, sy_ = 1;  // design units to output pixels
  Rect visible_;            // where drawing shows now, in output pixels
  std::vector<Rect> clipStack_;
  uint64_t nextId_ = 1;
  uint64_t frameSerial_ = 0;
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  std::vector<std::string> fallbackPaths_;
  std::map<std::tuple<size_t, int, bool>, _TTF_Font*> fallbackFonts_;
  std::map<std::pair<const ModuleContent*, std::string>, Image> images_;
  // The image shown for a class's state (null: the placeholder), so frames build no entry names.
  struct ImageChoice {
    std::weak_ptr<const ModuleContent> module;
    const Image* image = nullptr;
  };
  // Keyed by the state and whether the output is dense enough for a picture's double size.
  std::map<std::tuple<const ModuleContent*, const content::ClassDef*, int, bool>, ImageChoice>
      chosen_;
  std::map<TextKey, TextEntry> texts_;
  std::list<TextKey> textLru_;  // most recently used first
  std::map<std::string, bool> warned_;
  // This frame's operations and the last frame drawn, with what else decides its pixels.
  std::vector<Op> ops_, drawn_;
  std::vector<uint8_t> hidden_;  // per operation of the frame being drawn
  struct Target {
    int w = 0, h = 0;
    uint32_t background = 0;
    bool operator==(const Target&) const = default;
  } target_, drawnTarget_;
  bool valid_ = false;
  size_t lastOps_ = 0;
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
