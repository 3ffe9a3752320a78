#pragma once
// Start-up, the title screen, the main-menu entry with its dispatch, and the exit sequence.

#include <string_view>

#include "shell/base/jumps.h"
#include "shell/base/navigation.h"

namespace keyfox {

struct Keyfox;

namespace nav {
inline constexpr NavState kMain{"MAIN"};
}  // namespace nav

// The text shown on the closing screen.
inline constexpr std::string_view kClosingFile = "Keyfox.asp";

// Version text, trapping off, the Morse engine, the title screen; then the main menu.
Target StartUp(Keyfox& k);
void TitleScreen(Keyfox& k);
// Resets the last exercise, shows the main menu and runs the chosen item; returns where
// the program goes next.
Target MainMenuEntry(Keyfox& k);
// The screen of the "MAIN" state and its keys.
void PaintMainMenu(Keyfox& k);
KeySet MainMenuKeys(const Keyfox& k);
// Main-menu choice 8: the quit screen, the closing screen with "Keyfox.asp", then the end
// of the program.
[[noreturn]] void QuitProgram(Keyfox& k);
// The closing screen with "Keyfox.asp".
void ExitSequence(Keyfox& k);

}  // namespace keyfox
