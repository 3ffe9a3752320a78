#include "platform/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "platform/sdl/cups_printer.h"

namespace keyfox {
namespace {

TEST(SdlHostTest, ClockReadsLocalTimeWithItsFraction) {
  const auto moment = std::chrono::system_clock::from_time_t(1'000'000'000) + std::chrono::milliseconds(1250);
  std::time_t whole = 1'000'000'001;
  std::tm local{};
  localtime_r(&whole, &local);
  const ClockReading reading = LocalClockReading(moment);
  EXPECT_EQ(reading.year, local.tm_year + 1900);
  EXPECT_EQ(reading.month, local.tm_mon + 1);
  EXPECT_EQ(reading.day, local.tm_mday);
  EXPECT_NEAR(reading.secondsSinceMidnight, local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + 0.25, 1e-6);
}

TEST(SdlHostTest, ClockFractionStaysBelowOneSecond) {
  // Just before a whole second the fraction must not round up into the next one.
  const auto moment = std::chrono::system_clock::from_time_t(1'000'000'000) + std::chrono::microseconds(999'999);
  const ClockReading reading = LocalClockReading(moment);
  const double fraction = reading.secondsSinceMidnight - std::floor(reading.secondsSinceMidnight);
  EXPECT_NEAR(fraction, 0.999999, 1e-6);
}

TEST(SdlHostTest, PrintedLinesEndInCarriageReturnAndLineFeed) {
  EXPECT_EQ(PrintJobLine("KEYFOX"), "KEYFOX\r\n");
  EXPECT_EQ(PrintJobLine(""), "\r\n");
}

}  // namespace
}  // namespace keyfox
