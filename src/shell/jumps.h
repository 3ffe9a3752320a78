#pragma once
// The program's jump targets. An action that leaves its screen throws a Jump; whatever
// it interrupted unwinds, and the loop at the top runs the target.

namespace keyfox {

enum class Target { kStartUp, kMainMenu, kSelectLesson, kSelectWords, kEnd };

struct Jump {
  Target target;
};

[[noreturn]] inline void JumpTo(Target target) { throw Jump{target}; }

}  // namespace keyfox
