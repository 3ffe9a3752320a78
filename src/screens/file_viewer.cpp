#include "screens/file_viewer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "screens/text_windows.h"
#include "shell/base/error_handler.h"
#include "shell/base/input.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {
namespace {

// Rows 1-24 show the text; row 25 tells the keys.
constexpr int kTextRows = 24;
constexpr char kLightShade = static_cast<char>(176);

struct FileChoice {
  char key;
  std::string_view file;
};
constexpr std::array kFileChoices{FileChoice{'1', kDocumentationFile},
                                  FileChoice{'3', kMorseTableFile}, FileChoice{'4', kHelpFile}};

// Written from the component cursor that "Press Esc to Exit" left at row 19, column 50:
// the row scrolls once, and what stays on it starts with the five blanks before "<PgDn>".
constexpr std::string_view kKeysLine =
    "                                    <PgDn> <PgUp> <Arrows> = Scroll     <P> = Print File    <Esc> = Exit";
constexpr std::string_view kPrinterPrompt =
    "Make sure printer is turned on and has paper (press enter when ready).";

// E, G, E two octaves above middle C, each note a sixteenth of a second that sounds for
// its first seven eighths.
constexpr std::array kBoundaryTune_hz{1319.0, 1568.0, 1319.0};
constexpr double kTuneNote_ticks = kTicksPerSecond / 16;
constexpr double kTuneTone_ticks = kTuneNote_ticks * 7 / 8;
constexpr double kTuneRest_ticks = kTuneNote_ticks - kTuneTone_ticks;

// End asks for a line beyond every line the store can hold, so it always lands on the
// last page and plays the tune.
constexpr int kPastEveryLine = std::numeric_limits<int>::max();

// What the viewer lets one file take: lines up to the capacity, and each line's whole
// length and overhead while the free text memory stays at kLowTextMemoryBytes or more.
// Loading holds the lines; printing only counts them, so the printout is bounded as the
// view is (a file of bare carriage returns prints no more empty lines than the view holds).
class TextAllowance {
 public:
  explicit TextAllowance(std::int64_t freeAtStart)
      : capacity_(static_cast<double>(freeAtStart) / kTextMemoryBytesPerLine) {}

  std::int64_t FreeTextMemory(Keyfox& k) const { return k.host.FreeTextMemory() - bytesTaken_; }
  // The most bytes of the next line worth reading: a longer line uses up the memory.
  std::size_t LineRoom(Keyfox& k) const {
    const std::int64_t room = FreeTextMemory(k) - kLowTextMemoryBytes - kStoredLineOverheadBytes;
    return static_cast<std::size_t>(std::max<std::int64_t>(0, room));
  }
  // Counts a line of that length; false when the file may take no line after it.
  bool Take(Keyfox& k, std::size_t length) {
    bytesTaken_ += static_cast<std::int64_t>(length) + kStoredLineOverheadBytes;
    ++linesTaken_;
    return FreeTextMemory(k) >= kLowTextMemoryBytes && linesTaken_ <= capacity_;
  }

 private:
  double capacity_;  // the most lines to take
  std::int64_t bytesTaken_ = 0;
  int linesTaken_ = 0;
};

// The lines of the file on view from index 1 on (index 0 stays empty). The allowance is
// measured when the store is made, at every start of the viewer.
struct LineStore {
  explicit LineStore(Keyfox& k) : allowance(k.host.FreeTextMemory()) {}

  std::vector<std::string> lines = std::vector<std::string>(1);
  TextAllowance allowance;

  int Count() const { return static_cast<int>(lines.size()) - 1; }
};

// Whether Esc is among the keys pressed meanwhile; it is taken, the other keys stay.
bool EscPressed(Keyfox& k) {
  StepPoint(k);
  return k.keyboard.Take(Key::Char(kEscCode));
}

enum class Next { kLeave, kFileMenu };

// Whatever way the viewer is left, also by a jump, it forgets its file.
class ForgetFileToView {
 public:
  explicit ForgetFileToView(Keyfox& k) : k_(k) {}
  ~ForgetFileToView() { k_.fileToView.clear(); }
  ForgetFileToView(const ForgetFileToView&) = delete;
  ForgetFileToView& operator=(const ForgetFileToView&) = delete;

