// How the desktop printer reads a CUPS destination's state.

#include <gtest/gtest.h>

#include "platform/sdl/cups_printer.h"

namespace keyfox {
namespace {

// The three strings a CUPS destination reports for its state, whether it accepts jobs and its
// state reasons, with the status they should give.
struct StateCase {
  const char* state;
  const char* accepting;
  const char* reasons;
  PrinterStatus expected;
};

// Any media-empty or media-needed reason, even with a -warning suffix, gives out of paper whatever
// the state. Otherwise state 5 or not accepting gives not ready, and other reasons such as a jam
// count only through that state. Empty fields read as ready.
TEST(CupsPrinterState, StateAndReasonsMapToThePrinterMessages) {
  const StateCase cases[] = {
      {"3", "true", "none", PrinterStatus::kReady},
      {"4", "true", "", PrinterStatus::kReady},
      {"", "", "", PrinterStatus::kReady},  // nothing reported
      {"5", "true", "paused", PrinterStatus::kNotReady},
      {"3", "false", "none", PrinterStatus::kNotReady},
      {"5", "true", "media-empty-error", PrinterStatus::kOutOfPaper},
      {"5", "true", "paused,media-empty-error", PrinterStatus::kOutOfPaper},
      {"3", "true", "media-needed", PrinterStatus::kOutOfPaper},
      {"4", "true", "toner-low-warning,media-needed-warning", PrinterStatus::kOutOfPaper},
      {"5", "false", "media-empty", PrinterStatus::kOutOfPaper},
      {"3", "true", "media-jam-error", PrinterStatus::kReady},
      {"5", "true", "media-jam-error", PrinterStatus::kNotReady},
      {"3", "true", "toner-empty-error", PrinterStatus::kReady},
  };
  // A failing case prints its three inputs.
  for (const StateCase& c : cases) {
    EXPECT_EQ(PrinterStatusOf(c.state, c.accepting, c.reasons), c.expected)
        << c.state << " " << c.accepting << " " << c.reasons;
  }
}

}  // namespace
}  // namespace keyfox
