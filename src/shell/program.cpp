/*
 * Drives the program as a loop over jump targets: each target runs and returns the next one, and a
 * thrown Jump replaces it. Errors are written to standard error before HandleFatalError picks
 * where to go. The loop ends only on kEnd.
 */
#include "shell/program.h"

#include <iostream>
#include <new>

#include "platform/errors.h"
#include "shell/error_handler.h"
#include "shell/keyfox.h"
#include "shell/main_menu.h"
#include "training/lessons.h"

namespace keyfox {
namespace {

Target RunTarget(Keyfox& k, Target target) {
  switch (target) {
    case Target::kStartUp: return StartUp(k);
    case Target::kMainMenu: return MainMenuEntry(k);
    case Target::kSelectLesson: LessonSelection(k);  // never returns: it ends in a jump
    case Target::kSelectWords: return Target::kMainMenu;
    case Target::kEnd: break;
  }
  return Target::kEnd;
}

// The error screens show no details; they go to standard error for whoever reports it.
void Report(int code, const char* what) { std::cerr << "keyfox: error " << code << ": " << what << '\n'; }

}  // namespace

void RunProgram(Keyfox& k) {
  Target next = Target::kStartUp;
  while (next != Target::kEnd) {
    try {
      next = RunTarget(k, next);
    } catch (const Jump& jump) {
      next = jump.target;
    } catch (const RunTimeError& error) {
      Report(error.code(), error.what());
      next = HandleFatalError(k, error.code());
    } catch (const std::bad_alloc&) {
      // Out-of-memory and other standard exceptions are reported under fixed codes and passed to
      // the same handler.
      Report(error_code::kOutOfMemory, "out of memory");
      next = HandleFatalError(k, error_code::kOutOfMemory);
    } catch (const std::exception& error) {
      Report(error_code::kInternalError, error.what());
      next = HandleFatalError(k, error_code::kInternalError);
    }
  }
}

}  // namespace keyfox
