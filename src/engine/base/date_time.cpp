/*
 * Does the arithmetic, calendar conversion, time zone lookup and formatting behind the tick counts
 * of TimeSpan and DateTime. Ticks are the stored form: parts such as the year or weekday are
 * worked out on demand, with std::chrono supplying the calendar. The date additions meet in
 * AddTicks, which checks overflow and the year range before a new value is made. Local time goes
 * through the C library, with localtime_r for the offset at a UTC instant and mktime for the way
 * back; conversions, LocalTimeZone and the offset letters of ToString share those two helpers.
 */
#include "engine/base/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace hollin::engine {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t kMaxSpanTicks = std::numeric_limits<std::int64_t>::max();

/// The days from 0001-01-01 to 1970-01-01.
std::int64_t DaysToUnixEpoch() {
    // chrono counts days from 1970-01-01, so year 1 comes out negative; the sign is turned to give
    // 719162.
    return -static_cast<std::int64_t>(
        sys_days{std::chrono::year{1} / std::chrono::January / 1}.time_since_epoch().count());
}

// Whole days are split off by division, which rounds down because a DateTime's ticks are not
// negative. Day number 719162 becomes chrono day 0, which is 1970-01-01.
year_month_day CalendarDate(std::int64_t ticks) {
    const std::int64_t day_number = ticks / TimeSpan::kTicksPerDay;
    return year_month_day{sys_days{days{day_number - DaysToUnixEpoch()}}};
}

// Signed overflow is undefined in C++, so the builtin does the addition and reports whether the
// result fitted; `what` names the operation in the exception.
std::int64_t CheckedAdd(std::int64_t a, std::int64_t b, const char* what) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) throw std::out_of_range(std::string(what) + ": overflow");
    return sum;
}

std::int64_t CheckedMultiply(std::int64_t a, std::int64_t b, const char* what) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) throw std::out_of_range(std::string(what) + ": overflow");
    return product;
}

/// value * ticks_per_unit, rounded to whole milliseconds with halves away from zero.
std::int64_t RoundedTicks(double value, std::int64_t ticks_per_unit, const char* what) {
    // The half is added away from zero and the cast below cuts toward zero: 2.5 ms becomes 3.0 and
    // gives 3, -2.5 becomes -3.0 and gives -3.
    const double milliseconds = value * static_cast<double>(ticks_per_unit / TimeSpan::kTicksPerMillisecond) +
                                (value >= 0 ? 0.5 : -0.5);
    // The limit is checked in milliseconds, before the cast, because converting an out-of-range
    // double to an integer is undefined. Staying strictly inside it also keeps the multiplication
    // by 10,000 from overflowing.
    constexpr double kLimit = static_cast<double>(kMaxSpanTicks / TimeSpan::kTicksPerMillisecond);
    if (!(milliseconds > -kLimit && milliseconds < kLimit))  // false for NaN too
        throw std::out_of_range(std::string(what) + ": the value is out of range");
    return static_cast<std::int64_t>(milliseconds) * TimeSpan::kTicksPerMillisecond;
}

// Rounds down on both sides of 1970, where plain division would cut toward zero: one tick before
// the epoch gives -((1 + 9,999,999) / 10,000,000) = -1, not 0.
std::int64_t UnixSecondsOf(std::int64_t ticks) {
    const std::int64_t t = ticks - DateTime::kUnixEpochTicks;
    return t >= 0 ? t / TimeSpan::kTicksPerSecond
                  : -((-t + TimeSpan::kTicksPerSecond - 1) / TimeSpan::kTicksPerSecond);
}

/// Seconds east of UTC in force at the UTC instant `utc_ticks`.
std::int64_t OffsetAtUtc(std::int64_t utc_ticks, bool* dst = nullptr, std::string* zone = nullptr) {
    const std::time_t t = static_cast<std::time_t>(UnixSecondsOf(utc_ticks));
    std::tm local{};
    // When the C library cannot convert the instant, the offset is taken as zero and the out
    // parameters keep the caller's values.
    if (!localtime_r(&t, &local)) return 0;
    if (dst) *dst = local.tm_isdst > 0;
    if (zone && local.tm_zone) *zone = local.tm_zone;
    return local.tm_gmtoff;
}

