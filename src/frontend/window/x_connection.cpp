#include "frontend/window/x_connection.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "frontend/window/sdl_library.hpp"
#include "machine/exit_status.hpp"

#if __has_include(<X11/Xlib.h>) && !defined(__APPLE__)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#define ZORKA_WATCH_X 1
#endif

namespace zorka::window {
namespace {

std::atomic<bool> lost{false};
int connection_fd = -1;

#ifdef ZORKA_WATCH_X
using SetIoErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
using SetErrorHandler = XErrorHandler (*)(XErrorHandler);

Window watched_window = 0;
bool exit_handler_set = false;

// One line, once, whichever way the display went; written with write(2)
// as Xlib may be in the middle of anything.
// One line, once, whichever way the display went; written with write(2),
// as Xlib may be in the middle of anything. Nothing else is called here: the
// window device's wait sees the connection's descriptor wake up.
template <std::size_t N>
void say_lost(const char (&line)[N]) {
  if (!lost.exchange(true)) (void)!::write(STDERR_FILENO, line, N - 1);
}
constexpr char kConnectionLost[] = "zorka: the connection to the display was lost\n";
constexpr char kWindowDestroyed[] = "zorka: the window was destroyed by another program\n";

int on_io_error(Display* /*display*/) {
  say_lost(kConnectionLost);
  // Without an exit handler Xlib would exit(1) once this returns.
  if (!exit_handler_set) ::_exit(kExitHangUp);
  return 0;
}

void on_io_exit(Display* /*display*/, void* /*data*/) { say_lost(kConnectionLost); }

int on_error(Display* /*display*/, XErrorEvent* error) {
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) && error->resourceid == watched_window) {
    say_lost(kWindowDestroyed);
  }
  return 0;
}
#endif

}  // namespace

void watch_x_connection([[maybe_unused]] SDL_Window* window) {
#ifdef ZORKA_WATCH_X
  using GetWindowWmInfo = SDL_bool (*)(SDL_Window*, SDL_SysWMinfo*);
  // dlsym gives an object pointer; POSIX guarantees it converts to the
  // function's pointer type.
  auto get_info = reinterpret_cast<GetWindowWmInfo>(sdl_symbol("SDL_GetWindowWMInfo"));
  SDL_SysWMinfo info{};
  SDL_VERSION(&info.version);
  if (get_info == nullptr || get_info(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // libX11 is loaded already, by SDL; this only finds it.
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  auto set_io_error = reinterpret_cast<SetIoErrorHandler>(::dlsym(x11, "XSetIOErrorHandler"));
  auto set_io_exit = reinterpret_cast<SetIoErrorExitHandler>(::dlsym(x11, "XSetIOErrorExitHandler"));
  auto set_error = reinterpret_cast<SetErrorHandler>(::dlsym(x11, "XSetErrorHandler"));
  watched_window = info.info.x11.window;                    // NOLINT(cppcoreguidelines-pro-type-union-access)
  connection_fd = ConnectionNumber(info.info.x11.display);  // NOLINT(cppcoreguidelines-pro-type-union-access)
  if (set_io_exit != nullptr) {
    set_io_exit(info.info.x11.display, on_io_exit, nullptr);  // NOLINT(cppcoreguidelines-pro-type-union-access)
    exit_handler_set = true;
  }
  if (set_io_error != nullptr) set_io_error(on_io_error);
  if (set_error != nullptr) set_error(on_error);
  ::dlclose(x11);  // still loaded: SDL holds it
#endif
}

bool x_connection_lost() { return lost.load(); }

int x_connection_fd() { return connection_fd; }

}  // namespace zorka::window
