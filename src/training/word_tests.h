#pragma once
// Word tests: 26 lists of ten words on a menu of three pages, plus one entry that draws
// from all 260 words; the chosen list runs as a copy test in word mode.

#include "shell/base/navigation.h"
#include "training/state/word_lists.h"

namespace keyfox {

struct Keyfox;

namespace nav {
inline constexpr NavState kSelectWords{"SelectWords"};
inline constexpr NavState kRunWords{"RunWords"};
}  // namespace nav

// Main-menu choice 3 and F6 on the word-test menu: shows the next page of word lists (the
// main-menu entry after the third) and runs the word test chosen on it. Never returns.
[[noreturn]] void WordTestMenu(Keyfox& k);

// The screens of the "SelectWords" and "RunWords" states, for PaintScreen. The word-test
// screen also shows the start prompt and picks the first word.
void PaintWordMenu(Keyfox& k);
void PaintWordTestScreen(Keyfox& k);
KeySet WordMenuKeys(const Keyfox& k);
KeySet WordTestKeys(const Keyfox& k);

}  // namespace keyfox
