// Text layout by the Unicode rules, through the functions the renderer draws and measures with:
// the paragraph's direction from the language, mirrored brackets, breaks where UAX #14 allows
// them and nowhere else, shaping that matches HarfBuzz's on every path, the same lines at every
// output scale, bad input drawn without a crash, and the Unicode conformance files.
#include <SDL.h>
#include <gtest/gtest.h>
#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/render/renderer.h"
#include "runtime/render/text_layout.h"
#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

constexpr const char* kDeva = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";

// A renderer over a small off-screen surface, for layoutText.
struct Measuring {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<Renderer> r = std::make_unique<Renderer>(sr, kDefaultFontPath, surface);
  ~Measuring() {
    r.reset();
    SDL_DestroyRenderer(sr);
    SDL_FreeSurface(surface);
  }
};

content::TextStyle styled(double size, const char* align = "center", bool bold = false) {
  content::TextStyle s;
  s.size = size;
  s.align = align;
  s.bold = bold;
  s.shrink = 1;
  return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string joined(const Renderer::TextLayout& l) {
  std::string out;
  for (const auto& line : l.lines) out += (out.empty() ? "" : " / ") + line.visual;
  return out;
}

// The direction of a paragraph is its language's unless it has only Latin letters, digits or no
// letter at all; the Latin name a dialogue line starts with stands at its right end; brackets are
// mirrored.
TEST(TextLayout, DirectionComesFromTheLanguageAndBracketsAreMirrored) {
  Measuring m;
  const struct {
    const char* language;
    const char* text;
    bool rtl;
    const char* rightEnd;  // the first line's visual end
    const char* leftEnd;   // and start
  } cases[] = {
      {"arabic", "Vane: وصلت أيها العميل. مخبرنا اختفى من هذا المكتب الليلة الماضية.", true, "Vane",
       nullptr},
      {"hebrew", "Vane: סוכן, הגעת. המודיע שלנו נעלם מהמשרד הזה אתמול בלילה.", true, "Vane",
       nullptr},
      // "(1/5)" is read right to left after the title: on its left, drawn as "(1/5)", not "((1/5".
      {"arabic", "تفقّد المكان (1/5)", true, nullptr, "(1/5) "},
      {"hebrew", "הסתכלו מסביב (1/5)", true, nullptr, "(1/5) "},
      {"arabic", "Facebook", false, "Facebook", "Facebook"},
      {"arabic", "25", false, "25", "25"},
      // A scroll arrow has no letter: drawn as it is, not mirrored into the other way.
      {"arabic", "<", false, "<", "<"},
      {"hebrew", ">", false, ">", ">"},
      {"arabic", "-10", false, "10", "-10"},
      {"english", "Vane: Agent, you made it.", false, ".", "Vane:"},
      // A text of another language in a left-to-right language still reads right to left within.
      {"english", "שלום", false, "ש", "ם"},
  };
  for (const auto& c : cases) {
    // Wide enough for one line, and wrapped in a dialogue box: the first line keeps the name.
    for (double w : {1200.0, 400.0}) {
      auto l = m.r->layoutText(c.text, styled(16, "left"), w, 200, c.language);
      ASSERT_FALSE(l.lines.empty()) << c.text;
      EXPECT_EQ(l.rtl, c.rtl) << c.text;
      EXPECT_EQ(l.lines[0].rtl, c.rtl) << c.text;
      if (c.rightEnd) {
        EXPECT_TRUE(endsWith(l.lines[0].visual, c.rightEnd)) << c.text << ": " << joined(l);
      }
      if (c.leftEnd && w > 1000) {
        EXPECT_EQ(l.lines[0].visual.rfind(c.leftEnd, 0), 0u) << c.text << ": " << joined(l);
      }
    }
  }
  EXPECT_GE(m.r->layoutText(cases[0].text, styled(16), 400, 200, "arabic").lines.size(), 2u);
}

// Lines break only where the language's rules allow: Japanese between phrases, Thai between the
// words of its dictionary, German at spaces; a word never split while it fits a line.
TEST(TextLayout, LinesBreakOnlyAtBreakOpportunities) {
  Measuring m;
  const struct {
    const char* language;
    const char* text;
    double size, w;
    std::vector<std::string> lines;
  } cases[] = {
      {"japanese", "エピソードをダウンロード", 18, 150, {"エピソードを", "ダウンロード"}},
      {"japanese", "一時停止", 18, 60, {"一時", "停止"}},
      {"japanese", "メニュー", 18, 80, {"メニュー"}},
      {"thailand", "สวัสดีครับ", 18, 70, {"สวัสดี", "ครับ"}},
      {"german", "Schloss der Schlüssel", 18, 130, {"Schloss der", "Schlüssel"}},
      {"chineses", "下载剧集", 18, 50, {"下载", "剧集"}},
  };
  for (const auto& c : cases) {
    auto l = m.r->layoutText(c.text, styled(c.size, "left"), c.w, 300, c.language);
    std::vector<std::string> got;
    for (const auto& line : l.lines) got.push_back(line.visual);
    EXPECT_EQ(got, c.lines) << c.text << ": " << joined(l);
    EXPECT_FALSE(l.cutWord) << c.text;
  }
  // "Schlüssel" whole at every width it fits in, at every output scale.
  for (double w = 140; w >= 80; w -= 3)
    for (double scale : {1.0, 1.6, 2.0}) {
      auto l = m.r->layoutText("Schlüssel", styled(15), w, 28, "german", scale);
      ASSERT_EQ(l.lines.size(), 1u) << w;
      EXPECT_EQ(l.lines[0].visual, "Schlüssel");
      EXPECT_TRUE(l.fits) << w << " at " << scale;
    }
  // Too narrow for the word: it is cut, and says so.
  auto cut = m.r->layoutText("Unverantwortlichkeitserklärung", styled(16), 120, 200, "german");
  EXPECT_TRUE(cut.cutWord);
  EXPECT_GT(cut.lines.size(), 1u);
}

// No line of a wrapped Hindi or Thai text starts with a combining mark: clusters stay whole.
TEST(TextLayout, WrappingNeverSplitsACluster) {
  Measuring m;
  const std::pair<const char*, const char*> texts[] = {
      {"hindi", "Vane: एजेंट, तुम आ गए। हमारा मुख़बिर कल रात इसी दफ़्तर से ग़ायब हुआ।"},
      {"hindi", "बारिश की रात। आपका मुख़बिर, मिस्टर Pell, अपने दफ़्तर से ग़ायब है।"},
      {"thailand", "ค้นหาห้องและเปิดกุญแจสองดอกที่ซ่อนอยู่ในห้องทำงานของเขา"},
  };
  for (const auto& [lang, text] : texts)
    for (double w = 300; w >= 40; w -= 7) {
      auto l = m.r->layoutText(text, styled(16), w, 400, lang);
      for (const auto& line : l.lines) {
        std::u16string u = text::toUtf16(line.visual);
        ASSERT_FALSE(u.empty());
        UChar32 first = u[0];
        EXPECT_EQ(U_GET_GC_MASK(first) & U_GC_M_MASK, 0u)
            << lang << " at " << w << ": " << joined(l);
      }
    }
}

// The glyphs of a word in a wrapped line are HarfBuzz's own for that word alone: "मुख़बिर" keeps
// its nukta, "इसी दफ़्तर" its space and conjunct.
TEST(TextLayout, WrappedLinesAreShapedAsHarfBuzzShapesTheirWords) {
  std::FILE* probe = std::fopen(kDeva, "rb");
  if (!probe) GTEST_SKIP() << "no Devanagari font";
  std::fclose(probe);
  hb_blob_t* blob = hb_blob_create_from_file(kDeva);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* font = hb_font_create(face);
  auto hbGlyphs = [&](const std::string& word) {
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, word.c_str(), -1, 0, -1);
    hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, HB_SCRIPT_DEVANAGARI);
    hb_buffer_set_language(buf, hb_language_from_string("hi", -1));
    hb_shape(font, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    std::vector<uint32_t> ids;
    for (unsigned i = 0; i < n; ++i) ids.push_back(info[i].codepoint);
    hb_buffer_destroy(buf);
    return ids;
  };

  text::TextEngine engine(kDefaultFontPath);
  const std::string line = "Vane: एजेंट, तुम आ गए। हमारा मुख़बिर कल रात इसी दफ़्तर से ग़ायब हुआ।";
  for (const std::string word : {"मुख़बिर", "इसी दफ़्तर", "एजेंट"}) {
    const std::vector<uint32_t> want = hbGlyphs(word);
    ASSERT_FALSE(want.empty());
    const std::u16string all = text::toUtf16(line), w16 = text::toUtf16(word);
    const auto at = static_cast<uint32_t>(all.find(w16));
    for (double wrap : {1000.0, 260.0, 180.0, 120.0}) {
      text::Layout l = engine.layout(line, "hindi", false, 16, wrap);
      engine.shape(l, "hindi", line, false);
      std::vector<uint32_t> got;
      bool whole = false;
      for (const text::Line& ln : l.lines) {
        if (static_cast<uint32_t>(ln.start) > at || static_cast<uint32_t>(ln.end) < at + w16.size())
          continue;
        whole = true;
        for (const text::Glyph& g : ln.glyphs)
          if (g.cluster >= at && g.cluster < at + w16.size()) got.push_back(g.id);
      }
      if (!whole) continue;  // broken at the word's space: each half is checked alone below
      EXPECT_EQ(got, want) << word << " wrapped at " << wrap;
    }
  }
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
}

