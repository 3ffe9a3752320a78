// Send mode (HEAR WHAT YOU TYPE), reached from the main menu through the practice menu on
// the runner session: the screen, the keys it takes and refuses, the input line, and the
// exact tones it sends.

#include "training/send_mode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "morse/morse_fixture.h"
#include "support/program_test.h"
#include "support/sound.h"
#include "training/practice.h"
#include "training/training_session.h"

namespace keyfox {
namespace {

using testing::kPracticeHeader;
using testing::Row;
using testing::RowAt;
using testing::RowList;
using testing::Sound;

// The sounds of characters ("...." for h) at the stored defaults: 20 WPM, multiplier 3,
// 1100 Hz; a blank is a word gap.
std::vector<Sound> Morse(std::initializer_list<std::string_view> characters) {
  return testing::Spelled(characters, testing::Dit(20));
}

std::vector<Sound> Repeated(const std::vector<Sound>& sounds, int times) {
  std::vector<Sound> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), sounds.begin(), sounds.end());
  return all;
}

// The sounds as requested, after checking that each starts right where the one before it
// ends: typed keys are heard without a pause of their own.
std::vector<Sound> Joined(const std::vector<SoundRequest>& requests) {
  for (std::size_t i = 1; i < requests.size(); ++i) {
    EXPECT_NEAR(requests[i].startTicks, requests[i - 1].startTicks + requests[i - 1].ticks, 1e-9)
        << "sound " << i;
  }
  return testing::Shapes(requests);
}

class SendMode : public testing::TrainingSession {
 protected:
  SendMode() {
    ToMainMenu();
    Run("type 2");  // PRACTICE
    Run("type 1");  // HEAR WHAT YOU TYPE
  }

  std::vector<Sound> Sounds() { return Joined(Host().TakeSounds()); }
  std::string InputRow() const { return At(14); }

  // The send-mode screen with this input line.
  static RowList Expected(std::string_view line) {
    RowList rows(kScreenRows, Row(""));
    rows[1] = RowAt(20, kPracticeHeader);
    rows[3] = RowAt(31, "HEAR WHAT YOU TYPE");
    testing::PlaceSettingsPanel(rows);
    rows[12] = RowAt(4, "TYPE TO SEND");
    rows[13] = RowAt(4, line);
    rows[16] = RowAt(4, "PRESS ENTER TO RESEND STRING.");
    rows[17] = RowAt(4, "PRESS LEFT ARROW KEY TO ERASE STRING.");
    rows[18] = RowAt(4, "USE BACK SPACE TO MAKE CORRECTIONS.");
    testing::PlaceHelpLines(rows, 20, testing::kSendModeHelp);
    return rows;
  }
  static std::string CursorAt(int column) {
    return "14 " + std::to_string(column) + " visible 6 8";
  }
  std::string CursorNow() { return sim->Command("cursor"); }
};

TEST_F(SendMode, TheScreenWaitsWithAnEmptyLineAndItsOwnKeys) {
  EXPECT_EQ(Rows(), Expected(""));
  EXPECT_EQ(CursorNow(), CursorAt(4));
  const Keyfox& k = State();
  EXPECT_EQ(Nav(), "RunPractice");
  EXPECT_EQ(k.training.practiceChoice, kSendModePractice);
  using enum FunctionKey;
  for (const FunctionKey key : {kF4, kF9, kF10, kF12})
    EXPECT_TRUE(k.traps.IsEnabled(key)) << KeyNumber(key);
  for (const FunctionKey key : {kF1, kF2, kF3, kF5, kF6, kF7, kF8})
    EXPECT_FALSE(k.traps.IsEnabled(key)) << KeyNumber(key);
  EXPECT_FALSE(k.settings.display);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SendMode, EachLetterIsSentAsItIsTypedAndEnterSendsTheLineAgain) {
  Run("type hi");
  EXPECT_EQ(Sounds(), Morse({"....", ".."}));
  // Small letters stay small on the line; nothing is echoed elsewhere.
  EXPECT_EQ(Rows(), Expected("hi"));
  EXPECT_EQ(CursorNow(), CursorAt(6));
  Run("key Enter");
  EXPECT_EQ(Sounds(), Morse({"....", ".."}));
  EXPECT_EQ(Rows(), Expected("hi"));
  Run("key Enter Enter");
  EXPECT_EQ(Sounds(), Repeated(Morse({"....", ".."}), 2));
  EXPECT_EQ(Rows(), Expected("hi"));
}

TEST_F(SendMode, CapitalsDigitsAndMarksAreTakenAndABlankSoundsAWordGap) {
  Run("type A5? b");
  EXPECT_EQ(Sounds(), Morse({"._", ".....", "..__..", " ", "_..."}));
  EXPECT_EQ(InputRow(), RowAt(4, "A5? b"));
}

TEST_F(SendMode, KeysWithoutMorseCodeAreDroppedWithoutASign) {
  Run("type ab");
  Sounds();
  const RowList before = Rows();
  const std::string cursor = CursorNow();
  // Marks without code, codes 91 to 96 and above 122, control keys and the extended keys
  // other than the left arrow (function keys that are off among them).
  Run("type !#%&*+<>@[\\]^_`{|}~");
  Run("key Esc Tab #127 #128 #200 #1 #31 Up Down Right Home End PgUp PgDn Ins Del");
  Run("key F1 F2 F3 F5 F6 F7 F8");
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(CursorNow(), cursor);
  EXPECT_TRUE(Sounds().empty());
  // The line is still there to be sent.
  Run("key Enter");
  EXPECT_EQ(Sounds(), Morse({"._", "_..."}));
}

