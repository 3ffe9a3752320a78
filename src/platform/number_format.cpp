#include "platform/number_format.h"

#include <cstdio>
#include <string_view>

namespace keyfox {

std::string PaddedWhole(long long value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

std::string PaddedReal(double value) {
  char buffer[32];
  const float single = static_cast<float>(value);
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(single < 0 ? -single : single));
  std::string digits = buffer;
  if (digits.starts_with("0.")) digits.erase(0, 1);
  if (const auto e = digits.find('e'); e != std::string::npos) digits[e] = 'E';
  return (single < 0 ? "-" : " ") + digits + " ";
}

}  // namespace keyfox
