#include "morse/morse_engine.h"

#include "shell/keyfox.h"

namespace keyfox {

// Seeding only for now: the table and the settings files come with the Morse engine.
void InitMorseEngine(Keyfox& k) {
  const auto seconds = static_cast<long>(k.host.Now().secondsSinceMidnight);
  const long minutes = (seconds / 60) % 60;
  k.random.Seed(static_cast<std::uint32_t>(minutes * 100 + seconds % 60));
}

}  // namespace keyfox
