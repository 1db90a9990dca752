// Last prices with their fallbacks and log lines, update times of quotes and the log texts of a quote.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include "record/CPriceDataHelper.h"
#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "support/FakePrimitive.h"
#include "support/TraderCenterScope.h"
#include "utils/DateTime.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::CFakePrimitive;
using test::CLogCapture;
using test::CLogCenterGuard;
using test::CLogEntry;
using test::CTraderCenterScope;

// Quotes go into a fake primitive and instruments into the instrument center; getLastPrice is then
// called, and its result is compared together with the log lines it wrote. LastPriceTest does this
// wiring, while the tests of update times and log texts pass a quote straight to the function and
// need none of it. The platform, kIds, makeQuote and addInstrument all describe one instrument,
// and the expected messages are built from kIds, so these have to change together.
const int kPlatform = 10001;
const char* const kIds = "platformID:10001, exchangeID:SH, instrumentID:600000";

// Sets only what getLastPrice is tested on; a test that needs times, volumes or depth fills them
// in afterwards.
boost::shared_ptr<CPriceData> makeQuote(double last, double preClose)
{
    boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_nPlatformId = kPlatform;
    quote->m_strExchangeID = "SH";
    quote->m_strInstrumentID = "600000";
    quote->m_dLastPrice = last;
    quote->m_dPreClosePrice = preClose;
    return quote;
}

// Expected when there is no quote. The whole message is compared, so the wording must match
// character for character, and preClose is the number as the log prints it, with six significant
// digits.
std::string failure(const std::string& preClose)
{
    return "getLastPrice failure, use lastCosePrice, " + std::string(kIds) + ", preClose:" + preClose;
}

// Expected when the quote's last price is zero within the tolerance. The close shown is the
// quote's own, even if that one turns out to be unusable.
std::string zero(const std::string& preClose)
{
    return "lastPrice is zero, not exchanging status, use lastCosePrice, " + std::string(kIds) + ", preClose:" +
           preClose;
}

// Expected when the price is still unusable after the quote has been tried. The close shown is the
// instrument's, or the unset value if there is no instrument.
std::string invalid(const std::string& preClose)
{
    return "lastPrice is Invalid, assign lastCosePrice, " + std::string(kIds) + ", preClose:" + preClose;
}

// The last step of the chain, expected only when the price is still unset after the fallbacks. A
// price of zero does not lead here.
std::string assignZero()
{
    return "lastPrice is Invalid, assign 0.0, " + std::string(kIds);
}

typedef std::pair<int, std::string> CLine;

// GoogleTest creates the members anew for each test and destroys them in reverse order, so the log
// capture ends before the log center guard, and the scope goes last.
class LastPriceTest : public ::testing::Test {
protected:
    void SetUp() override { m_scope->setPrimitive(m_primitive); }

    void addInstrument(double preClose)
    {
        boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = "SH";
        instrument->InstrumentID = "600000";
        instrument->PreClose = preClose;
        m_scope.instCenter()->updateInstruments({instrument});
    }

    // Reduces the captured entries to level and text, in the order written. Class, method and file
    // are left out here and checked by LogLinesCarryTheirLocation.
    std::vector<CLine> lines() const
    {
        std::vector<CLine> result;
        for (const CLogEntry& entry : m_capture.entries()) {
            result.emplace_back(entry.level, entry.message);
        }
        return result;
    }

    CTraderCenterScope m_scope;
    boost::shared_ptr<CFakePrimitive> m_primitive = boost::make_shared<CFakePrimitive>();
    CLogCenterGuard m_centre;
    CLogCapture m_capture{g_QNStdLogger, log4cxx::Level::getDebug()};
};

// One row of the fallback table. The prices of a missing quote or instrument are ignored, and
// lines must list the log output completely and in order.
struct CLastPriceCase {
    const char* name;
    bool hasQuote;
    double last;
    double quotePreClose;
    bool hasInstrument;
    double instrumentPreClose;
    double expected;
    std::vector<CLine> lines;
};

