#pragma once
// The prompts that change a sending setting in the middle of an exercise (F4, F5, F8,
// F9, F10) and return to exactly where the exercise was.

namespace keyfox {

struct Keyfox;

void PromptSpaceMultiplier(Keyfox& k);  // F4
void ToggleDisplay(Keyfox& k);          // F5
void PromptGroupSize(Keyfox& k);        // at the start of every character test
void PromptSpeed(Keyfox& k);            // F9
void PromptTone(Keyfox& k);             // F10
// F8: the group-size prompt in the middle of an exercise; what it covered in the work area
// is put back when it closes.
void ChangeGroupSize(Keyfox& k);

}  // namespace keyfox
