#pragma once
// Reads back what the tone record says: tones shorter than two dits are dits, longer
// ones dahs; a silence of two dits or more ends a character, and one of more than six
// and a half dits (a character gap of three followed by a word gap of five) is a blank.
// Each character is the first one of the Morse table with that pattern.

#include <string>
#include <vector>

#include "morse/state/morse_table.h"
#include "platform/headless/headless_host.h"

namespace keyfox::testing {

inline std::string DecodeMorse(const std::vector<SoundRequest>& sounds, double ditTicks) {
  MorseTable table;
  BuildMorseTable(table);
  std::string text;
  std::string pattern;
  double silence = 0;
  const auto endCharacter = [&] {
    if (pattern.empty()) return;
    char decoded = '?';
    for (int code = 0; code < kMorseTableSize; ++code) {
      if (table[static_cast<std::size_t>(code)] == pattern) {
        decoded = static_cast<char>(code);
        break;
      }
    }
    text.push_back(decoded);
    pattern.clear();
  };
  for (const SoundRequest& sound : sounds) {
    if (!sound.isTone) {
      silence += sound.ticks;
      continue;
    }
    if (silence >= 2 * ditTicks) endCharacter();
    if (silence > 6.5 * ditTicks) text.push_back(' ');
    silence = 0;
    pattern.push_back(sound.ticks < 2 * ditTicks ? kDitElement : kDahElement);
  }
  endCharacter();
  return text;
}

// The dit at a speed in words per minute, as the sender times it.
inline double DitTicks(int wpm) { return 18.1818 / wpm; }

}  // namespace keyfox::testing
