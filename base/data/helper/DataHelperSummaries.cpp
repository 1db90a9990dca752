// Order summaries (per instrument and position side, over every account) and position sums (per instrument,
// direction, hedge flag and grouping of accounts), built into a map the caller owns; and the dispatcher that
// aggregates a list of records into any of the statistics kinds.

#include "helper/DataHelper.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include <boost/make_shared.hpp>

#include "calc/CPositionDetailHelper.h"
#include "helper/LogOnceKeys.h"
#include "helper/StatisticsInstruments.h"
#include "record/AccountMoneyHelper.h"
#include "record/OutterFutureHelper.h"
#include "records/DealRecords.h"
#include "records/DealStaticsRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "records/RecordKey.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

typedef std::map<uint64_t, boost::shared_ptr<IData> > SumMap;
typedef boost::shared_ptr<CInstrumentDetail> InstrumentPtr;

// A futures sum without its instrument's multiple divides the cost by the volume alone, so its average cost reads
// the multiple times too high, like a price. Said once per instrument.
void noteNoSumMultiple(const std::string& market, const std::string& code, bool found)
{
    // Never destroyed: sums may be built while the process's statics go.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    // The key joins market and code, so the same code in two markets is reported for each.
    // onceLevel gives INFO to a key noted first and DEBUG afterwards, which keeps repeated sums of
    // one instrument out of the INFO log.
    QN_LOG_FMT(said->onceLevel(joinKeyParts({market, code}), "DataHelper::tryDataToSum : position sum of",
                               "instruments"),
               "DataHelper::tryDataToSum : position sum of [{0}.{1}]: {2}, so m_dAvgCostPrice is the position cost "
               "over the volume alone (multiple 1): file the instrument (IInstrumentCenter::updateInstruments) "
               "under that market",
               market, code,
               found ? "the data center's instrument has VolumeMultiple unset (0 or 2147483647)"
                     : "the data center has no instrument of that market and code");
}

bool isZero(double value)
{
    // The tolerance is absolute: 0.00001 still counts as zero, 0.0001 does not. NaN fails the
    // comparison and counts as non-zero.
    return std::fabs(value) <= 1e-5;
}

// The stored record of the key as T; empty, and nothing created, when another class sits there.
template <typename T>
boost::shared_ptr<T> findOrCreate(SumMap& sums, uint64_t key, bool& created)
{
    created = false;
    const SumMap::iterator stored = sums.find(key);
    if (stored != sums.end()) {
        // An empty result with created false tells the caller that a record of another class holds
        // the key; both callers then return without touching it.
        return boost::dynamic_pointer_cast<T>(stored->second);
    }
    const boost::shared_ptr<T> record = boost::make_shared<T>();
    sums.emplace(key, record);
    created = true;
    return record;
}

int oppositeSide(int direction)
{
    return direction == ENTRUST_BUY ? ENTRUST_SELL : ENTRUST_BUY;
}

// Appends the value to a comma-separated list unless it is already one of its items. Whole items are compared:
// "12" is not in "123". An empty value adds nothing to a list that has items.
void appendDistinct(std::string& list, const std::string& value)
{
    // The first value goes in without a comma. If it is empty, the list stays empty and the next
    // value takes its place.
    if (list.empty()) {
        list = value;
        return;
    }
    if (value.empty()) {
        return;
    }
    // A hit counts only when commas or the ends of the list bound it; otherwise the search resumes
    // one character further on. Looking for 12 in 123,12 first hits position 0, which is followed
    // by a 3, then position 4, which is a whole item, so nothing is appended.
    for (std::string::size_type at = list.find(value); at != std::string::npos; at = list.find(value, at + 1)) {
        const std::string::size_type end = at + value.size();
        if ((at == 0 || list[at - 1] == ',') && (end == list.size() || list[end] == ',')) {
            return;
        }
    }
    list += ',';
    list += value;
}

// The value goes into the sum's hash key, so it decides which accounts are added together: equal
// values share one sum per instrument, direction and hedge flag. The default of -1 puts all
// accounts into one group.
int groupValueOf(const CAccountInfo& account, EPositionSumStaticPlusType kind)
{
    switch (kind) {
    case POSITION_SUM_BY_BROKER_TYPE:
        return account.m_nBrokerType;
    case POSITION_SUM_BY_ACCOUNT: {
        const uint64_t hash = CAccountInfo::genHashKey(-1, account.m_nPlatformId, account.m_strBrokerID,
                                                       account.m_nAccountKind, account.m_strAccountID,
                                                       account.m_strSubAccount, 0);
        // The result is an int, so only the low 32 bits of the account's hash are kept. The casts
        // reinterpret those bits, and the value can be negative.
        return static_cast<int32_t>(static_cast<uint32_t>(hash & 0xFFFFFFFFu));
    }
    default:
        return -1;
    }
}

