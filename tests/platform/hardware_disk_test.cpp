/*
 * Checks the free space answer, which must fit a signed 32-bit result however large the disk is,
 * and the drive numbers that are accepted. The real disk is read for the current drive, while the
 * arithmetic is tested apart from it with chosen block counts.
 */
#include <limits>

#include "hardware_fixture.hpp"

namespace zorka::testing {
namespace {
using platform::HardwareServices;
constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

TEST(DiskFree, OnlyTheCurrentDriveExistsHere) {
  for (const std::int16_t drive : {-1, 1, 2, 3, 4, 0x7FFF, -0x8000}) {
    EXPECT_EQ(HardwareServices::disk_free(drive), -1) << "drive " << drive;
  }
}

TEST(DiskFree, CurrentDriveGivesTheFreeSpaceOfTheCurrentDirectory) {
  const std::int32_t free = HardwareServices::disk_free(0);
  const std::uintmax_t available = std::filesystem::space(".").available;
  if (available >= static_cast<std::uintmax_t>(kLargest)) {
    EXPECT_EQ(free, kLargest);
  } else {
    // Others may write to the disk between the two readings.
    EXPECT_GE(free, 0);
    // The two readings may differ by up to 64 MiB.
    EXPECT_NEAR(static_cast<double>(free), static_cast<double>(available), 64.0 * 1024 * 1024);
  }
}

TEST(DiskFree, LargeCountsAreHeldAtTheLargest32BitValue) {
  struct Case {
    std::uint64_t blocks, size;
    std::int32_t result;
  };
  // 524,287 x 4096 is 2^31 - 4096 and still fits; one block more gives 2^31, one above the largest
  // value. The rows with the 64-bit maximum overflow even a 64-bit product, so a plain
  // multiplication would wrap before it could be compared.
  const Case cases[] = {
      {0, 4096, 0},
      {1000, 512, 512'000},
      {524'287, 4096, 2'147'479'552},  // just under 2^31
      {524'288, 4096, kLargest},       // exactly 2^31
      {std::numeric_limits<std::uint64_t>::max(), 4096, kLargest},
      {std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max(), kLargest},
      {5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::free_bytes_result(c.blocks, c.size), c.result) << c.blocks << " x " << c.size;
  }
}

TEST(DriveSense, UnitsZeroToThreeAnswerZero) {
  for (std::int16_t unit = 0; unit <= 3; ++unit) EXPECT_EQ(HardwareServices::drive_sense(unit), 0) << unit;
  EXPECT_EQ(HardwareServices::drive_sense(-1), -1);
  EXPECT_EQ(HardwareServices::drive_sense(4), -1);
}

}  // namespace
}  // namespace zorka::testing
