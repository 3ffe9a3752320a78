#include "scoring/history.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "scoring/score.h"
#include "scoring/scores_file_wait.h"
#include "shell/base/input.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {
namespace {

constexpr std::string_view kTitle =
    "************************ PAST TEST SCORES ***********************";
constexpr std::string_view kScrollPrompt = "Press any key to scroll screen";
// Rows 3 to 24 scroll under the title rows; row 25 keeps the prompt.
constexpr int kListTop = 3;
constexpr int kListBottom = 24;

constexpr std::string_view kDamagedEndLine =
    "The scores file ends with a damaged record, which is left out.";

constexpr std::string_view kNotErasedLine =
    "The scores file is in use by another program: nothing was erased.";

constexpr std::string_view kEraseQuestion =
    "ARE YOU SURE THAT YOU WANT TO ERASE ALL SCORES ( Y OR N )";

void ShowPageTitle(Keyfox& k) {
  k.screen.Cls();
  CenterText(k, 1, kTitle);
}

void ShowScrollPrompt(Keyfox& k) { CenterText(k, 25, kScrollPrompt); }

// The blanks at either end of a typed answer do not count.
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool ConfirmsErase(std::string_view answer) {
  const std::string_view trimmed = TrimBlanks(answer);
  return trimmed == "Y" || trimmed == "y";
}

float Average(float sum, int count) { return sum / static_cast<float>(count); }

// Prints one line of the averages page. A line too long for a row (a lesson number of two
// digits with a six-digit average) takes two, so the pauses count rows: every line is on
// the screen at some pause. The band is cleared after each pause.
void ShowAveragesLine(Screen& screen, PagePauses& pauses,
                      std::initializer_list<std::string_view> items) {
  const int rows = RowsTaken(items);
  if (pauses.MakeRoom(rows)) screen.Cls();
  PrintItems(screen, items);
  screen.NewLine();
  if (pauses.LinePrinted(rows)) screen.Cls();
}

void ShowLessonLine(Screen& screen, PagePauses& pauses, int lesson, const LessonTotals& totals) {
  ShowAveragesLine(
      screen, pauses,
      {"Lesson #", PaddedNumber(lesson), "ran", PaddedNumber(totals.runs),
       totals.runs == 1 ? "time" : "times", " with ",
       PaddedNumber(totals.summedScore / totals.runs), "average score with ",
       FormatNumber(Average(totals.summedPercent, totals.runs), "###.##"), "% average correct."});
}

}  // namespace

void ScoreHistory::Add(const ScoreRecord& record) {
  AddToTotals(overall, record);
  if (record.lesson >= 1 && record.lesson <= kHighestAveragedLesson) {
    AddToTotals(lessons[static_cast<std::size_t>(record.lesson)], record);
  }
}

ScoreHistory ListAllScores(Keyfox& k) {
  ScoreHistory history;
  PagePauses pauses(k);
  // A block of records at a time, so a scores file of any size lists in the same memory.
  // The file stays open (for reading, unlocked) through the pauses; F3 pressed in one
  // erases it all the same and abandons the listing.
  const std::uint64_t damagedEnd = ForEachScoreRecord([&](const ScoreRecord& record) {
    history.Add(record);
    FormatScoreLine(k, record);
    pauses.LinePrinted();
  });
  // Bytes after the last whole record are what is left of a record written short; they
  // are no score, but the user is told once that the file was damaged there.
  if (damagedEnd > 0) {
    k.screen.PrintLine(kDamagedEndLine);
    pauses.LinePrinted();
  }
  if (history.overall.runs == 0 && damagedEnd == 0) return history;
  WaitForKey(k);
  k.screen.Cls();
  return history;
}

void ShowAverages(Keyfox& k, const ScoreHistory& history) {
  Screen& screen = k.screen;
  const LessonTotals& overall = history.overall;
  // Records that all scored 0 (short or slow tests) still have averages to show.
  if (overall.runs == 0) {
    screen.PrintLine("No scores have been recorded yet.");
    return;
  }
  // The lines for all levels share the band with the lesson lines, so they count
  // towards the first pause.
  PagePauses pauses(k);
  ShowAveragesLine(screen, pauses,
                   {"Your average score for all levels is",
                    PaddedDouble(static_cast<double>(overall.summedScore) / overall.runs)});
  ShowAveragesLine(screen, pauses,
                   {"Your average % correct for all levels is ",
                    FormatNumber(Average(overall.summedPercent, overall.runs), "###.##"), "%"});
  ShowAveragesLine(
      screen, pauses,
      {"Your average WPM for all levels is ",
       FormatNumber(Average(static_cast<float>(overall.summedWpm), overall.runs), "##.##")});
  for (int lesson = 1; lesson <= kHighestAveragedLesson; ++lesson) {
    const LessonTotals& totals = history.lessons[static_cast<std::size_t>(lesson)];
    if (totals.runs > 0) ShowLessonLine(screen, pauses, lesson, totals);
  }
}

void ShowPastScores(Keyfox& k) {
  Screen& screen = k.screen;
  // F2 may come from a screen of other colours or from the logo's graphics.
  SetDefaultColors(k);
  ShowPageTitle(k);
  // It does not fit after the title and so stands on row 2.
  screen.Print(kScoreColumnHeader);
  ShowScrollPrompt(k);
  ScoreHistory history;
  {
    const ScrollingBand band(screen, kListTop, kListBottom);
    screen.Locate(kListTop, 1);
    history = ListAllScores(k);
  }
  ShowPageTitle(k);
  ShowScrollPrompt(k);
  {
    const ScrollingBand band(screen, kListTop, kListBottom);
    screen.Locate(kListTop, 1);
    ShowAverages(k, history);
  }
  ShowReturnPrompt(k);
  WaitForKey(k);
  JumpTo(Target::kMainMenu);
}

void EraseScores(Keyfox& k) {
  Screen& screen = k.screen;
  // F3 may come at a pause of the F2 listing (the question has the whole screen), from a
  // screen of other colours or from the logo's graphics.
  screen.ClearScrollRegion();
  SetDefaultColors(k);
  screen.Cls();
  screen.Locate(kPromptRow, kTextColumn);
  screen.SetCursorVisible(true);
  screen.Print(kEraseQuestion);
  screen.Print("? ");
  if (!ConfirmsErase(ReadLine(k))) JumpTo(Target::kMainMenu);
  screen.Locate(14, 25);
  screen.Print("SCORES ARE NOW BEING ERASED.");
  try {
    ScoresFileWait wait(k, kScoresFileWaitRow);
    EraseScoresFile(wait.AsLockWait());
  } catch (const ScoresFileInUse&) {
    // Given up waiting for another program: the user is told that nothing was erased.
    screen.Locate(16, kTextColumn);
    screen.Print(kNotErasedLine);
    ShowReturnPrompt(k);
    WaitForKey(k);
    JumpTo(Target::kMainMenu);
  } catch (const RunTimeError&) {
    // No scores file (or one that cannot be deleted): straight back to the main menu,
    // without a message.
    JumpTo(Target::kMainMenu);
  }
  screen.PrintLine(" Done");
  ShowReturnPrompt(k);
  WaitForKey(k);
  JumpTo(Target::kMainMenu);
}

}  // namespace keyfox