/// The UTC instant of the local wall time `local_ticks`. A wall time that occurs twice or not at all (when
/// the clocks change) is placed as the C library's mktime places it.
std::int64_t LocalToUtcTicks(std::int64_t local_ticks) {
    const DateTime d(local_ticks);
    std::tm parts{};
    parts.tm_year = d.Year() - 1900;
    parts.tm_mon = d.Month() - 1;
    parts.tm_mday = d.Day();
    parts.tm_hour = d.Hour();
    parts.tm_min = d.Minute();
    parts.tm_sec = d.Second();
    // A negative value asks mktime to work out for itself whether daylight saving time is in
    // force.
    parts.tm_isdst = -1;
    parts.tm_wday = -1;  // mktime sets it on success (a result of -1 can be a real instant)
    const std::time_t t = std::mktime(&parts);
    // struct tm holds whole seconds only, so the part below a second is set aside here and added
    // back to the result.
    const std::int64_t fraction = local_ticks % TimeSpan::kTicksPerSecond;
    if (parts.tm_wday < 0) return local_ticks;  // the zone cannot place it: read as UTC
    return DateTime::kUnixEpochTicks + static_cast<std::int64_t>(t) * TimeSpan::kTicksPerSecond + fraction;
}

std::int64_t CheckedDateTicks(std::int64_t ticks, const char* what) {
    if (ticks < 0 || ticks > DateTime::kMaxTicks)
        throw std::out_of_range(std::string(what) + ": the result is outside the years 1 to 9999");
    return ticks;
}

// Indexed by DayOfWeek(), so Sunday must stay first; ToString cuts the three-letter forms from
// these names too.
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Expands a standard letter into a custom pattern that ToString then runs. An unknown letter gives
// an empty view, which ToString turns into an exception.
std::string_view StandardPattern(char letter) {
    switch (letter) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        default:
            return {};
    }
}

// `width` follows the number of z letters, up to three. An offset of 19800 seconds gives +5, +05
// or +05:30; the sign is taken off first so that hours and minutes divide as positive numbers.
std::string OffsetText(std::int64_t seconds, int width) {
    const char sign = seconds < 0 ? '-' : '+';
    const std::int64_t a = seconds < 0 ? -seconds : seconds;
    const std::int64_t h = a / 3600, m = a / 60 % 60;
    if (width == 1) return fmt::format("{}{}", sign, h);
    if (width == 2) return fmt::format("{}{:02}", sign, h);
    return fmt::format("{}{:02}:{:02}", sign, h, m);
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromParts(std::int64_t d, std::int64_t h, std::int64_t m, std::int64_t s,
                             std::int64_t ms) {
    constexpr const char* kWhat = "TimeSpan";
    std::int64_t t = CheckedMultiply(d, kTicksPerDay, kWhat);
    t = CheckedAdd(t, CheckedMultiply(h, kTicksPerHour, kWhat), kWhat);
    t = CheckedAdd(t, CheckedMultiply(m, kTicksPerMinute, kWhat), kWhat);
    t = CheckedAdd(t, CheckedMultiply(s, kTicksPerSecond, kWhat), kWhat);
    t = CheckedAdd(t, CheckedMultiply(ms, kTicksPerMillisecond, kWhat), kWhat);
    return TimeSpan(t);
}

TimeSpan TimeSpan::FromDays(double v) {
    return TimeSpan(RoundedTicks(v, kTicksPerDay, "TimeSpan.FromDays"));
}
TimeSpan TimeSpan::FromHours(double v) {
    return TimeSpan(RoundedTicks(v, kTicksPerHour, "TimeSpan.FromHours"));
}
TimeSpan TimeSpan::FromMinutes(double v) {
    return TimeSpan(RoundedTicks(v, kTicksPerMinute, "TimeSpan.FromMinutes"));
}
TimeSpan TimeSpan::FromSeconds(double v) {
    return TimeSpan(RoundedTicks(v, kTicksPerSecond, "TimeSpan.FromSeconds"));
}
TimeSpan TimeSpan::FromMilliseconds(double v) {
    return TimeSpan(RoundedTicks(v, kTicksPerMillisecond, "TimeSpan.FromMilliseconds"));
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    return TimeSpan(CheckedAdd(ticks_, other.ticks_, "TimeSpan.Add"));
}
TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    // The smallest value has no positive counterpart, so it must be caught before the negation
    // below.
    if (other.ticks_ == std::numeric_limits<std::int64_t>::min())
        throw std::out_of_range("TimeSpan.Subtract: overflow");
    return TimeSpan(CheckedAdd(ticks_, -other.ticks_, "TimeSpan.Subtract"));
}
TimeSpan TimeSpan::Negate() const {
    if (ticks_ == std::numeric_limits<std::int64_t>::min())
        throw std::out_of_range("TimeSpan.Negate: the smallest span has no negation");
    return TimeSpan(-ticks_);
}
TimeSpan TimeSpan::Duration() const {
    return ticks_ < 0 ? Negate() : *this;
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so that the smallest span has one too.
    const bool negative = ticks_ < 0;
    const std::uint64_t a =
        negative ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
    // For -15,000,000 ticks the magnitude is 1 second and 5,000,000 ticks, written
    // -00:00:01.5000000.
    const std::uint64_t d = a / kTicksPerDay, h = a / kTicksPerHour % 24, m = a / kTicksPerMinute % 60,
                        s = a / kTicksPerSecond % 60, f = a % kTicksPerSecond;
    std::string out = negative ? "-" : "";
    if (d) out += fmt::format("{}.", d);
    out += fmt::format("{:02}:{:02}:{:02}", h, m, s);
    if (f) out += fmt::format(".{:07}", f);
    return out;
}

