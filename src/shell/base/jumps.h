#pragma once
// The program's jump targets. An action that leaves its screen throws a Jump; whatever
// it interrupted unwinds, and the loop at the top runs the target.

#include "shell/base/nav_state.h"

namespace keyfox {

// kScreen runs the entering procedure of a screen of the screen table (a menu page).
enum class Target { kStartUp, kMainMenu, kScreen, kEnd };

struct Jump {
  Target target;
  NavState screen = nav::kNone;  // with kScreen
};

[[noreturn]] inline void JumpTo(Target target) { throw Jump{target}; }
[[noreturn]] inline void JumpToScreen(NavState screen) { throw Jump{Target::kScreen, screen}; }

}  // namespace keyfox
