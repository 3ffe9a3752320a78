#pragma once
// What the program shows on more than one screen, written out once for the tests: the
// help lines of the function keys and the main menu (golden files), and the texts that
// must stand exactly as they are. A test names what it expects from here instead of
// spelling it again.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/golden.h"
#include "support/screen_text.h"

namespace keyfox::testing {

// Required texts, spelling included: the program shows them as the user has always seen
// them, so nobody may "correct" them.
inline constexpr std::string_view kVersion = "4.0 for DOS";
inline constexpr std::string_view kGeneralErrorTitle = "This is Keyfox version 4.0 for DOS";
inline constexpr std::string_view kGeneralErrorOccuredRow = "occured.";
inline constexpr std::string_view kNotEnoughMemory =
    "An error has occured that indicates that there is not enough memory.";
inline constexpr std::string_view kOutOfStringSpace =
    "An error has occured that indicates that you are out of string space.";
inline constexpr std::string_view kAllCorrect = "CONGRADULATIONS, YOU GOT THEM ALL CORRECT!";
// The column header of the analysis and of the past scores ("SEC./CHRT", "CHRT'S MISSED").
inline constexpr std::string_view kScoreHeaderRow =
    " NO.    DATE       TIME     % CORRECT   WPM    SCORE    SEC./CHRT  CHRT'S MISSED";
inline std::string NewHighScoreLine(int lesson) {
  return "CONGRADULATIONS, YOU HAVE A NEW HIGH SCORE FOR LESSON " + std::to_string(lesson) + " !";
}

// Lines several screens show.
inline constexpr std::string_view kStartPrompt = "Press any key to begin";
inline constexpr std::string_view kReturnPrompt = "PRESS ANY KEY TO RETURN TO THE MAIN SCREEN";
inline constexpr std::string_view kPracticeHeader = "************** PRACTICE ***************";
inline constexpr std::string_view kTestCharactersTitle = "TEST CHARACTERS ARE:";
inline constexpr std::string_view kPrinterOff =
    "Turn the printer on and press any key to continue.";

// The help line of key number `key` as its row shows it, from column 4.
inline std::string HelpRow(int key) {
  static const std::vector<std::string> lines = GoldenLines("help_lines");  // F1 first
  return RowAt(4, lines.at(static_cast<std::size_t>(key - 1)));
}

// The keys whose help lines each exercise screen shows, top to bottom.
inline constexpr int kLessonHelp[] = {1, 4, 5, 8, 9, 10, 11, 12};
inline constexpr int kPracticeHelp[] = {1, 4, 5, 7, 8, 9, 10, 11, 12};
inline constexpr int kWordModeHelp[] = {1, 4, 5, 9, 10, 11, 12};  // word tests, special signals
inline constexpr int kSendModeHelp[] = {4, 9, 10, 11, 12};

// The help lines of the keys, one a row from `firstRow` (1-based) down, over the rows.
inline void PlaceHelpLines(std::vector<std::string>& rows, int firstRow,
                           std::span<const int> keys) {
  auto row = rows.begin() + (firstRow - 1);
  for (const int key : keys) *row++ = HelpRow(key);
}

// The main menu, all 25 rows.
inline std::vector<std::string> MainMenuRows() { return GoldenRows("main_menu"); }

}  // namespace keyfox::testing