// ---- DateTime ----

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind)
    : ticks_(CheckedDateTicks(ticks, "DateTime")), kind_(kind) {}

bool DateTime::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999)
        throw std::invalid_argument(fmt::format("DateTime: year {} is not 1..9999", year));
    if (month < 1 || month > 12)
        throw std::invalid_argument(fmt::format("DateTime: month {} is not 1..12", month));
    // February holds its common-year length, which the line below overrides in leap years. The
    // month check above keeps the index in 0..11.
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
    // Called first because it also rejects a bad year or month, which the day check and the
    // calendar conversion rely on.
    const int month_days = DaysInMonth(year, month);
    if (day < 1 || day > month_days)
        throw std::invalid_argument(fmt::format("DateTime: day {} is not 1..{}", day, month_days));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::invalid_argument(
            fmt::format("DateTime: {}:{}:{} is not a time of day", hour, minute, second));
    if (millisecond < 0 || millisecond > 999)
        throw std::invalid_argument(fmt::format("DateTime: millisecond {} is not 0..999", millisecond));
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    // sys_days counts from 1970, so the epoch offset is added to count from 0001-01-01: 1970-01-02
    // gives 1 + 719162 = 719163.
    const std::int64_t day_number = sys_days{ymd}.time_since_epoch().count() + DaysToUnixEpoch();
    return DateTime(day_number * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                        minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                        millisecond * TimeSpan::kTicksPerMillisecond,
                    kind);
}

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, TimeSpan::kTicksPerSecond>>>(
                           system_clock::now().time_since_epoch())
                           .count();
    return DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today() {
    return Now().Date();
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDate(ticks_).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(ticks_).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(ticks_).day()));
}
// Counts days modulo 7 with a shift of one: day 0 gives 1, and 1970-01-01, day 719162, gives
// 719163 % 7 = 4, a Thursday.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
    const year_month_day ymd = CalendarDate(ticks_);
    return static_cast<int>((sys_days{ymd} - sys_days{ymd.year() / std::chrono::January / 1}).count()) + 1;
}
DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    return DateTime(CheckedDateTicks(CheckedAdd(ticks_, ticks, "DateTime.Add"), "DateTime.Add"), kind_);
}
DateTime DateTime::Add(TimeSpan span) const {
    return AddTicks(span.Ticks());
}
DateTime DateTime::AddMilliseconds(double v) const {
    return AddTicks(RoundedTicks(v, TimeSpan::kTicksPerMillisecond, "DateTime.AddMilliseconds"));
}
DateTime DateTime::AddSeconds(double v) const {
    return AddTicks(RoundedTicks(v, TimeSpan::kTicksPerSecond, "DateTime.AddSeconds"));
}
DateTime DateTime::AddMinutes(double v) const {
    return AddTicks(RoundedTicks(v, TimeSpan::kTicksPerMinute, "DateTime.AddMinutes"));
}
DateTime DateTime::AddHours(double v) const {
    return AddTicks(RoundedTicks(v, TimeSpan::kTicksPerHour, "DateTime.AddHours"));
}
DateTime DateTime::AddDays(double v) const {
    return AddTicks(RoundedTicks(v, TimeSpan::kTicksPerDay, "DateTime.AddDays"));
}

