/*
 * Paints the quit dialog and waits for one key: the screen is cleared and darkened, a backdrop and
 * a shadowed dialog are opened, the program name, version and five credit lines are printed
 * inside, and a centred prompt goes below. The build fails if any credit line is wider than the
 * dialog.
 */
#include "shell/top/quit_screen.h"

#include <algorithm>
#include <string>

#include "screens/text_windows.h"
#include "shell/base/credits.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {
namespace {

// The dialog's text area is 43 columns wide; a longer line would wrap and push the rest down.
constexpr std::size_t kDialogTextWidth = 43;
static_assert(std::ranges::all_of(kQuitCreditLines, [](std::string_view line) {
  return line.size() <= kDialogTextWidth;
}));

constexpr std::string_view kPressAnyKey = "Press any key to quit";
constexpr int kQuitPromptRow = 19;

void PrintDialogLines(Keyfox& k) {
  const auto line = [&k](std::string_view text) { PrintW(k, std::string(text) + '\n'); };
  line("      Keyfox.exe");
  line("      Version " + k.versionText);
  line(kQuitCreditLines[0]);
  line(kQuitCreditLines[1]);
  line(" ");
  line(kQuitCreditLines[2]);
  line(kQuitCreditLines[3]);
  line(kQuitCreditLines[4]);
}

}  // namespace

void ShowQuitScreen(Keyfox& k) {
  k.screen.Cls();
  k.screen.SetPalette(0, 0);
  OpenBackdropW(k, 5, 1);
  OpenShadowedDialogW(k, 14, 4);
  PrintDialogLines(k);
  k.screen.Color(5, 0);
  // The prompt is centred by its own length, 21 characters, so it stays centred if its text
  // changes.
  k.screen.Locate(kQuitPromptRow, CenterColumn(static_cast<int>(kPressAnyKey.size())));
  LowBlockCursor(k);
  k.screen.Print(kPressAnyKey);
  WaitForKey(k);
}

}  // namespace keyfox
