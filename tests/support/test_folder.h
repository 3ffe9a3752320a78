#pragma once
// A fresh temporary folder that is the current directory for the length of a test,
// optionally holding Keyfox's four data files.

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/work_folder.h"

namespace keyfox::testing {

// Every byte of a file; empty when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a text, without their line ends.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class TestFolder {
 public:
  enum class Data { kNone, kAll };

  explicit TestFolder(Data data = Data::kAll) : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "keyfox-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    if (data == Data::kAll) {
      for (const auto file : kDataFiles) {
        std::filesystem::copy_file(std::filesystem::path(KEYFOX_DATA_DIR) / file, path_ / file);
      }
    }
    std::filesystem::current_path(path_);
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return ReadFileBytes(path_ / name); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace keyfox::testing
