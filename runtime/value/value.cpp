/*
 * Implements a loosely typed value with its conversions, a record that keeps insertion order, and
 * the passage to and from JSON. Writing walks the value recursively into a JSON tree, tracking the
 * containers on the current path, and then dumps that tree. Reading feeds the parser's events to a
 * builder that fills containers already linked into the result. A copied value refers to the same
 * array or record, but JSON keeps no such sharing: a record reached through two fields is written
 * twice and reads back as two separate records.
 */
#include "runtime/value/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace qm {

namespace {
// array(), record() and Record::get() return references, so their empty answers need objects that
// outlive the call.
const ArrayRef kNoArray;
const RecordRef kNoRecord;
const Value kNull;

int32_t wrapToInt32(double d) {
  if (std::isnan(d) || std::isinf(d)) return 0;
  double t = std::trunc(d);
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  uint32_t u = static_cast<uint32_t>(m);
  return static_cast<int32_t>(u);
}
}  // namespace

Value::Value(ArrayRef a) {
  // A null pointer makes a Null value, since the conversions dereference a_ unchecked once the
  // type says Array.
  if (a) {
    type_ = Type::Array;
    a_ = std::move(a);
  }
}
Value::Value(RecordRef r) {
  if (r) {
    type_ = Type::Record;
    r_ = std::move(r);
  }
}

Value Value::newArray() {
  return Value(std::make_shared<Array>());
}
Value Value::newRecord() {
  return Value(std::make_shared<Record>());
}

// Surrounding whitespace is ignored and the rest must be a number to its last character: " 7 "
// gives 7, "0x1F" gives 31 and "12px" gives NaN.
double parseNumber(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  s = s.substr(b, e - b);
  if (s.empty()) return 0;
  if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (s == "Infinity" || s == "+Infinity") return std::numeric_limits<double>::infinity();
  if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    uint64_t v = 0;
    auto r = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
      return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(v);
  }
  std::string_view body = s;
  // from_chars does not accept a leading plus, so it is dropped first.
  if (!body.empty() && body[0] == '+') body.remove_prefix(1);
  double d = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), d);
  if (r.ec != std::errc() || r.ptr != body.data() + body.size())
    return std::numeric_limits<double>::quiet_NaN();
  return d;
}

std::string formatNumber(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  // Whole numbers under 1e21 print all their digits, at most 21 and a sign, which fits the buffer.
  // Negative zero prints as "0".
  if (d == std::trunc(d) && std::fabs(d) < 1e21) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", d);
    return std::string(buf) == "-0" ? "0" : buf;
  }
  char buf[32];
  // to_chars gives the shortest text that reads back as the same double, such as "0.1". It writes
  // no terminator, so the end pointer sets the length.
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

double Value::toNumber() const {
  switch (type_) {
    case Type::Null:
      return 0;
    case Type::Bool:
    case Type::Int:
    case Type::UInt:
      return static_cast<double>(i_);
    case Type::Number:
      return d_;
    case Type::Text:
      return parseNumber(*s_);
    case Type::Array:
      // An empty array counts as 0 and a single element stands for its array, so ["5"] gives 5;
      // with two or more elements there is no number to give.
      if (a_->empty()) return 0;
      if (a_->size() == 1) return (*a_)[0].toNumber();
      return std::numeric_limits<double>::quiet_NaN();
    case Type::Record:
      return std::numeric_limits<double>::quiet_NaN();
  }
  return 0;
}

int32_t Value::toInt() const {
  switch (type_) {
    case Type::Bool:
    case Type::Int:
      return static_cast<int32_t>(i_);
    case Type::UInt:
      // 4294967295 becomes -1 here. toUInt casts that result back to unsigned, which restores the
      // same bits, so a UInt survives the detour through toInt.
      return static_cast<int32_t>(static_cast<uint32_t>(i_));
    default:
      return wrapToInt32(toNumber());
  }
}

uint32_t Value::toUInt() const {
  return static_cast<uint32_t>(toInt());
}

bool Value::toBool() const {
  switch (type_) {
    case Type::Null:
      return false;
    case Type::Bool:
    case Type::Int:
    case Type::UInt:
      return i_ != 0;
    case Type::Number:
      return !(std::isnan(d_) || d_ == 0);
    case Type::Text:
      // Only empty text is false: "0" and "false" both count as true.
      return !s_->empty();
    case Type::Array:
    case Type::Record:
      return true;
  }
  return false;
}

