// A print job: lines go out together when it is sent, long lines are broken at 80
// characters, and a job left by a jump sends nothing.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/host.h"

namespace keyfox {
namespace {

struct JumpOut {};

TEST(PrintJob, AJumpOutOfPrintingSendsNothingAndLeavesNothingForTheNextJob) {
  HeadlessHost host;
  try {
    PrintJob job(host);
    ASSERT_EQ(job.PrintLine("first job, line 1"), PrinterStatus::kReady);
    ASSERT_EQ(job.PrintLine("first job, line 2"), PrinterStatus::kReady);
    throw JumpOut{};
  } catch (const JumpOut&) {
  }
  EXPECT_TRUE(host.TakePrintout().empty());
  EXPECT_EQ(host.PrintJobsSent(), 0);

  PrintJob next(host);
  ASSERT_EQ(next.PrintLine("second job"), PrinterStatus::kReady);
  ASSERT_EQ(next.Send(), PrinterStatus::kReady);
  EXPECT_EQ(host.TakePrintout(), std::vector<std::string>{"second job"});
}

TEST(PrintJob, PrintingStoppedOnPurposeSendsWhatWasPrintedSoFar) {
  // The printing loop stops after a refused line (Esc at the printer message) and
  // sends the job: the lines before the refused one go out, the refused one does not.
  HeadlessHost host;
  {
    PrintJob job(host);
    ASSERT_EQ(job.PrintLine("line 1"), PrinterStatus::kReady);
    host.SetPrinterStatus(PrinterStatus::kNotReady);
    ASSERT_EQ(job.PrintLine("line 2"), PrinterStatus::kNotReady);
    EXPECT_EQ(job.Send(), PrinterStatus::kReady);
  }
  EXPECT_EQ(host.TakePrintout(), std::vector<std::string>{"line 1"});
  EXPECT_EQ(host.PrintJobsSent(), 1);
}

TEST(PrintJob, AJobEndedWithoutSendingSendsNothing) {
  HeadlessHost host;
  { PrintJob(host).PrintLine("forgotten"); }
  PrintJob next(host);
  next.PrintLine("next");
  next.Send();
  EXPECT_EQ(host.TakePrintout(), std::vector<std::string>{"next"});
}

TEST(PrintJob, LinesPrintedAfterSendingFormTheNextJob) {
  HeadlessHost host;
  PrintJob job(host);
  job.PrintLine("one");
  job.Send();
  job.PrintLine("two");
  job.Send();
  EXPECT_EQ(host.PrintJobsSent(), 2);
  EXPECT_EQ(host.TakePrintout(), (std::vector<std::string>{"one", "two"}));
}

TEST(PrintJob, LongLinesAreBrokenAfterEvery80thCharacter) {
  struct BreakCase {
    std::size_t length;
    std::vector<std::size_t> printed;  // lengths of the printed lines
  };
  const BreakCase cases[] = {{0, {0}}, {79, {79}}, {80, {80}}, {81, {80, 1}}, {170, {80, 80, 10}}};
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.length);
    HeadlessHost host;
    std::string line;
    for (std::size_t i = 0; i < c.length; ++i) line.push_back(static_cast<char>('a' + i % 26));
    PrintJob job(host);
    ASSERT_EQ(job.PrintLine(line), PrinterStatus::kReady);
    job.Send();
    const std::vector<std::string> printout = host.TakePrintout();
    ASSERT_EQ(printout.size(), c.printed.size());
    std::string joined;
    for (std::size_t i = 0; i < printout.size(); ++i) {
      EXPECT_EQ(printout[i].size(), c.printed[i]);
      joined += printout[i];
    }
    EXPECT_EQ(joined, line);
  }
}

// A printer that takes a number of printed lines and refuses every one after them.
class TiringPrinterHost final : public Host {
 public:
  explicit TiringPrinterHost(int linesTaken) : linesLeft_(linesTaken) {}
  std::vector<std::string> taken;

  void AttachScreen(const Screen&) override {}
  std::optional<Key> TakeKey() override { return std::nullopt; }
  void Idle() override {}
  void PlayTone(double, double) override {}
  void PlaySilence(double) override {}
  ClockReading Now() override { return {}; }
  std::int64_t FreeTextMemory() override { return 0; }

 private:
  PrinterStatus PrintLine(std::string_view line) override {
    if (linesLeft_ == 0) return PrinterStatus::kOutOfPaper;
    --linesLeft_;
    taken.emplace_back(line);
    return PrinterStatus::kReady;
  }
  PrinterStatus SendPrintJob() override { return PrinterStatus::kReady; }
  void DiscardPrintJob() override {}
  int linesLeft_;
};

TEST(PrintJob, ARefusedPieceOfALongLineEndsThatLine) {
  TiringPrinterHost host(1);
  PrintJob job(host);
  EXPECT_EQ(job.PrintLine(std::string(200, 'x')), PrinterStatus::kOutOfPaper);
  ASSERT_EQ(host.taken.size(), 1u);
  EXPECT_EQ(host.taken[0], std::string(80, 'x'));
}

}  // namespace
}  // namespace keyfox
