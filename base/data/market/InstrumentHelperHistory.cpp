/*
 * Loads instrument lists that go beyond the current day and pairs options by strike. Overdue bonds
 * come from one compressed table and are sorted into lists by exchange. Past stock lists are
 * loaded by first reading a market's calendar, then walking back from its latest past day and
 * storing each non-empty day in the data center. Option matching makes no server request: it
 * searches the instrument center for calls and puts of the same series as a given option.
 */
#include "market/InstrumentHelper.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <boost/make_shared.hpp>

#include "market/InstrumentRowReader.h"
#include "market/QuoteServerReply.h"
#include "market/SectorMemberList.h"
#include "record/TradeEnums.h"
#include "records/MarketRecords.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/IInstrumentCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/DateTime.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"
#include "zentar/Zentar.h"

namespace qnservice {

namespace {

constexpr int kOverdueBondTable = 4006;
constexpr std::size_t kListReserve = 8192;
// Strikes this close are one strike.
constexpr double kStrikeTolerance = 1e-5;

// Fills only what the row contains. The checked accessors throw when the element is no document or
// a text column has another type, and the caller then drops this one bond.
void readOverdueBond(const bson::BSONElement& element, CInstrumentDetail& bond)
{
    const bson::BSONObj row = element.embeddedObjectUserCheck();
    bson::BSONElement value = row["0"];
    if (!value.eoo()) {
        bond.InstrumentID = value.String();
    }
    value = row["1"];
    if (!value.eoo()) {
        bond.InstrumentName = value.String();
    }
    value = row["2"];
    if (!value.eoo()) {
        bond.ExchangeID = value.String();
    }
    CInstrumentRowColumns columns;
    columns.load(row);
    if (columns.has(3)) {
        // The expiry arrives as a number but is stored as text, the form in which the option
        // matching below compares ExpireDate.
        int expire = 0;
        columns.takeInt(3, expire);
        bond.ExpireDate = utils::formatIntNumber(expire, 0);
    }
    double interest = 0.0;
    columns.takeDouble(4, interest);
    bond.AmountInterest = interest;
}

// Packs the underlying's market and code into one number, so that belonging to the same underlying
// is a single integer comparison.
uint64_t underlyingKey(const CInstrumentDetail& option)
{
    return marketCodeKey(option.UnderlyingMarket, option.UnderlyingCode);
}

// False means "not recognised as a call", which the matching below takes as the put side. For
// future options the search for 'C' starts at the third character, to pass over a product code
// that itself contains one: "CF405C14000" is a call through its second 'C', while "CF405P14000" is
// not. The search is case-sensitive. Other options are told apart by their name.
bool isCallOption(const boost::shared_ptr<CInstrumentDetail>& option)
{
    if (isFutureOptionCode(option)) {
        const std::string& id = option->InstrumentID;
        return id.size() > 2 && id.find('C', 2) != std::string::npos;
    }
    return isCallStockOption(option->InstrumentName);
}

}  // namespace

// Two levels of error handling: a bad row is logged and skipped, while a failed request or
// decompression ends the load with a log line. Nothing is thrown to the caller, who sees a failure
// only as missing bonds.
void InstrumentHelper::getOverdueBondListFromNet(
    std::map<std::string, std::vector<boost::shared_ptr<CInstrumentDetail> > >& bondsByExchange,
    const QuoteRequestFunction& request)
{
    try {
        bson::BSONObjBuilder builder;
        builder.append("market", "SH");
        builder.append("stock", CQuoteServerRequest::kWholeMarketStock);
        builder.append("metaId", kOverdueBondTable);
        builder.append("period", CQuoteServerRequest::kDayPeriodMs);
        builder.append("timeTag", CQuoteServerRequest::kOverdueBondsTimeTagMs);
        builder.append("compress", true);
        // The request asks for compression, so the reply has to be decompressed before it can be
        // iterated. The elements collected below point into this table, which must therefore
        // outlive the loop over them.
        const bson::BSONObj table = zentar::zentarDecompress(request(builder.obj()));

        std::vector<bson::BSONElement> elements;
        int total = 0;
        for (bson::BSONObjIterator it(table); it.more();) {
            const bson::BSONElement element = it.next();
            ++total;
            // Null entries count towards the logged total but are not parsed.
            if (element.type() != mongo::jstNULL) {
                elements.push_back(element);
            }
        }
        for (const char* exchange : {"SH", "SZ"}) {
            // The subscript also creates both lists, so "SH" and "SZ" exist afterwards even when
            // no bond belongs to them.
            bondsByExchange[exchange].reserve(kListReserve);
        }
        QN_LOG_BF(QN_LOG_INFO, "[stocklist] 待处理合约总数: %1% 实际有效合约数: %2%", total, elements.size());

        for (const bson::BSONElement& element : elements) {
            try {
                const boost::shared_ptr<CInstrumentDetail> bond = boost::make_shared<CInstrumentDetail>();
                readOverdueBond(element, *bond);
                // Reached only once the whole row was read, so a half-filled bond never enters a
                // list. An exchange other than the two prepared ones gets its own list here.
                bondsByExchange[bond->ExchangeID].push_back(bond);
            } catch (const std::exception& error) {
                QN_LOG_BF(QN_LOG_ERROR, "[stocklist] error in parse stock code list in OverdueBond, info = %1%",
                          error.what());
            } catch (...) {
                QN_LOG_BF(QN_LOG_ERROR, "[stocklist] error in parse stock code list in OverdueBond");
            }
        }
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "getOverdueBondListFromNet error.");
    }
}

