// The runner's command language: what it answers, and that bad commands change nothing.

#include "app/sim_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/base/keyfox.h"
#include "support/morse_decode.h"
#include "support/program_test.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::TestFolder;

class SimCommands : public ::testing::Test {
 protected:
  TestFolder folder;
  SimSession sim;
};

TEST_F(SimCommands, MalformedCommandsAnswerErrorAndChangeNothing) {
  const std::string screen = sim.Command("screen");
  const double before = sim.Host().NowTicks();
  for (const char* command :
       {"", "dance", "key", "key F13", "key F1 Bogus", "key #0", "key #256", "after x type a",
        "after 1 jump", "after -1 key F1", "wait", "wait soon", "cell 0 1", "cell 26 1",
        "cell 1 81", "clock 25:00:00", "clock 12:00:00 1996-13-01", "printer maybe", "textmemory",
        "textmemory -1", "textmemory 12k", "textmemory 1 2", "image",
        // Time that is not a number of seconds, or more than a day of it.
        "wait 1e308", "wait inf", "wait nan", "wait -0.5", "wait 86400.001",
        "after 1e308 key Space", "after inf type a", "after 86401 type a",
        // Joined lines: one bad part refuses the whole line, and only input joins.
        "key Space ; dance", "type a ; key Bogus", "key Space ; ", "key Space ;",
        "key Space ; screen", "screen ; key Space", "help ; key Space", "wait 86400 ; wait 0.001",
        "after 50000 key Space ; after 50000 key Enter"}) {
    const std::string answer = sim.Command(command);
    EXPECT_TRUE(answer.starts_with("error ")) << command << " -> " << answer;
  }
  EXPECT_EQ(sim.Command("screen"), screen);
  EXPECT_TRUE(sim.State().keyboard.empty());
  EXPECT_FALSE(sim.Host().KeyReady());
  EXPECT_FALSE(sim.Host().TimeLeftToPass());
  EXPECT_EQ(sim.Host().NowTicks(), before);
  EXPECT_EQ(sim.Command("mode"), "graphics");
}

// Waiting is timed on the main menu, which waits for a key with nothing else to do: on the
// title screen the logo spells its title, and time passes there a Morse letter at a time.

TEST_F(SimCommands, ADayIsTheLongestWait) {
  ASSERT_EQ(sim.Command("type x"), "ok");
  const double before = sim.Host().NowTicks();
  ASSERT_EQ(sim.Command("wait 86400"), "ok");
  EXPECT_NEAR(sim.Host().NowTicks() - before, 86400 * 18.2, 1);
}

