#include "shell/top/program.h"

#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "shell/base/error_handler.h"
#include "shell/base/keyfox.h"
#include "shell/top/main_menu.h"

namespace keyfox {
namespace {

// Entering a screen by a jump (a menu page turned by F6). A screen the program cannot
// enter that way leads to the main menu.
Target EnterScreen(Keyfox& k, NavState state) {
  if (const ScreenEntry* screen = ScreenOf(k, state); screen && screen->run) screen->run(k);
  return Target::kMainMenu;
}

Jump RunTarget(Keyfox& k, const Jump& target) {
  switch (target.target) {
    case Target::kStartUp: return {StartUp(k)};
    case Target::kMainMenu: return {MainMenuEntry(k)};
    case Target::kScreen: return {EnterScreen(k, target.screen)};
    case Target::kEnd: break;
  }
  return {Target::kEnd};
}

// The error screens show no details; they go to standard error for whoever reports it.
void Report(int code, const char* what) {
  std::cerr << "keyfox: error " << code << ": " << what << '\n';
}

// A failure of the start-up, told apart from another by its code and its description.
struct StartUpFailure {
  int code = 0;
  std::string what;
  bool operator==(const StartUpFailure&) const = default;
};

// The same failure twice in a row at start-up would come back after every key for ever:
// the program ends instead, saying in plain words what keeps it from starting.
void EndForStartUpFailure(Keyfox& k, const RunTimeError& error) {
  const std::string folder = WorkFolderName();
  std::cerr << "keyfox: cannot start in " << folder << ": " << error.what() << '\n';
  const std::string lines[] = {"Keyfox cannot start in the folder", folder, error.what()};
  ShowPlainFailure(k, lines, "Press any key to exit.");
}

}  // namespace

void RunProgram(Keyfox& k) {
  Jump next{Target::kStartUp};
  std::optional<StartUpFailure> lastStartUpFailure;
  while (next.target != Target::kEnd) {
    try {
      next = RunTarget(k, next);
    } catch (const Jump& jump) {
      next = jump;
    } catch (const RunTimeError& error) {
      Report(error.code(), error.what());
      if (!k.startingUp) {
        lastStartUpFailure.reset();
      } else {
        const StartUpFailure failure{error.code(), error.what()};
        if (failure == lastStartUpFailure) {
          EndForStartUpFailure(k, error);
          return;
        }
        lastStartUpFailure = failure;
      }
      next = {HandleFatalError(k, error.code())};
    } catch (const std::bad_alloc&) {
      Report(error_code::kOutOfMemory, "out of memory");
      next = {HandleFatalError(k, error_code::kOutOfMemory)};
    } catch (const std::exception& error) {
      Report(error_code::kInternalError, error.what());
      next = {HandleFatalError(k, error_code::kInternalError)};
    }
  }
}

}  // namespace keyfox
