// SDL2, loaded when a window opens instead of when zorka starts: the
// terminal and the headless game never map it and the dozens of desktop
// libraries it brings along (X11, Wayland, PulseAudio, D-Bus, ...), and a
// player of the terminal needs none of them installed. SDL's headers give
// the types and constants; its functions are called through this table.
#pragma once

#include <SDL.h>

namespace zorka::window {

// Every SDL function the window uses, by its name without "SDL_". Calling
// one that is not listed here fails to link, as SDL itself is not linked.
// clang-format off
#define ZORKA_SDL_FUNCTIONS(X)                                                                       \
  X(Init) X(InitSubSystem) X(Quit) X(QuitSubSystem) X(GetError) X(SetHint)                         \
  X(GetCurrentVideoDriver) X(GetDisplayUsableBounds) X(EnableScreenSaver) X(StopTextInput)         \
  /* the window and its picture */                                                                 \
  X(CreateWindow) X(DestroyWindow) X(SetWindowMinimumSize) X(SetWindowTitle) X(SetWindowIcon)      \
  X(GetWindowID) X(GetWindowSize) X(GetWindowFlags) X(SetWindowFullscreen)                         \
  X(CreateRGBSurfaceWithFormatFrom) X(FreeSurface)                                                 \
  X(CreateRenderer) X(DestroyRenderer) X(GetRendererOutputSize) X(SetRenderDrawColor)              \
  X(RenderClear) X(RenderCopy) X(RenderPresent)                                                    \
  X(CreateTexture) X(DestroyTexture) X(SetTextureScaleMode) X(LockTexture) X(UnlockTexture)        \
  X(UpdateTexture)                X(GetVersion)                                                \
  /* events */                                                                                     \
  X(PollEvent) X(WaitEvent) X(WaitEventTimeout) X(PumpEvents) X(FlushEvents) X(PushEvent) X(PeepEvents)\
  X(GetKeyName)                                                                                    \
  /* sound */                                                                                      \
  X(OpenAudioDevice) X(CloseAudioDevice) X(PauseAudioDevice) X(LockAudioDevice) X(UnlockAudioDevice)
// clang-format on

struct SdlLibrary {
// The argument names the member: it cannot be in parentheses.
#define ZORKA_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
  ZORKA_SDL_FUNCTIONS(ZORKA_SDL_POINTER)
#undef ZORKA_SDL_POINTER
};

// The SDL functions, found in the library on the first call: the first of
// libSDL2-2.0.so.0 (libSDL2-2.0.0.dylib on macOS) and its other usual names
// that loads, or only the file that ZORKA_SDL_LIBRARY names when it is set.
// Throws WindowError naming the library and what the loader said when none
// loads or one of the functions is not in it (an SDL older than 2.0.12).
const SdlLibrary& sdl();

// Another function of the loaded SDL by its full name, for the few whose
// types need headers that only one file includes; nullptr when missing.
void* sdl_symbol(const char* name);

}  // namespace zorka::window