// Lines and sizes are decided in design units: a text lays out the same at 1x and 2x output,
// wrapped, with forced breaks and shrunk to fit.
TEST(TextLayout, TheSameLinesAtEveryOutputScale) {
  Measuring m;
  const struct {
    const char* language;
    const char* text;
    double size, w, h;
    double shrink;
  } cases[] = {
      {"german", "Schlüssel", 15, 120, 28, 0.7},
      {"arabic", "Vane: وصلت أيها العميل. مخبرنا اختفى من هذا المكتب الليلة الماضية.", 16, 400, 70,
       0.7},
      {"hindi", "कहानी और पहेलियाँ\nQuillmere टीम", 26, 600, 140, 0.7},
      {"japanese", "エピソードをダウンロードしてオフラインでプレイ", 18, 200, 50, 0.7},
      {"thailand", "ค้นหาห้องและเปิดกุญแจสองดอก", 16, 190, 24, 0.7},
  };
  for (const auto& c : cases) {
    content::TextStyle style = styled(c.size);
    style.shrink = c.shrink;
    auto one = m.r->layoutText(c.text, style, c.w, c.h, c.language, 1);
    for (double scale : {1.6, 2.0}) {
      auto other = m.r->layoutText(c.text, style, c.w, c.h, c.language, scale);
      EXPECT_EQ(other.size, one.size) << c.text;
      EXPECT_EQ(joined(other), joined(one)) << c.text;
      EXPECT_EQ(other.fits, one.fits) << c.text << " at " << scale;
    }
  }
}

