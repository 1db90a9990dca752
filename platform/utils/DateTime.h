#pragma once
// Dates and times of the trading calendar.
//
// One fixed calendar everywhere: China Standard Time, UTC+8, no daylight saving, proleptic Gregorian dates,
// whatever the machine's time zone. Seconds (and milliseconds) count from 1970-01-01 00:00:00 UTC, so
// 19700101 080000 is 0. Dates are integers YYYYMMDD, times of day integers HHMMSS.
//
// Date and time arguments are not checked; they are normalised as the C library's mktime does: a month of 13
// is January of the next year, day 0 the last day of the month before, 240000 midnight of the next day. Every
// valid date and time round-trips exactly. Times before 1970 give negative seconds. A local time beyond the
// 64-bit second range (the last hours before the largest count in China time) reads as the range's last second.

#include <functional>
#include <string>

namespace utils {

// Seconds of a date (YYYYMMDD) and time of day (HHMMSS: 143000 is 14:30, 1430 is 00:14:30), China time.
long long timeToSeconds(int date, int time);
// Seconds of a date and time of day: the same as timeToSeconds.
long long d8_datetimeToSecond(int date, int time);
// Milliseconds of a date and time of day: timeToSeconds x 1000.
long long timeToMilliseconds(int date, int time);

// Date and time of day of a number of seconds.
void secondsToTime(long long seconds, int& date, int& time);
// Date and time of day of a number of seconds: the same as secondsToTime.
void d8_secondToDateTime(long long seconds, int& date, int& time);
// The date (YYYYMMDD, China time) of a number of seconds.
int secondsToDate(long long seconds);
// The date (YYYYMMDD, China time) of a number of milliseconds, counted down to the whole second before.
int millisecondsToDate(long long milliseconds);

// Seconds at 00:00 of a date written as "YYYYMMDD", "YYYY-MM-DD" or "YYYY/MM/DD" (blanks around it are
// ignored). Any other text gives 0, a date with a time too ("2024-01-05 09:30:00": no call reads a date-time
// text; split it and use timeToSeconds). A day beyond its month rolls forward as mktime does: "2024-02-30" is
// 1 March.
long long dateToSeconds(const std::string& date);

// "YYYY-MM-DD HH:MM:SS".
std::string d8_secondToDateTimeString(long long seconds);

// The date and time of `seconds` written with a printf-like `format` whose integer conversions ("%d", "%04d",
// "%2d", "%-3d" ...) take, in order, year, month, day, hour, minute and second; "%%" is a percent sign; any
// other "%" text, and conversions after the sixth, are copied unchanged. No argument is ever read from the
// format, so a format from outside is harmless. `zone` 0 writes UTC; any other value (1 is what the callers
// pass) writes the calendar above.
std::string getFullTextTimeByTime(long long seconds, int zone, const std::string& format);

// Now, in seconds since the epoch with a fraction.
double getTime();
// Whether a date text ("YYYYMMDD", as dateToSeconds reads it) or date number is today's date.
bool isToday(const std::string& date);
bool isToday(int date);
// Pauses the calling thread; a negative or NaN duration does not pause.
void sleep(double seconds);
// The same pause, cut short once `stopRequested` answers true (the default pause asks it every 50 ms).
void sleep(double seconds, const std::function<bool()>& stopRequested);

// What every pause above goes through: the duration and the early-stop test (never empty; it answers false for
// the plain pause). Tests replace it to record pauses without waiting.
using SleepFunction = std::function<void(double seconds, const std::function<bool()>& stopRequested)>;
// Installs `function` (an empty one restores the real pause) and returns the one it replaces.
SleepFunction setSleepFunction(SleepFunction function);

}  // namespace utils
