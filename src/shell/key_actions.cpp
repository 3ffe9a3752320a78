#include "shell/key_actions.h"

#include <array>

#include "shell/jumps.h"

namespace keyfox {
namespace {

void ReturnToMainScreen(Keyfox&) { JumpTo(Target::kMainMenu); }

// Indexed by key number - 1. Keys whose screens the program does not have stay empty
// and are never switched on.
constexpr std::array<KeyActionFn, 12> kKeyActions{
    nullptr,             // F1  end and record the exercise
    nullptr,             // F2  past test scores
    nullptr,             // F3  erase all scores
    nullptr,             // F4  space multiplier
    nullptr,             // F5  display on/off
    nullptr,             // F6  next menu page
    nullptr,             // F7  practice characters
    nullptr,             // F8  characters at a time
    nullptr,             // F9  speed
    nullptr,             // F10 tone
    nullptr,             // F11 Morse code table
    ReturnToMainScreen,  // F12
};

}  // namespace

KeyActionFn KeyAction(int key) {
  if (key < 1 || key > 12) return nullptr;
  return kKeyActions[static_cast<std::size_t>(key - 1)];
}

}  // namespace keyfox
