// Disk queries. Drive 0, the current drive, is the file system that holds
// the current directory; this host has no drives A: to C: and no disk BIOS.
#include <sys/statvfs.h>

#include <limits>

#include "platform/hardware_services.hpp"

namespace zorka::platform {
namespace {
constexpr std::int32_t kLargestCount = std::numeric_limits<std::int32_t>::max();
}  // namespace

std::int32_t free_bytes_result(std::uint64_t blocks, std::uint64_t block_size) {
  if (block_size != 0 && blocks > static_cast<std::uint64_t>(kLargestCount) / block_size) {
    return kLargestCount;
  }
  return static_cast<std::int32_t>(blocks * block_size);
}

std::int32_t HardwareServices::disk_free(std::int16_t drive) {
  if (drive < 0 || drive > 3) {
    return -1;
  }
  if (drive != 0) {
    return -1;  // drives A:, B: and C: do not exist here
  }
  struct statvfs fs {};
  if (::statvfs(".", &fs) != 0) {
    return -1;
  }
  // Space available to this program. The result is a signed 32-bit count,
  // so more free space is given as its largest value rather than wrapping
  // into a small or negative number (-1 would read as "no such drive").
  return free_bytes_result(fs.f_bavail, fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize);
}

std::int16_t HardwareServices::drive_sense(std::int16_t unit) {
  if (unit < 0 || unit > 3) {
    return -1;
  }
  return 0;  // no disk BIOS to ask: the unit reports neither of the two known states
}

}  // namespace zorka::platform
