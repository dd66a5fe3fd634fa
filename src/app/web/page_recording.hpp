// The recording of a game played in the page: every line goes to the page
// as it is written, so the page can offer the file at any moment, also in
// the middle of a game.
#pragma once

#include "app/recording_sink.hpp"
#include "frontend/web/page_bridge.hpp"

namespace zorka::app {

class PageRecording : public RecordingSink {
 protected:
  void write(std::string_view lines) override { web::page_recording_lines(lines); }
};

}  // namespace zorka::app
