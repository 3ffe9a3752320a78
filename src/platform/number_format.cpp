#include "platform/number_format.h"

#include <cstdio>
#include <string_view>

namespace keyfox {

std::string PaddedWhole(long long value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

namespace {

// The digits of a real with at most the given significant digits, as a line shows them.
std::string PaddedDigits(double value, int significantDigits, char exponentLetter) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*g", significantDigits, value < 0 ? -value : value);
  std::string digits = buffer;
  if (digits.starts_with("0.")) digits.erase(0, 1);
  if (const auto e = digits.find('e'); e != std::string::npos) digits[e] = exponentLetter;
  return (value < 0 ? "-" : " ") + digits + " ";
}

}  // namespace

std::string PaddedReal(double value) { return PaddedDigits(static_cast<float>(value), 7, 'E'); }

std::string PaddedDouble(double value) { return PaddedDigits(value, 16, 'D'); }

}  // namespace keyfox
