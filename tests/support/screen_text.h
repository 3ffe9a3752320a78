#pragma once
// Expected screens written as text rows: a row is compared as 80 characters, padded
// with blanks, so a test writes only what stands on it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace keyfox::testing {

// The row as it stands on the screen, as raw code page 437 bytes (80 of them).
inline std::string RowText(const Screen& screen, int row) {
  std::string text;
  for (int col = 1; col <= kScreenCols; ++col)
    text.push_back(static_cast<char>(screen.At(row, col).ch));
  return text;
}

// All 25 rows, as RowText gives them.
inline std::vector<std::string> ScreenRows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(RowText(screen, row));
  return rows;
}

// The expected row padded with blanks to 80 columns.
inline std::string Row(std::string_view text) {
  std::string row(text);
  row.resize(kScreenCols, ' ');
  return row;
}

// Text placed at a column (1-based) of an otherwise blank row.
inline std::string RowAt(int col, std::string_view text) {
  return Row(std::string(static_cast<std::size_t>(col - 1), ' ') + std::string(text));
}

// A row with a text written over it from a column (1-based) on.
inline std::string Overlay(std::string row, int col, std::string_view text) {
  row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return row;
}

// The training screens' settings panel at the default settings, written over rows 8, 10
// and 12 of the expected rows.
inline void PlaceSettingsPanel(std::vector<std::string>& rows) {
  rows[7] = Overlay(rows[7], 53, "SPACE MULTIPLIER  3 ");
  rows[9] = Overlay(rows[9], 66, "WPM  20 ");
  rows[11] = Overlay(rows[11], 65, "TONE  1100 ");
}

}  // namespace keyfox::testing
