/*
 * Formats a count of seconds as UTC text with integer arithmetic alone: the whole days become a
 * date, the remainder a time of day.
 */
#include "common/time_text.h"

#include <cstdio>

namespace vezavodi::tools {
namespace {

struct CivilDate {
    int64_t year;
    unsigned month;  // 1..12
    unsigned day;    // 1..31
};

// The proleptic Gregorian date `days` after 1970-01-01 (days >= 0), by eras
// of 400 years; no time-zone or C library state involved.
CivilDate DateFromDays(int64_t days) {
    // Years start in March here, so a leap day comes last. Example: day 19675 becomes 739143, era
    // 5, day 8658 of it, year 23, day 258, shifted month 8: 2023-11-14.
    days += 719468;  // from 0000-03-01
    const int64_t era = days / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // The corrections take out leap days, so day 366 stays in its own year.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // March is 0
    const auto day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February close the shifted year, hence the added 1.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

std::string IsoUtc(uint32_t secondsSince1970) {
    const int64_t seconds = secondsSince1970;
    const CivilDate date = DateFromDays(seconds / 86400);
    const int64_t secondOfDay = seconds % 86400;
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60));
    return text;
}

}  // namespace vezavodi::tools
