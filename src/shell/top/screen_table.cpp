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
  JumpToScreen(k.navState == nav::kSelectWords ? nav::kSelectWords : nav::kSelectLesson);
}

// State, main-menu choice and its text, keys, paint, run. The main menu lists the choices
// in the order of their numbers, each on its own row (kMainMenuLayout); the program has no
// choice 6, whose row stays empty.
constexpr std::array kScreens{
    ScreenEntry{nav::kMain, 0, "", MainMenuKeys, PaintMainMenu, nullptr},
    ScreenEntry{nav::kSelectLesson, 1, "LESSONS", LessonMenuKeys, PaintLessonMenu, LessonSelection},
    ScreenEntry{nav::kRunLesson, 0, "", LessonKeys, PaintLessonScreen, nullptr},
    ScreenEntry{nav::kSelectPractice, 2, "PRACTICE", PracticeMenuKeys, PaintPracticeMenu,
                PracticeSelection},
    ScreenEntry{nav::kRunPractice, 0, "", PracticeKeys, PaintPracticeScreen, nullptr},
    ScreenEntry{nav::kSelectWords, 3, "WORD TEST", WordMenuKeys, PaintWordMenu, WordTestMenu},
    ScreenEntry{nav::kRunWords, 0, "", WordTestKeys, PaintWordTestScreen, nullptr},
    ScreenEntry{nav::kNone, 4, "RUN LOGO SCREEN", nullptr, nullptr, TitleScreen},
    ScreenEntry{nav::kNone, 5, "VIEW FILES", nullptr, nullptr, ViewFiles},
    ScreenEntry{nav::kNone, 7, "HELP", nullptr, nullptr, ViewHelp},
    ScreenEntry{nav::kNone, 8, "QUIT", nullptr, nullptr, QuitProgram},
};

// Choice n on row 7 + n; the prompt beside choice 8, from column 24; the help lines from
// row 21. A choice added below would run into them: the build stops here first.
constexpr MainMenuLayout kMainMenuLayout{
    .rowBeforeFirstChoice = 7, .promptRow = 15, .promptColumn = 24, .helpRow = 21};
static_assert(MainMenuFits(kScreens, kMainMenuLayout),
              "the main menu's choices and prompt must fit above its help lines");

// Indexed by key number - 1. Keys without an action are never switched on.
constexpr ProgramTables kTables{
    kScreens,
    kMainMenuLayout,
    {
        EndTest,                  // F1  end and record the exercise
        ShowPastScores,           // F2  past test scores
        EraseScores,              // F3  erase all scores
        PromptSpaceMultiplier,    // F4  space multiplier
        ToggleDisplay,            // F5  display on/off
        NextMenuPage,             // F6  next menu page
        EnterPracticeCharacters,  // F7  practice characters
        ChangeGroupSize,          // F8  characters at a time
        PromptSpeed,              // F9  speed
        PromptTone,               // F10 tone
        ShowMorseCodeTable,       // F11 Morse code table
        ReturnToMainScreen,       // F12
    },
};

}  // namespace

const ProgramTables& KeyfoxTables() { return kTables; }

}  // namespace keyfox
