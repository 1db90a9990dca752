// Instruments, prices, price steps, option-combination strategies, LMT statuses and exchange rates of the data
// center.
//
// These operations are not served yet: the setters keep nothing and the getters answer empty (no record, 0,
// false, an empty text or table). The members and locks behind them are declared in DataCenter.h. The two
// historical-instrument operations are complete: the data center keeps no historical instruments.

#include "account/DataCenter.h"

namespace qnservice {

// ---- Instruments of the instrument centre ------------------------------------------------------------------------

void DataCenter::setInstrumentDetail(const std::vector<std::string>& /*markets*/,
                                     const InstrumentList& /*instruments*/)
{
}

void DataCenter::updateInstruments(const InstrumentList& /*instruments*/) {}

IDataCenter::InstrumentMap DataCenter::getInstruments()
{
    return InstrumentMap();
}

IDataCenter::InstrumentList DataCenter::getTraderTypeInstruments(EKpTraderType /*traderType*/)
{
    return InstrumentList();
}

IDataCenter::InstrumentList DataCenter::getInstrumentsByFilter(const std::list<uint64_t>& /*filter*/)
{
    return InstrumentList();
}

IDataCenter::InstrumentMap DataCenter::getExchangeInstruments(const std::string& /*market*/)
{
    return InstrumentMap();
}

IDataCenter::InstrumentMap DataCenter::getFutureMainContractInstruments(const std::string& /*market*/)
{
    return InstrumentMap();
}

IDataCenter::InstrumentList DataCenter::getProductInstruments(const std::string& /*productId*/)
{
    return InstrumentList();
}

IDataCenter::InstrumentPtr DataCenter::getYSWPInstrument(const std::string& /*code*/)
{
    return InstrumentPtr();
}

IDataCenter::InstrumentPtr DataCenter::getInstrument(const std::string& /*code*/)
{
    return InstrumentPtr();
}

IDataCenter::InstrumentPtr DataCenter::getInstrument(const std::string& /*market*/, const std::string& /*code*/)
{
    return InstrumentPtr();
}

boost::shared_ptr<CPriceData> DataCenter::getPrice(int /*platformId*/, const std::string& /*market*/,
                                                   const std::string& /*code*/)
{
    return boost::shared_ptr<CPriceData>();
}

// ---- Historical and inter-bank instruments -----------------------------------------------------------------------

void DataCenter::setHistoricalInstrumentDetail(InstrumentList /*instruments*/, const std::string& /*date*/,
                                               const std::string& /*market*/)
{
}

IDataCenter::InstrumentPtr DataCenter::getHistoricalInstrument(const std::string& /*date*/,
                                                               const std::string& /*market*/,
                                                               const std::string& /*code*/)
{
    return InstrumentPtr();
}

IDataCenter::InstrumentMap DataCenter::getIBankInstrument()
{
    return InstrumentMap();
}

IDataCenter::InstrumentPtr DataCenter::getIBankInstrumentByKey(std::string /*key*/)
{
    return InstrumentPtr();
}

// ---- Price steps -------------------------------------------------------------------------------------------------

void DataCenter::setPriceDiff(int /*type*/, const PriceDiffTable& /*table*/, bool /*overwrite*/) {}

double DataCenter::getPriceDiff(int /*type*/, double /*price*/)
{
    return 0.0;
}

double DataCenter::getPriceDiff(const std::string& /*market*/, const std::string& /*code*/, double /*price*/)
{
    return 0.0;
}

IDataCenter::PriceDiffTable DataCenter::getMapPriceDiff(int /*type*/)
{
    return PriceDiffTable();
}

void DataCenter::setOutterPriceDiff(int /*type*/, const PriceDiffTable& /*table*/, bool /*overwrite*/) {}

double DataCenter::getOutterPriceDiff(int /*type*/, double /*price*/)
{
    return 0.0;
}

double DataCenter::getOutterPriceDiff(const std::string& /*market*/, const std::string& /*code*/, double /*price*/)
{
    return 0.0;
}

IDataCenter::PriceDiffTable DataCenter::getOutterMapPriceDiff(int /*type*/)
{
    return PriceDiffTable();
}

// ---- Option-combination strategies -------------------------------------------------------------------------------

IDataCenter::OptionCombStrategyMap DataCenter::getOptionCombStrategies()
{
    return OptionCombStrategyMap();
}

boost::shared_ptr<COptionCombStrategy> DataCenter::getOptionCombStrategy(const std::string& /*key*/)
{
    return boost::shared_ptr<COptionCombStrategy>();
}

boost::shared_ptr<COptionCombStrategy> DataCenter::getOptionCombStrategy(EPriceType /*priceType*/,
                                                                         const std::string& /*first*/,
                                                                         const std::string& /*second*/)
{
    return boost::shared_ptr<COptionCombStrategy>();
}

void DataCenter::setOptionCombStrategy(const boost::shared_ptr<COptionCombStrategy>& /*strategy*/) {}

void DataCenter::setOptionCombStrategies(const std::vector<boost::shared_ptr<COptionCombStrategy>>& /*strategies*/)
{
}

// ---- LMT stock statuses ------------------------------------------------------------------------------------------

void DataCenter::setLMTStockStatusInfos(const LMTStatusInfoList& /*infos*/) {}

IDataCenter::LMTStatusInfoList DataCenter::getLMTStockStatusInfos(const std::string& /*key*/)
{
    return LMTStatusInfoList();
}

// ---- Exchange rates ----------------------------------------------------------------------------------------------

void DataCenter::setExchangeRateInfos(const ExchangeRateMap& /*rates*/) {}

void DataCenter::setExchangeRateInfosFromMoneyType(const ExchangeRateMap& /*rates*/) {}

void DataCenter::setExchangeRateInfo(const std::string& /*accountKey*/,
                                     const boost::shared_ptr<CExchangeRateInfo>& /*rate*/)
{
}

boost::shared_ptr<CExchangeRateInfo> DataCenter::getExchangeRateInfo(const std::string& /*accountKey*/)
{
    return boost::shared_ptr<CExchangeRateInfo>();
}

bool DataCenter::getExchangeRateInfo(const std::string& /*market*/, boost::shared_ptr<CExchangeRateInfo>& /*rate*/)
{
    return false;
}

bool DataCenter::getExchangeRateInfoByCurrency(const std::string& /*currency*/,
                                               boost::shared_ptr<CExchangeRateInfo>& /*rate*/)
{
    return false;
}

void DataCenter::setHKExchangeRate(const double& /*rate*/) {}

double DataCenter::getHKExchangeRate()
{
    return 0.0;
}

// ---- Currency names ----------------------------------------------------------------------------------------------

std::string DataCenter::getCurrenCyName(const std::string& /*currency*/, double /*unit*/)
{
    return std::string();
}

}  // namespace qnservice
