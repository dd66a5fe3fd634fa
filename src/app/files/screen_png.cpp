#include "app/files/screen_png.hpp"

#include <dlfcn.h>
// Only the library's types and constants: its code is loaded at run time.
#include <png.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace zorka::app {
namespace {

#define ZORKA_PNG_TEXT(x) #x
#define ZORKA_PNG_NUMBER(x) ZORKA_PNG_TEXT(x)
// "16": the number in the library's name for the headers built against.
#define ZORKA_PNG_NAME_NUMBER ZORKA_PNG_NUMBER(PNG_LIBPNG_VER_DLLNUM)

// Fixed names only, never taken from the environment: the loader's own
// search path decides among them.
std::vector<std::string> library_names() {
#if defined(__APPLE__)
  // Homebrew's folders are not among those dyld searches.
  return {"libpng" ZORKA_PNG_NAME_NUMBER "." ZORKA_PNG_NUMBER(PNG_LIBPNG_VER_SONUM) ".dylib",
          "libpng" ZORKA_PNG_NAME_NUMBER ".dylib", "/opt/homebrew/lib/libpng" ZORKA_PNG_NAME_NUMBER ".dylib",
          "/usr/local/lib/libpng" ZORKA_PNG_NAME_NUMBER ".dylib"};
#else
  return {"libpng" ZORKA_PNG_NAME_NUMBER ".so." ZORKA_PNG_NUMBER(PNG_LIBPNG_VER_SONUM),
          "libpng" ZORKA_PNG_NAME_NUMBER ".so"};
#endif
}

using WriteToMemory = decltype(&png_image_write_to_memory);

// The one function the picture needs, from the library found first; throws
// when none can be loaded or it lacks the function.
WriteToMemory load() {
  const std::vector<std::string> names = library_names();
  std::string first_error;
  for (const std::string& name : names) {
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // The first name is the usual one; why it failed is what tells most.
      if (first_error.empty()) {
        const char* error = ::dlerror();
        first_error = error != nullptr ? error : "unknown error";
      }
      continue;
    }
    // dlsym gives an object pointer; POSIX guarantees it converts to the
    // function's pointer type. The library stays loaded to the end.
    if (auto* write = reinterpret_cast<WriteToMemory>(::dlsym(handle, "png_image_write_to_memory"))) return write;
    ::dlclose(handle);
    if (first_error.empty()) first_error = name + " has no png_image_write_to_memory";
  }
  throw std::runtime_error("a PNG picture needs libpng (" + names.front() + "): " + first_error);
}

WriteToMemory writer() {
  static const WriteToMemory write = load();  // a failed load is tried again on the next call
  return write;
}

}  // namespace

void require_png_encoder() { writer(); }

std::string encode_png(const shared::PixelScreen& image) {
  const WriteToMemory write_to_memory = writer();
  std::array<png_byte, 3 * shared::kPalette.size()> colormap{};
  for (std::size_t i = 0; i < shared::kPalette.size(); ++i) {
    colormap[3 * i] = shared::kPalette[i].r;
    colormap[3 * i + 1] = shared::kPalette[i].g;
    colormap[3 * i + 2] = shared::kPalette[i].b;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = shared::kScreenWidth;
  png.height = shared::kScreenHeight;
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(shared::kPalette.size());
  const void* pixels = image.pixels().data();
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  if (write_to_memory(&png, nullptr, &size, 0, pixels, 0, colormap.data()) == 0) {
    throw std::runtime_error(std::string("PNG encoding failed: ") + png.message);
  }
  std::string bytes(size, '\0');
  if (write_to_memory(&png, bytes.data(), &size, 0, pixels, 0, colormap.data()) == 0) {
    throw std::runtime_error(std::string("PNG encoding failed: ") + png.message);
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace zorka::app
