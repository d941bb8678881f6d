// Util: the clocks of the game server and the scripts.

#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

#include "script/util/util.h"

namespace hollin::script {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;  // 100 ns ticks
constexpr std::int64_t kTicksPerMillisecond = 10'000;

std::int64_t NowTicks() {
    using namespace std::chrono;
    return duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(
               system_clock::now().time_since_epoch())
        .count();
}

/// Seconds east of UTC of the local time zone at the epoch.
std::int64_t LocalOffsetAtEpoch() {
    const std::time_t epoch = 0;
    std::tm local{};
    if (!localtime_r(&epoch, &local)) return 0;
    return static_cast<std::int64_t>(timegm(&local));
}

}  // namespace

std::int64_t Util::MilliSecondsAt(std::int64_t ticks) {
    return ticks / kTicksPerMillisecond;
}

double Util::UnixTimeAt(std::int64_t ticks) {
    return static_cast<double>(ticks / kTicksPerSecond);
}

double Util::SkynetSecondsAt(std::int64_t ticks) {
    const double seconds = static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
    // Near the end of a second the quotient can round up to the next whole second; the clock must not
    // read a second that has not begun.
    const double whole = UnixTimeAt(ticks);
    if (ticks >= 0 && seconds >= whole + 1) return std::nextafter(whole + 1, whole);
    return seconds;
}

std::int64_t Util::GetMilliSeconds() {
    return MilliSecondsAt(NowTicks());
}
double Util::GetSkynetSeconds() {
    return SkynetSecondsAt(NowTicks());
}
double Util::GetUnixTime() {
    return UnixTimeAt(NowTicks());
}

DateTime Util::GetDateTime(std::int64_t unix) {
    using namespace std::chrono;
    // Years 1..9999, in seconds relative to the epoch.
    constexpr std::int64_t kMin = -62135596800, kMax = 253402300799;
    const std::int64_t offset = LocalOffsetAtEpoch();
    if (unix < kMin - offset || unix > kMax - offset)
        throw std::out_of_range("GetDateTime: " + std::to_string(unix) + " is outside the years 1 to 9999");
    const std::int64_t local = unix + offset;
    const sys_seconds at{seconds{local}};
    const sys_days day = floor<days>(at);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> tod{at - day};
    DateTime d;
    d.Year = static_cast<int>(ymd.year());
    d.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    d.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    d.Hour = static_cast<int>(tod.hours().count());
    d.Minute = static_cast<int>(tod.minutes().count());
    d.Second = static_cast<int>(tod.seconds().count());
    d.DayOfWeek = static_cast<int>(weekday{day}.c_encoding());
    d.DayOfYear = static_cast<int>((day - sys_days{ymd.year() / January / 1}).count()) + 1;
    return d;
}

}  // namespace hollin::script
