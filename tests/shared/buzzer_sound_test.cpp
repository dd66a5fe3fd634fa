/*
 * Renders bells and tones of the simulated buzzer into sample buffers and measures what comes out:
 * where each sound starts, how long it lasts and at what pitch. Requests carry a time in samples
 * counted from the sound's creation, and each render continues where the one before stopped.
 * Measured starts, however, count from the beginning of the buffer examined.
 */
#include "frontend/shared/buzzer_sound.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "machine/interval_timer.hpp"
#include "shared/pcm_analysis.hpp"

using zorka::shared::buzzer_pitch_hz;
using zorka::shared::BuzzerSound;
using zorka::test::sounds_in;

namespace {

constexpr int kRate = BuzzerSound::kSampleRate;
// 2,457,600 / 1229 is about 1999.7 Hz, which is why the beeps are expected near 2000.
const double kBellPitch = buzzer_pitch_hz(zorka::machine::kTimerClockFast, 1229);

// Gives the next stretch of sound and moves the playing position on, so even a call whose result
// is dropped has an effect.
std::vector<std::int16_t> render(BuzzerSound& sound, double seconds) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * kRate));
  sound.render(pcm);
  return pcm;
}

TEST(BuzzerSound, OneBellIsOneShortBeepNearTwoKilohertz) {
  BuzzerSound sound;
  sound.bell(0, kBellPitch);
  const auto pcm = render(sound, 0.5);
  const auto sounds = sounds_in(pcm, kRate);
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_EQ(sounds[0].start, 0U);
  EXPECT_NEAR(static_cast<double>(sounds[0].length), BuzzerSound::kBeepSamples, 24);
  EXPECT_NEAR(sounds[0].pitch_hz, 2000.0, 40.0);
  EXPECT_TRUE(sound.idle());
}

TEST(BuzzerSound, BellsInARowAreSeparateBeepsNoneDropped) {
  // Five bells written at once, as a battle starts, and twenty, as a trap.
  for (const int bells : {5, 20}) {
    BuzzerSound sound;
    // All bells ask for the same sample, 100, so they have to queue: each next beep starts one
    // beep and one gap after the one before.
    for (int i = 0; i < bells; ++i) sound.bell(100, kBellPitch);
    const auto pcm = render(sound, 3.0);
    const auto sounds = sounds_in(pcm, kRate);
    ASSERT_EQ(sounds.size(), static_cast<std::size_t>(bells)) << bells << " bells";
    EXPECT_EQ(sounds[0].start, 100U);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
      EXPECT_NEAR(sounds[i].pitch_hz, 2000.0, 40.0) << "beep " << i;
      EXPECT_NEAR(static_cast<double>(sounds[i].length), BuzzerSound::kBeepSamples, 24) << "beep " << i;
      if (i > 0) {
        EXPECT_NEAR(static_cast<double>(sounds[i].start - sounds[i - 1].start),
                    BuzzerSound::kBeepSamples + BuzzerSound::kBeepGapSamples, 1)
            << "beep " << i;
      }
    }
  }
}

TEST(BuzzerSound, ABellForATimeAlreadyPlayedSoundsAtOnce) {
  BuzzerSound sound;
  // Playing is now 0.1 seconds on, so a bell for sample 0 lies in the past and must start with the
  // next buffer.
  render(sound, 0.1);
  sound.bell(0, kBellPitch);
  const auto pcm = render(sound, 0.2);
  const auto sounds = sounds_in(pcm, kRate);
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_EQ(sounds[0].start, 0U);
}

