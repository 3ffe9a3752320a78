#include "morse/prompts.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "morse/settings.h"
#include "platform/number_format.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {
namespace {

using enum FunctionKey;

// The ranges the prompts accept (wider than what the loader keeps).
constexpr int kLowestMultiplier = 1;
constexpr int kHighestMultiplier = 50;
constexpr int kLowestSpeed = 5;
constexpr int kHighestSpeed = 50;
constexpr int kLowestTone = 400;
constexpr int kHighestTone = 5000;
constexpr int kLowestGroupSize = 1;
constexpr int kHighestGroupSize = 30;

// The rows the group-size prompt clears, and the part of its first row that tells the
// number of characters at a time.
constexpr CellArea kWorkArea{kFirstWorkAreaRow, 1, kLastWorkAreaRow, kWorkAreaColumns};
constexpr CellArea kGroupSizeLine{kFirstWorkAreaRow, 1, kFirstWorkAreaRow, 30};

// Beyond this column the cursor stands in one of the settings prompts, where F5 must
// not write the display flag.
constexpr int kDisplayToggleLastColumn = 40;

std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// Where the interrupted activity's cursor stood. SaveCursor has one slot; a key action
// nested in another (F4 during the speed prompt, F5 anywhere) would otherwise overwrite
// the outer one's saved position. So the action returns to its own position and leaves
// the slot as it found it.
class InterruptionPoint {
 public:
  explicit InterruptionPoint(Keyfox& k) : k_(k), slotRow_(k.savedRow), slotCol_(k.savedCol) {
    SaveCursor(k_);
    row_ = k_.savedRow;
    col_ = k_.savedCol;
  }
  ~InterruptionPoint() {
    k_.savedRow = slotRow_;
    k_.savedCol = slotCol_;
  }
  InterruptionPoint(const InterruptionPoint&) = delete;
  InterruptionPoint& operator=(const InterruptionPoint&) = delete;

  void Return() {
    k_.savedRow = row_;
    k_.savedCol = col_;
    RestoreCursor(k_);
  }

 private:
  Keyfox& k_;
  int slotRow_;
  int slotCol_;
  int row_ = 1;
  int col_ = 1;
};

// While a prompt is open its setting reads 0; a test ended meanwhile (F1 works inside the
// prompts) is recorded with the value in force before the prompt opened.
class PromptOpen {
 public:
  PromptOpen(SendingSettings& settings, std::int16_t SendingSettings::*setting,
             SettingBeforePrompt SendingSettings::*before)
      : before_(settings.*before) {
    before_ = SettingBeforePrompt{true, settings.*setting};
  }
  ~PromptOpen() { before_.open = false; }
  PromptOpen(const PromptOpen&) = delete;
  PromptOpen& operator=(const PromptOpen&) = delete;

 private:
  SettingBeforePrompt& before_;
};

enum class OtherKeys { kRestart, kIgnore };

// Digit entry shared by the prompts: digits are echoed at the cursor, Enter ends the
// entry, and so does the last digit that fits. The value is the digits as a decimal
// number, 0 for none. Nothing when another key asks the prompt to start over.
std::optional<int> EnterDigits(Keyfox& k, int maxDigits, OtherKeys otherKeys) {
  std::string digits;
  while (static_cast<int>(digits.size()) < maxDigits) {
    const auto key = InKey(k);
    if (!key) continue;
    const int code = key->FirstCode();
    if (code == kEnterCode) break;
    if (code >= '0' && code <= '9') {
      digits.push_back(static_cast<char>(code));
      k.screen.Print(digits.substr(digits.size() - 1));
      continue;
    }
    if (otherKeys == OtherKeys::kRestart) return std::nullopt;
  }
  return digits.empty() ? 0 : std::stoi(digits);
}

bool InRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

void AskAt(Keyfox& k, int row, int col, std::string_view question) {
  k.screen.Locate(row, col);
  LowBlockCursor(k);
  k.screen.Print(question);
}

// The speed and tone prompts: one value of the panel asked for in place. They differ
// only in where they stand, what they hold and what they accept.
struct PanelPrompt {
  FunctionKey heldKey;
  int row;
  int panelDigitsColumn;  // where the panel's value is blanked first
  int questionColumn;
  std::string_view question;
  int maxDigits;
  OtherKeys otherKeys;
  int lowest;
  int highest;
  std::int16_t SendingSettings::*setting;
  // Where the value before the prompt is kept, for a setting the record takes from memory;
  // nullptr for one it takes from the value last stored (the tone).
  SettingBeforePrompt SendingSettings::*beforePrompt;
  StoredSetting stored;
};

constexpr PanelPrompt kSpeedPrompt{kF10,
                                   kSpeedRow,
                                   71,
                                   60,
                                   "ENTER WPM    ",
                                   2,
                                   OtherKeys::kRestart,
                                   kLowestSpeed,
                                   kHighestSpeed,
                                   &SendingSettings::speed,
                                   &SendingSettings::speedBeforePrompt,
                                   StoredSetting::kSpeed};
// Letters and other keys are passed over in the tone entry; it goes on.
constexpr PanelPrompt kTonePrompt{kF9,
                                  kToneRow,
                                  70,
                                  59,
                                  "ENTER TONE  ",
                                  4,
                                  OtherKeys::kIgnore,
                                  kLowestTone,
                                  kHighestTone,
                                  &SendingSettings::tone,
                                  nullptr,
                                  StoredSetting::kTone};

void RunPanelPrompt(Keyfox& k, const PanelPrompt& prompt) {
  const HeldKeys held(k.traps, {prompt.heldKey});
  InterruptionPoint interrupted(k);
  std::optional<PromptOpen> promptOpen;
  if (prompt.beforePrompt != nullptr)
    promptOpen.emplace(k.settings, prompt.setting, prompt.beforePrompt);
  k.screen.Locate(prompt.row, prompt.panelDigitsColumn);
  k.screen.PrintLine(Blanks(8));
  for (;;) {
    AskAt(k, prompt.row, prompt.questionColumn, prompt.question);
    k.settings.*prompt.setting = 0;
    const auto entry = EnterDigits(k, prompt.maxDigits, prompt.otherKeys);
    if (!entry) continue;
    // Blanking the question leaves the setting's name and the digits just typed standing
    // where the panel shows them.
    k.screen.Locate(prompt.row, prompt.questionColumn);
    k.screen.PrintLine(Blanks(5));
    if (!InRange(*entry, prompt.lowest, prompt.highest)) continue;
    k.settings.*prompt.setting = static_cast<std::int16_t>(*entry);
    break;
  }
  WriteSetting(k, prompt.stored);
  interrupted.Return();
}

}  // namespace

