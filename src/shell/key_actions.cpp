#include "shell/key_actions.h"

#include <array>

#include "morse/prompts.h"
#include "scoring/copy_test.h"
#include "shell/jumps.h"
#include "shell/keyfox.h"

namespace keyfox {
namespace {

void ReturnToMainScreen(Keyfox&) { JumpTo(Target::kMainMenu); }

// F6 turns the page of the menu it is pressed on: showing the menu again shows its next page.
void NextMenuPage(Keyfox& k) {
  JumpTo(k.navState == NavState::kSelectWords ? Target::kSelectWords : Target::kSelectLesson);
}

// Indexed by key number - 1. Keys whose screens the program does not have stay empty
// and are never switched on.
constexpr std::array<KeyActionFn, 12> kKeyActions{
    EndTest,             // F1  end and record the exercise
    nullptr,             // F2  past test scores
    nullptr,             // F3  erase all scores
    PromptSpaceMultiplier,  // F4  space multiplier
    ToggleDisplay,          // F5  display on/off
    NextMenuPage,        // F6  next menu page
    nullptr,             // F7  practice characters
    PromptGroupSize,        // F8  characters at a time
    PromptSpeed,            // F9  speed
    PromptTone,             // F10 tone
    nullptr,             // F11 Morse code table
    ReturnToMainScreen,  // F12
};

}  // namespace

KeyActionFn KeyAction(int key) {
  if (key < 1 || key > 12) return nullptr;
  return kKeyActions[static_cast<std::size_t>(key - 1)];
}

}  // namespace keyfox
