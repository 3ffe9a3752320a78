#include "training/send_mode.h"

#include <array>
#include <string>
#include <string_view>

#include "morse/sender.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"
#include "training/practice.h"

namespace keyfox {
namespace {

struct ScreenText {
  int row;
  std::string_view text;
};

// Printed once; the redraws of the input line never reach them.
constexpr std::array kInstructions{
    ScreenText{17, "PRESS ENTER TO RESEND STRING."},
    ScreenText{18, "PRESS LEFT ARROW KEY TO ERASE STRING."},
    ScreenText{19, "USE BACK SPACE TO MAKE CORRECTIONS."},
};
constexpr int kLabelRow = 13;
constexpr int kLineRow = 14;

// The redraw blanks the 255 cells that follow each other from row 13, column 4: the rest
// of row 13, rows 14 and 15, and row 16 up to column 18.
struct BlankRun {
  int row;
  int column;
  int cells;
};
constexpr std::array kRedrawBlanks{
    BlankRun{13, 4, 77},
    BlankRun{14, 1, 80},
    BlankRun{15, 1, 80},
    BlankRun{16, 1, 18},
};

constexpr bool IsLeftArrow(const Key& key) { return key.IsExtended() && key.scan == scan::kLeft; }

void ShowSendModeScreen(Keyfox& k) {
  if (k.navState == nav::kRunPractice && k.training.practiceChoice == kSendModePractice) return;
  k.training.practiceChoice = kSendModePractice;
  EnterState(k, nav::kRunPractice);
}

void ShowInstructions(Keyfox& k) {
  CenterText(k, 4, "HEAR WHAT YOU TYPE");
  for (const auto& [row, text] : kInstructions) {
    k.screen.Locate(row, kTextColumn);
    k.screen.PrintLine(text);
  }
}

// Leaves the cursor right after the input line, where the next character shows.
void Redraw(Keyfox& k, std::string_view line) {
  Screen& screen = k.screen;
  for (const auto& [row, column, cells] : kRedrawBlanks) {
    screen.Locate(row, column);
    screen.Print(std::string(static_cast<std::size_t>(cells), ' '));
  }
  screen.Locate(kLabelRow, kTextColumn);
  screen.Print("TYPE TO SEND");
  screen.Locate(kLineRow, kTextColumn);
  LowBlockCursor(k);
  screen.Print(line);
}

// The next key, or nothing once the line is full: the line is then erased and the key
// read at this poll is lost. Without a key the host gets the processor back until
// something is due, so waiting here costs no more than waiting on a menu.
enum class Poll { kKey, kLineFull };
Poll PollForKey(Keyfox& k, const std::string& line, Key& key) {
  for (;;) {
    const auto polled = PollKey(k);
    if (static_cast<int>(line.size()) >= kLongestSendLine) return Poll::kLineFull;
    if (polled) {
      key = *polled;
      return Poll::kKey;
    }
    k.host.Idle();
  }
}

}  // namespace

void RunSendMode(Keyfox& k) {
  ShowSendModeScreen(k);
  ShowInstructions(k);
  std::string line;
  for (;;) {
    line.clear();
    Redraw(k, line);
    for (;;) {
      Key key;
      if (PollForKey(k, line, key) == Poll::kLineFull || IsLeftArrow(key)) break;
      const int code = key.FirstCode();
      if (code == kBackspaceCode) {
        if (!line.empty()) line.pop_back();
      } else if (code == kEnterCode) {
        // The line stays: every Enter sends it again.
        SendMorse(k, line);
      } else if (IsSendModeCharacter(code)) {
        line.push_back(static_cast<char>(code));
        k.screen.Print(line.substr(line.size() - 1));
        SendMorse(k, line.substr(line.size() - 1));
      } else {
        continue;  // dropped without a sign
      }
      Redraw(k, line);
    }
  }
}

}  // namespace keyfox
