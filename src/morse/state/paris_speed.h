#pragma once
// Keyfox's speeds in the terms other trainers and on-air speeds use. Keyfox's own timing
// stays as it is: a dit of about 1/W seconds at W words per minute, one dit after every
// element, the space multiplier's dits after a character and five more for a blank. On
// the PARIS standard a dit at W words per minute is 1.2/W seconds and the word "PARIS "
// (50 dits with its gaps) takes exactly a minute's W-th part. So:
//   character speed: the PARIS speed whose dit is as long as Keyfox's;
//   effective speed: words of "PARIS " a minute, sent with Keyfox's gaps (Farnsworth).

#include <string>

namespace keyfox {

struct ParisSpeeds {
  double characterWpm = 0;
  double effectiveWpm = 0;
};

// For a stored speed (words per minute, at least 1) and space multiplier (below 1 counts
// as 1, as the sender makes it).
ParisSpeeds ParisSpeedsFor(int wpm, int spaceMultiplier);

// The seconds the sender takes for "PARIS ", each character with its gap and the blank.
double ParisWordSeconds(int wpm, int spaceMultiplier);

// A table of the common settings for the help and the guides, one line a row: the stored
// speeds down, with their character speed, and the effective speed at multipliers 1 to 6.
std::string ParisSpeedTable();

}  // namespace keyfox
