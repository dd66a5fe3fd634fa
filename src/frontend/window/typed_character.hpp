// The character a key types, as the PC-98 keyboard types it: digits, letters
// in both cases (SHIFT or CAPS), the keypad's digits and signs (the PC-98
// keypad has no NUM LOCK: it always types them), SPACE, RETURN (and the
// keypad's ENTER), ESC, TAB and BACKSPACE, and the unshifted signs of the
// main keys. Keys held with CTRL, ALT or the system key type nothing, so
// shortcuts never reach the game.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace zorka::window {

std::optional<std::uint8_t> typed_character(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace zorka::window
