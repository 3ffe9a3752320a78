#pragma once
// Runs the desktop program as a whole, as a shell started outside any desktop session would.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_folder.h"

namespace keyfox::testing {

struct ProgramRun {
  int status = -1;
  std::string standardOutput;
  std::string standardError;
};

// Runs the desktop program in the current directory with the arguments (shell words), with
// nothing but the given environment and no input. A program that does not stop by itself
// is ended after 20 seconds (status 124).
inline ProgramRun RunDesktopProgram(const std::string& environment,
                                    const std::string& arguments = "") {
  std::string errors = (std::filesystem::temp_directory_path() / "keyfox-stderr-XXXXXX").string();
  const int errorsFd = ::mkstemp(errors.data());
  if (errorsFd < 0) return {};
  ::close(errorsFd);
  const std::string command = "env -i PATH=/usr/bin:/bin " + environment + " timeout -k 1 20 '" +
                              std::string(KEYFOX_DESKTOP_PROGRAM) + "' " + arguments + " 2>'" +
                              errors + "' </dev/null";
  ProgramRun run;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 256> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      run.standardOutput.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  run.standardError = ReadFileBytes(errors);
  std::filesystem::remove(errors);
  return run;
}

}  // namespace keyfox::testing
