#pragma once

namespace keyfox {

// The navigation state: which screen is current. kNone before the first main menu, and
// for the screens (logo, viewer, history) that keep the keys of the screen they opened on.
enum class NavState { kNone, kMain, kSelectLesson, kRunLesson, kSelectPractice, kRunPractice, kSelectWords, kRunWords };

}  // namespace keyfox
