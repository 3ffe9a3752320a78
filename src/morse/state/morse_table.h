#pragma once
// The Morse code table: one element pattern per character code 0..126, "." a dit and
// "_" a dah; an empty pattern means the character has no code.

#include <array>
#include <string>
#include <string_view>

namespace keyfox {

inline constexpr int kMorseTableSize = 127;
using MorseTable = std::array<std::string, kMorseTableSize>;

inline constexpr char kDitElement = '.';
inline constexpr char kDahElement = '_';

// The printable characters from "!" to "Z" that have no Morse code, in code order.
// Send mode refuses them when they are typed.
inline constexpr std::string_view kUnsendableCharacters = "!#%&*+<>@";

constexpr bool IsUnsendable(int code) {
  return code >= 0 && code <= 255 &&
         kUnsendableCharacters.find(static_cast<char>(code)) != std::string_view::npos;
}

// Whether a character code has an entry in the table at all (codes above 126 have none).
constexpr bool HasMorseEntry(int code) { return code >= 0 && code < kMorseTableSize; }

// Fills the table from the fixed lists of punctuation marks, digits and letters (the
// letters twice: capitals, then small letters). Every other entry is left empty.
void BuildMorseTable(MorseTable& table);

}  // namespace keyfox
