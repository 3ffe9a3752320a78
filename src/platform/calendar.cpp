/*
 * Converts between year-month-day dates and a count of days since 1970-01-01 in both directions.
 * It works in 400-year eras of 146097 days, with years counted from March so that the leap day
 * falls last.
 */
#include "platform/calendar.h"

namespace keyfox {

// Days since 1970-01-01 in the proleptic Gregorian calendar (Howard Hinnant's algorithm).
long DaysFromCivil(CivilDate date) {
  // January and February count as months of the year before. For example, 1970-01-01 gives y 1969,
  // era 4, dayOfYear 306 and dayOfEra 135080, so 584388 + 135080 − 719468 = 0.
  const long y = date.year - (date.month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  const long dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long dayOfEra = days - era * 146097;
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return CivilDate{year, month, day};
}

}  // namespace keyfox
