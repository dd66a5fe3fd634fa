// The terminal's key decoder takes any bytes: raw keys, escape sequences of
// every kind, cut-off sequences, UTF-8 and broken UTF-8, pastes. What comes
// out is single-byte keys only, never more keys than bytes went in, and the
// same keys however the bytes were split into reads; after a pause nothing
// waits but a control sequence short of its final byte. Plain ASCII is passed on
// key for key. Mouse reports come out apart from the keys,
// never more keys and reports together than bytes, with coordinates from 1,
// and the same reports however the bytes were split.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/terminal/key_decoder.hpp"
#include "fuzz_check.hpp"

using zorka::terminal::KeyDecoder;
using zorka::terminal::KeyEvent;
using zorka::terminal::MouseEvent;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  KeyDecoder whole;
  std::vector<KeyEvent> at_once;
  std::vector<MouseEvent> mice_at_once;
  whole.feed(bytes, at_once, mice_at_once);
  whole.expire(at_once);
  // Only a control sequence still short of its final byte may wait on.
  FUZZ_CHECK(!whole.waiting_for_pause());

  // The same bytes in reads of 1 to 8 bytes, the lengths steered by the input.
  KeyDecoder pieces;
  std::vector<KeyEvent> in_pieces;
  std::vector<MouseEvent> mice_in_pieces;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length = 1 + (data[at] + at) % 8;
    const std::size_t take = length < size - at ? length : size - at;
    pieces.feed(bytes.substr(at, take), in_pieces, mice_in_pieces);
    at += take;
  }
  pieces.expire(in_pieces);
  FUZZ_CHECK(in_pieces == at_once);
  FUZZ_CHECK(mice_in_pieces == mice_at_once);

  FUZZ_CHECK(at_once.size() + mice_at_once.size() <= size);
  for (const MouseEvent& mouse : mice_at_once) {
    FUZZ_CHECK(mouse.buttons >= 0 && mouse.column >= 1 && mouse.line >= 1);
  }
  bool plain = true;
  for (const char c : bytes) plain = plain && c != 0x1B && static_cast<std::uint8_t>(c) < 0x80;
  for (const KeyEvent& event : at_once) {
    FUZZ_CHECK(event.ch < 0x80);
    FUZZ_CHECK(plain ? event.kind == KeyEvent::Kind::press : true);
  }
  if (plain) {
    FUZZ_CHECK(mice_at_once.empty());
    FUZZ_CHECK(at_once.size() == size);
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint8_t expected = data[i] == 0x7F ? 0x08 : data[i];  // the backspace key types BS
      FUZZ_CHECK(at_once[i].ch == expected);
    }
  }
  return 0;
}
