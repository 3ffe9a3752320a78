#include "platform/number_format.h"

#include <gtest/gtest.h>

namespace keyfox {
namespace {

TEST(PaddedNumber, WholeNumbersHaveASignPlaceAndOneTrailingBlank) {
  EXPECT_EQ(PaddedNumber(5), " 5 ");
  EXPECT_EQ(PaddedNumber(12), " 12 ");
  EXPECT_EQ(PaddedNumber(0), " 0 ");
  EXPECT_EQ(PaddedNumber(-3), "-3 ");
  EXPECT_EQ(PaddedNumber(1100), " 1100 ");
}

TEST(PaddedNumber, RealsShowSevenDigitsAtMostWithoutLeadingOrTrailingZeros) {
  struct Case {
    double value;
    const char* expected;
  };
  for (const Case& c : {Case{0.5, " .5 "}, Case{-0.5, "-.5 "}, Case{171.0, " 171 "}, Case{28.5, " 28.5 "},
                        Case{0.175, " .175 "}, Case{1.0 / 3.0, " .3333333 "}, Case{85.25, " 85.25 "}}) {
    EXPECT_EQ(PaddedNumber(c.value), c.expected) << c.value;
  }
}

TEST(PaddedNumber, DoublesShowSixteenDigitsAtMost) {
  struct Case {
    double value;
    const char* expected;
  };
  for (const Case& c : {Case{100.0 / 3.0, " 33.33333333333334 "}, Case{1.0 / 3.0, " .3333333333333333 "},
                        Case{-0.5, "-.5 "}, Case{25.2, " 25.2 "}, Case{1073741823.5, " 1073741823.5 "},
                        Case{23.0, " 23 "}}) {
    EXPECT_EQ(PaddedDouble(c.value), c.expected) << c.value;
  }
}

TEST(RoundHalfEven, ExactHalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    long long expected;
  };
  for (const Case& c : {Case{25.5, 26}, Case{20.5, 20}, Case{23.5, 24}, Case{26.5, 26}, Case{28.5, 28},
                        Case{2.08, 2}, Case{-0.5, 0}, Case{0.51, 1}}) {
    EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
  }
}

}  // namespace
}  // namespace keyfox
