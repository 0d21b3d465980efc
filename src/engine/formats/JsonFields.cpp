// The JSON object mapper's reader: the library's event parser, feeding the listed fields.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/formats/JsonMapper.h"

namespace camins {

namespace {

using Json = nlohmann::json;

// Receives the parser's events and keeps a stack of open containers: the root object, then an
// array and its element object by turns as records nest. Each value goes to the entry that the top
// frame's key finds; containers under unknown members are only counted until they close. A
// callback that returns false stops the parse, with the reason in error_.
class FieldFiller : public nlohmann::json_sax<Json> {
 public:
  explicit FieldFiller(JsonFields& root) : root_(root) {}

  const std::string& Error() const { return error_; }

  bool null() override { return Scalar("null"); }
  bool boolean(bool) override { return Scalar("a boolean"); }
  // Many JSON writers write every number as a float: 15.0 and 1.5e1 are the whole number 15.
  bool number_float(number_float_t n, const string_t&) override {
    if (skipDepth_ > 0) return true;
    // TargetEntry looks at the top frame, so a bare value as the whole document must be kept from
    // it; Scalar then reports it.
    const JsonFields::Entry* e = frames_.empty() ? nullptr : TargetEntry();
    if (e && e->kind == JsonFields::Kind::Int32 && std::isfinite(n) && std::trunc(n) == n) {
      constexpr double kBeyond = 9.3e18;  // past every 64-bit integer: reported as huge
      if (std::fabs(n) >= kBeyond) return Integer(std::numeric_limits<std::int64_t>::max(), true);
      return Integer(static_cast<std::int64_t>(n), false);
    }
    return Scalar("a number with a fraction");
  }
  bool number_integer(number_integer_t n) override { return Integer(n, false); }
  bool number_unsigned(number_unsigned_t n) override {
    // Non-negative integers arrive here and negative ones in number_integer. One above the signed
    // 64-bit maximum can't be converted, so it goes on as huge, with n a mere placeholder.
    if (n > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
      return Integer(std::numeric_limits<std::int64_t>::max(), true);
    }
    return Integer(static_cast<std::int64_t>(n), false);
  }
  bool string(string_t& s) override {
    if (skipDepth_ > 0) return true;
    const JsonFields::Entry* e = frames_.empty() ? nullptr : TargetEntry();
    if (e && e->kind == JsonFields::Kind::String) {
      *static_cast<std::string*>(e->field) = std::move(s);
      return true;
    }
    return Scalar("a string");
  }
  bool binary(binary_t&) override { return Scalar("binary data"); }

  bool start_object(std::size_t) override {
    // Depth is counted so that only the outermost closing bracket ends the skipping: an unknown
    // member holding {"a":{}} takes it through 1, 2, 1, 0.
    if (skipDepth_ > 0) return ++skipDepth_, true;
    if (frames_.empty()) {
      // The frame copies the field list, but the entries hold pointers, so values still land in
      // the caller's record.
      frames_.push_back({Frame::Object, root_, {}, {}, 0});
      return true;
    }
    Frame& top = frames_.back();
    if (top.kind == Frame::Array) {
      // Counted before anything can fail, as Path takes count - 1 for the index of the current
      // element.
      ++top.count;
      Frame element{Frame::Object, {}, {}, {}, 0};
      // Appending lists pointers into the vector's new last item. A later append may move the
      // items, but this element's frame has been popped by then.
      top.array.append(top.array.field, element.fields);
      // The push may move the frames, so top must not be used after it.
      frames_.push_back(std::move(element));
      return true;
    }
    const JsonFields::Entry* e = top.fields.Find(top.key);
    if (!e) return ++skipDepth_, true;
    // No field kind takes an object, so a known member holding one is an error whatever its kind.
    return Fail(Expected(*e), "an object");
  }
  bool end_object() override {
    if (skipDepth_ > 0) return --skipDepth_, true;
    frames_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    if (skipDepth_ > 0) return ++skipDepth_, true;
    if (frames_.empty()) return Fail("expected an object", "an array");
    Frame& top = frames_.back();
    if (top.kind == Frame::Array) {
      ++top.count;
      return Fail("expected an object", "an array");
    }
    const JsonFields::Entry* e = top.fields.Find(top.key);
    if (!e) return ++skipDepth_, true;
    if (e->kind != JsonFields::Kind::Array) return Fail(Expected(*e), "an array");
    // The array replaces what the field held, defaults included; if the member appears twice, the
    // last array wins.
    e->clear(e->field);
    frames_.push_back({Frame::Array, {}, {}, *e, 0});
    return true;
  }
  bool end_array() override {
    if (skipDepth_ > 0) return --skipDepth_, true;
    frames_.pop_back();
    return true;
  }
  bool key(string_t& k) override {
    // The key stays in the frame until the next one, so it still names the member when its value
    // fails.
    if (skipDepth_ == 0) frames_.back().key = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // The library's text without its "[json.exception.parse_error.101] " tag.
    std::string text = e.what();
    if (!text.empty() && text[0] == '[') {
      std::size_t end = text.find("] ");
      if (end != std::string::npos) text.erase(0, end + 2);
    }
    error_ = "invalid JSON: " + text;
    return false;
  }

