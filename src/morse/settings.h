#pragma once
// The sending settings: speed, tone and space multiplier (stored in the files WPM, TONE
// and DELAY), characters at a time, and the display and logo flags.

#include <cstdint>
#include <string>
#include <string_view>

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

inline constexpr std::string_view kOn = "ON";
inline constexpr std::string_view kOff = "OFF";

// The three settings kept in files between runs.
enum class StoredSetting { kSpaceMultiplier, kSpeed, kTone };

inline constexpr std::string_view kSpaceMultiplierFile = "DELAY";
inline constexpr std::string_view kSpeedFile = "WPM";
inline constexpr std::string_view kToneFile = "TONE";

inline constexpr std::int16_t kDefaultSpaceMultiplier = 3;
inline constexpr std::int16_t kDefaultSpeed = 20;
inline constexpr std::int16_t kDefaultTone = 1100;

struct Keyfox;

// Loads DELAY, WPM and TONE in that order; out-of-range values become the defaults,
// which are written back.
void LoadSettings(Keyfox& k);
// Writes the setting's value as it stands in memory to its file.
void WriteSetting(Keyfox& k, StoredSetting setting);
// The block of the three values at the right of every exercise screen.
void ShowSettingsPanel(Keyfox& k);
// "DISPLAY " and the display flag at row 5, column 65 (shown once F5 has been used).
void ShowDisplayFlag(Keyfox& k);

// Record 1 of a settings file: a little-endian 16-bit signed integer at offset 0. A file
// that is missing (it is then created empty) or too short to hold the record reads 0.
std::int16_t ReadSettingsRecord(std::string_view fileName);
// Writes record 1, creating the file when missing; bytes after the record stay as they are.
void WriteSettingsRecord(std::string_view fileName, std::int16_t value);

}  // namespace keyfox
