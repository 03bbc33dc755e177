/*
 * Gathers the English texts of a module's classes, turns them into JSON, and writes translations
 * from a JSON file back into those classes. Extraction and application walk the classes alike and
 * build the same context strings, so an entry is found again by its context plus its exact English
 * text. Clips labelled for every language have their states' text replaced, while other texts keep
 * their English and gain a map per language.
 */
#include "tools/qpack/texts.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qpack {

using qm::content::ClassDef;
using qm::content::ContentSet;
using Json = nlohmann::ordered_json;

namespace {

// Digits, signs, arrows and marks ("X", "✔", "◀") alone are no words to translate.
bool hasWord(const std::string& text) {
  int letters = 0;
  for (size_t i = 0; i < text.size();) {
    // Unsigned, because where char is signed a byte from 0x80 up would be negative and pass the
    // ASCII test.
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      letters += std::isalpha(c) ? 1 : 0;
      ++i;
      continue;
    }
    // The lead byte gives the UTF-8 length: "✔" is E2 9C 94, so n is 3, cp becomes 0x2714 and it
    // counts as no letter.
    size_t n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    uint32_t cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    // General punctuation, arrows, shapes, dingbats: signs, not letters.
    letters += (cp >= 0x2000 && cp <= 0x2BFF) ? 0 : 1;
    i += n;
  }
  return letters >= 2;
}

// A localized clip: a state labelled with every language key, each with a text.
bool isLocalized(const ClassDef& c, const std::vector<std::string>& languages) {
  // With no languages the loop would check nothing and every class would pass as localized.
  if (languages.empty()) return false;
  for (const auto& lang : languages) {
    const auto* s = c.state(c.stateOfLabel(lang));
    if (!s || !s->text) return false;
  }
  return true;
}

const std::string* englishOf(const ClassDef& c) {
  const auto* s = c.state(c.stateOfLabel("english"));
  return s && s->text ? &*s->text : nullptr;
}

// Written by hand in every language (the language names): not the catalogues' to change.
bool writtenInEach(const ClassDef& c, const std::vector<std::string>& languages) {
  // Call only after isLocalized has accepted the class for the same languages, "english" among
  // them, since nothing is checked for null here. Once applyTranslations has put in a differing
  // text this returns true, so a second run skips that clip.
  const std::string* en = englishOf(c);
  for (const auto& lang : languages)
    if (*c.state(c.stateOfLabel(lang))->text != *en) return true;
  return false;
}

std::string contextOf(const ContentSet& set, const ClassDef& c) {
  return set.module + "/" + c.name;
}

}  // namespace

std::vector<ModuleText> moduleTexts(const ContentSet& set,
                                    const std::vector<std::string>& languages) {
  std::vector<ModuleText> out;
  auto add = [&](std::string context, const std::string& text, const ClassDef& c, double w,
                 double h, const qm::content::TextStyle& style) {
    if (!hasWord(text)) return;
    out.push_back({std::move(context), text, c.sourceFile, w, h, style.size, style.bold});
  };
  for (const ClassDef& c : set.classes) {
    if (isLocalized(c, languages)) {
      if (!writtenInEach(c, languages))
        add(contextOf(set, c), *englishOf(c), c, c.look.width, c.look.height, c.look.text);
    } else {
      for (const auto& s : c.states)
        if (s.text) add(contextOf(set, c), *s.text, c, c.look.width, c.look.height, c.look.text);
    }
    for (const auto& p : c.children) {
      if (!p.text) continue;
      const ClassDef* placed = set.find(p.className);
      // Width and height fall back separately: a placement giving only width 120 of a 200 x 30
      // class yields 120 x 30. A class not found in the set yields 0.
      double w = p.width ? *p.width : placed ? placed->look.width : 0;
      double h = p.height ? *p.height : placed ? placed->look.height : 0;
      qm::content::TextStyle style = p.textStyle ? *p.textStyle
                                     : placed    ? placed->look.text
                                                 : qm::content::TextStyle{};
      add(contextOf(set, c) + "/" + p.name, *p.text, c, w, h, style);
    }
  }
  return out;
}

std::string textsJson(const std::vector<ModuleText>& texts) {
  // Starts as an array so that no texts print as [] and not null.
  Json all = Json::array();
  for (const auto& t : texts)
    all.push_back({{"context", t.context},
                   {"english", t.english},
                   {"source", t.sourceFile},
                   {"box", {t.width, t.height}},
                   {"size", t.size},
                   {"bold", t.bold}});
  return all.dump(1) + "\n";
}

qm::Status applyTranslations(ContentSet& set, const std::string& file,
                             const std::vector<std::string>& languages) {
  std::ifstream in(file);
  if (!in) return qm::Status::fail(file + ": cannot read");
  // With exceptions off, malformed input gives a discarded value, which the object test below
  // rejects too.
  Json doc = Json::parse(in, nullptr, false);
  if (!doc.is_object()) return qm::Status::fail(file + ": not a JSON object");
  // The translations of one context's English text, or null.
  auto find = [&](const std::string& context, const std::string& english) -> const Json* {
    auto c = doc.find(context);
    if (c == doc.end() || !c->is_object()) return nullptr;
    auto e = c->find(english);
    return e != c->end() && e->is_object() ? &*e : nullptr;
  };
  // Keeps string entries of the listed languages only, and never English, so the source text
  // cannot be overwritten.
  auto mapOf = [&](const Json& by) {
    std::map<std::string, std::string> m;
    for (const auto& lang : languages)
      if (auto it = by.find(lang); lang != "english" && it != by.end() && it->is_string())
        m.emplace(lang, it->get<std::string>());
    return m;
  };
  for (ClassDef& c : set.classes) {
    if (isLocalized(c, languages)) {
      if (writtenInEach(c, languages)) continue;
      const Json* by = find(contextOf(set, c), *englishOf(c));
      if (!by) continue;
      // A language without an entry keeps the English text its state already holds.
      for (const auto& [lang, text] : mapOf(*by))
        for (auto& s : c.states)
          if (s.number == c.stateOfLabel(lang)) s.text = text;
    } else {
      // The text stays English, so the lookup key survives and a later run replaces the map.
      for (auto& s : c.states)
        if (s.text)
          if (const Json* by = find(contextOf(set, c), *s.text)) s.translations = mapOf(*by);
    }
    for (auto& p : c.children)
      if (p.text)
        if (const Json* by = find(contextOf(set, c) + "/" + p.name, *p.text))
          p.textTranslations = mapOf(*by);
  }
  return qm::okStatus();
}

}  // namespace qpack
