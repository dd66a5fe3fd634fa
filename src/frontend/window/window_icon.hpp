// The window's icon: the game's icon (its font's ゾ in the title's magenta),
// 64 x 64 pixels, which window managers scale down for their task bars.
#pragma once

#include <SDL.h>

namespace zorka::window {

// Sets the icon of the window; a window manager that shows none loses nothing.
void set_window_icon(SDL_Window* window);

}  // namespace zorka::window
