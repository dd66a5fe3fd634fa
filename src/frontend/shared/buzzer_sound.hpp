// The buzzer as sound: bells and steady tones, stamped with the sample at
// which they were asked for, turned into 48 kHz 16-bit signed mono PCM.
// A pure generator with no I/O; the window and the browser feed it from the
// machine's buzzer and pull samples from it for their audio output.
#pragma once

#include <cstdint>
#include <deque>
#include <span>

namespace zorka::shared {

// The pitch of the buzzer for a timer clock and the counter's divisor (a
// divisor of 0 counts 65,536, as the counter does).
double buzzer_pitch_hz(std::uint32_t timer_clock_hz, std::uint16_t divisor);

class BuzzerSound {
 public:
  static constexpr int kSampleRate = 48'000;
  // A bell is a short beep; bells in a row are separate beeps with a short
  // silence between them, so five bells are heard as five.
  static constexpr std::uint64_t kBeepSamples = kSampleRate * 60 / 1000;
  static constexpr std::uint64_t kBeepGapSamples = kSampleRate * 40 / 1000;
  static constexpr std::int16_t kAmplitude = 6'000;
  // Above this a square wave cannot be sampled at 48 kHz (and no one would
  // hear it): such a pitch stays silent rather than aliasing into a whine.
  static constexpr double kHighestPitch = 20'000.0;
  // Bells waiting beyond this many are not kept: the game never rings that
  // many at once, and a runaway caller must not grow memory without bound.
  static constexpr std::size_t kMostQueuedBeeps = 4'096;

  // A bell asked for at sample `at`, at the pitch the buzzer's divisor gives.
  // It sounds at `at`, or as soon as the beeps before it are over; a time
  // already rendered counts as now.
  void bell(std::uint64_t at, double pitch_hz);
  // The buzzer on (a steady tone at the pitch) or off, from sample `at`.
  void tone_on(std::uint64_t at, double pitch_hz);
  void tone_off(std::uint64_t at);
  // Stops everything at once: queued beeps and the tone.
  void silence();

  // Writes the next samples, from position() on.
  void render(std::span<std::int16_t> out);
  // The sample that render() writes next.
  [[nodiscard]] std::uint64_t position() const { return position_; }
  // Nothing sounds and nothing is queued.
  [[nodiscard]] bool idle() const;
  // The first sample after the last queued beep and its gap: a bell asked
  // for now sounds from here at the earliest.
  [[nodiscard]] std::uint64_t beeps_free_from() const { return next_beep_free_; }

 private:
  struct Beep {
    std::uint64_t start;
    double pitch;
  };
  struct ToneChange {
    std::uint64_t at;
    double pitch;  // 0: off
  };

  [[nodiscard]] double pitch_at(std::uint64_t sample);

  std::deque<Beep> beeps_;
  std::deque<ToneChange> tone_changes_;
  std::uint64_t next_beep_free_ = 0;  // first sample after the last queued beep and its gap
  std::uint64_t last_tone_change_ = 0;
  double tone_pitch_ = 0.0;
  double sounding_pitch_ = 0.0;
  bool sounding_beep_ = false;
  double phase_ = 0.0;  // 0 <= phase < 1, through one period of the square wave
  std::uint64_t position_ = 0;
};

}  // namespace zorka::shared
