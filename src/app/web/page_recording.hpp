// The recording of a game played in the page: every line goes to the page
// as it is written, so the page can offer the file at any moment, also in
// the middle of a game.
#pragma once

#include "app/recorder/recording_sink.hpp"
#include "frontend/web/page_bridge.hpp"

namespace zorka::app {

class PageRecording : public RecordingSink {
 public:
  void begin(std::uint8_t seed, Language language) override {
    web::page_recording_lines(recording_header_lines(seed, language));
  }
  void key(std::uint8_t key, const Checkpoint& checkpoint) override {
    web::page_recording_lines(recording_key_line(key, checkpoint));
  }
  void end(const Checkpoint& checkpoint) override { web::page_recording_lines(recording_end_line(checkpoint)); }
  // The game stopped before its end: says so in the last line.
  void interrupted() { web::page_recording_lines(kRecordingInterruptedLine); }
};

}  // namespace zorka::app
