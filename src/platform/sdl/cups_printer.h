#pragma once
// The printer on the desktop: the lines of one print job are collected and handed to the
// default CUPS destination as one plain-text document, each line ended by CR LF as the
// PC's parallel printer got them. Every wait for the print server ends after a few
// seconds, or sooner when the caller cancels it, so a server that does not answer cannot
// hold the program.

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace keyfox {

// One line as the job carries it: followed by CR LF.
std::string PrintJobLine(std::string_view line);

// What a destination's attributes say about printing on it now: media empty or needed
// among the state reasons is out of paper; a printer that is stopped ("printer-state" 5)
// or not accepting jobs is not ready. An attribute the destination did not report is
// passed as empty and counts as fine.
PrinterStatus PrinterStatusOf(std::string_view state, std::string_view acceptingJobs,
                              std::string_view stateReasons);

// The longest the print server may take to answer one request.
inline constexpr std::chrono::milliseconds kPrintServerTimeout{3000};

// Set from another thread to give up the current request to the print server at once.
using CancelFlag = std::atomic<bool>;

class CupsPrinter {
 public:
  // Whether the next line first asks the print server about the destination.
  bool AsksServerAtNextLine() const { return !destinationChecked_; }
  // Takes one line for the current job. The default destination and its state are looked
  // up at the first line of every job, and again at the next line after a refused one: no
  // default destination means that no printer is set up; a server that does not answer in
  // time is a printer that is not ready.
  PrinterStatus PrintLine(std::string_view line, const CancelFlag& cancel);
  PrinterStatus PrintLine(std::string_view line) { return PrintLine(line, CancelFlag{false}); }
  // Sends the job in blocks; kOtherError when CUPS does not take it in time (the reason
  // goes to standard error as well). An empty job sends nothing.
  PrinterStatus SendJob(const CancelFlag& cancel);
  PrinterStatus SendJob() { return SendJob(CancelFlag{false}); }
  // Drops the lines taken for the current job.
  void DiscardJob();

 private:
  std::string job_;
  bool destinationChecked_ = false;
  PrinterStatus status_ = PrinterStatus::kNotReady;
};

}  // namespace keyfox
