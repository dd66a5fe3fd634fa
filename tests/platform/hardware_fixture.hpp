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

struct HardwareFixture : ::testing::Test {
  machine::Machine machine;
  QueueDriver driver;
  platform::Library lib{machine, driver};
  platform::HardwareServices hw{lib};
};

// A fresh directory, removed with everything in it at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "zorka-hw-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace zorka::testing
