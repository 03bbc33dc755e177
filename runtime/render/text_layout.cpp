/*
 * Turns a UTF-8 text into wrapped lines in visual order and then into an ARGB surface, with ICU
 * for breaks and direction, HarfBuzz for shaping and FreeType for outlines. shaped() does the
 * costly work for a text, language and weight in units of the size and caches it, so layout() can
 * wrap at other sizes without shaping again. The order is layout(), then shape() with the same
 * text, language and weight, then render(), which gives null for an unshaped layout. Font numbers
 * throughout are indices into fonts_.
 */
#include "runtime/render/text_layout.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace qm::text {

namespace {

// Debian fonts that cover the scripts the primary font lacks; those installed are used, in this
// order, for a run the primary font cannot draw whole.
constexpr const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",                   // Chinese, Japanese, Korean
    "/usr/share/fonts/truetype/tlwg/Loma.ttf",                          // Thai
    "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf",  // Devanagari
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",                  // much else
    "/usr/share/fonts/truetype/freefont/FreeSerif.ttf",  // Thai beside signs (the duel's bars)
};
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Bold is the regular outline grown by this share of the size, and each glyph's advance with it.
constexpr double kBoldGrow = 1.0 / 24;

struct LanguageInfo {
  const char* key;
  const char* locale;
};
constexpr LanguageInfo kLanguages[] = {
    {"english", "en"},   {"arabic", "ar"},   {"french", "fr"},        {"german", "de"},
    {"greek", "el"},     {"italian", "it"},  {"polish", "pl"},        {"portuguese", "pt"},
    {"russian", "ru"},   {"turkish", "tr"},  {"chineses", "zh_Hans"}, {"chineseT", "zh_Hant"},
    {"danish", "da"},    {"japanese", "ja"}, {"korean", "ko"},        {"malay", "ms"},
    {"spanish", "es"},   {"swedish", "sv"},  {"vietnamese", "vi"},    {"dutch", "nl"},
    {"czech", "cs"},     {"hebrew", "he"},   {"thailand", "th"},      {"hungarian", "hu"},
    {"indonesia", "id"}, {"hindi", "hi"},
};

// Reads the code point at `i`, which must be below the text's size, and sets `next` past it: two
// units on for a surrogate pair, else one. An unpaired surrogate comes back as itself, so loops
// that go on with `i = next` still advance.
UChar32 codeAt(std::u16string_view s, size_t i, size_t& next) {
  char16_t c = s[i];
  next = i + 1;
  if (U16_IS_LEAD(c) && next < s.size() && U16_IS_TRAIL(s[next])) {
    UChar32 cp = U16_GET_SUPPLEMENTARY(c, s[next]);
    ++next;
    return cp;
  }
  return c;
}

// Left out of a line's width where the line ends.
bool isSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0x3000 || c == 0x200B;
}

// Drawn with the character before it, in its font: marks, joiners, variation selectors.
bool joinsPrevious(UChar32 cp) {
  return (U_GET_GC_MASK(cp) & U_GC_M_MASK) != 0 || cp == 0x200C || cp == 0x200D ||
         (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

// A character that needs a glyph of its own (not a space, a control or an invisible format mark).
bool needsGlyph(UChar32 cp) {
  return cp > 0x20 && !u_iscntrl(cp) &&
         !u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) && !u_isUWhiteSpace(cp);
}

bool isHangul(UChar32 cp) {
  auto lb = static_cast<ULineBreak>(u_getIntPropertyValue(cp, UCHAR_LINE_BREAK));
  return lb == U_LB_H2 || lb == U_LB_H3 || lb == U_LB_JL || lb == U_LB_JV || lb == U_LB_JT;
}

// Line break iterators are costly to make: one a locale, kept.
icu::BreakIterator* lineIterator(const std::string& locale) {
  // An iterator holds a position and a text, so threads must not share one. The key is the locale
  // with its options: `ko` and `ja@lw=phrase` are separate entries. A failure is kept as null and
  // not retried.
  thread_local std::map<std::string, std::unique_ptr<icu::BreakIterator>> iterators;
  auto it = iterators.find(locale);
  if (it != iterators.end()) return it->second.get();
  UErrorCode e = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> bi(
      icu::BreakIterator::createLineInstance(icu::Locale(locale.c_str()), e));
  if (U_FAILURE(e)) bi.reset();
  return iterators.emplace(locale, std::move(bi)).first->second.get();
}

icu::BreakIterator* graphemeIterator() {
  thread_local std::unique_ptr<icu::BreakIterator> bi = [] {
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), e));
    if (U_FAILURE(e)) it.reset();
    return it;
  }();
  return bi.get();
}

// Lists the iterator's boundaries in rising order, without 0 and, for a non-empty text, ending at
// its size; layout() needs that last entry to close the final line. With no iterator the end is
// the one boundary. An empty text gives an empty list.
std::vector<int32_t> boundaries(icu::BreakIterator* bi, std::u16string_view text) {
  std::vector<int32_t> out;
  if (text.empty()) return out;
  UErrorCode e = U_ZERO_ERROR;
  UText* ut = utext_openUChars(nullptr, text.data(), static_cast<int64_t>(text.size()), &e);
  if (!bi || U_FAILURE(e)) {
    if (ut) utext_close(ut);
    out.push_back(static_cast<int32_t>(text.size()));
    return out;
  }
  bi->setText(ut, e);
  for (int32_t p = bi->first(); (p = bi->next()) != icu::BreakIterator::DONE;) out.push_back(p);
  // The iterator keeps no pointer to the text once it is given another; leave it a harmless one.
  static const char16_t kEmpty[1] = {0};
  UText* none = utext_openUChars(nullptr, kEmpty, 0, &e);
  bi->setText(none, e);
  utext_close(none);
  utext_close(ut);
  if (out.empty() || out.back() != static_cast<int32_t>(text.size()))
    out.push_back(static_cast<int32_t>(text.size()));
  return out;
}

}  // namespace

