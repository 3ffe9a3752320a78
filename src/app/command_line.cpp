/*
 * Turns the program's arguments into one action plus an optional report path, and builds the help
 * text from the same option table. ArgumentsOf drops the program name. ParseCommandLine matches
 * the first word against kOptions and checks how many words follow it. Errors come back as a
 * kError command carrying the message; nothing is printed here.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>

#include "app/work_folder.h"
#include "morse/state/paris_speed.h"

namespace keyfox {
namespace {

// An empty argument means the option takes no further word; a non-empty one allows at most one,
// and also names it in the help.
struct OptionSpec {
  std::string_view name;
  Action action;
  std::string_view argument;  // an optional argument's name for the help, or empty for none
  std::string_view help;
};

constexpr std::array kOptions{
    OptionSpec{"--help", Action::kHelp, "", "show this help and exit"},
    OptionSpec{"--version", Action::kVersion, "", "show the version and exit"},
    OptionSpec{"--report", Action::kReport, "[FILE]",
               "write a report of the scores as an HTML page and exit;\n"
               "FILE: keyfox-report.html in the folder Keyfox works in\n"
               "unless named, - for standard output"},
};

constexpr std::string_view kTryHelp = "; try 'keyfox --help'";

// Each message gets the program prefix and the --help hint, so the caller can print it as it
// stands.
CommandLine Error(const std::string& message) {
  return {Action::kError, "keyfox: " + message + std::string(kTryHelp), {}};
}

std::string Quoted(std::string_view argument) { return "'" + std::string(argument) + "'"; }

}  // namespace

std::vector<std::string_view> ArgumentsOf(int argc, const char* const* argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return {};
  const std::string_view first = arguments.front();
  const auto option = std::ranges::find(kOptions, first, &OptionSpec::name);
  // The match is on the whole word, so abbreviations or "--report=FILE" end up here as unknown.
  if (option == kOptions.end()) {
    // "-" alone is the usual name for standard input, which is no option either.
    const bool looksLikeOption = first.size() > 1 && first.front() == '-';
    return Error((looksLikeOption ? "unknown option " : "unexpected argument ") + Quoted(first));
  }
  const std::size_t mostArguments = option->argument.empty() ? 0 : 1;
  // Example: "--help x" has mostArguments 0 and two words, so the error names 'x'; "--report a b"
  // names 'b'.
  if (arguments.size() > 1 + mostArguments) {
    return Error(std::string(first) +
                 (mostArguments == 0 ? " takes no argument" : " takes one argument at most") +
                 ", but " + Quoted(arguments[1 + mostArguments]) + " follows");
  }
  CommandLine command{option->action, {}, {}};
  // Only an option with an argument gets this far with two words, so this holds --report's FILE,
  // which may be "-".
  if (arguments.size() > 1) command.reportOutput = std::string(arguments[1]);
  return command;
}

std::string HelpText() {
  std::string text =
      "Usage: keyfox [OPTION]\n"
      "   or: keyfox --report [FILE]\n"
      "Keyfox, a Morse code trainer, in a window of its own.\n"
      "\n"
      "Options:\n";
  constexpr std::size_t kHelpColumn = 20;
  for (const OptionSpec& option : kOptions) {
    std::string name(option.name);
    if (!option.argument.empty()) name += " " + std::string(option.argument);
    // Short names pad to 18, so after the two leading spaces the help starts at column 20. For
    // example, "--report [FILE]" (15) pads to 18. Longer names still get two spaces.
    name.resize(std::max(name.size() + 2, kHelpColumn - 2), ' ');
    // A help of several lines goes on under its first.
    std::string help(option.help);
    // Continuation lines are indented by kHelpColumn so they line up under the first line. The
    // search resumes just past the newline that was handled.
    for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1)) {
      help.insert(at + 1, kHelpColumn, ' ');
    }
    text += "  " + name + help + "\n";
  }
  text += "\nKeyfox works in the current folder when it holds its data files\n(";
  for (const std::string_view file : kDataFiles) {
    if (file != kDataFiles.front()) text += ", ";
    text += file;
  }
  text +=
      "), and otherwise in\n"
      "${XDG_DATA_HOME:-~/.local/share}/keyfox, where it copies them the first time.\n"
      "Without a sound device Keyfox runs silently; to run it without sound anyway,\n"
      "start it as: SDL_AUDIODRIVER=dummy keyfox\n"
      "\n"
      "Speeds: Keyfox's dit at W WPM lasts about 1/W s, where the PARIS standard of\n"
      "other trainers gives 1.2/W s; the space multiplier (F4) sets the dits after a\n"
      "character. In PARIS terms, Keyfox's speeds send characters (and whole words, the\n"
      "effective or Farnsworth speed) as fast as:\n"
      "\n";
  text += ParisSpeedTable();
  return text;
}

std::string VersionText() { return "keyfox " KEYFOX_VERSION "\n"; }

}  // namespace keyfox
