/*
 * Shows the error screens. HandlePrinterError prints a printer message over one row at the text
 * cursor, waits for a key and puts the cursor back, so the interrupted printing carries on.
 * HandleFatalError turns function-key trapping off and picks a memory screen, the missing-files
 * screen or the general screen by the code; each of these returns the Target the top loop runs
 * next. CommonFirstSteps runs first on every one of these paths. FailureReason, WorkFolderName and
 * ShowPlainFailure serve failures that are reported without an error code.
 */
#include "shell/base/error_handler.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "shell/base/credits.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

// The out-of-paper and no-printer codes get their own texts; any other code falls through to the
// turn-the-printer-on message.
std::string_view PrinterMessage(int code) {
  switch (code) {
    case error_code::kPrinterOutOfPaper:
      return "Printer is out of paper - add paper and press any key to continue.";
    // Without a printer every line would fail: the user must learn how to stop.
    case error_code::kNoPrinter:
      return "No printer is set up - set one up and press any key, or Esc to stop.";
    default: return "Turn the printer on and press any key to continue.";
  }
}

// Clears abortPrinting so that it can only be set by an Esc answered to this message. It also
// resets mode and colours (7 on 0), so the text is readable whatever the interrupted screen left
// behind.
void CommonFirstSteps(Keyfox& k) {
  k.abortPrinting = false;
  k.screen.SetMode(DisplayMode::kText);
  k.screen.Color(7, 0);
}

// Starts at column 1 of firstRow and ends every line but the last with a line end. For example,
// three lines from row 10 fill rows 10 to 12. Empty strings give blank rows, and an empty list
// prints nothing.
void PrintRows(Keyfox& k, int firstRow, std::initializer_list<std::string_view> lines) {
  k.screen.Locate(firstRow, 1);
  std::size_t left = lines.size();
  for (const auto line : lines) {
    // The last line keeps the cursor after it.
    if (--left == 0) {
      k.screen.Print(line);
    } else {
      k.screen.PrintLine(line);
    }
  }
}

// Both memory screens start at row 10, wait for any key and send the program back to start-up.
Target MemoryScreen(Keyfox& k, std::initializer_list<std::string_view> lines) {
  k.screen.Cls();
  PrintRows(k, 10, lines);
  WaitForKey(k);
  return Target::kStartUp;
}

// Returns kEnd, the only screen here that ends the program; the screen is cleared again so that
// nothing of it is left behind.
Target MissingFilesScreen(Keyfox& k) {
  k.screen.Cls();
  k.screen.SetMode(DisplayMode::kText);
  k.screen.Color(1, 3);
  k.screen.Cls();
  PrintRows(k, 10,
            {"All files for Keyfox must be in the same directory and that directory",
             "must be in path or you must move to that directory before running Keyfox.", "",
             "Please make the necessary corrections and re-run Keyfox.", "",
             "Thank You for trying Keyfox,", kSignOffLine, "",
             "                       Press any key to exit"});
  WaitForKey(k);
  k.screen.Cls();
  return Target::kEnd;
}

// Leads with the version line and ends with the contact lines from credits.h; any key returns to
// start-up.
Target GeneralErrorScreen(Keyfox& k) {
  k.screen.Cls();
  k.screen.Locate(1, 1);
  k.screen.Print("This is Keyfox version ");
  k.screen.PrintLine(k.versionText);
  // Required text, spelling included: "occurred" on the third line, "occured." on the sixth.
  for (const auto line :
       {"Make sure that you have the latest version of Keyfox.", "",
        "An error has occurred that shows that something in your system setup is not",
        "compatible with this program. Please write down any information about the",
        "error such as type of error, line number and address at which the error", "occured.", "",
        "Please mail that information to:"}) {
    k.screen.PrintLine(line);
  }
  for (const auto line : kContactLines) k.screen.PrintLine(line);
  k.screen.PrintLine("and I will do my best to correct the problem");
  k.screen.NewLine();
  k.screen.Print("Press any key to continue.");
  WaitForKey(k);
  return Target::kStartUp;
}

}  // namespace

void HandlePrinterError(Keyfox& k, int code) {
  CommonFirstSteps(k);
  Screen& screen = k.screen;
  // Row and column are saved before the message moves the cursor, so they can be restored after
  // the key.
  const int row = screen.CursorRow();
  const int col = screen.CursorCol();
  const std::string_view message = PrinterMessage(code);
  // Blanked to the end of its row, the message fills a row of its own: what an earlier,
  // longer message left there goes, and the screen does not scroll.
  std::string wholeRow(message);
  // Pads the message with spaces up to kScreenCols. For example, the 66-character out-of-paper
  // text gets kScreenCols - 66 spaces.
  wholeRow.resize(kScreenCols, ' ');
  screen.Print(wholeRow);
  // Puts the cursor just after the message text, for example at column 67 for the out-of-paper
  // text.
  screen.Locate(screen.CursorRow(), static_cast<int>(message.size()) + 1);
  GetKey(k);
  screen.Locate(row, col);
  // Only Esc sets the flag; any other key just lets printing go on.
  if (k.lastKey == Key::Char(kEscCode)) k.abortPrinting = true;
}

// Both file-name codes share the missing-files screen; every code not listed gets the general
// screen.
Target HandleFatalError(Keyfox& k, int code) {
  CommonFirstSteps(k);
  // What was running is abandoned; its function keys must not act on the error screen.
  FunctionKeysOff(k);
  // Required texts, spelling included ("occured").
  switch (code) {
    case error_code::kOutOfMemory:
      return MemoryScreen(
          k, {"An error has occured that indicates that there is not enough memory.",
              "Try using upper memory to load most files.", "Press any key to continue."});
    case error_code::kOutOfStringSpace:
      return MemoryScreen(
          k, {"An error has occured that indicates that you are out of string space.",
              "If you re-run Keyfox, it should clear the problem if not, try rebooting.",
              "See Keyfox.doc for information on who to contact for updated version.",
              "Press any key to continue."});
    case error_code::kBadFileName:
    case error_code::kFileNotFound: return MissingFilesScreen(k);
    default: return GeneralErrorScreen(k);
  }
}

}  // namespace keyfox

namespace keyfox {

// A nonzero system error number is preferred and turned into text by std::strerror; zero falls
// back to what().
std::string FailureReason(const RunTimeError& error) {
  return error.systemError() != 0 ? std::strerror(error.systemError()) : error.what();
}

std::string WorkFolderName() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  // The error_code overload of current_path does not throw; when it fails, a fixed description is
  // returned instead of a path.
  return error ? std::string("(the current folder)") : folder.string();
}

// Unlike the fatal screens, this returns no Target: the caller decides where the program goes
// after the key.
void ShowPlainFailure(Keyfox& k, std::span<const std::string> lines, std::string_view prompt) {
  CommonFirstSteps(k);
  FunctionKeysOff(k);
  k.screen.Cls();
  k.screen.Locate(10, 1);
  for (const std::string& line : lines) k.screen.PrintLine(line);
  k.screen.NewLine();
  k.screen.Print(prompt);
  WaitForKey(k);
}

}  // namespace keyfox
