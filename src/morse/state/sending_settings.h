#pragma once
// The sending settings: speed, tone and space multiplier (stored in the files WPM, TONE
// and DELAY), characters at a time, and the display and logo flags.

#include <cstdint>

namespace keyfox {

inline constexpr std::int16_t kDefaultSpaceMultiplier = 3;
inline constexpr std::int16_t kDefaultSpeed = 20;
inline constexpr std::int16_t kDefaultTone = 1100;

// A setting as it stood when its prompt opened. While the prompt is open the setting reads
// 0; a test ended in that moment is recorded with this value, the one in force before.
struct SettingBeforePrompt {
  bool open = false;
  std::int16_t value = 0;

  std::int16_t Or(std::int16_t live) const { return open ? value : live; }
};

struct SendingSettings {
  std::int16_t speed = 0;            // words per minute
  std::int16_t tone = 0;             // Hz
  std::int16_t spaceMultiplier = 0;  // character gap in dits
  double charactersAtATime = 0;      // group size; 0 = not asked yet
  bool display = false;              // echo of the characters sent ("DISPLAY ON")
  bool logo = false;                 // on while the logo animates: the sender flashes it
  // The values last read from or written to TONE and DELAY (what a score record holds).
  // They stay as they were while a prompt is open.
  std::int16_t storedTone = 0;
  std::int16_t storedSpaceMultiplier = 0;
  SettingBeforePrompt speedBeforePrompt;
  SettingBeforePrompt multiplierBeforePrompt;

  // What the main-menu entry puts back before the next exercise.
  void ResetExercise() { display = false; }
};

// The space multiplier a score divides by.
inline int SpaceMultiplierForScore(const SendingSettings& settings) {
  return settings.multiplierBeforePrompt.Or(settings.spaceMultiplier);
}

// The speed a test is recorded and analysed with.
inline int SpeedForRecord(const SendingSettings& settings) {
  return settings.speedBeforePrompt.Or(settings.speed);
}

}  // namespace keyfox
