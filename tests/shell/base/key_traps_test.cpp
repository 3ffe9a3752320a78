/*
 * Drives KeyTraps through scripted steps: each case's Steps run in order on a fresh KeyTraps, a
 * kPress step checks whether the press was trapped, and a kTake step checks which key TakeRunnable
 * yields, or none. The cases pin down switching keys on and off, holding and releasing, a key's
 * action running, and the order in which remembered presses come out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/base/key_traps.h"

namespace keyfox {
namespace {

// A script of trap operations and what TakeRunnable yields after them.
struct Step {
  enum Op { kEnable, kHold, kRelease, kAllOff, kPress, kBegin, kEnd, kTake } op;
  int key = 0;
  // The key number TakeRunnable should yield; nullopt means it should yield nothing.
  std::optional<int> expectTaken{};  // for kTake
  bool expectTrapped = true;         // for kPress
};

struct TrapCase {
  const char* name;
  std::vector<Step> steps;
};

class KeyTrapTransitions : public ::testing::TestWithParam<TrapCase> {};

TEST_P(KeyTrapTransitions, Run) {
  KeyTraps traps;
  int index = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    switch (step.op) {
      case Step::kEnable: traps.Enable(FunctionKeyNumbered(step.key)); break;
      case Step::kHold: traps.Hold(FunctionKeyNumbered(step.key)); break;
      case Step::kRelease: traps.Release(FunctionKeyNumbered(step.key)); break;
      case Step::kAllOff: traps.AllOff(); break;
      case Step::kPress:
        EXPECT_EQ(traps.Press(FunctionKeyNumbered(step.key)), step.expectTrapped);
        break;
      case Step::kBegin: traps.BeginAction(FunctionKeyNumbered(step.key)); break;
      case Step::kEnd: traps.EndAction(FunctionKeyNumbered(step.key)); break;
      case Step::kTake: {
        const auto taken = traps.TakeRunnable();
        // The taken key is turned into its number so a mismatch prints as an int.
        EXPECT_EQ(taken ? std::optional<int>(KeyNumber(*taken)) : std::nullopt, step.expectTaken);
        break;
      }
    }
  }
}

using S = Step;
// The cases show these rules: a key that is off is not trapped; a press is taken once; presses
// come out in press order; a held key keeps one press until released, while a later unheld press
// goes first; a key whose action runs is held for its own presses until EndAction; AllOff switches
// every key off and forgets pending presses; Release switches a key on even when it was off.
INSTANTIATE_TEST_SUITE_P(
    Traps, KeyTrapTransitions,
    ::testing::Values(
        TrapCase{"OffKeyIsNotTrapped", {{S::kPress, 9, {}, false}, {S::kTake, 0, std::nullopt}}},
        TrapCase{"EnabledKeyRunsOnce",
                 {{S::kEnable, 9}, {S::kPress, 9}, {S::kTake, 0, 9}, {S::kTake, 0, std::nullopt}}},
        TrapCase{"PressesRunInPressOrder",
                 {{S::kEnable, 10},
                  {S::kEnable, 4},
                  {S::kPress, 10},
                  {S::kPress, 4},
                  {S::kTake, 0, 10},
                  {S::kTake, 0, 4}}},
        TrapCase{"HeldKeyRemembersOnePressUntilReleased",
                 {{S::kEnable, 10},
                  {S::kHold, 10},
                  {S::kPress, 10},
                  {S::kPress, 10},
                  {S::kTake, 0, std::nullopt},
                  {S::kRelease, 10},
                  {S::kTake, 0, 10},
                  {S::kTake, 0, std::nullopt}}},
        TrapCase{"RunningKeyIsHeldForItsOwnPresses",
                 {{S::kEnable, 9},
                  {S::kPress, 9},
                  {S::kTake, 0, 9},
                  {S::kBegin, 9},
                  {S::kPress, 9},
                  {S::kTake, 0, std::nullopt},
                  {S::kEnd, 9},
                  {S::kTake, 0, 9}}},
        TrapCase{
            "OtherKeysStayLiveDuringAnAction",
            {{S::kEnable, 9}, {S::kEnable, 5}, {S::kBegin, 9}, {S::kPress, 5}, {S::kTake, 0, 5}}},
        TrapCase{"AllOffForgetsRememberedPresses",
                 {{S::kEnable, 9},
                  {S::kHold, 9},
                  {S::kPress, 9},
                  {S::kAllOff},
                  {S::kEnable, 9},
                  {S::kTake, 0, std::nullopt},
                  {S::kPress, 12, {}, false}}},
        TrapCase{"ReleaseSwitchesAKeyOnEvenIfItWasOff",
                 {{S::kRelease, 10}, {S::kPress, 10}, {S::kTake, 0, 10}}},
        TrapCase{"EarlierHeldPressWaitsWhileLaterPressRuns",
                 {{S::kEnable, 9},
                  {S::kEnable, 10},
                  {S::kHold, 10},
                  {S::kPress, 10},
                  {S::kPress, 9},
                  {S::kTake, 0, 9},
                  {S::kRelease, 10},
                  {S::kTake, 0, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyfox
