#pragma once
// Civil dates for the clock: adding days and counting the days between two dates.

namespace keyfox {

struct CivilDate {
  int year;
  int month;
  int day;
};

long DaysFromCivil(CivilDate date);
CivilDate CivilFromDays(long days);
inline CivilDate AddDays(CivilDate date, int days) {
  return CivilFromDays(DaysFromCivil(date) + days);
}
inline long DaysBetween(CivilDate from, CivilDate to) {
  return DaysFromCivil(to) - DaysFromCivil(from);
}

}  // namespace keyfox
