#pragma once
// Draws the display tree with SDL2: a placeholder look generated from each class's data (box, fill,
// outline, instance name, text), replaced by the class's own image for a state where the module
// has one. The design size (the stage's width and height) is stretched to fill the target in both
// directions; the caller sets that scale on the SDL renderer (see fillScale).
#include <algorithm>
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
#include "runtime/render/scaled_cache.h"
#include "runtime/render/text_layout.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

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
  // `pixels`: the surface a software renderer draws into, when the caller made it (off screen):
  // translucent fills are then blended into it directly, as SDL would but several times faster.
  Renderer(SDL_Renderer* renderer, std::string fontPath, SDL_Surface* pixels = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the background, then draws the tree from the stage's root in depth order. Returns
  // false, drawing nothing, when the frame would look exactly like the last one drawn; the target
  // still holds that frame and a window need not present it again.
  bool draw(const Stage& stage);
  // The next draw draws, changed or not (the window was exposed or its contents were lost).
  void invalidate() { valid_ = false; }

  // The renderer's textures were lost (a GPU's device reset): what was made from them goes too,
  // and the next draw draws in full.
  void targetsLost() {
    scaled_.clear();
    invalidate();
  }

  // Draws through a canvas texture, as on a GPU, whatever the target (for tests of that path).
  void useCanvas() { persistent_ = false, pixels_ = nullptr; }
  // The surface a software renderer draws into, for the direct blend (null: none). A window's
  // surface is replaced when the window is resized: the window hands over the current one.
  void setPixels(SDL_Surface* pixels);
  const SDL_Surface* directSurface() const { return pixels_; }

  void setBackground(uint32_t argb) { background_ = argb; }
  uint32_t background() const { return background_; }
  // Problems met while drawing (a missing font, an image that does not decode); each said once.
  std::function<void(const std::string&)> warn;
  // Told of every clip a frame shows in the placeholder fill (no picture and no fill of its own),
  // so the headless sweep can tell art that never arrived from a look the data chose.
  std::function<void(const Clip&)> onPlaceholder;

  // The language texts are laid out in (its direction, line breaking and shaping); draw() takes
  // it from the stage's context where that names one.
  void setLanguage(std::string language) { language_ = std::move(language); }
  const std::string& language() const { return language_; }

  // How a text lays out in a clip's box, as draw() lays it out: wrapped at the box's width less
  // its margins where the language's rules allow a break, in the fonts that have its glyphs.
  // `fits` when the lines stand inside the box, no word is cut and every glyph is drawn;
  // `cutWord` when a piece between two break opportunities is wider than a line, so it is cut
  // between characters; `missingGlyphs` the characters no installed font draws.
  // A text that does not fit at its style's size is laid out at the largest whole size below that
  // does, down to the style's shrink floor (never below 8); `size` is the size used (the floor
  // when none fits). Lines and size are decided in the box's units, whatever the output scale:
  // `scale` (output pixels per unit) only changes how the glyphs are drawn, and the lines fit the
  // box's height when their ink, drawn at that scale and centred as drawn, stays in it.
  // `language`: the renderer's when empty.
  struct LaidLine {
    std::string visual;  // its characters from left to right, mirrored where drawn mirrored
    bool rtl = false;    // the paragraph's direction
    double width = 0;
  };
  struct TextLayout {
    double size = 0;
    double width = 0, height = 0;
    bool drawn = false, cutWord = false, fits = false;
    bool rtl = false;
    std::vector<uint32_t> missingGlyphs;
    std::vector<LaidLine> lines;
  };
  TextLayout layoutText(const std::string& text, const content::TextStyle& style, double boxW,
                        double boxH, const std::string& language = {}, double scale = 1);

  size_t cachedTexts() const { return texts_.size(); }
  // Forgets every text laid out and drawn (their textures and shapes), as if never seen.
  void dropTexts();
  static constexpr size_t kFitCacheLimit = 2048;
  static constexpr size_t kTextCacheLimit = 256;
  // Draw operations of the last frame built (what is off screen or transparent is not among them).
  size_t lastOps() const { return lastOps_; }
  // The output pixels the last draw drew over (0 when it drew nothing).
  long long lastDrawnPixels() const { return lastDrawn_; }
  const ScaledCache& scaledPictures() const { return scaled_; }

 private:
  struct Image {
    std::weak_ptr<const ModuleContent> module;
    SDL_Texture* texture = nullptr;  // null: the entry is missing or did not decode
    uint64_t id = 0;
    int w = 0, h = 0;
  };
  struct TextKey {
    std::string text;
    std::string language;
    int px;
    uint32_t rgb;
    bool bold;
    double size;  // the layout's, in local units
    double wrap;  // local units; 0: no wrapping
    int align;
    bool operator<(const TextKey& o) const;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int ox = 0, oy = 0;         // where the line box's top left is in the texture
    double boxW = 0, boxH = 0;  // the line box, local units
    int align = 0;              // as the lines are aligned (right to left swaps the sides)
    uint64_t id = 0;
    uint64_t usedIn = 0;  // the frame that last drew it
    std::list<TextKey>::iterator lru;
  };
  // One thing to draw, in output pixels. Two frames with equal operations look the same: a
  // texture is named by an id never reused, so a freed texture's successor differs. Fills and
  // upright copies are kept as the whole pixels they cover, so a move smaller than a pixel that
  // covers the same pixels is no change.
  struct Op {
    enum class Kind : uint8_t { Fill, Copy, Geometry };
    Kind kind = Kind::Fill;
    uint8_t a = 255;     // opacity
    uint32_t rgb = 0;    // a fill's colour
    uint64_t texId = 0;  // 0: none
    SDL_Texture* tex = nullptr;
    int tw = 0, th = 0;          // the part of the texture used
    int px[4] = {};              // the pixels covered (Geometry: around them): x, y, w, h
    int clip[4] = {};            // the pixels it may change (scroll windows): x, y, w, h
    float x[4] = {}, y[4] = {};  // Geometry: the corners
    float u = 1, v = 1;          // Geometry: the texture's extent used
    bool operator==(const Op& o) const;
    // Drawn differently when only a part of it is drawn (a scaled copy, triangles): such an
    // operation is always redrawn whole.
    bool wholeOnly() const {
      return kind == Kind::Geometry || (kind == Kind::Copy && (px[2] != tw || px[3] != th));
    }
  };
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
    Box operator&(const Box& o) const {
      return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    Box operator|(const Box& o) const {
      if (empty()) return o;
      if (o.empty()) return *this;
      return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    bool contains(const Box& o) const {
      return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
    }
    bool intersects(const Box& o) const { return !(*this & o).empty(); }
  };
  // The pixels an operation changes: what it covers within its clip.
  static Box boundsOf(const Op& op);
  static Box clipOf(const Op& op);

  // Building the frame's operations.
  void collect(const Clip& clip, const Matrix& parent, double parentAlpha);
  void collectLook(const Clip& clip, const Matrix& m, double alpha);
  // Whether `rc` under `m` reaches the part of the output that shows now.
  bool onOutput(const Matrix& m, const Rect& rc) const;
  void collectGlows(const Clip& clip, const Matrix& m, double alpha, bool inner);
  void collectText(const Clip& clip, const Matrix& m, double alpha, const content::TextStyle& style,
                   const std::string& text, const Rect& box);
  void collectName(const Clip& clip, const Matrix& m, double alpha, const Rect& box, uint32_t fill);
  // A local rectangle under `m` (design space), filled with a colour or covered by (a part of) a
  // texture; skipped when transparent or outside the visible area.
  // A picture (`picture`) drawn at another size than its own is copied from its scaled entry.
  void addRect(const Matrix& m, const Rect& rc, uint32_t argb, double alpha,
               SDL_Texture* tex = nullptr, uint64_t texId = 0, int tw = 0, int th = 0, double u = 1,
               double v = 1, bool picture = false);
  void addRing(const Matrix& m, const Rect& outer, const Rect& inner, uint32_t argb, double alpha);
  // Limits drawing to a stage rectangle (within the current limit) until the matching pop; for a
  // masked subtree.
  void pushClipRect(const Rect& stageRect);
  void popClipRect();
  // Marks what later opaque fills cover, keeping those fills in covers_.
  void hideCovered();
  bool covered(const Box& b) const;
  // Where this frame differs from the last one drawn: the pixels of the operations of either
  // frame that the other lacks, merged; `whole` when they cover most of the target.
  std::vector<Box> damage(bool& whole);
  // Draws the operations within `area`, over the background when `clearFirst`.
  void execute(const Box& area, bool clearFirst);
  // Draws into the canvas where there is one; false when the target holds no earlier frame.
  bool beginCanvas();
  // Back to the target, onto which the canvas is copied when `show`.
  void endCanvas(bool show);

  const Image* imageFor(const Clip& clip);
  const Image* loadImage(const std::shared_ptr<const ModuleContent>& module,
                         const std::string& entry);
  // `laid`: the key's layout where the caller has it (the fit's), else it is laid out here.
  const TextEntry* textTexture(const TextKey& key, const text::Layout* laid = nullptr);
  // A text's layout in a box (local units) at one size, and at the size it is drawn at.
  struct Measure {
    double size = 0, width = 0, height = 0;
    bool drawn = false, cutWord = false, fits = false;
    text::Layout layout;
  };
  Measure measureAt(const std::string& text, const std::string& language,
                    const content::TextStyle& style, double size, double boxW, double boxH);
  const Measure& fitText(const std::string& text, const std::string& language,
                         const content::TextStyle& style, double boxW, double boxH);
  struct FitKey {
    std::string text, language;
    double size, shrink;
    bool bold;
    double w, h;
    bool operator<(const FitKey& o) const {
      return std::tie(text, language, size, shrink, bold, w, h) <
             std::tie(o.text, o.language, o.size, o.shrink, o.bold, o.w, o.h);
    }
  };
  std::map<FitKey, Measure> fitted_;
  void warnOnce(const std::string& message);

  SDL_Renderer* r_;
  std::unique_ptr<text::TextEngine> textEngine_;
  std::string language_ = "english";
  bool fontFailed_ = false;
  uint32_t background_ = kDefaultBackground;
  double outScale_ = 1;     // the renderer's own scale, for crisp text
  double sx_ = 1, sy_ = 1;  // design units to output pixels
  Rect visible_;            // where drawing shows now, in output pixels
  std::vector<Rect> clipStack_;
  int clipPx_[4] = {};  // visible_ in whole pixels: x, y, w, h
  uint64_t nextId_ = 1;
  uint64_t frameSerial_ = 0;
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
  std::vector<uint8_t> hidden_, drawnHidden_;  // per operation of this frame and the last
  std::vector<Box> covers_;                    // opaque fills of the frame being drawn
  std::vector<uint8_t> matched_, drawnMatched_;
  struct Target {
    int w = 0, h = 0;
    uint32_t background = 0;
    double sx = 1, sy = 1;
    bool operator==(const Target&) const = default;
  } target_, drawnTarget_;
  bool valid_ = false;
  size_t lastOps_ = 0;
  long long lastDrawn_ = 0;
  ScaledCache scaled_;
  // The tree's change count when the last frame was built: equal, nothing needs building.
  const Stage* seenStage_ = nullptr;
  uint64_t seenChanges_ = 0;
  // Where the target's pixels do not last from one frame to the next (a GPU's swapped buffers),
  // frames are drawn into this texture, which is then copied to the target whole.
  SDL_Texture* canvas_ = nullptr;
  int canvasW_ = 0, canvasH_ = 0;
  bool persistent_ = true;
  SDL_Surface* pixels_ = nullptr;  // ARGB8888 only
};

// Draws the stage on a software renderer over an ARGB surface and writes it as PNG. The size is
// the design size unless width and height are given; needs no display.
Status saveScreenshot(const Stage& stage, const std::string& pngPath, const std::string& fontPath,
                      int width = 0, int height = 0);

// SDL's blended fill of an ARGB8888 surface (the colour and alpha over each pixel, in SDL's integer
// arithmetic, so the pixels are the same), at a fraction of its cost; `rc` is cut to the surface.
void blendFill(SDL_Surface* surface, const SDL_Rect& rc, uint32_t rgb, uint8_t alpha);

// The text style a clip draws with: its placement's, where the parent's class gives one, else its
// class's.
const content::TextStyle& textStyleOf(const Clip& clip);
// The placeholder fill of a class without one: a soft colour from a hash of its name (ARGB).
uint32_t defaultFill(const std::string& className);

}  // namespace qm
