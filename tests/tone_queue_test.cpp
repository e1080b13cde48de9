// The speaker's square waves: lengths, pitches, rests, order and limits.
#include "platform/tone_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

namespace vellamor {
namespace {

// Checks a queue that turns tones, each a frequency in Hz and a length in timer ticks, into signed
// 16-bit samples. The tests add tones, pull samples through Play and then look at exact values,
// count rising edges or read the queue's counters. Most use 8000 samples a second, where a 1000 Hz
// period is 8 whole samples and the results are exact. ToneSamples, which converts ticks to
// samples, is checked on its own with a table of lengths. The counters change as samples are
// pulled, so the order of Add, Play and the checks matters.
constexpr double kOneSecond = kTicksPerSecond;

std::vector<std::int16_t> Play(ToneQueue& queue, std::size_t count) {
  // The fill value is neither 0 nor plus or minus kToneAmplitude, so a sample that Fill leaves
  // unwritten can't pass for silence or for a wave.
  std::vector<std::int16_t> samples(count, 12345);
  queue.Fill(samples);
  return samples;
}

// Rising edges (low to high) in samples.
int RisingEdges(const std::vector<std::int16_t>& samples) {
  int edges = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // Both signs must be strict: a step from silence (0) to high is not an edge, so a tone's first
    // sample after a rest is not counted.
    if (samples[i - 1] < 0 && samples[i] > 0) ++edges;
  }
  return edges;
}

struct LengthCase {
  const char* what;
  double ticks;
  int sampleRate;
  std::int64_t samples;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LengthCase. A failure then shows the case's name.
void PrintTo(const LengthCase& c, std::ostream* out) {
  *out << c.what;
}

class ToneSamplesTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ToneSamplesTest, CountsTicksAsSamples) {
  EXPECT_EQ(ToneSamples(GetParam().ticks, GetParam().sampleRate), GetParam().samples);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The table follows 18.2 ticks a second: one tick at 18200 Hz is 1000 samples. Fractions are cut,
// not rounded, so 0.999 of a sample gives 0. Negative and NaN lengths give 0, and anything past an
// hour, infinity included, gives 3600 times the rate.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ToneSamplesTest,
    ::testing::Values(
        LengthCase{"one second", kOneSecond, 44100, 44100},
        LengthCase{"one second at 48 kHz", kOneSecond, 48000, 48000},
        LengthCase{"two seconds", 2 * kOneSecond, 8000, 16000},
        LengthCase{"one tick", 1, 18200, 1000}, LengthCase{"one tick at 182 Hz", 1, 182, 10},
        LengthCase{"one sample", kOneSecond / 8000, 8000, 1},
        LengthCase{"just under one sample", kOneSecond / 8000 * 0.999, 8000, 0},
        LengthCase{"less than one sample", 0.001, 8000, 0}, LengthCase{"zero", 0, 44100, 0},
        LengthCase{"negative", -5, 44100, 0}, LengthCase{"not a number", kNaN, 44100, 0},
        LengthCase{"an hour", 3600 * kOneSecond, 8000, 3600 * 8000},
        LengthCase{"a day is an hour", 86400 * kOneSecond, 8000, 3600 * 8000},
        LengthCase{"endless is an hour", kInfinity, 44100, std::int64_t{3600} * 44100}));

TEST(ToneQueue, ASquareWaveHasThePitchsPeriodAndTheAmplitude) {
  // 1000 Hz at 8000 samples a second: a period of 8 samples, exact in binary.
  ToneQueue queue(8000);
  queue.Add(1000, kOneSecond);
  const std::vector<std::int16_t> samples = Play(queue, 8000);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    ASSERT_TRUE(samples[i] == kToneAmplitude || samples[i] == -kToneAmplitude) << i;
    // Each sample must equal the one a period earlier. Together with the first eight values
    // checked below, this fixes all 8000 samples.
    if (i >= 8) {
      ASSERT_EQ(samples[i], samples[i - 8]) << i;
    }
  }
  // High for the first half of each period, from the first sample.
  EXPECT_EQ((std::vector<std::int16_t>(samples.begin(), samples.begin() + 8)),
            (std::vector<std::int16_t>{3000, 3000, 3000, -3000, -3000, -3000, -3000, 3000}));
  // The low-to-high step falls on the eighth sample of each period (index 7, 15, up to 7999), so
  // 8000 samples hold exactly 1000.
  EXPECT_EQ(RisingEdges(samples), 1000);
}

TEST(ToneQueue, A440HzToneRises440TimesASecond) {
  ToneQueue queue(44100);
  queue.Add(440, kOneSecond);
  const std::vector<std::int16_t> samples = Play(queue, 44100);
  // A period is 44100 / 440 = 100.23 samples, not a whole number, so an edge near the end may fall
  // just inside or outside the second.
  EXPECT_NEAR(RisingEdges(samples), 440, 1);
  EXPECT_EQ(samples.front(), kToneAmplitude);
}

