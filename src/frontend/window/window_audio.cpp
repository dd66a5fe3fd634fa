/*
 * Plays the game's beeps and tones through SDL as 16-bit mono sound. Callers place a sound at an
 * estimated sample position under the device lock, and SDL's callback renders it later from the
 * same sound object. settle() closes the device after long silence and the next bell or tone opens
 * it again, but only if the opening at construction succeeded.
 */
#include "frontend/window/window_audio.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "frontend/window/quiet_stderr.hpp"
#include "frontend/window/sdl_library.hpp"

namespace zorka::window {

WindowAudio::WindowAudio(bool muted, int volume) : volume_(std::clamp(volume, 0, 100)) {
  if (muted || volume_ == 0) return;
  {
    const QuietStderr quiet;
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no audio at all: silence
  }
  audio_initialised_ = true;
  available_ = open_device();
}

WindowAudio::~WindowAudio() {
  close_device();
  if (audio_initialised_) sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

bool WindowAudio::open_device() {
  SDL_AudioSpec wanted{};
  wanted.freq = shared::BuzzerSound::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &WindowAudio::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  const QuietStderr quiet;
  // No changes allowed: SDL converts to whatever the device plays.
  device_ = sdl().OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) return false;
  // Both times are set before the device is unpaused, because from then on the callback writes
  // last_fill_ too.
  last_fill_ = Clock::now();
  last_sound_ = last_fill_;
  sdl().PauseAudioDevice(device_, 0);
  return true;
}

void WindowAudio::close_device() {
  if (device_ == 0) return;
  sdl().CloseAudioDevice(device_);
  device_ = 0;
}

// Runs on SDL's audio thread, which holds the device lock meanwhile. Time and position are noted
// before rendering, since now_sample() counts from where this buffer began.
void WindowAudio::fill(void* self, Uint8* stream, int length) {
  auto& audio = *static_cast<WindowAudio*>(self);
  audio.last_fill_ = Clock::now();
  audio.last_fill_position_ = audio.sound_.position();
  std::array<std::int16_t, kBufferSamples> chunk{};
  auto left = static_cast<std::size_t>(length) / sizeof(std::int16_t);
  while (left > 0) {
    const std::size_t n = std::min(left, chunk.size());
    audio.sound_.render(std::span<std::int16_t>(chunk.data(), n));
    if (audio.volume_ < 100) {
      // Integer division drops the fraction: at volume 50 a sample of 8001 becomes 4000.
      for (std::size_t i = 0; i < n; ++i) chunk[i] = static_cast<std::int16_t>(chunk[i] * audio.volume_ / 100);
    }
    std::memcpy(stream, chunk.data(), n * sizeof(std::int16_t));
    stream += n * sizeof(std::int16_t);
    left -= n;
  }
}

// Needs the device locked. The result lies one to two buffers past the last fill's start; adding
// the time since that fill keeps sounds asked for between two fills apart.
std::uint64_t WindowAudio::now_sample() const {
  const auto buffer = std::chrono::microseconds(1'000'000LL * kBufferSamples / shared::BuzzerSound::kSampleRate);
  const auto since = std::clamp<Clock::duration>(Clock::now() - last_fill_, Clock::duration::zero(), buffer);
  const auto offset = std::chrono::duration_cast<std::chrono::microseconds>(since).count() *
                      shared::BuzzerSound::kSampleRate / 1'000'000;
  return last_fill_position_ + kBufferSamples + static_cast<std::uint64_t>(offset);
}

void WindowAudio::bell(double pitch_hz) {
  if (!available_ || (device_ == 0 && !open_device())) return;
  sdl().LockAudioDevice(device_);
  const std::uint64_t now = now_sample();
  // A bell is dropped when earlier beeps reach further than kMostBehind past now, so a burst of
  // bells doesn't ring on long after its cause.
  if (sound_.beeps_free_from() <= now + kMostBehind) sound_.bell(now, pitch_hz);
  sdl().UnlockAudioDevice(device_);
  last_sound_ = Clock::now();
}

void WindowAudio::tone_on(double pitch_hz) {
  if (!available_ || (device_ == 0 && !open_device())) return;
  sdl().LockAudioDevice(device_);
  sound_.tone_on(now_sample(), pitch_hz);
  sdl().UnlockAudioDevice(device_);
  last_sound_ = Clock::now();
}

void WindowAudio::tone_off() {
  if (device_ == 0) return;
  sdl().LockAudioDevice(device_);
  sound_.tone_off(now_sample());
  sdl().UnlockAudioDevice(device_);
  last_sound_ = Clock::now();
}

std::optional<WindowAudio::Clock::time_point> WindowAudio::settle() {
  if (device_ == 0) return std::nullopt;
  sdl().LockAudioDevice(device_);
  const bool idle = sound_.idle();
  sdl().UnlockAudioDevice(device_);
  const Clock::time_point now = Clock::now();
  // While anything sounds, the silence is counted afresh and the next look is a second away.
  if (!idle) {
    last_sound_ = now;
    return now + std::chrono::seconds(1);
  }
  if (now - last_sound_ >= kIdleClose) {
    close_device();
    return std::nullopt;
  }
  return last_sound_ + kIdleClose;
}

}  // namespace zorka::window
