/*
 * Runs nextDate and addDate over tables of GameDate cases and compares whole dates as tuples, so
 * one failure shows every field together with the start date. The cases cover the Gregorian leap
 * rules for centuries and for years divisible by four, the ends of months, the turn of the year,
 * spans that carry days and months past their limits, and months outside 1 to 12 that must still
 * move forward.
 */
#include <gtest/gtest.h>

#include "data/game_date.h"

namespace {

// The fields after the day (hour, minute, extra) must pass through nextDate unchanged, as the
// 23:59 case on 31 December checks.
struct DateCase {
    GameDate from;
    GameDate to;
};

// Year bytes count from 1925: 15 is 1940 (leap), 16 is 1941, 75 is 2000 (leap), 175 is 2100 (not).
TEST(GameDateTest, NextDateFollowsTheGregorianCalendar) {
    const DateCase cases[] = {
        {{15, 2, 28, 9, 30, 7}, {15, 2, 29, 9, 30, 7}}, {{15, 2, 29, 0, 0, 0}, {15, 3, 1, 0, 0, 0}},
        {{16, 2, 28, 0, 0, 0}, {16, 3, 1, 0, 0, 0}},    {{75, 2, 28, 0, 0, 0}, {75, 2, 29, 0, 0, 0}},
        {{175, 2, 28, 0, 0, 0}, {175, 3, 1, 0, 0, 0}},  {{16, 4, 30, 0, 0, 0}, {16, 5, 1, 0, 0, 0}},
        {{16, 1, 30, 0, 0, 0}, {16, 1, 31, 0, 0, 0}},   {{16, 12, 31, 23, 59, 0}, {17, 1, 1, 23, 59, 0}},
    };
    for (const DateCase& c : cases) {
        GameDate d = c.from;
        nextDate(&d);
        EXPECT_EQ(std::make_tuple(d.year, d.month, d.day, d.hour, d.minute, d.extra),
                  std::make_tuple(c.to.year, c.to.month, c.to.day, c.to.hour, c.to.minute, c.to.extra))
            << "from " << int(c.from.year) << "-" << int(c.from.month) << "-" << int(c.from.day);
    }
}

TEST(GameDateTest, AddDateNormalisesMonthsAndDays) {
    struct AddCase {
        GameDate from;
        DateSpan span;
        GameDate to;
    };
    // Months carry into years before days are applied: 11 + 3 months is month 14 of year 17, which
    // becomes February of year 18.
    const AddCase cases[] = {
        {{16, 12, 8, 0, 0, 0}, {0, 0, 30}, {17, 1, 7, 0, 0, 0}},
        {{16, 11, 15, 0, 0, 0}, {1, 3, 0}, {18, 2, 15, 0, 0, 0}},
        {{16, 1, 31, 0, 0, 0}, {0, 0, 365}, {17, 1, 31, 0, 0, 0}},
        // Days beyond a month run on through several months.
        {{16, 1, 1, 0, 0, 0}, {0, 0, 90}, {16, 4, 1, 0, 0, 0}},
        // A span that ends in a leap February keeps the 29th: each month is measured in its own year.
        {{14, 2, 28, 0, 0, 0}, {1, 0, 1}, {15, 2, 29, 0, 0, 0}},
        {{15, 1, 31, 0, 0, 0}, {0, 0, 29}, {15, 2, 29, 0, 0, 0}},
        {{16, 1, 31, 0, 0, 0}, {0, 0, 29}, {16, 3, 1, 0, 0, 0}},
        {{16, 6, 10, 0, 0, 0}, {0, 18, 0}, {17, 12, 10, 0, 0, 0}},
    };
    for (const AddCase& c : cases) {
        GameDate d = c.from;
        addDate(&d, c.span);
        // Only the year, month and day are compared, because addDate spans carry no time of day.
        EXPECT_EQ(std::make_tuple(d.year, d.month, d.day), std::make_tuple(c.to.year, c.to.month, c.to.day))
            << "from " << int(c.from.year) << "-" << int(c.from.month) << "-" << int(c.from.day) << " + "
            << c.span.years << "y " << c.span.months << "m " << c.span.days << "d";
    }
}

TEST(GameDateTest, DamagedMonthsDoNotStallTheCalendar) {
    // Month 13 is taken as past December, so the next day rolls into January of the next year.
    // Month 0 is read as January, so day 40 runs past its 31 days into 9 February under an empty
    // span.
    GameDate d{16, 13, 5, 0, 0, 0};
    nextDate(&d);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.year, 17);
    GameDate e{16, 0, 40, 0, 0, 0};
    addDate(&e, {0, 0, 0});
    EXPECT_EQ(std::make_tuple(e.month, e.day), std::make_tuple(2, 9));
}

} // namespace
