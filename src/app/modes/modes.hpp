// The ways zorka runs, one function each, as main.cpp picks them from the
// command line. Each opens its frontend and files, fills a plan for the one
// run path (app/run/game_plan.hpp) and reports its outcome; each returns the
// exit status.
#pragma once

#include <cstdint>
#include <string>

#include "app/command_line.hpp"

namespace zorka::app {

// Plays the game (or continues a recorded one) in the frontend the command
// line picks; a --replay goes to run_replay_mode.
int run_play_mode(const Options& options);

// --replay FILE: watches a recording in a live frontend. The game's status,
// 3 when an unfinished recording ran out, 4 when the game disagreed with the
// recording, 0 when the viewer stopped the replay.
int run_replay_mode(const Options& options);

// --headless: a game with no terminal, from a key script, a recording or a
// recording and then a key script, on a virtual clock. 0 when the game
// ended, 3 when the keys ran out, 4 when a recording disagreed.
int run_headless_mode(const Options& options);

// --replay FILE --asciicast OUT: a recording exported as an asciicast; the
// status as for a headless replay.
int run_asciicast_mode(const Options& options);

// --maze: the maze of a seed as a text map, generated as the game generates
// it at start-up, without playing. "maze N", then 30 lines of 30 characters
// (line y, column x is the cell (x, y): north at the top, west at the left),
// then the legend line.
std::string maze_map(std::uint8_t seed);
// The 256 maps in seed order, a blank line between two.
std::string all_maze_maps();

}  // namespace zorka::app