// Price and quote value of a new sum from the quote of the account's platform; both stay as they are without one.
void takeQuote(CPositionSumStatics& sum, int platformId, const InstrumentPtr& instrument)
{
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    const boost::shared_ptr<CPriceData> quote =
        primitive ? primitive->getPriceData(platformId, sum.m_strExchangeID, sum.m_strInstrumentID)
                  : boost::shared_ptr<CPriceData>();
    if (!quote) {
        return;
    }
    // A last price that is unset (DBL_MAX) or practically zero gives way to the previous close:
    // last 0 and previous close 10.2 give 10.2.
    const double price = quote->m_dLastPrice == DBL_MAX || isZero(quote->m_dLastPrice) ? quote->m_dPreClosePrice
                                                                                      : quote->m_dLastPrice;
    // A quote without either price has none to give: an unset price would turn the value into an overflow.
    if (price != DBL_MAX && std::isfinite(price)) {
        sum.m_dPrice = price;
        // A full-price bond is valued with its accrued interest.
        if (DataHelper::isFullPriceBond(instrument)) {
            sum.m_dPrice += instrument->AmountInterest;
        }
    }
    // Copied even when no usable price was found above; the two fields are set independently.
    sum.m_dQuoteValue = quote->m_dReferenceValue;
}

}  // namespace

// Adds one order to the summary of its instrument and position side. Amounts and volumes
// accumulate, and the averages are worked out again from those totals each time, so an order
// passed twice is counted twice.
void DataHelper::transOrderDetailtoOrderSummary(std::map<uint64_t, boost::shared_ptr<IData> >& summaries,
                                                const boost::shared_ptr<COrderDetail>& order)
{
    if (!order) {
        return;
    }
    const COrderDetail& o = *order;
    // A closing order reduces the position on the other side.
    const int side = o.m_nOffsetFlag == OFFSET_FLAG_OPEN ? o.m_nDirection : oppositeSide(o.m_nDirection);
    const uint64_t key =
        COrderSummary::genHashKey(boost::shared_ptr<CAccountInfo>(), o.m_strExchangeID, o.m_strInstrumentID, side, 0);
    bool created = false;
    const boost::shared_ptr<COrderSummary> summary = findOrCreate<COrderSummary>(summaries, key, created);
    if (!summary) {
        return;
    }
    // The descriptive fields come from the first order of the key; later orders only change the
    // totals and averages.
    if (created) {
        summary->m_strExchangeID = o.m_strExchangeID;
        summary->m_strExchangeName = o.m_strExchangeName;
        summary->m_strInstrumentID = o.m_strInstrumentID;
        summary->m_strInstrumentName = o.m_strInstrumentName;
        summary->m_nPositionSide = side;
    }

    // With multiple 10, an order for 2 at 3500 and one for 1 at 3530 give an amount of 70000 +
    // 35300 = 105300, and 105300 / 3 / 10 = 3510 as the average price. Whatever does not enter the
    // first branch below keeps multiple 1.
    double multiple = 1.0;
    const bool foreign = ::isForeignFuture(o.m_strExchangeID);
    InstrumentPtr instrument;
    if (::isFutureMarket(o.m_strExchangeID) || ::isFutureOptionMarket(o.m_strExchangeID) ||
        ::isStockOptionMarket(o.m_strExchangeID)) {
        instrument = statistics::instrumentFromDataCenter(o.m_strExchangeID, o.m_strInstrumentID);
        multiple = statistics::volumeMultiple(instrument);
    } else if (foreign) {
        // Foreign prices are turned into quoted trade prices instead of divided by a multiple.
        instrument = statistics::instrumentFromDataCenter(o.m_strExchangeID, o.m_strInstrumentID);
    }

    summary->m_nOrderCount += 1;
    summary->m_nVolume += o.m_nVolumeTotal;
    summary->m_dOrderAmount += o.m_nVolumeTotal * o.m_dLimitPrice * multiple;
    if (summary->m_nVolume != 0) {
        const double average = summary->m_dOrderAmount / static_cast<double>(summary->m_nVolume) / multiple;
        // Only the average is converted. m_dOrderAmount stays in the orders' own prices, so the
        // next order can be added without anything being converted twice.
        summary->m_dAveragePrice = foreign ? COutterFutureHelper::calcTradePrice(average, instrument) : average;
    }

    // An unset traded price (DBL_MAX) is replaced by the limit price; multiplied by a traded
    // volume it would otherwise overflow the running amount.
    const double tradedPrice = o.m_dTradedPrice == DBL_MAX ? o.m_dLimitPrice : o.m_dTradedPrice;
    summary->m_dTradedAmount += o.m_nVolumeTraded * tradedPrice * multiple;
    summary->m_nTradedVolume += o.m_nVolumeTraded;
    // Before the first fill the division has no volume to work with, so the traded average is left
    // alone.
    if (summary->m_nTradedVolume != 0) {
        const double average =
            summary->m_dTradedAmount / static_cast<double>(summary->m_nTradedVolume) / multiple;
        summary->m_dTradedAveragePrice =
            foreign ? COutterFutureHelper::calcTradePrice(average, instrument) : average;
    }
}

