#pragma once
// The stored sending settings (the files WPM, TONE and DELAY) and the settings panel.

#include <cstdint>
#include <string_view>

#include "morse/state/sending_settings.h"

namespace keyfox {

// The three settings kept in files between runs.
enum class StoredSetting { kSpaceMultiplier, kSpeed, kTone };

inline constexpr std::string_view kSpaceMultiplierFile = "DELAY";
inline constexpr std::string_view kSpeedFile = "WPM";
inline constexpr std::string_view kToneFile = "TONE";

struct Keyfox;

// The settings panel at the right of every exercise screen, and the display flag above it.
inline constexpr int kMultiplierRow = 8;
inline constexpr int kMultiplierColumn = 53;
inline constexpr int kSpeedRow = 10;
inline constexpr int kToneRow = 12;
inline constexpr int kDisplayFlagRow = 5;
inline constexpr int kDisplayFlagColumn = 65;

// Loads DELAY, WPM and TONE in that order; out-of-range values become the defaults,
// which are written back.
void LoadSettings(Keyfox& k);
// Writes the setting's value as it stands in memory to its file.
void WriteSetting(Keyfox& k, StoredSetting setting);
// The block of the three values at the right of every exercise screen.
void ShowSettingsPanel(Keyfox& k);
// The flag as the screen shows it.
constexpr std::string_view OnOffText(bool on) { return on ? "ON" : "OFF"; }

// "DISPLAY " and the display flag at row 5, column 65 (shown once F5 has been used).
void ShowDisplayFlag(Keyfox& k);

// Record 1 of a settings file: a little-endian 16-bit signed integer at offset 0. A file
// that is missing (it is then created empty) or too short to hold the record reads 0.
std::int16_t ReadSettingsRecord(std::string_view fileName);
// Writes record 1, creating the file when missing; bytes after the record stay as they are.
void WriteSettingsRecord(std::string_view fileName, std::int16_t value);

}  // namespace keyfox
