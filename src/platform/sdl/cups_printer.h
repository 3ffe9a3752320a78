#pragma once
// The printer on the desktop: the lines of one print job are collected and handed to the
// default CUPS destination as one plain-text document, each line ended by CR LF as the
// PC's parallel printer got them.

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
PrinterStatus PrinterStatusOf(std::string_view state, std::string_view acceptingJobs, std::string_view stateReasons);

class CupsPrinter {
 public:
  // Takes one line for the current job. The default destination and its state are looked
  // up at the first line of every job, and again at the next line after a refused one: no
  // default destination means that no printer is set up.
  PrinterStatus PrintLine(std::string_view line);
  // Sends the job; kOtherError when CUPS does not take it (the reason goes to standard
  // error as well). An empty job sends nothing.
  PrinterStatus SendJob();
  // Drops the lines taken for the current job.
  void DiscardJob();

 private:
  std::string job_;
  bool destinationChecked_ = false;
  PrinterStatus status_ = PrinterStatus::kNotReady;
};

}  // namespace keyfox
