/*
 * Turns queued tones into square-wave samples. Add fixes a tone's length in samples at the current
 * rate, and Fill uses them up from the front, carrying the wave's phase from one call to the next.
 */
#include "platform/tone_queue.h"

#include <algorithm>
#include <cmath>

namespace vellamor {

std::int64_t ToneSamples(double durationTicks, int sampleRate) {
  // Written as a negation so that NaN gives 0 too.
  if (!(durationTicks > 0)) return 0;
  const double samples = durationTicks / kTicksPerSecond * sampleRate;
  if (!(samples >= 1)) return 0;
  // Capped before the cast, as an infinite length would not fit. The bell's 4.55 ticks at 44100 Hz
  // give 11025 samples.
  return static_cast<std::int64_t>(std::min(samples, 3600.0 * sampleRate));
}

void ToneQueue::Add(double frequencyHz, double durationTicks) {
  const std::int64_t samples = ToneSamples(durationTicks, sampleRate_);
  if (samples > 0 && notes_.size() < kMaxQueuedTones) notes_.push_back({frequencyHz, samples});
}

std::int64_t ToneQueue::SamplesWaiting() const {
  std::int64_t samples = 0;
  for (const Note& note : notes_) samples += note.samplesLeft;
  return samples;
}

void ToneQueue::Fill(std::span<std::int16_t> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    while (!notes_.empty() && notes_.front().samplesLeft <= 0) notes_.pop_front();
    if (notes_.empty()) {
      std::fill(out.begin() + static_cast<std::ptrdiff_t>(i), out.end(), std::int16_t{0});
      phase_ = 0;
      return;
    }
    Note& note = notes_.front();
    --note.samplesLeft;
    // A rest uses up its samples but leaves phase_ where it was.
    if (!(note.frequencyHz >= 20.0 && note.frequencyHz <= 20000.0)) {
      out[i] = 0;
      continue;
    }
    phase_ += note.frequencyHz / sampleRate_;
    phase_ -= std::floor(phase_);
    out[i] = phase_ < 0.5 ? kToneAmplitude : static_cast<std::int16_t>(-kToneAmplitude);
  }
}

}  // namespace vellamor
