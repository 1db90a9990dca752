/*
 * Checks conversions between seconds or milliseconds since the epoch and calendar values in China
 * time, where a date is the integer YYYYMMDD and a time is HHMMSS. Fixed instants anchor the
 * scale, a walk over two centuries checks continuity, and further tests cover odd fields, text
 * forms and the ends of the 64-bit range. Two tests change process-wide state, the TZ variable and
 * the sleep function, which the tests after them would otherwise inherit.
 */
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utils/DateTime.h"

namespace {

// Written out here so that the expected calendar does not come from the code under test. 1900 is
// no leap year, 2000 is one.
bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, because it indexes the table directly.
int daysIn(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

TEST(DateTimeTest, KnownInstantsInChinaTime)
{
    struct Case {
        int date;
        int time;
        long long seconds;
    };
    // China time is eight hours ahead of UTC, so second 0 reads 08:00:00, written 80000. Midnight
    // of that day is -28800, and one second earlier gives the -28801 of the second row.
    const Case cases[] = {
        {19700101, 80000, 0},
        {19691231, 235959, -28801},
        {20001231, 235959, 978278399},
        {20240229, 0, 1709136000},
        {21000301, 93000, 4107547800LL},
        {19000101, 0, -2209017600LL},
        {20180101, 0, 1514736000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.seconds, utils::timeToSeconds(c.date, c.time)) << c.date << " " << c.time;
        EXPECT_EQ(c.seconds, utils::d8_datetimeToSecond(c.date, c.time));
        EXPECT_EQ(c.seconds * 1000, utils::timeToMilliseconds(c.date, c.time));
        int date = 0;
        // Starts at -1 because 0 is a real result, midnight, and would hide an output that was
        // never written.
        int time = -1;
        utils::secondsToTime(c.seconds, date, time);
        EXPECT_EQ(c.date, date);
        EXPECT_EQ(c.time, time);
        EXPECT_EQ(c.date, utils::secondsToDate(c.seconds));
    }
    EXPECT_EQ(1514736000, utils::dateToSeconds("20180101"));
}

TEST(DateTimeTest, EveryDayRoundTripsAtBothEndsOfTheDay)
{
    // The day before the first one in the loop, so that 19000101 is also checked against a
    // predecessor.
    long long previousMidnight = utils::timeToSeconds(18991231, 0);
    for (int year = 1900; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= daysIn(year, month); ++day) {
                const int date = year * 10000 + month * 100 + day;
                const long long midnight = utils::timeToSeconds(date, 0);
                // ASSERT ends the test at the first wrong day; otherwise one error could be
                // reported for tens of thousands of dates.
                ASSERT_EQ(previousMidnight + 86400, midnight) << date;
                previousMidnight = midnight;
                int outDate = 0;
                int outTime = 0;
                utils::d8_secondToDateTime(midnight + 86399, outDate, outTime);
                ASSERT_EQ(date, outDate);
                ASSERT_EQ(235959, outTime);
                ASSERT_EQ(date, utils::secondsToDate(midnight));
                // The 999 ms must be dropped, not rounded up into the next second.
                ASSERT_EQ(date, utils::millisecondsToDate(midnight * 1000 + 999));
            }
        }
    }
}

TEST(DateTimeTest, OutOfRangeFieldsNormaliseLikeMktime)
{
    EXPECT_EQ(utils::timeToSeconds(20240301, 0), utils::timeToSeconds(20240230, 0));  // leap year: 29 days
    // Month 13 carries into the next year; below, day 0 steps back to the last day of the previous
    // month and hour 24 is the next midnight.
    EXPECT_EQ(utils::timeToSeconds(20250101, 0), utils::timeToSeconds(20241301, 0));
    EXPECT_EQ(utils::timeToSeconds(20231231, 0), utils::timeToSeconds(20240100, 0));
    EXPECT_EQ(utils::timeToSeconds(20240102, 0), utils::timeToSeconds(20240101, 240000));
}

TEST(DateTimeTest, MillisecondsBeforeTheEpochRoundDown)
{
    // 19700101 075959.999 China time is -1 ms.
    EXPECT_EQ(19700101, utils::millisecondsToDate(-1));
    EXPECT_EQ(19700101, utils::millisecondsToDate(-8 * 3600 * 1000LL));
    // Division that truncates toward zero would turn -28800001 ms into -28800 s, which is still
    // 19700101; rounding down gives -28801 s and the day before.
    EXPECT_EQ(19691231, utils::millisecondsToDate(-8 * 3600 * 1000LL - 1));
}

TEST(DateTimeTest, DateTextForms)
{
    const long long expected = utils::timeToSeconds(20240229, 0);
    EXPECT_EQ(expected, utils::dateToSeconds("20240229"));
    EXPECT_EQ(expected, utils::dateToSeconds("2024-02-29"));
    EXPECT_EQ(expected, utils::dateToSeconds("2024/02/29"));
    EXPECT_EQ(expected, utils::dateToSeconds(" 20240229 "));
    // Wrong digit counts, a missing or mixed separator and letters all yield 0. No valid date
    // gives 0, since midnight in China time never falls on second 0.
    for (const char* bad : {"", "2024229", "2024-0229", "2024-02/29", "abcdefgh", "202402290", "2024022x"}) {
        EXPECT_EQ(0, utils::dateToSeconds(bad)) << bad;
        EXPECT_FALSE(utils::isToday(bad)) << bad;
    }
}

