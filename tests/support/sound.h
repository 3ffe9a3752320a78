#pragma once
// A sound as the tests write it: a tone (with its frequency) or a silence, and its length
// in ticks; and the shapes of what the headless host recorded, without start times.

#include <ostream>
#include <string>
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
  return out << (s.isTone ? "tone " + std::to_string(s.hz) : std::string("silence")) << " " << s.ticks;
}

inline Sound Tone(double ticks, double hz = 1100) { return {true, hz, ticks}; }
inline Sound Silence(double ticks) { return {false, 0, ticks}; }

inline std::vector<Sound> Shapes(const std::vector<SoundRequest>& requests) {
  std::vector<Sound> sounds;
  for (const auto& request : requests) sounds.push_back({request.isTone, request.hz, request.ticks});
  return sounds;
}

}  // namespace keyfox::testing
