/*
 * Converts between second counts and calendar dates with pure integer arithmetic, reads and writes
 * dates as text, and pauses threads. Going in, a date number is split, its month normalised and
 * turned into a day count, then the time of day is added and the China offset taken off. Going
 * out, civilFromSeconds adds the offset, splits the count into day and time of day, and
 * civilFromDays rebuilds the date. The system time zone and the C library's calendar calls play no
 * part. Pauses go through one replaceable function, shared by all threads and guarded by a mutex.
 */
#include "utils/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

namespace utils {

namespace {

constexpr long long kChinaOffsetSeconds = 8 * 3600;
constexpr long long kSecondsPerDay = 86400;

// Division rounding down instead of toward zero, for a positive `b`. For -1 and 12, C++ gives 0
// while this gives -1, and floorMod then gives 11. Dates before 1970 and month numbers below 1
// depend on it.
long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

long long floorMod(long long a, long long b)
{
    return a - floorDiv(a, b) * b;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12).
long long daysFromCivil(long long year, long long month, long long day)
{
    // Years are counted from 1 March, so that a leap day comes last and month lengths follow one
    // linear formula. January and February thus belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const long long era = floorDiv(year, 400);
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146097 days, and 719468 is the count that 1970-01-01 itself yields.
    // For 2024-01-01 the year becomes 2023, era 5, year of era 23, day of year 306 and day of era
    // 8706, so 730485 + 8706 - 719468 = 19723.
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    long long year;
    int month;
    int day;
};

// The inverse of daysFromCivil, with the same years starting in March. Day 19723 becomes 739191,
// which is era 5 and day of era 8706; that gives year of era 23, day of year 306 and `mp` 10,
// hence 1 January, and the final + 1 for January and February restores 2024.
CivilDate civilFromDays(long long days)
{
    days += 719468;
    const long long era = floorDiv(days, 146097);
    const long long dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives a year from 0 to 399
    // even on the last day of a leap year.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

long long daysOfDate(int date)
{
    const long long year = date / 10000;
    const long long monthIndex = (date / 100) % 100 - 1;
    const long long day = date % 100;
    // The month is brought into 1 to 12 with a carry into the year, while the day is simply added
    // to the first of the month. 20241301 has month index 12 and becomes January 2025; 20240230 is
    // 1 February plus 29 days, 1 March.
    return daysFromCivil(year + floorDiv(monthIndex, 12), floorMod(monthIndex, 12) + 1, 1) + day - 1;
}

long long secondsOfTime(int time)
{
    // The fields are not limited to their usual ranges, so 240000 gives 86400 and moves the result
    // to the next day.
    return static_cast<long long>(time / 10000) * 3600 + static_cast<long long>((time / 100) % 100) * 60 +
           time % 100;
}

struct CivilTime {
    long long year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// Local times saturate at the ends of the 64-bit second range (years -292277022657 to 292277026596), which the
// day arithmetic below handles without overflow.
CivilTime civilFromSeconds(long long seconds, long long offset)
{
    long long local = 0;
    if (__builtin_add_overflow(seconds, offset, &local)) {
        local = offset > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    }
    // The remainder first: days * kSecondsPerDay would leave the range at its lower end.
    long long inDay = local % kSecondsPerDay;
    long long days = local / kSecondsPerDay;
    // C++ remainders take the sign of the dividend, so a negative one borrows a day. A local count
    // of -1 becomes 86399 seconds into day -1, which is 1969-12-31 23:59:59.
    if (inDay < 0) {
        inDay += kSecondsPerDay;
        --days;
    }
    const CivilDate date = civilFromDays(days);
    return {date.year, date.month, date.day, static_cast<int>(inDay / 3600), static_cast<int>((inDay / 60) % 60),
            static_cast<int>(inDay % 60)};
}

int dateNumber(const CivilTime& t)
{
    return static_cast<int>(t.year * 10000 + t.month * 100 + t.day);
}

long long nowSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The date number of a date text, or -1.
int parseDateText(const std::string& text)
{
    // Both searches fail together when the text is empty or blank, so testing `begin` covers `end`
    // as well.
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) {
        return -1;
    }
    const std::string t = text.substr(begin, end - begin + 1);
    auto digitsAt = [&t](std::size_t pos, std::size_t count, int& out) {
        if (pos + count > t.size()) {
            return false;
        }
        out = 0;
        for (std::size_t i = pos; i < pos + count; ++i) {
            if (t[i] < '0' || t[i] > '9') {
                return false;
            }
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int year = 0;
    int month = 0;
    int day = 0;
    if (t.size() == 8) {
        if (!digitsAt(0, 4, year) || !digitsAt(4, 2, month) || !digitsAt(6, 2, day)) {
            return -1;
        }
    } else if (t.size() == 10 && (t[4] == '-' || t[4] == '/') && t[7] == t[4]) {
        if (!digitsAt(0, 4, year) || !digitsAt(5, 2, month) || !digitsAt(8, 2, day)) {
            return -1;
        }
    } else {
        return -1;
    }
    // Month and day are not range-checked here; daysOfDate rolls them over later. Digits alone
    // cannot make a negative number, which keeps -1 free as the failure mark.
    return year * 10000 + month * 100 + day;
}

}  // namespace

long long timeToSeconds(int date, int time)
{
    // The arguments are local time, which is ahead of UTC, so the offset is subtracted. 20240101
    // at 0 is 19723 * 86400 - 28800 = 1704038400.
    return daysOfDate(date) * kSecondsPerDay + secondsOfTime(time) - kChinaOffsetSeconds;
}

long long d8_datetimeToSecond(int date, int time)
{
    return timeToSeconds(date, time);
}

long long timeToMilliseconds(int date, int time)
{
    return timeToSeconds(date, time) * 1000;
}

void secondsToTime(long long seconds, int& date, int& time)
{
    const CivilTime t = civilFromSeconds(seconds, kChinaOffsetSeconds);
    date = dateNumber(t);
    time = t.hour * 10000 + t.minute * 100 + t.second;
}

void d8_secondToDateTime(long long seconds, int& date, int& time)
{
    secondsToTime(seconds, date, time);
}

int secondsToDate(long long seconds)
{
    return dateNumber(civilFromSeconds(seconds, kChinaOffsetSeconds));
}

int millisecondsToDate(long long milliseconds)
{
    // Rounding toward zero would give the wrong day just before a midnight in negative times:
    // -28800001 ms must become -28801 s, on 19691231, and not -28800 s, which is already 19700101.
    return secondsToDate(floorDiv(milliseconds, 1000));
}

long long dateToSeconds(const std::string& date)
{
    const int number = parseDateText(date);
    // 0 cannot be mistaken for a date that was read, since midnight in China is 28800 seconds
    // short of a multiple of 86400.
    return number < 0 ? 0 : timeToSeconds(number, 0);
}

std::string d8_secondToDateTimeString(long long seconds)
{
    return getFullTextTimeByTime(seconds, 1, "%04d-%02d-%02d %02d:%02d:%02d");
}

std::string getFullTextTimeByTime(long long seconds, int zone, const std::string& format)
{
    // The fields are worked out once, before the format is read; `used` then walks through them as
    // conversions are met.
    const CivilTime t = civilFromSeconds(seconds, zone == 0 ? 0 : kChinaOffsetSeconds);
    const long long fields[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    std::size_t used = 0;
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out.push_back(format[i++]);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        // %[-0]*[width]d
        std::size_t j = i + 1;
        bool leftAlign = false;
        bool zeroPad = false;
        while (j < format.size() && (format[j] == '-' || format[j] == '0')) {
            (format[j] == '-' ? leftAlign : zeroPad) = true;
            ++j;
        }
        int width = 0;
        // Reading stops once the width has three digits, which caps the padding at 999. In
        // "%1000d" the last 0 is left where a 'd' is expected, so the text is copied as it stands.
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 100) {
            width = width * 10 + (format[j] - '0');
            ++j;
        }
        if (j < format.size() && format[j] == 'd' && used < 6) {
            const long long value = fields[used++];
            std::string number = std::to_string(value);
            const std::size_t w = static_cast<std::size_t>(width);
            if (number.size() < w) {
                // Left alignment wins over zero padding, as in printf.
                if (leftAlign) {
                    number.append(w - number.size(), ' ');
                } else if (zeroPad) {
                    // Zeros go after a minus sign: -5 with "%04d" gives "-005".
                    number.insert(value < 0 ? 1 : 0, w - number.size(), '0');
                } else {
                    number.insert(0, w - number.size(), ' ');
                }
            }
            out.append(number);
            i = j + 1;
        } else {
            // Copies just the percent sign; the characters after it then pass through the loop as
            // ordinary text.
            out.push_back(format[i++]);
        }
    }
    return out;
}

double getTime()
{
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

bool isToday(int date)
{
    return date == secondsToDate(nowSeconds());
}

bool isToday(const std::string& date)
{
    const int number = parseDateText(date);
    return number >= 0 && isToday(number);
}

namespace {

// Slice of the real pause between two early-stop tests.
constexpr double kStopTestSeconds = 0.05;

void realSleep(double seconds, const std::function<bool()>& stopRequested)
{
    // Written as a negated test so that NaN, which compares false with everything, returns here
    // too.
    if (!(seconds > 0)) {
        return;
    }
    if (seconds > 1e9) {
        seconds = 1e9;  // keeps the duration conversion in range
    }
    // The end is fixed on the steady clock, so setting the system time during a pause neither
    // lengthens nor shortens it, and delays in single slices do not add up.
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(seconds));
    while (true) {
        if (stopRequested && stopRequested()) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) {
            return;
        }
        const auto slice = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(kStopTestSeconds));
        // The last slice is cut to the time left: 0.12 s is planned as 50, 50 and 20 ms.
        std::this_thread::sleep_for(std::min(slice, end - now));
    }
}

// Guards s_sleepFunction, which is read and replaced under this lock but called outside it.
std::mutex s_sleepMutex;
SleepFunction s_sleepFunction = &realSleep;

SleepFunction currentSleepFunction()
{
    std::lock_guard<std::mutex> lock(s_sleepMutex);
    return s_sleepFunction;
}

}  // namespace

void sleep(double seconds)
{
    sleep(seconds, std::function<bool()>([] { return false; }));
}

void sleep(double seconds, const std::function<bool()>& stopRequested)
{
    // Copied out of the lock: a pause must not block another thread from installing a function.
    const SleepFunction function = currentSleepFunction();
    // An empty test is replaced, so an installed function can call its second argument without
    // checking it.
    function(seconds, stopRequested ? stopRequested : std::function<bool()>([] { return false; }));
}

// The returned function can be passed back later to undo the change. A pause already running keeps
// the copy it took and is not affected.
SleepFunction setSleepFunction(SleepFunction function)
{
    std::lock_guard<std::mutex> lock(s_sleepMutex);
    SleepFunction previous = std::move(s_sleepFunction);
    s_sleepFunction = function ? std::move(function) : SleepFunction(&realSleep);
    return previous;
}

}  // namespace utils
