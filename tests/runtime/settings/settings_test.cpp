/*
 * Checks the layers of the settings store: defaults fix the known keys and their types, a user
 * file may replace values, and command line overrides come last. Bad input differs by layer:
 * defaults and user files that don't parse are refused whole, a user entry with an unknown key or
 * wrong type is skipped with a warning, and an override is refused with an error. Readers don't
 * fail but return a fallback. The last test loads the shipped settings file and compares it with
 * its documentation.
 */
#include "runtime/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qm {
namespace {

constexpr const char* kDefaults = R"({
  "episodes.host": "https://episodes.example.com/android_assets1/",
  "net.timeout_ms": 15000,
  "adverts.enabled": true,
  "reward.scale": 1.5,
  "pack_public_key": ""
})";

Settings loaded() {
  Settings s;
  // EXPECT rather than ASSERT, because ASSERT macros return without a value and so don't compile
  // in a function that returns one.
  EXPECT_TRUE(s.loadDefaults(kDefaults));
  return s;
}

TEST(Settings, DefaultsAndFallbacks) {
  Settings s = loaded();
  EXPECT_EQ(s.str("episodes.host"), "https://episodes.example.com/android_assets1/");
  EXPECT_EQ(s.integer("net.timeout_ms"), 15000);
  // An integer can be read as a number, but 1.5 can't be read as an integer, as checked below.
  EXPECT_DOUBLE_EQ(s.number("net.timeout_ms"), 15000.0);
  EXPECT_TRUE(s.boolean("adverts.enabled"));
  EXPECT_DOUBLE_EQ(s.number("reward.scale"), 1.5);
  EXPECT_TRUE(s.has("pack_public_key"));
  EXPECT_EQ(s.type("pack_public_key"), Settings::Type::Text);
  EXPECT_EQ(s.keys().size(), 5u);

  // Missing keys and wrong types read as the fallbacks, never as another key's value.
  EXPECT_FALSE(s.has("no.such.key"));
  EXPECT_EQ(s.type("no.such.key"), Settings::Type::Missing);
  EXPECT_EQ(s.str("no.such.key"), "");
  EXPECT_EQ(s.integer("no.such.key"), 0);
  EXPECT_EQ(s.str("net.timeout_ms"), "");
  EXPECT_EQ(s.integer("episodes.host"), 0);
  EXPECT_EQ(s.integer("reward.scale"), 0) << "a fractional number is no integer";
  EXPECT_FALSE(s.boolean("episodes.host"));
  EXPECT_DOUBLE_EQ(s.number("adverts.enabled"), 0.0);
}

