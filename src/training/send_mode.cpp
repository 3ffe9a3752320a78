#include "training/send_mode.h"

#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "training/practice.h"

namespace keyfox {

// For now the practice screen of send mode only waits, with its function keys live (F4,
// F9, F10, F11, F12): the sending of typed keys replaces this loop.
void RunSendMode(Keyfox& k) {
  if (k.navState != NavState::kRunPractice || k.training.practiceChoice != kSendModePractice) {
    k.training.practiceChoice = kSendModePractice;
    EnterState(k, NavState::kRunPractice);
  }
  for (;;) WaitForKey(k);
}

}  // namespace keyfox
