// qm-textfit: checks that every text of the game's packs fits the box its clip gives it, in every
// language, laid out by the game's own text drawing (the renderer's layoutText: the language's
// direction and line breaks, font fallback and shaping) at the clip's font size, or the smaller
// size the renderer shrinks it to. A text fits when its wrapped lines stand inside the box and no
// word had to be cut; it is laid out as drawn at 1x and at 2x output, and the two must agree
// (the same size and lines, fitting both). Prints one line per text that does not fit; exits 1
// when one does in a strict language (the finished ones), the others' are notes.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "runtime/content/content_io.h"
#include "runtime/pack/pack.h"
#include "runtime/render/renderer.h"

namespace {

using qm::content::ClassDef;
using qm::content::ContentSet;
using qm::content::TextStyle;

struct Box {
  double w, h;
  TextStyle style;
  bool operator<(const Box& o) const {
    return std::tie(w, h, style.size, style.bold, style.align, style.shrink) <
           std::tie(o.w, o.h, o.style.size, o.style.bold, o.style.align, o.style.shrink);
  }
};

// One text to lay out: its catalogue context, the English and the language's text per language.
struct Text {
  std::string context;
  std::string english;
  std::map<std::string, std::string> byLanguage;
  std::set<Box> boxes;
};

bool isLocalized(const ClassDef& c, const std::vector<std::string>& languages) {
  for (const auto& lang : languages) {
    const auto* s = c.state(c.stateOfLabel(lang));
    if (!s || !s->text) return false;
  }
  return !languages.empty();
}

std::string codes(const std::vector<uint32_t>& cps) {
  std::string out;
  char buf[16];
  for (uint32_t cp : cps) {
    std::snprintf(buf, sizeof buf, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(cp));
    out += buf;
  }
  return out;
}

std::string fmt(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::string t = s.str();
  return {t.begin(), t.end()};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"qm-textfit: every text fits its box in every language"};
  std::vector<std::string> packs, only, strict;
  std::string publicFile, languagesFile, fontPath = qm::kDefaultFontPath, contextsFile;
  bool english = false;
  app.add_option("packs", packs, "pack files")->required();
  app.add_option("--public", publicFile, "the packs' public key")->required();
  app.add_option("--languages", languagesFile, "content/languages.json")->required();
  app.add_option("--font", fontPath, "the game's font (the setting font.path)");
  app.add_option("--language", only, "check only these languages, by key (default: all)")
      ->delimiter(',')
      ->allow_extra_args(false);
  app.add_option("--strict", strict, "fail on these languages' texts (the others are notes)")
      ->delimiter(',')
      ->allow_extra_args(false);
  app.add_flag("--english", english, "fail on English texts too (noted either way)");
  app.add_option("--catalogue-contexts", contextsFile,
                 "the catalogues' contexts, one a line: other texts (written in every language "
                 "in a pack's tables) are noted, never failed");
  CLI11_PARSE(app, argc, argv);

  auto languages = qm::content::loadLanguages(languagesFile);
  auto key = qm::pack::publicKeyFromFile(publicFile);
  if (!languages || !key) {
    std::cerr << "qm-textfit: " << (!languages ? languages.error() : key.error()) << "\n";
    return 2;
  }
  std::vector<qm::pack::LoadedPack> loaded;
  for (const auto& p : packs) {
    auto bytes = readAll(p);
    auto m = qm::pack::readManifestUnverified(bytes);
    if (!m) {
      std::cerr << "qm-textfit: " << p << ": " << m.error() << "\n";
      return 2;
    }
    auto pack = qm::pack::openPack(bytes, m->module, *key);
    if (!pack) {
      std::cerr << "qm-textfit: " << p << ": " << pack.error() << "\n";
      return 2;
    }
    loaded.push_back(std::move(*pack));
  }

  // Every box a class is laid out in: its own, or each placement's that changes size or style.
  std::map<std::string, std::set<Box>> boxesOf;
  std::map<std::string, const ClassDef*> classes;
  for (const auto& p : loaded)
    for (const auto& c : p.content.classes) classes.emplace(c.name, &c);
  for (const auto& p : loaded)
    for (const auto& c : p.content.classes)
      for (const auto& k : c.children) {
        auto it = classes.find(k.className);
        if (it == classes.end()) continue;
        const auto& look = it->second->look;
        boxesOf[k.className].insert({k.width ? *k.width : look.width,
                                     k.height ? *k.height : look.height,
                                     k.textStyle ? *k.textStyle : look.text});
      }
  auto boxesFor = [&](const ClassDef& c) {
    auto it = boxesOf.find(c.name);
    if (it != boxesOf.end()) return it->second;
    return std::set<Box>{{c.look.width, c.look.height, c.look.text}};
  };

