// The console and system library the game runs on: console output, keyboard,
// waiting and chance. It writes the console byte stream exactly as the
// original console received it and reads keys, the key matrix and the clock
// from the machine. Every operation checks its arguments and returns -1,
// doing nothing, when one is out of range, else 1 or the value asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "machine/machine.hpp"
#include "platform/print_memo.hpp"

namespace zorka::platform {

inline constexpr std::int16_t MODE_PLAIN = 0;
inline constexpr std::int16_t MODE_REVERSE = 1;
inline constexpr std::int16_t MODE_BLINK = 2;

// Ends the program: thrown by end_program, caught by whoever runs the game.
struct ProgramExit {
  int status;
};

struct PlainTextCache;

class Library {
 public:
  Library(machine::Machine& machine, machine::Driver& driver);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library();

  // --- Console output ---
  // The three the game calls most often are a few instructions where they are
  // called when nobody takes the stream; the rest is in console.cpp.
  std::int16_t locate(std::int16_t column, std::int16_t row) {
    if (column < 0 || column > 79 || row < 0 || row > 24) return -1;
    if (machine::ScreenModel* cells = direct_cells()) [[likely]] {
      cells->locate(column, row);
      return 1;
    }
    return locate_with_sequence(column, row);
  }
  std::int16_t set_color(std::int16_t mode, std::int16_t color) {
    if (mode < 0 || mode > 2 || color < 0 || color > 7) return -1;
    if (machine::ScreenModel* cells = direct_cells()) [[likely]] {
      cells->set_attribute(machine::Attribute{static_cast<std::uint8_t>(color), static_cast<machine::Mode>(mode)});
      return 1;
    }
    return set_color_with_sequence(mode, color);
  }
  std::int16_t show_cursor(std::int16_t flag) {
    if (flag < 0 || flag > 1) return -1;
    if (machine::ScreenModel* cells = direct_cells()) [[likely]] {
      cells->show_cursor(flag == 1);
      return 1;
    }
    return show_cursor_with_sequence(flag);
  }
  std::int16_t show_function_row(std::int16_t flag);
  std::int16_t buzzer(std::int16_t mode);
  void clear_screen();  // ESC "*"
  void clear_to_end();  // ESC "[0J"
  // printf-style output of a Shift-JIS format with %d, %Nd, %s, %c and %%.
  template <class... Args>
  void print(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      print_list(format, nullptr, 0);
    } else {
      const PrintArg list[] = {PrintArg(args)...};
      print_list(format, list, sizeof...(Args));
    }
  }
  // puts-style: the text and a newline.
  void put_line(std::string_view text);
  // Writes bytes as standard output in text mode does: LF becomes CR LF.
  void write_text(std::string_view bytes);

  // --- Keyboard, waiting and chance ---
  void flush_keys();
  std::int16_t read_key();
  std::int16_t key_sense(std::int16_t group);
  void wait_seconds(std::int16_t seconds);
  void wait_space();
  void wait_return();
  // The texts the two prompts show (the original's until told otherwise).
  void set_prompt_texts(std::string_view space, std::string_view ret) {
    space_prompt_ = space;
    return_prompt_ = ret;
  }
  void seed_random();
  std::int16_t roll(std::int16_t n);
  void ignore_break();
  void ignore_copy_key();
  // The game's empty counting loops, which pause for a moment.
  void pause_loop(std::int32_t iterations);
  // Ends the program with an exit status (throws ProgramExit).
  [[noreturn]] void end_program(int status);

  // --- For recordings, replays and tests ---
  [[nodiscard]] std::uint32_t random_state() const { return random_state_; }
  void set_random_state(std::uint32_t state) { random_state_ = state; }
  // Called with every key byte the game takes: the key read_key returns, and
  // 20h or 0Dh when a space or return prompt ends.
  std::function<void(std::uint8_t)> on_key_taken;

  machine::Machine& machine() { return machine_; }
  machine::Driver& driver() { return driver_; }

 private:
  // The cells, when an operation may change them directly: the game is not
  // blind, nobody takes the stream and no sequence or pair is left open.
  machine::ScreenModel* direct_cells() {
    if (machine_.blind || machine_.streaming()) return nullptr;
    machine::ScreenModel& cells = machine_.screen.cells();
    return cells.idle() ? &cells : nullptr;
  }
  [[gnu::noinline]] std::int16_t locate_with_sequence(std::int16_t column, std::int16_t row);
  [[gnu::noinline]] std::int16_t set_color_with_sequence(std::int16_t mode, std::int16_t color);
  [[gnu::noinline]] std::int16_t show_cursor_with_sequence(std::int16_t flag);
  void print_list(std::string_view format, const PrintArg* args, std::size_t count);
  // A call the memo does not know yet: formatted, kept and written.
  [[gnu::noinline]] void print_afresh(std::string_view format, const PrintArg* args, std::size_t count);
  void write_output(const PrintMemo::Output& output);
  void wait_key_prompt(std::string_view text, std::int16_t group, std::uint8_t key);

  machine::Machine& machine_;
  machine::Driver& driver_;
  // The cells of the texts printed lately (console.cpp), made on first use.
  std::unique_ptr<PlainTextCache> text_cache_;
  // What whole print calls wrote lately (print_memo.hpp), taken on first use.
  std::unique_ptr<PrintMemo> print_memo_;
  std::uint32_t random_state_ = 0;
  std::string_view space_prompt_;
  std::string_view return_prompt_;
};

}  // namespace zorka::platform
