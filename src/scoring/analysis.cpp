#include "scoring/analysis.h"

#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/number_format.h"
#include "scoring/score.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {
namespace {

// Rows 5 to 24 scroll under the fixed title rows; row 25 keeps the prompt.
constexpr int kListTop = 5;
constexpr int kListBottom = 24;
// A missed-character item starts a new line once the cursor has passed this column.
constexpr int kLastMissedItemColumn = 66;
// Under the runs and averages that count the test in.
constexpr std::string_view kNotStoredLine =
    "THIS TEST'S RESULT WAS NOT STORED: IT IS COUNTED ON THIS SCREEN ONLY.";
constexpr std::string_view kMissedHeading = "YOU MISSED THE FOLLOWING CHARACTERS:  ";

void ShowTitleRows(Keyfox& k, int lesson) {
  Screen& screen = k.screen;
  // F1 may come from inside another screen's colours (the code table's viewer).
  SetDefaultColors(k);
  screen.Cls();
  CenterText(k, 1, "********** CODE COPY ANALYSIS **********");
  screen.NewLine();
  screen.Locate(2, (77 - 21) / 2);
  PrintItems(screen, {"EVALUATION FOR LESSON", PaddedNumber(lesson)});
  screen.NewLine();
  CenterText(k, 3, k.test.characterSet);
  screen.NewLine();
  screen.PrintLine(kScoreColumnHeader);
  screen.Locate(25, 25);
  screen.SetCursorVisible(true);
  screen.Print("Press any key to scroll screen");
}

void ShowRunsAndAverages(Screen& screen, PagePauses& pauses, int lesson,
                         const LessonTotals& totals) {
  // The record just written is among the runs; a file that lost it leaves no average.
  const long long averageScore = totals.runs > 0 ? totals.summedScore / totals.runs : 0;
  const float averagePercent =
      totals.runs > 0 ? totals.summedPercent / static_cast<float>(totals.runs) : 0.0f;
  pauses.BeforeLine();
  PrintItems(screen,
             {"LESSON", PaddedNumber(lesson), "RAN", PaddedNumber(totals.runs),
              totals.runs == 1 ? "TIME" : "TIMES", " WITH", PaddedNumber(averageScore),
              "AVERAGE SCORE WITH ", FormatNumber(averagePercent, "###.##"), "% AVERAGE CORRECT."});
  screen.NewLine();
}

void ShowHighScore(Screen& screen, PagePauses& pauses, int lesson, const LessonTotals& totals) {
  const std::string number = PaddedNumber(lesson);
  pauses.BeforeLine();
  // Required text, spelling included ("CONGRADULATIONS").
  PrintItems(screen, {"CONGRADULATIONS, YOU HAVE A NEW HIGH SCORE FOR LESSON", number, "!"});
  screen.NewLine();
  pauses.BeforeLine();
  PrintItems(screen, {"YOUR OLD HI SCORE FOR LESSON", number, "WAS",
                      PaddedNumber(totals.previousHighScore)});
  screen.NewLine();
  pauses.BeforeLine();
  PrintItems(screen,
             {"YOUR NEW HI SCORE FOR LESSON", number, "IS", PaddedNumber(totals.highScore)});
  screen.NewLine();
}

void ShowMissedCharacters(Screen& screen, PagePauses& pauses, const CopyTestState& test) {
  if (test.missed.empty()) {
    pauses.BeforeLine();
    // Required text, spelling included.
    screen.PrintLine("CONGRADULATIONS, YOU GOT THEM ALL CORRECT!");
    return;
  }
  pauses.BeforeLine(RowsTaken({kMissedHeading, test.missed}));
  PrintItems(screen, {kMissedHeading, test.missed});
  screen.NewLine();
  pauses.BeforeLine();
  for (std::size_t position = 0; position < test.missed.size(); ++position) {
    if (screen.CursorCol() > kLastMissedItemColumn) {
      screen.NewLine();
      pauses.BeforeLine();
    }
    const int tally = position < test.missTally.size() ? test.missTally[position] : 0;
    PrintItems(screen, {std::string_view(test.missed).substr(position, 1), PaddedNumber(tally + 1),
                        tally == 0 ? "TIME  " : "TIMES  "});
  }
  screen.NewLine();
}

void ShowTestFigures(Screen& screen, PagePauses& pauses, const ScoreRecord& record,
                     int wpmSetting) {
  pauses.BeforeLine();
  PrintItems(screen, {"YOU HAVE", PaddedNumber(record.percentCorrect), "% CORRECT ANSWERS AT",
                      PaddedNumber(wpmSetting), "WORDS PER MINUTE"});
  screen.NewLine();
  pauses.BeforeLine();
  PrintItems(screen, {"SCORE ( BASED ON LEVEL OF DIFFICULTY ) =", PaddedNumber(record.score)});
  screen.NewLine();
  pauses.BeforeLine();
  PrintItems(screen, {"AVERAGE RESPONSE TIME PER CHARACTER = ",
                      FormatNumber(record.secondsPerCharacter, "#.##"), " SECONDS"});
  screen.NewLine();
}

}  // namespace

void AddToTotals(LessonTotals& totals, const ScoreRecord& record) {
  ++totals.runs;
  totals.summedScore += record.score;
  totals.summedSeconds += record.secondsPerCharacter;
  totals.summedPercent += static_cast<float>(record.percentCorrect);
  totals.summedWpm += record.wpm;
  if (record.score > totals.highScore) {
    totals.previousHighScore = totals.highScore;
    totals.highScore = record.score;
  }
}

LessonTotals ListLessonScores(Keyfox& k, int lesson, const std::optional<ScoreRecord>& notStored) {
  LessonTotals totals;
  bool anyRecord = false;
  PagePauses pauses(k);
  const auto list = [&](const ScoreRecord& record) {
    anyRecord = true;
    if (record.lesson != lesson) return;
    FormatScoreLine(k, record);
    AddToTotals(totals, record);
    pauses.LinePrinted();
  };
  // Record by record as the listing needs them: a scores file of any size lists in the
  // same memory.
  if (!notStored) {
    ForEachScoreRecord(list);
  } else {
    // The user has been told why the scores file failed; a file that cannot be read
    // either (a folder in its place) lists what it gave, and the figures follow.
    try {
      ForEachScoreRecord(list);
    } catch (const RunTimeError&) {
    }
    list(*notStored);
  }
  if (anyRecord) WaitForKey(k);
  return totals;
}

void ShowAnalysis(Keyfox& k, const ScoreRecord& record, RecordStored stored) {
  Screen& screen = k.screen;
  const int lesson = k.test.lessonNumber;
  ShowTitleRows(k, lesson);
  {
    ScrollingBand band(screen, kListTop, kListBottom);
    screen.Locate(kListTop, 1);
    const LessonTotals totals = stored == RecordStored::kYes ? ListLessonScores(k, lesson)
                                                             : ListLessonScores(k, lesson, record);
    // The listing ended with a pause; the lines after it wait again only when the band
    // cannot show them all.
    PagePauses pauses(k);
    ShowRunsAndAverages(screen, pauses, lesson, totals);
    if (stored == RecordStored::kNo) {
      pauses.BeforeLine();
      screen.PrintLine(kNotStoredLine);
    }
    if (record.score >= totals.highScore) ShowHighScore(screen, pauses, lesson, totals);
    ShowMissedCharacters(screen, pauses, k.test);
    ShowTestFigures(screen, pauses, record, SpeedForRecord(k.settings));
  }
  ShowReturnPrompt(k);
  WaitForKey(k);
}

}  // namespace keyfox
