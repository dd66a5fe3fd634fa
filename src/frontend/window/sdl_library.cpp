#include "frontend/window/sdl_library.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/window/window_error.hpp"

namespace zorka::window {
namespace {

// The environment's choice of library is ignored where the environment is
// not the user's own (a set-user-ID start), as the loader's own LD_ settings are.
const char* chosen_library() {
#if defined(__GLIBC__)
  return ::secure_getenv("ZORKA_SDL_LIBRARY");
#else
  return std::getenv("ZORKA_SDL_LIBRARY");
#endif
}

std::vector<std::string> library_names() {
  if (const char* chosen = chosen_library(); chosen != nullptr && *chosen != '\0') return {chosen};
#if defined(__APPLE__)
  // Homebrew's folder on Apple silicon is not among those dyld searches.
  return {"libSDL2-2.0.0.dylib", "libSDL2.dylib", "/opt/homebrew/lib/libSDL2-2.0.0.dylib"};
#else
  return {"libSDL2-2.0.so.0", "libSDL2.so"};
#endif
}

std::string loader_error() {
  const char* error = ::dlerror();
  return error != nullptr ? error : "unknown error";
}

void* loaded_handle = nullptr;

SdlLibrary load() {
  const std::vector<std::string> names = library_names();
  void* handle = nullptr;
  std::string name;
  std::string first_error;
  for (const std::string& candidate : names) {
    handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) {
      name = candidate;
      break;
    }
    // The first name is the usual one; why it failed is what tells most.
    if (first_error.empty()) first_error = loader_error();
  }
  if (handle == nullptr) throw WindowError("the window needs SDL2 (" + names.front() + "): " + first_error);
  SdlLibrary table;
  std::string missing;
  // dlsym gives an object pointer; POSIX guarantees it converts to the
  // function's pointer type.
#define ZORKA_SDL_LOAD(function)                                                                  \
  table.function = reinterpret_cast<decltype(table.function)>(::dlsym(handle, "SDL_" #function)); \
  if (table.function == nullptr && missing.empty()) missing = loader_error();
  ZORKA_SDL_FUNCTIONS(ZORKA_SDL_LOAD)
#undef ZORKA_SDL_LOAD
  if (!missing.empty()) {
    ::dlclose(handle);
    throw WindowError("the window needs SDL2 (" + name + "): " + missing);
  }
  loaded_handle = handle;
  // The library stays loaded to the end: SDL's threads and hooks may
  // outlive the window.
  return table;
}

}  // namespace

void* sdl_symbol(const char* name) {
  sdl();
  return ::dlsym(loaded_handle, name);
}

const SdlLibrary& sdl() {
  static const SdlLibrary table = load();  // a failed load is tried again on the next call
  return table;
}

}  // namespace zorka::window
