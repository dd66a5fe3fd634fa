// The machine the library runs on: text screen, keyboard, seconds clock and
// buzzer. A plain model with no I/O of its own; a frontend presents it and
// feeds it through a Driver.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "machine/calendar_clock.hpp"
#include "machine/exit_status.hpp"
#include "machine/keyboard.hpp"
#include "machine/text_screen.hpp"
#include "machine/tick_counter.hpp"

namespace zorka::machine {

struct Buzzer {
  bool sounding = false;
  std::uint16_t divisor = 1229;  // the timer counter's divisor; pitch = timer clock / divisor
};

// The mouse, in the 640 x 400 dot space of the graphics screen (a text cell
// is 8 x 16 dots). A frontend that has mouse reporting sets `present` and
// keeps the position and buttons up to date, best through
// mouse_report_cell (machine/mouse_report.hpp), which keeps the pointer
// inside the range as the mouse driver does.
struct Mouse {
  bool present = false;
  // A caller has reset the mouse driver and so asked for the mouse: only then
  // does the frontend have the terminal report it (tracking takes the
  // terminal's own text selection away from the player).
  bool reporting_wanted = false;
  bool pointer_shown = false;
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
  // The mouse driver's settings: the range the pointer is held in, the motion
  // ratio (mickeys per 8 dots, horizontal and vertical) and the value last
  // given to mouse driver function 12h. A terminal reports absolute cells, so the
  // ratio and the 12h value are kept for the caller but move nothing.
  int x_min = 0;
  int y_min = 0;
  int x_max = 639;
  int y_max = 399;
  int ratio_h = 8;
  int ratio_v = 16;
  int function_12h = 0;
};

struct Clock {
  std::int64_t seconds = 0;  // whole seconds, as the calendar clock counts them
};

class Machine {
 public:
  TextScreen screen;
  Keyboard keyboard;
  Clock clock;
  Buzzer buzzer;
  Mouse mouse;
  // 1 to 4. Classes 2 and 3 run the interval timer (and the buzzer's
  // counter) at 1.9968 MHz, classes 1 and 4 at 2.4576 MHz.
  int clock_class = 1;
  TickCounter ticks;       // the 100 Hz tick counter
  CalendarClock calendar;  // the date and time the library's services set and read

  // Nothing the game writes reaches the screen or the stream: a run that
  // only wants the game's state (and the figure of the game logic alone).
  bool blind = false;

  // The console stream: every run of bytes goes to the screen, then to each
  // listener as one piece, then into the block for the block listeners.
  void output(std::string_view bytes) {
    screen.write(bytes);
    emit(bytes);
  }
  // True when anyone takes the stream; otherwise a writer that changes the
  // screen's cells directly need not make its bytes at all.
  [[nodiscard]] bool streaming() const { return streaming_; }
  // A run of the stream whose effect on the screen's cells the writer has
  // made itself: it goes to the listeners and the block only.
  void emit(std::string_view bytes) {
    if (!listeners_.empty()) tell_listeners(bytes);
    if (!block_listeners_.empty()) {
      if (bytes.size() <= block_.size() - block_size_) {
        std::memcpy(block_.data() + block_size_, bytes.data(), bytes.size());
        block_size_ += bytes.size();
      } else {
        add_to_block(bytes);
      }
    }
  }
  using Listener = std::function<void(std::string_view)>;
  void add_listener(Listener listener) {
    listeners_.push_back(std::move(listener));
    streaming_ = true;
  }
  // A listener that takes the stream in blocks instead of run by run, for
  // one that only keeps the bytes (a stream file): the bytes gather here and
  // reach it, in order, whenever a block is full and at flush_blocks().
  void add_block_listener(Listener listener);
  void flush_blocks();

 private:
  static constexpr std::size_t kBlockSize = std::size_t{16} << 10;
  void tell_listeners(std::string_view bytes) const;
  void add_to_block(std::string_view bytes);
  std::vector<Listener> listeners_;
  std::vector<Listener> block_listeners_;
  std::vector<char> block_;  // kBlockSize bytes once there is a block listener
  std::size_t block_size_ = 0;
  bool streaming_ = false;  // a listener of either kind was added: asked at every console operation
};

// What the library is waiting for when it hands control to the frontend.
enum class WaitFor : std::uint8_t {
  key,         // a character in the type-ahead buffer
  key_matrix,  // a change of the key matrix
  clock_tick,  // the seconds clock to move on
};

// The frontend's side of the machine: brings outside events into the model.
class Driver {
 public:
  Driver() = default;
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  virtual ~Driver() = default;

  // Takes in whatever the outside world has delivered (keys, releases, the
  // time) without blocking.
  virtual void sync(Machine& machine) = 0;
  // Blocks until what is waited for may have happened; the screen is brought
  // to the user first. A frontend with no more input throws InputEnded.
  virtual void wait(Machine& machine, WaitFor what) = 0;
  // A short pause of the game's counting loops, given in loop iterations.
  virtual void delay(Machine& machine, std::int32_t iterations) = 0;
};

// Thrown by a driver when its input has run out or the user has gone away.
struct InputEnded {
  int status;  // the exit status the program ends with (machine/exit_status.hpp)
};

}  // namespace zorka::machine