DateTime DateTime::AddMonths(int months) const {
    // Any two months in the years 1 to 9999 lie less than 120,000 apart, so this bound refuses no
    // valid result.
    if (months < -120000 || months > 120000) throw std::out_of_range("DateTime.AddMonths: too many months");
    // Months are numbered in one run so that a change of year falls out of the division: January
    // 2024 plus one month is 2024 * 12 + 0 + 1 = 24289, which splits into year 2024 and month 2.
    const std::int64_t index = static_cast<std::int64_t>(Year()) * 12 + (Month() - 1) + months;
    const std::int64_t year = index / 12, month = index % 12 + 1;
    // An index below 12 lies in year 0 or earlier, so negative indexes, whose remainder could be
    // negative, are turned away as well.
    if (index < 12 || year > 9999)
        throw std::out_of_range("DateTime.AddMonths: the result is outside the years 1 to 9999");
    const int y = static_cast<int>(year), m = static_cast<int>(month);
    const int d = std::min(Day(), DaysInMonth(y, m));
    // The date is rebuilt at midnight and the time added as ticks, since FromParts takes nothing
    // finer than a millisecond.
    return FromParts(y, m, d, 0, 0, 0, 0, kind_).Add(TimeOfDay());
}

DateTime DateTime::AddYears(int years) const {
    // The bound keeps years * 12 within what AddMonths accepts. Through the day clamp there, 29
    // February 2024 plus one year becomes 28 February 2025.
    if (years < -10000 || years > 10000) throw std::out_of_range("DateTime.AddYears: too many years");
    return AddMonths(years * 12);
}

