#pragma once
// The file viewer: shows one of the text files beside the program, scrolls through it and
// prints it. Reached from the main menu (VIEW FILES with its file menu, HELP on the help
// file) and by F11 (the Morse code table).

#include <array>
#include <cstdint>
#include <string_view>

namespace keyfox {

struct Keyfox;

inline constexpr std::string_view kDocumentationFile = "Keyfox.doc";
inline constexpr std::string_view kMorseTableFile = "Keyfox.tbl";
inline constexpr std::string_view kHelpFile = "Keyfox.hlp";

// The file menu's lines, written into its window one after another. Required text as it
// stands: there is no choice 2, and "thru" is the program's own word.
inline constexpr std::array<std::string_view, 10> kFileMenuLines{
    "",
    "",
    "   Select File to View and/or print",
    "",
    " 1. Documentation file Keyfox.doc",
    "",
    " 3. Morse Code Table (Keyfox.tbl)",
    " 4. Help screen (Keyfox.hlp)",
    "",
    "                Select 1 thru 4 ",
};

// What holding one line costs of the free text memory besides its characters.
inline constexpr std::int64_t kStoredLineOverheadBytes = 4;
// Loading stops once the free text memory is below this.
inline constexpr std::int64_t kLowTextMemoryBytes = 2000;
// The most lines the viewer keeps is the free text memory at its start divided by this.
inline constexpr double kTextMemoryBytesPerLine = 30;

// Runs the viewer on the file to view (the file menu when it is empty) until the user
// leaves; the file to view is empty afterwards, also when a jump leaves the viewer.
void RunViewer(Keyfox& k);

// Main-menu choice 5: the viewer with its file menu.
void ViewFiles(Keyfox& k);
// Main-menu choice 7: the viewer on the help file.
void ViewHelp(Keyfox& k);
// F11: the viewer on the Morse code table, then the main menu.
[[noreturn]] void ShowMorseCodeTable(Keyfox& k);

}  // namespace keyfox