// ---- languages and Unicode ----

bool languageIsRtl(std::string_view language) {
  return language == "arabic" || language == "hebrew";
}

std::string localeOf(std::string_view language) {
  for (const auto& l : kLanguages)
    if (language == l.key) return l.locale;
  return "en";
}

std::u16string toUtf16(std::string_view utf8) {
  // UTF-16 never needs more units than UTF-8 has bytes (one byte gives one unit, four give two),
  // so this size suffices, with one more for the terminator. Malformed bytes become U+FFFD.
  std::u16string out(utf8.size() + 1, u'\0');
  int32_t len = 0;
  UErrorCode e = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &len,
                       utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &e);
  if (U_FAILURE(e)) return {};
  out.resize(static_cast<size_t>(len));
  return out;
}

std::string toUtf8(std::u16string_view utf16) {
  // A unit takes at most three bytes, and a surrogate pair four for its two units.
  std::string out(utf16.size() * 3 + 1, '\0');
  int32_t len = 0;
  UErrorCode e = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len,
                     reinterpret_cast<const UChar*>(utf16.data()),
                     static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &e);
  if (U_FAILURE(e)) return {};
  out.resize(static_cast<size_t>(len));
  return out;
}

// A text with no letter of its own (an arrow "<", a count "3/5") reads as it is drawn in every
// language: the layout is not mirrored, so neither are its brackets and arrows.
bool paragraphRtl(std::string_view language, std::u16string_view text) {
  if (!languageIsRtl(language)) return false;
  for (size_t i = 0, next = 0; i < text.size(); i = next) {
    UChar32 cp = codeAt(text, i, next);
    UCharDirection d = u_charDirection(cp);
    if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC || d == U_ARABIC_NUMBER) return true;
    UErrorCode e = U_ZERO_ERROR;
    // Latin letters do not decide: in Arabic, `OK` alone stays left to right, while `OK` followed
    // by an Arabic letter does not.
    if (d == U_LEFT_TO_RIGHT && uscript_getScript(cp, &e) != USCRIPT_LATIN) return true;
  }
  return false;
}

std::vector<int32_t> lineBreaks(std::u16string_view paragraph, std::string_view language) {
  std::string locale = localeOf(language);
  // Japanese keeps its words whole (ICU's phrase breaking) where a line has room for them.
  if (locale == "ja") locale += "@lw=phrase";
  std::vector<int32_t> out = boundaries(lineIterator(locale), paragraph);
  if (locale == "ko") {
    // Korean is written with spaces and breaks at them, not between the syllables of a word.
    std::vector<int32_t> kept;
    for (int32_t b : out) {
      size_t next = 0;
      // For two syllables, a space and two more, ICU offers 1, 3, 4 and 5; 1 and 4 stand between
      // syllables and go, 3 and 5 stay. Hangul lies in the basic plane, so the single unit before
      // `b` is enough to test.
      bool inside = b < static_cast<int32_t>(paragraph.size()) && b > 0 &&
                    isHangul(codeAt(paragraph, static_cast<size_t>(b), next)) &&
                    isHangul(paragraph[static_cast<size_t>(b - 1)]);
      if (!inside) kept.push_back(b);
    }
    out = std::move(kept);
  }
  return out;
}

// Where a piece too wide for a line may still break without counting as a cut word: Japanese
// phrases at UAX #14's strict breaks (no line starts with a small kana or the long-vowel mark),
// Korean words between syllables. Empty for other languages.
std::vector<int32_t> finerBreaks(std::u16string_view paragraph, std::string_view language) {
  std::string locale = localeOf(language);
  if (locale == "ja") return boundaries(lineIterator("ja@lb=strict"), paragraph);
  if (locale == "ko") return boundaries(lineIterator("ko"), paragraph);
  return {};
}

// Resolves the direction of the whole paragraph once; visualRuns() then takes lines out of it. A
// negative `level` lets the first strong character decide, else the lowest bit does: 0 is left to
// right, 1 right to left. ICU keeps a pointer to text_, not a copy, so text_ must not change while
// para_ lives.
BidiParagraph::BidiParagraph(std::u16string_view text, int level) : text_(text) {
  UErrorCode e = U_ZERO_ERROR;
  para_ = ubidi_openSized(static_cast<int32_t>(text_.size()), 0, &e);
  line_ = ubidi_openSized(static_cast<int32_t>(text_.size()), 0, &e);
  if (U_SUCCESS(e)) {
    UBiDiLevel l = level < 0 ? UBIDI_DEFAULT_LTR : static_cast<UBiDiLevel>(level & 1);
    ubidi_setPara(para_, reinterpret_cast<const UChar*>(text_.data()),
                  static_cast<int32_t>(text_.size()), l, nullptr, &e);
  }
  if (U_SUCCESS(e)) {
    const UBiDiLevel* lv = text_.empty() ? nullptr : ubidi_getLevels(para_, &e);
    if (lv && U_SUCCESS(e)) levels_.assign(lv, lv + text_.size());
  }
  if (U_FAILURE(e)) {
    if (para_) ubidi_close(para_);
    if (line_) ubidi_close(line_);
    para_ = line_ = nullptr;
  }
  // Where ICU gave no levels, each character gets the direction asked for (negative counts as left
  // to right), so levels() has the text's length and itemsOf() can index it.
  if (levels_.size() != text_.size())
    levels_.assign(text_.size(), static_cast<uint8_t>(level > 0 ? 1 : 0));
}

