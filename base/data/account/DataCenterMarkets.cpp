// Markets, trade days, exchange statuses and k-line tables of the data center.
//
// These tables are not served yet: the setters keep nothing and the getters answer empty (no record, 0, -1,
// false, an empty text or table). The members and locks behind them are declared in DataCenter.h.

#include "account/DataCenter.h"

namespace qnservice {

// ---- Trade dates -------------------------------------------------------------------------------------------------

void DataCenter::setTradeDates(const std::map<std::string, std::vector<int64_t>>& /*dates*/) {}

void DataCenter::setTradeDates(const std::string& /*market*/, std::vector<int64_t>& /*dates*/) {}

std::vector<int> DataCenter::getTradeDates(const std::string& /*market*/)
{
    return std::vector<int>();
}

int DataCenter::getLastTradeDate(const std::string& /*market*/)
{
    return -1;
}

// ---- Exchanges and trade days ------------------------------------------------------------------------------------

void DataCenter::setExchanges(const std::vector<boost::shared_ptr<CExchangeDetail>>& /*exchanges*/) {}

boost::shared_ptr<CExchangeDetail> DataCenter::getExchange(const std::string& /*market*/)
{
    return boost::shared_ptr<CExchangeDetail>();
}

IDataCenter::ExchangeMap DataCenter::getMapExchange()
{
    return ExchangeMap();
}

void DataCenter::getMarketAndTradeDay(std::vector<std::string>& /*markets*/, std::vector<std::string>& /*tradeDays*/)
{
}

void DataCenter::setMaxTradeDay(const std::string& /*market*/, const std::string& /*tradeDay*/) {}

std::string DataCenter::getMaxTradeDay()
{
    return std::string();
}

std::string DataCenter::getStockTradeDay()
{
    return std::string();
}

std::string DataCenter::getMarketTradeDay(const std::string& /*market*/)
{
    return std::string();
}

std::string DataCenter::getStockOptionTradeDay()
{
    return std::string();
}

std::string DataCenter::getGgtTradeDay(const std::string& /*market*/)
{
    return std::string();
}

std::string DataCenter::getOsbTradeDay(const std::string& /*market*/)
{
    return std::string();
}

// ---- Market statuses and times -----------------------------------------------------------------------------------

void DataCenter::setMarketStatus(const std::string& /*market*/, int /*status*/) {}

int DataCenter::getMarketStatus(const std::string& /*market*/)
{
    return 0;
}

void DataCenter::setMarketTime(const std::map<std::string, int64_t>& /*times*/) {}

int64_t DataCenter::getMarketTime(const std::string& /*market*/)
{
    return 0;
}

// ---- Exchange statuses -------------------------------------------------------------------------------------------

void DataCenter::updateExchangeStatus(boost::shared_ptr<CExchangeStatus> /*status*/) {}

bool DataCenter::isAnyMarketTrading()
{
    return false;
}

bool DataCenter::isMarketTrading(const std::string& /*market*/)
{
    return false;
}

bool DataCenter::isMarketAuctionTrading(const std::string& /*market*/, const std::string& /*product*/,
                                        const std::string& /*code*/)
{
    return false;
}

// ---- K-lines -----------------------------------------------------------------------------------------------------

void DataCenter::setKLineDatas(const KLineTable& /*klines*/) {}

IDataCenter::KLineMap DataCenter::getKLineDatas(const std::string& /*market*/, const std::string& /*code*/)
{
    return KLineMap();
}

void DataCenter::setKLineDatasStatus(EKpKlineDataStatus /*status*/) {}

EKpKlineDataStatus DataCenter::getKLineDatasStatus()
{
    return EKpKlineDataStatus();
}

void DataCenter::setKLineDatas(const KLineStatTable& /*stats*/) {}

void DataCenter::getKLineDatas(const std::string& /*market*/, const std::string& /*code*/, KLineStatMap& /*stats*/) {}

EKpKlineDataStatus DataCenter::getKLineStatStatus()
{
    return EKpKlineDataStatus();
}

}  // namespace qnservice
