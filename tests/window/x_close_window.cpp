// Asks an X window to close, as a window manager's close button does: a
// WM_DELETE_WINDOW message (there is no window manager under Xvfb); or,
// with --destroy, destroys it from this other client, as a misbehaving
// program or a rough window manager may.
//   x_close_window [--destroy] WINDOW_ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
  const bool destroy = argc == 3 && std::string_view(argv[1]) == "--destroy";
  if (argc != 2 && !destroy) {
    std::fprintf(stderr, "usage: x_close_window [--destroy] WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_close_window: cannot open the display\n");
    return 2;
  }
  const auto window = static_cast<Window>(std::strtoul(argv[argc - 1], nullptr, 0));
  if (destroy) {
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent != 0 ? 0 : 1;
}
