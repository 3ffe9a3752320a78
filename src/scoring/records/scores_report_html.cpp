/*
 * Turns a ScoresReport into one HTML page held in a string, with its style sheet and SVG charts
 * written inline. RenderScoresReportHtml builds the page in a fixed order: summary, year rule, the
 * charts (only when there are tests), the left-out line, then the speed and lesson tables. Every
 * chart maps timeline days and values to SVG units through a ChartFrame over the plot area set by
 * the constants below. RenderLineChart picks the value ceiling, writes both axes, then one
 * SeriesSvg per series, which merges tests that land in the same drawn column. Lesson names,
 * labels and characters pass through HtmlEscape before they reach the page.
 */
#include "scoring/records/scores_report_html.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>

#include "morse/state/paris_speed.h"
#include "platform/cp437.h"
#include "scoring/records/lesson_names.h"

namespace keyfox {
namespace {

// The drawing area of every chart, in SVG units; the page scales it to its width.
constexpr double kChartWidth = 760;
constexpr double kChartHeight = 280;
// The margins leave room around the plot: 64 units on the left for the value labels and the turned
// axis name, 20 on the right, 16 at the top, and 40 at the bottom for the tick marks, dates and
// bar characters.
constexpr double kPlotLeft = 64;
constexpr double kPlotRight = kChartWidth - 20;
constexpr double kPlotTop = 16;
constexpr double kPlotBottom = kChartHeight - 40;
// Five intervals, so six labelled grid lines from zero to the top.
constexpr int kValueGridLines = 5;
// A series with more points than this is drawn as a line only, without a dot per point.
constexpr std::size_t kMostDots = 150;

// break-inside keeps a chart whole on a printed page, and print-color-adjust keeps the series
// colours when printing.
constexpr std::string_view kStyle = R"css(
body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; color: #222; background: #fff;
       max-width: 820px; margin: 24px auto; padding: 0 16px; line-height: 1.4; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.15em; margin: 1.4em 0 0.3em; }
p.note, p.left-out { color: #555; font-size: 0.9em; }
section.chart { break-inside: avoid; page-break-inside: avoid; }
svg.chart { width: 100%; height: auto; display: block; }
svg.chart text { font-size: 12px; fill: #444; }
svg.chart .grid { stroke: #ddd; stroke-width: 1; }
svg.chart .axis { stroke: #888; stroke-width: 1; }
ul.legend { list-style: none; padding: 0; margin: 0.3em 0; display: flex; flex-wrap: wrap; gap: 4px 16px;
            font-size: 0.9em; }
ul.legend svg { vertical-align: middle; margin-right: 4px; }
table { border-collapse: collapse; width: 100%; font-size: 0.9em; break-inside: auto; }
th, td { border-bottom: 1px solid #ddd; padding: 4px 6px; text-align: right; vertical-align: top; }
th[scope=row], thead th:first-child { text-align: left; }
td.best-when, td.last-when { white-space: nowrap; }
span.detail { display: block; color: #666; font-weight: normal; font-size: 0.85em; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
)css";

// Rounds with printf's %f rules to the given number of decimals: Fixed(3.14159, 1) gives "3.1",
// and zero decimals gives no point.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A coordinate with one decimal: enough for a 760-unit drawing, short for a big page.
std::string Coordinate(double value) { return Fixed(value, 1); }

// Minutes since midnight as zero-padded hours and minutes: 605 gives "10:05".
std::string TimeOfDay(int minuteOfDay) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60, minuteOfDay % 60);
  return text;
}

// The index wraps with the modulo, so once the colours run out the next series starts the list
// again.
std::string_view SeriesColour(std::size_t index) {
  return kSeriesColours[index % kSeriesColours.size()];
}

// The character of a byte as the screen shows it, escaped for the page.
std::string CharacterText(std::uint8_t byte) {
  // The byte is viewed as a one-character string and converted from code page 437, so a byte above
  // 127 becomes its multi-byte UTF-8 form before escaping.
  return HtmlEscape(Cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1)));
}

// Only the title; LessonHeading adds the detail line for the table.
std::string LessonLabel(int lesson) { return NameOfLesson(lesson).title; }

// One line of a line chart: a lesson's tests, or all of them.
struct Series {
  // Shown in the legend and as the group's SVG title.
  std::string label;
  std::string_view colour;
  int lesson = 0;                  // 0: all lessons
  std::vector<ChartPoint> points;  // x: the timeline in days, y: the value
};

struct LineChart {
  std::string_view id;
  std::string_view title;
  std::string_view valueName;
  double valueTop = 0;  // 0: from the values
  // timeStart and timeEnd are timeline days, as ReportPoint::Timeline gives them; ChartFrame
  // widens a span shorter than a day.
  double timeStart = 0;
  double timeEnd = 0;
  std::vector<Series> series;
};

// Maps a timeline day to x and a value to y; SVG's y grows downwards, so a higher value gets a
// smaller y. Values are not clipped to the plot.
class ChartFrame {
 public:
  ChartFrame(double timeStart, double timeEnd, double valueTop)
      : timeStart_(timeStart), timeEnd_(timeEnd), valueTop_(valueTop) {
    // Also keeps X from dividing by zero when one test makes start and end equal. Example: tests
    // at 19000.5 and 19000.75 give a middle of 19000.625 and a span from 19000.125 to 19001.125.
    if (timeEnd_ - timeStart_ < 1) {
      // One day or less: the span is widened to a day around it.
      const double middle = (timeStart_ + timeEnd_) / 2;
      timeStart_ = middle - 0.5;
      timeEnd_ = middle + 0.5;
    }
  }
  // Linear: timeStart lands at 64, timeEnd at 740, and a time halfway at 402.
  double X(double time) const {
    return kPlotLeft + (time - timeStart_) / (timeEnd_ - timeStart_) * (kPlotRight - kPlotLeft);
  }
  // Value 0 lands on the bottom edge at 240, valueTop at 16, half of it at 128. The frames built
  // here get a top of 100 or an AxisCeiling, which is never below 1.
  double Y(double value) const {
    return kPlotBottom - value / valueTop_ * (kPlotBottom - kPlotTop);
  }
  double TimeStart() const { return timeStart_; }
  double TimeEnd() const { return timeEnd_; }
  double ValueTop() const { return valueTop_; }

 private:
  double timeStart_;
  double timeEnd_;
  double valueTop_;
};

// The svg's id takes a "-svg" suffix so it differs from the id of its section; the fixed viewBox
// lets the CSS width scale the drawing.
std::string SvgOpen(std::string_view id, std::string_view title) {
  std::string svg = "<svg class=\"chart\" id=\"" + std::string(id) + "-svg\" viewBox=\"0 0 ";
  svg += Coordinate(kChartWidth) + " " + Coordinate(kChartHeight) +
         "\" role=\"img\" aria-label=\"" + HtmlEscape(title) + "\">\n";
  return svg;
}

std::string ValueAxis(const ChartFrame& frame) {
  std::string svg;
  for (int line = 0; line <= kValueGridLines; ++line) {
    const double value = frame.ValueTop() * line / kValueGridLines;
    const std::string y = Coordinate(frame.Y(value));
    svg += "<line class=\"grid\" x1=\"" + Coordinate(kPlotLeft) + "\" y1=\"" + y + "\" x2=\"" +
           Coordinate(kPlotRight) + "\" y2=\"" + y + "\"/>";
    const bool whole = std::floor(value) == value;
    // The 4-unit drop sets the 12px label roughly centred on its grid line.
    svg += "<text x=\"" + Coordinate(kPlotLeft - 8) + "\" y=\"" + Coordinate(frame.Y(value) + 4) +
           "\" text-anchor=\"end\">" + Fixed(value, whole ? 0 : 1) + "</text>\n";
  }
  return svg;
}

// The plot's bottom edge, the line the bars stand on and the time ticks hang from.
std::string PlotBaseline() {
  // Shared by the line charts and the bar chart.
  return "<line class=\"axis\" x1=\"" + Coordinate(kPlotLeft) + "\" y1=\"" +
         Coordinate(kPlotBottom) + "\" x2=\"" + Coordinate(kPlotRight) + "\" y2=\"" +
         Coordinate(kPlotBottom) + "\"/>\n";
}

// The value axis's name, turned to read upwards along the left edge.
std::string ValueAxisLabel(std::string_view name) {
  // Turned about its own anchor at x 14, so the text reads bottom to top, centred on the plot's
  // height at 128.
  const std::string middle = Coordinate((kPlotTop + kPlotBottom) / 2);
  return "<text x=\"14\" y=\"" + middle + "\" transform=\"rotate(-90 14 " + middle +
         ")\" text-anchor=\"middle\">" + HtmlEscape(name) + "</text>\n";
}

std::string TimeAxis(const ChartFrame& frame) {
  const int step = TickStepDays(frame.TimeEnd() - frame.TimeStart());
  std::string svg = PlotBaseline();
  // Ticks at midnight of every step-th day from the epoch, so that they stay put as
  // tests are added.
  auto day = static_cast<long>(std::ceil(frame.TimeStart() / step)) * step;
  // TickStepDays only picks a step no longer than the span, and ChartFrame makes the span at least
  // a day, so at least one tick falls inside.
  for (; day <= frame.TimeEnd(); day += step) {
    const std::string x = Coordinate(frame.X(static_cast<double>(day)));
    svg += "<line class=\"axis\" x1=\"" + x + "\" y1=\"" + Coordinate(kPlotBottom) + "\" x2=\"" +
           x + "\" y2=\"" + Coordinate(kPlotBottom + 5) + "\"/>";
    svg += "<text x=\"" + x + "\" y=\"" + Coordinate(kPlotBottom + 20) +
           "\" text-anchor=\"middle\">" + FormatDate(CivilFromDays(day)) + "</text>\n";
  }
  return svg;
}

// Points are placed in SVG units before merging, so tests are merged by the drawn column they fall
// in.
std::string SeriesSvg(const Series& series, const ChartFrame& frame) {
  std::vector<ChartPoint> placed;
  placed.reserve(series.points.size());
  for (const ChartPoint& point : series.points)
    placed.push_back({frame.X(point.x), frame.Y(point.y)});
  // MergeByColumn needs the points in x order; the series hold them in time order.
  const std::vector<ChartPoint> merged = MergeByColumn(placed);
  // data-tests counts the series' tests before merging.
  std::string svg = "<g class=\"series\" data-lesson=\"" + std::to_string(series.lesson) +
                    "\" data-tests=\"" + std::to_string(series.points.size()) + "\">";
  svg += "<title>" + HtmlEscape(series.label) + "</title>";
  svg += "<polyline fill=\"none\" stroke=\"" + std::string(series.colour) +
         "\" stroke-width=\"2.5\" stroke-linejoin=\"round\" points=\"";
  for (const ChartPoint& point : merged)
    svg += Coordinate(point.x) + "," + Coordinate(point.y) + " ";
  svg += "\"/>";
  // Past kMostDots merged points the dots would crowd each other, so a dense series is drawn as a
  // line alone.
  if (merged.size() <= kMostDots) {
    for (const ChartPoint& point : merged) {
      svg += "<circle cx=\"" + Coordinate(point.x) + "\" cy=\"" + Coordinate(point.y) +
             "\" r=\"3.5\" fill=\"" + std::string(series.colour) + "\"/>";
    }
  }
  svg += "</g>\n";
  return svg;
}

// The swatch is aria-hidden because the label text after it names the series.
std::string Swatch(std::string_view colour) {
  return "<svg width=\"14\" height=\"14\" viewBox=\"0 0 14 14\" aria-hidden=\"true\"><rect width=\"14\" height=\"14\" "
         "rx=\"2\" fill=\"" +
         std::string(colour) + "\"/></svg>";
}

std::string Legend(const std::vector<Series>& series) {
  std::string html = "<ul class=\"legend\">";
  for (const Series& line : series)
    html += "<li>" + Swatch(line.colour) + HtmlEscape(line.label) + "</li>";
  html += "</ul>\n";
  return html;
}

std::string RenderLineChart(const LineChart& chart, std::string_view note) {
  // A top of zero or less asks for one from the data: the highest value across all series rounded
  // up by AxisCeiling, and 1 when every value is 0.
  double top = chart.valueTop;
  if (top <= 0) {
    double highest = 0;
    for (const Series& series : chart.series) {
      for (const ChartPoint& point : series.points) highest = std::max(highest, point.y);
    }
    top = AxisCeiling(highest);
  }
  const ChartFrame frame(chart.timeStart, chart.timeEnd, top);
  std::string html = "<section class=\"chart\" id=\"" + std::string(chart.id) + "\">\n<h2>" +
                     HtmlEscape(chart.title) + "</h2>\n";
  // With no series the note is the only content; the score and percentage charts pass one that
  // says why a lesson is not drawn.
  if (chart.series.empty()) {
    html += "<p class=\"note\">" + HtmlEscape(note) + "</p>\n</section>\n";
    return html;
  }
  html += SvgOpen(chart.id, chart.title);
  html += ValueAxis(frame);
  html += TimeAxis(frame);
  html += ValueAxisLabel(chart.valueName);
  for (const Series& series : chart.series) html += SeriesSvg(series, frame);
  html += "</svg>\n";
  html += Legend(chart.series);
  if (!note.empty()) html += "<p class=\"note\">" + HtmlEscape(note) + "</p>\n";
  html += "</section>\n";
  return html;
}

// The lessons with at least two tests, one series each, with the value the chart shows.
std::vector<Series> LessonSeries(const ScoresReport& report,
                                 const std::function<double(const ReportPoint&)>& value) {
  // Two passes: the first gives each lesson with two or more tests a series index in a table by
  // lesson number, SIZE_MAX marking the rest; the second walks the points in time order, so each
  // series keeps that order. CheckRecord keeps every lesson within 1 to kHighestRecordedLesson,
  // the table's range.
  std::vector<Series> series;
  std::vector<std::size_t> seriesOfLesson(kHighestRecordedLesson + 1, SIZE_MAX);
  for (const LessonSummary& lesson : report.lessons) {
    if (lesson.runs < 2) continue;
    seriesOfLesson[static_cast<std::size_t>(lesson.lesson)] = series.size();
    // Colours follow the series position, so a lesson gets the same colour on the score and
    // percentage charts, which build the same list.
    Series line{LessonLabel(lesson.lesson), SeriesColour(series.size()), lesson.lesson, {}};
    line.points.reserve(static_cast<std::size_t>(lesson.runs));
    series.push_back(std::move(line));
  }
  for (const ReportPoint& point : report.points) {
    const std::size_t index = seriesOfLesson[static_cast<std::size_t>(point.lesson)];
    if (index != SIZE_MAX) series[index].points.push_back({point.Timeline(), value(point)});
  }
  return series;
}

// The stored speed of every test, and what it was in PARIS terms: the speed its characters
// were sent at, and the effective speed its gaps gave.
std::vector<Series> SpeedSeries(const ScoresReport& report) {
  // Three series over every test, with fixed colours; lesson 0 in their data attribute stands for
  // all lessons.
  Series stored{"Keyfox WPM", kSpeedColour, 0, {}};
  Series characters{"PARIS character speed", kParisCharacterColour, 0, {}};
  Series effective{"PARIS effective speed", kParisEffectiveColour, 0, {}};
  for (Series* series : {&stored, &characters, &effective})
    series->points.reserve(report.points.size());
  for (const ReportPoint& point : report.points) {
    const ParisSpeeds paris = ParisSpeedsFor(point.wpm, point.spaceMultiplier);
    stored.points.push_back({point.Timeline(), static_cast<double>(point.wpm)});
    characters.points.push_back({point.Timeline(), paris.characterWpm});
    effective.points.push_back({point.Timeline(), paris.effectiveWpm});
  }
  return {stored, characters, effective};
}

// Bars for the first kMostMissedShown entries of report.missed, which comes most missed first, so
// the first entry sets the top.
std::string MissedChart(const ScoresReport& report) {
  std::string html =
      "<section class=\"chart\" id=\"chart-missed\">\n<h2>Characters missed most often</h2>\n";
  if (report.missed.empty()) {
    return html + "<p class=\"note\">No missed characters have been recorded.</p>\n</section>\n";
  }
  const std::size_t shown = std::min(report.missed.size(), kMostMissedShown);
  const double top = AxisCeiling(static_cast<double>(report.missed.front().tests));
  // Only Y of this frame is used; the bars are placed by slot, not by time.
  const ChartFrame frame(0, 1, top);
  html += SvgOpen("chart-missed", "Characters missed most often");
  html += ValueAxis(frame);
  html += ValueAxisLabel("tests");
  // The slot divides the 676-unit plot width by the most bars shown rather than the count drawn,
  // so a short list keeps the same bar width and sits at the left.
  const double slot = (kPlotRight - kPlotLeft) / static_cast<double>(kMostMissedShown);
  for (std::size_t i = 0; i < shown; ++i) {
    const MissedCount& missed = report.missed[i];
    const std::string character = CharacterText(missed.character);
    // Each bar takes the middle 70% of its slot, starting 15% in, so the count and character
    // centre on it.
    const double left = kPlotLeft + slot * static_cast<double>(i) + slot * 0.15;
    const double middle = kPlotLeft + slot * (static_cast<double>(i) + 0.5);
    const double y = frame.Y(static_cast<double>(missed.tests));
    html += "<g class=\"bar\" data-rank=\"" + std::to_string(i + 1) + "\" data-char=\"" +
            character + "\" data-code=\"" + std::to_string(missed.character) + "\" data-count=\"" +
            std::to_string(missed.tests) + "\">";
    html += "<rect x=\"" + Coordinate(left) + "\" y=\"" + Coordinate(y) + "\" width=\"" +
            Coordinate(slot * 0.7) + "\" height=\"" + Coordinate(kPlotBottom - y) + "\" fill=\"" +
            std::string(kMissedBarColour) + "\"/>";
    html += "<text x=\"" + Coordinate(middle) + "\" y=\"" + Coordinate(y - 4) +
            "\" text-anchor=\"middle\">" + std::to_string(missed.tests) + "</text>";
    html += "<text class=\"character\" x=\"" + Coordinate(middle) + "\" y=\"" +
            Coordinate(kPlotBottom + 18) +
            "\" text-anchor=\"middle\" style=\"font-size:14px;font-weight:bold\">" + character +
            "</text></g>\n";
  }
  html += PlotBaseline() + "</svg>\n";
  std::string note =
      "How many tests missed each character, over all tests (a test's record keeps the first eight "
      "characters it missed).";
  if (shown < report.missed.size()) {
    note += " The " + std::to_string(shown) + " most missed of " +
            std::to_string(report.missed.size()) + " characters are shown.";
  }
  html += "<p class=\"note\">" + HtmlEscape(note) + "</p>\n</section>\n";
  return html;
}

// The count includes a trailing partial record as one.
std::string LeftOutLine(const ScoresReport& report) {
  const long long leftOut = report.LeftOut();
  std::string html =
      "<p class=\"left-out\" id=\"left-out\" data-count=\"" + std::to_string(leftOut) + "\">";
  if (leftOut == 0) return html + "No records were left out.</p>\n";
  std::vector<std::string> parts;
  // Reasons appear in enum order; data-reason carries the reason's number.
  for (std::size_t reason = 0; reason < kRejectReasonCount; ++reason) {
    const long long count = report.rejected[reason];
    if (count == 0) continue;
    parts.push_back("<span data-reason=\"" + std::to_string(reason) + "\" data-count=\"" +
                    std::to_string(count) + "\">" + std::to_string(count) + " " +
                    HtmlEscape(RejectReasonText(static_cast<RejectReason>(reason))) + "</span>");
  }
  if (report.trailingBytes > 0) {
    parts.push_back("<span data-reason=\"partial\" data-count=\"1\">a partial record of " +
                    std::to_string(report.trailingBytes) + " bytes at the end of the file</span>");
  }
  html +=
      std::to_string(leftOut) + (leftOut == 1 ? " record" : " records") + " left out as damaged: ";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Joins the parts as "a, b and c": nothing before the first, " and " before the last, commas
    // between the others.
    if (i > 0) html += i + 1 == parts.size() ? " and " : ", ";
    html += parts[i];
  }
  return html + ".</p>\n";
}

std::string LessonHeading(int lesson) {
  const LessonName name = NameOfLesson(lesson);
  std::string html = HtmlEscape(name.title);
  std::string detail = name.detail;
  // A lesson number that a practice set also uses gets "or practice, N characters" appended to its
  // detail, after a "; " when there is already a detail.
  if (name.sharedWithPracticeOf > 0) {
    if (!detail.empty()) detail += "; ";
    detail += "or practice, " + std::to_string(name.sharedWithPracticeOf) + " characters";
  }
  if (!detail.empty()) html += " <span class=\"detail\">" + HtmlEscape(detail) + "</span>";
  return html;
}

// The text goes in unescaped; the callers pass numbers and formatted dates.
std::string Cell(std::string_view cls, const std::string& text) {
  return "<td class=\"" + std::string(cls) + "\">" + text + "</td>";
}

std::string LessonTable(const ScoresReport& report) {
  std::string html =
      "<h2>Lessons</h2>\n<table id=\"lessons\">\n<thead><tr><th>Lesson</th><th>Runs</th><th>Average score</th>"
      "<th>Best score</th><th>Best on</th><th>Last score</th><th>Last on</th><th>Average % correct</th></tr></thead>\n"
      "<tbody>\n";
  // One row per lesson, in report.lessons order; each summary comes from at least one test, so the
  // averages never divide by zero.
  for (const LessonSummary& lesson : report.lessons) {
    html += "<tr data-lesson=\"" + std::to_string(lesson.lesson) + "\"><th scope=\"row\">" +
            LessonHeading(lesson.lesson) + "</th>";
    html += Cell("runs", std::to_string(lesson.runs));
    html += Cell("average-score", Fixed(lesson.AverageScore(), 1));
    html += Cell("best-score", std::to_string(lesson.bestScore));
    html += Cell("best-when", FormatWhen(lesson.bestWhen));
    html += Cell("last-score", std::to_string(lesson.lastScore));
    html += Cell("last-when", FormatWhen(lesson.lastWhen));
    html += Cell("average-percent", Fixed(lesson.AveragePercent(), 1));
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>\n";
}

// Every setting of speed and space multiplier the tests were taken at, with its PARIS terms.
std::string SpeedTable(const ScoresReport& report) {
  // Keyed by speed and the multiplier raised to at least 1, so rows sort by speed then multiplier
  // and a stored 0 shares the row of 1.
  std::map<std::pair<int, int>, long long> tests;
  for (const ReportPoint& point : report.points)
    ++tests[{point.wpm, std::max<int>(point.spaceMultiplier, 1)}];
  std::string html =
      "<h2>Speeds</h2>\n<p class=\"note\">Keyfox's dit at W WPM lasts about 1/W s, where the PARIS "
      "standard of "
      "other trainers gives 1.2/W s; the space multiplier sets the dits after each character.</p>\n"
      "<table id=\"speeds\">\n<thead><tr><th>Keyfox WPM</th><th>Space multiplier</th><th>Tests</th>"
      "<th>PARIS character speed</th><th>PARIS effective speed</th></tr></thead>\n<tbody>\n";
  for (const auto& [setting, count] : tests) {
    const ParisSpeeds paris = ParisSpeedsFor(setting.first, setting.second);
    html += "<tr data-wpm=\"" + std::to_string(setting.first) + "\" data-space=\"" +
            std::to_string(setting.second) + "\">";
    html += Cell("wpm", std::to_string(setting.first));
    html += Cell("space", std::to_string(setting.second));
    html += Cell("tests", std::to_string(count));
    html += Cell("paris-characters", Fixed(paris.characterWpm, 1));
    html += Cell("paris-effective", Fixed(paris.effectiveWpm, 1));
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>\n";
}

std::string Summary(const ScoresReport& report) {
  if (report.points.empty()) {
    return "<p class=\"summary\" id=\"no-scores\" data-tests=\"0\">No scores have been recorded yet.</p>\n";
  }
  // The points are in time order, so these are the earliest and latest tests.
  const ReportPoint& first = report.points.front();
  const ReportPoint& last = report.points.back();
  const std::size_t tests = report.points.size();
  const std::size_t lessons = report.lessons.size();
  return "<p class=\"summary\" id=\"summary\" data-tests=\"" + std::to_string(tests) + "\">" +
         std::to_string(tests) + (tests == 1 ? " test" : " tests") + " in " +
         std::to_string(lessons) + (lessons == 1 ? " lesson" : " lessons") + ", from " +
         FormatDate(first.date) + " to " + FormatDate(last.date) + ".</p>\n";
}

std::string Charts(const ScoresReport& report) {
  // Needs at least one point: RenderScoresReportHtml calls it only then.
  const double start = report.points.front().Timeline();
  const double end = report.points.back().Timeline();
  constexpr std::string_view kFewRuns =
      "Lessons with at least two tests are drawn; the table below lists every lesson.";
  std::string html;
  html += RenderLineChart(
      {"chart-score", "Score", "score", 0, start, end,
       LessonSeries(report, [](const ReportPoint& p) { return static_cast<double>(p.score); })},
      kFewRuns);
  // The percentage chart keeps a fixed top of 100, so its scale does not move with the data; the
  // others derive their top.
  html += RenderLineChart(
      {"chart-percent", "Percentage correct", "% correct", 100, start, end,
       LessonSeries(report,
                    [](const ReportPoint& p) { return static_cast<double>(p.percentCorrect); })},
      kFewRuns);
  html += RenderLineChart({"chart-wpm", "Speed", "WPM", 0, start, end, SpeedSeries(report)}, "");
  html += MissedChart(report);
  return html;
}

}  // namespace

// The five characters that can end text or a quoted attribute value are replaced; any other byte,
// UTF-8 included, passes unchanged.
std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += ch;
    }
  }
  return escaped;
}

