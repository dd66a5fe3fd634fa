// The replay driver's only policy of its own: which of the viewer's keys stop the replay.
#include "app/replay/replay_driver.hpp"

namespace zorka::app {

void ReplayDriver::viewer_event(const live::Event& event) {
  // The viewer's keys are not the game's; only q and CTRL+C mean something.
  if (event.kind != live::Event::Kind::character) return;
  if (event.ch == 'q' || event.ch == 'Q' || event.ch == 0x03) {
    stopped_ = true;
    throw machine::InputEnded{kExitSuccess};
  }
}

}  // namespace zorka::app
