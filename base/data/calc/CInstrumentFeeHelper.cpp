#include "calc/CInstrumentFeeHelper.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "account/CAccountData.h"
#include "account/FutureExchangeNames.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/COrderDetailHelper.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/FutureMarketCode.h"
#include "record/NumberHelper.h"
#include "record/TradeEnums.h"
#include "records/MarketRecords.h"
#include "records/RecordKey.h"
#include "tessor/KeySplitter.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Outer-market stocks pay a per-share commission with a floor and a cap instead of the account's rates.
const char* const kOuterStockProductClass = "STK";
const double kOuterStockCommissionPerShare = 0.005;
const double kOuterStockCommissionCapRatio = 0.005;
const double kOuterStockMinCommission = 1.0;

bool isHongKongConnect(int brokerType)
{
    return brokerType == BROKER_TYPE_HGT || brokerType == BROKER_TYPE_SGT;
}

bool isOuterStock(int brokerType, const CInstrumentDetail& instrument)
{
    return brokerType == BROKER_TYPE_OUTER_STOCK && instrument.ProductClass == kOuterStockProductClass;
}

// The fee record belongs to an account and its instrument is a futures option.
bool isAccountFtOption(const CInstrumentFee& fee)
{
    return fee.m_accountInfo && fee.m_instrumentDetail
        && CFtOptionDataHelper::isFtOptionInstrument(fee.m_instrumentDetail->ExchangeID,
                                                     fee.m_instrumentDetail->InstrumentID);
}

// The fee record's margin rates of the hedge flag, where the record keeps them; null when it has none. The margin
// of every holding reads them: a pointer to the record's own, not a copy of it.
const boost::shared_ptr<CMarginRateDetail>* marginRateOf(const CInstrumentFee& fee, int hedgeFlag)
{
    // In 64 bits: a hedge flag far below '1' must not overflow the subtraction.
    const int64_t index = static_cast<int64_t>(hedgeFlag) - '1';
    if (index < 0 || static_cast<uint64_t>(index) >= fee.m_vecMarginRates.size()) {
        return nullptr;
    }
    return &fee.m_vecMarginRates[static_cast<size_t>(index)];
}

int brokerTypeOf(const CInstrumentFee& fee)
{
    return fee.m_accountInfo ? fee.m_accountInfo->m_nBrokerType : 0;
}

// A rate and the name of its field, for the line that says which rate was missing.
struct CNamedRate {
    double value = DBL_MAX;
    const char* name = "";
};

// Said when a function answers false for an unset rate, which gives the caller nothing else to tell why: at INFO
// once per function, rate and instrument (a fee record lacking a rate is asked again at every order), DEBUG after.
void logUnsetRate(const char* function, const CNamedRate& rate, const boost::shared_ptr<CInstrumentFee>& fee)
{
    // Never destroyed: a fee may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const CInstrumentDetail* const instrument = fee ? fee->m_instrumentDetail.get() : nullptr;
    const std::string market = instrument ? instrument->ExchangeID : std::string();
    const std::string code = instrument ? instrument->InstrumentID : std::string();
    QN_LOG_PF(said->onceLevel(joinKeyParts({function, rate.name, market, code}), "CInstrumentFeeHelper :",
                              "unset rates"),
              "CInstrumentFeeHelper::%s : %s unset (%g), instrumentID = %s", function, rate.name, rate.value,
              code.c_str());
}

// A fee record without the part a calculation reads (a stock fee record asked for a futures commission has no
// m_commissionRate) answers false like an unset rate; said once per function, part and instrument.
// `asked` tells apart the askings of one part that differ (the hedge flag of the margin rates).
void noteMissingPart(const char* function, const char* part, const CInstrumentFee& fee,
                     const std::string& asked = std::string())
{
    // Never destroyed: a fee may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const CInstrumentDetail* const instrument = fee.m_instrumentDetail.get();
    const std::string market = instrument ? instrument->ExchangeID : std::string();
    const std::string code = instrument ? instrument->InstrumentID : std::string();
    QN_LOG_FMT(said->onceLevel(joinKeyParts({function, part, market, code, asked}), "CInstrumentFeeHelper :",
                               "fee parts"),
               "CInstrumentFeeHelper::{0} : the fee record of [{1}.{2}] has no {3}: false (file it on the record)",
               function, market, code, part);
}

