#include "platform/headless/headless_host.h"

#include <gtest/gtest.h>

namespace keyfox {
namespace {

TEST(HeadlessHost, EachSoundStartsWhereThePreviousEnds) {
  HeadlessHost host;
  host.PlayTone(1100, 0.5);
  host.PlaySilence(1.25);
  host.PlayTone(700, 2);
  const auto& sounds = host.Sounds();
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_DOUBLE_EQ(sounds[0].startTicks, 0);
  EXPECT_DOUBLE_EQ(sounds[1].startTicks, 0.5);
  EXPECT_DOUBLE_EQ(sounds[2].startTicks, 1.75);
  EXPECT_TRUE(sounds[2].isTone);
  EXPECT_EQ(sounds[2].hz, 700);
  EXPECT_FALSE(sounds[1].isTone);
  // The call returns as its own sound starts: the clock stands at that start.
  EXPECT_DOUBLE_EQ(host.NowTicks(), 1.75);
}

TEST(HeadlessHost, ARequestAfterTheQueueRanDryStartsNow) {
  HeadlessHost host;
  host.PlayTone(1000, 1);
  host.Wait(1);  // a second is 18.2 ticks
  while (host.TimeLeftToPass()) host.Idle();
  host.PlaySilence(1);
  EXPECT_NEAR(host.Sounds().back().startTicks, 18.2, 1e-9);
}

TEST(HeadlessHost, KeysBecomeAvailableInTimeOrder) {
  HeadlessHost host;
  host.QueueKey(Key::Char('a'), 0.01);
  host.QueueKey(Key::Char('b'));
  EXPECT_EQ(host.TakeKey(), Key::Char('b'));
  EXPECT_EQ(host.TakeKey(), std::nullopt);
  EXPECT_TRUE(host.TimeLeftToPass());
  host.Idle();
  EXPECT_TRUE(host.KeyReady());
  EXPECT_EQ(host.TakeKey(), Key::Char('a'));
}

// Idling runs the clock straight to the next key, or to the end of the wait, yet it stands
// exactly where the same millisecond steps taken one at a time put it: the times recorded
// after a wait of any length are the same numbers as after a short one.
TEST(HeadlessHost, IdleGoesToWhatIsDueInOneCallByMillisecondSteps) {
  struct Case {
    double keyAfterSeconds;  // negative: no key, only the wait
    double waitSeconds;
  };
  const Case cases[] = {{0.01, 0}, {0.0105, 0}, {-1, 2.5}, {0.5, 3}, {-1, 86400}};
  constexpr double kStep = kTicksPerSecond / 1000;
  for (const Case& c : cases) {
    HeadlessHost host;
    if (c.keyAfterSeconds >= 0) host.QueueKey(Key::Char('a'), c.keyAfterSeconds);
    host.Wait(c.waitSeconds);
    host.Idle();
    // Where idling a millisecond a call would have put the clock.
    const double due =
        (c.keyAfterSeconds >= 0 ? c.keyAfterSeconds : c.waitSeconds) * kTicksPerSecond;
    double stepped = 0;
    do {
      stepped += kStep;
    } while (due > stepped + 1e-9);
    EXPECT_EQ(host.NowTicks(), stepped) << c.keyAfterSeconds << " " << c.waitSeconds;
    EXPECT_NEAR(host.NowTicks(), due, kStep);
    EXPECT_EQ(host.KeyReady(), c.keyAfterSeconds >= 0);
    if (c.keyAfterSeconds < 0) {
      EXPECT_FALSE(host.TimeLeftToPass());  // the wait is over
    }
  }
}

TEST(HeadlessHost, IdleWithNothingToWaitForHandsOver) {
  HeadlessHost host;
  EXPECT_THROW(host.Idle(), OutOfInput);
  int handovers = 0;
  host.SetOnStarved([&] { ++handovers; });
  host.Idle();
  EXPECT_EQ(handovers, 1);
}

TEST(HeadlessHost, ClockStartsOnTheSeventhOfMarch1996AndRunsWithTheTicks) {
  HeadlessHost host;
  ClockReading now = host.Now();
  EXPECT_EQ(now.year, 1996);
  EXPECT_EQ(now.month, 3);
  EXPECT_EQ(now.day, 7);
  EXPECT_DOUBLE_EQ(now.secondsSinceMidnight, 50700.0);  // 14:05:00
  // 18.2 ticks of tone, then the one-tick silence starts when they have passed: 1 s later.
  host.PlayTone(1000, 18.2);
  host.PlaySilence(1);
  EXPECT_NEAR(host.Now().secondsSinceMidnight, 50701.0, 1e-9);
}

TEST(HeadlessHost, MidnightTurnsTheDate) {
  HeadlessHost host;
  host.SetDate(1999, 12, 31);
  host.SetTimeOfDay(86399.5);
  host.PlayTone(1000, 18.2);
  host.PlaySilence(1);
  const ClockReading now = host.Now();
  EXPECT_EQ(now.year, 2000);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_NEAR(now.secondsSinceMidnight, 0.5, 1e-9);
}

TEST(HeadlessHost, PrinterTakesLinesOnlyWhenReadyAndPrintsThemWhenTheJobIsSent) {
  HeadlessHost host;
  PrintJob job(host);
  EXPECT_EQ(job.PrintLine("one"), PrinterStatus::kReady);
  host.SetPrinterStatus(PrinterStatus::kOutOfPaper);
  EXPECT_EQ(job.PrintLine("two"), PrinterStatus::kOutOfPaper);
  host.SetPrinterStatus(PrinterStatus::kNotReady);
  EXPECT_EQ(job.PrintLine("three"), PrinterStatus::kNotReady);
  host.SetPrinterStatus(PrinterStatus::kReady);
  EXPECT_EQ(job.PrintLine("four"), PrinterStatus::kReady);
  EXPECT_TRUE(host.TakePrintout().empty()) << "nothing goes out before the job is sent";
  EXPECT_EQ(job.Send(), PrinterStatus::kReady);
  EXPECT_EQ(host.TakePrintout(), (std::vector<std::string>{"one", "four"}));
  EXPECT_TRUE(host.TakePrintout().empty());
  EXPECT_EQ(host.PrintJobsSent(), 1);
}

TEST(HeadlessHost, AFaultyPrinterRefusesLinesAndJobs) {
  HeadlessHost host;
  PrintJob job(host);
  ASSERT_EQ(job.PrintLine("one"), PrinterStatus::kReady);
  host.SetPrinterStatus(PrinterStatus::kOtherError);
  EXPECT_EQ(job.PrintLine("two"), PrinterStatus::kOtherError);
  EXPECT_EQ(job.Send(), PrinterStatus::kOtherError);
  EXPECT_TRUE(host.TakePrintout().empty());
  EXPECT_EQ(host.PrintJobsSent(), 0);
}

TEST(HeadlessHost, FreeTextMemoryIsTheBudgetUntilATestSetsIt) {
  HeadlessHost host;
  EXPECT_EQ(host.FreeTextMemory(), kTextMemoryBudgetBytes);
  host.SetFreeTextMemory(2999);
  EXPECT_EQ(host.FreeTextMemory(), 2999);
}

}  // namespace
}  // namespace keyfox
