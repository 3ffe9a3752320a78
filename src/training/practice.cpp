#include "training/practice.h"

#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {
namespace {

using enum FunctionKey;
constexpr FunctionKey kMenuKeys[] = {kF12};
constexpr FunctionKey kSendModeKeys[] = {kF4, kF9, kF10, kF11, kF12};
constexpr FunctionKey kPracticeTestKeys[] = {kF1, kF4, kF5, kF7, kF8, kF9, kF10, kF11, kF12};
constexpr int kSendModeHelpRow = 20;
constexpr int kPracticeTestHelpRow = 16;

}  // namespace

KeySet PracticeMenuKeys(const Keyfox&) { return {kMenuKeys, {}, 0}; }

KeySet PracticeKeys(const Keyfox& k) {
  if (k.training.practiceChoice == kSendModePractice) return {kSendModeKeys, kSendModeKeys, kSendModeHelpRow};
  return {kPracticeTestKeys, kPracticeTestKeys, kPracticeTestHelpRow};
}

void PaintPracticeMenu(Keyfox& k) {
  ShowPracticeHeader(k);
  k.screen.Locate(13, kTextColumn);
  k.screen.PrintLine("1. HEAR WHAT YOU TYPE");
  k.screen.Locate(15, kTextColumn);
  k.screen.PrintLine("2. TYPE WHAT YOU HEAR");
  ShowMenuChoiceLine(k, "ENTER CHOICE (1 OR 2)");
}

}  // namespace keyfox
