/*
 * Checks the sign and swap helpers at both ends of the 16-bit range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "platform/hardware_services.hpp"

namespace zorka::testing {
namespace {

TEST(SmallHelpers, SignAndSwap) {
  using platform::HardwareServices;
  const std::pair<std::int16_t, std::int16_t> signs[] = {{-32768, -1}, {-1, -1}, {0, 0}, {1, 1}, {32767, 1}};
  for (const auto& [n, s] : signs) EXPECT_EQ(HardwareServices::sign(n), s) << n;
  std::int16_t a = -32768;
  std::int16_t b = 7;
  HardwareServices::swap(a, b);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, -32768);
  // Both references name one variable here; a swap done by exclusive-or or by subtraction would
  // leave it zero.
  HardwareServices::swap(a, a);
  EXPECT_EQ(a, 7);
}

}  // namespace
}  // namespace zorka::testing