TEST_F(SimCommands, ScreenAnswersTwentyFiveRowsOfEightyThenADot) {
  const std::string screen = sim.Command("screen");
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(screen.substr(start, end - start));
  lines.push_back(screen.substr(start));
  ASSERT_EQ(lines.size(), 26u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(lines[static_cast<std::size_t>(row)].size(), 80u);
  EXPECT_EQ(lines.back(), ".");
}

TEST_F(SimCommands, CellAndCursorDescribeTheScreen) {
  ASSERT_EQ(sim.Command("type x"), "ok");
  EXPECT_EQ(sim.Command("cell 8 4"), "49 7 1 0");  // "1" of "1. LESSONS"
  EXPECT_EQ(sim.Command("cursor"), "15 45 visible 1 8");
}

TEST_F(SimCommands, PrinterFaultAndTextMemoryReachTheHost) {
  EXPECT_EQ(sim.Command("printer fault"), "ok");
  HeadlessHost& host = sim.Host();
  EXPECT_EQ(PrintJob(host).PrintLine("x"), PrinterStatus::kOtherError);
  EXPECT_EQ(sim.Command("textmemory 2999"), "ok");
  EXPECT_EQ(host.FreeTextMemory(), 2999);
}

TEST_F(SimCommands, AfterMakesAKeyWaitForVirtualTime) {
  ASSERT_EQ(sim.Command("type x"), "ok");
  const double before = sim.Host().NowTicks();
  ASSERT_EQ(sim.Command("after 0.5 type 1"), "ok");
  EXPECT_NE(sim.ScreenRows()[0].find("LESSONS"), std::string::npos);
  EXPECT_NEAR(sim.Host().NowTicks() - before, 0.5 * 18.2, 0.02);
}

TEST_F(SimCommands, OnTheTitleScreenAKeyIsTakenBeforeTheNextLetter) {
  const double before = sim.Host().NowTicks();
  ASSERT_EQ(sim.Command("after 0.1 type x"), "ok");
  EXPECT_EQ(sim.Command("mode"), "text");
  // The T (a dah at 20 words per minute, its flash and its gap) ends 4.136 ticks in.
  EXPECT_NEAR(sim.Host().NowTicks() - before, 4 * 18.1818 / 20 + 0.5, 0.02);
}

TEST_F(SimCommands, WaitLetsTimePassWithoutKeys) {
  ASSERT_EQ(sim.Command("type x"), "ok");
  const double before = sim.Host().NowTicks();
  ASSERT_EQ(sim.Command("wait 2"), "ok");
  EXPECT_NEAR(sim.Host().NowTicks() - before, 36.4, 0.02);
  EXPECT_EQ(sim.Command("mode"), "text");
}

TEST_F(SimCommands, ClockSetsTheTimeOfDayAndDate) {
  ASSERT_EQ(sim.Command("clock 23:59:30.250 2001-02-03"), "ok");
  const ClockReading now = sim.Host().Now();
  EXPECT_EQ(now.year, 2001);
  EXPECT_EQ(now.month, 2);
  EXPECT_EQ(now.day, 3);
  EXPECT_NEAR(now.secondsSinceMidnight, 86370.25, 1e-6);
}

TEST_F(SimCommands, ImageWritesABinaryPpmOfTheDisplay) {
  ASSERT_EQ(sim.Command("type x"), "ok");
  ASSERT_EQ(sim.Command("image menu.ppm"), "ok");
  std::ifstream in("menu.ppm", std::ios::binary);
  std::string magic, width, height, depth;
  in >> magic >> width >> height >> depth;
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(width, "640");
  EXPECT_EQ(height, "350");
  in.get();
  std::string pixels((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(pixels.size(), 640u * 350u * 3u);
  // The menu's blank background is palette entry 1, blue (0, 0, 0xAA).
  EXPECT_EQ(static_cast<unsigned char>(pixels[2]), 0xAA);
  EXPECT_EQ(static_cast<unsigned char>(pixels[0]), 0x00);
}

TEST_F(SimCommands, JoinedInputIsQueuedAsOneTimelineAndAnsweredOnce) {
  struct Case {
    const char* line;
    double seconds;  // virtual time the line lets pass
  };
  for (const Case& c :
       {Case{"key Space ; type 1", 0}, Case{"after 0.25 key Space ; after 0.25 type 1", 0.5},
        Case{"wait 1 ; key Space ; type 1", 1}, Case{"key Space ; wait 1 ; after 0.5 type 1", 1.5},
        Case{"after 0.5 key Space ; wait 0.25 ; type 1", 0.75}}) {
    SimSession session;
    ASSERT_EQ(session.Command("type x"), "ok");
    const double before = session.Host().NowTicks();
    EXPECT_EQ(session.Command(c.line), "ok") << c.line;
    EXPECT_NEAR(session.Host().NowTicks() - before, c.seconds * 18.2, 0.02) << c.line;
    // The main menu drops the blank, then choice 1: the lesson menu.
    EXPECT_NE(session.ScreenRows()[0].find("LESSONS"), std::string::npos) << c.line;
  }
}

TEST_F(SimCommands, JoinedLineThatEndsTheProgramAnswersEnded) {
  EXPECT_EQ(sim.Command("key Space ; type 8 ; type q ; type q"), "ended");
  EXPECT_TRUE(sim.Ended());
  EXPECT_EQ(sim.Command("key Space ; type 1"), "ended");
}

// Lesson 1 (EISH5), five characters at a time, on "Press any key to begin".
class SimLesson : public testing::ProgramTest {
 protected:
  void SetUp() override {
    Run("key Space ; type 1 ; type 1 ; type 5 ; key Enter");
    Host().TakeSounds();
  }
};

// The sounds of a group at 20 WPM: tones of the given pitch, and every sound a whole
// number of dits long.
void ExpectTwentyWpmSounds(const std::vector<SoundRequest>& sounds, double hz) {
  const double ditTicks = testing::DitTicks(20);
  for (const auto& sound : sounds) {
    if (sound.isTone) {
      EXPECT_NEAR(sound.hz, hz, 1e-9) << sound.startTicks;
    }
    const double dits = sound.ticks / ditTicks;
    EXPECT_NEAR(dits, std::round(dits), 1e-4) << sound.startTicks;
  }
}

TEST_F(SimLesson, ToneKeyPressedInTheMiddleOfAGroupChangesTheTonesThatFollow) {
  const double start = Host().NowTicks();
  const double pressed = start + 0.3 * kTicksPerSecond;
  ASSERT_EQ(sim->Command("key Enter ; after 0.3 key F10"), "ok");
  EXPECT_NE(At(12).find("ENTER TONE"), std::string::npos) << At(12);
  const auto before = Host().TakeSounds();
  ASSERT_FALSE(before.empty());
  ExpectTwentyWpmSounds(before, 1100);
  // The group had begun before the key came and had not ended when the prompt opened.
  EXPECT_LT(before.front().startTicks, pressed);
  EXPECT_GE(before.back().startTicks + before.back().ticks, pressed);

  ASSERT_EQ(sim->Command("type 800 ; key Enter"), "ok");
  const auto after = Host().TakeSounds();
  ASSERT_FALSE(after.empty());
  EXPECT_NEAR(after.front().startTicks, before.back().startTicks + before.back().ticks, 1e-6);
  EXPECT_TRUE(std::ranges::any_of(after, &SoundRequest::isTone));
  ExpectTwentyWpmSounds(after, 800);
}

TEST_F(SimLesson, SpeedKeyPressedWhileAWrongGroupIsSentAgainOpensItsPromptBetweenTwoTones) {
  ASSERT_EQ(sim->Command("key Enter"), "ok");
  Host().TakeSounds();
  const double answered = Host().NowTicks();
  // No group of lesson 1 holds a 0, so the answer is wrong and the group is sent again.
  ASSERT_EQ(sim->Command("type 00000 ; after 0.3 key F9"), "ok");
  EXPECT_NE(At(10).find("ENTER WPM"), std::string::npos) << At(10);
  const auto before = Host().TakeSounds();
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(std::ranges::any_of(before, &SoundRequest::isTone));
  EXPECT_GE(before.back().startTicks + before.back().ticks, answered + 0.3 * kTicksPerSecond);

  // Two digits end the entry; the rest of the group follows at the speed it began with.
  ASSERT_EQ(sim->Command("type 30"), "ok");
  const auto after = Host().TakeSounds();
  ASSERT_TRUE(std::ranges::any_of(after, &SoundRequest::isTone));
  EXPECT_NEAR(after.front().startTicks, before.back().startTicks + before.back().ticks, 1e-6);
  ExpectTwentyWpmSounds(after, 1100);
}

TEST_F(SimLesson, EveryPressOfARepeatedFunctionKeyArrives) {
  // F5 switches the echo of the characters sent on and off, and shows the flag.
  struct Case {
    const char* line;
    const char* shown;  // at row 5, column 65
  };
  for (const Case& c : {Case{"key F5", "DISPLAY ON "}, Case{"key F5 F5", "DISPLAY OFF"},
                        Case{"key F5 F5 F5", "DISPLAY ON "}, Case{"key F5 ; key F5", "DISPLAY OFF"},
                        Case{"key F5 ; after 0 key F5", "DISPLAY OFF"}}) {
    SimSession session;
    ASSERT_EQ(session.Command("key Space ; type 1 ; type 1 ; type 5 ; key Enter"), "ok");
    ASSERT_EQ(session.Command(c.line), "ok") << c.line;
    EXPECT_EQ(session.ScreenRows()[4].substr(64, 11), c.shown) << c.line;
  }
}

TEST_F(SimCommands, HelpListsCommandsTheRunnerKnows) {
  const std::string help = sim.Command("help");
  ASSERT_TRUE(help.ends_with("\n."));
  std::istringstream lines(help);
  int listed = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line == "." || line.starts_with(" ") || line.starts_with("Commands "))
      continue;
    const std::string name = line.substr(0, line.find(' '));
    if (name == "quit") continue;
    ++listed;
    EXPECT_FALSE(sim.Command(name).starts_with("error unknown command")) << name;
  }
  EXPECT_EQ(listed, 16);
}

TEST_F(SimCommands, QuitIsAcknowledged) {
  EXPECT_EQ(sim.Command("quit"), "ok");
  EXPECT_TRUE(sim.QuitRequested());
}

}  // namespace
}  // namespace keyfox
