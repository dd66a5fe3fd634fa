/*
 * Carries pictures, text, sound, input events and session data between the C++ program and the
 * script of the page around it. The functions in zorka::web turn C++ types into the plain numbers
 * and pointers that the EM_JS bodies accept, and those bodies call Module.page, which must exist
 * before the first call. Strings and buffers cross as addresses in the program's memory. Two
 * calls, the wait and the choice of the next session, suspend the C++ side until the page's
 * promise settles; the others return at once.
 */
#include "frontend/web/page_bridge.hpp"

#include <emscripten.h>

// The page script (web/page.js) sets up Module.page before the game starts;
// each call below is one of its methods.

// clang-format off
EM_JS(void, zorka_page_show_picture, (const std::uint8_t* rgba, int size), {
  Module.page.showPicture(HEAPU8.subarray(rgba, rgba + size));
});
// The size goes along because a string_view need not end in a zero byte; UTF8ToString still stops
// early if it meets one.
EM_JS(void, zorka_page_show_text, (const char* text, int text_size), {
  Module.page.showText(UTF8ToString(text, text_size));
});
EM_JS(void, zorka_page_bell, (double hz), { Module.page.bell(hz); });
EM_JS(void, zorka_page_tone, (double hz), { Module.page.tone(hz); });
// Needs a build that can suspend C++ (Asyncify or JSPI). While it waits, the browser can run its
// own events, which a blocking loop here would hold up.
EM_ASYNC_JS(void, zorka_page_wait, (double milliseconds, int for_input), {
  await Module.page.wait(milliseconds, for_input !== 0);
});
// Fills `code` (a buffer of `code_size` bytes) and `values` (the character,
// and the speed) and returns the event's kind, 0 when there is none.
EM_JS(int, zorka_page_next_event, (char* code, int code_size, double* values), {
  const event = Module.page.nextEvent();
  if (!event) return 0;
  stringToUTF8(event.code || "", code, code_size);
  HEAPF64[values >> 3] = event.ch || 0;
  HEAPF64[(values >> 3) + 1] = event.speed || 1;
  return event.kind;
});
EM_JS(int, zorka_page_wants_stop, (), { return Module.page.wantsStop() ? 1 : 0; });
EM_ASYNC_JS(int, zorka_page_next_session, (), { return await Module.page.nextSession(); });
EM_JS(int, zorka_page_seed, (), { return Module.page.seed(); });
EM_JS(int, zorka_page_language, (), { return Module.page.language(); });
EM_JS(int, zorka_page_replay_size, (), { return Module.page.replayBytes().length; });
EM_JS(void, zorka_page_replay_copy, (std::uint8_t* out), { HEAPU8.set(Module.page.replayBytes(), out); });
EM_JS(double, zorka_page_replay_speed, (), { return Module.page.replaySpeed(); });
EM_JS(void, zorka_page_replay_progress, (double keys), { Module.page.replayProgress(keys); });
EM_JS(void, zorka_page_recording_start, (int seed), { Module.page.recordingStart(seed); });
EM_JS(void, zorka_page_recording_lines, (const char* text, int size), {
  Module.page.recordingLines(UTF8ToString(text, size));
});
EM_JS(void, zorka_page_game_over, (int seed, int finished), { Module.page.gameOver(seed, finished !== 0); });
EM_JS(void, zorka_page_replay_over, (int status, const char* text, int size), {
  Module.page.replayOver(status, UTF8ToString(text, size));
});
// clang-format on

namespace zorka::web {
namespace {
int size_of(std::string_view text) { return static_cast<int>(text.size()); }
}  // namespace

// The page receives a view into the program's memory, not a copy, so it has to use or copy the
// pixels before this buffer changes or goes away.
void show_picture_on_page(std::span<const std::uint8_t> rgba) {
  zorka_page_show_picture(rgba.data(), static_cast<int>(rgba.size()));
}

void show_text_on_page(std::string_view text) { zorka_page_show_text(text.data(), size_of(text)); }

void page_bell(double hz) { zorka_page_bell(hz); }
void page_tone(double hz) { zorka_page_tone(hz); }

void wait_for_page(double milliseconds, bool for_input) { zorka_page_wait(milliseconds, for_input ? 1 : 0); }

// Takes one event from the page. With none waiting the kind is 0 and the buffers keep their
// initial values, so the result has an empty code, character 0 and speed 1.
PageEvent next_page_event() {
  char code[64] = {};
  // Must be an array of doubles: the script shifts its address right by 3 to index HEAPF64, which
  // relies on 8-byte alignment.
  double values[2] = {0, 1};
  PageEvent event;
  const int kind = zorka_page_next_event(code, sizeof code, values);
  // The range check takes skip as the highest kind, so an enumerator added after it would be
  // rejected here and come back as a default event.
  if (kind < 0 || kind > static_cast<int>(PageEvent::Kind::skip)) return event;
  event.kind = static_cast<PageEvent::Kind>(kind);
  event.code = code;
  event.ch = static_cast<std::uint8_t>(values[0]);
  event.speed = values[1];
  return event;
}

bool page_wants_stop() { return zorka_page_wants_stop() != 0; }

Session next_session() {
  const int asked = zorka_page_next_session();
  // 2 means replay and 3 resume; every other answer starts an ordinary game.
  return asked == 2 ? Session::replay : asked == 3 ? Session::resume : Session::play;
}

int page_seed() { return zorka_page_seed(); }
int page_language() { return zorka_page_language(); }

// Asks for the size, then has the page fill a string of that size. The copy is not told the size,
// so both calls must see the same replay bytes.
std::string page_replay_bytes() {
  std::string bytes(static_cast<std::size_t>(zorka_page_replay_size()), '\0');
  if (!bytes.empty()) zorka_page_replay_copy(reinterpret_cast<std::uint8_t*>(bytes.data()));
  return bytes;
}

double page_replay_speed() { return zorka_page_replay_speed(); }
// Passed as a double, which holds whole counts exactly up to 2^53.
void page_replay_progress(std::size_t keys) { zorka_page_replay_progress(static_cast<double>(keys)); }

void page_recording_start(std::uint8_t seed) { zorka_page_recording_start(seed); }
void page_recording_lines(std::string_view lines) { zorka_page_recording_lines(lines.data(), size_of(lines)); }

void page_game_over(int seed, bool finished) { zorka_page_game_over(seed, finished ? 1 : 0); }
void page_replay_over(int status, std::string_view message) {
  zorka_page_replay_over(status, message.data(), size_of(message));
}

}  // namespace zorka::web