// A flag passed as a number (0, 1, 2) rather than a flag character ('0', '1', ...) answers a plausible figure: the
// short rates for a direction, no rates for a hedge flag. Said once per function, flag and value; `what` is the
// text after "<flag> <value> ".
void noteFlagAsNumber(const char* function, const char* flag, int value, const char* what)
{
    // Never destroyed: a fee may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({function, flag, std::to_string(value)}), "CInstrumentFeeHelper :",
                               "flags given as numbers"),
               "CInstrumentFeeHelper::{0} : {1} {2} {3}", function, flag, value, what);
}

void noteDirection(const char* function, int direction)
{
    if (direction != ENTRUST_BUY && direction != ENTRUST_SELL) {
        noteFlagAsNumber(function, "direction", direction,
                         "is neither '0' (48, long) nor '1' (49, short): priced at the short rates");
    }
}

// The missing-rates line names the rates; this one names the cause.
void noteHedgeFlagNumber(const char* function, int hedgeFlag)
{
    if (hedgeFlag < '0') {
        noteFlagAsNumber(function, "hedge flag", hedgeFlag,
                         "is a number, not a flag character ('1' (49) speculation, '2' arbitrage, '3' hedging): no "
                         "margin rates read");
    }
}

// A contract multiple of 0 (the record's default: an instrument filed without it) makes the part by money 0 while
// the call answers true. Said once per function and instrument; a set multiple costs one comparison.
void noteNoMultiple(const char* function, const CInstrumentDetail& instrument, double byMoney)
{
    if (instrument.VolumeMultiple != 0 || absWithin(byMoney)) {
        return;
    }
    // Never destroyed: a fee may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({function, instrument.ExchangeID, instrument.InstrumentID}),
                               "CInstrumentFeeHelper :", "instruments"),
               "CInstrumentFeeHelper::{0} : instrument {1}.{2} has VolumeMultiple 0 (the record default): the part "
               "by money is 0; set the contract multiple on the instrument",
               function, instrument.ExchangeID, instrument.InstrumentID);
}

// The option market of a futures exchange asked by its code or name ("IF" or "CFFEX": "IFO"); empty otherwise.
std::string optionMarketOf(const std::string& market)
{
    static const std::pair<const char*, const char*> kExchanges[] = {
        {"SF", "SHFE"}, {"ZF", "CZCE"}, {"DF", "DCE"}, {"IF", "CFFEX"}, {"GF", "GFEX"}};
    for (const auto& exchange : kExchanges) {
        if (market == exchange.first || market == exchange.second) {
            return std::string(exchange.first) + "O";
        }
    }
    return std::string();
}

// A record filed under a contract's product code ("IF" for IF2612) is found by no contract: the centre keys by
// code alone. Said once per account, market and code, only when such a record is there.
[[gnu::cold, gnu::noinline]] void noteProductFee(IFeeCenter& feeCenter, const boost::shared_ptr<CAccountInfo>& account,
                                                 const std::string& market, const std::string& code)
{
    std::size_t letters = 0;
    while (letters < code.size() && std::isalpha(static_cast<unsigned char>(code[letters]))) {
        ++letters;
    }
    if (letters == 0 || letters == code.size() || !std::isdigit(static_cast<unsigned char>(code[letters]))) {
        return;
    }
    const std::string product = code.substr(0, letters);
    if (!feeCenter.getInstrumentFee(account, market, product)) {
        return;
    }
    static CLogOnceKeys* const said = new CLogOnceKeys(1024);
    const std::string accountKey = account ? account->getKey() : std::string();
    QN_LOG_FMT(said->onceLevel(joinKeyParts({accountKey, market, code}), "CInstrumentFeeHelper :",
                               "product fee records"),
               "CInstrumentFeeHelper : no fee record of account {0} for [{1}.{2}], while one is filed for the "
               "product code [{1}.{3}]: fee records are found by contract code only; file one per contract",
               accountKey, market, code, product);
}

// The account's fee record of (market, code). A futures record filed under the other spelling of the market (the
// code "SF" for the name "SHFE", or the other way round), or an option's filed under the option market ("IFO")
// while asked by the exchange, is not found: an empty answer that looks like a missing record. Says so once per
// account, market and code.
boost::shared_ptr<CInstrumentFee> accountFeeOf(IFeeCenter& feeCenter, const boost::shared_ptr<CAccountInfo>& account,
                                               const std::string& market, const std::string& code)
{
    boost::shared_ptr<CInstrumentFee> fee = feeCenter.getInstrumentFee(account, market, code);
    if (fee) {
        return fee;
    }
    // An option market's other spelling is its exchange name ("DFO": "DCE"); its futures code ("DF") is the code
    // of that name.
    std::string other;
    for (const std::string& candidate :
         {otherFuturesSpelling(market), optionMarketOf(market), toFutureMarketCode(normalizeFutureMarket(market))}) {
        if (!candidate.empty() && candidate != market && feeCenter.getInstrumentFee(account, candidate, code)) {
            other = candidate;
            break;
        }
    }
    if (other.empty()) {
        noteProductFee(feeCenter, account, market, code);
        return fee;
    }
    // Never destroyed: a fee may be looked up from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const std::string accountKey = account ? account->getKey() : std::string();
    QN_LOG_FMT(said->onceLevel(joinKeyParts({accountKey, market, code}), "CInstrumentFeeHelper :", "fee records"),
               "CInstrumentFeeHelper : no fee record of account {0} for [{1}.{2}], while [{3}.{2}] is filed: ask by "
               "the market the fee records carry",
               accountKey, market, code, other);
    return fee;
}

