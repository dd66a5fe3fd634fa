// The character a key types, as the PC-98 keyboard types it: digits, letters
// in both cases (SHIFT or CAPS), SPACE, RETURN (and the keypad's ENTER),
// ESC, TAB and BACKSPACE, and the unshifted signs of the main keys. The
// keypad and the arrows type the characters of the shared key table, by
// their position, whatever NUM LOCK says. Keys held with CTRL, ALT or the
// system key type nothing, so shortcuts never reach the game.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace zorka::window {

std::optional<std::uint8_t> typed_character(SDL_Scancode position, SDL_Keycode key, std::uint16_t modifiers);

}  // namespace zorka::window
