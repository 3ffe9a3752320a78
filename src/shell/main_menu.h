#pragma once
// Start-up, the title screen, the main-menu entry with its dispatch, the screen painter
// and the exit sequence.

#include "shell/jumps.h"
#include "shell/navigation.h"

namespace keyfox {

struct Keyfox;

// Version text, trapping off, the Morse engine, the title screen; then the main menu.
Target StartUp(Keyfox& k);
void TitleScreen(Keyfox& k);
// Resets the last exercise, shows the main menu and runs the chosen item; returns where
// the program goes next.
Target MainMenuEntry(Keyfox& k);
// Draws the screen of the current navigation state.
void PaintScreen(Keyfox& k);
// Sets the navigation state, enables its keys and paints its screen.
void EnterState(Keyfox& k, NavState state);
// The closing screen with "Keyfox.asp"; the program ends after it.
void ExitSequence(Keyfox& k);

}  // namespace keyfox
