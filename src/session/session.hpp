// A game as a bot plays it: made from a seed and a language, stepped one key
// at a time. Each step runs the real game until it next waits for a key (a
// read, a prompt, or its end; pauses take no time) and returns there, with
// the screen, the cursor, the bells and a summary of the game's state ready
// to look at. Nothing is parsed from the screen: the summary is read from
// the game itself.
//
//   zorka::session::Session game({.seed = 42});
//   while (!game.ended()) game.step(game.waiting() == zorka::session::Wait::read ? '6' : ' ');
//
// Sessions share nothing: many can run side by side, each on its own thread
// or taking turns on a pool of threads (one thread at a time per session).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zorka::session {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

enum class Language : std::uint8_t { ja, en };

// Where the game is. `battle` from a monster's appearance until the fight is
// over (it stays while the death text of a lost fight is shown).
enum class Phase : std::uint8_t { title, prologue, maze, battle, ended };
// `victory` once the game marks itself won (the second screen of the ending
// on), `death` once the player's hit points reach 0.
enum class Outcome : std::uint8_t { none, victory, death };
// What the game waits for: a key read (any key counts), a prompt (only its
// key, SPACE or RETURN, goes on; others leave it waiting), or nothing more.
enum class Wait : std::uint8_t { read, prompt, end };

std::string_view phase_name(Phase phase);        // "title", "prologue", ...
std::string_view outcome_name(Outcome outcome);  // "none", "victory", "death"
std::string_view wait_name(Wait wait);           // "read", "prompt", "end"

// A cell of the screen in one 32-bit word: the character's first byte in
// bits 0-7 and its second in 8-15 (a Shift-JIS pair is stored in both halves
// of a double-width character; a single byte has 0 there), the part in 16-23
// (0 single, 1 left half, 2 right half), the colour in 24-27 (0..7: bit 0
// blue, bit 1 red, bit 2 green) and the mode in 28-31 (0 plain, 1 reverse,
// 2 blink).
using CellWord = std::uint32_t;
constexpr unsigned cell_first_byte(CellWord w) { return w & 0xFFU; }
constexpr unsigned cell_second_byte(CellWord w) { return (w >> 8) & 0xFFU; }
constexpr unsigned cell_part(CellWord w) { return (w >> 16) & 0xFFU; }
constexpr unsigned cell_color(CellWord w) { return (w >> 24) & 0x0FU; }
constexpr unsigned cell_mode(CellWord w) { return w >> 28; }

struct Cursor {
  std::int16_t column = 0;
  std::int16_t row = 0;
  bool visible = false;
};

// The game's state, as the game holds it (16-bit values, as it counts).
struct Summary {
  Phase phase = Phase::title;
  Outcome outcome = Outcome::none;
  Wait wait = Wait::read;
  std::uint8_t seed = 0;
  std::uint64_t steps = 0;  // keys given so far
  std::int16_t hp = 0;
  std::int16_t hp_max = 0;
  std::int16_t attack = 0;
  std::int16_t defend = 0;
  std::int16_t iq = 0;
  std::int16_t level = 0;
  std::int16_t exp = 0;
  std::int16_t intellect = 0;
  std::int16_t stamina = 0;
  std::int16_t fortune = 0;
  std::int16_t x = 0;  // the player's square, x east-west, y north-south (0..29)
  std::int16_t y = 0;
  std::int16_t potions = 0;
  std::int16_t weapon = 0;  // index in the weapon table (0..7)
  std::int16_t armor = 0;   // index in the armour table (0..5)
  bool doping = false;      // the three special items
  bool scouter = false;
  bool charm = false;
  std::int16_t monster = 0;  // the monster's kind, 1..10 (10: the boss), 0 for none
  std::int16_t monster_hp = 0;
  std::int16_t monster_hp_max = 0;
};

struct Options {
  std::uint8_t seed = 0;  // the maze, 0..255
  Language language = Language::ja;
  // When not empty, the game is recorded to this new file (an existing file
  // is refused), as `zorka --record` would: `zorka --replay FILE` plays it.
  std::string record_path;
};

class Session {
 public:
  // Starts the game and runs it to its first wait for a key.
  explicit Session(const Options& options);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // A session moved from may only be destroyed or given another.
  Session(Session&&) noexcept;
  Session& operator=(Session&&) noexcept;
  // A game stopped before its end is unwound, and its recording, if any,
  // says it was interrupted.
  ~Session();

  // Gives the waiting game `key` (a byte, as a key script holds it) and runs
  // it to its next wait. At a prompt, a key other than the prompt's own is
  // taken and the prompt goes on waiting. After the end: std::logic_error.
  // A recording that could not be written in full (a full disk) is reported
  // by the step that ends the game: it throws app::FileError (a
  // std::runtime_error), the game ended all the same.
  void step(std::uint8_t key);

  [[nodiscard]] bool ended() const;
  [[nodiscard]] Wait waiting() const;
  // The 25 rows of 80 cells, row by row; valid while the session lives, and
  // changed in place by each step.
  [[nodiscard]] const CellWord* cells() const;
  [[nodiscard]] Cursor cursor() const;
  // Bells rung during the last step (at the start: while starting up).
  [[nodiscard]] std::uint32_t bells() const;
  [[nodiscard]] Summary summary() const;
  [[nodiscard]] Phase phase() const;
  [[nodiscard]] Outcome outcome() const;
  // The game's names of its weapon and armour (UTF-8), in the game's language.
  [[nodiscard]] std::string weapon_name() const;
  [[nodiscard]] std::string armor_name() const;
  // The screen as text: 25 UTF-8 lines, trailing blanks removed, as
  // `zorka --headless --screen` prints it.
  [[nodiscard]] std::string screen_text() const;
  // Every key the game has taken (a prompt's key once, when it ended the
  // prompt), as the game's recording holds them.
  [[nodiscard]] const std::string& keys_taken() const;
  // The exit status the game ended with (0 after the farewell).
  [[nodiscard]] int exit_status() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace zorka::session