// Adds one account's position statistics to the sum chosen by instrument, direction, hedge flag
// and group value. The rate and the average cost are derived from running totals after each
// record, so the totals must be updated first, and a record passed twice is counted twice.
void DataHelper::transPositionStaticstoPositionSumStatics(std::map<uint64_t, boost::shared_ptr<IData> >& sums,
                                                          const boost::shared_ptr<CPositionStatics>& statics,
                                                          EPositionSumStaticPlusType kind, bool withQuotes)
{
    if (!statics || !statics->m_accountInfo) {
        return;
    }
    const CPositionStatics& s = *statics;
    const CAccountInfo& account = *s.m_accountInfo;
    const int groupValue = groupValueOf(account, kind);
    const uint64_t key = CPositionSumStatics::genHashKey(s.m_strExchangeID, s.m_strInstrumentID, s.m_nDirection,
                                                         groupValue, -1, s.m_nHedgeFlag, 0);
    // Looked up for each record, not just for a new sum, because the multiple and the full-price
    // bond test further down need it every time.
    const InstrumentPtr instrument = statistics::instrumentFromDataCenter(s.m_strExchangeID, s.m_strInstrumentID);

    bool created = false;
    const boost::shared_ptr<CPositionSumStatics> sum = findOrCreate<CPositionSumStatics>(sums, key, created);
    if (!sum) {
        return;
    }
    if (created) {
        sum->m_nGroupValue = groupValue;
        sum->m_strExchangeID = s.m_strExchangeID;
        sum->m_strInstrumentID = s.m_strInstrumentID;
        sum->m_strInstrumentName = s.m_strInstrumentName;
        sum->m_nDirection = s.m_nDirection;
        sum->m_nHedgeFlag = s.m_nHedgeFlag;
        sum->m_nKeyValue = -1;
        sum->m_nTodayLongVolume = 0;
        sum->m_nTodayShortVolume = 0;
        // The price and quote value are fixed by the record that creates the sum; later records do
        // not refresh them. With quotes they come from that account's platform. Without, the price
        // is the record's own last price and DBL_MAX marks the quote value as unset.
        if (withQuotes) {
            takeQuote(*sum, account.m_nPlatformId, instrument);
        } else {
            sum->m_dPrice = s.m_dLastPrice;
            sum->m_dQuoteValue = DBL_MAX;
        }
    }

    // Foreign futures use their multiple here, unlike in the order summary, where their average is
    // converted instead. Markets outside this test keep 1.
    double multiple = 1.0;
    if (::isFutureMarket(sum->m_strExchangeID) || ::isFutureOptionMarket(sum->m_strExchangeID) ||
        ::isForeignFuture(sum->m_strExchangeID)) {
        multiple = statistics::volumeMultiple(instrument);
        // The fall-back cases of volumeMultiple: no instrument, or its multiple unset (a foreign -100 is a real 1).
        if (!instrument || instrument->VolumeMultiple == 0 || instrument->VolumeMultiple == INT_MAX) {
            noteNoSumMultiple(sum->m_strExchangeID, sum->m_strInstrumentID, static_cast<bool>(instrument));
        }
    }

    sum->m_nVolume += s.m_nVolume;
    sum->m_dFloatProfit += s.m_dFloatProfit;
    sum->m_dMarketValue += s.m_dMarketValue;
    if (withQuotes && instrument && isFullPriceBond(instrument)) {
        // Replaces the added-up market values with total volume times the sum's price, so
        // m_nVolume must already contain this record.
        sum->m_dMarketValue = static_cast<double>(sum->m_nVolume) * sum->m_dPrice;
    }
    sum->m_nTodayLongVolume += s.m_nTodayLongVolume;
    sum->m_nTodayShortVolume += s.m_nTodayShortVolume;

    sum->m_dPositionProfit += s.m_dPositionProfit;
    sum->m_nCanUseVolume += s.m_nCanUseVolume;
    sum->m_nStaticsCount += 1;
    sum->m_dPositionCost += s.m_dPositionCost;
    // The rate is the ratio of the totals, not a sum of rates: profits of 50 and 30 on costs of
    // 1000 and 3000 give 80 / 4000 = 0.02. When the total cost is near zero the previous rate
    // stays.
    if (!isZero(sum->m_dPositionCost)) {
        sum->m_dProfitRate = sum->m_dPositionProfit / sum->m_dPositionCost;
    }
    // A cost of 70000 for volume 2 with multiple 10 gives 70000 / 20 = 3500; with multiple 1 it
    // would read 35000. At volume zero the previous average stays.
    if (sum->m_nVolume != 0) {
        sum->m_dAvgCostPrice = sum->m_dPositionCost / (static_cast<double>(sum->m_nVolume) * multiple);
    }

    // Names and IDs are deduplicated separately: two accounts with the same name leave one name
    // but two IDs, so the lists cannot be matched item by item.
    appendDistinct(sum->m_strAccountNames, account.m_strAccountName);
    appendDistinct(sum->m_strAccountIDs, account.m_strAccountID);

    // Connect holdings are valued in the account's currency as well.
    if (account.m_nBrokerType == 7 || account.m_nBrokerType == 11) {
        const EMoneyRate rate = isUseMidRateCalcProfit(account.m_nPlatformId) ? MONEY_RATE_MIDDLE : MONEY_RATE_BUY;
        const std::string accountKey = account.getKey();
        // The average is assigned, because it comes from totals that already cover the earlier
        // records, and so it follows the rate of the account handled last. The market value is
        // added up record by record, each at its own account's rate. This step must come after
        // m_dAvgCostPrice is computed.
        sum->m_dConvertedAvgCostPrice = getMoneyByExchangeRate(sum->m_dAvgCostPrice, accountKey, rate,
                                                               MONEY_TYPE_PER_RATE_2, false, sum->m_strExchangeID);
        sum->m_dConvertedMarketValue += getMoneyByExchangeRate(s.m_dMarketValue, accountKey, rate,
                                                               MONEY_TYPE_PER_RATE_2, false, sum->m_strExchangeID);
    }
}

