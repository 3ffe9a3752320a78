#pragma once
// The Morse code table: one element pattern per character code 0..126, "." a dit and
// "_" a dah; an empty pattern means the character has no code.

#include <array>
#include <string>

namespace keyfox {

inline constexpr int kMorseTableSize = 127;
using MorseTable = std::array<std::string, kMorseTableSize>;

}  // namespace keyfox