// Neither unset (DBL_MAX) nor non-finite.
inline bool isUsableRateValue(double rate)
{
    return rate != DBL_MAX && std::isfinite(rate);
}

// False, after the line above, for an unset (DBL_MAX) or non-finite rate.
bool isUsableRate(const char* function, const CNamedRate& rate, const boost::shared_ptr<CInstrumentFee>& fee)
{
    if (isUsableRateValue(rate.value)) {
        return true;
    }
    logUnsetRate(function, rate, fee);
    return false;
}

// A close of yesterday's holdings is charged at the close rates; close-yesterday rates filed on the record, and
// unlike them, are read by no flag. Said once per instrument, so a host that filed them learns they are not used.
void noteUnreadCloseYesterdayRates(const CCommissionRateDetail& rates, const CInstrumentDetail& instrument)
{
    const bool filed = isUsableRateValue(rates.m_dCloseYesterdayRateByMoney) ||
                       isUsableRateValue(rates.m_dCloseYesterdayRateByVolume);
    if (!filed || (rates.m_dCloseYesterdayRateByMoney == rates.m_dCloseRateByMoney &&
                   rates.m_dCloseYesterdayRateByVolume == rates.m_dCloseRateByVolume)) {
        return;
    }
    // Never destroyed: a fee may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({instrument.ExchangeID, instrument.InstrumentID}),
                               "CInstrumentFeeHelper :", "close-yesterday rates"),
               "CInstrumentFeeHelper::calcCommission : offset '4' (close yesterday) of [{0}.{1}] is charged at the "
               "close rates (m_dCloseRateByMoney, m_dCloseRateByVolume); the record's close-yesterday rates "
               "(m_dCloseYesterdayRateByMoney {2}, m_dCloseYesterdayRateByVolume {3}) are read by no flag",
               instrument.ExchangeID, instrument.InstrumentID, rates.m_dCloseYesterdayRateByMoney,
               rates.m_dCloseYesterdayRateByVolume);
}

// The account's commission pair (by money, by volume) of an offset flag; false for an offset flag without one.
bool commissionRatesOf(const CCommissionRateDetail& rates, int offsetFlag, int brokerType, CNamedRate& byMoney,
                       CNamedRate& byVolume)
{
    switch (offsetFlag) {
    case OFFSET_FLAG_OPEN:
        byMoney = {rates.m_dOpenRateByMoney, "m_dOpenRateByMoney"};
        byVolume = {rates.m_dOpenRateByVolume, "m_dOpenRateByVolume"};
        return true;
    case OFFSET_FLAG_CLOSE:
    case OFFSET_FLAG_FORCE_CLOSE:
    case OFFSET_FLAG_CLOSE_YESTERDAY:
    case OFFSET_FLAG_FORCE_OFF:
    case OFFSET_FLAG_LOCAL_FORCE_CLOSE:
        byMoney = {rates.m_dCloseRateByMoney, "m_dCloseRateByMoney"};
        byVolume = {rates.m_dCloseRateByVolume, "m_dCloseRateByVolume"};
        return true;
    case OFFSET_FLAG_CLOSE_TODAY:
        byMoney = {rates.m_dCloseTodayRateByMoney, "m_dCloseTodayRateByMoney"};
        byVolume = {rates.m_dCloseTodayRateByVolume, "m_dCloseTodayRateByVolume"};
        return true;
    case OFFSET_FLAG_EXERCISE:
        // Only futures options are exercised.
        if (brokerType != BROKER_TYPE_FUTURE_OPTION) {
            return false;
        }
        byMoney = {rates.m_dExerciseRateByMoney, "m_dExerciseRateByMoney"};
        byVolume = {rates.m_dExerciseRateByVolume, "m_dExerciseRateByVolume"};
        return true;
    default:
        return false;
    }
}

