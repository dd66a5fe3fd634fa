// The message shown in place of the game while the terminal is smaller than
// the screen needs: the longest wording that fits the terminal whole, its
// words never cut, wrapped and centred; on a terminal too small for even
// the shortest wording, as much of that as fits.
#pragma once

#include <string>
#include <vector>

namespace zorka::terminal {

// The lines to show on a terminal of `columns` x `lines`, each at most
// `room_columns` wide and no more than `room_lines` of them (ASCII only);
// the room is the terminal's size, or less where a huge one is clamped.
std::vector<std::string> too_small_message(int columns, int lines, int room_columns, int room_lines);
inline std::vector<std::string> too_small_message(int columns, int lines) {
  return too_small_message(columns, lines, columns, lines);
}

}  // namespace zorka::terminal
