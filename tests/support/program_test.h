#pragma once
// The fixture that drives the whole program: a fresh folder with the data files as the
// current directory, and the program running on the headless host through the runner
// session, which a test talks to with runner commands.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sim_session.h"
#include "scoring/records/scores_file.h"
#include "shell/base/keyfox.h"
#include "support/expected_screens.h"
#include "support/screen_text.h"
#include "support/test_folder.h"

namespace keyfox::testing {

using RowList = std::vector<std::string>;

class ProgramTest : public ::testing::Test {
 protected:
  // A command that must answer "ok": the program ran and now waits for a key.
  void Run(const std::string& command) { ASSERT_EQ(sim->Command(command), "ok") << command; }

  Keyfox& State() const { return sim->State(); }
  HeadlessHost& Host() const { return sim->Host(); }
  std::string At(int row) const { return RowText(State().screen, row); }
  std::vector<std::string> Rows() const { return ScreenRows(State().screen); }
  std::string Nav() const { return std::string(NavStateName(State())); }
  CopyTestState& Test() const { return State().test; }
  // "row col" of the cursor.
  std::string Cursor() {
    const std::string answer = sim->Command("cursor");
    const auto afterRow = answer.find(' ');
    return answer.substr(0, answer.find(' ', afterRow + 1));
  }
  // The records on disk, without creating the file when there is none.
  std::vector<ScoreRecord> Records() const {
    if (!std::filesystem::exists(folder.Path() / "Scores")) return {};
    return ReadScoreRecords();
  }
  // The title screen's key: the main menu.
  void ToMainMenu() { Run("type x"); }
  // Stops the program, lets beforeStart change its files while nothing holds them, and
  // starts it afresh on the title screen.
  void Restart(const std::function<void()>& beforeStart = {}) {
    sim.reset();
    if (beforeStart) beforeStart();
    sim = std::make_unique<SimSession>();
  }

  TestFolder folder;
  std::unique_ptr<SimSession> sim = std::make_unique<SimSession>();
};

}  // namespace keyfox::testing