// An offset flag that finds no rates answers false, like a missing rate, while the cause is elsewhere: an exercise
// ('D') on an account other than a futures-option one (the record may well carry exercise rates), or most often a
// small integer passed where the character code is meant (0 for '0'). Said once per instrument, flag and type.
void noteOffsetWithoutRates(const CInstrumentDetail& instrument, int offsetFlag, int brokerType)
{
    // Never destroyed: a fee may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const int level = said->onceLevel(joinKeyParts({instrument.ExchangeID, instrument.InstrumentID,
                                                    std::to_string(offsetFlag), std::to_string(brokerType)}),
                                      "CInstrumentFeeHelper : offset flags of", "instruments and flags");
    if (offsetFlag == OFFSET_FLAG_EXERCISE) {
        QN_LOG_FMT(level,
                   "CInstrumentFeeHelper::calcCommission : offset 'D' (exercise) of [{0}.{1}] is priced on "
                   "futures-option accounts (broker type 5) only, and the fee record's m_accountInfo is of broker "
                   "type {2}: false (calcExecFtOptionCommission prices it on any account)",
                   instrument.ExchangeID, instrument.InstrumentID, brokerType);
        return;
    }
    QN_LOG_FMT(level,
               "CInstrumentFeeHelper::calcCommission : offset flag {2} of [{0}.{1}] has no rates: false (the flags "
               "are character codes, '0' (48) open, '1' (49) close, '3' (51) close today, '4' (52) close "
               "yesterday, 'D' exercise: pass '0', not 0)",
               instrument.ExchangeID, instrument.InstrumentID, offsetFlag);
}

// Half a cent goes up.
double roundToCents(double amount)
{
    return static_cast<double>(roundHalfUp(amount * 100.0)) / 100.0;
}

// A %d argument of a log line: the value truncated, kept inside the int range.
int logInt(double value)
{
    if (!(value > -2147483648.0)) {
        return value < 0 ? INT32_MIN : 0;
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    return static_cast<int>(value);
}

double upStopPriceOf(const boost::shared_ptr<CInstrumentFee>& fee)
{
    return fee && fee->m_instrumentDetail ? fee->m_instrumentDetail->UpStopPrice : 0.0;
}

double preSettlementPriceOf(const boost::shared_ptr<CInstrumentFee>& fee)
{
    return fee && fee->m_instrumentDetail ? fee->m_instrumentDetail->PreSettlementPrice : 0.0;
}

}  // namespace

// ---- Keys --------------------------------------------------------------------------------------------------

std::string CInstrumentFeeHelper::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                         const std::string& code)
{
    std::ostringstream os;
    os << market << KEY_SPLITTER << code << KEY_SPLITTER;
    if (account) {
        account->toStream(os);
    }
    return os.str();
}

std::string CInstrumentFeeHelper::genKey(const std::string& accountKey, const std::string& market,
                                         const std::string& code)
{
    std::ostringstream os;
    os << market << KEY_SPLITTER << code << KEY_SPLITTER << accountKey;
    return os.str();
}

// ---- Margin rates ------------------------------------------------------------------------------------------

boost::shared_ptr<CMarginRateDetail> CInstrumentFeeHelper::getMarginRate(const boost::shared_ptr<CInstrumentFee>& fee,
                                                                         int hedgeFlag)
{
    const boost::shared_ptr<CMarginRateDetail>* const rates = fee ? marginRateOf(*fee, hedgeFlag) : nullptr;
    return rates ? *rates : boost::shared_ptr<CMarginRateDetail>();
}

bool CInstrumentFeeHelper::getMarginRateByMoney(const boost::shared_ptr<CInstrumentFee>& fee, int direction,
                                                int hedgeFlag, double& rate)
{
    const boost::shared_ptr<CMarginRateDetail> rates = getMarginRate(fee, hedgeFlag);
    if (!rates) {
        return false;
    }
    noteDirection("getMarginRateByMoney", direction);
    rate = direction == ENTRUST_BUY ? rates->m_dLongMarginRatioByMoney : rates->m_dShortMarginRatioByMoney;
    return true;
}

bool CInstrumentFeeHelper::getMarginRateByVolume(const boost::shared_ptr<CInstrumentFee>& fee, int direction,
                                                 int hedgeFlag, double& rate)
{
    const boost::shared_ptr<CMarginRateDetail> rates = getMarginRate(fee, hedgeFlag);
    if (!rates) {
        return false;
    }
    noteDirection("getMarginRateByVolume", direction);
    rate = direction == ENTRUST_BUY ? rates->m_dLongMarginRatioByVolume : rates->m_dShortMarginRatioByVolume;
    return true;
}

