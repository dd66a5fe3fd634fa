// Keyboard, waiting and the two key prompts. Every read and pause first
// discards the type-ahead, so a key typed before the game asked is never
// used. Waiting blocks in the driver; nothing here spins.
#include "platform/library.hpp"
#include "text/sjis.hpp"

namespace zorka::platform {

void Library::flush_keys() {
  driver_.sync(machine_);
  machine_.keyboard.flush();
}

std::int16_t Library::read_key() {
  flush_keys();
  for (;;) {
    driver_.sync(machine_);
    if (machine_.keyboard.has_char()) break;
    driver_.wait(machine_, machine::WaitFor::key);
  }
  const std::uint8_t key = machine_.keyboard.take_char();
  if (on_key_taken) on_key_taken(key);
  return key;
}

std::int16_t Library::key_sense(std::int16_t group) {
  if (static_cast<std::uint16_t>(group) > 16) return -1;
  driver_.sync(machine_);
  if (group == 16) return 0;  // no keys beyond the 16 groups on this keyboard
  return machine_.keyboard.sense(group);
}

void Library::wait_seconds(std::int16_t seconds) {
  driver_.sync(machine_);
  const std::int64_t start = machine_.clock.seconds;
  for (;;) {
    flush_keys();
    const auto elapsed = static_cast<std::uint16_t>(static_cast<std::uint64_t>(machine_.clock.seconds - start));
    if (static_cast<int>(elapsed) >= static_cast<int>(seconds)) return;
    driver_.wait(machine_, machine::WaitFor::clock_tick);
  }
}

void Library::wait_key_prompt(std::string_view text, std::int16_t group, std::uint8_t key) {
  show_cursor(0);
  buzzer(1);
  locate(6, 23);
  print(text);
  for (;;) {
    set_color(MODE_PLAIN, 7);
    flush_keys();
    if (key_sense(group) == 0x10) break;
    driver_.wait(machine_, machine::WaitFor::key_matrix);
  }
  machine_.keyboard.prompt_took(group * 8 + 4);  // the prompt's key is bit 4 of its group
  if (on_key_taken) on_key_taken(key);
}

void Library::wait_space() {
  wait_key_prompt(space_prompt_.empty() ? "スペースキーを押して下さい"_sj : space_prompt_, 6, 0x20);
}

void Library::wait_return() {
  wait_key_prompt(return_prompt_.empty() ? "リターンキーを押して下さい"_sj : return_prompt_, 3, 0x0D);
}

void Library::pause_loop(std::int32_t iterations) { driver_.delay(machine_, iterations); }

void Library::ignore_break() {
  // The frontends keep the break keys from reaching the game as signals.
}

void Library::ignore_copy_key() {
  // There is no COPY key on this keyboard; nothing to catch or put back.
}

void Library::end_program(int status) { throw ProgramExit{status}; }

}  // namespace zorka::platform