BidiParagraph::~BidiParagraph() {
  if (line_) ubidi_close(line_);
  if (para_) ubidi_close(para_);
}

int BidiParagraph::level() const {
  return para_ ? ubidi_getParaLevel(para_) : 0;
}

namespace {
// Removed by the algorithm's rule X9 (embeddings, overrides, boundary neutrals): drawn as nothing.
bool removedByX9(char16_t c) {
  UCharDirection d = u_charDirection(c);
  return d == U_LEFT_TO_RIGHT_EMBEDDING || d == U_RIGHT_TO_LEFT_EMBEDDING ||
         d == U_LEFT_TO_RIGHT_OVERRIDE || d == U_RIGHT_TO_LEFT_OVERRIDE ||
         d == U_POP_DIRECTIONAL_FORMAT || d == U_BOUNDARY_NEUTRAL;
}
}  // namespace

// Gives the pieces of [start, limit) as they stand from left to right, each as a logical range of
// the paragraph. `limit` is cut to the text, and an empty range gives no runs. The call overwrites
// line_, so, though const, it must not run on two threads at once for one paragraph.
std::vector<BidiRun> BidiParagraph::visualRuns(int32_t start, int32_t limit) const {
  std::vector<BidiRun> runs;
  limit = std::min(limit, static_cast<int32_t>(text_.size()));
  if (start >= limit) return runs;
  const int32_t n = limit - start;
  UErrorCode e = U_ZERO_ERROR;
  // Which characters share a line decides their visual order, so this comes after wrapping and for
  // each line anew.
  if (para_) ubidi_setLine(para_, start, limit, line_, &e);
  const UBiDiLevel* lv = para_ && U_SUCCESS(e) ? ubidi_getLevels(line_, &e) : nullptr;
  if (!lv || U_FAILURE(e)) {
    runs.push_back({start, limit, level() % 2 == 1});
    return runs;
  }
  // The line's levels (trailing spaces at the paragraph's), a character that X9 removes taking
  // its neighbour's, so that it never splits a run of the characters around it.
  std::vector<UBiDiLevel> levels(lv, lv + n);
  int32_t firstKept = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (!removedByX9(text_[static_cast<size_t>(start + i)])) {
      if (firstKept < 0) firstKept = i;
    } else if (i > 0) {
      levels[static_cast<size_t>(i)] = levels[static_cast<size_t>(i - 1)];
    }
  }
  if (firstKept > 0)
    for (int32_t i = 0; i < firstKept; ++i)
      levels[static_cast<size_t>(i)] = levels[static_cast<size_t>(firstKept)];
  std::vector<int32_t> visual(static_cast<size_t>(n));
  // Fills `visual` with the logical index at each place from the left: levels 0 0 0 1 1 1 give 0 1
  // 2 5 4 3.
  ubidi_reorderVisual(levels.data(), n, visual.data());
  for (int32_t v = 0; v < n; ++v) {
    int32_t i = visual[static_cast<size_t>(v)];
    bool rtl = levels[static_cast<size_t>(i)] & 1;
    // A left-to-right run grows at its limit, a right-to-left one at its start, because its
    // indices fall from left to right. The order 0 1 2 5 4 3 becomes [0, 3) left to right and [3,
    // 6) right to left.
    if (!runs.empty() && runs.back().rtl == rtl &&
        (rtl ? runs.back().start == start + i + 1 : runs.back().limit == start + i)) {
      (rtl ? runs.back().start : runs.back().limit) = rtl ? start + i : start + i + 1;
    } else {
      runs.push_back({start + i, start + i + 1, rtl});
    }
  }
  return runs;
}

// ---- fonts ----

struct TextEngine::Font {
  std::string path;
  FT_Face face = nullptr;
  // Made from the same file and face index as `face`, since glyph ids found by HarfBuzz are handed
  // to FreeType for drawing.
  hb_font_t* hb = nullptr;
  double upem = 1000;
  double ascender = 0, descender = 0, height = 0;  // units of the size
  // The size the face was last set to, in 64ths of a pixel, so render() sets it only on a change.
  long sizeSet = -1;
  bool has(UChar32 cp) const { return FT_Get_Char_Index(face, static_cast<FT_ULong>(cp)) != 0; }
  ~Font() {
    if (hb) hb_font_destroy(hb);
    if (face) FT_Done_Face(face);
  }
};

// A text's result at no particular size: advances and ink are fractions of the size, so an advance
// of 0.5 is 10 units at size 20. The vectors with one value per character count UTF-16 units, so a
// surrogate pair has two entries.
struct TextEngine::Shaped {
  struct Paragraph {
    std::u16string text;
    std::unique_ptr<BidiParagraph> bidi;
    // `graphemes` stays empty until layout() first has to cut a word.
    std::vector<int32_t> breaks, finer, graphemes;
    std::vector<double> prefix;       // advances summed, units of the size; text.size() + 1
    std::vector<float> above, below;  // ink above and below the baseline per unit
    std::vector<uint16_t> font;
    std::vector<int16_t> script;
  };
  bool rtl = false;
  std::vector<Paragraph> paragraphs;
  std::vector<uint32_t> missing;
  double ascent = 0, descent = 0, lineSkip = 0;
};

