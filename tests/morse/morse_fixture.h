#pragma once
// An exercise screen set up for the Morse engine's tests: a Keyfox on the headless host
// in a fresh folder, on the lesson screen of lesson 1 with its function keys live, the
// settings loaded and the settings panel shown.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/top/screen_table.h"
#include "morse/state/morse_table.h"
#include "morse/settings.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "support/screen_text.h"
#include "support/test_folder.h"
#include "training/lessons.h"

namespace keyfox::testing {

// A headless host that lets a test look at the program at every tone or silence request.
class WatchedHost : public HeadlessHost {
 public:
  void PlayTone(double hz, double ticks) override {
    if (onRequest) onRequest();
    HeadlessHost::PlayTone(hz, ticks);
  }
  void PlaySilence(double ticks) override {
    if (onRequest) onRequest();
    HeadlessHost::PlaySilence(ticks);
  }
  std::function<void()> onRequest;
};

// Thrown by the fixture when the program waits for a key that is not queued: it ends a
// test step right there, with any prompt still open.
struct ProgramWaits {};

class MorseFixture : public ::testing::Test {
 protected:
  MorseFixture() {
    k.screen.Color(7, 1);
    k.screen.Cls();
    k.navState = nav::kRunLesson;
    k.test.lessonNumber = 1;
    EnableKeysForState(k);
    BuildMorseTable(k.morseTable);
    LoadSettings(k);
    k.settings.display = false;
    ShowSettingsPanel(k);
    // Where the copy test leaves the cursor while it sends and waits for the answer.
    k.screen.Locate(13, 4);
  }

  void Press(std::string_view keyName, double delaySeconds = 0) {
    const auto key = KeyFromName(keyName);
    ASSERT_TRUE(key.has_value()) << keyName;
    host.QueueKey(*key, delaySeconds);
  }
  // Queues keys by name, blank-separated ("F9 4 Enter"); a single character is typed as it is.
  void Type(std::string_view names, double delaySeconds = 0) {
    std::istringstream words{std::string(names)};
    for (std::string name; words >> name;) {
      if (name.size() == 1) {
        host.QueueKey(Key::Char(static_cast<std::uint8_t>(name[0])), delaySeconds);
      } else {
        Press(name, delaySeconds);
      }
    }
  }

  // Runs a step of the program until it waits for a key with nothing queued; `atWait`
  // looks at the program right then, with whatever prompt is open still on the stack.
  void RunUntilWaiting(const std::function<void()>& step,
                       const std::function<void()>& atWait = {}) {
    host.SetOnStarved([&] {
      if (atWait) atWait();
      throw ProgramWaits{};
    });
    EXPECT_THROW(step(), ProgramWaits);
    host.SetOnStarved({});
  }
  // The exercise waiting for the user's answer while the queued keys arrive.
  void WaitForAnswer(const std::function<void()>& atWait = {}) {
    RunUntilWaiting([this] { WaitForKey(k); }, atWait);
  }

  std::string ScreenRow(int row) const { return RowText(k.screen, row); }

  TestFolder folder{TestFolder::Data::kNone};
  WatchedHost host;
  Keyfox k{host, KeyfoxTables()};
};

}  // namespace keyfox::testing
