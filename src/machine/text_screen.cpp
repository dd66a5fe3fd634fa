#include "machine/text_screen.hpp"

#include "machine/sjis.hpp"

namespace zorka::machine {
namespace {
// A run that ends in ESC "*" leaves a blank screen whatever came before it:
// an ESC always begins a sequence, whatever it interrupts.
bool ends_in_clear(std::string_view bytes) {
  return bytes.size() >= 2 && bytes[bytes.size() - 2] == '\x1b' && bytes.back() == '*';
}
}  // namespace

TextScreen::TextScreen() = default;

void TextScreen::write(std::string_view bytes) {
  if (pending_.size() + bytes.size() > kPendingLimit) {
    make_room();
    if (bytes.size() > kPendingLimit) {
      settle();
      model_.parse(bytes);
      return;
    }
  }
  pending_.append(bytes);
  if (ends_in_clear(bytes)) clear_end_ = pending_.size();
}

void TextScreen::make_room() {
  if (clear_end_ > 0) {
    model_.skip_to_clear(std::string_view(pending_).substr(0, clear_end_));
    pending_.erase(0, clear_end_);
    clear_end_ = 0;
  }
  if (pending_.size() > kPendingLimit / 2) settle();
}

void TextScreen::settle() const {
  std::string_view bytes = pending_;
  if (clear_end_ > 0) {
    model_.skip_to_clear(bytes.substr(0, clear_end_));
    bytes.remove_prefix(clear_end_);
  }
  model_.parse(bytes);
  pending_.clear();
  clear_end_ = 0;
}

std::string TextScreen::row_text(int row) const {
  const ScreenModel& screen = model();
  std::string out;
  for (int c = 0; c < kColumns; ++c) {
    const Cell& cell = screen.at(c, row);
    if (cell.part == Cell::Part::right) continue;
    std::uint32_t cp = cell.code_point();
    if (cp < 0x20) cp = ' ';
    sjis::append_utf8(out, cp);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string TextScreen::text() const {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    out += row_text(r);
    out += '\n';
  }
  return out;
}

}  // namespace zorka::machine
