#include "helper/DataHelper.h"

#include <cmath>
#include <cstdlib>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include "account/CAccountData.h"
#include "command/CommandConditionEnums.h"
#include "record/ClassicNumberText.h"
#include "records/MarketRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

// The fields before the price-step groups of an instrument list's text.
const size_t kPriceDiffHeaderFields = 6;
const size_t kPriceDiffGroupFields = 3;
// The data center's table of futures price steps.
const int kFuturePriceDiffType = 1;

// A status record may name its exchange by name ("SHFE") or by market code ("SF"): both are the same exchange.
bool findFutureExchangeInStatus(const boost::shared_ptr<CAccountData>& account, int status, std::string& market)
{
    if (!account) return false;
    for (const boost::shared_ptr<IData>& record : account->getVector(RECORD_EXCHANGE_STATUS)) {
        const boost::shared_ptr<CExchangeStatus> exchange = boost::dynamic_pointer_cast<CExchangeStatus>(record);
        if (!exchange) continue;
        if (exchange->Status == status && isFutureMarket(exchange->ExchangeID)) {
            market = exchange->ExchangeID;
            return true;
        }
    }
    return false;
}

}  // namespace

bool DataHelper::isFutureTrading(boost::shared_ptr<CAccountData> account, std::string& market)
{
    return findFutureExchangeInStatus(account, EXCHANGE_STATUS_CONTINUOUS, market);
}

bool DataHelper::isFutureTrading(boost::shared_ptr<CAccountData> account)
{
    std::string market;
    return isFutureTrading(account, market);
}

bool DataHelper::isFutureClosed(boost::shared_ptr<CAccountData> account, std::string& market)
{
    return findFutureExchangeInStatus(account, EXCHANGE_STATUS_CLOSED, market);
}

bool DataHelper::isFutureClosed(boost::shared_ptr<CAccountData> account)
{
    std::string market;
    return isFutureClosed(account, market);
}

bool DataHelper::canFutureOrder(const EExchangeStatus& status)
{
    return status != EXCHANGE_STATUS_BEFORE_TRADING && status != EXCHANGE_STATUS_NO_TRADING &&
           status != EXCHANGE_STATUS_CLOSED;
}

void DataHelper::ParseMinPriceDiff(const std::string& /*code*/, const std::string& text)
{
    std::vector<std::string> fields;
    boost::split(fields, text, boost::is_any_of("|"));
    IDataCenter::PriceDiffTable table;
    for (size_t i = kPriceDiffHeaderFields; i + kPriceDiffGroupFields <= fields.size(); i += kPriceDiffGroupFields) {
        const double threshold = classicAtof(fields[i]);
        const double step = classicAtof(fields[i + 1]);
        // "nan" and "inf" read as numbers; a NaN key would break the table's ordering.
        if (!std::isfinite(threshold) || !std::isfinite(step)) continue;
        table.insert(std::make_pair(threshold, step));
    }
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (dataCenter) dataCenter->setPriceDiff(kFuturePriceDiffType, table, false);
}

}  // namespace qnservice
