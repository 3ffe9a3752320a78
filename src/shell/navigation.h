#pragma once
// The navigation state names the current screen; each state enables its own set of
// function keys, and the help lines tell the user which ones are live.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace keyfox {

struct Keyfox;

enum class NavState { kNone, kMain, kSelectLesson, kRunLesson, kSelectPractice, kRunPractice, kSelectWords, kRunWords };

constexpr std::string_view NavStateName(NavState state) {
  switch (state) {
    case NavState::kMain: return "MAIN";
    case NavState::kSelectLesson: return "SelectLesson";
    case NavState::kRunLesson: return "RunLesson";
    case NavState::kSelectPractice: return "SelectPractice";
    case NavState::kRunPractice: return "RunPractice";
    case NavState::kSelectWords: return "SelectWords";
    case NavState::kRunWords: return "RunWords";
    case NavState::kNone: break;
  }
  return "";
}

inline constexpr int kFunctionKeyCount = 12;

// The trapping of F1..F12. A key is off (its presses reach the ordinary key readers),
// on (a press runs its action at the next step point) or held (presses are remembered
// and run once it is on again). While a key's action runs, that key is held as well.
// One press is remembered per key, and remembered presses run in the order they came.
class KeyTraps {
 public:
  void AllOff();
  void Enable(int key);
  void Hold(int key);
  void Release(int key);  // on again, whatever it was before
  bool IsEnabled(int key) const;  // on or held
  bool IsOn(int key) const;

  // Records a press. False when the key is off: the press is then an ordinary key.
  bool Press(int key);
  // The earliest remembered press whose key is on and not running; it is taken.
  std::optional<int> TakeRunnable();
  void BeginAction(int key);
  void EndAction(int key);
  bool IsRunning(int key) const;
  bool HasPending(int key) const;

 private:
  enum class Trap : std::uint8_t { kOff, kOn, kHeld };
  struct KeyState {
    Trap trap = Trap::kOff;
    int running = 0;                 // nesting depth of its action
    std::uint64_t pendingSince = 0;  // press order of the remembered press, 0 = none
  };
  KeyState& State(int key);
  const KeyState& State(int key) const;

  std::array<KeyState, kFunctionKeyCount> keys_{};
  std::uint64_t pressCounter_ = 0;
};

// Help lines, one per key, and which of them each screen shows.
inline constexpr std::array<std::string_view, kFunctionKeyCount> kHelpLineTexts{
    "PRESS F1 TO END AND RECORD THIS EXERCISE (automatic when count reaches 100).",
    "PRESS F2 FOR TEST SCORES",
    "PRESS F3 TO ERASE ALL SCORES",
    "PRESS F4 TO CHANGE SPACE MULTIPLIER FROM 1 TO 50. 3 is normal",
    "PRESS F5 TO HAVE CHARACTERS BEING SENT DISPLAYED",
    "PRESS F6 FOR ADDITIONAL LESSONS",
    "PRESS F7 TO CHANGE OR ENTER PRACTICE CHARACTERS",
    "PRESS F8 TO CHANGE NUMBER OF CHARACTERS SENT AT A TIME",
    "PRESS F9 TO CHANGE WPM",
    "PRESS F10 TO CHANGE TONE",
    "PRESS F11 TO SEE MORSE CODE TABLE",
    "PRESS F12 TO RETURN TO MAIN SCREEN",
};

// The keys a screen enables, and the help lines it shows from its first row down.
struct KeySet {
  std::span<const int> keys;
  std::span<const int> helpLines;
  int firstHelpRow = 0;
};

// The key set of the current state; the lesson and practice screens depend on which
// lesson or practice mode runs.
KeySet KeySetFor(const Keyfox& k);

// FunctionKeysOff, then every key of the state's set on with its action.
void EnableKeysForState(Keyfox& k);
void ShowHelpLines(Keyfox& k);

}  // namespace keyfox
