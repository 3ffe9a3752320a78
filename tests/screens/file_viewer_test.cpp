// The file viewer end to end: the program runs on the headless host, the tests write the
// viewed files into the test folder and look at the screen, the sounds and the printout.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "screens/file_viewer.h"
#include "support/golden.h"
#include "support/program_test.h"
#include "support/screen_text.h"

namespace keyfox {
namespace {

using testing::kPrinterOff;
using testing::Overlay;
using testing::Row;
using testing::RowAt;

constexpr char kShade = '\xB0';
constexpr std::string_view kKeysRow =
    "     <PgDn> <PgUp> <Arrows> = Scroll     <P> = Print File    <Esc> = Exit";
constexpr std::string_view kPrinterPrompt =
    "Make sure printer is turned on and has paper (press enter when ready).";
constexpr std::string_view kNoPaper =
    "Printer is out of paper - add paper and press any key to continue.";
constexpr std::string_view kNoPrinter =
    "No printer is set up - set one up and press any key, or Esc to stop.";

std::string LineText(int number) { return "line " + std::to_string(number); }

// "line 1" to "line N", each ended by CR LF.
std::string NumberedLines(int count) {
  std::string text;
  for (int number = 1; number <= count; ++number) text += LineText(number) + "\r\n";
  return text;
}

std::vector<std::string> NumberedLineList(int first, int last) {
  std::vector<std::string> lines;
  for (int number = first; number <= last; ++number) lines.push_back(LineText(number));
  return lines;
}

int CountTones(const std::vector<SoundRequest>& sounds, double hz) {
  int count = 0;
  for (const auto& sound : sounds) count += sound.isTone && sound.hz == hz ? 1 : 0;
  return count;
}

class FileViewer : public testing::ProgramTest {
 protected:
  void SetUp() override { ToMainMenu(); }

  // The documentation file with these bytes, opened from the file menu.
  void ViewDocumentation(std::string_view bytes) {
    folder.Write("Keyfox.doc", std::string(bytes));
    Run("type 5");
    Run("type 1");
  }
  void ViewHelp(std::string_view bytes) {
    folder.Write("Keyfox.hlp", std::string(bytes));
    Run("type 7");
  }

  bool OnMainMenu() const { return At(4) == RowAt(26, "********* TAPWELL *********"); }
  bool OnFileMenu() const {
    return At(10).substr(17, 36) == "\xBA   Select File to View and/or print";
  }
  bool InTextView() const { return At(25) == Row(kKeysRow); }

  // Rows 1-24 show the numbered lines from `first` on, as far as there are `count` lines.
  void ExpectNumberedLinesShown(int first, int count) const {
    for (int row = 1; row <= 24; ++row) {
      const int number = first + row - 1;
      EXPECT_EQ(At(row), Row(number <= count ? LineText(number) : "")) << "row " << row;
    }
  }