std::string FormatDate(CivilDate date) {
  char text[16];
  // Four-digit year, two-digit month and day, all zero-padded, so the texts sort in date order.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string FormatWhen(const ReportTime& when) {
  return FormatDate(when.date) + " " + TimeOfDay(when.minuteOfDay);
}

// The smallest of 1, 2, 2.5, 5 and 10 times the power of ten below the value that reaches it.
// Example: 37 has power 10; 10, 20 and 25 fall short, so 50. 250 gives exactly 250.
double AxisCeiling(double value) {
  // Written as !(value > 1) so that a NaN gives 1 too.
  if (!(value > 1)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (step * power >= value) return step * power;
  }
  return 10 * power;
}

int TickStepDays(double spanDays) {
  constexpr int kMostTicks = 7;
  for (const int step : {1, 2, 7, 14, 30, 61, 91, 182}) {
    if (spanDays / step <= kMostTicks) return step;
  }
  int years = 1;
  while (spanDays / (365 * years) > kMostTicks) ++years;
  return 365 * years;
}

// Groups only neighbouring points with the same rounded x. A lone point keeps its exact x; a group
// takes the column and its mean y, so x 100.2 and 100.4 with y 10 and 20 give (100, 15). No points
// give none.
std::vector<ChartPoint> MergeByColumn(const std::vector<ChartPoint>& points) {
  std::vector<ChartPoint> merged;
  std::size_t first = 0;
  while (first < points.size()) {
    const double column = std::round(points[first].x);
    double sum = 0;
    std::size_t last = first;
    for (; last < points.size() && std::round(points[last].x) == column; ++last)
      sum += points[last].y;
    const auto count = static_cast<double>(last - first);
    merged.push_back({last - first == 1 ? points[first].x : column, sum / count});
    first = last;
  }
  return merged;
}

