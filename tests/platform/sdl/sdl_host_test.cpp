/*
 * Tests for the SDL host's pieces: reading the local clock from a system_clock moment, the line
 * ending given to printed lines, and whether the program may start without a display. The display
 * decision is checked twice: once as a pure function of the display variables and the driver SDL
 * started, and once as a whole program run against an empty home folder, which must fail at once
 * with a single line on standard error.
 */
#include "platform/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/sdl/cups_printer.h"
#include "support/desktop_program.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

// The moment is 1,000,000,000 s plus 1.25 s, so the whole second is 1,000,000,001 and the fraction
// 0.25; localtime_r on that second gives the expected fields, with tm_year counted from 1900 and
// tm_mon from 0.
TEST(SdlHostTest, ClockReadsLocalTimeWithItsFraction) {
  const auto moment =
      std::chrono::system_clock::from_time_t(1'000'000'000) + std::chrono::milliseconds(1250);
  std::time_t whole = 1'000'000'001;
  std::tm local{};
  localtime_r(&whole, &local);
  const ClockReading reading = LocalClockReading(moment);
  EXPECT_EQ(reading.year, local.tm_year + 1900);
  EXPECT_EQ(reading.month, local.tm_mon + 1);
  EXPECT_EQ(reading.day, local.tm_mday);
  EXPECT_NEAR(reading.secondsSinceMidnight,
              local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + 0.25, 1e-6);
}

TEST(SdlHostTest, ClockFractionStaysBelowOneSecond) {
  // Just before a whole second the fraction must not round up into the next one.
  const auto moment =
      std::chrono::system_clock::from_time_t(1'000'000'000) + std::chrono::microseconds(999'999);
  // 999,999 microseconds past the whole second, so the expected fraction is 0.999999 within 1e-6.
  const ClockReading reading = LocalClockReading(moment);
  const double fraction = reading.secondsSinceMidnight - std::floor(reading.secondsSinceMidnight);
  EXPECT_NEAR(fraction, 0.999999, 1e-6);
}

TEST(SdlHostTest, PrintedLinesEndInCarriageReturnAndLineFeed) {
  EXPECT_EQ(PrintJobLine("KEYFOX"), "KEYFOX\r\n");
  EXPECT_EQ(PrintJobLine(""), "\r\n");
}

// As the cases read, a set display name or a driver named in SDL_VIDEODRIVER lets the program run;
// with only an unreachable DISPLAY, a driver SDL started by itself does not count.
TEST(NoDisplay, OnlyADisplayAPersonCanSeeOrADriverChosenOnPurposeLetsTheProgramRun) {
  struct Case {
    DisplayEnvironment environment;
    const char* startedDriver;  // "" before SDL starts
    bool runs;
  };
  const Case cases[] = {
      {{"", "", ""}, "", false},          // nothing to show a window on
      {{":0", "", ""}, "", true},         // an X display
      {{"", "wayland-0", ""}, "", true},  // a Wayland display
      {{"", "", "kmsdrm"}, "", true},     // the console, chosen on purpose
      {{"", "", "offscreen"}, "", true},  // invisible, but chosen on purpose
      {{":0", "", ""}, "x11", true},
      {{"", "wayland-0", ""}, "wayland", true},
      {{":99", "", ""}, "offscreen", false},  // the display out of reach: SDL fell back
      {{":99", "", ""}, "dummy", false},
      {{":99", "", ""}, "evdev", false},
      {{":99", "", ""}, "OFFSCREEN", false},
      {{":99", "", "offscreen"}, "offscreen", true},
      {{":99", "", "dummy"}, "dummy", true},
  };
  for (const Case& c : cases) {
    const auto reason = NoDisplayReason(c.environment, c.startedDriver);
    EXPECT_EQ(!reason.has_value(), c.runs)
        << "DISPLAY=" << c.environment.display
        << " WAYLAND_DISPLAY=" << c.environment.waylandDisplay
        << " SDL_VIDEODRIVER=" << c.environment.videoDriver << " started " << c.startedDriver;
    // Any reason must fit on one line and point to both ways out: a desktop session or
    // SDL_VIDEODRIVER.
    if (reason) {
      EXPECT_EQ(reason->find('\n'), std::string::npos);
      EXPECT_NE(reason->find("desktop session"), std::string::npos) << *reason;
      EXPECT_NE(reason->find("SDL_VIDEODRIVER"), std::string::npos) << *reason;
    }
  }
}

TEST(NoDisplay, TheProgramStopsAtOnceWithOneLineAndWritesNothing) {
  const testing::TestFolder folder;
  // Entries are counted before the run so the count after it shows that nothing was added.
  const auto before = std::distance(std::filesystem::directory_iterator(folder.Path()), {});
  const testing::ProgramRun run = testing::RunDesktopProgram("HOME=" + folder.Path().string());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.status, 124) << "the program waited instead of stopping";
  EXPECT_EQ(
      run.standardError,
      "keyfox: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; run keyfox in a desktop session "
      "(X11 or Wayland), or name a video driver in SDL_VIDEODRIVER\n");
  // Not a settings file written: the folder holds the data files and nothing else.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), before);
}

}  // namespace
}  // namespace keyfox
