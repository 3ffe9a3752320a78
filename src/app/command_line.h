#pragma once
// What keyfox is asked to do by its command line. The program itself takes no arguments;
// the few options it knows answer and end at once.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keyfox {

enum class Action { kRun, kHelp, kVersion, kError };

struct CommandLine {
  Action action = Action::kRun;
  std::string error;  // for kError: the one line that says what is wrong
};

// The exit status for a command line keyfox does not understand, as usual for a usage error.
inline constexpr int kUsageErrorStatus = 2;

// The arguments after the program's name.
std::vector<std::string_view> ArgumentsOf(int argc, const char* const* argv);

CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The answers to --help and --version, each ending in a line end.
std::string HelpText();
std::string VersionText();

}  // namespace keyfox
