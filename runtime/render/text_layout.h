#pragma once
// Text layout by the Unicode rules: ICU's bidirectional algorithm (paragraph level from the
// language, runs in visual order) and line breaking (UAX #14, with ICU's dictionaries for Thai,
// Chinese and Japanese), HarfBuzz shaping each run with its script and direction, FreeType drawing
// the glyphs. Lines and sizes are decided in design units from the fonts' own (unhinted) metrics,
// so a text breaks into the same lines at any output scale.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct SDL_Surface;
struct UBiDi;

namespace qm::text {

// Arabic and Hebrew read right to left.
bool languageIsRtl(std::string_view language);
// The ICU locale of a language key ("thailand" -> "th", "chineseT" -> "zh_Hant").
std::string localeOf(std::string_view language);
// UTF-8 to UTF-16; invalid bytes become U+FFFD, so any input lays out.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);
// The base direction of a text shown in a language: the language's, except that a text whose
// letters are all Latin (a name, a brand, digits) reads left to right.
bool paragraphRtl(std::string_view language, std::u16string_view text);

// Where lines of a paragraph may break, by UAX #14 as ICU tailors it for the language (ascending
// UTF-16 offsets after 0, the last one the paragraph's length). Japanese breaks between phrases.
std::vector<int32_t> lineBreaks(std::u16string_view paragraph, std::string_view language);

// One paragraph's bidirectional levels (ubidi) and the runs of a line of it in visual order.
struct BidiRun {
  int32_t start = 0, limit = 0;  // logical UTF-16 offsets
  bool rtl = false;
};
class BidiParagraph {
 public:
  // `level`: 0 left to right, 1 right to left, -1 from the first strong letter (left to right
  // when there is none).
  BidiParagraph(std::u16string_view text, int level);
  ~BidiParagraph();
  BidiParagraph(const BidiParagraph&) = delete;
  BidiParagraph& operator=(const BidiParagraph&) = delete;
  bool ok() const { return para_ != nullptr; }
  int level() const;
  // The embedding level of each UTF-16 unit.
  const std::vector<uint8_t>& levels() const { return levels_; }
  // The runs of the line [start, limit) from left to right.
  std::vector<BidiRun> visualRuns(int32_t start, int32_t limit) const;

 private:
  std::u16string text_;
  UBiDi* para_ = nullptr;
  UBiDi* line_ = nullptr;
  std::vector<uint8_t> levels_;
};

enum class Align : uint8_t { Left, Center, Right };

// A shaped glyph: its font, glyph index, the UTF-16 offset (in its paragraph) of the cluster it
// draws and its pen position from the line's left end, in units of the text's size (multiply by
// the size for design units).
struct Glyph {
  uint32_t id = 0;
  uint32_t cluster = 0;
  float x = 0, y = 0;
  uint16_t font = 0;
};

struct Line {
  std::string visual;  // its characters from left to right, mirrored where drawn mirrored
  bool rtl = false;    // the paragraph's direction
  double width = 0;    // design units, trailing spaces left out
  size_t paragraph = 0;
  int32_t start = 0, end = 0;  // UTF-16 offsets in the paragraph
  std::vector<Glyph> glyphs;   // filled by TextEngine::shape
  double glyphWidth = 0;       // of the shaped glyphs, units of the size
};

struct Layout {
  double size = 0;  // design units (the font's pixel size at 1x)
  double wrap = 0;  // 0: lines break only where the text breaks them
  bool rtl = false;
  std::vector<Line> lines;
  double width = 0, height = 0;  // the line box: widest line, lines x line skip
  double ascent = 0, lineSkip = 0;
  double inkTop = 0, inkBottom = 0;  // from the box's top; equal when nothing is inked
  bool cutWord = false;              // a piece between break opportunities was wider than a line
  bool splitPhrase = false;          // a Japanese phrase or Korean word broken inside, as allowed
  bool shaped = false;
  std::vector<uint32_t> missingGlyphs;  // characters no installed font draws
};

// Fonts, shaping and glyphs. Texts are shaped once per text, language and weight (kept for the
// most recent ones) and broken into lines per size and width at a cost linear in their length.
class TextEngine {
 public:
  // The primary font and the Debian fonts that cover the scripts it lacks (those installed).
  explicit TextEngine(std::string primaryFont);
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // False when no font opened (then nothing is laid out).
  bool ok();
  // The primary font could not be opened and the default is used instead: the path tried.
  const std::string& failedFont() const { return failedFont_; }

  // `wrap`: the line width in design units (0: no wrapping).
  Layout layout(const std::string& text, std::string_view language, bool bold, double size,
                double wrap);
  // Fills each line's glyphs (in visual order, as drawn).
  void shape(Layout& layout, std::string_view language, const std::string& text, bool bold);
  // Draws a shaped layout at `k` pixels per design unit into a new ARGB surface in `rgb` (alpha
  // from coverage), each line aligned within the widest. `ox`, `oy`: where the line box's top
  // left lands in the surface (room is kept around it for ink beyond it). Null on failure.
  SDL_Surface* render(const Layout& layout, double k, uint32_t rgb, Align align, bool bold, int& ox,
                      int& oy);

  size_t cachedShapes() const { return shaped_.size(); }
  void dropShapes() {
    shaped_.clear();
    shapeLru_.clear();
    glyphs_.clear();
  }
  static constexpr size_t kShapeCacheLimit = 512;

  struct Font;
  struct Shaped;

 private:
  const Shaped& shaped(const std::string& text, std::string_view language, bool bold);
  void openFonts();

  std::string primaryPath_, failedFont_;
  bool opened_ = false;
  void* ft_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Font>> fonts_;
  using ShapeKey = std::tuple<std::string, std::string, bool>;
  std::map<ShapeKey, std::pair<std::shared_ptr<Shaped>, std::list<ShapeKey>::iterator>> shaped_;
  std::list<ShapeKey> shapeLru_;
  struct GlyphBitmap {
    int w = 0, h = 0, left = 0, top = 0;
    std::vector<uint8_t> alpha;
  };
  // Keyed by font, glyph, pixel size (26.6), bold and the quarter pixel it starts at.
  std::map<std::tuple<uint16_t, uint32_t, long, bool, int>, GlyphBitmap> glyphs_;
  static constexpr size_t kGlyphCacheLimit = 8192;
};

}  // namespace qm::text
