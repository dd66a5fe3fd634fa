// The window device's reading of SDL's events, on SDL's dummy video driver
// (no display needed): events are pushed as SDL would deliver them.
#include "frontend/window/window_device.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/window/sdl_library.hpp"
#include "machine/machine.hpp"

using zorka::live::Event;
using zorka::window::sdl;
using zorka::window::WindowDevice;
using zorka::window::WindowOptions;

namespace {

// Gives each test its own device, fed through SDL's event queue and read back with events().
class WindowDeviceTest : public testing::Test {
 protected:
  // Called while the device member is being initialised, so the dummy driver is chosen before the
  // device is constructed. The lambda keeps this fixture's address and counts its calls in
  // screenshots.
  WindowOptions options() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowOptions o;
    o.scale = 1;
    o.muted = true;
    o.screenshot = [this](const zorka::machine::TextScreen&) {
      ++screenshots;
      return std::string("shot.png");
    };
    return o;
  }

  // A pushed event does not change SDL's own keyboard state, so modifiers and repeat must be
  // written into the event itself.
  static void key(SDL_Scancode scan, SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scan;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    sdl().PushEvent(&event);
  }

  // Drains what was pushed since the last call. An InputEnded thrown by poll passes through to the
  // test.
  std::vector<Event> events() {
    std::vector<Event> got;
    device.poll(got);
    return got;
  }

  // Declared before the device, so the counter is ready before the callback is made and outlives
  // the device that holds it.
  int screenshots = 0;
  WindowDevice device{options()};
};

