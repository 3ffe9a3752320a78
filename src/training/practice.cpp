#include "training/practice.h"

#include "morse/settings.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"
#include "training/send_mode.h"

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

void PracticeSelection(Keyfox& k) {
  EnterState(k, NavState::kSelectPractice);
  // TYPE WHAT YOU HEAR comes with the practice characters; until then only send mode
  // can be chosen here.
  k.training.practiceChoice = GetMenuChoice(k, kSendModePractice);
  EnterState(k, NavState::kRunPractice);
  RunSendMode(k);
}

void PaintPracticeScreen(Keyfox& k) {
  ShowPracticeHeader(k);
  ShowSettingsPanel(k);
  ShowHelpLines(k);
}

void PaintPracticeMenu(Keyfox& k) {
  ShowPracticeHeader(k);
  k.screen.Locate(13, 4);
  k.screen.PrintLine("1. HEAR WHAT YOU TYPE");
  k.screen.Locate(15, 4);
  k.screen.PrintLine("2. TYPE WHAT YOU HEAR");
  ShowMenuChoiceLine(k, "ENTER CHOICE (1 OR 2)");
}

}  // namespace keyfox
