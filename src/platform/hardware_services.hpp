// The library's further services over the machine and the host: the mouse,
// a 32,000-byte memory image kept in a file, disk queries, notes on the
// buzzer, the date and time, a key poll that does not wait, the clock class
// and a 100 Hz tick counter. They follow the library's convention: an
// argument out of range gives -1 with nothing done, success gives 1 unless
// a value is asked for.
//
// The game itself calls none of them: they are the rest of the library it
// was written against, kept whole and tested so that the library is, and the
// mouse path of the live layer serves only them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/library.hpp"

namespace zorka::platform {

// One 640 x 400 one-bit graphics plane: 80 bytes by 400 lines, moved to and
// from its file in 5 blocks of 6,400 bytes.
inline constexpr std::size_t kPlaneBytes = 32'000;
inline constexpr std::size_t kPlaneBlockBytes = 6'400;
using PlaneMemory = std::span<std::uint8_t, kPlaneBytes>;

// File attribute bits of a file search.
inline constexpr std::int16_t ATTR_READ_ONLY = 0x01;
inline constexpr std::int16_t ATTR_HIDDEN = 0x02;
inline constexpr std::int16_t ATTR_SYSTEM = 0x04;
inline constexpr std::int16_t ATTR_VOLUME = 0x08;
inline constexpr std::int16_t ATTR_DIRECTORY = 0x10;
inline constexpr std::int16_t ATTR_ARCHIVE = 0x20;

// Free space as the disk query gives it: blocks x block size in bytes, as a
// signed 32-bit count held at its largest value rather than wrapping.
std::int32_t free_bytes_result(std::uint64_t blocks, std::uint64_t block_size);

class HardwareServices {
 public:
  explicit HardwareServices(Library& lib) : lib_(lib), machine_(lib.machine()) {}

  // --- Mouse, in the 640 x 400 dot space ---
  std::int16_t mouse_reset();
  std::int16_t mouse_show(std::int16_t flag);
  std::int16_t mouse_set_range(std::int16_t x_min, std::int16_t y_min, std::int16_t x_max, std::int16_t y_max);
  std::int16_t mouse_set_ratio(std::int16_t h, std::int16_t v);
  std::int16_t mouse_status(std::int16_t what);
  std::int16_t mouse_call_12h(std::int16_t value);
  std::int16_t mouse_move(std::int16_t x, std::int16_t y);

  // --- Small helpers ---
  static std::int16_t sign(std::int16_t n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }
  static void swap(std::int16_t& a, std::int16_t& b) {
    const std::int16_t kept = a;
    a = b;
    b = kept;
  }

  // --- Memory image files; the path is opened as given ---
  static std::int16_t load_plane(PlaneMemory segment, std::string_view path);
  static std::int16_t save_plane(PlaneMemory segment, std::string_view path);

  // --- Disks ---
  static std::int32_t disk_free(std::int16_t drive);
  static std::int16_t drive_sense(std::int16_t unit);

  // --- Notes on the buzzer ---
  std::int16_t tone(std::int16_t note);

  // --- Date and time ---
  std::int16_t set_time(std::int16_t hour, std::int16_t minute, std::int16_t second);
  void get_time(std::int16_t& hour, std::int16_t& minute, std::int16_t& second);
  std::int16_t set_date(std::int16_t year, std::int16_t month, std::int16_t day);
  void get_date(std::int16_t& year, std::int16_t& month, std::int16_t& day, std::int16_t& weekday);

  // --- Keys, clock class, file search ---
  std::int16_t poll_key();
  std::int16_t clock_class();
  static std::int16_t file_exists(std::string_view pattern, std::int16_t attributes);

  // --- The 100 Hz tick counter ---
  void install_ticks();
  void remove_ticks();
  void reset_ticks();
  std::uint32_t read_ticks();

 private:
  Library& lib_;
  machine::Machine& machine_;
};

}  // namespace zorka::platform
