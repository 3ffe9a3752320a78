/*
 * Keeps the trap state of F1 to F12 and chooses, for each navigation state, which keys are live
 * and which help lines show. Press records at most one pending press per key, stamped with a
 * rising counter. TakeRunnable hands back and clears the oldest pending press whose key is on and
 * not running. BeginAction and EndAction bracket the action's run. EnableKeysForState switches
 * everything off, then turns on the keys from KeySetFor that have an action.
 */
#include "shell/navigation.h"

#include <limits>

#include "shell/input.h"
#include "shell/keyfox.h"

namespace keyfox {

// ---- KeyTraps ----

KeyTraps::KeyState& KeyTraps::State(int key) { return keys_.at(static_cast<std::size_t>(key - 1)); }
// at() throws std::out_of_range for a key outside 1 to 12 instead of reading past the array.
const KeyTraps::KeyState& KeyTraps::State(int key) const { return keys_.at(static_cast<std::size_t>(key - 1)); }

void KeyTraps::AllOff() {
  for (auto& key : keys_) {
    key.trap = Trap::kOff;
    key.pendingSince = 0;
  }
}

void KeyTraps::Enable(int key) { State(key).trap = Trap::kOn; }
void KeyTraps::Hold(int key) { State(key).trap = Trap::kHeld; }
void KeyTraps::Release(int key) { State(key).trap = Trap::kOn; }
bool KeyTraps::IsEnabled(int key) const { return State(key).trap != Trap::kOff; }
bool KeyTraps::IsOn(int key) const { return State(key).trap == Trap::kOn; }
bool KeyTraps::IsRunning(int key) const { return State(key).running > 0; }
bool KeyTraps::HasPending(int key) const { return State(key).pendingSince != 0; }

bool KeyTraps::Press(int key) {
  KeyState& state = State(key);
  if (state.trap == Trap::kOff) return false;
  // A repeat press before the first one runs keeps the first stamp, so duplicates collapse and
  // keep their place. The counter starts at 0 and is pre-incremented, so no stamp is 0, the value
  // meaning none.
  if (state.pendingSince == 0) state.pendingSince = ++pressCounter_;
  return true;
}

std::optional<int> KeyTraps::TakeRunnable() {
  std::optional<int> earliest;
  std::uint64_t earliestPress = std::numeric_limits<std::uint64_t>::max();
  for (int key = 1; key <= kFunctionKeyCount; ++key) {
    const KeyState& state = State(key);
    // Held or running keys keep their pending press for a later call. With F9 stamped 5 and F4
    // stamped 3, both on, F4 is taken first.
    if (state.pendingSince != 0 && state.trap == Trap::kOn && state.running == 0 &&
        state.pendingSince < earliestPress) {
      earliest = key;
      earliestPress = state.pendingSince;
    }
  }
  if (earliest) State(*earliest).pendingSince = 0;
  return earliest;
}

void KeyTraps::BeginAction(int key) { ++State(key).running; }
void KeyTraps::EndAction(int key) { --State(key).running; }

// ---- key sets ----

namespace {

constexpr int kMainKeys[] = {2, 3, 11};
constexpr int kMainHelp[] = {2, 3, 11};
constexpr int kMenuKeys[] = {6, 12};
constexpr int kF12Only[] = {12};
constexpr int kLessonKeys[] = {1, 4, 5, 8, 9, 10, 11, 12};
constexpr int kSignalsKeys[] = {1, 4, 5, 9, 10, 11, 12};
constexpr int kSendModeKeys[] = {4, 9, 10, 11, 12};
constexpr int kPracticeTestKeys[] = {1, 4, 5, 7, 8, 9, 10, 11, 12};
constexpr int kWordKeys[] = {1, 4, 5, 9, 10, 11, 12};

constexpr int kSpecialSignalsLesson = 27;
constexpr int kSendModePractice = 1;

}  // namespace

KeySet KeySetFor(const Keyfox& k) {
  switch (k.navState) {
    case NavState::kMain: return {kMainKeys, kMainHelp, 21};
    case NavState::kSelectLesson:
    case NavState::kSelectWords: return {kMenuKeys, {}, 0};
    case NavState::kSelectPractice: return {kF12Only, {}, 0};
    case NavState::kRunLesson:
      // Lesson 27 drops F8 and starts its help at row 18; practice mode 1 drops F1, F5, F7 and F8.
      if (k.test.lessonNumber == kSpecialSignalsLesson) return {kSignalsKeys, kSignalsKeys, 18};
      return {kLessonKeys, kLessonKeys, 17};
    case NavState::kRunPractice:
      if (k.training.practiceChoice == kSendModePractice) return {kSendModeKeys, kSendModeKeys, 20};
      return {kPracticeTestKeys, kPracticeTestKeys, 16};
    case NavState::kRunWords: return {kWordKeys, kWordKeys, 18};
    case NavState::kNone: break;
  }
  return {};
}

void EnableKeysForState(Keyfox& k) {
  FunctionKeysOff(k);
  for (const int key : KeySetFor(k).keys) {
    // Keys without an action stay off, so their presses reach the ordinary key readers.
    if (HasKeyAction(key)) k.traps.Enable(key);
  }
}

void ShowHelpLines(Keyfox& k) {
  const KeySet set = KeySetFor(k);
  const bool lineEnds = k.navState == NavState::kMain;
  int row = set.firstHelpRow;
  for (const int line : set.helpLines) {
    k.screen.Locate(row++, 4);
    k.screen.Print(k.helpLines[static_cast<std::size_t>(line - 1)]);
    if (lineEnds) k.screen.NewLine();
  }
}

}  // namespace keyfox
