/*
 * Hands console bytes to run listeners at once and to block listeners through one shared buffer,
 * flushed when full or on request.
 */
#include "machine/machine.hpp"

#include <algorithm>

namespace zorka::machine {

void Machine::tell_listeners(std::string_view bytes) const {
  for (const Listener& listener : listeners_) listener(bytes);
}

void Machine::add_block_listener(Listener listener) {
  block_.resize(kBlockSize);
  block_listeners_.push_back(std::move(listener));
  streaming_ = true;
}

void Machine::add_to_block(std::string_view bytes) {
  while (!bytes.empty()) {
    // With 16380 of 16384 bytes held, a 10-byte run goes in as 4, a flush, then 6.
    const std::size_t part = std::min(bytes.size(), block_.size() - block_size_);
    std::memcpy(block_.data() + block_size_, bytes.data(), part);
    block_size_ += part;
    bytes.remove_prefix(part);
    if (block_size_ == block_.size()) flush_blocks();
  }
}

void Machine::flush_blocks() {
  if (block_size_ == 0) return;
  const std::string_view block(block_.data(), block_size_);
  // Reset before the calls, so a listener that throws is not handed these bytes again.
  block_size_ = 0;
  for (const Listener& listener : block_listeners_) listener(block);
}

}  // namespace zorka::machine
