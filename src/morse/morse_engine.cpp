#include "morse/morse_engine.h"

#include <cmath>
#include <cstdint>

#include "morse/state/morse_table.h"
#include "morse/settings.h"
#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

// Minutes and seconds of the time of day as one decimal number: 14:07:35 gives 735.
// Two start-ups at the same minute and second of different hours draw alike.
std::uint32_t SeedFromClock(Keyfox& k) {
  const auto seconds = static_cast<long>(std::floor(k.host.Now().secondsSinceMidnight));
  const long minutes = (seconds / 60) % 60;
  return static_cast<std::uint32_t>(minutes * 100 + seconds % 60);
}

}  // namespace

void InitMorseEngine(Keyfox& k) {
  k.random.Seed(SeedFromClock(k));
  BuildMorseTable(k.morseTable);
  LoadSettings(k);
}

}  // namespace keyfox
