// Printing from the viewer on a real CUPS print server, through the desktop host's
// printer. tests/cups/cups_print_test.sh starts a scheduler of its own whose backend
// "keyfox-test" appends every job to the file KEYFOX_CUPS_JOBS, or, while the file
// KEYFOX_CUPS_MEDIA_EMPTY exists, reports an empty paper tray and stops its queue.
// The CUPS client reaches that scheduler through CUPS_SERVER.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/headless/headless_host.h"
#include "platform/sdl/cups_printer.h"
#include "screens/file_viewer.h"
#include "shell/base/keyfox.h"
#include "shell/top/screen_table.h"
#include "support/screen_text.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::ReadFileBytes;

constexpr const char* kQueue = "keyfox-test";
// The scheduler works on its own time: a job or a state change may take this long.
constexpr auto kServerDeadline = std::chrono::seconds(60);
constexpr auto kServerPoll = std::chrono::milliseconds(50);

// The headless host with the desktop's printer: keys and time as the tests script them,
// print jobs to the default CUPS destination.
class CupsHost : public HeadlessHost {
 private:
  PrinterStatus PrintLine(std::string_view line) override { return printer_.PrintLine(line); }
  PrinterStatus SendPrintJob() override { return printer_.SendJob(); }
  void DiscardPrintJob() override { printer_.DiscardJob(); }

  CupsPrinter printer_;
};

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The file as the printer should get it: every line ended by CR LF.
std::string AsCrLfLines(const std::string& text) {
  std::string lines;
  for (const char ch : text) {
    if (ch == '\n') lines += '\r';
    lines += ch;
  }
  return lines;
}

bool ShowsPrinterMessage(const std::string& row) {
  return row.starts_with("Turn the printer on") || row.starts_with("Printer is out of paper") ||
         row.starts_with("No printer is set up");
}

// A CUPS command line; the test stops when it fails.
void Cups(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// What the client library reads of the default destination now.
PrinterStatus DefaultPrinterStatus() {
  CupsPrinter printer;
  const PrinterStatus status = printer.PrintLine("");
  printer.DiscardJob();
  return status;
}

template <typename Done>
bool WaitForServer(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kServerDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kServerPoll);
  }
  return true;
}

class CupsPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    if (jobs_.empty() || mediaEmpty_.empty() || Environment("CUPS_SERVER").empty())
      GTEST_SKIP() << "needs the print server of tests/cups/cups_print_test.sh";
    std::filesystem::remove(mediaEmpty_);
    std::filesystem::remove(jobs_);
    // A fresh queue for every test: CUPS keeps a printer's state reasons after its jobs.
    std::system((std::string("lpadmin -x ") + kQueue + " 2>/dev/null").c_str());
    Cups(std::string("lpadmin -p ") + kQueue + " -E -v keyfox-test:/ -m raw 2>/dev/null");
    Cups(std::string("lpadmin -d ") + kQueue);
  }

  // The viewer on the help file: P, Enter at the prompt, and Esc for a printer message,
  // should one come. Returns the screen row under the prompt, where a message stands.
  std::string PrintHelpFile() {
    CupsHost host;
    Keyfox k(host, KeyfoxTables());
    k.versionText = std::string(kVersionText);
    k.fileToView = std::string(kHelpFile);
    host.QueueKey(Key::Char('p'), 1);
    host.QueueKey(Key::Char(kEnterCode), 1);
    host.QueueKey(Key::Char(kEscCode), 2);
    RunViewer(k);
    return testing::RowText(k.screen, 19);
  }

  testing::TestFolder folder;
  std::filesystem::path jobs_ = Environment("KEYFOX_CUPS_JOBS");
  std::filesystem::path mediaEmpty_ = Environment("KEYFOX_CUPS_MEDIA_EMPTY");
};

TEST_F(CupsPrinting, TheHelpFileArrivesAsOneJobOfCrLfLines) {
  const std::string row = PrintHelpFile();
  EXPECT_FALSE(ShowsPrinterMessage(row)) << row;
  const std::string expected = AsCrLfLines(folder.Read("Keyfox.hlp"));
  ASSERT_TRUE(WaitForServer([&] { return ReadFileBytes(jobs_).size() >= expected.size(); }))
      << "the job did not arrive; it holds " << ReadFileBytes(jobs_).size() << " of "
      << expected.size() << " bytes";
  EXPECT_EQ(ReadFileBytes(jobs_), expected);
}

