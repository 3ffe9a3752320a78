#pragma once
// The navigation state: which screen is current, known by the screen's name. Each screen
// declares its own states beside its screen functions (nav::kMain in shell/top/main_menu.h,
// nav::kSelectLesson in training/lessons.h, ...), so a new screen never changes this file.

#include <string_view>

namespace keyfox {

struct NavState {
  std::string_view name;  // empty for nav::kNone
  friend constexpr bool operator==(NavState, NavState) = default;
};

namespace nav {

// Before the first main menu, and for the screens (logo, viewer, history) that keep the
// keys of the screen they opened on.
inline constexpr NavState kNone{};

}  // namespace nav

}  // namespace keyfox
