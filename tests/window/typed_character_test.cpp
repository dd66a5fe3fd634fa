/*
 * Runs a table of key presses through typed_character and compares each result with the one
 * character the press should type, or with nullopt where it should type nothing. The rows share no
 * state and the window device is not involved, so a row can be added or moved freely.
 */
#include "frontend/window/typed_character.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "frontend/window/sdl_library.hpp"

using zorka::window::sdl;
using zorka::window::typed_character;

TEST(TypedCharacter, KeysTypeAsOnThePc98Keyboard) {
  // Place and key code are separate because they can disagree: the row with SDL_SCANCODE_KP_8 and
  // SDLK_UP still expects '8', decided by the place.
  struct Case {
    SDL_Scancode position;
    SDL_Keycode key;
    std::uint16_t mod;
    std::optional<std::uint8_t> ch;
  };
  // CAPS and SHIFT cancel each other on letters, so Y with both gives 'y'. SHIFT leaves the right
  // arrow's '6' and SPACE alone, but with the digit 1 it types nothing.
  const Case cases[] = {
      {SDL_SCANCODE_P, SDLK_p, KMOD_NONE, 'p'},
      {SDL_SCANCODE_P, SDLK_p, KMOD_LSHIFT, 'P'},
      {SDL_SCANCODE_Y, SDLK_y, KMOD_CAPS, 'Y'},
      {SDL_SCANCODE_Y, SDLK_y, KMOD_CAPS | KMOD_RSHIFT, 'y'},
      {SDL_SCANCODE_6, SDLK_6, KMOD_NONE, '6'},
      {SDL_SCANCODE_0, SDLK_0, KMOD_NUM, '0'},
      // The keypad by its place, with or without NUM LOCK (which turns its
      // key codes into the cursor keys').
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, '8'},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, '8'},
      {SDL_SCANCODE_KP_8, SDLK_UP, KMOD_NONE, '8'},
      {SDL_SCANCODE_KP_0, SDLK_INSERT, KMOD_NONE, '0'},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NONE, '1'},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, '9'},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, '+'},
      {SDL_SCANCODE_KP_PERIOD, SDLK_DELETE, KMOD_NONE, '.'},
      // The arrows move as 8, 2, 4 and 6, as in every frontend.
      {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, '8'},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, '2'},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, '4'},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_SHIFT, '6'},
      {SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, std::nullopt},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, ' '},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_SHIFT, ' '},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 0x0D},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, 0x0D},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 0x1B},
      {SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_NONE, ','},
      {SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, std::nullopt},  // CTRL+C never reaches the game
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, std::nullopt},
      {SDL_SCANCODE_Q, SDLK_q, KMOD_GUI, std::nullopt},
      {SDL_SCANCODE_1, SDLK_1, KMOD_SHIFT, std::nullopt},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, std::nullopt},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
      {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, std::nullopt},
  };
  for (const auto& c : cases) {
    // EXPECT rather than ASSERT, so one wrong row does not hide those after it; the key's name and
    // modifier bits tell which row failed.
    EXPECT_EQ(typed_character(c.position, c.key, c.mod), c.ch) << sdl().GetKeyName(c.key) << " mod " << c.mod;
  }
}
