// keyfox-report [FILE]: the scores report of the current folder, for trying it out until
// `keyfox --report` takes it over. FILE "-" writes the page to standard output.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "scoring/scores_report.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: keyfox-report [FILE]\n";
    return 2;
  }
  std::optional<std::string> output;
  if (argc == 2) output = argv[1];
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) {
    std::cerr << "keyfox: cannot find the current folder: " << error.message() << '\n';
    return 1;
  }
  return keyfox::RunScoresReport(folder, output, std::cout, std::cerr);
}