TEST_F(LastPriceTest, FallbacksAndTheirLogLines)
{
    const double none = 0.0;
    // A usable last price is returned silently, and negative ones count as usable. Zero falls back
    // to the quote's close, then to the instrument's; an unset last price skips the quote's close
    // and goes straight to the instrument's. With last 0, quote close 0 and instrument close 9.7
    // this gives a warning showing 0, an error showing 9.7, and the result 9.7.
    const std::vector<CLastPriceCase> cases = {
        {"a traded quote", true, 10.01, 9.8, true, 9.7, 10.01, {}},
        {"a negative last price is usable", true, -1.5, 9.8, false, none, -1.5, {}},
        {"no quote and no instrument", false, none, none, false, none, 0.0, {{QN_LOG_ERROR, failure("0")}}},
        {"no quote: the instrument's previous close", false, none, none, true, 12.5, 12.5,
         {{QN_LOG_ERROR, failure("12.5")}}},
        {"no quote, instrument previous close unset", false, none, none, true, DBL_MAX, 0.0,
         {{QN_LOG_ERROR, failure("1.79769e+308")}, {QN_LOG_ERROR, assignZero()}}},
        {"no quote, instrument previous close zero", false, none, none, true, 0.0, 0.0,
         {{QN_LOG_ERROR, failure("0")}}},
        {"last price zero: the quote's previous close", true, 0.0, 9.8, true, 9.7, 9.8,
         {{QN_LOG_WARN, zero("9.8")}}},
        {"last price within the tolerance of zero", true, 0.000005, 9.8, false, none, 9.8,
         {{QN_LOG_WARN, zero("9.8")}}},
        {"both closes of the quote zero: the instrument's", true, 0.0, 0.0, true, 9.7, 9.7,
         {{QN_LOG_WARN, zero("0")}, {QN_LOG_ERROR, invalid("9.7")}}},
        {"zero everywhere stays zero", true, 0.0, 0.0, true, 0.0, 0.0,
         {{QN_LOG_WARN, zero("0")}, {QN_LOG_ERROR, invalid("0")}}},
        {"zero last, unset close, no instrument", true, 0.0, DBL_MAX, false, none, 0.0,
         {{QN_LOG_WARN, zero("1.79769e+308")}, {QN_LOG_ERROR, invalid("1.79769e+308")},
          {QN_LOG_ERROR, assignZero()}}},
        {"unset last price, no instrument", true, DBL_MAX, 9.8, false, none, 0.0,
         {{QN_LOG_ERROR, invalid("1.79769e+308")}, {QN_LOG_ERROR, assignZero()}}},
        {"unset last price: the instrument's previous close", true, DBL_MAX, 9.8, true, 9.7, 9.7,
         {{QN_LOG_ERROR, invalid("9.7")}}},
        {"unset last price and instrument close", true, DBL_MAX, 9.8, true, DBL_MAX, 0.0,
         {{QN_LOG_ERROR, invalid("1.79769e+308")}, {QN_LOG_ERROR, assignZero()}}},
    };
    for (const CLastPriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three stores are emptied for each row. Otherwise a quote, instrument or log line of
        // an earlier row would answer for a later one that is meant to have none.
        m_primitive->clearPrices();
        m_scope.instCenter()->clearInstruments();
        m_capture.appender().clear();
        if (c.hasQuote) {
            m_primitive->pushPrice(makeQuote(c.last, c.quotePreClose));
        }
        if (c.hasInstrument) {
            addInstrument(c.instrumentPreClose);
        }
        // Exact comparison is right here, because the price is handed through from one of the
        // sources and not calculated.
        EXPECT_EQ(c.expected, CPriceDataHelper::getLastPrice(kPlatform, "SH", "600000"));
        // An empty list is a check as well: an ordinary price must not log anything.
        EXPECT_EQ(c.lines, lines());
    }
}

TEST_F(LastPriceTest, LogLinesCarryTheirLocation)
{
    // With neither a quote nor an instrument this call writes exactly one line, the failure
    // message.
    CPriceDataHelper::getLastPrice(kPlatform, "SH", "600000");
    const std::vector<CLogEntry> entries = m_capture.entries();
    // Must stop the test on a mismatch, because the checks below index the first entry.
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("getLastPrice", entries[0].methodName);
    // Only a part of the name is required, so a namespace in front of the class or a path in front
    // of the file does no harm.
    EXPECT_NE(std::string::npos, entries[0].className.find("CPriceDataHelper")) << entries[0].className;
    EXPECT_NE(std::string::npos, entries[0].fileName.find("CPriceDataHelper.cpp")) << entries[0].fileName;
}