// ---- Margin ------------------------------------------------------------------------------------------------

bool CInstrumentFeeHelper::calcMargin(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int hedgeFlag,
                                      double price, int volume, double& margin)
{
    return calcMargin(fee, direction, hedgeFlag, price, volume, margin, fee && isAccountFtOption(*fee));
}

bool CInstrumentFeeHelper::calcMargin(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int hedgeFlag,
                                      double price, int volume, double& margin, bool ftOptionInstrument)
{
    const boost::shared_ptr<CMarginRateDetail>* const rateSlot = fee ? marginRateOf(*fee, hedgeFlag) : nullptr;
    const CMarginRateDetail* const rates = rateSlot ? rateSlot->get() : nullptr;
    if (fee && !rates) {
        noteHedgeFlagNumber("calcMargin", hedgeFlag);
        noteMissingPart("calcMargin", "margin rates of that hedge flag (m_vecMarginRates, hedge flag '1' first)",
                        *fee, std::to_string(hedgeFlag));
    }
    // An unset or non-finite price has no margin, like an unset rate.
    if (!rates || !std::isfinite(price) || price == DBL_MAX) {
        return false;
    }
    if (ftOptionInstrument && fee->m_accountInfo && fee->m_instrumentDetail) {
        return calcExchFtOptionMargin(fee, direction, hedgeFlag, price, volume, margin, false);
    }
    noteDirection("calcMargin", direction);
    const bool isLong = direction == ENTRUST_BUY;
    const double byMoney = isLong ? rates->m_dLongMarginRatioByMoney : rates->m_dShortMarginRatioByMoney;
    const double byVolume = isLong ? rates->m_dLongMarginRatioByVolume : rates->m_dShortMarginRatioByVolume;
    if (!isUsableRateValue(byMoney) || !isUsableRateValue(byVolume)) {
        // The same tests again, with the names for the line that says which rate is unset.
        const CNamedRate moneyRate = isLong ? CNamedRate{byMoney, "m_dLongMarginRatioByMoney"}
                                            : CNamedRate{byMoney, "m_dShortMarginRatioByMoney"};
        const CNamedRate volumeRate = isLong ? CNamedRate{byVolume, "m_dLongMarginRatioByVolume"}
                                             : CNamedRate{byVolume, "m_dShortMarginRatioByVolume"};
        if (!isUsableRate("calcMargin", moneyRate, fee) || !isUsableRate("calcMargin", volumeRate, fee)) {
            return false;
        }
    }
    // Both are needed for the formulas; the fee centre always supplies them.
    if (!fee->m_instrumentDetail || !fee->m_accountInfo) {
        noteMissingPart("calcMargin", fee->m_instrumentDetail ? "account (m_accountInfo empty)"
                                                              : "instrument (m_instrumentDetail empty)",
                        *fee);
        return false;
    }
    const CInstrumentDetail& instrument = *fee->m_instrumentDetail;
    const int brokerType = fee->m_accountInfo->m_nBrokerType;
    const int multiple = instrument.VolumeMultiple;
    const double v = volume;
    double value = 0.0;
    if (isHongKongConnect(brokerType)) {
        // Connect rates are per share: no contract multiple.
        value = v * price * byMoney + v * byVolume;
    } else if (isOuterStock(brokerType, instrument)) {
        // An outer-market stock is held in full.
        noteNoMultiple("calcMargin", instrument, 1.0);
        value = static_cast<double>(static_cast<int64_t>(multiple) * volume) * price;
    } else {
        noteNoMultiple("calcMargin", instrument, byMoney);
        value = v * price * multiple * byMoney + v * byVolume;
    }
    if (!std::isfinite(value)) {
        return false;
    }
    margin = value;
    QN_LOG_PF(QN_LOG_DEBUG,
              "CInstrumentFeeHelper::calcMargin : fee = %f, dPrice = %f, nVloume = %d, volumeMultiple = %d, "
              "dByMoney = %f",
              margin, price, volume, multiple, byMoney);
    return true;
}

