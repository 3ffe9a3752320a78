#pragma once
// Expected texts kept as golden files in tests/support/golden (NAME.txt), read by name:
// whole screens and the blocks several screens share, one row or line a line, as the
// user sees them.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/screen_text.h"
#include "support/test_folder.h"

namespace keyfox::testing {

// The lines of golden/NAME.txt; a missing or empty file stops the test.
inline std::vector<std::string> GoldenLines(std::string_view name) {
  // Found from the data folder, which lies beside the tests in the source tree.
  const auto path = std::filesystem::path(KEYFOX_DATA_DIR).parent_path() / "tests" / "support" /
                    "golden" / (std::string(name) + ".txt");
  const std::string text = ReadFileBytes(path);
  if (text.empty()) throw std::runtime_error("no golden text " + path.string());
  return SplitLines(text);
}

// A golden screen: every line a row, padded to 80 columns, blank rows to the 25th.
inline std::vector<std::string> GoldenRows(std::string_view name) {
  std::vector<std::string> rows;
  for (const std::string& line : GoldenLines(name)) rows.push_back(Row(line));
  rows.resize(kScreenRows, Row(""));
  return rows;
}

}  // namespace keyfox::testing