TEST(DateTimeTest, TextsOfATime)
{
    const long long t = utils::timeToSeconds(20230508, 145959);
    EXPECT_EQ("2023-05-08 14:59:59", utils::d8_secondToDateTimeString(t));
    // The second argument picks the clock: 1 writes China time, 0 writes UTC, eight hours earlier
    // in the next line.
    EXPECT_EQ("2023年05月08日 14:59:59", utils::getFullTextTimeByTime(t, 1, "%04d年%02d月%02d日 %02d:%02d:%02d"));
    EXPECT_EQ("2023-05-08 06:59:59", utils::getFullTextTimeByTime(t, 0, "%04d-%02d-%02d %02d:%02d:%02d"));
    // Widths, alignment, percent signs, foreign conversions and surplus conversions are handled without reading
    // anything that was not passed.
    EXPECT_EQ("[2023|5     |100%|%s|%x|%*]", utils::getFullTextTimeByTime(t, 1, "[%2d|%-6d|100%%|%s|%x|%*]"));
    // There are six values to write, so the seventh and eighth conversions stay in the text as
    // they are.
    EXPECT_EQ("2023 5 8 14 59 59 %d %d", utils::getFullTextTimeByTime(t, 1, "%d %d %d %d %d %d %d %d"));
}

TEST(DateTimeTest, TextsSaturateAtTheEndsOfTheSecondRange)
{
    const long long max = std::numeric_limits<long long>::max();
    const long long min = std::numeric_limits<long long>::min();
    // %04d sets only a minimum width: the twelve-digit years below exceed a 32-bit int and must
    // still appear in full.
    const char* const format = "%04d-%02d-%02d %02d:%02d:%02d";
    const struct {
        long long seconds;
        int zone;
        const char* text;
    } cases[] = {
        // China time: the last eight hours of the range all write the last second.
        {max, 1, "292277026596-12-04 15:30:07"},
        {max - 8 * 3600, 1, "292277026596-12-04 15:30:07"},
        {max - 8 * 3600 - 1, 1, "292277026596-12-04 15:30:06"},
        {min, 1, "-292277022657-01-27 16:29:52"},
        {min + 1, 1, "-292277022657-01-27 16:29:53"},
        // UTC reaches both ends unshifted.
        {max, 0, "292277026596-12-04 15:30:07"},
        {min, 0, "-292277022657-01-27 08:29:52"},
        {min + 1, 0, "-292277022657-01-27 08:29:53"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, utils::getFullTextTimeByTime(c.seconds, c.zone, format)) << c.seconds << " " << c.zone;
        // d8_secondToDateTimeString has no zone argument and writes China time, so it is compared
        // with those rows only.
        if (c.zone == 1) {
            EXPECT_EQ(c.text, utils::d8_secondToDateTimeString(c.seconds)) << c.seconds;
        }
    }
}

TEST(DateTimeTest, CalendarIgnoresTheMachineTimeZone)
{
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the text that getenv returned. Afterwards old
    // serves only as a null test.
    const std::string saved = old ? old : "";
    setenv("TZ", "America/New_York", 1);
    // Makes the C library take up the new TZ value. The checks use EXPECT, so the old zone is
    // restored even when one fails.
    tzset();
    EXPECT_EQ(0, utils::timeToSeconds(19700101, 80000));
    EXPECT_EQ(20240310, utils::secondsToDate(utils::timeToSeconds(20240310, 30000)));  // a US DST change day
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        // A variable that was unset is removed again, since an empty TZ is not the same as none.
        unsetenv("TZ");
    }
    tzset();
}

TEST(DateTimeTest, TodayAndClock)
{
    const double now = utils::getTime();
    const int today = utils::secondsToDate(static_cast<long long>(now));
    // Midnight may pass between reading the clock and asking, so the date one second later is
    // accepted too.
    EXPECT_TRUE(utils::isToday(today) || utils::isToday(utils::secondsToDate(static_cast<long long>(now) + 1)));
    EXPECT_FALSE(utils::isToday(19700101));
    EXPECT_FALSE(utils::isToday(std::to_string(today + 10000)));
    const double before = utils::getTime();
    utils::sleep(0.02);
    // A negative pause only has to return; the lower bound below is met by the first pause, with
    // some slack for timer precision.
    utils::sleep(-1.0);
    EXPECT_GE(utils::getTime() - before, 0.015);
}

}  // namespace

namespace {

TEST(DateTimeTest, PausesGoThroughTheReplaceableFunction)
{
    std::vector<double> recorded;
    // The lambda refers to the local vector, so the previous function must be put back before this
    // test returns.
    utils::SleepFunction previous = utils::setSleepFunction(
        [&recorded](double seconds, const std::function<bool()>& stop) {
            recorded.push_back(seconds);
            EXPECT_FALSE(stop());   // the plain pause never asks to stop
        });
    utils::sleep(30.0);
    utils::sleep(2.5);
    utils::setSleepFunction(previous);
    EXPECT_EQ(recorded, (std::vector<double>{30.0, 2.5}));

    // The real pause is cut short by its stop test.
    utils::setSleepFunction(utils::SleepFunction());
    // An empty function has just been set, which selects the real pause.
    const double before = utils::getTime();
    int asked = 0;
    // The test says stop at its third call. The exact count of 3 shows that it is not asked again
    // after that.
    utils::sleep(60.0, [&asked] { return ++asked >= 3; });
    EXPECT_LT(utils::getTime() - before, 30.0);
    EXPECT_EQ(asked, 3);
}

}  // namespace
