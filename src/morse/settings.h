#pragma once
// The sending settings: speed, tone and space multiplier (stored in the files WPM, TONE
// and DELAY), characters at a time, and the display and logo flags.

#include <cstdint>
#include <string>

namespace keyfox {

struct SendingSettings {
  std::int16_t speed = 0;            // words per minute
  std::int16_t tone = 0;             // Hz
  std::int16_t spaceMultiplier = 0;  // character gap in dits
  double charactersAtATime = 0;      // group size; 0 = not asked yet
  std::string display;               // "ON" or "OFF": echo of the characters sent
  std::string logo;                  // "ON" while the logo animates
  // The values last read from or written to TONE and DELAY (what a score record holds).
  std::int16_t storedTone = 0;
  std::int16_t storedSpaceMultiplier = 0;
  // While the space multiplier prompt is open the multiplier reads 0; a test ended in
  // that moment is scored with the multiplier that was in force before the prompt.
  bool multiplierPromptOpen = false;
  std::int16_t multiplierBeforePrompt = 0;
};

// The space multiplier a score divides by.
inline int SpaceMultiplierForScore(const SendingSettings& settings) {
  return settings.multiplierPromptOpen ? settings.multiplierBeforePrompt : settings.spaceMultiplier;
}

// Loads DELAY, WPM and TONE in that order; out-of-range values become the defaults,
// which are written back.
struct Keyfox;
void LoadSettings(Keyfox& k);
// The block of the three values at the right of every exercise screen.
void ShowSettingsPanel(Keyfox& k);

}  // namespace keyfox
