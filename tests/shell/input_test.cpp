/*
 * Tests how the program reads the keyboard through the headless host. A menu choice passes only
 * in-range digits, and GetKey stores a plain or an extended key in lastKey. Function keys act
 * differently depending on their traps: a key that is not enabled reaches the reader as an
 * ordinary code, while an enabled key runs its action. A leaving action throws a Jump that unwinds
 * the reader.
 */
#include "shell/input.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "shell/jumps.h"
#include "shell/keyfox.h"

namespace keyfox {
namespace {

class Input : public ::testing::Test {
 protected:
  // The keys are queued in order on the host, ahead of any reader.
  void Queue(std::initializer_list<Key> keys) {
    for (const Key key : keys) host.QueueKey(key);
  }
  HeadlessHost host;
  Keyfox k{host};
};

TEST_F(Input, MenuChoiceDropsEverythingOutsideTheRange) {
  // '0', '3' (above the top choice 2), a letter, Enter, Esc, an arrow and F9 are all dropped, and
  // the first digit in range, '2', is returned.
  Queue({Key::Char('0'), Key::Char('3'), Key::Char('a'), Key::Char(kEnterCode), Key::Char(kEscCode),
         Key::Extended(scan::kUp), FunctionKey(9), Key::Char('2')});
  EXPECT_EQ(GetMenuChoice(k, 2), 2);
  Queue({Key::Char('9')});
  EXPECT_EQ(GetMenuChoice(k, 9), 9);
}

TEST_F(Input, NothingShowsWhileTheMenuDropsKeys) {
  const auto before = k.screen.Version();
  Queue({Key::Char('x'), Key::Char('1')});
  EXPECT_EQ(GetMenuChoice(k, 8), 1);
  // The screen's version number is unchanged, so no dropped key was echoed.
  EXPECT_EQ(k.screen.Version(), before);
}

TEST_F(Input, GetKeyLeavesOneOrTwoCharacters) {
  Queue({Key::Char('q'), Key::Extended(scan::kPgDn)});
  GetKey(k);
  EXPECT_EQ(k.lastKey, "q");
  GetKey(k);
  // An extended key is stored as two characters: NUL, then its scan code, which is 0x51 here.
  EXPECT_EQ(k.lastKey, std::string("\0\x51", 2));
}

TEST_F(Input, FunctionKeysThatAreOffReachTheReadersAsExtendedCodes) {
  Queue({FunctionKey(12)});
  EXPECT_EQ(WaitKey(k), FunctionKey(12));
}

TEST_F(Input, ATrappedKeyActsWhileAReaderWaitsAndALeavingActionUnwinds) {
  k.traps.Enable(12);
  // The 0.05 delay makes F12 arrive while WaitForKey is already waiting. Once the jump has
  // unwound, the trap is no longer running but is still switched on.
  host.QueueKey(FunctionKey(12), 0.05);
  try {
    WaitForKey(k);
    FAIL() << "F12 should have left";
  } catch (const Jump& jump) {
    EXPECT_EQ(jump.target, Target::kMainMenu);
  }
  EXPECT_FALSE(k.traps.IsRunning(12));
  EXPECT_TRUE(k.traps.IsOn(12));
}

TEST_F(Input, KeysTypedBeforeAFunctionKeyStayForTheReader) {
  k.traps.Enable(12);
  Queue({Key::Char('a'), Key::Char('b'), FunctionKey(12)});
  // The step point collects all three; the leaving key acts before the next read.
  EXPECT_THROW(StepPoint(k), Jump);
  // 'a' and 'b' are still buffered for the next read after F12 has acted.
  EXPECT_EQ(k.keyboard.size(), 2u);
}

TEST_F(Input, FunctionKeysOffSwitchesEveryKeyOff) {
  for (int key = 1; key <= 12; ++key) k.traps.Enable(key);
  FunctionKeysOff(k);
  for (int key = 1; key <= 12; ++key) EXPECT_FALSE(k.traps.IsEnabled(key)) << key;
}

}  // namespace
}  // namespace keyfox