TEST_F(SendMode, BackspaceCorrectsTheLineWithoutSending) {
  Run("type abc");
  Sounds();
  Run("key Backspace");
  EXPECT_EQ(Rows(), Expected("ab"));
  EXPECT_EQ(CursorNow(), CursorAt(6));
  EXPECT_TRUE(Sounds().empty());
  Run("key Enter");
  EXPECT_EQ(Sounds(), Morse({"._", "_..."}));
  Run("key Backspace Backspace Backspace");
  EXPECT_EQ(Rows(), Expected(""));
  EXPECT_EQ(CursorNow(), CursorAt(4));
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SendMode, TheLeftArrowErasesTheLineWithoutSending) {
  Run("type ab");
  Sounds();
  Run("key Left");
  EXPECT_EQ(Rows(), Expected(""));
  EXPECT_TRUE(Sounds().empty());
  // An empty line sends nothing; typing starts a new one.
  Run("key Enter");
  EXPECT_TRUE(Sounds().empty());
  Run("type e");
  EXPECT_EQ(Sounds(), Morse({"."}));
  EXPECT_EQ(InputRow(), RowAt(4, "e"));
}

TEST_F(SendMode, TheLineAfterItsSeventySixthCharacterIsErasedAndTheNextKeyLost) {
  const std::string full(kLongestSendLine, 'e');
  // The 77th key is read at the poll that finds the line full: it is lost.
  TypeInRuns(full + "t");
  EXPECT_EQ(Sounds(), Repeated(Morse({"."}), kLongestSendLine));
  EXPECT_EQ(Rows(), Expected(""));
  EXPECT_EQ(CursorNow(), CursorAt(4));
  // A full line cannot be sent again: it is gone before Enter is read.
  TypeInRuns(full);
  Sounds();
  Run("key Enter");
  EXPECT_TRUE(Sounds().empty());
  // One short of full, it stays and Enter sends all of it.
  TypeInRuns(full.substr(1));
  Sounds();
  EXPECT_EQ(InputRow(), RowAt(4, full.substr(1)));
  Run("key Enter");
  EXPECT_EQ(Sounds(), Repeated(Morse({"."}), kLongestSendLine - 1));
}

TEST_F(SendMode, ASpeedChangedWithF9AppliesToTheNextCharacterAndTheLineStays) {
  Run("type ab");
  Sounds();
  Run("key F9");
  Run("type 30");  // two digits close the prompt
  EXPECT_EQ(State().settings.speed, 30);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(InputRow(), RowAt(4, "ab"));
  EXPECT_EQ(CursorNow(), CursorAt(6));
  Run("type e");
  const auto requests = Host().TakeSounds();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].ticks, static_cast<double>(18.1818f / 30));
  EXPECT_EQ(InputRow(), RowAt(4, "abe"));
}

TEST_F(SendMode, WaitingForAKeyLetsTimePass) {
  const double before = Host().NowTicks();
  Run("after 2 type e");
  const auto requests = Host().TakeSounds();
  ASSERT_FALSE(requests.empty());
  // The key came two seconds later, and the letter right after it (within the host's
  // millisecond of waiting).
  EXPECT_NEAR(requests[0].startTicks - before, 2 * kTicksPerSecond, kTicksPerSecond / 1000 + 1e-9);
}

TEST_F(SendMode, F12LeavesForTheMainMenu) {
  Run("type abc");
  Run("key F12");
  EXPECT_EQ(Nav(), "MAIN");
  EXPECT_EQ(Rows(), testing::MainMenuRows());
  // A new visit starts with an empty line.
  Run("type 2");
  Run("type 1");
  EXPECT_EQ(Rows(), Expected(""));
}

// The 76th character is shown and sent before the line goes: seen at the sound
// requests, with send mode run directly on a watched host.
class SendModeDirect : public testing::MorseFixture {};

TEST_F(SendModeDirect, TheSeventySixthCharacterIsShownWhileItIsSent) {
  const std::string full(kLongestSendLine, 'e');
  // Typed a second apart, each sent before the next comes.
  double at_s = 0;
  for (const char c : full) host.QueueKey(Key::Char(static_cast<std::uint8_t>(c)), at_s++);
  std::vector<std::string> rowAtRequests;
  host.onRequest = [&] { rowAtRequests.push_back(ScreenRow(14)); };
  std::string rowWhenWaiting;
  RunUntilWaiting([&] { RunSendMode(k); }, [&] { rowWhenWaiting = ScreenRow(14); });
  ASSERT_EQ(rowAtRequests.size(), 3u * kLongestSendLine);
  // At the character gap of the 76th e (the last request) the full line stands.
  EXPECT_EQ(rowAtRequests.back(), RowAt(4, full));
  EXPECT_EQ(rowWhenWaiting, Row(""));
  EXPECT_EQ(k.navState, nav::kRunPractice);
}

TEST(SendModeCharacters, TheAcceptedCodes) {
  std::string accepted;
  for (int code = 0; code <= 255; ++code) {
    if (IsSendModeCharacter(code)) accepted.push_back(static_cast<char>(code));
  }
  EXPECT_EQ(accepted,
            " \"$'(),-./0123456789:;=?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

}  // namespace
}  // namespace keyfox
