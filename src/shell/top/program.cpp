#include "shell/top/program.h"

#include <iostream>
#include <new>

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
void Report(int code, const char* what) { std::cerr << "keyfox: error " << code << ": " << what << '\n'; }

}  // namespace

void RunProgram(Keyfox& k) {
  Jump next{Target::kStartUp};
  while (next.target != Target::kEnd) {
    try {
      next = RunTarget(k, next);
    } catch (const Jump& jump) {
      next = jump;
    } catch (const RunTimeError& error) {
      Report(error.code(), error.what());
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
