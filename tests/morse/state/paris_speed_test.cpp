// Keyfox's speeds in PARIS terms, checked against the PARIS arithmetic worked out by hand
// and against what the sender really sends.

#include "morse/state/paris_speed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "morse/sender.h"
#include "morse/morse_fixture.h"

namespace keyfox {
namespace {

// Keyfox's dit at W WPM: 18.1818 / W ticks of 1/18.2 s.
double KeyfoxDitSeconds(int wpm) { return 18.1818 / wpm / 18.2; }

TEST(ParisSpeedTest, SpeedsFollowFromTheDitAndTheGapsOfPARIS) {
  // "PARIS " in Keyfox's dits: marks 10 dits + 4 dahs of 3 = 22, one dit after each of the
  // 14 elements, the multiplier after each of the 5 characters and 5 for the blank:
  // 41 + 5 M (56 at M = 3, where PARIS timing has 50).
  struct Case {
    int wpm, multiplier;
    double character, effective;  // rounded figures, for the reader
  };
  const Case cases[] = {
      {20, 3, 24.024, 21.450}, {5, 1, 6.006, 6.528},    {13, 3, 15.616, 13.943},
      {20, 6, 24.024, 16.918}, {40, 0, 48.048, 52.226},  // a multiplier below 1 counts as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.wpm << " WPM, space " << c.multiplier);
    const ParisSpeeds speeds = ParisSpeedsFor(c.wpm, c.multiplier);
    const double dit = KeyfoxDitSeconds(c.wpm);
    const int multiplier = std::max(c.multiplier, 1);
    EXPECT_NEAR(speeds.characterWpm, 1.2 / dit, 1e-4);
    EXPECT_NEAR(speeds.effectiveWpm, 60 / ((41 + 5 * multiplier) * dit), 1e-4);
    EXPECT_NEAR(speeds.characterWpm, c.character, 0.0005);
    EXPECT_NEAR(speeds.effectiveWpm, c.effective, 0.0005);
  }
}

TEST(ParisSpeedTest, TheTableShowsTheComputedFigures) {
  const std::string table = ParisSpeedTable();
  // The row of 20 WPM: its character speed, then the effective speed at multipliers 1 to 6.
  EXPECT_NE(table.find("\n     20    24.0    26.1  23.6  21.5  19.7  18.2  16.9\n"),
            std::string::npos)
      << table;
}

class ParisOfTheSender : public testing::MorseFixture {};

TEST_F(ParisOfTheSender, TheSenderTakesTheComputedTimeForPARIS) {
  for (const int wpm : {5, 20, 37}) {
    for (const int multiplier : {1, 3, 7}) {
      SCOPED_TRACE(::testing::Message() << wpm << " WPM, space " << multiplier);
      k.settings.speed = static_cast<std::int16_t>(wpm);
      k.settings.spaceMultiplier = static_cast<std::int16_t>(multiplier);
      SendMorse(k, "PARIS ");
      double ticks = 0;
      for (const auto& sound : host.TakeSounds()) ticks += sound.ticks;
      EXPECT_NEAR(ticks / kTicksPerSecond, ParisWordSeconds(wpm, multiplier), 1e-5);
      EXPECT_NEAR(60 / (ticks / kTicksPerSecond), ParisSpeedsFor(wpm, multiplier).effectiveWpm,
                  1e-3);
    }
  }
}

}  // namespace
}  // namespace keyfox