  void ExpectCell(int row, int col, int foreground, int background) const {
    const Cell& cell = State().screen.At(row, col);
    EXPECT_EQ(cell.Foreground(), foreground) << row << "," << col;
    EXPECT_EQ(cell.Background(), background) << row << "," << col;
  }
};

// ---- the file menu and the text view, as drawn ----

std::vector<std::string> FileMenuRows() {
  const std::vector<std::string> menu = testing::GoldenLines("file_menu");
  // Everything not covered by the dialog shows the shade, the shadow included (drawn with
  // the shade frame, black on black).
  std::vector<std::string> rows(25, std::string(80, kShade));
  rows[6] = Overlay(rows[6], 18, "\xC9" + std::string(43, '\xCD') + "\xBB");
  for (std::size_t i = 0; i < menu.size(); ++i) {
    std::string inside(menu[i]);
    inside.resize(43, ' ');
    rows[7 + i] = Overlay(rows[7 + i], 18, "\xBA" + inside + "\xBA");
  }
  rows[17] = Overlay(rows[17], 18, "\xC8" + std::string(43, '\xCD') + "\xBC");
  rows[18] = Overlay(rows[18], 33, "Press Esc to Exit");
  return rows;
}

TEST_F(FileViewer, ViewFilesShowsTheFileMenuOnTheShadedBackdrop) {
  Run("type 5");
  EXPECT_EQ(Rows(), FileMenuRows());
  ExpectCell(1, 1, 7, 5);    // backdrop
  ExpectCell(7, 63, 7, 5);   // not part of the shadow
  ExpectCell(7, 18, 3, 1);   // dialog frame
  ExpectCell(12, 20, 3, 1);  // menu text
  ExpectCell(8, 63, 0, 0);   // shadow, right
  ExpectCell(19, 19, 0, 0);  // shadow, bottom
  ExpectCell(19, 63, 0, 0);
  ExpectCell(19, 64, 7, 5);
  ExpectCell(19, 33, 14, 0);  // "Press Esc to Exit"
  ExpectCell(19, 49, 14, 0);
  EXPECT_EQ(sim->Command("cursor"), "17 50 visible 1 8");
  EXPECT_EQ(sim->Command("palette").substr(0, 2), "0 ");
  EXPECT_EQ(State().screen.CurrentForeground(), 5);
  EXPECT_EQ(State().screen.CurrentBackground(), 0);
}

TEST_F(FileViewer, OtherKeysOnTheFileMenuDoNothing) {
  Run("type 5");
  const auto before = Rows();
  for (const char* command :
       {"type 2", "type 0", "type 5", "type x", "key Enter", "key Down", "key F1", "key F12"}) {
    Run(command);
    EXPECT_EQ(Rows(), before) << command;
  }
  EXPECT_EQ(sim->Command("tones"), ".");
}

TEST_F(FileViewer, TextViewShowsTheFirstPageAndTheKeysLine) {
  ViewHelp(NumberedLines(41));
  ExpectNumberedLinesShown(1, 41);
  EXPECT_EQ(At(25), Row(kKeysRow));
  ExpectCell(1, 1, 15, 5);
  ExpectCell(24, 80, 15, 5);
  ExpectCell(25, 1, 14, 5);
  ExpectCell(25, 80, 14, 5);
  EXPECT_EQ(sim->Command("tones"), ".");
}

TEST_F(FileViewer, KeysThatDoNothingLeaveTheViewUntouched) {
  ViewHelp(NumberedLines(41));
  const std::uint64_t version = State().screen.Version();
  for (const char* command :
       {"type x", "type 1", "key Left", "key Right", "key Enter", "key Ins", "key F1", "key F12"}) {
    Run(command);
    EXPECT_EQ(State().screen.Version(), version) << command;
  }
  ExpectNumberedLinesShown(1, 41);
  EXPECT_EQ(sim->Command("tones"), ".");
}

// ---- scrolling ----

struct ScrollCase {
  int lines;
  std::vector<const char*> keys;
  int top;    // the line on the top row afterwards
  int tunes;  // how often the boundary tune played
};

TEST_F(FileViewer, ScrollingKeysMoveThroughTheTextAndStopAtItsEnds) {
  const std::vector<ScrollCase> cases{
      {100, {"PgDn"}, 25, 0},
      {100, {"PgDn", "PgDn", "PgUp"}, 25, 0},
      {100, {"Down", "Down"}, 3, 0},
      {100, {"PgDn", "Up"}, 24, 0},
      {100, {"Up"}, 1, 0},
      {100, {"PgUp"}, 1, 0},
      // End shows a full last page: lines 77 to 100.
      {100, {"End"}, 77, 1},
      {100, {"End", "Down"}, 77, 2},
      {100, {"End", "Up"}, 76, 1},
      {100, {"End", "Home"}, 1, 1},
      {100, {"PgDn", "PgDn", "PgDn", "PgDn"}, 77, 1},
      {30, {"End"}, 7, 1},
      {30, {"End", "Home"}, 1, 1},
      {30, {"PgDn"}, 7, 1},
      {24, {"Down"}, 1, 1},
      {10, {"Home"}, 1, 0},
      {10, {"Down"}, 1, 1},
  };
  for (const ScrollCase& c : cases) {
    std::string trace = std::to_string(c.lines) + " lines:";
    for (const char* key : c.keys) trace += std::string(" ") + key;
    SCOPED_TRACE(trace);
    Restart();
    ToMainMenu();
    ViewHelp(NumberedLines(c.lines));
    for (const char* key : c.keys) Run(std::string("key ") + key);
    ExpectNumberedLinesShown(c.top, c.lines);
    EXPECT_EQ(CountTones(Host().TakeSounds(), 1568), c.tunes);
  }
}

// PgDn held at the end of a file: the keyboard buffer keeps 15 presses and drops the rest,
// so each kept one plays its tune and the Esc behind them is answered seconds later, not
// after a tune for every press.
TEST_F(FileViewer, AFloodOfPgDnAtTheEndLetsEscThroughSoon) {
  ViewHelp(NumberedLines(30));
  Run("key End");
  Host().TakeSounds();
  std::string flood = "key";
  for (int press = 0; press < 2000; ++press) flood += " PgDn";
  const double before = Host().NowTicks();
  Run(flood + " Esc");
  EXPECT_TRUE(OnMainMenu());
  const int tunes = CountTones(Host().TakeSounds(), 1568);
  EXPECT_LE(tunes, 15);
  const double noteTicks = kTicksPerSecond / 16;
  EXPECT_LE(Host().NowTicks() - before, 16 * 3 * noteTicks) << "ticks until Esc was answered";
}

TEST_F(FileViewer, TheBoundaryTuneIsEGEInSixteenthsSoundingSevenEighths) {
  ViewHelp(NumberedLines(30));
  Host().TakeSounds();
  Run("key End");
  const auto sounds = Host().TakeSounds();
  const double note = 18.2 / 16;
  struct Expected {
    bool isTone;
    double hz;
    double ticks;
  };
  const std::vector<Expected> expected{{true, 1319, note * 7 / 8},
                                       {false, 0, note / 8},
                                       {true, 1568, note * 7 / 8},
                                       {false, 0, note / 8},
                                       {true, 1319, note * 7 / 8},
                                       {false, 0, note / 8},
                                       {false, 0, 0}};
  ASSERT_EQ(sounds.size(), expected.size());
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    EXPECT_EQ(sounds[i].isTone, expected[i].isTone) << i;
    EXPECT_EQ(sounds[i].hz, expected[i].hz) << i;
    EXPECT_NEAR(sounds[i].ticks, expected[i].ticks, 1e-9) << i;
  }
  // The notes follow each other without a gap, and the view waited for the end of the tune.
  EXPECT_NEAR(sounds.back().startTicks - sounds.front().startTicks, 3 * note, 1e-9);
  EXPECT_GE(Host().NowTicks() + 1e-9, sounds.back().startTicks);
}

TEST_F(FileViewer, AnEmptyFileShowsABlankTextArea) {
  ViewHelp("");
  ExpectNumberedLinesShown(1, 0);
  Run("key Home");
  ExpectNumberedLinesShown(1, 0);
  EXPECT_EQ(CountTones(Host().TakeSounds(), 1568), 0);
  Run("key End");
  ExpectNumberedLinesShown(1, 0);
  EXPECT_EQ(CountTones(Host().TakeSounds(), 1568), 1);
}

// ---- what a line is ----

TEST_F(FileViewer, LinesEndAtCrAtCrLfAndAtALoneLfAndEveryOtherByteIsShown) {
  std::string bytes = "a\rb\r\nc\nd\n\re\r";
  bytes += std::string("x\0y\xC8\xFF\x1A", 6);
  ViewHelp(bytes);
  const std::vector<std::string> lines{
      "a", "b", "c", "d", "", "e", std::string("x\0y\xC8\xFF\x1A", 6)};
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(At(static_cast<int>(i) + 1), Row(lines[i])) << i;
  EXPECT_EQ(At(8), Row(""));
  Run("type p");
  Run("key Enter");
  EXPECT_EQ(Host().TakePrintout(), lines);
}

TEST_F(FileViewer, ALongLineIsCutOnScreenAndBrokenOnPaper) {
  std::string longLine;
  for (int i = 0; i < 100000; ++i) longLine.push_back(static_cast<char>('A' + i % 26));
  const std::string line81(81, '8');
  ViewHelp("short\r\n" + longLine + "\r\n" + line81 + "\r\nafter\r\n");
  EXPECT_EQ(At(1), Row("short"));
  EXPECT_EQ(At(2), longLine.substr(0, 80));
  EXPECT_EQ(At(3), line81.substr(0, 80));
  EXPECT_EQ(At(4), Row("after"));
  Run("type p");
  Run("key Enter");
  std::vector<std::string> expected{"short"};
  for (std::size_t at = 0; at < longLine.size(); at += 80)
    expected.push_back(longLine.substr(at, 80));
  expected.push_back(std::string(80, '8'));
  expected.push_back("8");
  expected.push_back("after");
  EXPECT_EQ(Host().TakePrintout(), expected);
  EXPECT_EQ(Host().PrintJobsSent(), 1);
}

// ---- loading and the text memory ----

TEST_F(FileViewer, EscDuringLoadingKeepsTheLinesReadSoFar) {
  folder.Write("Keyfox.doc", NumberedLines(100));
  Run("type 5");
  // Two keys are taken and dropped after lines 1 and 2; Esc after line 3 stops.
  Run("type 1xx ; key Esc");
  ASSERT_TRUE(InTextView());
  ExpectNumberedLinesShown(1, 3);
  Run("key End");
  ExpectNumberedLinesShown(1, 3);
  EXPECT_EQ(CountTones(Host().TakeSounds(), 1568), 1);
}

TEST_F(FileViewer, LoadingStopsWhenTheTextMemoryRunsLow) {
  // Each line holds 96 characters and so takes 100 bytes: after the 11th, 1900 are left.
  std::vector<std::string> lines;
  std::string text;
  for (int number = 1; number <= 40; ++number) {
    lines.push_back(LineText(number));
    lines.back().resize(96, '.');
    text += lines.back() + "\r\n";
  }
  ASSERT_EQ(sim->Command("textmemory 3000"), "ok");
  ViewHelp(text);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(At(row), row <= 11 ? lines[static_cast<std::size_t>(row - 1)].substr(0, 80) : Row(""))
        << row;
  }
}

