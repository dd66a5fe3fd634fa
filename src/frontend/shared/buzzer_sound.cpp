#include "frontend/shared/buzzer_sound.hpp"

#include <algorithm>

namespace zorka::shared {

double buzzer_pitch_hz(std::uint32_t timer_clock_hz, std::uint16_t divisor) {
  const std::uint32_t counts = divisor == 0 ? 65'536U : divisor;
  return static_cast<double>(timer_clock_hz) / static_cast<double>(counts);
}

void BuzzerSound::bell(std::uint64_t at, double pitch_hz) {
  if (beeps_.size() >= kMostQueuedBeeps) return;
  const std::uint64_t start = std::max({at, position_, next_beep_free_});
  beeps_.push_back({start, pitch_hz});
  next_beep_free_ = start + kBeepSamples + kBeepGapSamples;
}

void BuzzerSound::tone_on(std::uint64_t at, double pitch_hz) {
  last_tone_change_ = std::max({at, position_, last_tone_change_});
  tone_changes_.push_back({last_tone_change_, pitch_hz});
}

void BuzzerSound::tone_off(std::uint64_t at) { tone_on(at, 0.0); }

void BuzzerSound::silence() {
  beeps_.clear();
  tone_changes_.clear();
  tone_pitch_ = 0.0;
  next_beep_free_ = position_;
}

bool BuzzerSound::idle() const { return beeps_.empty() && tone_changes_.empty() && tone_pitch_ == 0.0; }

// The pitch sounding at a sample (0: silence): a beep's while it lasts, the
// tone's otherwise. Takes the events that are due.
double BuzzerSound::pitch_at(std::uint64_t sample) {
  while (!tone_changes_.empty() && tone_changes_.front().at <= sample) {
    tone_pitch_ = tone_changes_.front().pitch;
    tone_changes_.pop_front();
  }
  while (!beeps_.empty() && beeps_.front().start + kBeepSamples <= sample) beeps_.pop_front();
  const bool beeping = !beeps_.empty() && beeps_.front().start <= sample;
  // Every beep begins at the start of a period, so each is heard whole.
  if (beeping && (!sounding_beep_ || beeps_.front().start == sample)) phase_ = 0.0;
  sounding_beep_ = beeping;
  return beeping ? beeps_.front().pitch : tone_pitch_;
}

void BuzzerSound::render(std::span<std::int16_t> out) {
  for (auto& sample : out) {
    double pitch = pitch_at(position_);
    if (pitch > kHighestPitch) pitch = 0.0;
    if (pitch != sounding_pitch_) {
      phase_ = 0.0;  // a new pitch starts a fresh period
      sounding_pitch_ = pitch;
    }
    if (pitch <= 0.0) {
      sample = 0;
    } else {
      sample = phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
      phase_ += pitch / kSampleRate;
      if (phase_ >= 1.0) phase_ -= 1.0;
    }
    ++position_;
  }
}

}  // namespace zorka::shared