// Works through the markets in set order, with calendars coming from countRequest and daily lists
// from dailyRequest. dayCount is an upper limit on the past days loaded per market.
void InstrumentHelper::getHistoricalStockListFromNet(std::set<std::string> markets,
                                                     const QuoteRequestFunction& countRequest,
                                                     const QuoteRequestFunction& dailyRequest, int dayCount)
{
    std::vector<boost::shared_ptr<CInstrumentDetail> > dayList;
    dayList.reserve(kListReserve);
    for (const std::string& market : markets) {
        QN_LOG_PF(QN_LOG_INFO, "[history] loading trade date for market %s ...", market.c_str());
        std::vector<long long> tradeDates;
        try {
            const bson::BSONObj table =
                CQuoteServerReply::wholeTable(countRequest(CQuoteServerRequest::calendarRequest(market, 1)));
            // Without "C" the calendar stays empty, the day count below becomes 0 and the market
            // is passed over.
            if (table.hasField("C")) {
                readCalendarDays(table, tradeDates);
                // Sorting comes first because both the removal of the last entry and the backward
                // walk below rely on the latest day being at the end.
                std::sort(tradeDates.begin(), tradeDates.end());
                if (!tradeDates.empty()) {
                    tradeDates.pop_back();   // the current trade day is no past day
                }
                if (tradeDates.empty()) {
                    QN_LOG_PF(QN_LOG_WARN, "[history] get trade date for market %s failed, tradeList empty",
                              market.c_str());
                } else {
                    QN_LOG_PF(QN_LOG_INFO, "[history] get trade date for market %s succeed, tradeList size is %d",
                              market.c_str(), static_cast<int>(tradeDates.size()));
                }
            }
        } catch (...) {
            QN_LOG_PF(QN_LOG_INFO, "[history] get trade date for market %s failed, unknown exception", market.c_str());
            // Ends the whole call, so the markets after this one are not loaded either; days
            // stored for earlier markets remain.
            return;
        }
        // Limits the walk to the days that exist: a dayCount of 5 with 3 past days loads 3, and a
        // dayCount of 0 or less loads none.
        const int days = std::min<long long>(dayCount, static_cast<long long>(tradeDates.size()));
        for (int k = 1; k <= days; ++k) {
            // Counts back from the end, newest first. A calendar of four days has three left after
            // the current one is removed, so k = 1 reads index 2 and k = 3 reads index 0.
            const long long date = tradeDates[tradeDates.size() - static_cast<std::size_t>(k)];
            getStockListByDatetime(dailyRequest, dayList, date, market, tradeDates);
            if (!dayList.empty()) {
                doGetHistoricalStockList(dayList, date, market);
                // The list is reused for the next day and must be emptied, or this day's
                // instruments would be stored under that date too.
                dayList.clear();
            }
        }
    }
}

