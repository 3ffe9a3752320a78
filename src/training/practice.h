#pragma once
// Practice: the practice menu, HEAR WHAT YOU TYPE (send mode) and TYPE WHAT YOU HEAR
// (a copy test of the user's own characters).

#include "shell/base/navigation.h"

namespace keyfox {

struct Keyfox;

inline constexpr int kSendModePractice = 1;
inline constexpr int kCopyPractice = 2;

// Main-menu choice 2: the practice menu, then the mode chosen on it. Never returns.
[[noreturn]] void PracticeSelection(Keyfox& k);

// The screen of the "SelectPractice" state.
void PaintPracticeMenu(Keyfox& k);
KeySet PracticeMenuKeys(const Keyfox& k);
// The screen of the "RunPractice" state: header, settings panel and the help lines of
// the practice choice.
void PaintPracticeScreen(Keyfox& k);
// The practice screen's keys: send mode has no F1, F5, F7 or F8.
KeySet PracticeKeys(const Keyfox& k);

}  // namespace keyfox
