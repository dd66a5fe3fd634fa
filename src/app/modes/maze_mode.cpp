// --maze: the maps of the mazes, generated without a game being played.
#include "app/modes/modes.hpp"

#include "core/run_game.hpp"

namespace zorka::app {
namespace {

// Generation only writes its message and draws numbers; it never waits.
class DiscardingDriver : public machine::Driver {
 public:
  void sync(machine::Machine& /*machine*/) override {}
  void wait(machine::Machine& /*machine*/, machine::WaitFor /*what*/) override {}
  void delay(machine::Machine& /*machine*/, std::int32_t /*iterations*/) override {}
};

char cell_symbol(std::uint8_t kind) {
  switch (kind) {
    case CELL_FLOOR: return '.';
    case CELL_WALL: return '#';
    case CELL_TRAP: return '^';
    case CELL_SCOUTER: return 'S';
    case CELL_DOPING: return 'D';
    case CELL_CHARM: return 'C';
    case CELL_WEAPON: return 'w';
    case CELL_ARMOR: return 'a';
    case CELL_WARP: return '*';
    case CELL_EXIT: return 'E';
    default: return '?';
  }
}

constexpr const char* kLegend =
    "# wall  . floor  ^ trap  * warp  w weapon  a armour  S scouter  D doping  C charm  E exit\n";

}  // namespace

std::string maze_map(std::uint8_t seed) {
  machine::Machine machine;
  DiscardingDriver driver;
  GameRun run(machine, driver);  // put together as for a game, only the maze is made
  Game& game = run.game;
  run.lib.set_random_state(seed);
  game.generate_dungeon();

  std::string out = "maze " + std::to_string(seed) + "\n";
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) out += cell_symbol(game.cell(x, y));
    out += '\n';
  }
  return out + kLegend;
}

std::string all_maze_maps() {
  std::string out;
  for (int seed = 0; seed < 256; ++seed) {
    if (seed > 0) out += '\n';
    out += maze_map(static_cast<std::uint8_t>(seed));
  }
  return out;
}

}  // namespace zorka::app
