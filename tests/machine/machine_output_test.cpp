// The console stream reaches listeners whole and in order: run listeners get
// each run as written, block listeners the same bytes gathered in blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.hpp"

namespace {

TEST(MachineOutput, BlockListenersGetTheSameBytesInOrder) {
  zorka::machine::Machine machine;
  std::string runs;
  std::string blocks;
  std::vector<std::size_t> block_sizes;
  machine.add_listener([&](std::string_view bytes) { runs.append(bytes); });
  machine.add_block_listener([&](std::string_view bytes) {
    blocks.append(bytes);
    block_sizes.push_back(bytes.size());
  });
  // Runs of every size, one far larger than a block, with the bytes
  // numbered so that any loss or reordering shows.
  std::size_t counter = 0;
  for (const std::size_t size : {1U, 7U, 300U, 5000U, 40000U, 3U, 16384U, 2U}) {
    std::string run;
    for (std::size_t i = 0; i < size; ++i) run.push_back(static_cast<char>('a' + counter++ % 26));
    machine.output(run);
  }
  const std::size_t before_flush = blocks.size();
  EXPECT_LT(before_flush, runs.size());  // the tail waits for the flush
  machine.flush_blocks();
  EXPECT_EQ(blocks, runs);
  for (std::size_t i = 0; i + 1 < block_sizes.size(); ++i) EXPECT_EQ(block_sizes[i], block_sizes[0]);
  machine.flush_blocks();  // nothing left: nothing more arrives
  EXPECT_EQ(blocks, runs);
}

}  // namespace
