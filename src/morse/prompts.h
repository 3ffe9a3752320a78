#pragma once
// The prompts that change a sending setting in the middle of an exercise (F4, F5, F8,
// F9, F10) and return to exactly where the exercise was.

namespace keyfox {

struct Keyfox;

void PromptSpaceMultiplier(Keyfox& k);  // F4
void ToggleDisplay(Keyfox& k);          // F5
void PromptGroupSize(Keyfox& k);        // F8, and at the start of every character test
void PromptSpeed(Keyfox& k);            // F9
void PromptTone(Keyfox& k);             // F10

}  // namespace keyfox
