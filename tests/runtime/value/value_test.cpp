/*
 * Pins down how a Value converts between types, how records and arrays are shared between values,
 * how Record keeps its keys in order, and how toJson and fromJson carry all this to text and back.
 * The JSON tests lean on the value rules: a text is read into records, checked through get() and
 * items(), and often written again to compare it with the source. Both directions return a result
 * that holds either a value or an error, so the tests assert ok() before they look inside. The
 * limits on depth and key count are probed right at the edge as well as far beyond it.
 */
#include "runtime/value/value.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // Integers are cut toward zero (-3.9 gives -3) and wrap at 2^32: 4294967295 gives -1, and
  // 4294967296 + 5 gives 5. NaN and infinity give 0. Text is read as a number first, with outer
  // spaces and hex allowed, so " 2.5 " gives 2.5 and then 2. Text that is no number gives NaN and
  // 0 but is still true, since only the empty string is false. An array becomes its items joined
  // by commas.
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
    // NaN is not equal to itself, so a plain comparison would fail even on the right answer.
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
  // The write goes through one value and is read through the other: both point at the one record,
  // and no copy was made when they were built.
  fieldA.record()->set("saved", "saved");
  EXPECT_EQ(fieldB.record()->get("saved").toText(), "saved");
  EXPECT_EQ(fieldA, fieldB);
  EXPECT_NE(fieldA, Value(makeRecord()));

  auto arr = makeArray({Value("")});
  Value list(arr);
  // The push happens after the Value was built, so a size of 2 can only come from a shared array.
  arr->push_back(Value(3));
  EXPECT_EQ(list.array()->size(), 2u);
}

