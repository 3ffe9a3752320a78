#include "app/command_line.h"

#include <algorithm>
#include <array>

namespace keyfox {
namespace {

struct OptionSpec {
  std::string_view name;
  Action action;
  std::string_view help;
};

constexpr std::array kOptions{
    OptionSpec{"--help", Action::kHelp, "show this help and exit"},
    OptionSpec{"--version", Action::kVersion, "show the version and exit"},
};

constexpr std::string_view kTryHelp = "; try 'keyfox --help'";

CommandLine Error(const std::string& message) { return {Action::kError, "keyfox: " + message + std::string(kTryHelp)}; }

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
  if (option == kOptions.end()) {
    // "-" alone is the usual name for standard input, which is no option either.
    const bool looksLikeOption = first.size() > 1 && first.front() == '-';
    return Error((looksLikeOption ? "unknown option " : "unexpected argument ") + Quoted(first));
  }
  if (arguments.size() > 1) {
    return Error(std::string(first) + " takes no argument, but " + Quoted(arguments[1]) + " follows");
  }
  return {option->action, {}};
}

std::string HelpText() {
  std::string text =
      "Usage: keyfox [OPTION]\n"
      "Keyfox, a Morse code trainer, in a window of its own.\n"
      "\n"
      "Options:\n";
  for (const OptionSpec& option : kOptions) {
    std::string name(option.name);
    name.resize(std::max<std::size_t>(name.size() + 2, 12), ' ');
    text += "  " + name + std::string(option.help) + "\n";
  }
  text +=
      "\n"
      "Keyfox works in the current folder when it holds its data files (Keyfox.doc,\n"
      "Keyfox.tbl, Keyfox.hlp, Keyfox.asp), and otherwise in\n"
      "${XDG_DATA_HOME:-~/.local/share}/keyfox, where it copies them the first time.\n"
      "Without a sound device Keyfox runs silently; to run it without sound anyway,\n"
      "start it as: SDL_AUDIODRIVER=dummy keyfox\n";
  return text;
}

std::string VersionText() { return "keyfox " KEYFOX_VERSION "\n"; }

}  // namespace keyfox
