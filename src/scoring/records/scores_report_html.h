#pragma once
// The scores report as one HTML page: inline SVG charts and a little CSS, nothing fetched
// from elsewhere, so that it opens in any browser, prints, and can be mailed.
//
// The figures carry ids, classes and data- attributes (chart ids, data-lesson, data-char,
// data-count) so that a reader of the page (and its tests) can find them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "scoring/records/scores_report.h"

namespace keyfox {

// The colours of the lesson series, in the order of the lesson numbers (then again).
inline constexpr std::array<std::string_view, 10> kSeriesColours{
    "#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e",
    "#17becf", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22",
};
inline constexpr std::string_view kSpeedColour = "#1b1b8f";
inline constexpr std::string_view kParisCharacterColour = "#4a9c2d";
inline constexpr std::string_view kParisEffectiveColour = "#e8590c";
inline constexpr std::string_view kMissedBarColour = "#c2255c";
// The bars of the most-missed chart show at most this many characters.
inline constexpr std::size_t kMostMissedShown = 30;

// The text with &, <, >, " and ' written as character references.
std::string HtmlEscape(std::string_view text);

// "1996-03-07"; and "1996-03-07 14:05" with the time of day.
std::string FormatDate(CivilDate date);
std::string FormatWhen(const ReportTime& when);

// The top of a value axis: the smallest of 1, 2, 2.5 and 5 times a power of ten that is
// at least the value (at least 1).
double AxisCeiling(double value);

// The days between the time axis' ticks for a span of days: the smallest of 1, 2, 7, 14,
// 30, 61, 91, 182, 365 and multiples of 365 days that keeps the ticks at seven or fewer.
int TickStepDays(double spanDays);

// The places on the time axis at which to draw series points. Tests closer together than
// one of the chart's pixel columns share a point: their average.
struct ChartPoint {
  double x = 0;  // in the chart's own units
  double y = 0;
};
std::vector<ChartPoint> MergeByColumn(const std::vector<ChartPoint>& points);

std::string RenderScoresReportHtml(const ScoresReport& report);

}  // namespace keyfox
