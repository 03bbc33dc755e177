#include "runtime/value/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qm {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ConvCase {
  Value v;
  int32_t asInt;
  double asNumber;  // NaN checked with isnan
  bool asBool;
  std::string asText;
};

TEST(Value, ConversionsTable) {
  const ConvCase cases[] = {
      {Value(), 0, 0, false, "null"},
      {Value(true), 1, 1, true, "true"},
      {Value(false), 0, 0, false, "false"},
      {Value(int32_t{-7}), -7, -7, true, "-7"},
      {Value(uint32_t{4294967295u}), -1, 4294967295.0, true, "4294967295"},
      {Value(3.9), 3, 3.9, true, "3.9"},
      {Value(-3.9), -3, -3.9, true, "-3.9"},
      {Value(4.0), 4, 4, true, "4"},
      {Value(kNaN), 0, kNaN, false, "NaN"},
      {Value(std::numeric_limits<double>::infinity()), 0, std::numeric_limits<double>::infinity(),
       true, "Infinity"},
      {Value(4294967296.0 + 5), 5, 4294967301.0, true, "4294967301"},
      {Value("12"), 12, 12, true, "12"},
      {Value(" 2.5 "), 2, 2.5, true, " 2.5 "},
      {Value(""), 0, 0, false, ""},
      {Value("abc"), 0, kNaN, true, "abc"},
      {Value("0x1F"), 31, 31, true, "0x1F"},
      {Value(makeArray({Value(1), Value("a")})), 0, kNaN, true, "1,a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asText);
    EXPECT_EQ(c.v.toInt(), c.asInt);
    if (std::isnan(c.asNumber)) {
      EXPECT_TRUE(std::isnan(c.v.toNumber()));
    } else {
      EXPECT_DOUBLE_EQ(c.v.toNumber(), c.asNumber);
    }
    EXPECT_EQ(c.v.toBool(), c.asBool);
    EXPECT_EQ(c.v.toText(), c.asText);
  }
}

TEST(Value, RecordsAndArraysAreSharedByReference) {
  auto game = makeRecord();
  Value fieldA(game), fieldB(game);
  fieldA.record()->set("saved", "saved");
  EXPECT_EQ(fieldB.record()->get("saved").toText(), "saved");
  EXPECT_EQ(fieldA, fieldB);
  EXPECT_NE(fieldA, Value(makeRecord()));

  auto arr = makeArray({Value("")});
  Value list(arr);
  arr->push_back(Value(3));
  EXPECT_EQ(list.array()->size(), 2u);
}

TEST(Value, NullKeyCountsAsMissing) {
  Record r;
  r.set("a", Value());
  r.set("b", Value(0));
  EXPECT_FALSE(r.has("a"));
  EXPECT_TRUE(r.contains("a"));
  EXPECT_TRUE(r.has("b"));
  EXPECT_TRUE(r.get("zzz").isNull());
  r.set("a", Value(1));  // overwrite keeps position
  EXPECT_EQ(r.items()[0].first, "a");
  EXPECT_TRUE(r.remove("a"));
  EXPECT_FALSE(r.contains("a"));
}

TEST(ValueJson, RoundTripKeepsTypesOrderAndUnknownKeys) {
  auto root = makeRecord();
  root->set("tcoin", Value(40));
  root->set("ratio", Value(2.0));
  root->set("big", Value(uint32_t{3000000000u}));
  root->set("name", Value("ünïcode"));
  root->set("list", Value(makeArray({Value(""), Value(1), Value(true)})));
  auto nested = makeRecord();
  nested->set("Game1", Value(true));
  root->set("completed", Value(nested));
  root->set("nan", Value(kNaN));

  auto text = toJson(Value(root));
  ASSERT_TRUE(text.ok());
  auto back = fromJson(*text);
  ASSERT_TRUE(back.ok());
  const Record& r = *back->record();
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r.items()[0].first, "tcoin");
  EXPECT_TRUE(r.get("tcoin").isInt());
  EXPECT_TRUE(r.get("ratio").isNumber());
  EXPECT_TRUE(r.get("big").isUInt());
  EXPECT_EQ(r.get("name").toText(), "ünïcode");
  EXPECT_EQ(r.get("list").array()->size(), 3u);
  EXPECT_TRUE(r.get("completed").record()->get("Game1").toBool());
  EXPECT_TRUE(r.get("nan").isNull());

  // Unknown keys from a file survive a rewrite untouched.
  auto again = fromJson(R"({"future":{"x":[1,2]},"tcoin":1})");
  ASSERT_TRUE(again.ok());
  again->record()->set("tcoin", Value(2));
  EXPECT_EQ(*toJson(*again), R"({"future":{"x":[1,2]},"tcoin":2})");
}

TEST(ValueJson, ErrorsAreReported) {
  EXPECT_FALSE(fromJson("{bad").ok());
  EXPECT_FALSE(fromJson("").ok());
  auto r = makeRecord();
  r->set("self", Value(r));
  EXPECT_FALSE(toJson(Value(r)).ok());
  r->remove("self");  // break the cycle so the test does not leak
  // The same record twice (not a cycle) is fine.
  auto shared = makeRecord();
  auto holder = makeRecord();
  holder->set("a", Value(shared));
  holder->set("b", Value(shared));
  EXPECT_TRUE(toJson(Value(holder)).ok());
}

std::string nested(size_t depth, const char* open, const char* close, const char* inner = "") {
  std::string s;
  for (size_t i = 0; i < depth; ++i) s += open;
  s += inner;
  for (size_t i = 0; i < depth; ++i) s += close;
  return s;
}

// A save or a cloud save is text from outside: nesting far past any real save fails cleanly
// instead of running out of stack, and nothing written is too deep to read back.
TEST(ValueJson, NestingIsLimitedBothWays) {
  const struct {
    std::string text;
    bool reads;
  } cases[] = {
      {nested(kMaxJsonDepth, "[", "]"), true},
      {nested(kMaxJsonDepth - 1, "{\"a\":", "}", "[1]"), true},
      {nested(kMaxJsonDepth + 1, "[", "]"), false},
      {nested(kMaxJsonDepth, "{\"a\":", "}", "[1]"), false},
      {nested(100000, "[", "]"), false},
      {nested(100000, "{\"k\":", "}", "0"), false},
      {nested(100000, "[", ""), false},  // never closed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12) + "... " + std::to_string(c.text.size()) + " bytes");
    auto v = fromJson(c.text);
    ASSERT_EQ(v.ok(), c.reads) << (v.ok() ? "" : v.error());
    if (c.reads) {
      EXPECT_EQ(*toJson(*v), c.text);
    } else {
      EXPECT_NE(v.error().find("nested deeper than"), std::string::npos) << v.error();
    }
  }

  Value deep = Value(makeArray());
  Value inner = deep;
  for (size_t i = 1; i < kMaxJsonDepth + 50; ++i) {
    Value next = Value(makeArray());
    inner.array()->push_back(next);
    inner = next;
  }
  auto written = toJson(deep);
  ASSERT_FALSE(written.ok());
  EXPECT_NE(written.error().find("nested deeper than"), std::string::npos) << written.error();
}

}  // namespace
}  // namespace qm
