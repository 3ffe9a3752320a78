#pragma once
// The program-wide state. One value of it is made per run and passed by reference to
// every procedure; nothing else is global.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "morse/state/morse_table.h"
#include "morse/state/random.h"
#include "morse/state/sending_settings.h"
#include "platform/host.h"
#include "platform/key_queue.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "scoring/state/copy_test_state.h"
#include "screens/state/text_windows_state.h"
#include "shell/base/key_traps.h"
#include "shell/base/navigation.h"
#include "training/state/training_state.h"

namespace keyfox {

// Required text: the version the screens show is the original's, "4.0 for DOS".
inline constexpr std::string_view kVersionText = "4.0 for DOS";

struct Keyfox {
  Keyfox(Host& machine, const ProgramTables& tables) : host(machine), program(tables) {
    host.AttachScreen(screen);
  }
  Keyfox(const Keyfox&) = delete;
  Keyfox& operator=(const Keyfox&) = delete;

  Host& host;
  const ProgramTables& program;  // the screens and key actions
  Screen screen;
  TextWindows windows;  // the text-window component's own state
  std::string versionText;

  // Navigation and function keys.
  NavState navState = nav::kNone;
  KeyTraps traps;
  std::array<std::string, kFunctionKeyCount> helpLines;
  KeyQueue keyboard;           // ordinary keys waiting to be read
  std::optional<Key> lastKey;  // the key GetKey read
  int savedRow = 1;            // the one SaveCursor slot
  int savedCol = 1;

  // Error handling and the file viewer.
  bool abortPrinting = false;  // the user answered a printer message with Esc
  bool startingUp = true;      // from the start-up until the main menu first waits for a choice
  std::string fileToView;

  // Morse engine.
  Random random;
  MorseTable morseTable;
  SendingSettings settings;
  float ditLength_ticks = 0;  // set at the start of every send
  float dahLength_ticks = 0;

  // Training and the copy test.
  TrainingState training;
  CopyTestState test;

  // What the main-menu entry clears before the next exercise.
  void ResetExercise() {
    morseTable = {};
    helpLines = {};
    settings.ResetExercise();
    training.ResetExercise();
    test.ResetExercise();
  }
};

}  // namespace keyfox
