/*
 * Tests key reading against keys queued on a headless host: menu choices filtered to a range, the
 * keys GetKey and WaitKey leave, and trapped function keys acting inside readers by throwing Jump.
 * Each case builds a fresh Keyfox on the host.
 */
#include "shell/top/screen_table.h"
#include "shell/base/input.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

class Input : public ::testing::Test {
 protected:
  void Queue(std::initializer_list<Key> keys) {
    for (const Key key : keys) host.QueueKey(key);
  }
  HeadlessHost host;
  Keyfox k{host, KeyfoxTables()};
};

TEST_F(Input, MenuChoiceDropsEverythingOutsideTheRange) {
  // With a range of 2, every key except a digit from 1 to 2 is dropped, including '0', Enter, Esc,
  // an arrow and F9.
  Queue({Key::Char('0'), Key::Char('3'), Key::Char('a'), Key::Char(kEnterCode), Key::Char(kEscCode),
         Key::Extended(scan::kUp), KeyOf(FunctionKey::kF9), Key::Char('2')});
  EXPECT_EQ(GetMenuChoice(k, 2), 2);
  Queue({Key::Char('9')});
  // The upper bound of the range is itself accepted.
  EXPECT_EQ(GetMenuChoice(k, 9), 9);
}

TEST_F(Input, NothingShowsWhileTheMenuDropsKeys) {
  const auto before = k.screen.Version();
  Queue({Key::Char('x'), Key::Char('1')});
  EXPECT_EQ(GetMenuChoice(k, 8), 1);
  // The screen's version does not change, so no cell was written while 'x' was dropped.
  EXPECT_EQ(k.screen.Version(), before);
}

TEST_F(Input, GetKeyLeavesOneOrTwoCharacters) {
  Queue({Key::Char('q'), Key::Extended(scan::kPgDn)});
  GetKey(k);
  EXPECT_EQ(k.lastKey, Key::Char('q'));
  GetKey(k);
  EXPECT_EQ(k.lastKey, Key::Extended(0x51));
}

TEST_F(Input, FunctionKeysThatAreOffReachTheReadersAsExtendedCodes) {
  Queue({KeyOf(FunctionKey::kF12)});
  EXPECT_EQ(WaitKey(k), KeyOf(FunctionKey::kF12));
}

TEST_F(Input, ATrappedKeyActsWhileAReaderWaitsAndALeavingActionUnwinds) {
  k.traps.Enable(FunctionKey::kF12);
  // The key arrives 0.05 seconds later, after the reader is already waiting.
  host.QueueKey(KeyOf(FunctionKey::kF12), 0.05);
  try {
    WaitForKey(k);
    FAIL() << "F12 should have left";
  } catch (const Jump& jump) {
    EXPECT_EQ(jump.target, Target::kMainMenu);
  }
  // After the unwind the action no longer counts as running, yet the key stays switched on.
  EXPECT_FALSE(k.traps.IsRunning(FunctionKey::kF12));
  EXPECT_TRUE(k.traps.IsOn(FunctionKey::kF12));
}

TEST_F(Input, KeysTypedBeforeAFunctionKeyStayForTheReader) {
  k.traps.Enable(FunctionKey::kF12);
  Queue({Key::Char('a'), Key::Char('b'), KeyOf(FunctionKey::kF12)});
  // The step point collects all three; the leaving key acts before the next read.
  EXPECT_THROW(StepPoint(k), Jump);
  // The two typed keys stay in the buffer; only the function key was taken.
  EXPECT_EQ(k.keyboard.size(), 2u);
}

TEST_F(Input, FunctionKeysOffSwitchesEveryKeyOff) {
  for (int key = 1; key <= 12; ++key) k.traps.Enable(FunctionKeyNumbered(key));
  FunctionKeysOff(k);
  for (int key = 1; key <= 12; ++key)
    EXPECT_FALSE(k.traps.IsEnabled(FunctionKeyNumbered(key))) << key;
}

}  // namespace
}  // namespace keyfox
