#include "shell/top/screen_table.h"

#include <array>

#include "morse/prompts.h"
#include "scoring/copy_test.h"
#include "scoring/history.h"
#include "screens/file_viewer.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"
#include "shell/top/main_menu.h"
#include "training/lessons.h"
#include "training/practice.h"
#include "training/word_tests.h"

namespace keyfox {
namespace {

void ReturnToMainScreen(Keyfox&) { JumpTo(Target::kMainMenu); }

// F6 turns the page of the menu it is pressed on: showing the menu again shows its next page.
void NextMenuPage(Keyfox& k) {
  JumpToScreen(k.navState == NavState::kSelectWords ? NavState::kSelectWords : NavState::kSelectLesson);
}

// State, name, main-menu choice, keys, paint, run.
constexpr std::array kScreens{
    ScreenEntry{NavState::kMain, "MAIN", 0, MainMenuKeys, PaintMainMenu, nullptr},
    ScreenEntry{NavState::kSelectLesson, "SelectLesson", 1, LessonMenuKeys, PaintLessonMenu, LessonSelection},
    ScreenEntry{NavState::kRunLesson, "RunLesson", 0, LessonKeys, PaintLessonScreen, nullptr},
    ScreenEntry{NavState::kSelectPractice, "SelectPractice", 2, PracticeMenuKeys, PaintPracticeMenu, PracticeSelection},
    ScreenEntry{NavState::kRunPractice, "RunPractice", 0, PracticeKeys, PaintPracticeScreen, nullptr},
    ScreenEntry{NavState::kSelectWords, "SelectWords", 3, WordMenuKeys, PaintWordMenu, WordTestMenu},
    ScreenEntry{NavState::kRunWords, "RunWords", 0, WordTestKeys, PaintWordTestScreen, nullptr},
    ScreenEntry{NavState::kNone, "", 4, nullptr, nullptr, TitleScreen},
    ScreenEntry{NavState::kNone, "", 5, nullptr, nullptr, ViewFiles},
    ScreenEntry{NavState::kNone, "", 7, nullptr, nullptr, ViewHelp},
    ScreenEntry{NavState::kNone, "", 8, nullptr, nullptr, QuitProgram},
};

// Indexed by key number - 1. Keys without an action are never switched on.
constexpr ProgramTables kTables{
    kScreens,
    {
        EndTest,                // F1  end and record the exercise
        ShowPastScores,         // F2  past test scores
        EraseScores,            // F3  erase all scores
        PromptSpaceMultiplier,  // F4  space multiplier
        ToggleDisplay,          // F5  display on/off
        NextMenuPage,           // F6  next menu page
        EnterPracticeCharacters,  // F7  practice characters
        PromptGroupSize,        // F8  characters at a time
        PromptSpeed,            // F9  speed
        PromptTone,             // F10 tone
        ShowMorseCodeTable,     // F11 Morse code table
        ReturnToMainScreen,     // F12
    },
};

}  // namespace

const ProgramTables& KeyfoxTables() { return kTables; }

}  // namespace keyfox