 private:
  struct Frame {
    enum Kind { Object, Array } kind;
    JsonFields fields;        // Object: the record's fields
    std::string key;          // Object: the member being read
    // A copy, not a pointer: the entry found lies inside the parent frame, which moves when the
    // stack grows.
    JsonFields::Entry array;  // Array: the field being filled
    std::size_t count;        // Array: elements so far
  };

  // The field the next value fills: the current member's, or null for an unknown member.
  const JsonFields::Entry* TargetEntry() const {
    const Frame& top = frames_.back();
    return top.kind == Frame::Object ? top.fields.Find(top.key) : nullptr;
  }

  static const char* Expected(const JsonFields::Entry& e) {
    switch (e.kind) {
      case JsonFields::Kind::String:
        return "expected a string";
      case JsonFields::Kind::Int32:
        return "expected a 32-bit integer";
      case JsonFields::Kind::Array:
        return "expected an array";
    }
    return "";
  }

  // A value that is not a string or an integer: fine for null or an unknown member.
  bool Scalar(const char* kind) {
    if (skipDepth_ > 0) return true;
    if (frames_.empty()) return Fail("expected an object", kind);
    Frame& top = frames_.back();
    if (top.kind == Frame::Array) {
      // Null elements count too, so later indexes in error paths match the text.
      ++top.count;
      if (std::string_view(kind) == "null") {
        JsonFields ignored;
        top.array.append(top.array.field, ignored);  // a null element is a default record
        return true;
      }
      return Fail("expected an object", kind);
    }
    const JsonFields::Entry* e = top.fields.Find(top.key);
    // Null leaves a known field untouched, and an unknown member may hold anything.
    if (!e || std::string_view(kind) == "null") return true;
    return Fail(Expected(*e), kind);
  }

  bool Integer(std::int64_t n, bool huge) {
    if (skipDepth_ > 0) return true;
    const JsonFields::Entry* e = frames_.empty() ? nullptr : TargetEntry();
    // Numbers for string or array fields, array elements and unknown members are all sorted out by
    // Scalar, which fails or ignores them.
    if (!e || e->kind != JsonFields::Kind::Int32) return Scalar("a number");
    // 2147483647 is stored, while 2147483648 is refused with its digits in the message; a huge one
    // is named without digits because n doesn't hold its value.
    if (huge || n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max()) {
      error_ = Path() + ": " + (huge ? std::string("the number") : std::to_string(n)) +
               " is outside the signed 32-bit range";
      return false;
    }
    *static_cast<std::int32_t*>(e->field) = static_cast<std::int32_t>(n);
    return true;
  }

  // Where the value being read stands: "questions[2].timer", "quizes[0]", or "document".
  std::string Path() const {
    std::string path;
    for (const Frame& f : frames_) {
      // Only arrays add a step here, since objects below the top are already named by the array
      // that follows. With root, a "questions" array at count 3 and an element at key "timer",
      // this loop gives "questions[2]" and the code after it ".timer".
      if (f.kind != Frame::Array) continue;
      if (!path.empty()) path += '.';
      path += std::string(f.array.name) + "[" + std::to_string(f.count - 1) + "]";
    }
    if (!frames_.empty() && frames_.back().kind == Frame::Object) {
      if (!path.empty()) path += '.';
      path += frames_.back().key;
    }
    return path.empty() ? "document" : path;
  }

  bool Fail(const char* expected, const char* found) {
    error_ = Path() + ": " + expected + ", found " + found;
    return false;
  }

  // Held by reference, so the caller's list and the record behind it must outlive the parse.
  JsonFields& root_;
  std::vector<Frame> frames_;
  int skipDepth_ = 0;  // > 0 inside an unknown member's object or array
  std::string error_;
};

}  // namespace

// Fields read before a fault keep their new values; FromText drops the whole record when the text
// returned isn't empty.
std::string JsonMapper::Fill(std::string_view text, JsonFields& root) {
  FieldFiller filler(root);
  try {
    bool ok = Json::sax_parse(text.begin(), text.end(), &filler);
    // An empty text means success to FromText, so a parse that stopped without a reason must still
    // return one.
    if (!ok && filler.Error().empty()) return "invalid JSON";
  } catch (const std::exception& e) {
    return std::string("invalid JSON: ") + e.what();
  }
  return filler.Error();
}

}  // namespace camins
