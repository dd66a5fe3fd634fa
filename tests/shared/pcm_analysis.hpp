// Reading 16-bit mono PCM back as sounds: the runs of non-silent samples and
// the pitch of each, by its zero crossings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorka::test {

struct Sound {
  std::size_t start = 0;   // first sample
  std::size_t length = 0;  // samples
  double pitch_hz = 0.0;
};

// Sounds separated by at least `min_silence` silent samples. The pitch is
// counted from the sign changes over the sound's length.
inline std::vector<Sound> sounds_in(std::span<const std::int16_t> pcm, int sample_rate, std::size_t min_silence = 48) {
  std::vector<Sound> sounds;
  std::size_t i = 0;
  while (i < pcm.size()) {
    if (pcm[i] == 0) {
      ++i;
      continue;
    }
    Sound sound{i, 0, 0.0};
    std::size_t crossings = 0;
    std::size_t last_loud = i;
    int last_sign = pcm[i] > 0 ? 1 : -1;
    std::size_t j = i;
    for (; j < pcm.size() && j - last_loud <= min_silence; ++j) {
      if (pcm[j] == 0) continue;
      const int sign = pcm[j] > 0 ? 1 : -1;
      if (sign != last_sign) ++crossings;
      last_sign = sign;
      last_loud = j;
    }
    sound.length = last_loud + 1 - i;
    sound.pitch_hz = static_cast<double>(crossings) / 2.0 * sample_rate / static_cast<double>(sound.length);
    sounds.push_back(sound);
    i = last_loud + 1;
  }
  return sounds;
}

}  // namespace zorka::test