TEST_F(CupsPrinting, AStoppedPrinterIsNotReady) {
  Cups(std::string("cupsdisable ") + kQueue);
  EXPECT_EQ(PrintHelpFile().substr(0, 50), "Turn the printer on and press any key to continue.");
}

TEST_F(CupsPrinting, APrinterNotAcceptingJobsIsNotReady) {
  Cups(std::string("cupsreject ") + kQueue);
  EXPECT_EQ(PrintHelpFile().substr(0, 50), "Turn the printer on and press any key to continue.");
}

TEST_F(CupsPrinting, NoDefaultPrinterIsNoPrinterSetUp) {
  Cups(std::string("lpadmin -x ") + kQueue);
  EXPECT_EQ(DefaultPrinterStatus(), PrinterStatus::kNoPrinter);
  EXPECT_EQ(PrintHelpFile(),
            testing::Row("No printer is set up - set one up and press any key, or Esc to stop."));
}

TEST_F(CupsPrinting, AnEmptyPaperTrayIsOutOfPaperAtTheNextPrint) {
  std::ofstream(mediaEmpty_) << "empty\n";
  // This job goes out; the backend finds no paper and stops the queue.
  const std::string row = PrintHelpFile();
  EXPECT_FALSE(ShowsPrinterMessage(row)) << row;
  ASSERT_TRUE(WaitForServer([] { return DefaultPrinterStatus() == PrinterStatus::kOutOfPaper; }))
      << "the queue never reported an empty paper tray";
  EXPECT_EQ(PrintHelpFile().substr(0, 66),
            "Printer is out of paper - add paper and press any key to continue.");
}

// The scheduler held with SIGSTOP: it takes connections but answers nothing, as a print
// server that hangs does. Set going again however the test ends.
class StoppedServer {
 public:
  StoppedServer() : pid_(std::stoi(Environment("KEYFOX_CUPSD_PID"))) { ::kill(pid_, SIGSTOP); }
  ~StoppedServer() { ::kill(pid_, SIGCONT); }
  StoppedServer(const StoppedServer&) = delete;
  StoppedServer& operator=(const StoppedServer&) = delete;

 private:
  pid_t pid_;
};

// An answer in time: the server's time-out with a second to spare for the rest.
constexpr auto kAnswerDeadline = kPrintServerTimeout + std::chrono::seconds(1);

class StoppedServerPrinting : public CupsPrinting {
 protected:
  void SetUp() override {
    CupsPrinting::SetUp();
    if (IsSkipped()) return;
    if (Environment("KEYFOX_CUPSD_PID").empty()) GTEST_SKIP() << "needs the scheduler's process id";
  }
};

TEST_F(StoppedServerPrinting, PrintingGetsThePrinterMessageWithinTheTimeout) {
  const StoppedServer stopped;
  const auto start = std::chrono::steady_clock::now();
  const std::string row = PrintHelpFile();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(row.substr(0, 50), "Turn the printer on and press any key to continue.");
  EXPECT_LT(took, kAnswerDeadline);
}

TEST_F(StoppedServerPrinting, AJobTheServerDoesNotTakeFailsWithinTheTimeout) {
  CupsPrinter printer;
  ASSERT_EQ(printer.PrintLine("KEYFOX"), PrinterStatus::kReady);
  const StoppedServer stopped;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(printer.SendJob(), PrinterStatus::kOtherError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kAnswerDeadline);
}

TEST_F(StoppedServerPrinting, ACancelledRequestEndsAtOnce) {
  const StoppedServer stopped;
  CupsPrinter printer;
  CancelFlag cancel{false};
  const auto start = std::chrono::steady_clock::now();
  std::thread closing([&cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
  });
  EXPECT_EQ(printer.PrintLine("KEYFOX", cancel), PrinterStatus::kNotReady);
  closing.join();
  // libcups looks at the cancel flag between its waits, some of which last a second: well
  // before the time-out, in any case.
  EXPECT_LT(std::chrono::steady_clock::now() - start, kPrintServerTimeout / 2);
}

}  // namespace
}  // namespace keyfox
