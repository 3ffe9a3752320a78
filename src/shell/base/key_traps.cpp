/*
 * Keeps one KeyState per function key in keys_, indexed by key number minus one. Press stamps a
 * remembered press with a rising counter, and TakeRunnable hands out the oldest press whose key is
 * on and not running. BeginAction and EndAction bracket an action's run, so the same key cannot
 * start again inside itself. Enable, Hold and Release change only the trap, so a remembered press
 * outlives holding.
 */
#include "shell/base/key_traps.h"

#include <limits>

namespace keyfox {

KeyTraps::KeyState& KeyTraps::State(FunctionKey key) {
  // at() throws std::out_of_range for a key number outside 1 to kFunctionKeyCount.
  return keys_.at(static_cast<std::size_t>(KeyNumber(key) - 1));
}
const KeyTraps::KeyState& KeyTraps::State(FunctionKey key) const {
  return keys_.at(static_cast<std::size_t>(KeyNumber(key) - 1));
}

// Also drops remembered presses, so a press made before trapping went off never runs later.
void KeyTraps::AllOff() {
  for (auto& key : keys_) {
    key.trap = Trap::kOff;
    key.pendingSince = 0;
  }
}

void KeyTraps::Enable(FunctionKey key) { State(key).trap = Trap::kOn; }
void KeyTraps::Hold(FunctionKey key) { State(key).trap = Trap::kHeld; }
void KeyTraps::Release(FunctionKey key) { State(key).trap = Trap::kOn; }
bool KeyTraps::IsEnabled(FunctionKey key) const { return State(key).trap != Trap::kOff; }
bool KeyTraps::IsOn(FunctionKey key) const { return State(key).trap == Trap::kOn; }
bool KeyTraps::IsRunning(FunctionKey key) const { return State(key).running > 0; }
bool KeyTraps::HasPending(FunctionKey key) const { return State(key).pendingSince != 0; }

bool KeyTraps::Press(FunctionKey key) {
  KeyState& state = State(key);
  if (state.trap == Trap::kOff) return false;
  // Only the first press gets a stamp. For example, F9 pressed at counter 3 and again later keeps
  // 3 and runs once.
  if (state.pendingSince == 0) state.pendingSince = ++pressCounter_;
  return true;
}

std::optional<FunctionKey> KeyTraps::TakeRunnable() {
  std::optional<FunctionKey> earliest;
  std::uint64_t earliestPress = std::numeric_limits<std::uint64_t>::max();
  for (int number = 1; number <= kFunctionKeyCount; ++number) {
    const FunctionKey key = FunctionKeyNumbered(number);
    const KeyState& state = State(key);
    // Held and running keys are passed over but keep their press. The strict comparison keeps the
    // lowest stamp.
    if (state.pendingSince != 0 && state.trap == Trap::kOn && state.running == 0 &&
        state.pendingSince < earliestPress) {
      earliest = key;
      earliestPress = state.pendingSince;
    }
  }
  // Cleared before the action runs, so a press made during the action is remembered afresh.
  if (earliest) State(*earliest).pendingSince = 0;
  return earliest;
}

// running counts nesting depth, so IsRunning stays true until the outermost EndAction.
void KeyTraps::BeginAction(FunctionKey key) { ++State(key).running; }
void KeyTraps::EndAction(FunctionKey key) { --State(key).running; }

}  // namespace keyfox
