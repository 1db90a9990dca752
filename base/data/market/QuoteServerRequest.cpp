#include "market/QuoteServerRequest.h"

#include <limits>

#include "utils/DateTime.h"

namespace qnservice {

bson::BSONObj CQuoteServerRequest::calendarRequest(const std::string& market, int count)
{
    bson::BSONObjBuilder builder;
    builder.append("traderDate", 0);
    builder.append("market", market);
    builder.append("stock", kCalendarStock);
    builder.append("metaId", kTradeCalendarTable);
    builder.append("period", kDayPeriodMs);
    builder.append("startTime", kCalendarStartMs);
    builder.append("timeTag", kLatestTimeTagMs);
    builder.append("count", count);
    return builder.obj();
}

void CQuoteServerRequest::appendTableFields(bson::BSONObjBuilder& builder, const std::string& market, int metaId,
                                      long long timeTag)
{
    builder.append("market", market);
    builder.append("stock", kWholeMarketStock);
    builder.append("metaId", metaId);
    builder.append("period", kDayPeriodMs);
    builder.append("timeTag", timeTag);
    builder.append("compress", true);
}

bson::BSONObj CQuoteServerRequest::tableRequest(const std::string& market, int metaId, long long timeTag)
{
    bson::BSONObjBuilder builder;
    appendTableFields(builder, market, metaId, timeTag);
    return builder.obj();
}

bson::BSONObj CQuoteServerRequest::optionStrategyRequest(const std::string& market)
{
    bson::BSONObjBuilder builder;
    builder.append("platform_id", kOptionStrategyPlatformId);
    appendTableFields(builder, market, kOptionStrategyTable, kLatestTimeTagMs);
    return builder.obj();
}

bson::BSONObj CQuoteServerRequest::industryRequest(long long timeTag)
{
    bson::BSONObjBuilder builder;
    builder.append("platform_id", kIndustryPlatformId);
    builder.append("timeTag", timeTag);
    builder.append("metaId", kIndustryTable);
    builder.append("compress", false);
    builder.append("period", kDayPeriodMs);
    builder.append("market", "SH");
    builder.append("stock", kWholeMarketStock);
    return builder.obj();
}

bson::BSONObj CQuoteServerRequest::klineRequest(const std::set<std::string>& markets, long long nowSeconds, int days,
                                                bool compressed)
{
    constexpr long long kDaySeconds = kDayPeriodMs / 1000;
    const long long start = nowSeconds - (static_cast<long long>(days) + 1) * kDaySeconds;
    bson::BSONObjBuilder builder;
    builder.append("requestId", 1);
    builder.append("metaId", kKLineTable);
    builder.append("count", std::to_string(std::numeric_limits<int>::max()));
    builder.append("period", kDayPeriodMs);
    builder.append("startTime", std::to_string(utils::secondsToDate(start)));
    builder.append("endTime", std::to_string(utils::secondsToDate(nowSeconds - kDaySeconds)));
    if (compressed) {
        builder.append("T", 2);
        builder.append("compress", true);
    }
    bson::BSONObjBuilder codes(builder.subobjStart("codeparam"));
    for (const std::string& market : markets) {
        codes.append(market, BSON_ARRAY(kWholeMarketStock));
    }
    codes.done();
    return builder.obj();
}

}  // namespace qnservice
