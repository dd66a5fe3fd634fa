// A strict little JSON reader for tests: parses one value and says whether
// the text was valid JSON. Strings come back as UTF-8.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/sjis.hpp"

namespace zorka::testing {

// Reads one JSON text into a tree of values and tells whether the text kept to the grammar. One
// cursor moves forward over a view of the text: value() looks at the next character and hands over
// to the routine for that kind, and array() and object() call value() again for what they hold.
// Each routine leaves the cursor just past what it accepted, and a false goes straight up to the
// caller. The kind says which of the other fields has a meaning.
struct Json {
  enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> members;
};

class JsonReader {
 public:
  // Parses `text` as exactly one JSON value; false when it is not valid.
  static bool parse(std::string_view text, Json& out) {
    JsonReader reader(text);
    if (!reader.value(out, 0)) return false;
    reader.blanks();
    // Blanks may follow the value but nothing else may: in "1 2" the cursor stops at the 2, short
    // of the end, and the text is refused.
    return reader.i_ == text.size();
  }

 private:
  explicit JsonReader(std::string_view text) : s_(text) {}

  void blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool literal(std::string_view word) {
    // Near the end substr() gives a shorter piece, which cannot match. The cursor moves only on a
    // full match, so a caller can try one word after another.
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }

  bool value(Json& out, int depth) {
    // The outermost value has depth 0 and each array or object adds one, so 33 brackets may nest
    // and a value inside them all is refused. This bounds the recursion.
    if (depth > 32) return false;
    blanks();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '"') {
      out.kind = Json::Kind::string;
      return string(out.text);
    }
    if (c == '[') return array(out, depth);
    if (c == '{') return object(out, depth);
    if (literal("true") || literal("false")) {
      out.kind = Json::Kind::boolean;
      // Both words end in e, so the letter before it decides: u in true, s in false.
      out.boolean = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
      return true;
    }
    // Nothing is stored here; the result reads as null because a new Json starts with that kind.
    if (literal("null")) return true;
    // Whatever is left must be a number. A stray letter, or the bracket after the comma in "[1,]",
    // fails there for want of a digit.
    return number(out);
  }

  // The grammar is checked before the conversion, since std::stod alone would also take forms that
  // JSON lacks, such as inf or 0x10.
  bool number(Json& out) {
    const std::size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    const auto digits = [&] {
      const std::size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ > from;
    };
    // A leading zero stands alone: 012 ends after the 0, and the caller then refuses the 1 it
    // finds there.
    if (i_ < s_.size() && s_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      return false;
    }
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (!digits()) return false;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    out.kind = Json::Kind::number;
    out.number = std::stod(std::string(s_.substr(start, i_ - start)));
    return true;
  }

  bool hex4(std::uint32_t& value) {
    if (i_ + 4 > s_.size()) return false;
    value = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[i_++];
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // Serves string values and object keys alike; the cursor must be on the opening quote.
  bool string(std::string& out) {
    ++i_;  // the opening quote
    while (i_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return false;  // control characters must be escaped
      if (c == '\\') {
        if (++i_ >= s_.size()) return false;
        const char e = s_[i_++];
        switch (e) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'u': {
            std::uint32_t cp = 0;
            if (!hex4(cp)) return false;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              std::uint32_t low = 0;
              if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
              // Each half of the pair carries ten bits: D83D and DE00 give 0x10000 + 0xF400 +
              // 0x200 = 0x1F600.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
              return false;
            }
            sjis::append_utf8(out, cp);
            break;
          }
          default: return false;
        }
        continue;
      }
      // Raw UTF-8: check the sequence.
      std::size_t length = c < 0x80                   ? 1
                           : (c >= 0xC2 && c <= 0xDF) ? 2
                           : (c >= 0xE0 && c <= 0xEF) ? 3
                           : (c >= 0xF0 && c <= 0xF4) ? 4
                                                      : 0;
      if (length == 0 || i_ + length > s_.size()) return false;
      for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(s_[i_ + k]) & 0xC0) != 0x80) return false;
      }
      out.append(s_.substr(i_, length));
      i_ += length;
    }
    return false;
  }

  bool array(Json& out, int depth) {
    out.kind = Json::Kind::array;
    ++i_;
    blanks();
    if (i_ < s_.size() && s_[i_] == ']') {
      ++i_;
      return true;
    }
    for (;;) {
      Json item;
      if (!value(item, depth + 1)) return false;
      out.items.push_back(std::move(item));
      blanks();
      if (i_ >= s_.size()) return false;
      if (s_[i_] == ']') {
        ++i_;
        return true;
      }
      if (s_[i_++] != ',') return false;
    }
  }

  bool object(Json& out, int depth) {
    out.kind = Json::Kind::object;
    ++i_;
    blanks();
    if (i_ < s_.size() && s_[i_] == '}') {
      ++i_;
      return true;
    }
    for (;;) {
      blanks();
      // Checked again after each comma, so {"a":1,} is refused.
      if (i_ >= s_.size() || s_[i_] != '"') return false;
      std::string key;
      if (!string(key)) return false;
      blanks();
      if (i_ >= s_.size() || s_[i_++] != ':') return false;
      Json member;
      if (!value(member, depth + 1)) return false;
      // When a key comes twice, the later value replaces the earlier one.
      out.members[key] = std::move(member);
      blanks();
      if (i_ >= s_.size()) return false;
      if (s_[i_] == '}') {
        ++i_;
        return true;
      }
      if (s_[i_++] != ',') return false;
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace zorka::testing