TEST_F(FileViewer, LoadingStopsAboveTheLineCapacity) {
  // 60000 bytes hold 2000 lines; the line store takes one more.
  ASSERT_EQ(sim->Command("textmemory 60000"), "ok");
  ViewHelp(NumberedLines(3000));
  Run("key End");
  ExpectNumberedLinesShown(1978, 2001);
}

TEST_F(FileViewer, ATextMemoryOfNothingStillShowsTheFirstLine) {
  ASSERT_EQ(sim->Command("textmemory 0"), "ok");
  ViewHelp(NumberedLines(30));
  ExpectNumberedLinesShown(1, 1);
}

// ---- leaving ----

struct LeaveCase {
  const char* name;
  std::vector<const char*> commands;
  bool toFileMenu;  // otherwise to the main menu
};

TEST_F(FileViewer, TheDocumentationReturnsToTheFileMenuTheTableAndHelpLeave) {
  const std::vector<LeaveCase> cases{
      {"documentation, Esc", {"type 5", "type 1", "key Esc"}, true},
      {"table from the menu, Esc", {"type 5", "type 3", "key Esc"}, false},
      {"help from the menu, Esc", {"type 5", "type 4", "key Esc"}, false},
      {"help by choice 7, Esc", {"type 7", "key Esc"}, false},
      {"table by F11, Esc", {"key F11", "key Esc"}, false},
      {"documentation printed", {"type 5", "type 1", "type p", "key Enter"}, true},
      {"help printed", {"type 7", "type p", "key Enter"}, false},
      {"table printed", {"type 5", "type 3", "type P", "key Enter"}, false},
      {"documentation, Esc at the printer prompt", {"type 5", "type 1", "type p", "key Esc"}, true},
      {"help, Esc at the printer prompt", {"type 7", "type p", "key Esc"}, false},
      {"file menu, Esc", {"type 5", "key Esc"}, false},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    ToMainMenu();
    for (const char* command : c.commands) Run(command);
    EXPECT_EQ(OnFileMenu(), c.toFileMenu);
    EXPECT_EQ(OnMainMenu(), !c.toFileMenu);
    EXPECT_EQ(State().fileToView, "");
  }
}