TEST(BuzzerSound, AToneSoundsAtItsDivisorsPitchUntilTurnedOff) {
  struct Case {
    std::uint32_t clock;
    std::uint16_t divisor;
    double pitch;
  };
  // The first note on either timer clock, one octave up, and the bell's pitch.
  const Case cases[] = {{zorka::machine::kTimerClockFast, 5585, 440.04},
                        {zorka::machine::kTimerClockSlow, 5585, 357.53},
                        {zorka::machine::kTimerClockFast, 2792, 880.23},
                        {zorka::machine::kTimerClockSlow, 998, 2000.8}};
  for (const auto& c : cases) {
    BuzzerSound sound;
    sound.tone_on(0, buzzer_pitch_hz(c.clock, c.divisor));
    sound.tone_off(kRate / 2);
    const auto pcm = render(sound, 1.0);
    const auto sounds = sounds_in(pcm, kRate);
    ASSERT_EQ(sounds.size(), 1U) << c.divisor;
    // The length may be off by two periods of the tone, since a wave's edges need not fall on the
    // moment it is turned off. At 440.04 Hz that is about 4.5 milliseconds.
    EXPECT_NEAR(static_cast<double>(sounds[0].length), kRate / 2.0, 2.0 * kRate / c.pitch);
    EXPECT_NEAR(sounds[0].pitch_hz, c.pitch, c.pitch * 0.01) << c.divisor;
    EXPECT_TRUE(sound.idle());
  }
}

TEST(BuzzerSound, AToneKeepsSoundingAcrossRenders) {
  BuzzerSound sound;
  sound.tone_on(0, 440.0);
  render(sound, 1.0);
  const auto pcm = render(sound, 0.5);
  const auto sounds = sounds_in(pcm, kRate);
  ASSERT_EQ(sounds.size(), 1U);
  // The sound fills the whole second buffer, so there is no gap where the two renders meet.
  EXPECT_EQ(sounds[0].length, pcm.size());
  EXPECT_FALSE(sound.idle());
}

TEST(BuzzerSound, SilenceStopsTheQueueAndTheTone) {
  BuzzerSound sound;
  for (int i = 0; i < 5; ++i) sound.bell(0, kBellPitch);
  sound.tone_on(0, 440.0);
  // Starts playback, so that silence has to stop a sound in progress as well as the bells still
  // queued.
  render(sound, 0.01);
  sound.silence();
  EXPECT_TRUE(sound.idle());
  const auto pcm = render(sound, 0.5);
  EXPECT_TRUE(sounds_in(pcm, kRate).empty());
}

TEST(BuzzerSound, PitchesNoOneCanHearStaySilent) {
  BuzzerSound sound;
  // A divisor of 2 gives 1,228,800 Hz, far above hearing and above what the samples can hold.
  sound.tone_on(0, buzzer_pitch_hz(zorka::machine::kTimerClockFast, 2));
  const auto pcm = render(sound, 0.1);
  EXPECT_TRUE(sounds_in(pcm, kRate).empty());
  // A divisor of 0 counts as 65,536, which gives 37.5 Hz and avoids a division by zero.
  EXPECT_DOUBLE_EQ(buzzer_pitch_hz(zorka::machine::kTimerClockFast, 0), 2'457'600.0 / 65'536.0);
}

}  // namespace

namespace {

TEST(BuzzerSound, ABellDuringAToneIsHeardAndTheToneGoesOn) {
  BuzzerSound sound;
  sound.tone_on(0, 440.0);
  sound.bell(kRate / 10, kBellPitch);
  const auto pcm = render(sound, 0.5);
  // The buffer is measured in three pieces, before, during and after the beep, because each is
  // expected to hold one sound of its own pitch. The spans only point into `pcm`, which must
  // outlive them.
  const std::span<const std::int16_t> all(pcm);
  const auto before = sounds_in(all.subspan(0, kRate / 10), kRate);
  const auto beep = sounds_in(all.subspan(kRate / 10, BuzzerSound::kBeepSamples), kRate);
  const auto after = sounds_in(all.subspan(kRate / 10 + BuzzerSound::kBeepSamples), kRate);
  ASSERT_EQ(before.size(), 1U);
  ASSERT_EQ(beep.size(), 1U);
  ASSERT_EQ(after.size(), 1U);
  EXPECT_NEAR(before[0].pitch_hz, 440.0, 10.0);
  EXPECT_NEAR(beep[0].pitch_hz, 2000.0, 40.0);
  EXPECT_NEAR(after[0].pitch_hz, 440.0, 5.0);
}

}  // namespace
