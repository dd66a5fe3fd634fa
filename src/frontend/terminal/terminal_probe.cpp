#include "frontend/terminal/terminal_probe.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace zorka::terminal {

const std::string_view kProbeQuestions =
    "\r\xc3\x97\x1b[6n"      // × and where the cursor went
    "\r\xe2\x80\xa6\x1b[6n"  // … likewise
    "\r  \r"                 // blank them again
    "\x1b[?u"                // the keyboard protocol's flags
    "\x1b[c";                // device attributes: the last answer

namespace {
constexpr char ESC = '\x1b';

// The numbers of a CSI body "12;34", up to two.
int number_at(std::string_view text, std::size_t& i) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (error != std::errc{}) return -1;
  i = static_cast<std::size_t>(end - text.data());
  return value;
}
}  // namespace

ProbeAnswers parse_probe_answers(std::string_view bytes) {
  ProbeAnswers answers;
  int positions = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != ESC || i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      answers.other += bytes[i++];
      continue;
    }
    // A CSI sequence: parameters, then a final byte 40h..7Eh. An ESC before
    // the final byte begins another sequence (the first was cut off), so an
    // answer after a broken sequence is still seen.
    std::size_t j = i + 2;
    while (j < bytes.size() && bytes[j] != ESC && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
    if (j >= bytes.size() || bytes[j] == ESC) {
      answers.other.append(bytes.substr(i, j - i));
      i = j;
      continue;
    }
    const std::string_view body = bytes.substr(i + 2, j - i - 2);
    const char final_byte = bytes[j];
    bool answer = false;
    if (final_byte == 'R' && !body.empty() && body[0] != '?') {
      // The cursor position: row ; column, counted from 1.
      std::size_t k = 0;
      const int row = number_at(body, k);
      int column = -1;
      if (row >= 1 && k < body.size() && body[k] == ';') {
        ++k;
        column = number_at(body, k);
      }
      if (column >= 1 && k == body.size()) {
        answer = true;
        const int width = column - 1;  // each was written at column 1
        if (positions == 0) answers.times_width = width;
        if (positions == 1) answers.ellipsis_width = width;
        ++positions;
      }
    } else if (final_byte == 'u' && !body.empty() && body[0] == '?') {
      answers.keyboard_protocol = true;
      answer = true;
    } else if (final_byte == 'c' && !body.empty() && body[0] == '?') {
      answers.complete = true;
      answer = true;
    }
    if (!answer) answers.other.append(bytes.substr(i, j + 1 - i));
    i = j + 1;
  }
  return answers;
}

ProbeAnswers probe_terminal(int in_fd, int out_fd, std::chrono::milliseconds patience) {
  std::string_view questions = kProbeQuestions;
  while (!questions.empty()) {
    const ssize_t n = ::write(out_fd, questions.data(), questions.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    questions.remove_prefix(static_cast<std::size_t>(n));
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + patience;
  std::string received;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd fd{in_fd, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (fd.revents & POLLIN) == 0) break;
    char buffer[256];
    const ssize_t n = ::read(in_fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
    if (parse_probe_answers(received).complete) break;
  }
  return parse_probe_answers(received);
}

}  // namespace zorka::terminal