std::string RenderScoresReportHtml(const ScoresReport& report) {
  std::string html;
  // Reserved up front to limit regrowth while the sections are appended.
  html.reserve(64 * 1024);
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Keyfox scores report</title>\n<style>";
  html += kStyle;
  html += "</style>\n</head>\n<body>\n<h1>Keyfox scores report</h1>\n";
  html += Summary(report);
  html +=
      "<p class=\"note\" id=\"year-rule\">The scores file keeps two-digit years: 80 to 99 are read as 1980 to "
      "1999, 00 to 79 as 2000 to 2079.</p>\n";
  // Charts and the speed table read the points, so neither appears when no test passed the checks;
  // the left-out line always does.
  if (!report.points.empty()) html += Charts(report);
  html += LeftOutLine(report);
  if (!report.points.empty()) html += SpeedTable(report);
  if (!report.lessons.empty()) {
    html += LessonTable(report);
    // The practice-set note appears only when some listed lesson number is one a practice set
    // shares.
    const bool anyWordTest = std::ranges::any_of(report.lessons, [](const LessonSummary& lesson) {
      return NameOfLesson(lesson.lesson).sharedWithPracticeOf > 0;
    });
    if (anyWordTest) {
      html +=
          "<p class=\"note\">Practice sets of 11 to 37 characters are recorded under the numbers of the word "
          "tests (38 to 64): the scores file cannot tell them apart.</p>\n";
    }
  }
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace keyfox
