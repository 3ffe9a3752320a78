#pragma once
// Practice: the practice menu, HEAR WHAT YOU TYPE (send mode) and TYPE WHAT YOU HEAR
// (a copy test of the user's own characters).

#include "shell/base/navigation.h"

namespace keyfox {

struct Keyfox;

inline constexpr int kSendModePractice = 1;
inline constexpr int kCopyPractice = 2;

// The screen of the "SelectPractice" state.
void PaintPracticeMenu(Keyfox& k);
KeySet PracticeMenuKeys(const Keyfox& k);
// The practice screen's keys: send mode has no F1, F5, F7 or F8.
KeySet PracticeKeys(const Keyfox& k);

}  // namespace keyfox