std::string Value::toText() const {
  switch (type_) {
    case Type::Null:
      return "null";
    case Type::Bool:
      return i_ ? "true" : "false";
    case Type::Int:
    case Type::UInt:
      return std::to_string(i_);
    case Type::Number:
      return formatNumber(d_);
    case Type::Text:
      return *s_;
    case Type::Array: {
      std::string out;
      for (size_t i = 0; i < a_->size(); ++i) {
        // A null element leaves its place blank and nested arrays run together: [1, null, [2, 3]]
        // gives "1,,2,3".
        if (i) out += ',';
        const Value& e = (*a_)[i];
        if (!e.isNull()) out += e.toText();
      }
      return out;
    }
    case Type::Record:
      return "[object Object]";
  }
  return "";
}

const ArrayRef& Value::array() const {
  return type_ == Type::Array ? a_ : kNoArray;
}
const RecordRef& Value::record() const {
  return type_ == Type::Record ? r_ : kNoRecord;
}

bool Value::operator==(const Value& o) const {
  // Nothing is converted before comparing, so Int 1 differs from Number 1.0. A NaN Number differs
  // even from itself.
  if (type_ != o.type_) return false;
  switch (type_) {
    case Type::Null:
      return true;
    case Type::Bool:
    case Type::Int:
    case Type::UInt:
      return i_ == o.i_;
    case Type::Number:
      return d_ == o.d_;
    case Type::Text:
      return *s_ == *o.s_;
    case Type::Array:
      return a_ == o.a_;
    case Type::Record:
      return r_ == o.r_;
  }
  return false;
}

const std::pair<std::string, Value>* Record::find(std::string_view key) const {
  auto it = index_.find(key);
  // The pointer leads into items_, so adding a key, removing one or clearing the record can
  // invalidate it, and with it the reference that get returns.
  return it == index_.end() ? nullptr : &items_[it->second];
}

const Value& Record::get(std::string_view key) const {
  const auto* kv = find(key);
  return kv ? kv->second : kNull;
}

void Record::set(std::string_view key, Value v) {
  if (auto it = index_.find(key); it != index_.end()) {
    // A known key keeps its place in the order; only its value changes.
    items_[it->second].second = std::move(v);
    return;
  }
  items_.emplace_back(std::string(key), std::move(v));
  index_.emplace(items_.back().first, items_.size() - 1);
}

bool Record::has(std::string_view key) const {
  return !get(key).isNull();
}

bool Record::contains(std::string_view key) const {
  return find(key) != nullptr;
}

bool Record::remove(std::string_view key) {
  auto it = index_.find(key);
  if (it == index_.end()) return false;
  // The place is copied out first because erasing the entry invalidates the iterator.
  const size_t at = it->second;
  index_.erase(it);
  // Removing a from a, b, c leaves b at 0 and c at 1, so index_ must follow or lookups would reach
  // the wrong item.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  // The keys after it move up one place.
  for (size_t i = at; i < items_.size(); ++i) index_.find(items_[i].first)->second = i;
  return true;
}

RecordRef makeRecord() {
  return std::make_shared<Record>();
}
ArrayRef makeArray(Array items) {
  return std::make_shared<Array>(std::move(items));
}

