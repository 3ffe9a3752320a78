#pragma once
// Lesson 27: eleven short special signals, each sent as a word
// and typed back whole.

#include <array>
#include <string_view>

namespace keyfox {

struct Keyfox;

struct SignalsList {
  int baseIndex;  // where the signals stand in the word table
  int count;
  std::array<std::string_view, 11> signals;
};

inline constexpr SignalsList kSpecialSignals{
    1, 11, {"CQ", "SOS", "AR", "VA", "AS", "K", "V", "BK", "DX", "FB", "OM"}};

// The lesson selection hands over here for lesson 27 once the lesson screen is painted:
// the signals go into the word table and the copy test runs in word mode. Never returns.
[[noreturn]] void RunSpecialSignals(Keyfox& k);

}  // namespace keyfox
