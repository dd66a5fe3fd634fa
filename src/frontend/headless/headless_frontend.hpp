// The headless frontend: nothing to show and no user, a virtual clock that
// jumps to each deadline. Its games are played by key scripts and
// recordings, never by a live driver (that would wait for ever).
#pragma once

#include <memory>

#include "frontend/live/frontend.hpp"
#include "frontend/live/virtual_device.hpp"

namespace zorka::headless {

class HeadlessFrontend : public live::Frontend {
 public:
  live::Device& device() override { return device_; }
  void finish(const machine::TextScreen& /*final_screen*/) override {}

 private:
  live::VirtualDevice device_;
};

inline std::unique_ptr<live::Frontend> open_headless() { return std::make_unique<HeadlessFrontend>(); }

}  // namespace zorka::headless
