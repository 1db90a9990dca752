/*
 * Loads the creation and redemption lists of exchange-traded funds from the quote server and hands
 * them to the instrument center. For each market a request is built, the reply is unpacked into
 * rows, and a row becomes a fund record with its component stocks nested inside. A market that
 * fails is rolled back and asked again until its retry object gives up, after which the next
 * market has its turn. The overloads narrow down to one loader: a date text becomes a time tag,
 * and the time tag version adds the center and the fixed markets.
 */
#include "market/InstrumentHelper.h"

#include <cstdlib>
#include <exception>

#include <boost/format.hpp>
#include <boost/make_shared.hpp>

#include "market/ETFDetail.h"
#include "market/QuoteServerReply.h"
#include "market/QuoteServerRetry.h"
#include "market/QuoteTableLoad.h"
#include "net/RPCEngine.h"
#include "record/BsonGlue.h"
#include "record/NumberHelper.h"
#include "tradercenter/IInstrumentCenter.h"
#include "utils/DateTime.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace qnservice {

namespace {

constexpr int kETFTable = 2004;
constexpr std::size_t kReservedFunds = 512;
constexpr int kFundColumns = 13;   // the fund columns "1" to "13" that stock markets are asked for
// A failing market is asked again after this pause (the retry rule doubles it after five failures).
constexpr double kRetryPauseSeconds = 3.0;
// The engine's log category of loading failures (its spelling is what readers of that log search for).
constexpr const char* kEngineLogCategory = "initlialize";
constexpr int kEngineLogWarn = 3;

// Only stock markets get an explicit column list, sent as the texts "1" to "13"; for other markets
// the request carries no "fields" entry at all.
bson::BSONObj etfRequest(const std::string& market, long long timeTag)
{
    bson::BSONObjBuilder builder;
    CQuoteServerRequest::appendTableFields(builder, market, kETFTable, timeTag);
    builder.append("stockList", true);
    if (isStockMarket(market)) {
        bson::BSONArrayBuilder fields;
        for (int column = 1; column <= kFundColumns; ++column) {
            fields.append(std::to_string(column));
        }
        builder.append("fields", fields.arr());
    }
    return builder.obj();
}

// A number column through a double, truncated toward zero; 0 when absent, not numeric or out of range.
int64_t truncatedNumber(const bson::BSONObj& row, const char* column)
{
    double value = 0.0;
    int64_t truncated = 0;
    // Both steps must succeed: the column has to be readable as a double and the result has to fit
    // 64 bits. 12.9 gives 12 and -12.9 gives -12.
    if (readBsonField(row, column, value) && detail::truncToInt64(value, truncated)) {
        return truncated;
    }
    return 0;
}

// For a code that isShanghaiETF accepts, "510051" becomes "510050". A code with another last
// digit, or one the predicate rejects, is returned unchanged.
std::string fundCodeOf(const std::string& cdCode)
{
    // A Shanghai fund is created and redeemed under its code with a last '1' for '0'.
    if (isShanghaiETF(cdCode) && !cdCode.empty() && cdCode.back() == '1') {
        return cdCode.substr(0, cdCode.size() - 1) + '0';
    }
    return cdCode;
}

// The flag's enum values are digit characters, not small integers, so 3 becomes the character '3'.
// Values outside 1 to 8, including the 0 left by a missing column, become REPLACE_FLAG_NONE.
EReplaceFlag replaceFlagOf(int value)
{
    return value >= 1 && value <= 8 ? static_cast<EReplaceFlag>('0' + value) : REPLACE_FLAG_NONE;
}

// An override from 1 to 4 wins over the code. Otherwise the market is derived only from a code of
// six characters: "00700" has five, so it gets an empty market unless the override is 3.
std::string componentMarketOf(const std::string& code, int overrideValue)
{
    switch (overrideValue) {
    case 1:
        return "SH";
    case 2:
        return "SZ";
    case 3:
        return "HK";
    case 4:
        return "BJ";
    default:
        return code.size() == 6 ? getMarketByStockCode(code) : std::string();
    }
}

// The fund's market and code are copied into the component, so the caller must have set both on
// the fund before it reads components. A column missing from the row leaves the field at its
// initial value.
boost::shared_ptr<CETFComponentStockInfo> readComponent(const bson::BSONObj& row, const CETFDetail& fund,
                                                        const std::string& fundName)
{
    const boost::shared_ptr<CETFComponentStockInfo> component = boost::make_shared<CETFComponentStockInfo>();
    component->m_strFundMarket = fund.m_strMarket;
    component->m_strFundCode = fund.m_strFundCode;
    component->m_strFundName = fundName;
    readBsonField(row, "14", component->m_strStockCode);
    readBsonField(row, "15", component->m_strColumn15);
    readBsonField(row, "16", component->m_nColumn16);
    readBsonField(row, "18", component->m_dColumn18);
    readBsonField(row, "19", component->m_dColumn19);
    readBsonField(row, "20", component->m_dColumn20);
    readBsonField(row, "21", component->m_dColumn21);
    // Starts at 0 so that a row without column "22" takes the default branch of componentMarketOf,
    // which works from the stock code read above.
    int marketOverride = 0;
    readBsonField(row, "22", marketOverride);
    component->m_strStockMarket = componentMarketOf(component->m_strStockCode, marketOverride);
    int flag = 0;
    readBsonField(row, "17", flag);
    component->m_eReplaceFlag = replaceFlagOf(flag);
    return component;
}

// The order matters in two places: the code from column "0" must be read before the fund code is
// derived from it, and both market and fund code must be in place before the components copy them.
boost::shared_ptr<CETFDetail> readFund(const bson::BSONObj& row, const std::string& market)
{
    const boost::shared_ptr<CETFDetail> fund = boost::make_shared<CETFDetail>();
    fund->m_strMarket = market;
    readBsonField(row, "0", fund->m_strCDCode);
    fund->m_strFundCode = fundCodeOf(fund->m_strCDCode);
    readBsonField(row, "8", fund->m_nColumn8);
    readBsonField(row, "2", fund->m_dColumn2);
    readBsonField(row, "6", fund->m_dColumn6);
    readBsonField(row, "3", fund->m_dColumn3);
    readBsonField(row, "4", fund->m_dColumn4);
    readBsonField(row, "5", fund->m_dColumn5);
    readBsonField(row, "7", fund->m_nColumn7);
    readBsonField(row, "9", fund->m_nColumn9);
    readBsonField(row, "10", fund->m_nColumn10);
    fund->m_nColumn11 = truncatedNumber(row, "11");
    fund->m_nColumn12 = truncatedNumber(row, "12");
    // The name is not set on the fund here; it is only passed down to the components.
    std::string fundName;
    readBsonField(row, "1", fundName);
    const bson::BSONElement components = row.getField("13");
    // A missing or differently typed column "13" is no error: the fund is kept with no components.
    // Inside an array, however, a malformed component raises an exception that fails the whole
    // market pass.
    if (components.type() == bson::kArray) {
        // Components must be documents: the rows reader says so for us.
        for (const bson::BSONObj& componentRow : CQuoteServerReply::tableRows(components.embeddedObject())) {
            const boost::shared_ptr<CETFComponentStockInfo> component = readComponent(componentRow, *fund, fundName);
            // The key is the stock code alone, without the component's market.
            fund->m_mapComponents.emplace(component->m_strStockCode, component);
        }
    }
    return fund;
}

// One pass over a market: appends its funds and counts their components.
void loadMarket(const std::string& market, long long timeTag, const QuoteRequestFunction& request,
                std::vector<boost::shared_ptr<CETFDetail> >& etfList, int& componentCount)
{
    QN_LOG_PF(QN_LOG_INFO, ">>> loading ETF C&D list of market %s", market.c_str());
    const bson::BSONObj table = CQuoteServerReply::dailyTable(market, request(etfRequest(market, timeTag)));
    // The table stays in a local variable while its rows are read, because BSON objects taken from
    // a table may point into its buffer.
    const std::vector<bson::BSONObj> rows = CQuoteServerReply::tableRows(table);
    QN_LOG_PF(QN_LOG_INFO, "ETF C&D list for market %s size is %d", market.c_str(), static_cast<int>(rows.size()));
    for (const bson::BSONObj& row : rows) {
        const boost::shared_ptr<CETFDetail> fund = readFund(row, market);
        // Counts the entries the map holds after loading, not the component rows the server sent.
        componentCount += static_cast<int>(fund->m_mapComponents.size());
        etfList.push_back(fund);
    }
}

}  // namespace