  std::vector<Text> texts;
  for (const auto& p : loaded) {
    const std::string module = p.content.module;
    for (const auto& c : p.content.classes) {
      if (isLocalized(c, *languages)) {
        Text t{module + "/" + c.name, *c.state(c.stateOfLabel("english"))->text, {}, boxesFor(c)};
        for (const auto& lang : *languages)
          t.byLanguage[lang] = *c.state(c.stateOfLabel(lang))->text;
        texts.push_back(std::move(t));
      } else {
        for (const auto& s : c.states) {
          // A state drawn by its picture prints no text.
          if (!s.text || (!c.look.isText && c.pictureAt(s.number))) continue;
          Text t{module + "/" + c.name, *s.text, {}, boxesFor(c)};
          for (const auto& lang : *languages)
            t.byLanguage[lang] = qm::content::textIn(*s.text, s.translations, lang);
          texts.push_back(std::move(t));
        }
      }
      for (const auto& k : c.children) {
        if (!k.text || k.text->empty()) continue;
        auto it = classes.find(k.className);
        const ClassDef* placed = it != classes.end() ? it->second : nullptr;
        if (placed && !placed->look.isText && placed->pictureAt(1)) continue;
        double w = k.width ? *k.width : placed ? placed->look.width : 0;
        double h = k.height ? *k.height : placed ? placed->look.height : 0;
        TextStyle style = k.textStyle ? *k.textStyle : placed ? placed->look.text : TextStyle{};
        Text t{module + "/" + c.name + "/" + k.name, *k.text, {}, {{w, h, style}}};
        for (const auto& lang : *languages)
          t.byLanguage[lang] = qm::content::textIn(*k.text, k.textTranslations, lang);
        texts.push_back(std::move(t));
      }
    }
  }

  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sr = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!sr) {
    std::cerr << "qm-textfit: no software renderer: " << SDL_GetError() << "\n";
    return 2;
  }
  int failed = 0, checked = 0, noted = 0;
  // Per language: layouts, those drawn smaller than their size, those that do not fit.
  std::map<std::string, std::tuple<int, int, int>> tally;
  {
    qm::Renderer renderer(sr, fontPath, surface);
    std::set<std::string> wanted(only.begin(), only.end());
    std::set<std::string> failing(strict.begin(), strict.end());
    std::set<std::string> contexts;
    if (!contextsFile.empty()) {
      std::ifstream in(contextsFile);
      for (std::string line; std::getline(in, line);)
        if (!line.empty()) contexts.insert(line);
    }
    if (english) failing.insert("english");
    for (const auto& t : texts) {
      for (const auto& lang : *languages) {
        if (!wanted.empty() && !wanted.count(lang) && lang != "english") continue;
        const std::string& text = t.byLanguage.at(lang);
        // A translation that is the English text was measured as English.
        if (lang != "english" && text == t.english) continue;
        for (const auto& b : t.boxes) {
          if (b.w <= 0 || b.h <= 0 || text.empty()) continue;
          auto l = renderer.layoutText(text, b.style, b.w, b.h, lang, 1);
          ++checked;
          if (!l.drawn) {
            std::cerr << "qm-textfit: cannot lay out texts (no font?)\n";
            return 2;
          }
          auto l2 = renderer.layoutText(text, b.style, b.w, b.h, lang, 2);
          bool same = l2.size == l.size && l2.fits == l.fits && l2.lines.size() == l.lines.size();
          for (size_t i = 0; same && i < l.lines.size(); ++i)
            same = l.lines[i].visual == l2.lines[i].visual;
          auto& [all, shrunk, over] = tally[lang];
          ++all;
          if (l.size < b.style.size) ++shrunk;
          if (l.fits && same) continue;
          ++over;
          const bool tables = !contextsFile.empty() && !contexts.count(t.context);
          bool counts = failing.count(lang) > 0 && !tables;
          if (counts) ++failed;
          if (!counts) ++noted;
          std::cout << (counts ? "" : "note: ") << lang << ": \"" << t.context << "\""
                    << (tables ? " (the pack's own table)" : "") << " ("
                    << "box " << b.w << " x " << b.h << ", size " << b.style.size
                    << (b.style.bold ? ", bold" : "")
                    << (l.size < b.style.size ? ", shrunk to " + fmt(l.size) : "") << "): "
                    << (!same                      ? std::string("laid out differently at 2x")
                        : !l.missingGlyphs.empty() ? "no font draws " + codes(l.missingGlyphs)
                        : l.cutWord                ? "a word is wider than the box"
                                    : "needs " + std::to_string(static_cast<int>(l.width + 0.5)) +
                                          " x " + std::to_string(static_cast<int>(l.height + 0.5)))
                    << ": \"" << text << "\"\n";
        }
      }
    }
  }
  SDL_DestroyRenderer(sr);
  SDL_FreeSurface(surface);
  for (const auto& [lang, t] : tally)
    std::cout << lang << ": " << std::get<0>(t) << " layouts, " << std::get<1>(t)
              << " drawn smaller, " << std::get<2>(t) << " do not fit\n";
  std::cout << checked << " layouts checked: " << failed << " do not fit in a strict language, "
            << noted << " noted in the others\n";
  return failed > 0 ? 1 : 0;
}
