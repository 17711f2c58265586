#include "data/game_date.h"

bool isLeapGameYear(int yearByte) {
    const int year = kGameYearBase + yearByte;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int yearByte, int month) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapGameYear(yearByte)) return 29;
    return kLengths[month - 1];
}

int compareGameDates(const GameDate& a, const GameDate& b) {
    const int x = a.year << 16 | a.month << 8 | a.day;
    const int y = b.year << 16 | b.month << 8 | b.day;
    return x < y ? -1 : (x > y ? 1 : 0);
}

void nextDate(GameDate* date) {
    addDate(date, {0, 0, 1});
}

void addDate(GameDate* date, const DateSpan& span) {
    if (date == nullptr) return;
    int year = date->year + span.years;
    int month = date->month + span.months;
    int day = date->day + span.days;
    // Months past December carry into years; a damaged month of 0 is taken as January.
    if (month < 1) month = 1;
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    // Each month is measured in the year it falls in, so a span that ends in a leap year's
    // February keeps its 29th day.
    for (int length = daysInMonth(year, month); day > length; length = daysInMonth(year, month)) {
        day -= length;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    date->year = static_cast<std::uint8_t>(year);
    date->month = static_cast<std::uint8_t>(month);
    date->day = static_cast<std::uint8_t>(day);
}