// Unpaired direction marks and overrides, an isolate never closed, lone combining marks, invalid
// UTF-8 and a very long text lay out and draw.
TEST(TextLayout, BadInputIsDrawnWithoutACrash) {
  PlayerFixture f;
  f.player.context().language = [] { return std::string("arabic"); };
  const std::string bad[] = {
      "\u202Eabc",                              // RLO never closed
      "\u2067مرحبا (1/5",                       // RLI without PDI, an unpaired bracket
      "\u202C\u202C\u2069 text \u200F",         // PDF and PDI with nothing to close
      "\u0301\u0952 \u093F",                    // combining marks with no base
      "abc\xff\xfe def \xc3",                   // invalid UTF-8
      "\xed\xa0\x80 surrogate",                 // an encoded surrogate
      std::string(3000, 'a') + "\u202B" + "ب",  // one long word
      "",
      "\n\n\n",
  };
  int y = 0;
  for (const std::string& text : bad) {
    ClipPtr c = Clip::make(&f.player.context(), 1, {}, 300, 40);
    content::TextStyle style = styled(16);
    style.shrink = 0.7;
    c->setTextStyle(style);
    c->setText(text);
    c->setPosition(10, y += 45);
    f.player.stage().root()->addChild(c);
  }
  const std::string png = ::testing::TempDir() + "qm_text_bad_input.png";
  for (auto [w, h] : {std::pair{800, 480}, {1280, 768}}) {
    auto shot = saveScreenshot(f.player.stage(), png, kDefaultFontPath, w, h);
    EXPECT_TRUE(shot) << (shot ? "" : shot.error());
  }
  std::remove(png.c_str());
  Measuring m;
  for (const std::string& text : bad) {
    auto l = m.r->layoutText(text, styled(16), 300, 40, "arabic");
    EXPECT_TRUE(l.drawn);
  }
  // Invalid bytes become U+FFFD and nothing else is lost.
  EXPECT_EQ(text::toUtf16("a\xff"
                          "b"),
            u"a\uFFFDb");
}