void PromptSpaceMultiplier(Keyfox& k) {
  const HeldKeys held(k.traps, {kF10, kF9});
  InterruptionPoint interrupted(k);
  const PromptOpen promptOpen(k.settings, &SendingSettings::spaceMultiplier,
                              &SendingSettings::multiplierBeforePrompt);
  k.screen.Locate(kMultiplierRow, kMultiplierColumn);
  k.screen.PrintLine(Blanks(20));
  std::optional<int> entry;
  while (!entry) {
    AskAt(k, kMultiplierRow, kMultiplierColumn - 1, "ENTER (1 TO 50)   ");
    k.settings.spaceMultiplier = 0;
    entry = EnterDigits(k, 2, OtherKeys::kRestart);
  }
  k.screen.Locate(kMultiplierRow, 60);
  k.screen.PrintLine(Blanks(5));
  // No second try: anything out of range means the normal spacing.
  const int value =
      InRange(*entry, kLowestMultiplier, kHighestMultiplier) ? *entry : kDefaultSpaceMultiplier;
  k.settings.spaceMultiplier = static_cast<std::int16_t>(value);
  k.screen.Locate(kMultiplierRow, kMultiplierColumn - 1);
  k.screen.Print(Blanks(25));
  k.screen.Locate(kMultiplierRow, kMultiplierColumn);
  k.screen.Print("SPACE MULTIPLIER ");
  k.screen.PrintLine(PaddedNumber(value));
  WriteSetting(k, StoredSetting::kSpaceMultiplier);
  interrupted.Return();
}

void PromptSpeed(Keyfox& k) { RunPanelPrompt(k, kSpeedPrompt); }

void PromptTone(Keyfox& k) { RunPanelPrompt(k, kTonePrompt); }

void PromptGroupSize(Keyfox& k) {
  InterruptionPoint interrupted(k);
  const HeldKeys held(k.traps, {kF9, kF10});
  int value = 0;
  for (;;) {
    ClearWorkArea(k);
    k.screen.Locate(kPromptRow, kTextColumn);
    k.screen.PrintLine("HOW MANY CHARACTERS DO");
    AskAt(k, kTypingRow, kTextColumn, "YOU WANT SENT AT A TIME ? ");
    k.settings.charactersAtATime = 0;
    const auto entry = EnterDigits(k, 2, OtherKeys::kRestart);
    if (!entry) continue;
    k.settings.charactersAtATime = *entry;
    if (!InRange(*entry, kLowestGroupSize, kHighestGroupSize)) continue;
    value = *entry;
    break;
  }
  ClearWorkArea(k);
  k.screen.Locate(11, 1);
  k.screen.Print(Blanks(kGroupSizeLine.right));
  k.screen.Locate(kGroupSizeLine.top, 3);
  k.screen.Print(PaddedNumber(value));
  k.screen.Print(value == 1 ? " CHARACTER" : " CHARACTERS");
  k.screen.PrintLine(" AT A TIME");
  interrupted.Return();
}

void ChangeGroupSize(Keyfox& k) {
  // The prompt takes the work area, where the interrupted screen may show a prompt, an
  // entry or an answer still being typed: all of it is put back, except the line that
  // tells the new number of characters.
  const SavedCells interrupted(k.screen, kWorkArea);
  PromptGroupSize(k);
  const SavedCells groupSizeLine(k.screen, kGroupSizeLine);
  interrupted.Restore(k.screen);
  groupSizeLine.Restore(k.screen);
}

void ToggleDisplay(Keyfox& k) {
  InterruptionPoint interrupted(k);
  // Right of column 40 the cursor stands in a settings prompt: no effect there.
  if (k.screen.CursorCol() > kDisplayToggleLastColumn) return;
  k.settings.display = !k.settings.display;
  ShowDisplayFlag(k);
  interrupted.Return();
}

}  // namespace keyfox
