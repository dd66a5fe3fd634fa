// A machine, a driver and the library's further services over them, and a
// scratch directory, for the tests of the hardware services.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

#include "machine/machine.hpp"
#include "platform/hardware_services.hpp"
#include "platform/library.hpp"
#include "support/files.hpp"
#include "support/library_fixture.hpp"

namespace zorka::testing {

// A driver whose sync delivers the keys queued for it, and counts the syncs
// and waits.
class QueueDriver : public machine::Driver {
 public:
  std::deque<std::uint8_t> pending;
  int syncs = 0;
  int waits = 0;

  void sync(machine::Machine& machine) override {
    ++syncs;
    for (const std::uint8_t key : pending) machine.keyboard.type(key);
    pending.clear();
  }
  void wait(machine::Machine& machine, machine::WaitFor /*what*/) override {
    ++waits;
    sync(machine);
  }
  void delay(machine::Machine& /*machine*/, std::int32_t /*iterations*/) override {}
};

struct HardwareFixture : ::testing::Test, LibraryOver<QueueDriver> {
  platform::HardwareServices hw{lib};
};

}  // namespace zorka::testing
