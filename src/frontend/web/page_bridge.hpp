// The calls from the game's side into the page script (web/page.js): the
// picture and text to show, sound, the events queued by the page, and the
// one blocking call, wait_for_page, which suspends the game until the page
// has something for it. Nothing else in the browser build touches the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zorka::web {

// What the page has queued for the game.
struct PageEvent {
  enum class Kind : std::uint8_t {
    none,       // the queue is empty
    key_down,   // `code` (a KeyboardEvent.code name) went down, or repeats
    key_up,     // `code` came up
    character,  // `ch` was typed
    speed,      // the viewer chose another replay speed: `speed`
    pause,      // the viewer paused the replay (`ch` 1) or let it go on (`ch` 0)
    step,       // the viewer asked for one more key of a paused replay
    skip,       // the viewer asked for the end of the replay at once
  };
  Kind kind = Kind::none;
  std::string code;
  std::uint8_t ch = 0;
  double speed = 1.0;
};

// The 640 x 400 picture as RGBA bytes.
void show_picture_on_page(std::span<const std::uint8_t> rgba);
// The 25 rows as text.
void show_text_on_page(std::string_view text);
// A beep at `hz`, after the beeps already queued; a steady tone of `hz`
// until the next call (0: silence).
void page_bell(double hz);
void page_tone(double hz);

// Suspends the game until the page has queued an event, wants the game to
// stop, or `milliseconds` have passed (< 0: no time limit). `for_input`
// tells the page that the game waits for the player (and nothing else).
void wait_for_page(double milliseconds, bool for_input);
PageEvent next_page_event();
// The player started another game or opened a recording: the running one
// is to end now.
bool page_wants_stop();

// What the page asks for next, waiting as long as it takes.
enum class Session : std::uint8_t { play, replay, resume };
Session next_session();
// For a game: the maze asked for in the address (?seed=N), or -1.
int page_seed();
// The texts asked for in the address (?lang=ja or en): 0 none, 1 the
// original's Japanese, 2 English.
int page_language();
// For a replay: the file's bytes, its name and the speed chosen.
std::string page_replay_bytes();
double page_replay_speed();
// How far a replay has come: `keys` of its recorded keys handed to the game.
void page_replay_progress(std::size_t keys);

// The recording of the game being played, line by line.
void page_recording_start(std::uint8_t seed);
void page_recording_lines(std::string_view lines);
// A game ended (`finished`: it reached its farewell) on maze `seed`.
void page_game_over(int seed, bool finished);
// A replay ended; `message` says how (empty when it played to its end).
void page_replay_over(int status, std::string_view message);

}  // namespace zorka::web
