#pragma once
// Dynamic values for game state and saves. Arrays and records are shared by reference: two fields
// holding one record see each other's changes, which the save design relies on.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/core/result.h"

namespace qm {

class Value;
class Record;
using Array = std::vector<Value>;
using ArrayRef = std::shared_ptr<Array>;
using RecordRef = std::shared_ptr<Record>;

class Value {
 public:
  enum class Type { Null, Bool, Int, UInt, Number, Text, Array, Record };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : type_(Type::Bool), i_(b ? 1 : 0) {}
  Value(int32_t i) : type_(Type::Int), i_(i) {}
  Value(uint32_t u) : type_(Type::UInt), i_(u) {}
  Value(double d) : type_(Type::Number), d_(d) {}
  Value(std::string s) : type_(Type::Text), s_(std::make_shared<std::string>(std::move(s))) {}
  Value(const char* s) : Value(std::string(s)) {}
  Value(std::string_view s) : Value(std::string(s)) {}
  Value(ArrayRef a);
  Value(RecordRef r);

  static Value newArray();
  static Value newRecord();

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isBool() const { return type_ == Type::Bool; }
  bool isInt() const { return type_ == Type::Int; }
  bool isUInt() const { return type_ == Type::UInt; }
  bool isNumber() const { return type_ == Type::Number; }
  bool isNumeric() const {
    return type_ == Type::Int || type_ == Type::UInt || type_ == Type::Number;
  }
  bool isText() const { return type_ == Type::Text; }
  bool isArray() const { return type_ == Type::Array; }
  bool isRecord() const { return type_ == Type::Record; }

  // Conversions follow the loose rules game code expects: numbers from text parse (blank is 0,
  // junk is NaN), int cuts a fraction and wraps to 32 bits, NaN and infinities become 0.
  int32_t toInt() const;
  uint32_t toUInt() const;
  double toNumber() const;
  bool toBool() const;
  std::string toText() const;

  // The shared container, or null when this value is not one.
  const ArrayRef& array() const;
  const RecordRef& record() const;

  // Same type and content; arrays and records compare by identity.
  bool operator==(const Value& o) const;
  bool operator!=(const Value& o) const { return !(*this == o); }

 private:
  Type type_ = Type::Null;
  int64_t i_ = 0;
  double d_ = 0;
  std::shared_ptr<std::string> s_;
  ArrayRef a_;
  RecordRef r_;
};

// A key/value record that keeps insertion order (so a save reads back in the order it was
// written) and keeps keys it does not know. Keys are indexed, so a record read from outside with
// very many keys costs time in proportion to its size, not to its square.
class Record {
 public:
  // Null when missing.
  const Value& get(std::string_view key) const;
  void set(std::string_view key, Value v);
  // A key holding null counts as missing.
  bool has(std::string_view key) const;
  bool contains(std::string_view key) const;  // present, even if null
  bool remove(std::string_view key);          // costs time in proportion to the record's size
  void clear() {
    items_.clear();
    index_.clear();
  }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const std::vector<std::pair<std::string, Value>>& items() const { return items_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
  };
  const std::pair<std::string, Value>* find(std::string_view key) const;

  std::vector<std::pair<std::string, Value>> items_;
  // Key to its place in items_.
  std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;
};

RecordRef makeRecord();
ArrayRef makeArray(Array items = {});

// Number formatting as game texts show numbers: integers without a fraction, NaN as "NaN".
std::string formatNumber(double d);
double parseNumber(std::string_view s);

// JSON (UTF-8). Ints stay ints, Numbers written with a fraction stay Numbers, NaN and infinities
// are written as null. A cycle is an error, not a hang. Arrays and records nest at most
// kMaxJsonDepth deep both ways: deeper text (a damaged or hostile save) fails to read, and a deeper
// value fails to write, rather than either running out of stack. A reader of text from outside
// may also cap the record keys the whole text holds (every level counted, a repeated key too):
// more fails to read.
inline constexpr size_t kMaxJsonDepth = 512;
Result<std::string> toJson(const Value& v, bool pretty = false);
Result<Value> fromJson(std::string_view text, size_t maxKeys = SIZE_MAX);
// Whether a fromJson error is the nesting or the key limit rather than text that is no JSON.
bool isJsonLimitError(std::string_view error);

}  // namespace qm
