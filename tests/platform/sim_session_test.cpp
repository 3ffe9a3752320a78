// The runner's command language: what it answers, and that bad commands change nothing.

#include "platform/headless/sim_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "shell/keyfox.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::TestFolder;

// The folder is declared before the session, so it is built first and destroyed last, around each
// test's fresh SimSession.
class SimCommands : public ::testing::Test {
 protected:
  TestFolder folder;
  SimSession sim;
};

TEST_F(SimCommands, MalformedCommandsAnswerErrorAndChangeNothing) {
  // The screen is captured before any bad command so the comparison after the loop shows that none
  // of them touched the display.
  const std::string screen = sim.Command("screen");
  // Each is out of shape: an unknown word, a missing or extra argument, a value past its range
  // (row 26, column 81, key #256, hour 25, month 13) or a number with a suffix.
  for (const char* command : {"", "dance", "key", "key F13", "key F1 Bogus", "key #0", "key #256", "after x type a",
                              "after 1 jump", "after -1 key F1", "wait", "wait soon", "cell 0 1", "cell 26 1",
                              "cell 1 81", "clock 25:00:00", "clock 12:00:00 1996-13-01", "printer maybe",
                              "image", "textmemory", "textmemory -1", "textmemory 12k", "textmemory 1 2"}) {
    const std::string answer = sim.Command(command);
    EXPECT_TRUE(answer.starts_with("error ")) << command << " -> " << answer;
  }
  EXPECT_EQ(sim.Command("screen"), screen);
  EXPECT_TRUE(sim.State().keyboard.empty());
  // A fresh session reads graphics, and a typed key turns it to text, so this shows no bad command
  // delivered a key.
  EXPECT_EQ(sim.Command("mode"), "graphics");
}

TEST_F(SimCommands, ScreenAnswersTwentyFiveRowsOfEightyThenADot) {
  const std::string screen = sim.Command("screen");
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits on each newline; the piece after the last one is pushed after the loop, so 25 rows plus
  // the final "." give 26 pieces.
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
  // A print through the session's host fails after "printer fault", so the command changes the
  // host the program itself uses.
  EXPECT_EQ(PrintJob(host).PrintLine("x"), PrinterStatus::kOtherError);
  EXPECT_EQ(sim.Command("textmemory 2999"), "ok");
  EXPECT_EQ(host.FreeTextMemory(), 2999);
}

TEST_F(SimCommands, AfterMakesAKeyWaitForVirtualTime) {
  const double before = sim.Host().NowTicks();
  ASSERT_EQ(sim.Command("after 0.5 type x"), "ok");
  EXPECT_EQ(sim.Command("mode"), "text");
  // Half a second at 18.2 ticks per second is 9.1 ticks; text mode shows the key did arrive after
  // the wait.
  EXPECT_NEAR(sim.Host().NowTicks() - before, 0.5 * 18.2, 0.02);
}

TEST_F(SimCommands, WaitLetsTimePassWithoutKeys) {
  const double before = sim.Host().NowTicks();
  ASSERT_EQ(sim.Command("wait 2"), "ok");
  // Two seconds is 2 × 18.2 = 36.4 ticks.
  EXPECT_NEAR(sim.Host().NowTicks() - before, 36.4, 0.02);
  EXPECT_EQ(sim.Command("mode"), "graphics");
}

TEST_F(SimCommands, ClockSetsTheTimeOfDayAndDate) {
  ASSERT_EQ(sim.Command("clock 23:59:30.250 2001-02-03"), "ok");
  const ClockReading now = sim.Host().Now();
  EXPECT_EQ(now.year, 2001);
  EXPECT_EQ(now.month, 2);
  EXPECT_EQ(now.day, 3);
  // 23·3600 + 59·60 + 30.25 = 86370.25 seconds.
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
  // Skips the single whitespace byte after the depth, where the binary pixels begin.
  in.get();
  std::string pixels((std::istreambuf_iterator<char>(in)), {});
  // Three bytes per pixel, red first: 640 × 350 × 3 = 672000.
  ASSERT_EQ(pixels.size(), 640u * 350u * 3u);
  // The menu's blank background is palette entry 1, blue (0, 0, 0xAA).
  EXPECT_EQ(static_cast<unsigned char>(pixels[2]), 0xAA);
  EXPECT_EQ(static_cast<unsigned char>(pixels[0]), 0x00);
}

TEST_F(SimCommands, QuitIsAcknowledged) {
  EXPECT_EQ(sim.Command("quit"), "ok");
  EXPECT_TRUE(sim.QuitRequested());
}

}  // namespace
}  // namespace keyfox
