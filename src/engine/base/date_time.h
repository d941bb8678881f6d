#pragma once
// Calendar dates with a time of day, spans of time, and the local time zone, as the System module gives
// them to scripts.
//
// Both count 100-nanosecond ticks. A DateTime counts them from 0001-01-01 00:00:00 of the proleptic
// Gregorian calendar and spans the years 1 to 9999; it also says whether it is UTC, local time or
// unspecified. Arithmetic keeps the kind; comparison and equality look at the ticks alone. Adding a
// fractional number of seconds, minutes, hours or days (and the TimeSpan::From* factories) rounds to
// whole milliseconds, halves away from zero. A result outside the range throws std::out_of_range, a bad
// calendar part std::invalid_argument. Local time is the process's time zone (TZ) with the offset in force
// at the instant converted. Stateless apart from the clock and the zone; any thread.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace hollin::engine {

class TimeSpan {
  public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    /// The sum of the parts (each may be negative); throws std::out_of_range when it does not fit.
    static TimeSpan FromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                              std::int64_t seconds, std::int64_t milliseconds = 0);
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    /// The parts, each with the sign of the whole span.
    int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
    double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

    /// Throw std::out_of_range on overflow.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    /// The absolute value.
    TimeSpan Duration() const;

    /// "[-][d.]hh:mm:ss[.fffffff]": days only when there are any, the fraction only when it is not zero.
    std::string ToString() const;

    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

  private:
    std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
  public:
    /// 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    /// The ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    /// Throws std::out_of_range outside [0, kMaxTicks].
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// Throws std::invalid_argument for a part outside its range (month 1..12, day within the month,
    /// hour 0..23, minute and second 0..59, millisecond 0..999, year 1..9999).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();
    static DateTime UtcNow();
    /// Today's local date at midnight.
    static DateTime Today();
    static bool IsLeapYear(int year);
    /// Throws std::invalid_argument for a month outside 1..12 or a year outside 1..9999.
    static int DaysInMonth(int year, int month);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
    /// 0 is Sunday.
    int DayOfWeek() const;
    /// 1 is the first of January.
    int DayOfYear() const;
    /// The same day at midnight, of the same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }

    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    /// The same day of a later or earlier month, the month's last day when it has fewer days.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    TimeSpan Subtract(DateTime other) const;
    DateTime Subtract(TimeSpan span) const;

    /// A local (or unspecified) time as UTC; a UTC time is returned as it is.
    DateTime ToUniversalTime() const;
    /// A UTC (or unspecified) time as local time; a local time is returned as it is.
    DateTime ToLocalTime() const;

    /// Formats with a standard format (one letter: d D t T g G s u o; "" is G) or a custom pattern of
    /// yyyy yy y MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s f..fffffff tt t zzz zz z K, with ':' '/'
    /// as they are, text in quotes and '\' escaping the next character. Names are English.
    std::string ToString(std::string_view format = {}) const;

    friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

  private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

/// The process's local time zone.
class LocalTimeZone {
  public:
    /// The zone's abbreviations outside and inside daylight saving time ("CET", "CEST"; "UTC" for UTC).
    static std::string StandardName();
    static std::string DaylightName();
    /// Local time minus UTC at the instant `at` (a local or unspecified `at` is read as local time).
    static TimeSpan UtcOffset(DateTime at);
    static bool IsDaylightSavingTime(DateTime at);
};

}  // namespace hollin::engine
