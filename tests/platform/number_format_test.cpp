/*
 * Checks the text forms numbers take: padded whole numbers and reals, fixed decimals rounded from
 * the seven-digit reading, half-to-even rounding to a whole number, and right alignment into a '#'
 * pattern. Each test runs a table of cases through one function and compares the exact string,
 * streaming the input so a failing row can be found. The functions hold no shared state, so the
 * tests can run in any order.
 */
#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace keyfox {
namespace {

// The sign place holds a blank for zero and positives and the minus otherwise, so -3 gives "-3 "
// with no leading blank.
TEST(PaddedNumber, WholeNumbersHaveASignPlaceAndOneTrailingBlank) {
  EXPECT_EQ(PaddedNumber(5), " 5 ");
  EXPECT_EQ(PaddedNumber(12), " 12 ");
  EXPECT_EQ(PaddedNumber(0), " 0 ");
  EXPECT_EQ(PaddedNumber(-3), "-3 ");
  EXPECT_EQ(PaddedNumber(1100), " 1100 ");
}

// A real below one drops its leading zero, so 0.5 gives " .5 ", and 1/3 stops after seven
// significant digits as .3333333.
TEST(PaddedNumber, RealsShowSevenDigitsAtMostWithoutLeadingOrTrailingZeros) {
  struct Case {
    double value;
    const char* expected;
  };
  for (const Case& c :
       {Case{0.5, " .5 "}, Case{-0.5, "-.5 "}, Case{171.0, " 171 "}, Case{28.5, " 28.5 "},
        Case{0.175, " .175 "}, Case{1.0 / 3.0, " .3333333 "}, Case{85.25, " 85.25 "}}) {
    EXPECT_EQ(PaddedNumber(c.value), c.expected) << c.value;
  }
}

// 100/3 shows sixteen significant digits, two before the point and fourteen after, the last
// rounded up to 4.
TEST(PaddedNumber, DoublesShowSixteenDigitsAtMost) {
  struct Case {
    double value;
    const char* expected;
  };
  for (const Case& c :
       {Case{100.0 / 3.0, " 33.33333333333334 "}, Case{1.0 / 3.0, " .3333333333333333 "},
        Case{-0.5, "-.5 "}, Case{25.2, " 25.2 "}, Case{1073741823.5, " 1073741823.5 "},
        Case{23.0, " 23 "}}) {
    EXPECT_EQ(PaddedDouble(c.value), c.expected) << c.value;
  }
}

TEST(RoundedDecimals, RoundTheSevenDigitFormHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  // NaN and the infinities come out as their lowercase names, and negative infinity keeps its
  // minus.
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInfinity = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      // Single-precision values just under a half that reads as one: 0.17499999, 0.125 exact,
      // 85.125 exact, 99.99499512.
      {0.175f, 2, "0.18"},
      {0.125f, 2, "0.13"},
      {85.125f, 2, "85.13"},
      {99.995f, 2, "100.00"},
      {85.125f, 1, "85.1"},
      {99.995f, 1, "100.0"},
      {0.175f, 1, "0.2"},
      {0.05f, 1, "0.1"},
      {-0.125f, 2, "-0.13"},
      {-0.001f, 2, "0.00"},
      {0.0, 2, "0.00"},
      {0.004999f, 2, "0.00"},
      {0.005f, 2, "0.01"},
      {0.5, 2, "0.50"},
      {85.333, 2, "85.33"},
      {1.0 / 3.0, 2, "0.33"},
      {9.995f, 2, "10.00"},
      {999.95f, 1, "1000.0"},
      {1234567.0, 2, "1234567.00"},
      {0.0000004f, 2, "0.00"},
      {0.5e-7f, 1, "0.0"},
      {5e-9f, 8, "0.00000001"},
      {4.5e-9f, 8, "0.00000000"},
      {1e10f, 1, "10000000000.0"},  // beyond 7 digits the form is padded with zeros
      {kNaN, 2, "nan"},
      {kInfinity, 2, "inf"},
      {-kInfinity, 1, "-inf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundedDecimals(c.value, c.decimals), c.expected) << c.value;
}

TEST(RoundHalfEven, ExactHalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    long long expected;
  };
  for (const Case& c : {Case{25.5, 26}, Case{20.5, 20}, Case{23.5, 24}, Case{26.5, 26},
                        Case{28.5, 28}, Case{2.08, 2}, Case{-0.5, 0}, Case{0.51, 1}}) {
    EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
  }
}

// The pattern's digits after the point set the decimals, and rounding comes before the width
// check: 99.96 fits "###.#" as 100.0, while 999.96 grows to 1000.0 and no longer fits.
TEST(NumberFormats, RightAlignedAndRoundedToTheDecimalsShown) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {5, "###", "  5"},
      {85, "###.#", " 85.0"},
      {100, "###.#", "100.0"},
      {57, "######", "    57"},
      {0.5, "##.##", " 0.50"},
      {85.333, "###.##", " 85.33"},
      {0.5, "#.##", "0.50"},
      {0.175f, "#.##", "0.18"},
      {0.0, "#.##", "0.00"},
      {-5, "###", " -5"},
      {99.96, "###.#", "100.0"},
      {1.0 / 3.0, "##.##", " 0.33"},
      // Rounded as the decimal form reads, halves away from zero.
      {0.125f, "##.##", " 0.13"},
      {0.175f, "##.##", " 0.18"},
      {85.125f, "###.##", " 85.13"},
      {85.125f, "###.#", " 85.1"},
      {99.995f, "###.##", "100.00"},
      {99.995f, "##.##", "%100.00"},
      {99.995f, "#.##", "%100.00"},
      {-0.125f, "#.##", "%-0.13"},
      // Too wide for the format: printed in full after a "%".
      {1000, "###", "%1000"},
      {1234567, "######", "%1234567"},
      {12.5, "#.##", "%12.50"},
      {999.96, "###.#", "%1000.0"},
      {-100, "###", "%-100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format), c.text) << c.value << " " << c.format;
  }
}

}  // namespace
}  // namespace keyfox
