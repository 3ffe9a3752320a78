#pragma once
// A runner session for the training screens: the whole program on the headless host in a
// fresh folder, with short ways to type, read the screen and hear what was sent.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/sim_session.h"
#include "scoring/scores_file.h"
#include "shell/base/keyfox.h"
#include "shell/base/navigation.h"
#include "support/morse_decode.h"
#include "support/screen_text.h"
#include "support/test_folder.h"

namespace keyfox::testing {

class TrainingSession : public ::testing::Test {
 protected:
  using Rows = std::vector<std::string>;

  void Run(const std::string& command) { ASSERT_EQ(sim->Command(command), "ok") << command; }
  Rows Screen() const { return ScreenRows(sim->State().screen); }
  std::string At(int row) const { return RowText(sim->State().screen, row); }
  std::string Nav() const { return std::string(NavStateName(sim->State())); }
  // "row col" of the cursor.
  std::string Cursor() {
    const std::string answer = sim->Command("cursor");
    const auto afterRow = answer.find(' ');
    return answer.substr(0, answer.find(' ', afterRow + 1));
  }
  Keyfox& State() { return sim->State(); }
  CopyTestState& Test() { return sim->State().test; }

  // What was sent since the last look, read back from the tone record at 20 WPM.
  std::string Heard() { return DecodeMorse(sim->Host().TakeSounds(), DitTicks(20)); }

  // The records on disk, without creating the file when there is none.
  std::vector<ScoreRecord> Records() const {
    if (!std::filesystem::exists(folder.Path() / "Scores")) return {};
    return ReadScoreRecords();
  }

  bool AnalysisShown() const { return At(1).find("CODE COPY ANALYSIS") != std::string::npos; }

  TestFolder folder;
  std::unique_ptr<SimSession> sim = std::make_unique<SimSession>();
};

}  // namespace keyfox::testing