bool CInstrumentFeeHelper::calcExchMargin(const boost::shared_ptr<CInstrumentFee>& fee, int direction,
                                          int hedgeFlag, double price, int volume, double& margin)
{
    if (!fee || !fee->m_instrumentDetail) {
        return false;
    }
    const CInstrumentDetail& instrument = *fee->m_instrumentDetail;
    if (brokerTypeOf(*fee) == BROKER_TYPE_FUTURE_OPTION
        && CFtOptionDataHelper::isFtOptionInstrument(instrument.ExchangeID, instrument.InstrumentID)) {
        return calcExchFtOptionMargin(fee, direction, hedgeFlag, price, volume, margin, false);
    }
    noteDirection("calcExchMargin", direction);
    const double ratio = direction == ENTRUST_BUY ? instrument.LongMarginRatio : instrument.ShortMarginRatio;
    // An unset or non-finite ratio or price has no margin, as for the account's margin.
    if (!isUsableRate("calcExchMargin", {ratio, direction == ENTRUST_BUY ? "LongMarginRatio" : "ShortMarginRatio"},
                      fee)
        || price == DBL_MAX || !std::isfinite(price)) {
        return false;
    }
    noteNoMultiple("calcExchMargin", instrument, ratio);
    const double value = static_cast<double>(volume) * price * instrument.VolumeMultiple * ratio;
    if (!std::isfinite(value)) {
        return false;
    }
    margin = value;
    return true;
}

// ---- Commission --------------------------------------------------------------------------------------------

bool CInstrumentFeeHelper::calcCommission(const boost::shared_ptr<CInstrumentFee>& fee, int /*direction*/,
                                          int offsetFlag, int /*hedgeFlag*/, double price, int volume,
                                          double& commission)
{
    if (fee && !fee->m_commissionRate) {
        noteMissingPart("calcCommission", "commission rates (m_commissionRate empty)", *fee);
    }
    // An unset or non-finite price has no commission, like an unset rate.
    if (!fee || !fee->m_commissionRate || !std::isfinite(price) || price == DBL_MAX) {
        return false;
    }
    // Both are needed for the formulas; the fee centre always supplies them.
    if (!fee->m_instrumentDetail || !fee->m_accountInfo) {
        noteMissingPart("calcCommission", fee->m_instrumentDetail ? "account (m_accountInfo empty)"
                                                                  : "instrument (m_instrumentDetail empty)",
                        *fee);
        return false;
    }
    const CInstrumentDetail& instrument = *fee->m_instrumentDetail;
    const int brokerType = fee->m_accountInfo->m_nBrokerType;
    CNamedRate moneyRate;
    CNamedRate volumeRate;
    if (!commissionRatesOf(*fee->m_commissionRate, offsetFlag, brokerType, moneyRate, volumeRate)) {
        noteOffsetWithoutRates(instrument, offsetFlag, brokerType);
        return false;
    }
    if (offsetFlag == OFFSET_FLAG_CLOSE_YESTERDAY) {
        noteUnreadCloseYesterdayRates(*fee->m_commissionRate, instrument);
    }
    if (!isUsableRate("calcCommission", moneyRate, fee) || !isUsableRate("calcCommission", volumeRate, fee)) {
        return false;
    }
    const double byMoney = moneyRate.value;
    const double byVolume = volumeRate.value;
    const int multiple = instrument.VolumeMultiple;
    const double v = volume;
    double value = 0.0;
    if (isHongKongConnect(brokerType)) {
        value = v * price * byMoney + v * byVolume;
    } else if (isOuterStock(brokerType, instrument)) {
        // The rates must be set, but an outer-market stock pays per share, capped by a share of the value.
        noteNoMultiple("calcCommission", instrument, 1.0);
        const double shares = static_cast<double>(static_cast<int64_t>(multiple) * volume);
        value = std::max(kOuterStockMinCommission, std::min(shares * price * kOuterStockCommissionCapRatio,
                                                            shares * kOuterStockCommissionPerShare));
    } else {
        noteNoMultiple("calcCommission", instrument, byMoney);
        value = v * price * multiple * byMoney + v * byVolume;
    }
    if (!std::isfinite(value)) {
        return false;
    }
    // Cents beyond the 64-bit range would be clamped by the rounding; a double that large holds no cents anyway,
    // so it is kept as computed.
    commission = std::fabs(value) < 9e16 ? roundToCents(value) : value;
    QN_LOG_PF(QN_LOG_DEBUG,
              "CInstrumentFeeHelper::calcCommission : fee = %f, dPrice = %f, nVloume = %d, volumeMultiple = %d, "
              "dByMoney = %f",
              commission, price, volume, multiple, byMoney);
    return true;
}

