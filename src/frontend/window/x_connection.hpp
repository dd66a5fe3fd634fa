// The window's connection to the X server, watched: when it is lost (the
// server went away, or another client closed the connection or destroyed
// the window), the game ends as at a hang-up, with the recording closed in
// the ordinary way and one line on stderr, instead of Xlib's multi-line
// report and exit(1) from inside whatever call noticed it.
//
// Xlib's I/O error handler may not return; its exit handler (libX11 1.7 and
// later) may, and the display is then dead: later calls on it return at
// once. So both only note the loss, and the window device ends the game at
// its next look: it waits on the connection's descriptor itself, which a
// lost connection wakes (SDL's own wait would not wake, and would reach the
// dead server again through a second connection). With an older libX11 the handler must end the process
// itself: it says so in one line and exits with the hang-up status.
// X protocol errors about the game's own window (it was destroyed) are a
// loss too; others are ignored rather than fatal.
#pragma once

#include <SDL.h>

namespace zorka::window {

// Starts watching the connection of `window`'s display; does nothing on
// other video drivers (Wayland, macOS, SDL's dummy driver).
void watch_x_connection(SDL_Window* window);

// True once the connection or the window is lost. What is left of the
// window is then never touched again: taking it down would only meet the
// same loss (and Xlib's fatal default handlers) once more, and the process
// is about to end.
bool x_connection_lost();

// The X connection's descriptor, to wait on; -1 on other video drivers.
int x_connection_fd();

}  // namespace zorka::window
