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

class CupsPrinter {
 public:
  // Takes one line for the current job. A printer counts as not ready when CUPS has no
  // default destination (looked up at the first line of every job).
  PrinterStatus PrintLine(std::string_view line);
  // Sends the job; kOtherError when CUPS does not take it (the reason goes to standard
  // error as well). An empty job sends nothing.
  PrinterStatus SendJob();
  // Drops the lines taken for the current job.
  void DiscardJob();

 private:
  std::string job_;
  bool destinationChecked_ = false;
  bool ready_ = false;
};

}  // namespace keyfox
