#pragma once
// How the desktop's keyboard events become the PC key codes the program reads.
// Printable characters come from text input, in the user's keyboard layout; the keys
// without a character (Enter, Esc, function keys, arrows, ...) from key presses.

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace keyfox {

// The key a press stands for, when it is one of the keys that have no typed character:
// Enter, Esc, Backspace, Tab, F1-F12, the arrows, PgUp, PgDn, Home, End, Ins and Del
// (also on the keypad while Num Lock is off). Everything else arrives as text.
std::optional<Key> KeyFromKeyPress(const SDL_Keysym& keysym);

// Alt+Enter switches between window and full screen; the program never sees it.
bool IsFullScreenToggle(const SDL_Keysym& keysym);

// The keys of typed text (UTF-8): one per character that code page 437 has; the others
// are dropped.
std::vector<Key> KeysFromText(std::string_view utf8);

}  // namespace keyfox