bool CInstrumentFeeHelper::calcCommission(const boost::shared_ptr<CAccountData>& account, const std::string& market,
                                          const std::string& code, int direction, int offsetFlag, int hedgeFlag,
                                          double price, int volume, double& commission)
{
    if (!account) {
        return false;
    }
    const boost::shared_ptr<CAccountInfo> accountInfo = account->getAccountInfo();
    const boost::shared_ptr<IFeeCenter> feeCenter = TraderCenter::instance()->getFeeCenter();
    if (!feeCenter) {
        return false;
    }
    if (code.find('&') == std::string::npos) {
        const boost::shared_ptr<CInstrumentFee> fee = accountFeeOf(*feeCenter, accountInfo, market, code);
        return calcCommission(fee, direction, offsetFlag, hedgeFlag, price, volume, commission);
    }

    std::string firstLeg;
    std::string secondLeg;
    std::string type;
    DataHelper::isArbitrage(market, code, firstLeg, secondLeg, type);
    const boost::shared_ptr<CInstrumentFee> firstFee = accountFeeOf(*feeCenter, accountInfo, market, firstLeg);
    const boost::shared_ptr<CInstrumentFee> secondFee = accountFeeOf(*feeCenter, accountInfo, market, secondLeg);
    if (!firstFee || !secondFee) {
        return false;
    }
    // Each leg is charged at its own upper limit price.
    double first = 0.0;
    double second = 0.0;
    bool succeeded = calcCommission(firstFee, direction, offsetFlag, hedgeFlag, upStopPriceOf(firstFee), volume,
                                    first);
    if (succeeded) {
        const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
        succeeded = calculator
            && calcCommission(secondFee, calculator->getSecondLegDirection(direction), offsetFlag, hedgeFlag,
                              upStopPriceOf(secondFee), volume, second);
    }
    commission = first + second;
    return succeeded;
}

// ---- Frozen amount -----------------------------------------------------------------------------------------

bool CInstrumentFeeHelper::calcFrozen(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int offsetFlag,
                                      int hedgeFlag, double price, int volume, double& frozen)
{
    if (!fee) {
        return false;
    }
    double commission = 0.0;
    double margin = 0.0;
    double royalty = 0.0;
    const bool commissionOk = calcCommission(fee, direction, offsetFlag, hedgeFlag, price, volume, commission);
    bool result = false;
    if (isAccountFtOption(*fee)) {
        if (commissionOk) {
            result = calcExchFtOptionMargin(fee, direction, hedgeFlag, price, volume, margin, true);
            if (result && brokerTypeOf(*fee) == BROKER_TYPE_FUTURE_OPTION && direction == ENTRUST_BUY) {
                // The buyer pays the premium up front.
                result = calcRoyalty(fee, direction, hedgeFlag, price, volume, royalty);
            }
        }
    } else if (commissionOk) {
        result = calcMargin(fee, direction, hedgeFlag, price, volume, margin);
    }
    frozen = commission + margin + royalty;
    return result;
}

bool CInstrumentFeeHelper::calcFrozen(const std::string& market, const std::string& firstLeg,
                                      const std::string& secondLeg, const boost::shared_ptr<CAccountData>& account,
                                      int direction, int offsetFlag, int hedgeFlag, int volume, double& frozen)
{
    const boost::shared_ptr<CInstrumentFee> firstFee = getAccountFee(account, market, firstLeg);
    const boost::shared_ptr<CInstrumentFee> secondFee = getAccountFee(account, market, secondLeg);
    if (!firstFee || !secondFee) {
        frozen = 0.0;
        return false;
    }
    double margin = 0.0;
    double firstCommission = 0.0;
    double secondCommission = 0.0;
    // The legs trade in opposite directions, both valued at their previous settlement prices.
    const int secondDirection = direction == ENTRUST_BUY ? ENTRUST_SELL : ENTRUST_BUY;
    const bool succeeded =
        COrderDetailHelper::calcFrozenMargin(market, firstLeg, secondLeg, account, margin, direction, offsetFlag,
                                             hedgeFlag, false, volume)
        && calcCommission(firstFee, direction, offsetFlag, hedgeFlag, preSettlementPriceOf(firstFee), volume,
                          firstCommission)
        && calcCommission(secondFee, secondDirection, offsetFlag, hedgeFlag, preSettlementPriceOf(secondFee), volume,
                          secondCommission);
    frozen = firstCommission + margin + secondCommission;
    return succeeded;
}

// ---- Futures options ---------------------------------------------------------------------------------------

