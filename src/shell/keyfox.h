#pragma once
// The program-wide state. One value of it is made per run and passed by reference to
// every procedure; nothing else is global.

#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "morse/morse_table.h"
#include "morse/random.h"
#include "morse/settings.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "scoring/copy_test_state.h"
#include "shell/navigation.h"
#include "training/training_state.h"

namespace keyfox {

inline constexpr std::string_view kVersionText = "4.0 for DOS";

struct Keyfox {
  explicit Keyfox(Host& machine) : host(machine) { host.AttachScreen(screen); }
  Keyfox(const Keyfox&) = delete;
  Keyfox& operator=(const Keyfox&) = delete;

  Host& host;
  Screen screen;
  std::string versionText;

  // Navigation and function keys.
  NavState navState = NavState::kNone;
  KeyTraps traps;
  std::array<std::string, kFunctionKeyCount> helpLines;
  std::deque<Key> keyboard;  // ordinary keys waiting to be read
  std::string lastKey;       // the key GetKey read: one character, or 0 and a scan code
  int savedRow = 1;          // the one SaveCursor slot
  int savedCol = 1;

  // Error handling and the file viewer.
  std::string abortFlag;  // "Abort" stops the printing loop
  std::string fileToView;
  bool erasingScores = false;  // errors abandon the erase instead of showing a screen

  // Morse engine.
  Random random;
  MorseTable morseTable;
  SendingSettings settings;
  float ditLength = 0;  // ticks, set at the start of every send
  float dahLength = 0;

  // Training and the copy test.
  TrainingState training;
  CopyTestState test;
};

}  // namespace keyfox
