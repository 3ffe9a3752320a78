#pragma once
// A sound as the tests write it: a tone (with its frequency) or a silence, and its length
// in ticks; and the shapes of what the headless host recorded, without start times.

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_host.h"

namespace keyfox::testing {

struct Sound {
  bool isTone;
  double hz;
  double ticks;
  bool operator==(const Sound&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Sound& s) {
  return out << (s.isTone ? "tone " + std::to_string(s.hz) : std::string("silence")) << " "
             << s.ticks;
}

inline Sound Tone(double ticks, double hz = 1100) { return {true, hz, ticks}; }
inline Sound Silence(double ticks) { return {false, 0, ticks}; }

inline std::vector<Sound> Shapes(const std::vector<SoundRequest>& requests) {
  std::vector<Sound> sounds;
  for (const auto& request : requests)
    sounds.push_back({request.isTone, request.hz, request.ticks});
  return sounds;
}

inline std::vector<Sound> Shapes(const std::vector<PlannedSound>& planned) {
  std::vector<Sound> sounds;
  for (const auto& sound : planned) sounds.push_back({sound.hz > 0, sound.hz, sound.ticks});
  return sounds;
}

// The sender's dit in ticks at a speed, in single precision as the sender works it out.
constexpr float Dit(int wpm) { return 18.1818f / static_cast<float>(wpm); }

// The sounds of one character's elements ("._" for A) at the given dit length, without
// its gap.
inline void AppendElements(std::vector<Sound>& sounds, std::string_view pattern, float dit,
                           double hz = 1100) {
  for (const char e : pattern) {
    sounds.push_back(Tone(e == '_' ? 3 * dit : dit, hz));
    sounds.push_back(Silence(dit));
  }
}

// The sounds of characters given as their element patterns, each ending with its
// character gap of `multiplier` dits; a blank is a word gap of 5 dits.
inline std::vector<Sound> Spelled(std::initializer_list<std::string_view> patterns, float dit,
                                  int multiplier = 3) {
  std::vector<Sound> sounds;
  for (const auto pattern : patterns) {
    if (pattern == " ") {
      sounds.push_back(Silence(5 * dit));
      continue;
    }
    AppendElements(sounds, pattern, dit);
    sounds.push_back(Silence(static_cast<float>(multiplier) * dit));
  }
  return sounds;
}

}  // namespace keyfox::testing
