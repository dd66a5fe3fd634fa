// One argument of the library's formatted print.
#pragma once

#include <string_view>

namespace zorka::platform {

// One argument of a formatted print: a number or a NUL-terminated text.
class PrintArg {
 public:
  PrintArg(int value) : number_(value) {}                           // NOLINT(google-explicit-constructor)
  PrintArg(std::string_view text) : text_(text), is_text_(true) {}  // NOLINT(google-explicit-constructor)
  PrintArg(const char* text) : text_(text), is_text_(true) {}       // NOLINT(google-explicit-constructor)
  [[nodiscard]] bool is_text() const { return is_text_; }
  [[nodiscard]] int number() const { return number_; }
  [[nodiscard]] std::string_view text() const { return text_; }

 private:
  // The view first: the argument fills 24 bytes, not 32.
  std::string_view text_;
  int number_ = 0;
  bool is_text_ = false;
};

}  // namespace zorka::platform
