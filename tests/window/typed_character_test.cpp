#include "frontend/window/typed_character.hpp"

#include <gtest/gtest.h>

#include <optional>

using zorka::window::typed_character;

TEST(TypedCharacter, KeysTypeAsOnThePc98Keyboard) {
  struct Case {
    SDL_Keycode key;
    std::uint16_t mod;
    std::optional<std::uint8_t> ch;
  };
  const Case cases[] = {
      {SDLK_p, KMOD_NONE, 'p'},
      {SDLK_p, KMOD_LSHIFT, 'P'},
      {SDLK_y, KMOD_CAPS, 'Y'},
      {SDLK_y, KMOD_CAPS | KMOD_RSHIFT, 'y'},
      {SDLK_6, KMOD_NONE, '6'},
      {SDLK_0, KMOD_NUM, '0'},
      {SDLK_KP_8, KMOD_NONE, '8'},
      {SDLK_KP_8, KMOD_NUM, '8'},  // with or without NUM LOCK
      {SDLK_KP_0, KMOD_NONE, '0'},
      {SDLK_KP_1, KMOD_NONE, '1'},
      {SDLK_KP_9, KMOD_NONE, '9'},
      {SDLK_KP_PLUS, KMOD_NONE, '+'},
      {SDLK_SPACE, KMOD_NONE, ' '},
      {SDLK_SPACE, KMOD_SHIFT, ' '},
      {SDLK_RETURN, KMOD_NONE, 0x0D},
      {SDLK_KP_ENTER, KMOD_NONE, 0x0D},
      {SDLK_ESCAPE, KMOD_NONE, 0x1B},
      {SDLK_COMMA, KMOD_NONE, ','},
      {SDLK_c, KMOD_LCTRL, std::nullopt},  // CTRL+C never reaches the game
      {SDLK_RETURN, KMOD_LALT, std::nullopt},
      {SDLK_q, KMOD_GUI, std::nullopt},
      {SDLK_1, KMOD_SHIFT, std::nullopt},
      {SDLK_F1, KMOD_NONE, std::nullopt},
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
      {SDLK_UP, KMOD_NONE, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(typed_character(c.key, c.mod), c.ch) << SDL_GetKeyName(c.key) << " mod " << c.mod;
  }
}
