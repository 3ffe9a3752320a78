// The heard clock from the sound server's timing reports: where a report puts what is
// heard, whether the clock runs on from it, and how far; how a running clock follows
// reports; how old a report is; and which of the server's words that the stream ran out
// mean that it did.

#include "platform/sdl/pulse_output.h"

#include <gtest/gtest.h>
#include <pulse/timeval.h>

#include <cstdint>
#include <string>

namespace keyfox {
namespace {

constexpr int kRate = 48000;
constexpr std::int64_t kBytesPerFrame = sizeof(float);

struct Report {
  std::int64_t readFrame;
  std::int64_t writeFrame;
  pa_usec_t sinkUsec;
  pa_usec_t transportUsec;
  bool playing;
};

pa_timing_info TimingOf(const Report& report) {
  pa_timing_info timing{};
  timing.read_index = report.readFrame * kBytesPerFrame;
  timing.write_index = report.writeFrame * kBytesPerFrame;
  timing.sink_usec = report.sinkUsec;
  timing.transport_usec = report.transportUsec;
  timing.playing = report.playing ? 1 : 0;
  timing.synchronized_clocks = 1;
  return timing;
}

struct HeardCase {
  std::string what;
  Report report;
  pa_usec_t ageUsec;
  std::int64_t timelineOffset;
  std::int64_t writtenEnd;
  HeardReport expected;
};

TEST(HeardFromReportTest, PlacesWhatIsHeardByTheSinkLatencyAndTheReportsAge) {
  const HeardCase cases[] = {
      // 10 ms (480 frames) still in the sink; the report is 2 ms (96 frames) old.
      {"playing", {48000, 52800, 10000, 100, true}, 2000, 0, 60000, {47616, true, 60000}},
      // The request waited 9 ms in a busy server, but the answer is only 0.1 ms old:
      // the waiting must not move the clock on.
      {"a request held up in the server",
       {48000, 52800, 10000, 9000, true},
       100,
       0,
       60000,
       {47524, true, 60000}},
      // Timeline sample 0 is stream frame 1000.
      {"after a start from dry",
       {48000, 52800, 0, 100, true},
       0,
       1000,
       60000,
       {47000, true, 60000}},
      // Not yet played (the server waits for more, or is about to start): the clock stands,
      // and nothing the server did not have yet counts.
      {"stopped with sound still to play",
       {48000, 52800, 10000, 100, false},
       2000,
       0,
       60000,
       {47520, false, 52800}},
      // Ran dry: the sink still plays out its latency's worth, up to what the server had.
      {"ran dry", {52800, 52800, 10000, 100, false}, 2000, 0, 60000, {52416, true, 52800}},
  };
  for (const HeardCase& c : cases) {
    SCOPED_TRACE(c.what);
    const HeardReport heard =
        HeardFromReport(TimingOf(c.report), c.ageUsec, kRate, c.timelineOffset, c.writtenEnd);
    EXPECT_EQ(heard.sample, c.expected.sample);
    EXPECT_EQ(heard.advancing, c.expected.advancing);
    EXPECT_EQ(heard.limit, c.expected.limit);
  }
}

struct SteadyCase {
  std::string what;
  std::int64_t predicted;
  std::int64_t reported;
  std::int64_t expected;
};

TEST(SteadyHeardSampleTest, ARunningClockMovesByLittleAtATimeUnlessTheReportIsFarOff) {
  // At 48 kHz a step is 24 samples (0.5 ms), a jump beyond 1920 (40 ms).
  const SteadyCase cases[] = {
      {"agrees", 48000, 48000, 48000},
      {"a little ahead", 48000, 48010, 48010},
      {"a little behind", 48000, 47990, 47990},
      // A server held up 16 ms reports its sink empty and its read position behind.
      {"a held-up report behind", 48000, 48000 - 768, 48000 - 24},
      {"ahead by more than a step", 48000, 48000 + 768, 48000 + 24},
      {"just within a jump", 48000, 48000 + 1920, 48000 + 24},
      {"far off: taken as it is", 48000, 48000 + 1921, 48000 + 1921},
      {"far behind: taken as it is", 48000, 48000 - 4800, 48000 - 4800},
  };
  for (const SteadyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SteadyHeardSample(c.predicted, c.reported, kRate), c.expected);
  }
}

pa_timing_info StampedSecondsAgo(double seconds) {
  pa_timing_info timing{};
  pa_gettimeofday(&timing.timestamp);
  if (seconds >= 0) {
    pa_timeval_sub(&timing.timestamp, static_cast<pa_usec_t>(seconds * 1e6));
  } else {
    pa_timeval_add(&timing.timestamp, static_cast<pa_usec_t>(-seconds * 1e6));
  }
  return timing;
}

TEST(ReportAgeTest, IsTheTimeSinceTheServersTimestamp) {
  const pa_usec_t age = ReportAge(StampedSecondsAgo(0.005));
  EXPECT_GE(age, 5000u);
  EXPECT_LT(age, 5000u + 500000u);  // however slowly the test runs, well under a report's limit
}

TEST(ReportAgeTest, AReportFromBeforeTheClockWasSetHasNoAge) {
  // The wall clock set back or forward between the report and its reading.
  for (const double seconds : {3600.0, -3600.0, 2 * kLongestReportAgeSeconds}) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(ReportAge(StampedSecondsAgo(seconds)), 0u);
  }
}

TEST(UnderflowMeansRanDryTest, OnlyAnUnderflowAtTheEndOfWhatWasWrittenStopsTheStream) {
  // A run ended at frame 872224; a sound started the stream again there with a lead of 96
  // frames of silence, and 200 ms of the sound are written behind it.
  constexpr std::int64_t kRunBeforeEnd = 872224;
  constexpr std::int64_t kLeadEnd = kRunBeforeEnd + 96;
  constexpr std::int64_t kWrittenEnd = kLeadEnd + 9600;
  const struct {
    std::string what;
    std::int64_t underflowFrame;
    bool ranDry;
  } cases[] = {
      {"everything written was played", kWrittenEnd, true},
      {"the server does not say where", -1, true},
      // The word about the old end arrives after the new sound was written.
      {"the end of the run before", kRunBeforeEnd, false},
      // Under load the server played out the lead before the sound behind it came in;
      // the sound plays as soon as it arrives.
      {"the lead of silence", kLeadEnd, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t index = c.underflowFrame < 0 ? -1 : c.underflowFrame * kBytesPerFrame;
    EXPECT_EQ(UnderflowMeansRanDry(index, kWrittenEnd * kBytesPerFrame), c.ranDry);
  }
}

}  // namespace
}  // namespace keyfox
