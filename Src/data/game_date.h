// The game's calendar: dates as the records hold them and the Gregorian steps over them.
#pragma once

#include <cstdint>

// Six bytes as every record stores them: year counted from 1925, month 1-12, day, hour 0-23,
// minute 0-59, and one byte that travels with the date uninterpreted.
struct GameDate {
    std::uint8_t year;
    std::uint8_t month;
    std::uint8_t day;
    std::uint8_t hour;
    std::uint8_t minute;
    std::uint8_t extra;
};
static_assert(sizeof(GameDate) == 6);

inline constexpr int kGameYearBase = 1925;

// A span added by addDate.
struct DateSpan {
    int years;
    int months;
    int days;
};

bool isLeapGameYear(int yearByte);
// Length of a month (1-12) in the given game year; 0 for a month outside 1-12.
int daysInMonth(int yearByte, int month);

// -1, 0 or 1 as a's year, month and day stand before, on or after b's; the time is not compared.
int compareGameDates(const GameDate& a, const GameDate& b);

// Moves the date on by one day; hour and minute are kept.
void nextDate(GameDate* date);
// Adds the span and normalises months and days with the real length of every month passed.
void addDate(GameDate* date, const DateSpan& span);