TEST_F(LastPriceTest, AsksThePrimitiveForTheInstrumentOfThePlatform)
{
    m_primitive->pushPrice(makeQuote(10.01, 9.8));
    EXPECT_EQ(10.01, CPriceDataHelper::getLastPrice(kPlatform, "SH", "600000"));
    // Another platform's quote of the same code is not this one.
    EXPECT_EQ(0.0, CPriceDataHelper::getLastPrice(kPlatform + 1, "SH", "600000"));
    // One query for each call, in order, with the platform passed on unchanged.
    const std::vector<CFakePrimitive::QuoteKey> expected = {
        CFakePrimitive::QuoteKey(kPlatform, "SH", "600000"),
        CFakePrimitive::QuoteKey(kPlatform + 1, "SH", "600000"),
    };
    EXPECT_EQ(expected, m_primitive->priceQueries());
}

// A NaN is neither zero nor equal to the unset value, since such comparisons are false for it. It
// therefore passes through as a normal price without a log line, and isnan is needed because NaN
// does not equal itself.
TEST_F(LastPriceTest, NaNLastPriceIsReturned)
{
    m_primitive->pushPrice(makeQuote(std::nan(""), 9.8));
    EXPECT_TRUE(std::isnan(CPriceDataHelper::getLastPrice(kPlatform, "SH", "600000")));
    EXPECT_TRUE(lines().empty());
}

TEST_F(LastPriceTest, MissingServicesCountAsMissingData)
{
    // Without a primitive there is no quote, but the instrument center still works and supplies
    // its previous close.
    m_scope->setPrimitive(boost::shared_ptr<IPrimitive>());
    addInstrument(12.5);
    EXPECT_EQ(12.5, CPriceDataHelper::getLastPrice(kPlatform, "SH", "600000"));

    m_scope->setInstCenter(boost::shared_ptr<IInstrumentCenter>());
    // Drops the line written by the first call, so that only the one with both services missing is
    // compared.
    m_capture.appender().clear();
    EXPECT_EQ(0.0, CPriceDataHelper::getLastPrice(kPlatform, "SH", "600000"));
    EXPECT_EQ(std::vector<CLine>({{QN_LOG_ERROR, failure("0")}}), lines());
}

TEST(LastPriceUpdateTime, SecondsOfAQuote)
{
    EXPECT_EQ(0, CPriceDataHelper::toUpdateSecond(boost::shared_ptr<CPriceData>()));

    struct CCase {
        const char* name;
        int updateTime;
        const char* day;
        const char* time;
        long long expected;
    };
    // Expected seconds come from the same conversion with date and time as plain numbers. The test
    // thus checks how the texts are read and does not depend on the time zone used by the
    // conversion.
    const long long clock = utils::d8_datetimeToSecond(20230508, 145959);
    // Only 0 and 2147483647 count as unset and lead to the texts; any other number wins, even -5.
    // Blanks, dashes and colons are removed and the rest is read as one number, so "09:30:05"
    // becomes 93005. The year 2100 lies about 4.1e9 seconds after 1970, beyond 32 signed bits, and
    // comes out negative.
    const std::vector<CCase> cases = {
        {"a set update time wins", 1683529199, "2020-01-01", "10:00:00", 1683529199},
        {"a negative update time is set too", -5, "", "", -5},
        {"unset (2147483647): the texts", 2147483647, "2023-05-08", "14:59:59", clock},
        {"unset (0): the texts", 0, "20230508", "145959", clock},
        {"blanks and colons are dropped", 0, " 2023 05:08 ", "14 59-59", clock},
        {"a leading zero of the time is only a digit", 0, "20230508", "09:30:05",
         utils::d8_datetimeToSecond(20230508, 93005)},
        {"no texts: the epoch date and midnight", 0, "", "", utils::d8_datetimeToSecond(19700101, 0)},
        {"only separators count as empty", 0, "--", " : ", utils::d8_datetimeToSecond(19700101, 0)},
        {"no date: 1970-01-01", 0, "", "093005", utils::d8_datetimeToSecond(19700101, 93005)},
        {"no time: midnight", 2147483647, "2023-05-08", "", utils::d8_datetimeToSecond(20230508, 0)},
        {"beyond 2038 the seconds are cut to 32 bits", 0, "2100-01-01", "00:00:00",
         static_cast<int32_t>(static_cast<uint32_t>(utils::d8_datetimeToSecond(21000101, 0)))},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
        quote->m_nUpdateTime = c.updateTime;
        quote->m_strTradingDay = c.day;
        quote->m_strUpdateTime = c.time;
        EXPECT_EQ(c.expected, CPriceDataHelper::toUpdateSecond(quote));
    }
}

