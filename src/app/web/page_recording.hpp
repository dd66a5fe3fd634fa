// The recording of a game played in the page: every line goes to the page
// as it is written, so the page can offer the file at any moment, also in
// the middle of a game.
#pragma once

#include <string>
#include <utility>

#include "app/recorder/recording_sink.hpp"
#include "frontend/web/page_bridge.hpp"

namespace zorka::app {

class PageRecording : public RecordingSink {
 public:
  // Going on with a recording the page gave back, the page's recording
  // starts again with `earlier`, its text as it was, when the game goes on.
  PageRecording(std::uint8_t seed, std::string earlier) : seed_(seed), earlier_(std::move(earlier)) {}

  void begin(std::uint8_t seed, Language language) override {
    web::page_recording_start(seed);
    web::page_recording_lines(recording_header_lines(seed, language));
  }
  void continued(std::string_view note) override {
    web::page_recording_start(seed_);
    web::page_recording_lines(earlier_);
    web::page_recording_lines(note);
  }
  void key(std::uint8_t key, const Checkpoint& checkpoint) override {
    web::page_recording_lines(recording_key_line(key, checkpoint));
  }
  void end(const Checkpoint& checkpoint) override { web::page_recording_lines(recording_end_line(checkpoint)); }
  void interrupted() override { web::page_recording_lines(kRecordingInterruptedLine); }

 private:
  std::uint8_t seed_ = 0;
  std::string earlier_;
};

}  // namespace zorka::app
