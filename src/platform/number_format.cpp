/*
 * Formats numbers as the program prints them. Whole numbers and reals get a sign position and a
 * trailing blank. RoundedDecimals rounds a value to a number of decimals from the 7-digit decimal
 * form of its single-precision value, not from the binary double. FormatNumber takes the decimals
 * from the count of characters after the "." in a format, formats with FormatDigits, and
 * right-aligns the result to the format's width.
 */
#include "platform/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace keyfox {

// 42 gives " 42 " and -7 gives "-7 ".
std::string PaddedWhole(long long value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

namespace {

constexpr int kSignificantDigits = 7;

// Adds 1 to a string of decimal digits ("0199" -> "0200", "99" -> "100").
void Increment(std::string& digits) {
  for (auto at = digits.rbegin(); at != digits.rend(); ++at) {
    if (*at != '9') {
      ++*at;
      return;
    }
    *at = '0';
  }
  // Only reached when every digit was 9 and carried, so a 1 is put in front.
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string RoundedDecimals(double value, int decimals) {
  const float single = static_cast<float>(value);
  if (!std::isfinite(single)) return std::isnan(single) ? "nan" : single < 0 ? "-inf" : "inf";
  // d.dddddde+XX: the 7 significant digits and where the point goes.
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.*e", kSignificantDigits - 1,
                static_cast<double>(std::fabs(single)));
  const std::string mantissa =
      std::string(1, scientific[0]) + std::string(scientific + 2, kSignificantDigits - 1);
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  // The value is mantissa x 10^(exponent - 6); the digits wanted are the value x 10^decimals.
  const int shift = exponent - (kSignificantDigits - 1) + decimals;
  std::string digits;
  if (shift >= 0) {
    digits = mantissa + std::string(static_cast<std::size_t>(shift), '0');
  } else {
    const int kept = kSignificantDigits + shift;  // digits left of the cut
    // With kept 0 only the rounding digit counts: 0.006 at 2 decimals has kept = 7 + (-3 - 6 + 2)
    // = 0, and '6' increments "" to "1", giving "0.01". With kept below 0 the digits stay empty
    // and the result is all zeros.
    if (kept >= 0) {
      digits = mantissa.substr(0, static_cast<std::size_t>(kept));
      if (mantissa[static_cast<std::size_t>(kept)] >= '5') Increment(digits);
    }
  }
  const auto firstNonZero = digits.find_first_not_of('0');
  digits = firstNonZero == std::string::npos ? std::string() : digits.substr(firstNonZero);
  // Checked after leading zeros are stripped, so -0.001 at 2 decimals gives "0.00" with no sign.
  const bool negative = single < 0 && !digits.empty();
  if (digits.size() < static_cast<std::size_t>(decimals) + 1)
    digits.insert(0, decimals + 1 - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  return (negative ? "-" : "") + digits;
}

namespace {

// The digits of a real with at most the given significant digits, as a line shows them.
std::string PaddedDigits(double value, int significantDigits, char exponentLetter) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*g", significantDigits, value < 0 ? -value : value);
  std::string digits = buffer;
  // Drops the zero before the point, so 0.5 shows as " .5 ". An exponent shows with the given
  // letter, as in "1E+20".
  if (digits.starts_with("0.")) digits.erase(0, 1);
  if (const auto e = digits.find('e'); e != std::string::npos) digits[e] = exponentLetter;
  return (value < 0 ? "-" : " ") + digits + " ";
}

}  // namespace

// Casting to float first makes reals show their single-precision value.
std::string PaddedReal(double value) { return PaddedDigits(static_cast<float>(value), 7, 'E'); }

std::string PaddedDouble(double value) { return PaddedDigits(value, 16, 'D'); }

namespace {

std::string FormatDigits(double value, int decimals) {
  if (decimals > 0) return RoundedDecimals(value, decimals);
  // With no decimals, printf's own rounding of the double is used instead of the 7-digit path. The
  // length is measured first, then the text is written, and the terminating NUL is dropped.
  const int length = std::snprintf(nullptr, 0, "%.0f", value);
  std::string digits(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(digits.data(), digits.size(), "%.0f", value);
  digits.pop_back();
  return digits;
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
  const auto point = format.find('.');
  // The decimals are the characters after the point: "##.##" gives 2, and a format without a point
  // gives 0.
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
  const std::string digits = FormatDigits(value, decimals);
  // 123.456 in "#.#" becomes "123.5", which is wider than 3 positions, so "%123.5" is returned.
  if (digits.size() > format.size()) return "%" + digits;
  return std::string(format.size() - digits.size(), ' ') + digits;
}

}  // namespace keyfox