TEST(Value, NullKeyCountsAsMissing) {
  Record r;
  // has() asks for a value that is not null, contains() only for the key. A stored null therefore
  // fails the first and passes the second, while a stored 0 passes has().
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

// Keys are looked up through an index; every change must keep it in step with the key order.
TEST(Value, ManyKeysKeepTheirOrderThroughSetsAndRemoves) {
  Record r;
  // A plain list of the expected order, changed alongside the record and compared with it at the
  // end.
  std::vector<std::string> order;
  for (int i = 0; i < 300; ++i) {
    r.set("k" + std::to_string(i), Value(i));
    order.push_back("k" + std::to_string(i));
  }
  // Steps of 7 take out 43 keys, from k0 to k294. Each removal moves the later keys up one place,
  // so an index that was not updated would answer with a neighbour's value.
  for (int i = 0; i < 300; i += 7) {  // from the front, the middle and the end
    EXPECT_TRUE(r.remove("k" + std::to_string(i)));
    order.erase(std::find(order.begin(), order.end(), "k" + std::to_string(i)));
  }
  EXPECT_FALSE(r.remove("k0"));
  r.set("k1", Value("again"));  // an existing key keeps its place
  r.set("k0", Value("back"));   // a removed one comes back at the end
  order.push_back("k0");
  // The loop below indexes items() by the length of order, so a wrong size has to stop the test
  // here.
  ASSERT_EQ(r.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(r.items()[i].first, order[i]);
    EXPECT_TRUE(r.contains(order[i]));
    // get() goes through the index and items() by position; the two must agree on every key.
    EXPECT_EQ(r.get(order[i]), r.items()[i].second) << order[i];
  }
  EXPECT_EQ(r.get("k1"), Value("again"));
  EXPECT_EQ(r.get("k0"), Value("back"));
  EXPECT_FALSE(r.contains("k7"));
  Record copy = r;  // a copy has its own index
  copy.remove("k2");
  EXPECT_TRUE(r.contains("k2"));
  EXPECT_EQ(copy.get("k3"), Value(3));
  r.clear();
  EXPECT_FALSE(r.contains("k3"));
  // If clear() left the index behind, this set would take k3 for an existing key and aim at an
  // item that is gone.
  r.set("k3", Value(1));
  EXPECT_EQ(r.items().size(), 1u);
}

// A reader of outside text may cap the keys of the whole text, nested records and repeats counted.
TEST(ValueJson, AKeyCapCountsEveryKeyOfTheText) {
  // The first text has three keys, a, b and the nested c, so a cap of 3 reads and 2 does not.
  // Repeats count each time: {"a":1,"a":2} is two keys against a cap of 1, though both have one
  // name. Array items are not keys, so [1,2,3] passes even with a cap of 0.
  const struct {
    const char* text;
    size_t cap;
    bool reads;
  } cases[] = {
      {R"({"a":1,"b":{"c":2}})", 3, true},
      {R"({"a":1,"b":{"c":2}})", 2, false},
      {R"([{"a":1},{"a":1},{"a":1}])", 2, false},
      {R"({"a":1,"a":2})", 1, false},
      {R"([1,2,3])", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = fromJson(c.text, c.cap);
    ASSERT_EQ(v.ok(), c.reads);
    if (!c.reads) {
      EXPECT_NE(v.error().find("more than"), std::string::npos) << v.error();
      // Callers can tell a limit from a plain syntax error through this function, so the message
      // must be one it knows.
      EXPECT_TRUE(isJsonLimitError(v.error()));
    }
  }
  // Written without spaces and in rising key order, so that toJson must give back exactly the same
  // bytes. No cap is passed, and 100000 keys must still be read.
  std::string big = "{";
  for (int i = 0; i < 100000; ++i)
    big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  big += "}";
  auto v = fromJson(big);
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(v->record()->size(), 100000u);
  EXPECT_EQ(v->record()->get("k99999"), Value(99999));
  EXPECT_EQ(*toJson(*v), big);
}

TEST(ValueJson, RoundTripKeepsTypesOrderAndUnknownKeys) {
  auto root = makeRecord();
  root->set("tcoin", Value(40));
  root->set("ratio", Value(2.0));
  // 3000000000 is above the int32 limit of 2147483647, so it has to come back as an unsigned
  // value, not as a negative int or a double.
  root->set("big", Value(uint32_t{3000000000u}));
  root->set("name", Value("ünïcode"));
  root->set("list", Value(makeArray({Value(""), Value(1), Value(true)})));
  auto nested = makeRecord();
  nested->set("Game1", Value(true));
  root->set("completed", Value(nested));
  // JSON has no NaN. The key is kept and its value comes back as null, which is why seven keys are
  // expected below.
  root->set("nan", Value(kNaN));

  auto text = toJson(Value(root));
  ASSERT_TRUE(text.ok());
  auto back = fromJson(*text);
  ASSERT_TRUE(back.ok());
  const Record& r = *back->record();
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r.items()[0].first, "tcoin");
  EXPECT_TRUE(r.get("tcoin").isInt());
  // 2.0 must not turn into the int 2 on the way through the text.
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
  // A record that holds itself has no finite text; toJson must report an error and not follow the
  // loop.
  r->set("self", Value(r));
  EXPECT_FALSE(toJson(Value(r)).ok());
  r->remove("self");  // break the cycle so the test does not leak
  // The same record twice (not a cycle) is fine.
  auto shared = makeRecord();
  auto holder = makeRecord();
  holder->set("a", Value(shared));
  holder->set("b", Value(shared));
  // Only a record met again inside itself is a cycle. A check that refused any record seen before
  // would fail here.
  EXPECT_TRUE(toJson(Value(holder)).ok());
}

// Repeats open, puts inner in the middle and repeats close: nested(2, "[", "]") gives "[[]]". An
// empty close leaves the text unclosed.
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
  // Records and arrays count alike, and so does the inner [1]: kMaxJsonDepth - 1 records around it
  // are exactly at the limit, and kMaxJsonDepth records are one level over. The unclosed text must
  // fail with the depth message too, so the limit has to strike before the missing end is noticed.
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
      // What is read at the limit must also be writable at the limit.
      EXPECT_EQ(*toJson(*v), c.text);
    } else {
      EXPECT_NE(v.error().find("nested deeper than"), std::string::npos) << v.error();
    }
  }

  Value deep = Value(makeArray());
  Value inner = deep;
  // Starts at 1 because deep is already the first level, which makes kMaxJsonDepth + 50 arrays in
  // all.
  for (size_t i = 1; i < kMaxJsonDepth + 50; ++i) {
    Value next = Value(makeArray());
    inner.array()->push_back(next);
    // inner moves down to the newest array while deep stays on the outermost; each array is kept
    // alive by its parent.
    inner = next;
  }
  auto written = toJson(deep);
  ASSERT_FALSE(written.ok());
  EXPECT_NE(written.error().find("nested deeper than"), std::string::npos) << written.error();
}

}  // namespace
}  // namespace qm
