// The speaker's tones as samples: square waves played one after another.
//
// A tone lasts durationTicks of the timer's 18.2 ticks a second, at most an hour; one
// shorter than a sample is dropped, and at most 4096 wait at once (more are dropped).
// A frequency outside hearing (below 20 Hz or above 20 kHz) is a rest of the same
// length. The wave swings between +3000 and -3000, high for the first half of each
// period; once the queue has run dry the next tone starts a fresh period. The queue
// does no locking: whoever shares it with an audio thread guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

namespace vellamor {

inline constexpr double kTicksPerSecond = 18.2;
// The bell: 800 Hz for a quarter of a second.
inline constexpr double kBellHz = 800.0;
inline constexpr double kBellTicks = 0.25 * kTicksPerSecond;
inline constexpr std::int16_t kToneAmplitude = 3000;
inline constexpr std::size_t kMaxQueuedTones = 4096;

// The number of samples a tone of durationTicks lasts at sampleRate, at most an hour's;
// 0 when that is not at least one (zero, negative or not a number).
std::int64_t ToneSamples(double durationTicks, int sampleRate);

class ToneQueue {
 public:
  explicit ToneQueue(int sampleRate) : sampleRate_(sampleRate) {}

  int SampleRate() const { return sampleRate_; }
  // For the rate the audio device gave; set before the first tone.
  void SetSampleRate(int sampleRate) { sampleRate_ = sampleRate; }

  // Queues a tone after those waiting (see the top of this file for what is dropped).
  void Add(double frequencyHz, double durationTicks);
  // The tones waiting, the one playing included.
  std::size_t Waiting() const { return notes_.size(); }
  // The samples still to come from the tones waiting.
  std::int64_t SamplesWaiting() const;

  // Writes the next samples of the tones, silence once none is left.
  void Fill(std::span<std::int16_t> out);

 private:
  struct Note {
    double frequencyHz = 0;
    std::int64_t samplesLeft = 0;
  };
  std::deque<Note> notes_;
  double phase_ = 0;  // fraction of the current wave period
  int sampleRate_;
};

}  // namespace vellamor
