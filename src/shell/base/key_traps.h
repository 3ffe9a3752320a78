#pragma once
// The trapping of F1..F12. A key is off (its presses reach the ordinary key readers),
// on (a press runs its action at the next step point) or held (presses are remembered
// and run once it is on again). While a key's action runs, that key is held as well.
// One press is remembered per key, and remembered presses run in the order they came.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/keys.h"

namespace keyfox {

class KeyTraps {
 public:
  void AllOff();
  void Enable(FunctionKey key);
  void Hold(FunctionKey key);
  void Release(FunctionKey key);          // on again, whatever it was before
  bool IsEnabled(FunctionKey key) const;  // on or held
  bool IsOn(FunctionKey key) const;

  // Records a press. False when the key is off: the press is then an ordinary key.
  bool Press(FunctionKey key);
  // The earliest remembered press whose key is on and not running; it is taken.
  std::optional<FunctionKey> TakeRunnable();
  void BeginAction(FunctionKey key);
  void EndAction(FunctionKey key);
  bool IsRunning(FunctionKey key) const;
  bool HasPending(FunctionKey key) const;

 private:
  enum class Trap : std::uint8_t { kOff, kOn, kHeld };
  struct KeyState {
    Trap trap = Trap::kOff;
    int running = 0;                 // nesting depth of its action
    std::uint64_t pendingSince = 0;  // press order of the remembered press, 0 = none
  };
  KeyState& State(FunctionKey key);
  const KeyState& State(FunctionKey key) const;

  std::array<KeyState, kFunctionKeyCount> keys_{};
  std::uint64_t pressCounter_ = 0;
};

// Holds keys for as long as a prompt is open and lets them act again when it closes.
// On the way out of an abandoned prompt they are released as well; the screen that
// follows sets its own keys anyway.
class HeldKeys {
 public:
  HeldKeys(KeyTraps& traps, std::initializer_list<FunctionKey> keys) : traps_(traps), keys_(keys) {
    for (const FunctionKey key : keys_) traps_.Hold(key);
  }
  ~HeldKeys() {
    for (const FunctionKey key : keys_) traps_.Release(key);
  }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  KeyTraps& traps_;
  std::vector<FunctionKey> keys_;
};

}  // namespace keyfox
