#pragma once
// A fresh screen whose line output stands at a place in light cyan on red, for the cases
// that check an operation on cells or windows leaves the line output where it was.

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace keyfox::testing {

class LineOutputTest : public ::testing::Test {
 protected:
  LineOutputTest(int row, int col) : row_(row), col_(col) {
    screen.Color(11, 4);
    screen.Locate(row, col);
  }

  // The line output's place and colours are as the fixture set them.
  void ExpectLineOutputUntouched() const {
    EXPECT_EQ(screen.CursorRow(), row_);
    EXPECT_EQ(screen.CursorCol(), col_);
    EXPECT_EQ(screen.CurrentForeground(), 11);
    EXPECT_EQ(screen.CurrentBackground(), 4);
  }

  Screen screen;

 private:
  int row_;
  int col_;
};

}  // namespace keyfox::testing
