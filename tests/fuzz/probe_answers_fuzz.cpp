// The start-up answer parser takes any bytes: what the terminal sent in
// answer to the questions, keys typed meanwhile, late or broken sequences.
// What is no answer comes out in order (never more than went in), and plain
// keys come out as they were typed. The answers a terminal gives are found
// wherever they fall among typed keys, and after any bytes at all.
//
// Input: byte 0 says how the terminal answers (bit 0: it draws × and …
// wide; bit 1: it speaks the keyboard protocol); the rest are the bytes
// around the answers, and steer where the answers fall among them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/terminal/terminal_probe.hpp"
#include "fuzz_check.hpp"

using zorka::terminal::parse_probe_answers;
using zorka::terminal::ProbeAnswers;

namespace {
bool is_subsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (const char c : whole) {
    if (at < part.size() && part[at] == c) ++at;
  }
  return at == part.size();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool wide = (data[0] & 1) != 0;
  const bool protocol = (data[0] & 2) != 0;
  const std::string_view noise(reinterpret_cast<const char*>(data + 1), size - 1);
  // The terminal's answers, in the order the questions went out.
  const std::string position = wide ? "\x1b[1;3R" : "\x1b[1;2R";
  std::string answers[] = {position, position, protocol ? "\x1b[?1u" : "", "\x1b[?62;22c"};

  // Any bytes: what is no answer is a part of them, in order.
  const ProbeAnswers any = parse_probe_answers(noise);
  FUZZ_CHECK(any.other.size() <= noise.size());
  FUZZ_CHECK(is_subsequence(any.other, noise));

  // Typed keys (no ESC among them) with the answers falling between them.
  std::string typed;
  for (const char c : noise) {
    if (c != '\x1b') typed += c;
  }
  FUZZ_CHECK(parse_probe_answers(typed).other == typed);
  std::string mixed;
  std::size_t next = 0;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (next < std::size(answers) && static_cast<std::uint8_t>(typed[i]) % 5 == 0) mixed += answers[next++];
    mixed += typed[i];
  }
  for (; next < std::size(answers); ++next) mixed += answers[next];
  const ProbeAnswers found = parse_probe_answers(mixed);
  FUZZ_CHECK(found.complete);
  FUZZ_CHECK(found.keyboard_protocol == protocol);
  FUZZ_CHECK(found.times_width == (wide ? 2 : 1));
  FUZZ_CHECK(found.ellipsis_width == (wide ? 2 : 1));
  FUZZ_CHECK(found.other == typed);

  // After any bytes at all, the answers are still seen.
  std::string after = std::string(noise);
  for (const std::string& answer : answers) after += answer;
  const ProbeAnswers late = parse_probe_answers(after);
  FUZZ_CHECK(late.complete);
  FUZZ_CHECK(late.keyboard_protocol || !protocol);
  // The device attributes alone right after them, too: no broken sequence
  // swallows the answer that ends the questions.
  FUZZ_CHECK(parse_probe_answers(std::string(noise) + answers[3]).complete);
  return 0;
}
