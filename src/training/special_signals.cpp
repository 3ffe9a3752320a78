#include "training/special_signals.h"

#include <string>

#include "scoring/copy_test.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {

void RunSpecialSignals(Keyfox& k) {
  CopyTestState& test = k.test;
  test.wordBaseIndex = kSpecialSignals.baseIndex;
  test.listLength = kSpecialSignals.count;
  // Shown, not drawn from: each signal followed by one blank, the last one too.
  test.characterSet.clear();
  for (int i = 0; i < kSpecialSignals.count; ++i) {
    const std::string_view signal = kSpecialSignals.signals[static_cast<std::size_t>(i)];
    test.wordTable[static_cast<std::size_t>(kSpecialSignals.baseIndex + i)] = std::string(signal);
    test.characterSet += signal;
    test.characterSet += ' ';
  }
  ShowTestCharacters(k, test.characterSet);
  ShowRunHeader(k);
  PickWord(k);
  RunWordTest(k);
}

}  // namespace keyfox
