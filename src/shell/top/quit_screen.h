#pragma once
// The quit screen: the program's name, version and credits in a framed dialog, shown
// until a key is pressed, before the closing screen.

namespace keyfox {

struct Keyfox;

// Returns after a key. The function keys live on the main menu stay live meanwhile; theirs
// leads back to the main menu instead.
void ShowQuitScreen(Keyfox& k);

}  // namespace keyfox
