#include "frontend/window/typed_character.hpp"

#include "frontend/shared/scan_codes.hpp"

namespace zorka::window {

std::optional<std::uint8_t> typed_character(SDL_Scancode position, SDL_Keycode key, std::uint16_t modifiers) {
  if ((modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return std::nullopt;
  if (const int fixed = shared::fixed_character_of_scan(shared::scan_code_of_usage(position));
      fixed != shared::kNoCharacter) {
    return static_cast<std::uint8_t>(fixed);
  }
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool caps = (modifiers & KMOD_CAPS) != 0;
  if (key >= SDLK_a && key <= SDLK_z) {
    const auto lower = static_cast<std::uint8_t>(key);
    return shift != caps ? static_cast<std::uint8_t>(lower - 'a' + 'A') : lower;
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2: return std::uint8_t{0x0D};
    case SDLK_SPACE: return std::uint8_t{' '};
    case SDLK_ESCAPE: return std::uint8_t{0x1B};
    case SDLK_TAB: return std::uint8_t{0x09};
    case SDLK_BACKSPACE: return std::uint8_t{0x08};
    default: break;
  }
  // The other main keys: an unshifted key's code is the character it types.
  // Shifted, their signs depend on the keyboard's layout, which SDL does not
  // tell; they type nothing rather than a wrong sign.
  if (shift) return std::nullopt;
  if (key >= 0x21 && key <= 0x7E) return static_cast<std::uint8_t>(key);
  return std::nullopt;
}

}  // namespace zorka::window