TEST(ToneQueue, TonesPlayInOrderThenSilence) {
  ToneQueue queue(8000);
  queue.Add(1000, kOneSecond);  // 8000 samples, period 8
  queue.Add(2000, kOneSecond);  // 8000 samples, period 4
  EXPECT_EQ(queue.Waiting(), 2u);
  EXPECT_EQ(queue.SamplesWaiting(), 16000);
  // Asks for 4000 samples more than are queued, to see the tail filled with zeros.
  const std::vector<std::int16_t> samples = Play(queue, 20000);
  const std::vector<std::int16_t> first(samples.begin(), samples.begin() + 8000);
  const std::vector<std::int16_t> second(samples.begin() + 8000, samples.begin() + 16000);
  EXPECT_EQ(RisingEdges(first), 1000);
  // Cutting the samples at 8000 hides an edge that falls between the two slices, hence the
  // tolerance.
  EXPECT_NEAR(RisingEdges(second), 2000, 1);
  for (std::size_t i = 16000; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << i;
  EXPECT_EQ(queue.Waiting(), 0u);
}

TEST(ToneQueue, AToneLastsAcrossFills) {
  ToneQueue queue(8000);
  queue.Add(1000, kOneSecond);
  ToneQueue whole(8000);
  whole.Add(1000, kOneSecond);
  std::vector<std::int16_t> pieces;
  // Eight fills of 1000 use up the tone and the ninth lies wholly past its end, so the comparison
  // covers the silence too.
  for (int i = 0; i < 9; ++i) {
    const std::vector<std::int16_t> piece = Play(queue, 1000);
    pieces.insert(pieces.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(pieces, Play(whole, 9000));
}

class ToneQueueRestTest : public ::testing::TestWithParam<double> {};

TEST_P(ToneQueueRestTest, AFrequencyOutsideHearingIsARestOfItsLength) {
  ToneQueue queue(8000);
  queue.Add(GetParam(), kOneSecond);
  queue.Add(1000, kOneSecond);
  const std::vector<std::int16_t> samples = Play(queue, 16000);
  for (std::size_t i = 0; i < 8000; ++i) ASSERT_EQ(samples[i], 0) << i;
  // The next tone has to begin at exactly sample 8000: a rest takes up its full length and is not
  // skipped.
  EXPECT_EQ(samples[8000], kToneAmplitude);
  EXPECT_EQ(RisingEdges({samples.begin() + 8000, samples.end()}), 1000);
}

// 19.9 and 20000.5 lie just outside the range whose inclusive ends, 20 and 20000, are tested
// below.
INSTANTIATE_TEST_SUITE_P(Frequencies, ToneQueueRestTest,
                         ::testing::Values(0.0, 19.9, 20000.5, 32767.0, -440.0, kNaN, kInfinity));

TEST(ToneQueue, TheEdgesOfHearingAreHeard) {
  for (const double hz : {20.0, 20000.0}) {
    ToneQueue queue(44100);
    queue.Add(hz, kOneSecond);
    const std::vector<std::int16_t> samples = Play(queue, 44100);
    EXPECT_EQ(samples.front(), kToneAmplitude) << hz;
  }
}

TEST(ToneQueue, ANewToneAfterSilenceStartsAFreshPeriod) {
  ToneQueue queue(8000);
  // 439 = 54 * 8 + 7, one sample short of a whole period. Were the phase carried over, the next
  // tone would open with four high samples instead of three.
  queue.Add(1000, 1);  // 439 samples: ends part-way through a period
  Play(queue, 1000);
  queue.Add(1000, kOneSecond);
  const std::vector<std::int16_t> samples = Play(queue, 8);
  EXPECT_EQ(samples,
            (std::vector<std::int16_t>{3000, 3000, 3000, -3000, -3000, -3000, -3000, 3000}));
}

// An unusable length drops the tone, whereas an unusable frequency keeps it as a rest. At this
// rate 0.001 ticks is about 0.44 of a sample.
TEST(ToneQueue, TonesShorterThanASampleAreDropped) {
  ToneQueue queue(8000);
  queue.Add(440, 0);
  queue.Add(440, -1);
  queue.Add(440, 0.001);
  queue.Add(440, kNaN);
  EXPECT_EQ(queue.Waiting(), 0u);
  EXPECT_EQ(Play(queue, 4), (std::vector<std::int16_t>{0, 0, 0, 0}));
}

TEST(ToneQueue, AToneLastsAtMostAnHour) {
  ToneQueue queue(8000);
  queue.Add(440, 1e12);
  EXPECT_EQ(queue.SamplesWaiting(), 3600 * 8000);
}

TEST(ToneQueue, AtMost4096TonesWait) {
  ToneQueue queue(8000);
  for (int i = 0; i < 5000; ++i) queue.Add(440 + i, 1);  // 439 samples each
  EXPECT_EQ(queue.Waiting(), kMaxQueuedTones);
  // 879 samples. The third tone still counts as waiting while it plays, so only two places come
  // free.
  Play(queue, 439 * 2 + 1);  // two played, the third begun
  EXPECT_EQ(queue.Waiting(), kMaxQueuedTones - 2);
  // Two of these fill the free places and the third finds no room.
  for (int i = 0; i < 3; ++i) queue.Add(440, 1);
  EXPECT_EQ(queue.Waiting(), kMaxQueuedTones);
}

TEST(ToneQueue, TheBellIs800HzForAQuarterOfASecond) {
  ToneQueue queue(44100);
  queue.Add(kBellHz, kBellTicks);
  // The tolerance allows for a length cut down to whole samples.
  EXPECT_NEAR(static_cast<double>(queue.SamplesWaiting()), 11025, 1);
  const std::vector<std::int16_t> samples = Play(queue, 11025);
  EXPECT_NEAR(RisingEdges(samples), 200, 1);
}

TEST(ToneQueue, UsesTheRateTheDeviceGave) {
  ToneQueue queue(44100);
  // The rate is set before the tone is added. At the old rate the tone would be 44100 samples
  // long.
  queue.SetSampleRate(8000);
  EXPECT_EQ(queue.SampleRate(), 8000);
  queue.Add(1000, kOneSecond);
  EXPECT_EQ(queue.SamplesWaiting(), 8000);
  EXPECT_EQ(RisingEdges(Play(queue, 8000)), 1000);
}

}  // namespace
}  // namespace vellamor
