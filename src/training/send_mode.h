#pragma once
// Send mode, HEAR WHAT YOU TYPE: every key the user types that has Morse code is heard at
// once; the typed characters collect on an input line that Enter sends again, the left
// arrow erases and Backspace corrects. Nothing is scored or recorded.

#include "morse/state/morse_table.h"

namespace keyfox {

struct Keyfox;

// The input line holds at most this many characters: the poll after the one that filled
// it erases it.
inline constexpr int kLongestSendLine = 76;

// Whether send mode takes a typed character code: the blank, the digits, the letters of
// both cases and the marks that have Morse code. Everything else is dropped unheard.
constexpr bool IsSendModeCharacter(int code) {
  const bool capitalsAndBelow = code >= ' ' && code <= 'Z';
  const bool smallLetters = code >= 'a' && code <= 'z';
  return (capitalsAndBelow || smallLetters) && !IsUnsendable(code);
}

// Practice choice 1. Shows the practice screen of send mode unless it is already shown,
// then runs until a function key (F11, F12) leaves it. Never returns.
[[noreturn]] void RunSendMode(Keyfox& k);

}  // namespace keyfox
