#pragma once
// The worked example of the score: lesson 5, RIGHT 3, WRONG 1, 40 characters sent in
// 7 seconds at 20 WPM, multiplier 3, display off, Q and Z missed. It scores 57.

#include "shell/base/keyfox.h"

namespace keyfox::testing {

inline void SetScoringExample(Keyfox& k) {
  k.test.lessonNumber = 5;
  k.test.characterSet = "AEHIMOSTUV045";
  k.test.right = 3;
  k.test.wrong = 1;
  k.test.charactersSent = 40;
  k.test.elapsedTime_s = 7;
  k.test.missed = "QZ";
  k.settings.speed = 20;
  k.settings.tone = 1100;
  k.settings.spaceMultiplier = 3;
  k.settings.storedTone = 1100;
  k.settings.storedSpaceMultiplier = 3;
  k.settings.display = false;
}

}  // namespace keyfox::testing
