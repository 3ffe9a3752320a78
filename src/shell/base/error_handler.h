#pragma once
// The one error handler: a screen chosen by the error code, then the interrupted work
// goes on (printer codes), the program starts over, or it ends (missing files).

#include "shell/base/jumps.h"

namespace keyfox {

struct Keyfox;

// For codes 25, 27 and 68 (no printer set up): shows the printer message, waits for a key
// (Esc sets the abort flag) and returns, so that the printing goes on with its next line.
// Each message stands where the text cursor puts it, with the rest of its row blanked,
// and the cursor goes back to where it was: repeated messages overwrite each other on
// one row instead of running down the screen.
void HandlePrinterError(Keyfox& k, int code);

// For every other code: shows its screen, waits for a key and says where the program
// goes next: start-up again, or its end.
Target HandleFatalError(Keyfox& k, int code);

}  // namespace keyfox