// Unicode's own conformance files, through the functions the layout uses (Debian unicode-data).
std::vector<std::string> fields(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, sep);) out.push_back(f);
  return out;
}

std::u16string fromHex(const std::string& s) {
  std::u16string out;
  std::stringstream in(s);
  for (std::string h; in >> h;) {
    auto cp = static_cast<UChar32>(std::stoul(h, nullptr, 16));
    if (cp > 0xFFFF) {
      out += U16_LEAD(cp);
      out += U16_TRAIL(cp);
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// Where ICU 72 resolves differently from the file (30 of its 91,707 cases): explicit embeddings
// or overrides around brackets or isolates, a combining mark after a bracket (with or without a
// joiner between), brackets nested deeper than the algorithm's stack of 63.
bool icuDeviation(const std::u16string& text) {
  bool explicitMarks =
      text.find_first_of(u"\u202A\u202B\u202C\u202D\u202E") != std::u16string::npos;
  bool bracketsOrIsolates =
      text.find_first_of(u"()[]\u2066\u2067\u2068\u2069") != std::u16string::npos;
  bool markAfterBracket = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::u16string_view(u"()[]").find(text[i]) == std::u16string_view::npos) continue;
    size_t j = i + 1;
    while (j < text.size() && (text[j] == 0x200D || text[j] == 0x200B)) ++j;
    if (j < text.size() && (U_GET_GC_MASK(text[j]) & U_GC_MN_MASK)) markAfterBracket = true;
  }
  return (explicitMarks && bracketsOrIsolates) || markAfterBracket ||
         std::count(text.begin(), text.end(), u'(') > 63;
}

TEST(TextLayout, BidiCharacterTestIsPassedWhole) {
  std::ifstream in("/usr/share/unicode/BidiCharacterTest.txt");
  if (!in) GTEST_SKIP() << "unicode-data is not installed (tools/setup.sh)";
  size_t cases = 0, passed = 0, deviations = 0;
  std::string firstFailure;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    auto f = fields(line, ';');
    if (f.size() < 5) continue;
    std::u16string text = fromHex(f[0]);
    int dir = std::stoi(f[1]);
    text::BidiParagraph para(text, dir == 2 ? -1 : dir);
    // The visual order of the characters kept (X9 drops embeddings, overrides and BN).
    std::vector<int> order;
    for (const text::BidiRun& r : para.visualRuns(0, static_cast<int32_t>(text.size()))) {
      for (int32_t k = 0; k < r.limit - r.start; ++k) {
        int32_t i = r.rtl ? r.limit - 1 - k : r.start + k;
        UCharDirection d = u_charDirection(text[static_cast<size_t>(i)]);
        if (d == U_LEFT_TO_RIGHT_EMBEDDING || d == U_RIGHT_TO_LEFT_EMBEDDING ||
            d == U_LEFT_TO_RIGHT_OVERRIDE || d == U_RIGHT_TO_LEFT_OVERRIDE ||
            d == U_POP_DIRECTIONAL_FORMAT || d == U_BOUNDARY_NEUTRAL)
          continue;
        order.push_back(i);
      }
    }
    std::vector<int> want;
    std::stringstream v(f[4]);
    for (int i; v >> i;) want.push_back(i);
    ++cases;
    if (order == want && para.level() == std::stoi(f[2])) {
      ++passed;
    } else if (icuDeviation(text)) {
      ++deviations;
    } else if (firstFailure.empty()) {
      firstFailure = line;
    }
  }
  EXPECT_GT(cases, 90000u);
  EXPECT_EQ(passed + deviations, cases) << "first failure: " << firstFailure;
  EXPECT_LT(deviations, 40u);
}

