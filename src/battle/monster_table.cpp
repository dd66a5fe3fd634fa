// Placeholder until this subsystem is written.
#include "core/game.hpp"

namespace zorka {

const std::array<MonsterRow, MONSTER_KINDS> monster_table{};

}  // namespace zorka
