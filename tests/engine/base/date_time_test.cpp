// Calendar arithmetic and formatting: parts through ticks and back across leap years and the ends of the
// range, months of different lengths, formats, spans with their signs, and the errors of what cannot be.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/date_time.h"

namespace hollin::engine {
namespace {

// Checks calendar values against fixed expectations, with ticks as the common form that every date
// passes through. Dates are built from parts, rebuilt from their tick count and read back, then
// shifted by months and years, formatted and subtracted to give spans. Two kinds of error are kept
// apart: parts that name no real date throw invalid_argument, while ticks or arithmetic leaving
// the range throw out_of_range. The tests share no state and can run in any order.
TEST(DateTimeTest, PartsSurviveTheRoundTripThroughTicks) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        int day_of_week;
        int day_of_year;
    };
    // The last two columns are the weekday, counted from Sunday as 0, and the day of the year from
    // 1: 29 February 2000 is 31 + 29 = 60.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1, 1},            // the start of the range
        {1970, 1, 1, 0, 0, 0, 0, 4, 1},         // a Thursday
        {2000, 2, 29, 12, 30, 15, 250, 2, 60},  // a leap day of a century divisible by 400
        {2023, 12, 31, 23, 59, 59, 999, 0, 365},
        {2024, 12, 31, 1, 2, 3, 4, 2, 366},
        {9999, 12, 31, 23, 59, 59, 999, 5, 365}  // the end of the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const DateTime t = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        // Only the tick count carries over into the second value, so a part lost in either
        // direction shows up below.
        const DateTime back(t.Ticks());
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.Millisecond(), c.ms);
        EXPECT_EQ(back.DayOfWeek(), c.day_of_week);
        EXPECT_EQ(back.DayOfYear(), c.day_of_year);
    }
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
}

TEST(DateTimeTest, ImpossibleDatesAndTheEndsOfTheRangeAreRefused) {
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(DateTime::FromParts(2023, 13, 1), std::invalid_argument);
    EXPECT_THROW(DateTime::FromParts(0, 1, 1), std::invalid_argument);
    EXPECT_THROW(DateTime::FromParts(2023, 1, 1, 24), std::invalid_argument);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::kMaxTicks + 1), std::out_of_range);
    // The end of the range is itself valid; the one tick added to it is what throws.
    EXPECT_THROW(DateTime(DateTime::kMaxTicks).AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime().AddDays(-1), std::out_of_range);
    EXPECT_THROW(DateTime::FromParts(9999, 12, 1).AddMonths(1), std::out_of_range);
}

TEST(DateTimeTest, MonthsAndYearsKeepTheDayOrTakeTheMonthsLast) {
    struct Case {
        DateTime from;
        int months;
        DateTime to;
    };
    // A day the target month lacks becomes that month's last, and the time of day stays: 31
    // January 08:00 plus one month is 28 February 08:00. Counts may cross years either way, as 14
    // months back from February 2024 reach December 2022.
    const Case cases[] = {
        {DateTime::FromParts(2023, 1, 31, 8), 1, DateTime::FromParts(2023, 2, 28, 8)},
        {DateTime::FromParts(2024, 1, 31), 1, DateTime::FromParts(2024, 2, 29)},
        {DateTime::FromParts(2024, 3, 31), -1, DateTime::FromParts(2024, 2, 29)},
        {DateTime::FromParts(2023, 11, 15), 3, DateTime::FromParts(2024, 2, 15)},
        {DateTime::FromParts(2024, 2, 15), -14, DateTime::FromParts(2022, 12, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToString("s") + " + " + std::to_string(c.months));
        EXPECT_EQ(c.from.AddMonths(c.months).ToString("s"), c.to.ToString("s"));
    }
    EXPECT_EQ(DateTime::FromParts(2024, 2, 29).AddYears(1).ToString("s"), "2025-02-28T00:00:00");
}

TEST(DateTimeTest, FormatsAndSpans) {
    const DateTime t = DateTime::FromParts(2027, 1, 2, 15, 4, 5, 60);
    struct Case {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"s", "2027-01-02T15:04:05"},
        {"yyyy'-'MM'-'dd HH:mm:ss.fff", "2027-01-02 15:04:05.060"},
        {"dddd, MMMM d, yy h:mm tt", "Saturday, January 2, 27 3:04 PM"},
        {"ddd MMM \\d d", "Sat Jan d 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(t.ToString(c.format), c.text) << c.format;

    // From 15:04:05.060 to 01:00 the next day is 9 h 55 min 54.94 s, printed with seven decimals
    // because a tick is 100 ns.
    const TimeSpan span = DateTime::FromParts(2027, 1, 3, 1).Subtract(t);
    EXPECT_EQ(span.ToString(), "09:55:54.9400000");
    EXPECT_EQ(span.Negate().ToString(), "-09:55:54.9400000");
    EXPECT_EQ(span.Negate().Minutes(), -55) << "the parts carry the whole span's sign";
    // Parts may exceed their usual size and carry over: 1 day and 25 hours make 2 days and 1 hour.
    EXPECT_EQ(TimeSpan::FromParts(1, 25, 0, 0).ToString(), "2.01:00:00");
    EXPECT_EQ(t.Add(span).Subtract(t), span);
    EXPECT_THROW(TimeSpan(INT64_MAX).Add(TimeSpan(1)), std::out_of_range);
}

}  // namespace
}  // namespace hollin::engine