TEST_F(WindowDeviceTest, KeysGoDownAndUpByTheirPc98ScanCodesAndTypeTheirCharacters) {
  key(SDL_SCANCODE_COMMA, SDLK_COMMA, true);
  key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
  // Each press gives its key-down and then its character, before the next press is looked at.
  EXPECT_EQ(events(),
            (std::vector{Event::key_down(0x30), Event::character(','), Event::key_down(0x34), Event::character(' ')}));
  // Held, SPACE repeats as a keyboard's key does: down again, typed again.
  key(SDL_SCANCODE_SPACE, SDLK_SPACE, true, KMOD_NONE, true);
  EXPECT_EQ(events(), (std::vector{Event::key_down(0x34), Event::character(' ')}));
  key(SDL_SCANCODE_COMMA, SDLK_COMMA, false);
  key(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
  // A release gives only the key-up; nothing is typed.
  EXPECT_EQ(events(), (std::vector{Event::key_up(0x30), Event::key_up(0x34)}));
  // A key-up for a key that never went down here says nothing.
  key(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
  EXPECT_TRUE(events().empty());
  // Letters in both cases; the keypad's digits; RETURN.
  key(SDL_SCANCODE_P, SDLK_p, true, KMOD_LSHIFT);
  key(SDL_SCANCODE_KP_8, SDLK_KP_8, true);
  key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
  // SHIFT exists here only as modifier state on P, so the result has 'P' but no key-down for
  // SHIFT.
  EXPECT_EQ(events(), (std::vector{Event::key_down(0x19), Event::character('P'), Event::key_down(0x43),
                                   Event::character('8'), Event::key_down(0x1C), Event::character(0x0D)}));
}

TEST_F(WindowDeviceTest, TheFullScreenKeysStayWithTheWindow) {
  key(SDL_SCANCODE_F11, SDLK_F11, true);
  key(SDL_SCANCODE_F11, SDLK_F11, false);
  key(SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
  // Both halves of this RETURN must be swallowed, or the game would see a press without a release
  // or the reverse.
  key(SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_LALT);
  key(SDL_SCANCODE_RETURN, SDLK_RETURN, false, KMOD_LALT);
  key(SDL_SCANCODE_LALT, SDLK_LALT, false);
  // Only ALT itself (the PC-98's GRPH) reaches the key matrix.
  EXPECT_EQ(events(), (std::vector{Event::key_down(0x73), Event::key_up(0x73)}));
}

TEST_F(WindowDeviceTest, KeysHeldWhenTheWindowLosesTheKeyboardAreLetGo) {
  key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
  key(SDL_SCANCODE_COMMA, SDLK_COMMA, true);
  // Takes the two presses out of the way, so that the next poll holds only what losing the focus
  // caused.
  events();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  sdl().PushEvent(&focus);
  const auto got = events();
  // ASSERT, because the lines below index into the vector.
  ASSERT_EQ(got.size(), 2U);
  // Comma (0x30) comes before SPACE (0x34) although SPACE was pressed first.
  EXPECT_EQ(got[0], Event::key_up(0x30));
  EXPECT_EQ(got[1], Event::key_up(0x34));
}

TEST_F(WindowDeviceTest, TheMouseIsReportedInDotsOnceTracked) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 50;
  sdl().PushEvent(&motion);
  // The motion is consumed here and dropped, not kept for later: after tracking starts, only the
  // second push is reported.
  EXPECT_TRUE(events().empty());
  device.track_mouse(true);
  sdl().PushEvent(&motion);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  // At scale 1 window positions are dots, so 639, 399 is the last dot of a 640 x 400 screen. The
  // click brings its own position and needs no motion before it.
  click.button.x = 639;
  click.button.y = 399;
  sdl().PushEvent(&click);
  EXPECT_EQ(events(), (std::vector{Event::mouse(100, 50, false, false), Event::mouse(639, 399, true, false)}));
}

TEST_F(WindowDeviceTest, ClosingTheWindowIsAHangUp) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  sdl().PushEvent(&quit);
  // Caught by hand rather than with EXPECT_THROW, since the status has to be checked too.
  try {
    events();
    FAIL() << "no InputEnded";
  } catch (const zorka::machine::InputEnded& ended) {
    EXPECT_EQ(ended.status, zorka::kExitHangUp);
  }
  // The quit event is already used up, so the device must remember the end of input; otherwise a
  // wait without a deadline would have nothing to wake it.
  EXPECT_THROW(device.wait(std::nullopt), zorka::machine::InputEnded);
}

TEST_F(WindowDeviceTest, CtrlQAsksFirstAndOnlyYSwitchesOff) {
  // Q without CTRL is an ordinary key and must reach the game.
  key(SDL_SCANCODE_Q, SDLK_q, true);
  EXPECT_EQ(events(), (std::vector{Event::key_down(0x10), Event::character('q')}));
  key(SDL_SCANCODE_Q, SDLK_q, false);
  events();
  // Asked while SPACE is held: n goes back to the game, which sees SPACE let
  // go (its release came during the question) and neither CTRL+Q nor n.
  key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
  events();
  key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true, KMOD_LCTRL);
  key(SDL_SCANCODE_Q, SDLK_q, true, KMOD_LCTRL);
  key(SDL_SCANCODE_Q, SDLK_q, true, KMOD_LCTRL, true);  // its repeat says nothing
  key(SDL_SCANCODE_N, SDLK_n, true);
  key(SDL_SCANCODE_N, SDLK_n, false);
  key(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
  key(SDL_SCANCODE_6, SDLK_6, true);
  // CTRL's key-down precedes the question, so the game has seen it. No release of CTRL is pushed,
  // yet its key-up (0x74) is expected: the game must not be left with CTRL held.
  EXPECT_EQ(events(), (std::vector{Event::key_down(0x74), Event::key_up(0x34), Event::key_up(0x74)}));
  // The 6 was queued before the previous poll, which returned without it after the question; it
  // must be delayed, not lost.
  EXPECT_EQ(events(), (std::vector{Event::key_down(0x06), Event::character('6')}));
  // y switches off, with the terminal's status for the power switch.
  key(SDL_SCANCODE_Q, SDLK_q, true, KMOD_LCTRL);
  // No key-down for CTRL came before this Q: the modifier state in the event is enough to raise
  // the question.
  key(SDL_SCANCODE_Y, SDLK_y, true);
  try {
    events();
    FAIL() << "no InputEnded";
  } catch (const zorka::machine::InputEnded& ended) {
    EXPECT_EQ(ended.status, zorka::kExitPowerOff);
  }
}

TEST_F(WindowDeviceTest, F12TakesAScreenshotAndNeverReachesTheGame) {
  const zorka::machine::TextScreen screen;
  // The screenshot callback is handed a TextScreen, so the device is given one before F12 is
  // pressed.
  device.show(screen);
  key(SDL_SCANCODE_F12, SDLK_F12, true);
  key(SDL_SCANCODE_F12, SDLK_F12, true, KMOD_NONE, true);  // held: one picture
  key(SDL_SCANCODE_F12, SDLK_F12, false);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(screenshots, 1);
}

TEST_F(WindowDeviceTest, WaitingEndsAtTheDeadlineOrAtAnEvent) {
  const auto start = device.now();
  // The deadline is a point on the device's own clock, not a length of time, hence start plus 30
  // ms.
  device.wait(start + std::chrono::milliseconds(30));
  const auto waited = device.now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(30));
  // A wide upper bound, so that a busy machine does not fail the test.
  EXPECT_LT(waited, std::chrono::seconds(5));
  key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
  device.wait(std::nullopt);  // returns: an event is there
  // Waiting did not consume the press: the poll still finds both the key-down and the character.
  EXPECT_EQ(events().size(), 2U);
}

}  // namespace
