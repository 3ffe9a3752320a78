#pragma once
// Practice: the practice menu, HEAR WHAT YOU TYPE (send mode) and TYPE WHAT YOU HEAR
// (a copy test of the user's own characters, which F7 replaces in the middle of it).

#include <string>
#include <string_view>

#include "shell/base/navigation.h"

namespace keyfox {

struct Keyfox;

namespace nav {
inline constexpr NavState kSelectPractice{"SelectPractice"};
inline constexpr NavState kRunPractice{"RunPractice"};
}  // namespace nav

inline constexpr int kSendModePractice = 1;

// No practice character can be one of these (the asterisk stands in it twice); with the
// conversion to capitals this keeps every printable practice character in the Morse table.
inline constexpr std::string_view kRejectedCharacters = "*@!#~` %^&*_+|\\{}[]<>";

// The practice characters of a typed line: capitals (a to z only), without the rejected
// characters, each once, in the order of its first appearance.
std::string PracticeCharactersOf(std::string_view line);

// Main-menu choice 2: the practice menu, then send mode or the practice test. Never returns.
[[noreturn]] void PracticeSelection(Keyfox& k);

// F7, and the practice selection: asks for the practice characters on the work area and
// makes them the character set; shows them and the copy test's header, and puts the
// cursor back where it was. F9 and F10 wait until it is done.
void EnterPracticeCharacters(Keyfox& k);

// The screens of the "SelectPractice" and "RunPractice" states, for PaintScreen.
void PaintPracticeMenu(Keyfox& k);
void PaintPracticeScreen(Keyfox& k);
KeySet PracticeMenuKeys(const Keyfox& k);
// The practice screen's keys: send mode has no F1, F5, F7 or F8.
KeySet PracticeKeys(const Keyfox& k);

}  // namespace keyfox
