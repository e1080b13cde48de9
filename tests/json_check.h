// A strict reading of JSON (RFC 8259) in well-formed UTF-8, for the runner's dump:
// the tests and the key-script fuzz target require every dump to pass it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellamor::support {

// Walks a text once from front to back by recursive descent and builds no values. Problem starts
// the walk, Value picks a method by the next byte, and Members and Elements call Value again for
// what they hold. All share the position at_, which moves only over bytes already checked and so
// stays within the text. The first mismatch is thrown as a string and caught in Problem; as at_ is
// not set back, a reader serves for one call.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // "" when the text is one JSON value with only white space around it; else what
  // is wrong and at which byte.
  std::string Problem() {
    try {
      Space();
      Value(0);
      Space();
      // For "01", Number stops after the 0, and the 1 is refused here, at byte 1.
      if (at_ != text_.size()) Fail("text after the value");
    } catch (const std::string& problem) {
      return problem;
    }
    return "";
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw what + " at byte " + std::to_string(at_);
  }
  bool More() const { return at_ < text_.size(); }
  // 0 stands for the end, so the callers' comparisons fail there without a bound check of their
  // own; a real NUL byte looks the same, and only More tells the two apart.
  unsigned char Peek() const { return More() ? static_cast<unsigned char>(text_[at_]) : 0; }
  void Expect(char c) {
    if (Peek() != static_cast<unsigned char>(c)) Fail(std::string("expected ") + c);
    ++at_;
  }
  void Space() {
    while (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r') ++at_;
  }
  void Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) Fail("bad literal");
    at_ += word.size();
  }

  void Value(int depth) {
    // The outermost value has depth 0, so 65 nested arrays pass and a 66th is refused; the limit
    // bounds the recursion.
    if (depth > 64) Fail("nested too deep");
    switch (Peek()) {
      case '{':
        return Members(depth);
      case '[':
        return Elements(depth);
      case '"':
        return String();
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }

  void Members(int depth) {
    Expect('{');
    Space();
    if (Peek() == '}') {
      ++at_;
      return;
    }
    for (;;) {
      Space();
      // A name must follow a comma, so {"a":1,} is refused at its closing brace. Names are not
      // compared: a repeated one passes.
      String();
      Space();
      Expect(':');
      Space();
      Value(depth + 1);
      Space();
      if (Peek() == '}') {
        ++at_;
        return;
      }
      Expect(',');
    }
  }

  void Elements(int depth) {
    Expect('[');
    Space();
    if (Peek() == ']') {
      ++at_;
      return;
    }
    for (;;) {
      Space();
      Value(depth + 1);
      Space();
      if (Peek() == ']') {
        ++at_;
        return;
      }
      Expect(',');
    }
  }

  void Digits() {
    if (Peek() < '0' || Peek() > '9') Fail("expected a digit");
    while (Peek() >= '0' && Peek() <= '9') ++at_;
  }

  void Number() {
    if (Peek() == '-') ++at_;
    if (Peek() == '0') {
      ++at_;
    } else {
      Digits();
    }
    if (Peek() == '.') {
      ++at_;
      Digits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      Digits();
    }
  }

  void String() {
    Expect('"');
    for (;;) {
      const unsigned char c = Peek();
      // The end is tested before c is used, since c is 0 there too; a real NUL goes on to the
      // control character check.
      if (!More()) Fail("unclosed string");
      if (c == '"') {
        ++at_;
        return;
      }
      if (c < 0x20) Fail("control character in a string");
      if (c == '\\') {
        ++at_;
        const unsigned char e = Peek();
        if (e == 'u') {
          for (int k = 1; k <= 4; ++k) {
            if (std::string_view("0123456789abcdefABCDEF").find(static_cast<char>(Peek(k))) ==
                std::string_view::npos) {
              Fail("bad \\u escape");
            }
          }
          // at_ is still on the u: one step for it and four for the digits.
          at_ += 5;
        } else if (std::string_view("\"\\/bfnrt").find(static_cast<char>(e)) !=
                   std::string_view::npos) {
          ++at_;
        } else {
          Fail("bad escape");
        }
        continue;
      }
      Utf8Character();
    }
  }

  unsigned char Peek(std::size_t ahead) const {
    return at_ + ahead < text_.size() ? static_cast<unsigned char>(text_[at_ + ahead]) : 0;
  }

  // One character of well-formed UTF-8: no overlong form, no surrogate, none past
  // U+10FFFF.
  void Utf8Character() {
    const unsigned char lead = Peek();
    std::size_t length = 1;
    unsigned low = 0x80;
    unsigned high = 0xBF;  // the bounds of the second byte
    if (lead < 0x80) {
      ++at_;
      return;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // The second byte settles these cases: U+D800 would be ED A0 80, and A0 is above 9F, while
      // U+20AC, E2 82 AC, keeps the full range 80 to BF.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      Fail("a byte that starts no UTF-8 character");
    }
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = Peek(k);
      const unsigned from = k == 1 ? low : 0x80;
      const unsigned to = k == 1 ? high : 0xBF;
      if (next < from || next > to) Fail("a UTF-8 character broken off");
    }
    at_ += length;
  }

  // A view, not a copy: the text must outlive the reader.
  std::string_view text_;
  std::size_t at_ = 0;
};

// "" when text is one JSON value in well-formed UTF-8; else what is wrong.
inline std::string JsonProblem(std::string_view text) {
  return JsonReader(text).Problem();
}

}  // namespace vellamor::support
