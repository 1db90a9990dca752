#include "market/QuoteServerRequest.h"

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

}  // namespace qnservice