TEST(LastPriceUpdateTime, MalformedTextsThrowTheConversionError)
{
    // Slashes, dots, letters and tabs are not removed and so reach the number conversion. One bad
    // text is enough: the second row has no time at all, and the last has no date.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"2023/05/08", "14:59:59"},
        {"2023.05.08", ""},
        {"20230508", "14h59"},
        {"20230508", "99999999999"},   // beyond int
        {"", "\t145959"},              // only blanks are separators
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.first + "|" + t.second);
        boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
        // The update time must be unset, or the texts would not be read and nothing would be
        // thrown.
        quote->m_nUpdateTime = 2147483647;
        quote->m_strTradingDay = t.first;
        quote->m_strUpdateTime = t.second;
        EXPECT_THROW(CPriceDataHelper::toUpdateSecond(quote), boost::bad_lexical_cast);
    }
}

// The arguments are the old second and then the new one, and equal seconds do not count as newer.
TEST(LastPriceUpdateTime, NewerSecond)
{
    EXPECT_FALSE(CPriceDataHelper::isNewPriceSecond(100, 100));
    EXPECT_TRUE(CPriceDataHelper::isNewPriceSecond(100, 101));
    EXPECT_FALSE(CPriceDataHelper::isNewPriceSecond(101, 100));
    EXPECT_TRUE(CPriceDataHelper::isNewPriceSecond(-1, 0));
}

TEST(LastPriceLogText, TextsOfAQuote)
{
    EXPECT_EQ("", CPriceDataHelper::getLogString(boost::shared_ptr<CPriceData>()));
    EXPECT_EQ("", CPriceDataHelper::getLogString2(boost::shared_ptr<CPriceData>()));

    boost::shared_ptr<CPriceData> quote = makeQuote(10.01, 9.9);
    quote->m_strUpdateTime = "09:30:05";
    quote->m_strTradingDay = "20230508";
    quote->m_nUpdateTime = 1683509405;
    // The second text joins this to the update time after a point, so 1683509405 and 500 read as
    // 1683509405.500.
    quote->m_nUpdateSubSecond = 500;
    quote->m_nStatus = 2;
    quote->m_nLastVolume = 1200;
    quote->m_dAskPrice[0] = 10.02;
    quote->m_nAskVolume[0] = 300;
    quote->m_dBidPrice[0] = 10.0;
    quote->m_nBidVolume[0] = 400;
    // Both texts are compared as a whole, so every separator and the order of the fields count.
    EXPECT_EQ("[ m_nPlatformId: 10001, m_strExchangeID: SH, m_strInstrumentID: 600000, m_strUpdateTime: 09:30:05, "
              "m_strTradingDay: 20230508, m_dLastPrice: 10.01, m_dPreClosePrice: 9.9 m_nUpdateTime: 1683509405]",
              CPriceDataHelper::getLogString(quote));
    EXPECT_EQ("600000 stat 2 time 1683509405.500 ask 10.02(300) last 10.01(1200) bid 10(400)",
              CPriceDataHelper::getLogString2(quote));

    // Unset prices in each text's own number form.
    quote->m_dLastPrice = DBL_MAX;
    quote->m_dPreClosePrice = DBL_MAX;
    // Only the affected part is searched for, since the rest has been compared above.
    EXPECT_NE(std::string::npos, CPriceDataHelper::getLogString(quote).find(
                                     "m_dLastPrice: 1.79769e+308, m_dPreClosePrice: 1.79769e+308 m_nUpdateTime"));
    // The two texts format numbers differently: the first keeps six significant digits, the second
    // enough digits to identify the double exactly.
    EXPECT_NE(std::string::npos, CPriceDataHelper::getLogString2(quote).find("last 1.7976931348623157e+308(1200)"));
}

}  // namespace
}  // namespace qnservice