TextEngine::TextEngine(std::string primaryFont) : primaryPath_(std::move(primaryFont)) {
  if (primaryPath_.empty()) primaryPath_ = kDefaultFont;
}

TextEngine::~TextEngine() {
  shaped_.clear();
  // Each Font closes its FreeType face, which must happen before the library goes, as
  // FT_Done_FreeType frees the faces still open.
  fonts_.clear();
  if (ft_) FT_Done_FreeType(static_cast<FT_Library>(ft_));
}

// Opens the fonts on first use, and just once even if that fails. The primary font, or the default
// in its place, gets index 0; the fallbacks follow in their listed order, and one that does not
// open is passed over. When neither of the first two opens, fonts_ stays empty and ok() is false.
void TextEngine::openFonts() {
  if (opened_) return;
  opened_ = true;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return;
  ft_ = lib;
  auto open = [&](const std::string& path) -> bool {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0 || !face) return false;
    // Glyphs are drawn from outlines, so a face with bitmaps alone is of no use here.
    if (!FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      return false;
    }
    auto f = std::make_unique<Font>();
    f->path = path;
    f->face = face;
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    hb_face_t* hf = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    f->hb = hb_font_create(hf);
    hb_face_destroy(hf);
    f->upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    // Unhinted, in the font's own units: positions scale exactly with the size.
    hb_font_set_scale(f->hb, static_cast<int>(f->upem), static_cast<int>(f->upem));
    f->ascender = face->ascender / f->upem;
    // FreeType's descender is negative below the baseline; here it is a positive depth: -500 of
    // 2000 units becomes 0.25.
    f->descender = -face->descender / f->upem;
    // At least ascender plus depth, so one line's box does not run into the next.
    f->height = std::max<double>(face->height, face->ascender - face->descender) / f->upem;
    fonts_.push_back(std::move(f));
    return true;
  };
  if (!open(primaryPath_)) {
    failedFont_ = primaryPath_;
    if (primaryPath_ == kDefaultFont || !open(kDefaultFont)) return;
  }
  for (const char* p : kFallbackFonts) open(p);
}

bool TextEngine::ok() {
  openFonts();
  return !fonts_.empty();
}

// ---- shaping a text once ----

