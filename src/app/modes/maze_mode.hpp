// The maze of a seed as a text map, generated as the game generates it at
// start-up, without playing.
#pragma once

#include <cstdint>
#include <string>

namespace zorka::app {

// "maze N", then 30 lines of 30 characters (line y, column x is the cell
// (x, y): north at the top, west at the left), then the legend line.
std::string maze_map(std::uint8_t seed);

// The 256 maps in seed order, a blank line between two.
std::string all_maze_maps();

}  // namespace zorka::app
