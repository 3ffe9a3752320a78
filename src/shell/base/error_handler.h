#pragma once
// The one error handler: a screen chosen by the error code, then the interrupted work
// goes on (printer codes), the program starts over, or it ends (missing files).

#include <span>
#include <string>
#include <string_view>

#include "shell/base/jumps.h"

namespace keyfox {

struct Keyfox;

// For codes 25, 27 and 68 (no printer set up): shows the printer message, waits for a key
// (Esc sets the abort flag) and returns, so that the printing goes on with its next line.
// Each message stands where the text cursor puts it, with the rest of its row blanked,
// and the cursor goes back to where it was: repeated messages overwrite each other on
// one row instead of running down the screen.
void HandlePrinterError(Keyfox& k, int code);

class RunTimeError;

// For every other code: shows its screen, waits for a key and says where the program
// goes next: start-up again, or its end.
Target HandleFatalError(Keyfox& k, int code);

}  // namespace keyfox

namespace keyfox {

// What went wrong in the system's own words (its strerror text) when the system said so,
// otherwise the failure's own description.
std::string FailureReason(const RunTimeError& error);

// The folder Keyfox works in, as the user knows it (its full path).
std::string WorkFolderName();

// A failure said in plain words, for the failures the error screens would only hide: light
// grey on black, the lines from row 10, then the prompt with the cursor after it, and a key.
void ShowPlainFailure(Keyfox& k, std::span<const std::string> lines, std::string_view prompt);

}  // namespace keyfox