// Appends to etfList and never clears it, so funds the caller already had stay in front, whereas
// componentCount starts again from 0 and covers this call alone.
void InstrumentHelper::getETFCDListFromNet(const std::set<std::string>& markets, long long timeTag,
                                           std::vector<boost::shared_ptr<CETFDetail> >& etfList,
                                           const QuoteRequestFunction& request, int& componentCount)
{
    if (etfList.capacity() < kReservedFunds) {
        etfList.reserve(kReservedFunds);
    }
    componentCount = 0;
    if (request.empty()) {
        // It could never answer: asking each market again would never end.
        QN_LOG_PF(QN_LOG_ERROR, "getETFCDListFromNet : no request function, no market loaded.");
        return;
    }
    for (const std::string& market : markets) {
        // A new retry object per market, so the failures of one market do not use up the attempts
        // of the next.
        CQuoteServerRetry retry("getETFCDListFromNet", market, kRetryPauseSeconds);
        while (retry.mayTry()) {
            // Marks where this pass begins. If 40 funds are in the list and the pass throws after
            // adding 7, the handler cuts the list back to 40 and restores the component count to
            // match.
            const std::size_t fundsBefore = etfList.size();
            const int componentsBefore = componentCount;
            try {
                loadMarket(market, timeTag, request, etfList, componentCount);
                break;
            } catch (...) {
                // Taken inside the handler, while the failure is still the current exception, and
                // passed to the retry object once the rollback is done.
                const std::string error = CQuoteServerRetry::failureText();
                utils::CSingletonT<net::RPCEngine>::instance()->writeLogFormat(
                    kEngineLogCategory, kEngineLogWarn, boost::format("获取%1%股票基金列表异常") % market);
                QN_LOG_PF(QN_LOG_WARN, "getETFCDListFromNet : exchange = %s, get stock list unknown error.",
                          market.c_str());
                // The next pass reads the market from its first row: what this one appended would count twice.
                etfList.resize(fundsBefore);
                componentCount = componentsBefore;
                // The pause happens within this call. False gives up this market only: the inner
                // loop ends, and the markets after it are still asked.
                if (!retry.pauseAfterFailure(error)) {
                    break;
                }
            }
        }
    }
    QN_LOG_PF(QN_LOG_INFO, "size of ETF C&D list for all market is %d", static_cast<int>(etfList.size()));
}

void InstrumentHelper::getETFCDListFromNet(long long timeTag, const QuoteRequestFunction& request)
{
    // Looked up before any request goes out, so without a center the server is not asked at all.
    const boost::shared_ptr<IInstrumentCenter> instCenter = CQuoteTableLoad::instrumentCenter("getETFCDListFromNet");
    if (!instCenter) {
        return;
    }
    std::vector<boost::shared_ptr<CETFDetail> > etfList;
    int componentCount = 0;
    getETFCDListFromNet(std::set<std::string>{"SH", "SZ"}, timeTag, etfList, request, componentCount);
    // Called once, after both markets are finished. A market that was given up contributes no
    // funds to the list.
    instCenter->setETFDetails(etfList);
}

void InstrumentHelper::getETFCDListFromNet(const std::string& date, const QuoteRequestFunction& request)
{
    // atoi turns "20240105" into the number 20240105; text that does not begin with a number gives
    // 0, which is converted like any other date.
    getETFCDListFromNet(utils::timeToMilliseconds(std::atoi(date.c_str()), 0), request);
}

}  // namespace qnservice
