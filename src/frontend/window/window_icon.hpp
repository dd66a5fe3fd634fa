// The window's icon: ゾ, the first character of the game's name, in the
// title's magenta and the 16-dot font, doubled to 32 x 32 dots.
#pragma once

#include <SDL.h>

namespace zorka::window {

// Sets the icon of the window; a window manager that shows none loses nothing.
void set_window_icon(SDL_Window* window);

}  // namespace zorka::window