// typeId names the statistics to build, not the class of the records: the two deal kinds read
// CDealDetail and the order summary reads COrderDetail. Null records and those of another class
// fail the cast and are skipped.
void DataHelper::tryDataToSum(std::map<uint64_t, boost::shared_ptr<IData> >& sums,
                              const std::vector<boost::shared_ptr<IData> >& records, const int& typeId)
{
    for (const boost::shared_ptr<IData>& record : records) {
        switch (typeId) {
        case RECORD_DEAL_STATICS:
            if (const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(record)) {
                transDealDetailtoDealStatic(sums, deal, boost::shared_ptr<CAccountData>(),
                                            boost::shared_ptr<CDealDetail>(), false, std::string(), false);
            }
            break;
        case RECORD_ORDER_SUMMARY:
            if (const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(record)) {
                transOrderDetailtoOrderSummary(sums, order);
            }
            break;
        case RECORD_STOCK_DEAL_STATICS:
            if (const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(record)) {
                transStockDealDetailtoDealStatic(sums, deal);
            }
            break;
        default:
            // typeId is the same for every record, so an unsupported kind ends the whole call.
            // Position sums land here too, as they need the overload that takes a grouping.
            return;
        }
    }
}

void DataHelper::tryDataToSum(std::map<uint64_t, boost::shared_ptr<IData> >& sums,
                              const std::vector<boost::shared_ptr<IData> >& records, const int& typeId,
                              EPositionSumStaticPlusType kind, bool withQuotes)
{
    if (typeId != RECORD_POSITION_SUM_STATICS) {
        return;
    }
    for (const boost::shared_ptr<IData>& record : records) {
        if (const boost::shared_ptr<CPositionStatics> statics = boost::dynamic_pointer_cast<CPositionStatics>(record)) {
            transPositionStaticstoPositionSumStatics(sums, statics, kind, withQuotes);
        }
    }
}

}  // namespace qnservice
