#pragma once
// The texts a module shows, for the language catalogues: each with a context naming the text
// clip ("Module/Class" for a localized clip or the texts of a clip's states, "Module/Class/child"
// for a placed child's), and the catalogues' translations put back into the module's classes when
// it is packed.
#include <string>
#include <vector>

#include "runtime/content/class_def.h"
#include "runtime/core/result.h"

namespace qpack {

struct ModuleText {
  std::string context;  // "Main/TitlePlayText", "QL_1/Ep1Cabinet", "QL_1/Ep1StoryText/nextbtn"
  std::string english;
  std::string sourceFile;
  double width = 0, height = 0;  // the box the text is laid out in where it is placed
  double size = 14;
  bool bold = false;
};

// Every text of the set worth translating, in class order: localized clips whose source gives
// the English text alone (those written in every language, the language names, are not), the
// texts of states and the texts of placements; texts without a letter are left out.
std::vector<ModuleText> moduleTexts(const qm::content::ContentSet& set,
                                    const std::vector<std::string>& languages);

// JSON of moduleTexts, for the extraction script.
std::string textsJson(const std::vector<ModuleText>& texts);

// Applies a translations file, {"<context>": {"<English>": {"<language key>": "<text>"}}}, made
// from the catalogues: a localized clip's language states take their text, other texts carry
// theirs per language. Texts the file lacks stay English.
qm::Status applyTranslations(qm::content::ContentSet& set, const std::string& file,
                             const std::vector<std::string>& languages);

}  // namespace qpack
