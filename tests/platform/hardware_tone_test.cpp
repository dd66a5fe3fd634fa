/*
 * Checks what `hw.tone` does to the machine's buzzer: the divisor it loads, whether the buzzer
 * sounds, and the frequency that follows from divisor and timer clock. Notes 1 to 36 start a tone,
 * 0 stops it and loads the bell's divisor, and other values only stop it. The tests share the
 * fixture's machine, so what one call leaves behind is the starting point of the next.
 */
#include "hardware_fixture.hpp"
#include "machine/interval_timer.hpp"

namespace zorka::testing {
namespace {

using ToneTest = HardwareFixture;

TEST_F(ToneTest, NotesSetTheDivisorAndStartTheBuzzer) {
  struct Case {
    std::int16_t note;
    std::uint16_t divisor;
  };
  const Case cases[] = {
      {1, 5585},      {11, 3185},     {12, 2957},     {13, 5585 / 2}, {24, 2957 / 2},
      {25, 5585 / 3}, {35, 3185 / 3}, {36, 2957 / 3}, {14, 2637},     {26, 1758},
  };
  for (const Case& c : cases) {
    // A fresh buzzer for each note, so divisor and sounding can only come from this call.
    machine.buzzer = machine::Buzzer{};
    EXPECT_EQ(hw.tone(c.note), 1) << c.note;
    EXPECT_EQ(machine.buzzer.divisor, c.divisor) << c.note;
    EXPECT_TRUE(machine.buzzer.sounding) << c.note;
  }
}

TEST_F(ToneTest, PitchesOnEitherTimerClock) {
  hw.tone(1);
  EXPECT_NEAR(machine::buzzer_frequency(machine), 440.04, 0.005);  // 2,457,600 / 5585
  hw.tone(13);
  EXPECT_NEAR(machine::buzzer_frequency(machine), 2'457'600.0 / 2792, 1e-9);  // an octave up, truncated divisor
  hw.tone(25);
  EXPECT_NEAR(machine::buzzer_frequency(machine), 2'457'600.0 / 1861, 1e-9);  // an octave and a fifth up
  hw.tone(11);
  EXPECT_NEAR(machine::buzzer_frequency(machine), 771.6, 0.05);

  // The table is not adjusted for the slower clock: every note is lower by 0.8125.
  machine.clock_class = 2;
  hw.tone(1);
  EXPECT_NEAR(machine::buzzer_frequency(machine), 440.04 * 0.8125, 0.005);
}

TEST_F(ToneTest, OutOfRangeNotesOnlyStopTheBuzzer) {
  for (const std::int16_t note : {37, -1, 0x7FFF, -0x8000}) {
    // A tone must be sounding first, or the stop and the kept divisor would prove nothing.
    hw.tone(5);
    const std::uint16_t divisor = machine.buzzer.divisor;
    EXPECT_EQ(hw.tone(note), 1) << note;
    EXPECT_FALSE(machine.buzzer.sounding) << note;
    EXPECT_EQ(machine.buzzer.divisor, divisor) << note;
    EXPECT_EQ(machine::buzzer_frequency(machine), 0.0);
  }
}

TEST_F(ToneTest, NoteZeroStopsAndRestoresTheBellPitch) {
  for (int clock_class = 1; clock_class <= 4; ++clock_class) {
    machine.clock_class = clock_class;
    hw.tone(7);
    EXPECT_EQ(hw.tone(0), 1);
    EXPECT_FALSE(machine.buzzer.sounding);
    // Both divisors give about 2000 Hz: 1,996,800 / 998 is 2000.8 and 2,457,600 / 1229 is 1999.7.
    EXPECT_EQ(machine.buzzer.divisor, (clock_class == 2 || clock_class == 3) ? 998 : 1229) << clock_class;
  }
}

TEST_F(ToneTest, AToneSoundsUntilStopped) {
  hw.tone(1);
  lib.locate(0, 0);  // other operations leave it sounding
  lib.buzzer(1);
  EXPECT_TRUE(machine.buzzer.sounding);
  lib.buzzer(0);
  EXPECT_FALSE(machine.buzzer.sounding);
  EXPECT_EQ(machine.buzzer.divisor, 5585) << "stopping keeps the pitch set";
}

}  // namespace
}  // namespace zorka::testing
