// The program's layers depend only downwards: no file includes a header of a layer above
// its own, and the two hosts know nothing of each other.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Layer {
  std::string_view prefix;  // path under src/; the longest matching prefix wins
  std::string_view name;
  int rank;
};

constexpr Layer kLayers[] = {
    {"platform/", "platform", 0},
    {"platform/headless/", "headless host", 1},
    {"platform/sdl/", "desktop host", 1},
    {"morse/state/", "state", 2},
    {"scoring/state/", "state", 2},
    {"training/state/", "state", 2},
    {"screens/state/", "state", 2},
    {"shell/base/", "base", 3},
    {"morse/", "morse", 4},
    {"scoring/", "scoring", 5},
    {"training/", "training", 6},
    {"screens/", "screens", 7},
    {"shell/", "shell", 8},
    {"app/", "app", 9},
};

std::optional<Layer> LayerOf(const std::string& path) {
  std::optional<Layer> best;
  for (const Layer& layer : kLayers) {
    if (path.starts_with(layer.prefix) && (!best || layer.prefix.size() > best->prefix.size())) best = layer;
  }
  return best;
}

// "file includes header" for every include that points upwards or sideways into another
// layer of the same rank; an unknown place counts as a fault too.
std::vector<std::string> LayerFaults(const std::string& file, const std::vector<std::string>& includes) {
  std::vector<std::string> faults;
  const auto own = LayerOf(file);
  if (!own) return {file + " lies in no layer"};
  for (const std::string& header : includes) {
    const auto target = LayerOf(header);
    const bool allowed = target && (target->name == own->name || target->rank < own->rank);
    if (!allowed) faults.push_back(file + " (" + std::string(own->name) + ") includes " + header);
  }
  return faults;
}

std::vector<std::string> ProjectIncludes(const std::filesystem::path& file) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> includes;
  std::ifstream in(file);
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    if (std::regex_search(line, match, kInclude)) includes.push_back(match[1]);
  }
  return includes;
}

TEST(Layers, NoFileIncludesAHeaderOfAHigherLayer) {
  const std::filesystem::path root = KEYFOX_SOURCE_DIR;
  int filesRead = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const auto extension = entry.path().extension();
    if (extension != ".h" && extension != ".cpp") continue;
    ++filesRead;
    const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
    for (const std::string& fault : LayerFaults(relative, ProjectIncludes(entry.path()))) ADD_FAILURE() << fault;
  }
  EXPECT_GT(filesRead, 50);
}

TEST(Layers, TheCheckRefusesWrongIncludes) {
  struct Case {
    std::string file;
    std::string header;
    bool allowed;
  };
  const Case cases[] = {
      {"morse/sender.cpp", "shell/base/keyfox.h", true},
      {"morse/sender.cpp", "morse/settings.h", true},
      {"training/lessons.cpp", "scoring/copy_test.h", true},
      {"shell/base/keyfox.h", "scoring/state/copy_test_state.h", true},
      {"app/sim_session.cpp", "platform/headless/headless_host.h", true},
      {"morse/sender.cpp", "shell/main_menu.h", false},
      {"shell/base/input.cpp", "morse/prompts.h", false},
      {"scoring/copy_test.cpp", "training/lessons.h", false},
      {"morse/state/morse_table.h", "shell/base/keyfox.h", false},
      {"platform/screen.cpp", "shell/base/keyfox.h", false},
      {"platform/headless/headless_host.cpp", "platform/sdl/sdl_host.h", false},
      {"platform/sdl/sdl_host.cpp", "app/sim_session.h", false},
      {"shell/program.cpp", "nowhere/thing.h", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayerFaults(c.file, {c.header}).empty(), c.allowed) << c.file << " -> " << c.header;
  }
}

}  // namespace