bool CInstrumentFeeHelper::calcExchFtOptionMargin(const boost::shared_ptr<CInstrumentFee>& fee, int direction,
                                                  int hedgeFlag, double price, int volume, double& margin,
                                                  bool forOrder)
{
    if (margin == DBL_MAX) {
        margin = 0.0;
    }
    if (direction == ENTRUST_BUY) {
        if (std::fabs(margin) > kDoubleTolerance && fee) {
            const std::string code = fee->m_instrumentDetail ? fee->m_instrumentDetail->InstrumentID : std::string();
            QN_LOG_PF(QN_LOG_WARN, "THOST_FTDC_D_Buy margin for %s is %d", code.c_str(), logInt(margin));
        }
        margin = 0.0;
        return true;
    }
    if (!fee || !fee->m_instrumentDetail || !getMarginRate(fee, hedgeFlag) || !fee->m_accountInfo) {
        QN_LOG_PF(QN_LOG_ERROR, "calcExchFtOptionMargin instrument is NULL");
        return false;
    }
    return calcExchFtOptionMarginOfVolume(fee, hedgeFlag, price, volume, margin, forOrder);
}

bool CInstrumentFeeHelper::calcRoyalty(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int /*unused*/,
                                       const double& price, const int& volume, double& royalty)
{
    royalty = 0.0;
    if (!fee || !fee->m_instrumentDetail) {
        return false;
    }
    const CInstrumentDetail& instrument = *fee->m_instrumentDetail;
    if (!CFtOptionDataHelper::isFtOptionInstrument(instrument.ExchangeID, instrument.InstrumentID)) {
        return false;
    }
    noteNoMultiple("calcRoyalty", instrument, price * volume);   // the premium is all by money
    const double premium = static_cast<double>(instrument.VolumeMultiple) * volume * price;
    royalty = direction == ENTRUST_BUY ? premium : -premium;
    return true;
}

bool CInstrumentFeeHelper::calcRoyalty(const boost::shared_ptr<CAccountData>& account, const std::string& market,
                                       const std::string& code, int direction, int offsetFlag, double price,
                                       int volume, double& royalty)
{
    return calcRoyalty(getAccountFee(account, market, code), direction, offsetFlag, price, volume, royalty);
}

bool CInstrumentFeeHelper::calcFrozenRoyalty(const boost::shared_ptr<CInstrumentFee>& fee, int direction,
                                             int offsetFlag, const double& price, const int& volume,
                                             double& royalty)
{
    royalty = 0.0;
    if (direction != ENTRUST_BUY) {
        return true;
    }
    return calcRoyalty(fee, direction, offsetFlag, price, volume, royalty);
}

bool CInstrumentFeeHelper::calcFrozenRoyalty(const boost::shared_ptr<CAccountData>& account,
                                             const std::string& market, const std::string& code, int direction,
                                             int offsetFlag, double price, int volume, double& royalty)
{
    royalty = 0.0;
    if (direction != ENTRUST_BUY) {
        return true;
    }
    return calcFrozenRoyalty(getAccountFee(account, market, code), direction, offsetFlag, price, volume, royalty);
}

bool CInstrumentFeeHelper::calcExecFtOptionCommission(const boost::shared_ptr<CInstrumentFee>& fee,
                                                      int /*direction*/, int /*offsetFlag*/, int /*hedgeFlag*/,
                                                      double price, int volume, double& commission)
{
    if (!fee || !fee->m_commissionRate || !fee->m_instrumentDetail) {
        return false;
    }
    const double byMoney = fee->m_commissionRate->m_dExerciseRateByMoney;
    const double byVolume = fee->m_commissionRate->m_dExerciseRateByVolume;
    if (byMoney == DBL_MAX || byVolume == DBL_MAX) {
        logUnsetRate("calcExecFtOptionCommission",
                     byMoney == DBL_MAX ? CNamedRate{byMoney, "m_dExerciseRateByMoney"}
                                        : CNamedRate{byVolume, "m_dExerciseRateByVolume"},
                     fee);
        return false;
    }
    const int multiple = fee->m_instrumentDetail->VolumeMultiple;
    const double v = volume;
    commission = v * price * multiple * byMoney + v * byVolume;
    QN_LOG_PF(QN_LOG_DEBUG,
              "CInstrumentFeeHelper::calcCommission : fee = %f, dPrice = %f, nVloume = %d, volumeMultiple = %d, "
              "dByMoney = %f",
              commission, price, volume, multiple, byMoney);
    return true;
}

boost::shared_ptr<CInstrumentFee> CInstrumentFeeHelper::getAccountFee(const boost::shared_ptr<CAccountData>& account,
                                                                   const std::string& market,
                                                                   const std::string& code)
{
    const boost::shared_ptr<IFeeCenter> feeCenter = TraderCenter::instance()->getFeeCenter();
    if (!account || !feeCenter) {
        return boost::shared_ptr<CInstrumentFee>();
    }
    return accountFeeOf(*feeCenter, account->getAccountInfo(), market, code);
}

}  // namespace qnservice
