/*
 * Tests the fatal and printer error handlers against a headless host. Each case queues the key the
 * handler waits for, then calls it and reads back the screen rows, colours, cursor, key-trap
 * state, the abortPrinting flag or the jump target returned. SetUp gives a cleared screen in 7 on
 * 1 with F2 trapped, so a case can see the handler repaint in black and switch the trap off.
 */
#include "shell/top/screen_table.h"
#include "shell/base/error_handler.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "shell/base/keyfox.h"
#include "support/expected_screens.h"
#include "support/screen_text.h"

namespace keyfox {
namespace {

using testing::Row;
using testing::RowAt;
using testing::RowText;

class ErrorHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    k.screen.Color(7, 1);
    k.screen.Cls();
    k.traps.Enable(FunctionKey::kF2);
  }
  HeadlessHost host;
  Keyfox k{host, KeyfoxTables()};
};

TEST_F(ErrorHandler, OutOfMemoryShowsItsLinesAndStartsOver) {
  host.QueueKey(Key::Char('x'));
  // Error 7 returns kStartUp. Its lines start on row 10, and the cursor ends after the
  // 26-character last line: 1 + 26 = 27.
  EXPECT_EQ(HandleFatalError(k, 7), Target::kStartUp);
  EXPECT_EQ(RowText(k.screen, 10), Row(testing::kNotEnoughMemory));
  EXPECT_EQ(RowText(k.screen, 11), Row("Try using upper memory to load most files."));
  EXPECT_EQ(RowText(k.screen, 12), Row("Press any key to continue."));
  // Background 0 where SetUp left 1 shows the handler cleared the screen again.
  EXPECT_EQ(k.screen.At(1, 1).Background(), 0);
  EXPECT_EQ(k.screen.CursorRow(), 12);
  EXPECT_EQ(k.screen.CursorCol(), 27);
  EXPECT_FALSE(k.traps.IsEnabled(FunctionKey::kF2));
}

TEST_F(ErrorHandler, OutOfStringSpaceHasFourLines) {
  host.QueueKey(Key::Char('x'));
  EXPECT_EQ(HandleFatalError(k, 14), Target::kStartUp);
  EXPECT_EQ(RowText(k.screen, 10), Row(testing::kOutOfStringSpace));
  EXPECT_EQ(RowText(k.screen, 11),
            Row("If you re-run Keyfox, it should clear the problem if not, try rebooting."));
  EXPECT_EQ(RowText(k.screen, 12),
            Row("See Keyfox.doc for information on who to contact for updated version."));
  EXPECT_EQ(RowText(k.screen, 13), Row("Press any key to continue."));
}

TEST_F(ErrorHandler, MissingFilesEndTheProgram) {
  host.QueueKey(Key::Char('x'));
  // Each call reads one key, so a second key is queued for the second call.
  EXPECT_EQ(HandleFatalError(k, 52), Target::kEnd);
  host.QueueKey(Key::Char('x'));
  EXPECT_EQ(HandleFatalError(k, 53), Target::kEnd);
}

TEST_F(ErrorHandler, GraphicsModeErrorsAreShownInTextMode) {
  k.screen.SetMode(DisplayMode::kGraphics);
  host.QueueKey(Key::Char('x'));
  HandleFatalError(k, 75);
  // The handler switches back to text mode before writing anything.
  EXPECT_EQ(k.screen.Mode(), DisplayMode::kText);
  EXPECT_EQ(RowText(k.screen, 1), Row("This is Keyfox version "));  // set at start-up, empty here
}

// Each message takes the row below the text, blanked to its end, and the cursor goes back
// after the text: a second message replaces the first instead of going further down.
TEST_F(ErrorHandler, PrinterMessagesKeepToTheRowBelowTheTextAndEscAborts) {
  k.screen.Locate(23, 1);
  // The text runs to column 42, so the cursor stands at column 43.
  k.screen.Print("Printing Keyfox.doc, press Esc to stop ...");  // 42 columns: no room left
  k.abortPrinting = true;
  host.QueueKey(Key::Char(kEscCode));
  // Esc as the answer leaves abortPrinting set.
  HandlePrinterError(k, 27);
  EXPECT_EQ(RowText(k.screen, 24),
            Row("Printer is out of paper - add paper and press any key to continue."));
  EXPECT_TRUE(k.abortPrinting);
  host.QueueKey(Key::Char('x'));
  // Any other key clears abortPrinting; the second message overwrites the first on row 24.
  HandlePrinterError(k, 25);
  EXPECT_EQ(RowText(k.screen, 23), Row("Printing Keyfox.doc, press Esc to stop ..."));
  EXPECT_EQ(RowText(k.screen, 24), Row(testing::kPrinterOff));
  EXPECT_EQ(RowText(k.screen, 25), Row(""));
  EXPECT_FALSE(k.abortPrinting);
  for (const int col : {1, 80}) {
    // The message row is written in 7 on 0, at both ends of the row.
    EXPECT_EQ(k.screen.At(24, col).Background(), 0) << col;
    EXPECT_EQ(k.screen.At(24, col).Foreground(), 7) << col;
  }
  EXPECT_EQ(k.screen.CursorRow(), 23);
  EXPECT_EQ(k.screen.CursorCol(), 43);
}

TEST_F(ErrorHandler, NoPrinterSetUpSaysSoAndHowToStop) {
  k.screen.Locate(18, 71);
  host.QueueKey(Key::Char(kEscCode));
  // The cursor stands on row 18, so the message takes row 19.
  HandlePrinterError(k, 68);
  EXPECT_EQ(RowText(k.screen, 19),
            Row("No printer is set up - set one up and press any key, or Esc to stop."));
  EXPECT_TRUE(k.abortPrinting);
}

}  // namespace
}  // namespace keyfox