namespace {

struct ShapeItem {
  int32_t start, limit;
  bool rtl;
  int16_t script;
  uint16_t font;
};

// Shapes [start, limit) of `text` (context: [ctxStart, ctxLimit)) and calls `glyph` with each
// glyph's info and position, in visual order.
template <typename F>
void shapeItem(hb_buffer_t* buf, hb_font_t* font, std::u16string_view text, int32_t ctxStart,
               int32_t ctxLimit, const ShapeItem& item, hb_language_t lang, F&& glyph) {
  hb_buffer_clear_contents(buf);
  // HarfBuzz sees the characters around the item within the context, which lets Arabic letters
  // join across an item's edge, but gives glyphs for the item alone. Clusters count from ctxStart,
  // hence its being passed on to `glyph`.
  hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t*>(text.data()) + ctxStart,
                      ctxLimit - ctxStart, static_cast<unsigned>(item.start - ctxStart),
                      item.limit - item.start);
  hb_buffer_set_direction(buf, item.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  UErrorCode e = U_ZERO_ERROR;
  const char* tag = uscript_getShortName(static_cast<UScriptCode>(item.script));
  hb_buffer_set_script(buf,
                       tag && U_SUCCESS(e) ? hb_script_from_string(tag, -1) : HB_SCRIPT_COMMON);
  hb_buffer_set_language(buf, lang);
  hb_shape(font, buf, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
  for (unsigned i = 0; i < n; ++i) glyph(info[i], pos[i], ctxStart);
}

// The items of [start, limit): pieces of one direction, script and font, in logical order.
std::vector<ShapeItem> itemsOf(const std::vector<uint8_t>& levels,
                               const std::vector<int16_t>& script,
                               const std::vector<uint16_t>& font, int32_t start, int32_t limit) {
  std::vector<ShapeItem> items;
  for (int32_t i = start; i < limit; ++i) {
    auto u = static_cast<size_t>(i);
    bool rtl = levels[u] & 1;
    if (items.empty() || items.back().rtl != rtl || items.back().script != script[u] ||
        items.back().font != font[u])
      items.push_back({i, i + 1, rtl, script[u], font[u]});
    else
      items.back().limit = i + 1;
  }
  return items;
}

}  // namespace

// Shapes a whole text or finds it in the cache. It needs an open font, so callers check ok()
// first. The reference lasts until a later call drops the entry; the least recently used goes
// first.
const TextEngine::Shaped& TextEngine::shaped(const std::string& text, std::string_view language,
                                             bool bold) {
  ShapeKey key{text, std::string(language), bold};
  if (auto it = shaped_.find(key); it != shaped_.end()) {
    shapeLru_.splice(shapeLru_.begin(), shapeLru_, it->second.second);
    return *it->second.first;
  }
  auto out = std::make_shared<Shaped>();
  std::u16string all = toUtf16(text);
  out->rtl = paragraphRtl(language, all);
  hb_language_t lang = hb_language_from_string(localeOf(language).c_str(), -1);
  hb_buffer_t* buf = hb_buffer_create();
  std::vector<bool> used(fonts_.size(), false);

  // Paragraphs end at forced breaks.
  size_t from = 0;
  // Runs one step past the last character, so the same code adds the final paragraph. An empty
  // text gives one empty paragraph, and a trailing newline an empty last one.
  for (size_t i = 0; i <= all.size(); ++i) {
    bool end = i == all.size();
    char16_t c = end ? 0 : all[i];
    if (!end && c != u'\n' && c != u'\r' && c != 0x2028 && c != 0x2029) continue;
    Shaped::Paragraph p;
    p.text = all.substr(from, i - from);
    from = i + 1;
    // A carriage return and a newline together end one paragraph, not two.
    if (!end && c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i, ++from;
    const size_t n = p.text.size();
    p.bidi = std::make_unique<BidiParagraph>(p.text, out->rtl ? 1 : 0);
    p.breaks = lineBreaks(p.text, language);
    p.finer = finerBreaks(p.text, language);
    p.font.assign(n, 0);
    p.script.assign(n, USCRIPT_COMMON);

    // Scripts: common and inherited characters take the script around them.
    int16_t current = -1;
    size_t pendingFrom = 0;
    for (size_t k = 0, next = 0; k < n; k = next) {
      UChar32 cp = codeAt(p.text, k, next);
      UErrorCode e = U_ZERO_ERROR;
      UScriptCode sc = uscript_getScript(cp, &e);
      bool neutral =
          U_FAILURE(e) || sc == USCRIPT_COMMON || sc == USCRIPT_INHERITED || sc == USCRIPT_UNKNOWN;
      if (!neutral) {
        // The first real script also covers the neutral characters ahead of it: in `3 ` followed
        // by Hebrew, digit and space become Hebrew. Later neutrals take the script last seen.
        if (current < 0)
          for (size_t j = pendingFrom; j < k; ++j) p.script[j] = static_cast<int16_t>(sc);
        current = static_cast<int16_t>(sc);
      }
      for (size_t j = k; j < next; ++j)
        p.script[j] = current < 0 ? int16_t{USCRIPT_COMMON} : current;
    }

    // Fonts: the first that draws a whole script run, else per character the first that has it;
    // a mark or joiner stays in its base's font.
    for (size_t runStart = 0; runStart < n;) {
      size_t runEnd = runStart;
      while (runEnd < n && p.script[runEnd] == p.script[runStart]) ++runEnd;
      std::vector<UChar32> cps;
      for (size_t k = runStart, next = 0; k < runEnd; k = next) {
        UChar32 cp = codeAt(p.text, k, next);
        if (needsGlyph(cp)) cps.push_back(cp);
      }
      uint16_t runFont = 0;
      size_t most = 0;
      for (size_t f = 0; f < fonts_.size(); ++f) {
        size_t have = 0;
        for (UChar32 cp : cps) have += fonts_[f]->has(cp) ? 1 : 0;
        // Strictly more, so of fonts that draw equally many characters the earlier wins, and a run
        // that no font can draw stays with font 0.
        if (have > most || f == 0) {
          most = have;
          runFont = static_cast<uint16_t>(f);
        }
        if (have == cps.size()) break;
      }
      uint16_t prev = runFont;
      for (size_t k = runStart, next = 0; k < runEnd; k = next) {
        UChar32 cp = codeAt(p.text, k, next);
        uint16_t f = runFont;
        // Each font is shaped on its own, so a mark in another font than its letter could not be
        // placed on it. At a run's start there is no letter to follow, and the mark finds a font
        // like any character.
        if (joinsPrevious(cp) && k > runStart) {
          f = prev;
        } else if (needsGlyph(cp) && !fonts_[runFont]->has(cp)) {
          for (size_t g = 0; g < fonts_.size(); ++g)
            if (fonts_[g]->has(cp)) {
              f = static_cast<uint16_t>(g);
              break;
            }
        }
        if (needsGlyph(cp) && !fonts_[f]->has(cp))
          out->missing.push_back(static_cast<uint32_t>(cp));
        for (size_t j = k; j < next; ++j) p.font[j] = f;
        prev = f;
      }
      runStart = runEnd;
    }

    // Advances and ink per character, shaped in logical order at the paragraph's levels.
    std::vector<double> adv(n, 0);
    // `above` starting lower than `below` marks a character without ink; layout() skips those.
    p.above.assign(n, -1e9f);
    p.below.assign(n, 1e9f);
    for (const ShapeItem& item :
         itemsOf(p.bidi->levels(), p.script, p.font, 0, static_cast<int32_t>(n))) {
      const Font& f = *fonts_[item.font];
      used[item.font] = true;
      shapeItem(buf, f.hb, p.text, 0, static_cast<int32_t>(n), item, lang,
                [&](const hb_glyph_info_t& g, const hb_glyph_position_t& pos, int32_t) {
                  // A cluster of several characters puts its whole advance on one of them: for an
                  // `fi` ligature the f carries the width and the i has 0.
                  size_t c = std::min<size_t>(g.cluster, n - 1);
                  // Marks with no advance get no bold growth, so they stay over their letter.
                  adv[c] += pos.x_advance / f.upem + (bold && pos.x_advance > 0 ? kBoldGrow : 0);
                  hb_glyph_extents_t ext{};
                  if (hb_font_get_glyph_extents(f.hb, g.codepoint, &ext) && ext.height != 0) {
                    // Bold grows the outline by half its growth above and below.
                    const double grow = bold ? kBoldGrow / 2 : 0;
                    // Font units run upward and ext.height is negative: a bearing of 1400 and a
                    // height of -1800 in a 2000-unit font give 0.7 above and -0.2 below.
                    auto top = static_cast<float>((ext.y_bearing + pos.y_offset) / f.upem + grow);
                    auto bottom = static_cast<float>(
                        (ext.y_bearing + ext.height + pos.y_offset) / f.upem - grow);
                    p.above[c] = std::max(p.above[c], top);
                    p.below[c] = std::min(p.below[c], bottom);
                  }
                });
    }
    p.prefix.assign(n + 1, 0);
    for (size_t k = 0; k < n; ++k) p.prefix[k + 1] = p.prefix[k] + adv[k];
    out->paragraphs.push_back(std::move(p));
    if (end) break;
  }
  hb_buffer_destroy(buf);
  // The line box fits every font the text uses (the primary font's for an empty text).
  if (std::find(used.begin(), used.end(), true) == used.end()) used[0] = true;
  for (size_t f = 0; f < fonts_.size(); ++f)
    if (used[f]) {
      out->ascent = std::max(out->ascent, fonts_[f]->ascender);
      out->descent = std::max(out->descent, fonts_[f]->descender);
      out->lineSkip = std::max(out->lineSkip, fonts_[f]->height);
    }
  std::sort(out->missing.begin(), out->missing.end());
  out->missing.erase(std::unique(out->missing.begin(), out->missing.end()), out->missing.end());

  while (shaped_.size() >= kShapeCacheLimit) {
    // The key is a reference into the list, so the map entry goes before the list's.
    shaped_.erase(shapeLru_.back());
    shapeLru_.pop_back();
  }
  shapeLru_.push_front(key);
  auto [it, added] = shaped_.emplace(std::move(key), std::make_pair(out, shapeLru_.begin()));
  return *it->second.first;
}

// ---- lines ----

Layout TextEngine::layout(const std::string& text, std::string_view language, bool bold,
                          double size, double wrap) {
  // Wraps each paragraph greedily at the furthest break that fits; a `wrap` of 0 or less leaves
  // each paragraph on one line. With no font the layout comes back with its size and wrap but no
  // lines.
  Layout out;
  out.size = size;
  out.wrap = wrap;
  if (!ok()) return out;
  const Shaped& s = shaped(text, language, bold);
  out.rtl = s.rtl;
  out.missingGlyphs = s.missing;
  out.ascent = s.ascent * size;
  out.lineSkip = s.lineSkip * size;
  // The wrap width is brought to units of the size, so the advances need no scaling: 100 at size
  // 20 is 5. The tiny margin keeps a line that fits exactly from failing on rounding.
  const double unitWrap = wrap > 0 ? wrap / size + 1e-9 : 0;

  for (size_t pi = 0; pi < s.paragraphs.size(); ++pi) {
    // The cast lets the grapheme list be filled in on the cached entry, where later layouts of the
    // text find it.
    auto& p = const_cast<Shaped::Paragraph&>(s.paragraphs[pi]);
    const auto n = static_cast<int32_t>(p.text.size());
    auto trimmed = [&](int32_t a, int32_t b) {
      while (b > a && isSpace(p.text[static_cast<size_t>(b - 1)])) --b;
      return b;
    };
    auto width = [&](int32_t a, int32_t b) {
      return p.prefix[static_cast<size_t>(trimmed(a, b))] - p.prefix[static_cast<size_t>(a)];
    };
    // The furthest of `points` after `a` and at most `limit` that fits from `a`; -1: none.
    auto furthest = [&](const std::vector<int32_t>& points, int32_t a, int32_t limit) {
      int32_t best = -1;
      for (auto it = std::upper_bound(points.begin(), points.end(), a);
           it != points.end() && *it <= limit && width(a, *it) <= unitWrap; ++it)
        best = *it;
      return best;
    };
    auto addLine = [&](int32_t a, int32_t b) {
      Line line;
      line.rtl = s.rtl;
      line.paragraph = pi;
      line.start = a;
      // The next line starts at the untrimmed `b`, so the spaces between belong to no line.
      line.end = trimmed(a, b);
      line.width =
          (p.prefix[static_cast<size_t>(line.end)] - p.prefix[static_cast<size_t>(a)]) * size;
      out.lines.push_back(std::move(line));
    };
    if (unitWrap <= 0 || n == 0) {
      addLine(0, n);
      continue;
    }
    size_t bi = 0;
    // With letters 0.5 wide, spaces 0.25 and a wrap of 2.5, `aa bb cc` has breaks at 3, 6 and 8.
    // Up to 6 takes 2.25 and up to 8 takes 3.5, so the first line is [0, 6), trimmed to end at 5,
    // and the next starts at 6.
    for (int32_t a = 0; a < n;) {
      while (bi < p.breaks.size() && p.breaks[bi] <= a) ++bi;
      int32_t best = -1;
      size_t j = bi;
      for (; j < p.breaks.size() && width(a, p.breaks[j]) <= unitWrap; ++j) best = p.breaks[j];
      if (best < 0) {
        // The piece up to the next break is wider than a line.
        int32_t limit = bi < p.breaks.size() ? p.breaks[bi] : n;
        // The search stops at the next ordinary break, so the cut stays inside this piece; its
        // remainder opens the next line and may share it with what follows.
        best = furthest(p.finer, a, limit);
        if (best >= 0) out.splitPhrase = true;
        if (best < 0) {
          if (p.graphemes.empty()) p.graphemes = boundaries(graphemeIterator(), p.text);
          best = furthest(p.graphemes, a, limit);
          out.cutWord = true;
          // Not even one character fits. It goes on the line anyway, or `a` would not move and the
          // loop would not end.
          if (best < 0) {
            auto it = std::upper_bound(p.graphemes.begin(), p.graphemes.end(), a);
            best = it != p.graphemes.end() ? *it : n;
          }
        }
      }
      addLine(a, best);
      a = best;
    }
  }

  // The line box and where ink lands in it.
  double widest = 0;
  for (const Line& l : out.lines) widest = std::max(widest, l.width);
  out.width = widest;
  const size_t count = std::max<size_t>(1, out.lines.size());
  // The first line takes its full box and each further one a skip: ascent 0.9, descent 0.25 and
  // skip 1.2 at size 20 give 23 for one line and 71 for three.
  out.height = (s.ascent + s.descent) * size + static_cast<double>(count - 1) * out.lineSkip;
  bool inked = false;
  for (size_t li = 0; li < out.lines.size(); ++li) {
    const Line& l = out.lines[li];
    const auto& p = s.paragraphs[l.paragraph];
    double baseline = out.ascent + static_cast<double>(li) * out.lineSkip;
    for (int32_t i = l.start; i < l.end; ++i) {
      auto u = static_cast<size_t>(i);
      if (p.above[u] < p.below[u]) continue;
      // Here y grows downward from the top of the line box: with the baseline at 18 and size 20,
      // ink from 0.7 to -0.2 spans 4 to 22.
      double top = baseline - p.above[u] * size, bottom = baseline - p.below[u] * size;
      out.inkTop = inked ? std::min(out.inkTop, top) : top;
      out.inkBottom = inked ? std::max(out.inkBottom, bottom) : bottom;
      inked = true;
    }
  }

  // Each line's characters in visual order, mirrored where a right-to-left run draws them so.
  for (Line& l : out.lines) {
    const auto& p = s.paragraphs[l.paragraph];
    std::u16string v;
    for (const BidiRun& r : p.bidi->visualRuns(l.start, l.end)) {
      std::u16string_view piece(p.text.data() + r.start, static_cast<size_t>(r.limit - r.start));
      if (!r.rtl) {
        v += piece;
        continue;
      }
      std::vector<UChar32> cps;
      for (size_t k = 0, next = 0; k < piece.size(); k = next)
        cps.push_back(codeAt(piece, k, next));
      // Reversed by code point, not by unit, so surrogate pairs stay whole; mirroring turns `(`
      // into `)`.
      for (auto it = cps.rbegin(); it != cps.rend(); ++it) {
        UChar32 cp = u_charMirror(*it);
        if (cp > 0xFFFF) {
          v += U16_LEAD(cp);
          v += U16_TRAIL(cp);
        } else {
          v += static_cast<char16_t>(cp);
        }
      }
    }
    l.visual = toUtf8(v);
  }
  return out;
}

// Fills in each line's glyphs, placed from its left edge in units of the size. Text, language and
// weight must be those given to layout(), because the lines index into that shaped text. A layout
// already shaped is left alone, as a second pass would append the glyphs again.
void TextEngine::shape(Layout& layout, std::string_view language, const std::string& text,
                       bool bold) {
  if (layout.shaped || !ok()) return;
  layout.shaped = true;
  const Shaped& s = shaped(text, language, bold);
  hb_language_t lang = hb_language_from_string(localeOf(language).c_str(), -1);
  hb_buffer_t* buf = hb_buffer_create();
  for (Line& l : layout.lines) {
    const auto& p = s.paragraphs[l.paragraph];
    double pen = 0;
    for (const BidiRun& r : p.bidi->visualRuns(l.start, l.end)) {
      std::vector<ShapeItem> items = itemsOf(p.bidi->levels(), p.script, p.font, r.start, r.limit);
      // Items come in logical order; in a right-to-left run the last of them stands leftmost.
      if (r.rtl) std::reverse(items.begin(), items.end());
      for (ShapeItem& item : items) {
        // itemsOf() reads the paragraph's levels, while visualRuns() may have given a control
        // character its neighbour's; the run's direction holds.
        item.rtl = r.rtl;
        const Font& f = *fonts_[item.font];
        // The context is the line alone, so an Arabic letter at a line's end does not take a form
        // that joins to the next line. The glyphs' width can therefore differ from what layout()
        // measured.
        shapeItem(buf, f.hb, p.text, l.start, l.end, item, lang,
                  [&](const hb_glyph_info_t& g, const hb_glyph_position_t& pos, int32_t base) {
                    Glyph out;
                    out.id = g.codepoint;
                    out.cluster = g.cluster + static_cast<uint32_t>(base);
                    out.x = static_cast<float>(pen + pos.x_offset / f.upem);
                    out.y = static_cast<float>(pos.y_offset / f.upem);
                    out.font = item.font;
                    l.glyphs.push_back(out);
                    pen += pos.x_advance / f.upem + (bold && pos.x_advance > 0 ? kBoldGrow : 0);
                  });
      }
    }
    l.glyphWidth = pen;
  }
  hb_buffer_destroy(buf);
}

// ---- drawing ----

SDL_Surface* TextEngine::render(const Layout& layout, double k, uint32_t rgb, Align align,
                                bool bold, int& ox, int& oy) {
  if (!ok() || !layout.shaped || k <= 0) return nullptr;
  const double size = layout.size;
  const double ppem = size * k;
  double widest = layout.width;
  // The surface has to hold the wider of the measured and the shaped lines.
  for (const Line& l : layout.lines) widest = std::max(widest, l.glyphWidth * size);
  // Room for ink beyond the line box: marks above Thai and Devanagari, overhanging glyphs.
  ox = static_cast<int>(std::ceil(ppem * 0.25)) + 2;
  oy = static_cast<int>(std::ceil(ppem * 0.35)) + 2;
  const int w = static_cast<int>(std::ceil(widest * k)) + 2 * ox;
  const int h = static_cast<int>(std::ceil(layout.height * k)) + 2 * oy;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  const long ppem64 = std::lround(ppem * 64);
  // Emptied here, before the first glyph is drawn, so the `bm` reference below cannot go stale; a
  // single render may take the cache over its limit.
  if (glyphs_.size() > kGlyphCacheLimit) glyphs_.clear();
  auto* pixels = static_cast<uint8_t*>(out->pixels);
  for (size_t li = 0; li < layout.lines.size(); ++li) {
    const Line& l = layout.lines[li];
    const double lw = l.glyphWidth * size;
    // In a block 100 wide, a line of 60 starts at 0, 40 or 20 for left, right or centre.
    const double x0 = align == Align::Left    ? 0
                      : align == Align::Right ? widest - lw
                                              : (widest - lw) / 2;
    const double baseline = layout.ascent + static_cast<double>(li) * layout.lineSkip;
    for (const Glyph& g : l.glyphs) {
      if (g.font >= fonts_.size()) continue;
      Font& f = *fonts_[g.font];
      double penX = ox + (x0 + g.x * size) * k;
      double penY = oy + (baseline - g.y * size) * k;
      int ix = static_cast<int>(std::floor(penX));
      // Glyphs are placed to a quarter pixel across, which keeps spacing even with at most four
      // bitmaps per glyph, size and weight. 10.6 gives pixel 10 and quarter 2; 10.9 rounds to
      // quarter 4, which is pixel 11 and quarter 0.
      int quarter = static_cast<int>(std::lround((penX - ix) * 4));
      if (quarter == 4) ++ix, quarter = 0;
      int iy = static_cast<int>(std::lround(penY));
      auto key = std::make_tuple(g.font, g.id, ppem64, bold, quarter);
      auto it = glyphs_.find(key);
      if (it == glyphs_.end()) {
        GlyphBitmap bm;
        if (f.sizeSet != ppem64) {
          // At 72 dots an inch a point is a pixel, so this is the em in 64ths of a pixel.
          FT_Set_Char_Size(f.face, 0, ppem64, 72, 72);
          f.sizeSet = ppem64;
        }
        // Hinting is off to match HarfBuzz's unhinted advances. A glyph that fails here is still
        // cached below, so it is not loaded again on each draw.
        if (FT_Load_Glyph(f.face, g.id, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
            f.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
          FT_GlyphSlot slot = f.face->glyph;
          if (bold) {
            // The same share that shaped() adds to bold advances: an em of 2560 gives 107, about
            // 1.7 pixels.
            FT_Pos grow = static_cast<FT_Pos>(std::lround(ppem64 * kBoldGrow));
            FT_Outline_EmboldenXY(&slot->outline, grow, grow);
          }
          FT_Outline_Translate(&slot->outline, quarter * 16, 0);
          if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& b = slot->bitmap;
            bm.w = static_cast<int>(b.width);
            bm.h = static_cast<int>(b.rows);
            bm.left = slot->bitmap_left;
            bm.top = slot->bitmap_top;
            bm.alpha.resize(static_cast<size_t>(bm.w) * static_cast<size_t>(bm.h));
            // Copied because the next glyph loaded overwrites the slot. Rows there lie `pitch`
            // bytes apart, which may exceed the width, while the copy is packed.
            for (int y = 0; y < bm.h; ++y)
              for (int x = 0; x < bm.w; ++x)
                bm.alpha[static_cast<size_t>(y * bm.w + x)] =
                    b.buffer[static_cast<ptrdiff_t>(y) * b.pitch + x];
          }
        }
        it = glyphs_.emplace(key, std::move(bm)).first;
      }
      const GlyphBitmap& bm = it->second;
      for (int y = 0; y < bm.h; ++y) {
        // The bitmap's top counts upward from the baseline: a baseline at row 50 and a top of 30
        // start the glyph at row 20.
        int ty = iy - bm.top + y;
        if (ty < 0 || ty >= out->h) continue;
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(ty) * out->pitch);
        for (int x = 0; x < bm.w; ++x) {
          int tx = ix + bm.left + x;
          uint32_t a = bm.alpha[static_cast<size_t>(y * bm.w + x)];
          if (tx < 0 || tx >= out->w || a == 0) continue;
          uint32_t have = row[tx] >> 24;
          // Where glyphs overlap the higher coverage stays: 100 over 200 leaves 200. The text has
          // one colour, so it is written outright, without alpha multiplied in.
          row[tx] = (std::max(a, have) << 24) | (rgb & 0xFFFFFF);
        }
      }
    }
  }
  return out;
}

}  // namespace qm::text
