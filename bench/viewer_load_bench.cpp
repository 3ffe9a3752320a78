// How long the file viewer takes from opening a 10 MB text file until its first page
// waits for a key: loading stops when the text memory budget runs low (or the line
// capacity is reached), and the user should not notice a pause. Three shapes of file:
// ordinary lines, one single line, and nothing but line ends.
//
// Runs the viewer on the headless host; the figure is the wall-clock time of the load.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless_host.h"
#include "screens/file_viewer.h"
#include "shell/base/keyfox.h"
#include "shell/top/screen_table.h"
#include "scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kFileBytes = 10 * 1000 * 1000;

struct Shape {
  const char* name;
  std::string (*make)();
};

std::string OrdinaryLines() {
  std::string text;
  text.reserve(kFileBytes);
  for (int number = 1; text.size() < kFileBytes; ++number) {
    text += "line " + std::to_string(number) + " of a long text file that goes on and on\r\n";
  }
  return text;
}

std::string OneLine() { return std::string(kFileBytes, 'x'); }
std::string OnlyLineEnds() { return std::string(kFileBytes, '\n'); }

// The number on the bottom row of the last page: how many lines the viewer kept.
std::string BottomRow(const keyfox::Screen& screen) {
  std::string row;
  for (int col = 1; col <= 30; ++col) row.push_back(static_cast<char>(screen.At(24, col).ch));
  return row;
}

void Measure(const Shape& shape, const std::filesystem::path& folder) {
  std::ofstream(folder / "Keyfox.hlp", std::ios::binary) << shape.make();
  keyfox::HeadlessHost host;
  keyfox::Keyfox k(host, keyfox::KeyfoxTables());
  k.fileToView = std::string(keyfox::kHelpFile);
  // End, once the first page waits: the last page shows where loading stopped.
  host.QueueKey(keyfox::Key::Extended(keyfox::scan::kEnd), 0.001);
  const auto start = Clock::now();
  double firstPage_ms = 0;
  try {
    keyfox::RunViewer(k);
  } catch (const keyfox::OutOfInput&) {
    // The viewer waits on its last page with nothing left to read.
  }
  firstPage_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("%-14s 10 MB: first page and End within %8.1f ms; last page ends with \"%s\"\n",
              shape.name, firstPage_ms, BottomRow(k.screen).c_str());
}

}  // namespace

int main() {
  const ScratchFolder scratch;
  const std::filesystem::path& folder = scratch.Path();
  std::printf("text memory budget %lld bytes\n",
              static_cast<long long>(keyfox::kTextMemoryBudgetBytes));
  for (const Shape& shape : {Shape{"ordinary lines", OrdinaryLines}, Shape{"one line", OneLine},
                             Shape{"line ends only", OnlyLineEnds}}) {
    Measure(shape, folder);
  }
  return 0;
}
