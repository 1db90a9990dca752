#include "helper/DataHelper.h"

#include "account/CAccountData.h"
#include "config/ConfigCollector.h"
#include "record/NumberHelper.h"
#include "records/Records.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

// Interest-bearing bond: bit 24 of the instrument's PositionMainContract.
constexpr int kInterestBearingBit = 0x1000000;
// Stock buy and sell operations of the configured minimum trading units.
constexpr int kStockBuyOperation = 18;
constexpr int kStockSellOperation = 19;

bool isRepoCodeOf(const std::string& market, const std::string& code)
{
    return (isShanghaiMarket(market) && isShanghaiGovernmentLoanRepurchaseImpawn(code)) ||
           (isShenzhenMarket(market) && isShenzhenGovernmentLoanRepurchase(code));
}

bool isConvertibleOfAnyKind(const std::string& market, const std::string& code)
{
    return isShanghaiConvertibleBond(market, code) || isShenzhenConvertibleBond(market, code) ||
           isDirectionalConvertibleBond(market, code);
}

bool bearsInterest(const CInstrumentDetail& instrument)
{
    return (instrument.PositionMainContract & kInterestBearingBit) != 0;
}

}  // namespace

std::string getStandBandCode(const std::string& market, int platformId)
{
    const bool shanghai = isShanghaiMarket(market);
    const bool shenzhen = isShenzhenMarket(market);
    if (!DataHelper::isSPXIpwanPos(platformId)) {
        if (shanghai) return "888880";
        if (shenzhen) return platformId == 10019 || platformId == 11019 ? "900000" : "131990";
        return std::string();
    }
    // These SPX counters book pledges under the exchange's own standard-bond codes.
    if (platformId == 10010 || platformId == 11010 || platformId == 10017 || platformId == 11017) {
        if (shanghai) return "888880";
        if (shenzhen) return "131990";
        return std::string();
    }
    if (shanghai) return "SHRQ88";
    if (shenzhen) return "SZRQ88";
    return std::string();
}

std::string getGovernmentLoanRepurchasePositionCode(const std::string& market, const std::string& code,
                                                    int platformId)
{
    return isRepoCodeOf(market, code) ? getStandBandCode(market, platformId) : code;
}

std::string getGovernmentLoanRepurchasePositionName(const std::string& market, const std::string& code,
                                                    int platformId)
{
    if (isShanghaiMarket(market) && isShanghaiGovernmentLoanRepurchaseImpawn(code)) {
        return "新标准券";
    }
    if (isShenzhenMarket(market) && isShenzhenGovernmentLoanRepurchase(code)) {
        return DataHelper::isSPXIpwanPos(platformId) ? "国标准券" : "标准券";
    }
    return std::string();
}

std::string DataHelper::getPledgeLoanRepurchaseImpawnCode(const std::string& market, int platformId)
{
    return getStandBandCode(market, platformId);
}

std::string DataHelper::getAgreementRepurchaseCode(const std::string& market, int days)
{
    struct CTerm {
        int lastDay;
        const char* sh;
        const char* sz;
    };
    static const CTerm terms[] = {
        {1, "206001", "131981"},   {7, "206007", "131982"},   {14, "206014", "131983"},
        {21, "206021", "131984"},  {30, "206030", "131985"},  {90, "206090", "131986"},
        {180, "206180", "131987"}, {270, "206270", "131988"}, {365, "206365", "131989"},
    };
    const bool sh = market == "SH";
    if ((!sh && market != "SZ") || days < 1) {
        return std::string();
    }
    for (const CTerm& term : terms) {
        if (days <= term.lastDay) {
            return sh ? term.sh : term.sz;
        }
    }
    return std::string();
}

std::string DataHelper::getPledgeCode(const std::string& market, const std::string& code,
                                      boost::shared_ptr<CAccountData> account)
{
    if (market == "SZ") {
        return code;
    }
    return account && account->pledgeCodeFunc ? account->pledgeCodeFunc(market, code) : std::string();
}

std::string DataHelper::getCodeByPledgeCode(const std::string& market, const std::string& pledgeCode,
                                            boost::shared_ptr<CAccountData> account)
{
    if (market == "SZ" || (market == "SH" && ConfigCollector::instance()->useNewShangHaiLoanRules())) {
        return pledgeCode;
    }
    return account && account->codeByPledgeCodeFunc ? account->codeByPledgeCodeFunc(market, pledgeCode)
                                                    : std::string();
}

std::string DataHelper::getPledgeOrderPosCode(const std::string& market, const std::string& code,
                                              boost::shared_ptr<CAccountData> account, EOffset_Flag_Type offset)
{
    if (!account) {
        return std::string();
    }
    // Offset 'B' (pledge out, "质押出库") is booked against the standard-bond position.
    if (offset == EOffset_Flag_Type('B')) {
        return getPledgeLoanRepurchaseImpawnCode(market, 0);
    }
    return getCodeByPledgeCode(market, code, account);
}

bool DataHelper::needInterest(const std::string& market, const std::string& code)
{
    if (!isLoan(market, code, 0)) {
        return false;
    }
    if (!ConfigCollector::instance()->useNewBondRules(market)) {
        return !isConvertibleOfAnyKind(market, code);
    }
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CInstrumentDetail> instrument =
        dataCenter ? dataCenter->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
    return instrument && bearsInterest(*instrument);
}

double DataHelper::getInterest(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    return instrument && bearsInterest(*instrument) ? instrument->AmountInterest : 0.0;
}

double DataHelper::getInterestNewBond(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument || !ConfigCollector::instance()->useNewBondRules(instrument->ExchangeID)) {
        return 0.0;
    }
    return getInterest(instrument);
}

bool DataHelper::isLoanNoInterest(const std::string& market, const std::string& code, uint64_t secu)
{
    if (secuClass(secu) == 4 || isLoan(market, code, 0)) {
        return !isConvertibleOfAnyKind(market, code);
    }
    return false;
}

bool DataHelper::isDelistingFinishing(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    return instrument && (genSecu(instrument) & SECU_DELISTING_BIT) != 0;
}

int DataHelper::getTradeUnit(const std::string& market, const std::string& code,
                             const boost::shared_ptr<CStkExchangeRateLimit>& rates, bool buy,
                             EBondTradeType bondTradeType)
{
    int unit = 1;
    if (rates && rates->m_nUnitFactor >= 1 && rates->m_nUnitFactor <= 2147483646) {
        unit = rates->m_nUnitFactor;
    }
    if (!isNewRulesBond(market, code, EOperationType(-1), EBondTradeType(1)) || bondTradeType == 0) {
        return unit;
    }
    if (!buy && !isLoanRepurchaseImpawn(market, code)) {
        return unit;
    }
    return qnservice::getTradeMinUnit(market, code, buy ? kStockBuyOperation : kStockSellOperation,
                                      boost::shared_ptr<CInstrumentDetail>());
}

int DataHelper::getTradeUnitNewBond(const std::string& market, const std::string& code, EOperationType operation)
{
    const int bondTradeType = getBondTradeType(static_cast<int>(operation));
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CBondTradeInfo> info =
        dataCenter ? dataCenter->getBondTradeInfo(market, code, bondTradeType, true)
                   : boost::shared_ptr<CBondTradeInfo>();
    return info ? info->tradeUnit : 1;
}

}  // namespace qnservice