 private:
  Keyfox& k_;
};

// The table and the help file are looked up from elsewhere and leave the viewer when
// done with; the documentation goes back to the file menu.
bool LeavesWhenDone(std::string_view file) { return file == kMorseTableFile || file == kHelpFile; }
Next WhenDone(const Keyfox& k) {
  return LeavesWhenDone(k.fileToView) ? Next::kLeave : Next::kFileMenu;
}

// The whole screen in light shade, light grey on magenta; black shows as black.
void ShowBackdrop(Keyfox& k) {
  k.screen.Cls();
  // Opened with F11 over the logo, the viewer would keep the colours its flashing left.
  k.screen.ResetPalette();
  k.screen.SetPalette(0, 0);
  SetCustomBorderW(k, std::string(9, kLightShade));
  OpenBackdropW(k, 7, 5, 4);
}

// A double-framed cyan-on-blue window with a black shadow, the block cursor waiting after
// the last menu line.
void ShowFileMenu(Keyfox& k) {
  OpenShadowedDialogW(k, 3, 1);
  for (const std::string_view text : kFileMenuLines) PrintW(k, std::string(text) + '\n');
  k.screen.Color(5, 0);
  PrintAtW(k, "Press Esc to Exit", MakeAttribute(14, 0), 19, 33);
  k.screen.Locate(17, 50);
  TallBlockCursor(k);
}

// The table and the help file are loaded at once; otherwise the user picks a file. False
// when the user leaves with Esc.
bool ChooseFile(Keyfox& k) {
  if (LeavesWhenDone(k.fileToView)) return true;
  k.fileToView.clear();
  for (;;) {
    const Key key = WaitKey(k);
    if (key == Key::Char(kEscCode)) return false;
    for (const FileChoice& choice : kFileChoices) {
      if (key == Key::Char(static_cast<std::uint8_t>(choice.key))) {
        k.fileToView = std::string(choice.file);
        return true;
      }
    }
  }
}

// Reads lines until the file ends, the text memory runs low, the store is full or the
// user presses Esc; keys pressed meanwhile are taken and dropped. A line takes its whole
// length of the text memory, but the store keeps only what the view can show of it (there
// is no sideways scrolling), so a huge line costs no more memory than a short one. Of a
// line longer than the memory left only that much is read: it fills the store, and a huge
// file is not read to its end.
void LoadFile(Keyfox& k, LineStore& store) {
  k.screen.Print("Loading File");
  TextLineReader file(k.fileToView);
  CloseLastW(k);  // the menu and its shadow
  CloseLastW(k);
  std::string line;
  while (const auto length = file.ReadLine(line, kScreenCols, store.allowance.LineRoom(k))) {
    store.lines.push_back(std::move(line));
    if (!store.allowance.Take(k, *length)) return;
    if (PollKey(k) == Key::Char(kEscCode)) return;
  }
}

// The keys line at the bottom, then the text area above it.
void OpenTextView(Keyfox& k) {
  SetBorderW(k, 0);
  SetColorW(k, 14, 5);
  OpenW(k, SaveHandle::kNone, kScreenRows, 1, kScreenRows, kScreenCols);
  PrintW(k, kKeysLine);
  SetBorderW(k, 0);
  SetColorW(k, 15, 5);
  OpenW(k, SaveHandle::kNone, 1, 1, kTextRows, kScreenCols);
}

// How far down the view may scroll: the last stored line on the bottom row, so End shows
// a full last page.
int HighestFirstLine(const LineStore& store) {
  return std::max(1, store.Count() - (kTextRows - 1));
}

void PlayBoundaryTune(Keyfox& k) {
  for (const double hz : kBoundaryTune_hz) {
    StepPoint(k);
    k.host.PlayTone(hz, kTuneTone_ticks);
    StepPoint(k);
    k.host.PlaySilence(kTuneRest_ticks);
  }
  // A request starts once the sound before it is over: this empty one waits out the tune.
  k.host.PlaySilence(0);
}

void ShowText(Keyfox& k, const LineStore& store, int& first) {
  if (first > HighestFirstLine(store)) {
    first = HighestFirstLine(store);
    PlayBoundaryTune(k);
  }
  if (first < 1) first = 1;
  ShowLinesW(k, 0, store.lines, first);
}

// The first shown line after a scrolling key; nothing for any other key.
std::optional<int> Scrolled(Key key, int first) {
  if (!key.IsExtended()) return std::nullopt;
  switch (key.scan) {
    case scan::kUp: return first - 1;
    case scan::kDown: return first + 1;
    case scan::kPgUp: return first - kTextRows;
    case scan::kPgDn: return first + kTextRows;
    case scan::kHome: return 1;
    case scan::kEnd: return kPastEveryLine;
    default: return std::nullopt;
  }
}

// A printer that is off or out of paper gets its message and the user's answer; any
// other failure is the general error's.
void ReportPrinterTrouble(Keyfox& k, PrinterStatus status) {
  switch (status) {
    case PrinterStatus::kReady: return;
    case PrinterStatus::kNotReady: return HandlePrinterError(k, error_code::kPrinterNotReady);
    case PrinterStatus::kOutOfPaper: return HandlePrinterError(k, error_code::kPrinterOutOfPaper);
    case PrinterStatus::kNoPrinter: return HandlePrinterError(k, error_code::kNoPrinter);
    case PrinterStatus::kOtherError: break;
  }
  throw RunTimeError(error_code::kDeviceIoError, "the printer failed");
}

// Every line of the file, read afresh, as one job, as far as the view would hold it; a
// line the printer refused is missing from it, and Esc at a printer message or while the
// lines go out ends the job after that line. What was printed goes out at the end; a jump
// out of here sends nothing.
void PrintLines(Keyfox& k) {
  TextLineReader file(k.fileToView);
  PrintJob job(k.host);
  TextAllowance allowance(k.host.FreeTextMemory());
  std::string line;
  while (const auto length = file.ReadLine(line, std::string::npos, allowance.LineRoom(k))) {
    ReportPrinterTrouble(k, job.PrintLine(line));
    if (k.abortPrinting || !allowance.Take(k, *length) || EscPressed(k)) break;
  }
  if (job.Send() != PrinterStatus::kReady)
    throw RunTimeError(error_code::kDeviceIoError, "the printer did not take the job");
}

Next PrintFile(Keyfox& k) {
  k.screen.Color(15, 6);
  k.screen.Print(kPrinterPrompt);
  for (;;) {
    GetKey(k);
    k.abortPrinting = false;
    if (k.lastKey == Key::Char(kEscCode)) return WhenDone(k);
    if (k.lastKey == Key::Char(kEnterCode)) {
      PrintLines(k);
      return WhenDone(k);
    }
  }
}

Next TextView(Keyfox& k, const LineStore& store) {
  OpenTextView(k);
  int first = 1;
  for (;;) {
    ShowText(k, store, first);
    // Keys that do nothing leave the view as it is.
    for (;;) {
      GetKey(k);
      const Key key = *k.lastKey;
      if (const auto moved = Scrolled(key, first)) {
        first = *moved;
        break;
      }
      if (key == Key::Char('p') || key == Key::Char('P')) return PrintFile(k);
      if (key == Key::Char(kEscCode)) return WhenDone(k);
    }
  }
}

}  // namespace

void RunViewer(Keyfox& k) {
  const ForgetFileToView forget(k);
  for (;;) {
    ShowBackdrop(k);
    // The store is sized anew at every start, from the memory free at that moment.
    LineStore store(k);
    ShowFileMenu(k);
    if (!ChooseFile(k)) return;
    LoadFile(k, store);
    if (TextView(k, store) == Next::kLeave) return;
    k.fileToView.clear();
  }
}

void ViewFiles(Keyfox& k) {
  k.fileToView.clear();
  RunViewer(k);
}

void ViewHelp(Keyfox& k) {
  k.fileToView = std::string(kHelpFile);
  RunViewer(k);
}

void ShowMorseCodeTable(Keyfox& k) {
  k.fileToView = std::string(kMorseTableFile);
  RunViewer(k);
  JumpTo(Target::kMainMenu);
}

}  // namespace keyfox
