#include "morse/settings.h"

#include <array>
#include <cstddef>
#include <string>

#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/number_format.h"
#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

// A stored setting: its file, where it lives in memory, and the range the loader keeps.
// The loader's range is narrower than the prompts' (50 WPM, 400 or 5000 Hz and a
// multiplier of 50 can be typed but are reset at the next load).
struct StoredSettingRule {
  std::string_view fileName;
  std::int16_t SendingSettings::*value;
  std::int16_t SendingSettings::*lastStored;  // nullptr: not tracked
  std::int16_t lowest;
  std::int16_t highest;
  std::int16_t defaultValue;
};

// In the order LoadSettings reads them.
constexpr std::array<StoredSettingRule, 3> kStoredSettings{{
    {kSpaceMultiplierFile, &SendingSettings::spaceMultiplier,
     &SendingSettings::storedSpaceMultiplier, 1, 49, kDefaultSpaceMultiplier},
    {kSpeedFile, &SendingSettings::speed, nullptr, 5, 49, kDefaultSpeed},
    {kToneFile, &SendingSettings::tone, &SendingSettings::storedTone, 401, 4999, kDefaultTone},
}};

const StoredSettingRule& RuleFor(StoredSetting setting) {
  switch (setting) {
    case StoredSetting::kSpaceMultiplier: return kStoredSettings[0];
    case StoredSetting::kSpeed: return kStoredSettings[1];
    case StoredSetting::kTone: return kStoredSettings[2];
  }
  return kStoredSettings[0];
}

constexpr std::uint64_t kRecordOffset = 0;
constexpr std::size_t kRecordSize = 2;

std::int16_t ReadRecord(const RecordFile& file) {
  std::array<std::uint8_t, kRecordSize> bytes{};
  // A record that lies (even partly) beyond the end of the file reads as 0.
  if (file.ReadAt(kRecordOffset, bytes) < kRecordSize) return 0;
  return GetInt16(bytes, 0);
}

void WriteRecord(RecordFile& file, std::int16_t value) {
  std::array<std::uint8_t, kRecordSize> bytes{};
  PutInt16(bytes, 0, value);
  file.WriteAt(kRecordOffset, bytes);
}

void NoteStored(SendingSettings& settings, const StoredSettingRule& rule) {
  if (rule.lastStored != nullptr) settings.*rule.lastStored = settings.*rule.value;
}

// Record 1 read without opening the file for writing; a missing file reads as 0.
std::int16_t ReadStoredValue(std::string_view fileName) {
  if (!FindFile(fileName)) return 0;
  const RecordFile file(fileName, FileAccess::kReadOnly);
  return ReadRecord(file);
}

// Read record 1; put the default back when the value is out of range. A value in range is
// only read, so a folder that cannot be written (a read-only disk) still starts.
void LoadOne(SendingSettings& settings, const StoredSettingRule& rule) {
  std::int16_t value = ReadStoredValue(rule.fileName);
  if (value < rule.lowest || value > rule.highest) {
    value = rule.defaultValue;
    WriteSettingsRecord(rule.fileName, value);
  }
  settings.*rule.value = value;
  NoteStored(settings, rule);
}

}  // namespace

std::int16_t ReadSettingsRecord(std::string_view fileName) {
  const RecordFile file(fileName);
  return ReadRecord(file);
}

void WriteSettingsRecord(std::string_view fileName, std::int16_t value) {
  RecordFile file(fileName);
  WriteRecord(file, value);
}

void LoadSettings(Keyfox& k) {
  for (const auto& rule : kStoredSettings) LoadOne(k.settings, rule);
}

void WriteSetting(Keyfox& k, StoredSetting setting) {
  const StoredSettingRule& rule = RuleFor(setting);
  WriteSettingsRecord(rule.fileName, k.settings.*rule.value);
  NoteStored(k.settings, rule);
}

void ShowSettingsPanel(Keyfox& k) {
  k.screen.Locate(kMultiplierRow, kMultiplierColumn);
  k.screen.Print("SPACE MULTIPLIER ");
  k.screen.PrintLine(PaddedNumber(k.settings.spaceMultiplier));
  k.screen.Locate(kSpeedRow, 66);
  k.screen.Print("WPM ");
  k.screen.PrintLine(PaddedNumber(k.settings.speed));
  k.screen.Locate(kToneRow, 65);
  k.screen.Print("TONE ");
  k.screen.PrintLine(PaddedNumber(k.settings.tone));
}

void ShowDisplayFlag(Keyfox& k) {
  k.screen.Locate(kDisplayFlagRow, kDisplayFlagColumn);
  k.screen.Print(std::string(12, ' '));
  k.screen.Locate(kDisplayFlagRow, kDisplayFlagColumn);
  k.screen.Print("DISPLAY ");
  k.screen.Print(OnOffText(k.settings.display));
}

}  // namespace keyfox