TimeSpan DateTime::Subtract(DateTime other) const {
    // Both counts lie in 0..kMaxTicks, so the difference cannot overflow. The kinds are neither
    // compared nor converted.
    return TimeSpan(ticks_ - other.ticks_);
}
DateTime DateTime::Subtract(TimeSpan span) const {
    if (span.Ticks() == std::numeric_limits<std::int64_t>::min())
        throw std::out_of_range("DateTime.Subtract: overflow");
    return AddTicks(-span.Ticks());
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // Near either end of the range the zone offset can push the result outside it, hence the
    // check.
    return DateTime(CheckedDateTicks(LocalToUtcTicks(ticks_), "DateTime.ToUniversalTime"), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // The offset is looked up with the ticks read as UTC, which is how an unspecified time is
    // treated here.
    const std::int64_t offset = OffsetAtUtc(ticks_) * TimeSpan::kTicksPerSecond;
    return DateTime(CheckedDateTicks(ticks_ + offset, "DateTime.ToLocalTime"), DateTimeKind::Local);
}

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) format = "G";
    // A single character is always looked up as a standard format, so one custom letter needs a %
    // before it: %d prints the day, d the whole date.
    if (format.size() == 1) {
        const std::string_view standard = StandardPattern(format[0]);
        if (standard.empty())
            throw std::invalid_argument(
                fmt::format("DateTime.ToString: '{}' is not a standard format", format));
        format = standard;
    }
    std::string out;
    const year_month_day ymd = CalendarDate(ticks_);
    const int year = static_cast<int>(ymd.year()),
              month = static_cast<int>(static_cast<unsigned>(ymd.month())),
              day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    size_t i = 0;
    // Each pass handles one run of equal characters, whose length picks the form. Cases that
    // consume a different number of characters overwrite `run` before it is added to `i`.
    while (i < format.size()) {
        const char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            case 'y':
                if (run == 1)
                    out += fmt::format("{}", year % 100);
                else if (run == 2)
                    out += fmt::format("{:02}", year % 100);
                else
                    out += fmt::format("{:0{}}", year, run);
                break;
            case 'M':
                if (run >= 4)
                    out += kMonthNames[month - 1];
                else if (run == 3)
                    out += std::string_view(kMonthNames[month - 1]).substr(0, 3);
                else
                    out += fmt::format("{:0{}}", month, run);
                break;
            case 'd':
                if (run >= 4)
                    out += kDayNames[DayOfWeek()];
                else if (run == 3)
                    out += std::string_view(kDayNames[DayOfWeek()]).substr(0, 3);
                else
                    out += fmt::format("{:0{}}", day, run);
                break;
            case 'H':
                out += fmt::format("{:0{}}", Hour(), std::min<size_t>(run, 2));
                break;
            case 'h':
                // Maps 0 to 12, 12 to 12 and 13 to 1: (13 + 11) % 12 + 1 = 1.
                out += fmt::format("{:0{}}", (Hour() + 11) % 12 + 1, std::min<size_t>(run, 2));
                break;
            case 'm':
                out += fmt::format("{:0{}}", Minute(), std::min<size_t>(run, 2));
                break;
            case 's':
                out += fmt::format("{:0{}}", Second(), std::min<size_t>(run, 2));
                break;
            case 'f': {
                if (run > 7) throw std::invalid_argument("DateTime.ToString: more than seven 'f'");
                std::int64_t fraction = ticks_ % TimeSpan::kTicksPerSecond;
                // Drops the digits beyond the run by cutting, not rounding: 1,234,567 ticks with
                // fff are divided by ten four times and give 123.
                for (size_t k = run; k < 7; ++k) fraction /= 10;
                out += fmt::format("{:0{}}", fraction, run);
                break;
            }
            case 't':
                out += run == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM");
                break;
            case 'z': {
                const std::int64_t offset =
                    kind_ == DateTimeKind::Utc
                        ? 0
                        : LocalTimeZone::UtcOffset(*this).Ticks() / TimeSpan::kTicksPerSecond;
                out += OffsetText(offset, static_cast<int>(std::min<size_t>(run, 3)));
                break;
            }
            case 'K':
                if (kind_ == DateTimeKind::Utc)
                    out += 'Z';
                else if (kind_ == DateTimeKind::Local)
                    out += OffsetText(LocalTimeZone::UtcOffset(*this).Ticks() / TimeSpan::kTicksPerSecond, 3);
                run = 1;
                break;
            case '\'':
            case '"': {
                // Text runs to the next quote of the same sort, so the other sort can appear
                // inside it. 'T' yields T and a run of 3, both quotes included.
                const size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos)
                    throw std::invalid_argument("DateTime.ToString: a quote in the format is not closed");
                out += format.substr(i + 1, end - i - 1);
                run = end - i + 1;
                break;
            }
            case '\\':
                if (i + 1 >= format.size())
                    throw std::invalid_argument("DateTime.ToString: the format ends in '\\'");
                // The escaped character is skipped along with the backslash, so it is not read as
                // a pattern letter.
                out += format[i + 1];
                run = 2;
                break;
            case '%':
                run = 1;
                break;  // "%d": a custom one-letter pattern
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

// ---- LocalTimeZone ----

std::string LocalTimeZone::StandardName() {
    // tzset fills tzname from the current TZ setting, so it has to run before the read.
    tzset();
    return tzname[0] ? tzname[0] : "";
}

std::string LocalTimeZone::DaylightName() {
    tzset();
    return tzname[1] ? tzname[1] : "";
}

TimeSpan LocalTimeZone::UtcOffset(DateTime at) {
    // OffsetAtUtc needs a UTC instant, so a local or unspecified time is converted first.
    const std::int64_t utc = at.Kind() == DateTimeKind::Utc ? at.Ticks() : LocalToUtcTicks(at.Ticks());
    return TimeSpan(OffsetAtUtc(utc) * TimeSpan::kTicksPerSecond);
}

bool LocalTimeZone::IsDaylightSavingTime(DateTime at) {
    const std::int64_t utc = at.Kind() == DateTimeKind::Utc ? at.Ticks() : LocalToUtcTicks(at.Ticks());
    // Starts as false because OffsetAtUtc leaves it untouched when the lookup fails.
    bool dst = false;
    OffsetAtUtc(utc, &dst);
    return dst;
}

}  // namespace hollin::engine