namespace {
using Json = nlohmann::ordered_json;

// isJsonLimitError recognises the limit errors by these openings, so the messages built from them
// must keep them at the front.
constexpr std::string_view kKeysError = "JSON holds more than ";
constexpr std::string_view kDepthError = "JSON nested deeper than ";

Status toJsonImpl(const Value& v, Json& out, std::unordered_set<const void*>& path) {
  // path holds just the containers being written at this moment, so its size is the current depth:
  // 512 nested containers pass and one more fails. A plain value inside the deepest one is still
  // written.
  if ((v.isArray() || v.isRecord()) && path.size() >= kMaxJsonDepth)
    return Status::fail("value nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  switch (v.type()) {
    case Value::Type::Null:
      out = nullptr;
      break;
    case Value::Type::Bool:
      out = v.toBool();
      break;
    case Value::Type::Int:
      out = v.toInt();
      break;
    case Value::Type::UInt:
      out = v.toUInt();
      break;
    case Value::Type::Number: {
      double d = v.toNumber();
      if (std::isnan(d) || std::isinf(d)) {
        // This reads back as a Null value, whose toNumber is 0 and not NaN.
        out = nullptr;
      } else {
        out = d;
      }
      break;
    }
    case Value::Type::Text:
      out = v.toText();
      break;
    case Value::Type::Array: {
      const void* id = v.array().get();
      if (!path.insert(id).second) return Status::fail("value holds a cycle through an array");
      out = Json::array();
      for (const Value& e : *v.array()) {
        Json j;
        if (auto s = toJsonImpl(e, j, path); !s) return s;
        out.push_back(std::move(j));
      }
      // Taking the array off the path lets it appear again in a sibling without being mistaken for
      // a cycle.
      path.erase(id);
      break;
    }
    case Value::Type::Record: {
      const void* id = v.record().get();
      if (!path.insert(id).second) return Status::fail("value holds a cycle through a record");
      out = Json::object();
      // A record's keys are unique: appended without the object's own search for each key.
      auto& members = out.get_ref<Json::object_t&>();
      members.reserve(v.record()->size());
      for (const auto& [k, e] : v.record()->items()) {
        Json j;
        if (auto s = toJsonImpl(e, j, path); !s) return s;
        members.emplace_back(k, std::move(j));
      }
      path.erase(id);
      break;
    }
  }
  return okStatus();
}

// Builds values straight from the parser's events, with its own stack of open containers, so
// neither reading nor the nesting limit depends on the machine's stack.
class ValueBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return add(Value()); }
  bool boolean(bool b) { return add(Value(b)); }
  bool number_integer(number_integer_t i) {
    // The parser sends negative integers here and the others to number_unsigned. One below the
    // 32-bit range, such as -2147483649, becomes a Number.
    if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
      return add(Value(static_cast<int32_t>(i)));
    return add(Value(static_cast<double>(i)));
  }
  bool number_unsigned(number_unsigned_t u) {
    // The first type that fits is chosen: 2147483647 is an Int, 2147483648 a UInt and 4294967296 a
    // Number. A UInt of 5 that was written to JSON therefore reads back as an Int.
    if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      return add(Value(static_cast<int32_t>(u)));
    if (u <= std::numeric_limits<uint32_t>::max()) return add(Value(static_cast<uint32_t>(u)));
    return add(Value(static_cast<double>(u)));
  }
  bool number_float(number_float_t d, const string_t&) { return add(Value(d)); }
  bool string(string_t& s) { return add(Value(std::move(s))); }
  bool binary(binary_t&) { return add(Value()); }  // JSON text has none
  bool start_object(std::size_t) { return open(Value(makeRecord())); }
  bool key(string_t& k) {
    // A text with exactly maxKeys_ keys still passes. Returning false makes the parser stop at
    // once, so the rest of the text is not read.
    if (++keys_ > maxKeys_) {
      error_ = std::string(kKeysError) + std::to_string(maxKeys_) + " keys";
      return false;
    }
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Value(makeArray())); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // A message already set by one of the limits is kept.
    if (error_.empty()) error_ = std::string("not valid JSON: ") + e.what();
    return false;
  }

  explicit ValueBuilder(size_t maxKeys) : maxKeys_(maxKeys) {}

  Value root;
  std::string error_;

 private:
  bool add(Value v) {
    if (open_.empty()) {
      root = std::move(v);
    } else if (open_.back().isArray()) {
      open_.back().array()->push_back(std::move(v));
    } else {
      // A repeated key replaces the earlier value but stays in the earlier place.
      open_.back().record()->set(key_, std::move(v));
    }
    return true;
  }
  bool open(Value container) {
    if (open_.size() >= kMaxJsonDepth) {
      error_ = std::string(kDepthError) + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    // The copy shares its container with the one given to add, so children added later through
    // open_ show up in the result. Linking the container before filling it also uses key_ before a
    // key inside it overwrites that.
    Value held = container;
    add(std::move(container));
    open_.push_back(std::move(held));
    return true;
  }
  bool close() {
    // Only the stack's hold on the container ends; its parent, or root, still has it.
    open_.pop_back();
    return true;
  }

  std::vector<Value> open_;
  std::string key_;
  size_t keys_ = 0;
  size_t maxKeys_;
};
}  // namespace

// Bytes that are not valid UTF-8 come out as the replacement character, where the default handler
// would make dump throw. Pretty output indents by two spaces; otherwise everything is on one line.
Result<std::string> toJson(const Value& v, bool pretty) {
  Json j;
  std::unordered_set<const void*> path;
  if (auto s = toJsonImpl(v, j, path); !s) return Result<std::string>::fail(s.error());
  // The writer keeps ".0" on whole Numbers, so they read back as Numbers, not ints.
  return j.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

bool isJsonLimitError(std::string_view error) {
  return error.starts_with(kKeysError) || error.starts_with(kDepthError);
}

Result<Value> fromJson(std::string_view text, size_t maxKeys) {
  ValueBuilder b(maxKeys);
  if (!Json::sax_parse(text.begin(), text.end(), &b) || !b.error_.empty())
    return Result<Value>::fail(b.error_.empty() ? "not valid JSON" : b.error_);
  return std::move(b.root);
}

}  // namespace qm
