// The keyboard buffer: 15 keys wait, a press that finds it full is lost, and Esc always
// gets in.

#include "platform/key_queue.h"

#include <gtest/gtest.h>

namespace keyfox {
namespace {

TEST(KeyQueue, HoldsFifteenKeysInOrderAndDropsTheRest) {
  KeyQueue queue;
  for (int n = 0; n < 20; ++n) {
    EXPECT_EQ(queue.Push(Key::Char(static_cast<std::uint8_t>('a' + n))), n < 15) << n;
  }
  EXPECT_EQ(queue.size(), 15u);
  for (int n = 0; n < 15; ++n)
    EXPECT_EQ(queue.Pop(), Key::Char(static_cast<std::uint8_t>('a' + n)));
  EXPECT_EQ(queue.Pop(), std::nullopt);
  // Room again once read.
  EXPECT_TRUE(queue.Push(Key::Extended(scan::kPgDn)));
}

TEST(KeyQueue, EscGetsIntoAFullBuffer) {
  KeyQueue queue;
  for (int n = 0; n < 15; ++n) queue.Push(Key::Extended(scan::kPgDn));
  EXPECT_FALSE(queue.Push(Key::Extended(scan::kPgDn)));
  EXPECT_TRUE(queue.Push(Key::Char(kEscCode)));
  EXPECT_EQ(queue.size(), 16u);
  EXPECT_TRUE(queue.Take(Key::Char(kEscCode)));
  EXPECT_FALSE(queue.Take(Key::Char(kEscCode)));
  EXPECT_EQ(queue.size(), 15u);
}

}  // namespace
}  // namespace keyfox