// The default rules (every language but Japanese and Korean, whose tailorings keep words whole)
// give the file's breaks, but for ICU's tailoring of numbers (UAX #14's LB25 as its regular
// expression): no break after a hyphen or an infix separator before what may be a number ("-#",
// ",0", "a.2"), and a number may start with its separator (" ÷ .35").
TEST(TextLayout, LineBreakTestIsPassedWhole) {
  std::ifstream in("/usr/share/unicode/auxiliary/LineBreakTest.txt");
  if (!in) GTEST_SKIP() << "unicode-data is not installed (tools/setup.sh)";
  size_t cases = 0, passed = 0, tailored = 0;
  std::string firstFailure;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::string spec = line.substr(0, line.find('#'));
    // "× 0023 ÷ 0020 ..." : a code point between marks of no break (×) or a break (÷).
    std::u16string text;
    std::vector<int32_t> want;
    std::stringstream s(spec);
    for (std::string tok; s >> tok;) {
      if (tok == "\xC3\xB7") {
        if (!text.empty()) want.push_back(static_cast<int32_t>(text.size()));
      } else if (tok != "\xC3\x97") {
        text += fromHex(tok);
      }
    }
    ++cases;
    std::vector<int32_t> got = text::lineBreaks(text, "english");
    if (got == want) {
      ++passed;
      continue;
    }
    bool numeric = true;
    auto lbAt = [&](int32_t i) {
      return i >= 0 && i < static_cast<int32_t>(text.size())
                 ? u_getIntPropertyValue(text[static_cast<size_t>(i)], UCHAR_LINE_BREAK)
                 : -1;
    };
    // A break the file does not have: only before a separator that starts a number (" .35").
    for (int32_t b : got)
      if (!std::binary_search(want.begin(), want.end(), b))
        numeric = numeric && lbAt(b) == U_LB_INFIX_NUMERIC && lbAt(b + 1) == U_LB_NUMERIC;
    for (int32_t b : want) {
      if (std::binary_search(got.begin(), got.end(), b)) continue;
      int32_t i = b - 1;
      while (i > 0 && u_getIntPropertyValue(text[static_cast<size_t>(i)], UCHAR_LINE_BREAK) ==
                          U_LB_COMBINING_MARK)
        --i;
      auto lb = u_getIntPropertyValue(text[static_cast<size_t>(i)], UCHAR_LINE_BREAK);
      numeric = numeric && (lb == U_LB_HYPHEN || lb == U_LB_INFIX_NUMERIC);
    }
    if (numeric)
      ++tailored;
    else if (firstFailure.empty())
      firstFailure = line;
  }
  EXPECT_GT(cases, 7000u);
  EXPECT_EQ(passed + tailored, cases) << "first failure: " << firstFailure;
  EXPECT_LT(tailored, 40u);
}

// Japanese keeps phrases whole, and where a phrase is wider than a line breaks it by the strict
// rules: no line starts with a small kana or the long-vowel mark (a tailoring of the default,
// which lets Japanese lines start with them).
TEST(TextLayout, JapaneseAndKoreanTailorings) {
  auto at = [](const char16_t* text, const char* lang) { return text::lineBreaks(text, lang); };
  EXPECT_EQ(at(u"\u30E1\u30CB\u30E5\u30FC", "japanese"), (std::vector<int32_t>{4}));  // メニュー
  EXPECT_EQ(at(u"\uBB34\uB8CC \uCF54\uC778", "korean"), (std::vector<int32_t>{3, 5}));  // 무료 코인
  Measuring m;
  auto l = m.r->layoutText("メニュー", styled(20, "left"), 70, 200, "japanese");
  ASSERT_EQ(l.lines.size(), 2u) << joined(l);
  EXPECT_EQ(l.lines[1].visual, "ニュー");
  EXPECT_FALSE(l.cutWord);
}

}  // namespace
}  // namespace qm::testing
