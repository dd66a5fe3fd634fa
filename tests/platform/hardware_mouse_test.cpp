/*
 * Drives the mouse calls and checks both their answers and the mouse model they change. Positions
 * are in pixels on a 640 x 400 screen, whether they come from a move call or from a report of a
 * text cell. The model keeps the pointer inside the current range, so setting a range, moving and
 * reporting a cell can each give a position other than the one asked for. Reading the status syncs
 * the driver first, which is how new reports from a frontend get in.
 */
#include "hardware_fixture.hpp"
#include "machine/mouse_report.hpp"

namespace zorka::testing {
namespace {

struct MouseTest : HardwareFixture {
  // A machine's mouse has to be marked present before a reset will answer 1, so the tests start
  // with one.
  MouseTest() { machine.mouse.present = true; }
  // Status 1 is x and status 2 is y; each is a separate call.
  std::pair<int, int> position() { return {hw.mouse_status(1), hw.mouse_status(2)}; }
};

TEST_F(MouseTest, ResetAnswersOnlyWhenAMouseIsPresent) {
  machine.mouse.present = false;
  EXPECT_EQ(hw.mouse_reset(), -1);
  EXPECT_FALSE(machine.mouse.reporting_wanted) << "no mouse: the terminal keeps its own selection";

  machine.mouse.present = true;
  // Every setting is moved off its starting value first, so the checks below show that the reset
  // restores it and does not just find it untouched.
  hw.mouse_show(1);
  hw.mouse_set_range(100, 100, 200, 200);
  hw.mouse_set_ratio(3, 4);
  hw.mouse_call_12h(2);
  EXPECT_EQ(hw.mouse_reset(), 1);
  const machine::Mouse& m = machine.mouse;
  EXPECT_TRUE(m.reporting_wanted);
  EXPECT_FALSE(m.pointer_shown);
  EXPECT_EQ((std::array{m.x_min, m.y_min, m.x_max, m.y_max}), (std::array{0, 0, 639, 399}));
  EXPECT_EQ((std::array{m.ratio_h, m.ratio_v, m.function_12h}), (std::array{8, 16, 0}));
  // 320 and 200 are half of the 640 x 400 screen.
  EXPECT_EQ(position(), std::make_pair(320, 200));
}

TEST_F(MouseTest, ArgumentChecksRefuseAndChangeNothing) {
  // The call is held as a function so that calls with different arguments fit one table, and its
  // text names the row when a check fails.
  struct Case {
    const char* call;
    std::function<std::int16_t(platform::HardwareServices&)> run;
    std::int16_t result;
  };
  // The rows sit on both sides of each limit: 639 and 399 are the last valid coordinates, 640 and
  // 400 the first refused ones. A ratio has to be at least 1 in both directions, and a status
  // number outside 1 to 4 gives -1.
  const std::vector<Case> cases = {
      {"show(0)", [](auto& h) { return h.mouse_show(0); }, 1},
      {"show(1)", [](auto& h) { return h.mouse_show(1); }, 1},
      {"show(-1)", [](auto& h) { return h.mouse_show(-1); }, -1},
      {"show(2)", [](auto& h) { return h.mouse_show(2); }, -1},
      {"range(0,0,639,399)", [](auto& h) { return h.mouse_set_range(0, 0, 639, 399); }, 1},
      {"range(0,-1,639,399)", [](auto& h) { return h.mouse_set_range(0, -1, 639, 399); }, -1},
      {"range(-1,0,639,399)", [](auto& h) { return h.mouse_set_range(-1, 0, 639, 399); }, -1},
      {"range(0,0,640,399)", [](auto& h) { return h.mouse_set_range(0, 0, 640, 399); }, -1},
      {"range(0,0,639,400)", [](auto& h) { return h.mouse_set_range(0, 0, 639, 400); }, -1},
      {"ratio(1,1)", [](auto& h) { return h.mouse_set_ratio(1, 1); }, 1},
      {"ratio(32767,32767)", [](auto& h) { return h.mouse_set_ratio(32767, 32767); }, 1},
      {"ratio(0,1)", [](auto& h) { return h.mouse_set_ratio(0, 1); }, -1},
      {"ratio(1,0)", [](auto& h) { return h.mouse_set_ratio(1, 0); }, -1},
      {"ratio(-5,5)", [](auto& h) { return h.mouse_set_ratio(-5, 5); }, -1},
      {"12h(0)", [](auto& h) { return h.mouse_call_12h(0); }, 1},
      {"12h(2)", [](auto& h) { return h.mouse_call_12h(2); }, 1},
      {"12h(-1)", [](auto& h) { return h.mouse_call_12h(-1); }, -1},
      {"12h(3)", [](auto& h) { return h.mouse_call_12h(3); }, -1},
      {"move(639,399)", [](auto& h) { return h.mouse_move(639, 399); }, 1},
      {"move(0,0)", [](auto& h) { return h.mouse_move(0, 0); }, 1},
      {"move(640,0)", [](auto& h) { return h.mouse_move(640, 0); }, -1},
      {"move(0,400)", [](auto& h) { return h.mouse_move(0, 400); }, -1},
      {"move(-1,0)", [](auto& h) { return h.mouse_move(-1, 0); }, -1},
      {"status(0)", [](auto& h) { return h.mouse_status(0); }, -1},
      {"status(5)", [](auto& h) { return h.mouse_status(5); }, -1},
  };
  for (const Case& c : cases) {
    machine::Mouse& m = machine.mouse;
    // Assigning a new mouse clears what the case before it did. The values set next are marks that
    // a refused call must leave in place.
    m = machine::Mouse{};
    m.present = true;
    m.x = 33;
    m.y = 44;
    m.pointer_shown = true;
    m.ratio_h = 5;
    m.function_12h = 1;
    m.x_min = 1;
    // A copy, not a reference, since m is the live model that the call may change.
    const machine::Mouse before = m;
    EXPECT_EQ(c.run(hw), c.result) << c.call;
    // An accepted call is checked by its result alone here; the tests after this one look at what
    // it does to the model.
    if (c.result == -1) {
      EXPECT_EQ((std::array{m.x, m.y, m.x_min, m.y_min, m.x_max, m.y_max, m.ratio_h, m.ratio_v, m.function_12h}),
                (std::array{before.x, before.y, before.x_min, before.y_min, before.x_max, before.y_max, before.ratio_h,
                            before.ratio_v, before.function_12h}))
          << c.call;
      EXPECT_EQ(m.pointer_shown, before.pointer_shown) << c.call;
    }
  }
}

TEST_F(MouseTest, SettingsReachTheModel) {
  hw.mouse_show(1);
  EXPECT_TRUE(machine.mouse.pointer_shown);
  hw.mouse_show(0);
  EXPECT_FALSE(machine.mouse.pointer_shown);
  hw.mouse_set_ratio(2, 7);
  hw.mouse_call_12h(2);
  EXPECT_EQ((std::array{machine.mouse.ratio_h, machine.mouse.ratio_v, machine.mouse.function_12h}),
            (std::array{2, 7, 2}));
  hw.mouse_move(639, 399);
  EXPECT_EQ(position(), std::make_pair(639, 399));
}

TEST_F(MouseTest, RangeHoldsThePointer) {
  // The pointer starts outside the coming range on both axes: x is 600, above 200, and y is 20,
  // below 50. Each is pulled to the nearer end, which gives 200 and 50.
  hw.mouse_move(600, 20);
  ASSERT_EQ(hw.mouse_set_range(100, 50, 200, 150), 1);
  EXPECT_EQ(position(), std::make_pair(200, 50)) << "the pointer is pulled into the new range";
  // A move outside the range but on the screen is not refused; the pointer stops at the range's
  // edge.
  hw.mouse_move(639, 399);
  EXPECT_EQ(position(), std::make_pair(200, 150));
  hw.mouse_move(0, 0);
  EXPECT_EQ(position(), std::make_pair(100, 50));
  hw.mouse_move(150, 120);
  EXPECT_EQ(position(), std::make_pair(150, 120));

  // Ends given the wrong way round are put in order, as the driver does.
  ASSERT_EQ(hw.mouse_set_range(300, 390, 10, 20), 1);
  EXPECT_EQ((std::array{machine.mouse.x_min, machine.mouse.y_min, machine.mouse.x_max, machine.mouse.y_max}),
            (std::array{10, 20, 300, 390}));
  // A minimum past the screen's edge passes the checks but is held on the screen.
  ASSERT_EQ(hw.mouse_set_range(700, 0, 639, 399), 1);
  // Moving to 0 brings the pointer to the lower end of the range, which shows as 639 and not as
  // the 700 that was passed.
  hw.mouse_move(0, 0);
  EXPECT_EQ(position(), std::make_pair(639, 0));
}

TEST_F(MouseTest, StatusTakesInTheFrontendsReports) {
  const int before = driver.syncs;
  // A cell is 8 pixels wide and 16 high, so column 10, row 5 gives x 80, y 80. The two flags come
  // back as status 3 and status 4.
  machine::mouse_report_cell(machine.mouse, 10, 5, true, false);
  EXPECT_EQ(position(), std::make_pair(80, 80));
  EXPECT_GT(driver.syncs, before);
  EXPECT_EQ(hw.mouse_status(3), 1);
  EXPECT_EQ(hw.mouse_status(4), 0);
  // The last cell of an 80 x 25 screen starts at 79 x 8 = 632 and 24 x 16 = 384.
  machine::mouse_report_cell(machine.mouse, 79, 24, false, true);
  EXPECT_EQ(position(), std::make_pair(632, 384));
  EXPECT_EQ(hw.mouse_status(3), 0);
  EXPECT_EQ(hw.mouse_status(4), 1);
}

TEST_F(MouseTest, CellReportsStayOnTheScreenAndInTheRange) {
  // Column 120 is held at 79 and row 40 at 24 before they are turned into pixels.
  machine::mouse_report_cell(machine.mouse, 120, 40, false, false);  // a terminal larger than 80 x 25
  EXPECT_EQ(position(), std::make_pair(632, 384));
  machine::mouse_report_cell(machine.mouse, -3, -1, false, false);
  EXPECT_EQ(position(), std::make_pair(0, 0));
  hw.mouse_set_range(100, 100, 300, 200);
  // The cell gives x 0, y 384; the range then raises x to 100 and lowers y to 200.
  machine::mouse_report_cell(machine.mouse, 0, 24, false, false);
  EXPECT_EQ(position(), std::make_pair(100, 200));
}

}  // namespace
}  // namespace zorka::testing
