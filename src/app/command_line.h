#pragma once
// What keyfox is asked to do by its command line. The program itself takes no arguments;
// the few options it knows answer, or write their file, and end at once.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keyfox {

enum class Action { kRun, kHelp, kVersion, kReport, kError };

struct CommandLine {
  Action action = Action::kRun;
  std::string error;  // for kError: the one line that says what is wrong
  // For kReport: the FILE given after --report, if any ("-" is standard output).
  std::optional<std::string> reportOutput;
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
