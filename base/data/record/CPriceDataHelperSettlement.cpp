// Settlement-based prices of futures and futures options, and the previous close of Shanghai indices.
#include <cfloat>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "account/CAccountData.h"
#include "record/CPriceDataHelper.h"
#include "records/Records.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

constexpr int kFuturesQuotePlatform = 20001;
constexpr int kIndexQuotePlatform = 10000;

// Negative prices pass, so -3.2 is usable, while 0.000005 is not. NaN fails the second comparison
// and is unusable here.
bool isUsable(double price)
{
    return price != DBL_MAX && std::fabs(price) > 1e-5;
}

// Asks for the instrument's quotes once per process: every margin refresh lands here while the quote is missing,
// and a new subscription each time would pile up without end.
void subscribeOnce(int platformId, const std::string& market, const std::string& code)
{
    // Shared by every thread that asks for a price, so the set is touched only under the mutex.
    static std::mutex mutex;
    static std::set<std::tuple<int, std::string, std::string>> subscribed;
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    // Returning before the insert leaves the key unrecorded, so a later call can still subscribe
    // once a primitive exists.
    if (!primitive) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(mutex);
        // Looking up and recording are one step under the lock; of two threads asking for the same
        // key, only one gets true and goes on.
        if (!subscribed.insert(std::make_tuple(platformId, market, code)).second) {
            return;
        }
    }
    // Called after the guard's scope has ended, so a slow or re-entrant subscription cannot block
    // on this mutex. The callback is empty because later calls read the quote through quoteOf.
    primitive->subscribeQuote(platformId, market, code, IPrimitive::QuoteCallback());
}

std::string tradeDayOf(const boost::shared_ptr<IDataCenter>& dataCenter, const std::string& market)
{
    return dataCenter ? dataCenter->getMarketTradeDay(market) : std::string();
}

boost::shared_ptr<CPriceData> quoteOf(int platformId, const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    return primitive ? primitive->getPriceData(platformId, market, code) : boost::shared_ptr<CPriceData>();
}

}  // namespace

double CPriceDataHelper::getSettlementPrice(const boost::shared_ptr<CAccountData>& /*account*/,
                                            const std::string& market, const std::string& code,
                                            const boost::shared_ptr<CInstrumentFee>& fee, bool& todaySettlement)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (isShanghaiIndex(code)) {
        // Without a data centre both days are empty and compare equal, so the index quote is still
        // tried.
        if (tradeDayOf(dataCenter, "IF") != tradeDayOf(dataCenter, "SH")) {
            return 0.0;
        }
        const boost::shared_ptr<CPriceData> quote = quoteOf(kIndexQuotePlatform, "SH", code);
        // The flag is the caller's choice here: true prefers the last price, false goes straight
        // to the previous close. This branch never writes it.
        if (todaySettlement && quote && isUsable(quote->m_dLastPrice)) {
            return quote->m_dLastPrice;
        }
        if (quote && isUsable(quote->m_dPreClosePrice)) {
            return quote->m_dPreClosePrice;
        }
        subscribeOnce(kIndexQuotePlatform, "SH", code);
        const boost::shared_ptr<CInstrumentDetail> index =
            dataCenter ? dataCenter->getInstrument("SH", code) : boost::shared_ptr<CInstrumentDetail>();
        return index ? index->PreClose : 0.0;
    }

    const boost::shared_ptr<CPriceData> quote = quoteOf(kFuturesQuotePlatform, market, code);
    // Stricter than isUsable: a settlement of -5.0 is skipped here, whereas a previous settlement
    // of -5.0 would be returned below.
    if (quote && quote->m_dSettlementPrice != DBL_MAX && quote->m_dSettlementPrice > 1e-5) {
        // The fallbacks below leave the flag as it came in, so the caller must pass false to learn
        // which price it got.
        todaySettlement = true;
        return quote->m_dSettlementPrice;
    }
    if (quote && isUsable(quote->m_dPreSettlementPrice)) {
        return quote->m_dPreSettlementPrice;
    }
    QN_LOG_PF(QN_LOG_WARN, "getSettlement Price for %s is NULL", code.c_str());
    // This helps later calls only; the current one goes on to the instrument's stored price.
    subscribeOnce(kFuturesQuotePlatform, market, code);
    if (fee && fee->m_instrumentDetail) {
        // Unchecked here; the margin calculation treats an unset or non-finite price as no price.
        return fee->m_instrumentDetail->PreSettlementPrice;
    }
    QN_LOG_PF(QN_LOG_ERROR, "calcExchFtOptionMargin PreSettlementPrice for %s is not found", code.c_str());
    return 0.0;
}

}  // namespace qnservice