TEST(Settings, BadDefaultsAreRejectedWithoutChange) {
  Settings s = loaded();
  // Covers text that doesn't parse, a root that is no object, array, object and null values, an
  // empty key, and 18446744073709551615, which is above the signed 64-bit maximum of
  // 9223372036854775807.
  for (const char* bad : {"", "{", "[1,2]", "\"text\"", R"({"a": [1]})", R"({"a": {"b": 1}})",
                          R"({"a": null})", R"({"": 1})", R"({"big": 18446744073709551615})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(s.loadDefaults(bad));
  }
  EXPECT_EQ(s.integer("net.timeout_ms"), 15000);
}

TEST(Settings, UserOverlayWarnsAboutUnknownKeysAndWrongTypes) {
  Settings s = loaded();
  ASSERT_TRUE(s.overlayUser(R"({
    "episodes.host": "https://mirror.example.net/android_assets1/",
    "net.timeout_ms": 2000.0,
    "reward.scale": 2,
    "adverts.enabled": "no",
    "episodes.hots": "typo"
  })"));
  EXPECT_EQ(s.str("episodes.host"), "https://mirror.example.net/android_assets1/");
  EXPECT_EQ(s.integer("net.timeout_ms"), 2000);
  // The type set by the defaults stays: 2000.0 has no fraction, so it is taken as the integer
  // 2000, just as 2 is taken for the number setting.
  EXPECT_EQ(s.type("net.timeout_ms"), Settings::Type::Integer);
  EXPECT_DOUBLE_EQ(s.number("reward.scale"), 2.0);
  EXPECT_TRUE(s.boolean("adverts.enabled")) << "a value of the wrong type is skipped";
  EXPECT_FALSE(s.has("episodes.hots"));
  ASSERT_EQ(s.warnings().size(), 2u);
  EXPECT_NE(s.warnings()[0].find("adverts.enabled"), std::string::npos);
  EXPECT_NE(s.warnings()[1].find("episodes.hots"), std::string::npos);

  // The closing brace is missing, so the value 1 must not be applied even though it comes before
  // the error.
  EXPECT_FALSE(s.overlayUser(R"({"net.timeout_ms": 1)"));
  EXPECT_FALSE(s.overlayUser("[]"));
  EXPECT_EQ(s.integer("net.timeout_ms"), 2000) << "a bad file changes nothing";
  ASSERT_TRUE(s.overlayUser(R"({"net.timeout_ms": 2.5})"));
  EXPECT_EQ(s.integer("net.timeout_ms"), 2000) << "a fractional value for an integer is skipped";
  // Warnings add up across overlays: two from the first file, none from the two refused ones, and
  // one for 2.5.
  EXPECT_EQ(s.warnings().size(), 3u);
}

TEST(Settings, CommandLineOverrides) {
  Settings s = loaded();
  ASSERT_TRUE(s.overlayUser(R"({"net.timeout_ms": 2000})"));
  ASSERT_TRUE(s.applyOverrides({"net.timeout_ms=500", "episodes.host=http://127.0.0.1:8080/a=b",
                                "adverts.enabled=0", "reward.scale=-0.25"}));
  EXPECT_EQ(s.integer("net.timeout_ms"), 500) << "the command line wins over the user file";
  EXPECT_EQ(s.str("episodes.host"), "http://127.0.0.1:8080/a=b") << "split at the first '='";
  EXPECT_FALSE(s.boolean("adverts.enabled"));
  EXPECT_DOUBLE_EQ(s.number("reward.scale"), -0.25);
  // Nothing after the '=' is a valid text value, while the same form is refused for an integer
  // below.
  ASSERT_TRUE(s.applyOverride("pack_public_key="));
  EXPECT_EQ(s.str("pack_public_key"), "");

  struct Case {
    const char* text;
    const char* message;
  };
  // The whole value has to convert, so 12ms is refused rather than read as 12, and the
  // twenty-digit number is refused rather than wrapped or clamped.
  const Case bad[] = {
      {"net.timeout_ms", "not key=value"},
      {"=5", "not key=value"},
      {"no.such=1", "unknown setting"},
      {"net.timeout_ms=", "must be integer"},
      {"net.timeout_ms=12ms", "must be integer"},
      {"net.timeout_ms=1.5", "must be integer"},
      {"net.timeout_ms=99999999999999999999", "must be integer"},
      {"adverts.enabled=yes", "must be Boolean"},
      {"reward.scale=fast", "must be number"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    auto st = s.applyOverride(c.text);
    ASSERT_FALSE(st);
    EXPECT_NE(st.error().find(c.message), std::string::npos) << st.error();
  }
  EXPECT_EQ(s.integer("net.timeout_ms"), 500);
  // Overrides apply one by one without rollback: the first stays in force, "bad" stops the run,
  // and the timeout after it is not reached.
  EXPECT_FALSE(s.applyOverrides({"adverts.enabled=true", "bad", "net.timeout_ms=1"}));
  EXPECT_TRUE(s.boolean("adverts.enabled"));
  EXPECT_EQ(s.integer("net.timeout_ms"), 500) << "stops at the first bad override";
}

std::string readSourceFile(const std::string& rel) {
  // Falls back to the working directory when the variable is unset. A file that can't be opened
  // gives an empty string, so callers have to check for that.
  const char* dir = std::getenv("QM_SOURCE_DIR");
  std::ifstream in(std::string(dir ? dir : ".") + "/" + rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The shipped defaults: they load, carry the runtime's own keys, use only https on reserved
// placeholder domains where no value is known, and every key is documented.
TEST(Settings, ShippedDefaults) {
  const std::string json = readSourceFile("content/settings.json");
  const std::string doc = readSourceFile("docs/settings.md");
  ASSERT_FALSE(json.empty());
  Settings s;
  ASSERT_TRUE(s.loadDefaults(json));

  EXPECT_FALSE(s.has("pack_public_key")) << "the packs' key is no setting anyone could change";
  EXPECT_EQ(s.str("font.path"), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_EQ(s.integer("display.width"), 800);
  EXPECT_EQ(s.integer("display.height"), 480);
  EXPECT_GT(s.integer("net.timeout_ms"), 0);
  EXPECT_EQ(s.str("analytics.log_file"), "analytics.jsonl");
  EXPECT_EQ(s.str("reachability.url").rfind("https://", 0), 0u);

  for (const auto& key : s.keys()) {
    SCOPED_TRACE(key);
    // The backticks make the match exact: a key that is only the beginning of a longer documented
    // key doesn't pass.
    EXPECT_NE(doc.find("`" + key + "`"), std::string::npos) << "undocumented key";
    if (s.type(key) != Settings::Type::Text) continue;
    const std::string v = s.str(key);
    if (v.find("://") == std::string::npos) continue;
    EXPECT_EQ(v.rfind("https://", 0), 0u) << v;
    const std::string host = v.substr(8, v.find_first_of("/?:", 8) - 8);
    // ".example.com" has 12 characters, so the size test asks for something before the dot, and
    // the dot itself keeps out hosts such as "myexample.com".
    const bool reserved =
        host == "example.com" || host == "example.net" ||
        (host.size() > 12 && (host.ends_with(".example.com") || host.ends_with(".example.net")));
    EXPECT_TRUE(reserved) << v;
  }
}

}  // namespace
}  // namespace qm
