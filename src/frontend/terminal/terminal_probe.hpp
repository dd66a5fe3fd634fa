// What the terminal can do, asked at start-up: whether it speaks the
// progressive keyboard protocol (it answers CSI ? u), and how wide it draws
// × and …, characters of "ambiguous" width that terminals draw one or two
// columns wide depending on their settings (the cursor position after each
// tells). A device-attributes request, which every terminal answers, ends
// the questions; a terminal that answers nothing within a short time is
// taken to be a plain one.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zorka::terminal {

// Written at the left edge of a line of the terminal: × and then … each
// followed by a cursor-position request, the keyboard-protocol query and
// the device-attributes request; then the line is blanked again.
extern const std::string_view kProbeQuestions;

// The keyboard protocol as it is switched on (keys as escape codes with
// their repeats and releases, shifted keys reported) and off again.
inline constexpr std::string_view kKeyboardProtocolOn = "\x1b[>15u";
inline constexpr std::string_view kKeyboardProtocolOff = "\x1b[<u";

struct ProbeAnswers {
  bool complete = false;           // the device attributes came back
  bool keyboard_protocol = false;  // CSI ? flags u came back
  // Columns the terminal drew for ×, and for …; nothing when not told.
  std::optional<int> times_width;
  std::optional<int> ellipsis_width;
  std::string other;  // bytes that were no answer (keys typed meanwhile)
  // True when the terminal draws ambiguous-width characters two columns wide.
  [[nodiscard]] bool ambiguous_wide() const { return times_width == 2; }
};

// Sorts what the terminal sent in answer to kProbeQuestions.
ProbeAnswers parse_probe_answers(std::string_view bytes);

// Asks the questions on `out_fd` and reads the answers from `in_fd` until
// the device attributes arrive or `patience` has passed.
ProbeAnswers probe_terminal(int in_fd, int out_fd, std::chrono::milliseconds patience);

}  // namespace zorka::terminal
