#include "platform/read_only_memory.hpp"

#include <array>
#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <link.h>
#define ZORKA_HAVE_PROGRAM_HEADERS 1
#endif

namespace zorka::platform {
namespace {

struct Span {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};

// The read-only loaded segments of one image: a program or a shared object
// has a few (headers and constants, code), never many.
struct ReadOnlySegments {
  static constexpr std::size_t kMost = 8;
  std::array<Span, kMost> spans{};
  std::size_t count = 0;
};

#if defined(ZORKA_HAVE_PROGRAM_HEADERS)
// Finds the image that holds `marker` and keeps its segments mapped without
// write access.
int look_at_image(dl_phdr_info* info, std::size_t /*size*/, void* data) {
  auto& found = *static_cast<std::pair<std::uintptr_t, ReadOnlySegments>*>(data);
  const std::uintptr_t marker = found.first;
  bool holds_marker = false;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
    if (marker >= begin && marker - begin < header.p_memsz) holds_marker = true;
  }
  if (!holds_marker) return 0;
  ReadOnlySegments& segments = found.second;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0 || segments.count == ReadOnlySegments::kMost) {
      continue;
    }
    const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
    // Only the part backed by the file: the rest of a segment's memory size
    // is zeroed space that the file does not hold.
    segments.spans[segments.count++] = Span{begin, begin + header.p_filesz};
  }
  return 1;
}
#endif

ReadOnlySegments find_segments() {
#if defined(ZORKA_HAVE_PROGRAM_HEADERS)
  std::pair<std::uintptr_t, ReadOnlySegments> found{reinterpret_cast<std::uintptr_t>(&find_segments), {}};
  dl_iterate_phdr(&look_at_image, &found);
  return found.second;
#else
  return {};
#endif
}

}  // namespace

bool in_read_only_image(const void* bytes, std::size_t size) {
  static const ReadOnlySegments segments = find_segments();
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes);
  for (std::size_t i = 0; i < segments.count; ++i) {
    const Span& span = segments.spans[i];
    if (begin >= span.begin && begin <= span.end && size <= span.end - begin) return true;
  }
  return false;
}

}  // namespace zorka::platform
