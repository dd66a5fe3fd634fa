// The battle's lower screen area, rows 18 to 24, which every step of a fight
// clears before it writes again.
#pragma once

#include "platform/library.hpp"

namespace zorka {

inline void clear_battle_area(platform::Library& lib) {
  lib.locate(0, 18);
  lib.clear_to_end();
}

}  // namespace zorka
