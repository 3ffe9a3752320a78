/*
 * Turns a stored speed and space multiplier into PARIS character and effective speeds, and prints
 * them as a table. Both speeds come from DitSeconds, the sender's own dit converted from ticks
 * into seconds. ParisWordSeconds counts the dits the sender spends on the word, and
 * ParisSpeedTable lays the results out over fixed speeds and multipliers.
 */
#include "morse/state/paris_speed.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "morse/state/timing.h"
#include "platform/host.h"

namespace keyfox {
namespace {

// The standard word, as dits and dahs.
constexpr std::array<std::string_view, 5> kParis{".--.", ".-", ".-.", "..", "..."};
constexpr double kParisDitsPerWord = 50;
constexpr double kSecondsPerMinute = 60;

// The rows and columns of the table.
constexpr std::array kTableSpeeds{5, 10, 13, 15, 20, 25, 30, 35, 40};
constexpr std::array kTableMultipliers{1, 2, 3, 4, 5, 6};

// Speeds below 1 are treated as 1, so the division inside DitTicks never divides by zero.
double DitSeconds(int wpm) {
  return static_cast<double>(DitTicks(std::max(wpm, 1))) / kTicksPerSecond;
}

std::string Fixed1(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

// Each element costs its own length plus one dit after it, so the 14 elements come to 36 dits.
// Each of the five characters then adds the multiplier's dits, and the blank adds 5 more: at
// multiplier 3 that is 56 dits, against PARIS's 50, so the effective speed is the character speed
// times 50/56.
double ParisWordSeconds(int wpm, int spaceMultiplier) {
  double dits = 0;
  for (const std::string_view character : kParis) {
    for (const char element : character)
      dits += (element == '-' ? kDitsPerDah : 1) + kDitsAfterElement;
    dits += std::max(spaceMultiplier, 1);
  }
  dits += kDitsPerWordGap;
  return dits * DitSeconds(wpm);
}

ParisSpeeds ParisSpeedsFor(int wpm, int spaceMultiplier) {
  // A PARIS word is 50 dits, so a dit of d seconds sends 60 / (50 d) = 1.2 / d words a minute.
  return ParisSpeeds{kSecondsPerMinute / (kParisDitsPerWord * DitSeconds(wpm)),
                     kSecondsPerMinute / ParisWordSeconds(wpm, spaceMultiplier)};
}

std::string ParisSpeedTable() {
  std::string table =
      " Keyfox   PARIS  PARIS effective WPM at space multiplier\n"
      "    WPM   chars  ";
  for (const int multiplier : kTableMultipliers) {
    char column[16];
    std::snprintf(column, sizeof column, "%6d", multiplier);
    table += column;
  }
  table += '\n';
  for (const int wpm : kTableSpeeds) {
    char start[32];
    // The character speed does not depend on the multiplier, so multiplier 1 serves for every row.
    std::snprintf(start, sizeof start, "%7d  %6s  ", wpm,
                  Fixed1(ParisSpeedsFor(wpm, 1).characterWpm).c_str());
    table += start;
    for (const int multiplier : kTableMultipliers) {
      char column[16];
      std::snprintf(column, sizeof column, "%6s",
                    Fixed1(ParisSpeedsFor(wpm, multiplier).effectiveWpm).c_str());
      table += column;
    }
    table += '\n';
  }
  return table;
}

}  // namespace keyfox
