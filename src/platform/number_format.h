#pragma once
// How numbers appear inside printed lines and in the score formats, and the PC's rounding
// of reals to whole numbers.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace keyfox {

// Nearest whole number, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline long long RoundHalfEven(double value) { return std::llrint(value); }

// A number inside a line: a blank (or minus sign), the digits, one trailing blank.
std::string PaddedWhole(long long value);
// Reals show at most 7 significant digits, no zero before the point, no trailing zeros
// (one half reads " .5 ").
std::string PaddedReal(double value);
// A double-precision value the same way, with at most 16 significant digits.
std::string PaddedDouble(double value);

// The value with the given number of decimals, as a person reading its padded number would
// round it: its 7-significant-digit decimal form (single precision, as PaddedReal shows
// it) is rounded to the decimals, an exact half away from zero. 0.175, held as 0.17499999,
// gives "0.18"; -0.125 gives "-0.13". At least one digit before the point; no minus sign
// on a value that rounds to 0; NaN and infinities as "nan", "inf" and "-inf".
std::string RoundedDecimals(double value, int decimals);

// A number in one of the score formats: "#" a digit position, "." the decimal point.
// Right-aligned, rounded to the decimals shown, a 0 before the point below 1; a value that
// needs more positions than the format has is printed in full after a "%".
std::string FormatNumber(double value, std::string_view format);

template <std::integral T>
std::string PaddedNumber(T value) {
  return PaddedWhole(static_cast<long long>(value));
}
inline std::string PaddedNumber(double value) { return PaddedReal(value); }

}  // namespace keyfox
