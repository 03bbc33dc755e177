#pragma once
// Reading, writing and checking class definitions. Source form: a module folder written by hand
// (see docs/content-format.md). Normalized form: one JSON document with every class fully
// expanded, as stored in packs.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/content/class_def.h"
#include "runtime/core/result.h"

namespace qm::content {

struct ParseOptions {
  // Language keys, in order; a "localized" class gets one state per key.
  std::vector<std::string> languages;
};

// Reads <folder>/module.json, <folder>/classes/*.json and lists <folder>/assets/. Parses and
// expands; does not validate (call validate() with a resolver for imported classes).
Result<ContentSet> parseModuleSources(const std::filesystem::path& folder,
                                      const ParseOptions& options);

// Reads a language list file: a JSON array of keys.
Result<std::vector<std::string>> loadLanguages(const std::filesystem::path& file);

using ClassExists = std::function<bool(std::string_view)>;

// Parses and validates the normalized form. Child classes outside the set are checked with
// `externalClassExists` when given; without it they are accepted only if the module imports
// something (the imports are resolved at run time).
Result<ContentSet> parseNormalized(std::string_view json, std::string_view fileName,
                                   const ClassExists& externalClassExists = nullptr);

std::string toNormalized(const ContentSet& set);

// All problems found, each naming the file, the class and the child where it applies.
std::vector<std::string> validate(const ContentSet& set, const ClassExists& externalClassExists);

// The pack entry of a class's picture at a density ("" or "@2x").
std::string pictureEntry(std::string_view className, std::string_view picture,
                         std::string_view density);

// "#rrggbb" (opaque) or "#aarrggbb" to ARGB; and back as "#aarrggbb".
std::optional<uint32_t> parseColor(std::string_view text);
std::string formatColor(uint32_t argb);

}  // namespace qm::content
