#include "frontend/window/window_audio.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include <span>
#include "frontend/window/quiet_stderr.hpp"

namespace zorka::window {

WindowAudio::WindowAudio(bool muted) {
  if (muted) return;
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no audio at all: silence
  audio_initialised_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = shared::BuzzerSound::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &WindowAudio::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the device plays.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

WindowAudio::~WindowAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audio_initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowAudio::fill(void* self, Uint8* stream, int length) {
  auto& audio = *static_cast<WindowAudio*>(self);
  audio.last_fill_ = Clock::now();
  audio.last_fill_position_ = audio.sound_.position();
  std::array<std::int16_t, kBufferSamples> chunk{};
  auto left = static_cast<std::size_t>(length) / sizeof(std::int16_t);
  while (left > 0) {
    const std::size_t n = std::min(left, chunk.size());
    audio.sound_.render(std::span<std::int16_t>(chunk.data(), n));
    std::memcpy(stream, chunk.data(), n * sizeof(std::int16_t));
    stream += n * sizeof(std::int16_t);
    left -= n;
  }
}

std::uint64_t WindowAudio::now_sample() const {
  const auto buffer = std::chrono::microseconds(1'000'000LL * kBufferSamples / shared::BuzzerSound::kSampleRate);
  const auto since = std::clamp<Clock::duration>(Clock::now() - last_fill_, Clock::duration::zero(), buffer);
  const auto offset = std::chrono::duration_cast<std::chrono::microseconds>(since).count() *
                      shared::BuzzerSound::kSampleRate / 1'000'000;
  return last_fill_position_ + kBufferSamples + static_cast<std::uint64_t>(offset);
}

void WindowAudio::bell(double pitch_hz) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  sound_.bell(now_sample(), pitch_hz);
  SDL_UnlockAudioDevice(device_);
}

void WindowAudio::tone_on(double pitch_hz) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  sound_.tone_on(now_sample(), pitch_hz);
  SDL_UnlockAudioDevice(device_);
}

void WindowAudio::tone_off() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  sound_.tone_off(now_sample());
  SDL_UnlockAudioDevice(device_);
}

}  // namespace zorka::window