// The list is taken by value, so the caller can clear its own afterwards. The copy holds the same
// shared instruments, not duplicates of them.
void InstrumentHelper::doGetHistoricalStockList(std::vector<boost::shared_ptr<CInstrumentDetail> > list,
                                                long long date, const std::string& market)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter) {
        QN_LOG_PF(QN_LOG_ERROR, "[history] no data center for the list of market %s", market.c_str());
        return;
    }
    // The day is stored under its date as text, not under the millisecond stamp used by the
    // calendar.
    dataCenter->setHistoricalInstrumentDetail(list, std::to_string(utils::millisecondsToDate(date)), market);
}

// Returns strike to {call key, put key} for the series of the given option: same underlying, same
// expiry and same adjusted state. An unknown option or a missing center gives an empty map, and a
// call without a matching put gives no entry.
std::map<double, std::list<std::string> > InstrumentHelper::getMatchedCodesByInstrument(EKpTraderType traderType,
                                                                                         const std::string& market,
                                                                                         const std::string& code)
{
    std::map<double, std::list<std::string> > matched;
    const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
    if (!center) {
        QN_LOG_PF(QN_LOG_ERROR, "no instrument center to match the options of %s %s", market.c_str(), code.c_str());
        return matched;
    }
    const boost::shared_ptr<CInstrumentDetail> option = center->getInstrument(market, code);
    if (!option) {
        return matched;
    }
    const uint64_t seriesKey = underlyingKey(*option);
    const std::string expire = option->ExpireDate;
    const bool adjusted = isAdjustStockOption(option->InstrumentName);

    // The series is narrowed down to keys first, so the pairing below, which compares calls with
    // puts in a nested loop, runs over one series and not over all instruments of the trader type.
    std::vector<std::string> keys;
    for (const auto& entry : center->getTraderTypeInstruments(static_cast<int>(traderType))) {
        const boost::shared_ptr<CInstrumentDetail>& instrument = entry.second;
        if (instrument && underlyingKey(*instrument) == seriesKey && instrument->ExpireDate == expire) {
            keys.push_back(utils::kpStockKey(instrument->ExchangeID, instrument->InstrumentID));
        }
    }
    for (const std::string& callKey : keys) {
        const boost::shared_ptr<CInstrumentDetail> call = center->getInstrumentByKey(callKey);
        // Instruments are looked up again by key, so a null result has to be handled. Adjusted and
        // ordinary contracts are kept apart even when their strikes agree.
        if (!call || !isCallOption(call) || isAdjustStockOption(call->InstrumentName) != adjusted) {
            continue;
        }
        const bool callAdjusted = isAdjustStockOption(call->InstrumentName);
        for (const std::string& putKey : keys) {
            const boost::shared_ptr<CInstrumentDetail> put = center->getInstrumentByKey(putKey);
            // Strikes are doubles and are compared with a tolerance: 2.45 and 2.450001 differ by
            // about 0.000001 and pair up, while 2.45 and 2.46 do not.
            if (!put || isAdjustStockOption(put->InstrumentName) != callAdjusted || isCallOption(put) ||
                std::fabs(put->OptionPrice - call->OptionPrice) > kStrikeTolerance ||
                put->InstrumentID == call->InstrumentID) {
                continue;
            }
            // The call's own strike is the key and the call comes first in the list, an order
            // readers of the result can rely on. A later call with exactly the same strike
            // replaces the earlier pair.
            matched[call->OptionPrice] = std::list<std::string>{callKey, putKey};
            // The first matching put is taken, so a call is paired at most once.
            break;
        }
    }
    return matched;
}

}  // namespace qnservice
