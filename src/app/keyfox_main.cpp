// keyfox: the Morse trainer on the desktop, in an SDL window. It works in the current
// directory when that holds the data files, and in the user's own Keyfox folder otherwise
// (app/work_folder.h).

#include <signal.h>

#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/work_folder.h"
#include "platform/sdl/sdl_host.h"
#include "scoring/records/scores_report.h"
#include "shell/base/keyfox.h"
#include "shell/top/program.h"
#include "shell/top/screen_table.h"

namespace {

// A FILE named on the command line is where the user started keyfox, not in the folder it
// works in, so it is made absolute before that folder becomes the current one.
std::optional<std::string> FromStartingFolder(const std::optional<std::string>& file) {
  if (!file || *file == "-" || file->empty()) return file;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(*file, error);
  return error ? file : std::optional<std::string>(absolute.string());
}

// The folder Keyfox works in, now the current one; nothing, with the reason said on
// standard error, when there is none.
std::optional<std::filesystem::path> EnterWorkFolderOrSayWhy() {
  const keyfox::WorkFolder work = keyfox::EnterWorkFolder();
  if (work.error.empty()) return work.folder;
  std::cerr << "keyfox: " << work.error << '\n';
  return std::nullopt;
}

// The session ending (SIGHUP) ends Keyfox as SIGTERM does: SDL turns that into the quit
// event, taken at the program's next step, so a record being written is written whole.
// raise() may be called in a signal handler. A SIGHUP ignored by whoever started Keyfox
// (nohup) stays ignored.
void HangUpAsTermination(int) { std::raise(SIGTERM); }

void TreatHangUpAsTermination() {
  struct sigaction current {};
  if (::sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction hangUp {};
  hangUp.sa_handler = HangUpAsTermination;
  sigemptyset(&hangUp.sa_mask);
  hangUp.sa_flags = SA_RESTART;
  ::sigaction(SIGHUP, &hangUp, nullptr);
}

// keyfox --report [FILE]: the page of the work folder's scores, without a window.
int WriteReport(const std::optional<std::string>& file) {
  const std::optional<std::string> output = FromStartingFolder(file);
  const auto folder = EnterWorkFolderOrSayWhy();
  if (!folder) return 1;
  return keyfox::RunScoresReport(*folder, output, std::cout, std::cerr, keyfox::kKeptFiles);
}

}  // namespace

int main(int argc, char** argv) {
  const keyfox::CommandLine command = keyfox::ParseCommandLine(keyfox::ArgumentsOf(argc, argv));
  switch (command.action) {
    case keyfox::Action::kHelp: std::cout << keyfox::HelpText(); return 0;
    case keyfox::Action::kVersion: std::cout << keyfox::VersionText(); return 0;
    case keyfox::Action::kReport: return WriteReport(command.reportOutput);
    case keyfox::Action::kError:
      std::cerr << command.error << '\n';
      return keyfox::kUsageErrorStatus;
    case keyfox::Action::kRun: break;
  }
  if (!EnterWorkFolderOrSayWhy()) return 1;
  TreatHangUpAsTermination();
  try {
    keyfox::SdlHost host;
    const auto state = std::make_unique<keyfox::Keyfox>(host, keyfox::KeyfoxTables());
    keyfox::RunProgram(*state);
  } catch (const keyfox::WindowClosed&) {
    // Closing the window ends Keyfox as its exit does: every file the program writes is
    // written whole at once, so nothing stored is lost by stopping here.
  } catch (const std::exception& error) {
    std::cerr << "keyfox: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
