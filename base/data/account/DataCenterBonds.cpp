// Bond tables, HS accounts, code mapping and the market-kind tests of the data center.
//
// These operations are not served yet: the setters keep nothing and the getters answer empty (no record, 0,
// false, an empty text or table). The members and locks behind them are declared in DataCenter.h.
// hasIBStockFuture is complete: no instrument is an inter-bank stock future.

#include "account/DataCenter.h"

namespace qnservice {

// ---- Bond information of the instrument centre -------------------------------------------------------------------

void DataCenter::setConvertibleExpiresInfos(const ConvertibleExpiresMap& /*infos*/) {}

boost::shared_ptr<CConvertibleExpires> DataCenter::getConvertibleExpiresInfo(const std::string& /*code*/)
{
    return boost::shared_ptr<CConvertibleExpires>();
}

IDataCenter::ConvertibleExpiresMap DataCenter::getConvertibleExpiresInfos()
{
    return ConvertibleExpiresMap();
}

void DataCenter::setCBondInfos(const CBondInfoMap& /*infos*/) {}

boost::shared_ptr<CBondInfo> DataCenter::getCBondInfo(const std::string& /*market*/, const std::string& /*code*/)
{
    return boost::shared_ptr<CBondInfo>();
}

IDataCenter::CBondInfoMap DataCenter::getCBondInfos()
{
    return CBondInfoMap();
}

std::map<std::string, std::vector<std::string>> DataCenter::getCBondSameIssuer(const std::string& /*code*/)
{
    return std::map<std::string, std::vector<std::string>>();
}

void DataCenter::setBondInterestPayInfos(const BondInterestPayMap& /*infos*/) {}

boost::shared_ptr<CBondInterestPayInfo> DataCenter::getBondInterestPayInfo(const std::string& /*market*/,
                                                                           const std::string& /*code*/)
{
    return boost::shared_ptr<CBondInterestPayInfo>();
}

IDataCenter::BondInterestPayMap DataCenter::getBondInterestPayInfos()
{
    return BondInterestPayMap();
}

// ---- Bond valuations ---------------------------------------------------------------------------------------------

void DataCenter::updateBondValuationData(const std::vector<boost::shared_ptr<IData>>& /*records*/) {}

double DataCenter::getBondValuationPriceByType(const std::string& /*market*/, const std::string& /*code*/,
                                               int /*priceType*/)
{
    return 0.0;
}

// ---- Bond trade infos --------------------------------------------------------------------------------------------

void DataCenter::setBondTradeInfos(const std::string& /*market*/,
                                   const std::vector<boost::shared_ptr<CBondTradeInfo>>& /*infos*/)
{
}

boost::shared_ptr<CBondTradeInfo> DataCenter::getBondTradeInfo(const std::string& /*market*/,
                                                               const std::string& /*code*/, int /*tradeType*/,
                                                               bool /*create*/)
{
    return boost::shared_ptr<CBondTradeInfo>();
}

IDataCenter::BondTradeInfoTable DataCenter::getBondInfos()
{
    return BondTradeInfoTable();
}

// ---- Bond levels and rating categories ---------------------------------------------------------------------------

void DataCenter::setBondLevelInfos(const BondLevelTable& /*levels*/) {}

void DataCenter::getBondLevelInfos(const std::string& /*code*/, std::string& /*firstLevel*/,
                                   std::string& /*secondLevel*/)
{
}

IDataCenter::BondLevelTable DataCenter::getBondLevelInfos()
{
    return BondLevelTable();
}

std::string DataCenter::getBondGuaranteeInfo(const std::string& /*code*/)
{
    return std::string();
}

int DataCenter::getBondIssuingMethodInfo(const std::string& /*code*/)
{
    return 0;
}

void DataCenter::setBondLevelCategoryInfos(const std::map<int, std::string>& /*names*/) {}

std::string DataCenter::getBondLevelCategoryNameById(int /*id*/)
{
    return std::string();
}

void DataCenter::setIssureRatingCategoryInfos(const std::map<int, std::string>& /*names*/) {}

std::string DataCenter::getIssureRatingCategoryNameById(int /*id*/)
{
    return std::string();
}

void DataCenter::setGuarantorRatingCategoryInfos(const std::map<int, std::string>& /*names*/) {}

std::string DataCenter::getGuarantorRatingCategoryNameById(int /*id*/)
{
    return std::string();
}

// ---- HS accounts -------------------------------------------------------------------------------------------------

void DataCenter::updateHSSecuToAccKey(const std::map<uint64_t, std::string>& /*accountKeys*/) {}

std::string DataCenter::getAcckeyByHsSecu(uint64_t /*secuAccountId*/)
{
    return std::string();
}

void DataCenter::updateMapHsAccountInfo(uint64_t /*key*/, const boost::shared_ptr<CHsAccountInfo>& /*info*/) {}

boost::shared_ptr<CHsAccountInfo> DataCenter::getHsAccountInfo(const boost::shared_ptr<CAccountInfo>& /*account*/)
{
    return boost::shared_ptr<CHsAccountInfo>();
}

// ---- Code mapping and configuration ------------------------------------------------------------------------------

void DataCenter::setCodeMapping() {}

std::string DataCenter::getNewCodeFromCodeMapping(const std::string& /*code*/)
{
    return std::string();
}

std::map<std::string, std::string> DataCenter::getOldCodeMapping()
{
    return std::map<std::string, std::string>();
}

int DataCenter::getTechStockDate()
{
    return 0;
}

// ---- Market kinds of the instrument centre -----------------------------------------------------------------------

bool DataCenter::hasStock(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasFuture(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasGold(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasOption(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasFutureOption(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasNeeq(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasHkstock(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasSkstock(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasOuterFuture(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasOuterStock(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasCode(const std::string& /*code*/)
{
    return false;
}

bool DataCenter::hasIBStockFuture(const std::string& /*code*/)
{
    return false;
}

}  // namespace qnservice
