#pragma once
// The copy test ("TYPE WHAT YOU HEAR"): groups drawn from a character set (character
// mode) or entries of the word table (word mode) are sent as Morse, the user types them
// back, right and wrong groups are counted and missed characters tallied, and the test
// ends on F1 or when the characters-sent count reaches exactly 100, recorded and analysed.
// A test never returns: it ends at the main-menu entry.

namespace keyfox {

struct Keyfox;

// Character mode, entered by a lesson or the practice test once the character set, the
// lesson number and the navigation state are set and the screen is painted. Asks for the
// characters at a time first.
[[noreturn]] void StartCharacterTest(Keyfox& k);

// Word mode, starting by sending the current group (set by PickWord).
[[noreturn]] void RunWordTest(Keyfox& k);

// The start prompt (once per visit from the main menu) and the score line; leaves the
// cursor at row 13, column 4, where the typing goes. Side effect: the first time it waits
// for a key, so function keys can act inside it.
void ShowRunHeader(Keyfox& k);

// The group and group size from a random entry of the chosen word list (or of all 260
// words when the word base index is 261). Draws from the program's random generator.
void PickWord(Keyfox& k);

// F1, and a count of exactly 100: records the test, shows the analysis and continues at
// the main-menu entry. Nothing is recorded when the clock passed midnight since the last
// sending, or when no group was scored or nothing was sent.
[[noreturn]] void EndTest(Keyfox& k);

}  // namespace keyfox
