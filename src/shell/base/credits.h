#pragma once
// The maker's lines shown on the title, error and quit screens.

#include <array>
#include <string_view>

namespace keyfox {

inline constexpr std::array<std::string_view, 2> kTitleCreditLines{
    "Keyfox Morse Code Trainer - free software under the MIT licence",
    "Report problems on the issue tracker of the Keyfox project",
};

// After "Please mail that information to:" on the general error screen.
inline constexpr std::array<std::string_view, 4> kContactLines{
    "     The Keyfox project, on its issue tracker:",
    "     open a new issue, describe what you were doing,",
    "     and copy the error details from the terminal that",
    "     started Keyfox (it prints them on standard error)",
};

// Under "Thank You for trying Keyfox," on the missing-files screen.
inline constexpr std::string_view kSignOffLine = "                              The Keyfox project";

// The quit screen's credit lines (its rows 10, 11 and 13 to 15): six blanks, then at most
// 37 characters, so that each fits its dialog without wrapping.
inline constexpr std::array<std::string_view, 5> kQuitCreditLines{
    "      Morse code trainer for the desktop", "      Free software under the MIT licence",
    "      Made by the Keyfox project",         "      Send problems and ideas to the",
    "      Keyfox project's issue tracker",
};

}  // namespace keyfox