TEST_F(FileViewer, TheFileMenuAfterHelpWaitsForAChoice) {
  ViewHelp(NumberedLines(5));
  Run("key Esc");
  Run("type 5");
  EXPECT_EQ(Rows(), FileMenuRows());
}

TEST_F(FileViewer, OtherKeysAtThePrinterPromptWaitWithoutPromptingAgain) {
  ViewHelp(NumberedLines(30));
  Run("type p");
  EXPECT_EQ(At(18).substr(0, kPrinterPrompt.size()), kPrinterPrompt);
  ExpectCell(18, 1, 15, 6);
  const std::uint64_t version = State().screen.Version();
  Run("type x");
  Run("key PgDn");
  EXPECT_EQ(State().screen.Version(), version);
  Run("key Enter");
  EXPECT_EQ(Host().TakePrintout(), NumberedLineList(1, 30));
  EXPECT_TRUE(OnMainMenu());
}

// ---- what a printout may take ----

// The printout is bounded as the view is: a file holding more than the text memory prints
// the lines the view can hold, however the file is made up.
TEST_F(FileViewer, PrintingStopsWhereTheViewStopsLoading) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> printed;
  };
  // 60000 bytes hold 2000 lines; the line store takes one more.
  const std::vector<Case> cases{
      {"more lines than the capacity", NumberedLines(3000), NumberedLineList(1, 2001)},
      {"bare carriage returns", std::string(100000, '\r'), std::vector<std::string>(2001, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(sim->Command("textmemory 60000"), "ok");
    ViewHelp(c.bytes);
    const int jobsBefore = Host().PrintJobsSent();
    Run("type p");
    Run("key Enter");
    EXPECT_EQ(Host().TakePrintout(), c.printed);
    EXPECT_EQ(Host().PrintJobsSent(), jobsBefore + 1);
    ToMainMenu();
  }
}

// One line longer than the text memory is read only as far as the memory goes, on screen
// and on paper; the 2 GB of the file are never read.
TEST_F(FileViewer, AHugeSparseFileIsReadOnlyAsFarAsTheTextMemoryGoes) {
  ASSERT_EQ(sim->Command("textmemory 60000"), "ok");
  folder.Write("Keyfox.hlp", "");
  std::filesystem::resize_file(folder.Path() / "Keyfox.hlp", std::uintmax_t{2} << 30);
  Run("type 7");
  ASSERT_TRUE(InTextView());
  EXPECT_EQ(At(1), std::string(80, '\0'));
  EXPECT_EQ(At(2), Row(""));
  Run("type p");
  Run("key Enter");
  const std::vector<std::string> printed = Host().TakePrintout();
  ASSERT_FALSE(printed.empty());
  // Read in blocks of 64 KiB: the first block already passes the memory left.
  EXPECT_LE(printed.size() * 80, std::size_t{64} * 1024 + 80);
  EXPECT_EQ(printed.front(), std::string(80, '\0'));
}

TEST_F(FileViewer, EscWhileTheLinesGoToThePrinterEndsThePrintingAfterThatLine) {
  ViewDocumentation(NumberedLines(100));
  Run("type p");
  Run("key Enter ; key Esc");
  EXPECT_EQ(Host().TakePrintout(), NumberedLineList(1, 1));
  EXPECT_EQ(Host().PrintJobsSent(), 1);
  EXPECT_TRUE(OnFileMenu());
}

// ---- printer trouble ----

TEST_F(FileViewer, APrinterThatIsOffSkipsTheFailedLinesAndPrintsTheRest) {
  ASSERT_EQ(sim->Command("printer off"), "ok");
  ViewHelp(NumberedLines(41));
  Run("type p");
  Run("key Enter");
  EXPECT_EQ(At(19), Row(kPrinterOff));
  ExpectCell(19, 1, 7, 0);
  Run("type x");  // line 2 fails as well: its message on the same row
  EXPECT_EQ(At(19), Row(kPrinterOff));
  EXPECT_EQ(At(20), Row(LineText(20)));
  ASSERT_EQ(sim->Command("printer ready"), "ok");
  Run("type x");
  EXPECT_EQ(Host().TakePrintout(), NumberedLineList(3, 41));
  EXPECT_EQ(Host().PrintJobsSent(), 1);
  EXPECT_TRUE(OnMainMenu());
}

// However many lines fail, each message stands on the row under the prompt with the rest
// of the row blank, and nothing of the view moves. A printer that is not there at all is
// told apart from one that is off.
TEST_F(FileViewer, PrinterMessagesKeepToTheRowUnderThePrompt) {
  struct Case {
    const char* printer;
    std::string_view message;
  };
  const Case cases[] = {{"off", kPrinterOff}, {"nopaper", kNoPaper}, {"none", kNoPrinter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    Restart();
    ToMainMenu();
    ViewHelp(NumberedLines(41));
    Run("type p");
    std::vector<std::string> expected = Rows();
    expected[18] = Row(c.message);
    // A longer message first: the row shows whether what it left is blanked.
    ASSERT_EQ(sim->Command("printer nopaper"), "ok");
    Run("key Enter");
    ASSERT_EQ(sim->Command(std::string("printer ") + c.printer), "ok");
    for (int key = 0; key < 8; ++key) Run("type x");
    EXPECT_EQ(Rows(), expected);
    ExpectCell(19, 80, 7, 0);
    EXPECT_EQ(Cursor(), "19 " + std::to_string(c.message.size() + 1));
    // Esc stops: nothing was printed, and the help file leaves the viewer.
    Run("key Esc");
    EXPECT_TRUE(Host().TakePrintout().empty());
    EXPECT_TRUE(OnMainMenu());
  }
}

TEST_F(FileViewer, EscAtTheOutOfPaperMessageEndsThePrinting) {
  ASSERT_EQ(sim->Command("printer nopaper"), "ok");
  ViewDocumentation(NumberedLines(41));
  Run("type p");
  Run("key Enter");
  EXPECT_EQ(At(19), Row(kNoPaper));
  ASSERT_EQ(sim->Command("printer ready"), "ok");
  Run("key Esc");
  EXPECT_TRUE(Host().TakePrintout().empty());
  EXPECT_EQ(Host().PrintJobsSent(), 0);
  EXPECT_TRUE(OnFileMenu());
}

TEST_F(FileViewer, OtherPrinterFailuresShowTheGeneralErrorScreen) {
  ASSERT_EQ(sim->Command("printer fault"), "ok");
  ViewHelp(NumberedLines(10));
  Run("type p");
  Run("key Enter");
  EXPECT_EQ(At(1), Row(testing::kGeneralErrorTitle));
  EXPECT_TRUE(Host().TakePrintout().empty());
}

TEST_F(FileViewer, AMissingFileShowsTheMissingFilesScreen) {
  std::filesystem::remove(folder.Path() / "Keyfox.tbl");
  Run("key F11");
  EXPECT_EQ(At(10), Row("All files for Keyfox must be in the same directory and that directory"));
  EXPECT_EQ(sim->Command("type x"), "ended");
}

// ---- F11 ----

TEST_F(FileViewer, F11ShowsTheMorseTableFromALessonAndLeavesForTheMainMenu) {
  folder.Write("Keyfox.tbl", NumberedLines(50));
  Run("type 1");  // the lesson menu
  Run("type 1");  // lesson 1
  Run("key F11");
  ASSERT_TRUE(InTextView());
  ExpectNumberedLinesShown(1, 50);
  Run("key Esc");
  EXPECT_TRUE(OnMainMenu());
  EXPECT_EQ(Nav(), "MAIN");
}

TEST_F(FileViewer, F11InsideTheViewerShowsTheTableThenTheMainMenu) {
  folder.Write("Keyfox.tbl", NumberedLines(50));
  ViewDocumentation("documentation\r\n");
  Run("key F11");
  ExpectNumberedLinesShown(1, 50);
  Run("key Esc");
  EXPECT_TRUE(OnMainMenu());
  EXPECT_EQ(State().fileToView, "");
}

}  // namespace
}  // namespace keyfox
