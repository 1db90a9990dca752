/*
 * Answers small questions about instruments, risk records and accounts, and fills missing names
 * into foreign futures records. Most answers rest on a lookup through the TraderCenter singleton,
 * in the instrument centre or the data center, and each lookup has a fallback for a missing centre
 * or record. The price step has the longest path: a market-specific table, then the instrument
 * record, then a default by code, with a log line when the step is doubtful. Apart from that log's
 * memory of what was said, no state is kept here.
 */
#include "helper/DataHelper.h"

#include <algorithm>
#include <cfloat>

#include "account/CAccountData.h"
#include "account/FutureExchangeNames.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "config/ConfigCollector.h"
#include "helper/LogOnceKeys.h"
#include "records/RecordKey.h"
#include "records/Records.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

// isCallOrPut answers with these numbers cast to EOperationType.
constexpr int kCallOperation = 38;
constexpr int kPutOperation = 39;

// Gives a borrowed pointer, null when the record is of another class. It stays valid only as long
// as the caller's shared pointer holds the record.
template <class R>
const R* recordAs(const boost::shared_ptr<IData>& record)
{
    return dynamic_cast<const R*>(record.get());
}

EKPRCRunningStatus limitedWhen(bool limited)
{
    return limited ? RC_RUNNING_STATUS_LIMITED : RC_RUNNING_STATUS_NORMAL;
}

// A missing instrument centre looks the same to callers as an unknown instrument: both give null.
boost::shared_ptr<CInstrumentDetail> instrumentOf(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
    return center ? center->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

// A tick that is not the instrument's own, said once per instrument: an instrument the centre does not hold gets
// the default step of its code (0.01 for most), a plausible step that a futures contract's is not; a filed one whose
// PriceTick is unset (0, DBL_MAX) is answered as it is, and a host stepping a price by it moves nothing or overflows.
void noteTickNotListed(bool filed, const std::string& market, const std::string& code, double tick,
                       const std::string& filedUnder = std::string())
{
    // Never destroyed: a price may be rounded from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    // The kind of problem is part of the key, so an instrument first reported as unlisted is
    // reported anew if it is later filed without a usable step.
    const int level = said->onceLevel(joinKeyParts({filed ? "filed" : "unlisted", market, code}),
                                      "DataHelper::getPriceTick :", "instruments");
    if (filed) {
        QN_LOG_FMT(level,
                   "DataHelper::getPriceTick : the instrument record of [{0}.{1}] has PriceTick {2} (unset): answered "
                   "as it is (set its PriceTick)",
                   market, code, tick);
    } else if (filedUnder.empty()) {
        QN_LOG_FMT(level,
                   "DataHelper::getPriceTick : no instrument record of [{0}.{1}] in the instrument centre: the "
                   "default step of its code, {2} (file the instrument, whose PriceTick is read)",
                   market, code, tick);
    } else {
        // The loaders file futures under the exchange name, the records carry the market code.
        QN_LOG_FMT(level,
                   "DataHelper::getPriceTick : no instrument record of [{0}.{1}] in the instrument centre, while "
                   "[{3}.{1}] is filed: the default step of its code, {2} (ask with \"{3}\", the spelling it is filed "
                   "under)",
                   market, code, tick, filedUnder);
    }
}

// Values already present win, so a lookup never overwrites what the record brought along.
void fillIfEmpty(std::string& member, const std::string& value)
{
    if (member.empty()) {
        member = value;
    }
}

}  // namespace

// Maps the different risk records onto one running status. A null record, an unknown base id and a
// class that does not match its id all end as normal, so a normal answer does not prove that a
// limit was checked.
EKPRCRunningStatus DataHelper::getRCRunningStatusFromRCData(boost::shared_ptr<IData> record)
{
    if (!record) {
        return RC_RUNNING_STATUS_NORMAL;
    }
    // A record whose base id names a class it is not an instance of answers 0, never a bad cast.
    switch (record->getBaseId()) {
    case RECORD_RC_BLACK_WHITE:
        // The status text itself is not read: any non-empty text means limited.
        if (const CBlackWhiteRCData* r = recordAs<CBlackWhiteRCData>(record)) return limitedWhen(!r->m_strStatus.empty());
        break;
    case RECORD_RC_ORDER_LIMIT:
        if (const COrderLimitRCData* r = recordAs<COrderLimitRCData>(record)) return limitedWhen(!r->m_strStatus.empty());
        break;
    case RECORD_RC_ASSETS:
        // This record carries its own status number, which is passed on by a cast without a range
        // check.
        if (const CAssetsRCData* r = recordAs<CAssetsRCData>(record)) return EKPRCRunningStatus(r->m_nRunningStatus);
        break;
    case RECORD_RC_STOP_LOSS:
        if (const CStopLossRCData* r = recordAs<CStopLossRCData>(record)) return EKPRCRunningStatus(r->m_nRunningStatus);
        break;
    case RECORD_RC_OPEN_POSITION_WITHDRAW:
        if (const COpenPositionWithdrawRCData* r = recordAs<COpenPositionWithdrawRCData>(record)) {
            return EKPRCRunningStatus(r->m_nRunningStatus);
        }
        break;
    case RECORD_RC_CANCEL_RATIO:
        if (const CCancelRatioRCData* r = recordAs<CCancelRatioRCData>(record)) {
            // One of the three flags is enough, and the result is a warning, never limited as for
            // the order number and money limits.
            return r->m_bCancelLimit || r->m_bCancelRatioLimit || r->m_bLargeCancelLimit ? RC_RUNNING_STATUS_WARNING
                                                                                        : RC_RUNNING_STATUS_NORMAL;
        }
        break;
    case RECORD_RC_ORDER_NUM_LIMIT:
        if (const COrderNumLimitRCData* r = recordAs<COrderNumLimitRCData>(record)) return limitedWhen(r->m_bLimit);
        break;
    case RECORD_RC_MONEY_LIMIT:
        if (const CMoneyLimitRCData* r = recordAs<CMoneyLimitRCData>(record)) return limitedWhen(r->m_bLimit);
        break;
    default:
        break;
    }
    return RC_RUNNING_STATUS_NORMAL;
}

// Decides by the instrument's name alone. A missing instrument counts as a call, while isCallCode
// below answers false for it, so the two must not be swapped for one another.
EOperationType DataHelper::isCallOrPut(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument) {
        return EOperationType(kCallOperation);
    }
    return EOperationType(StockOptionFeeDataHelper::isCallContract(instrument->InstrumentName) ? kCallOperation
                                                                                                : kPutOperation);
}

// Futures options are judged by their code, other options by their name, because the two helpers
// read different fields.
bool DataHelper::isCallCode(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument) {
        return false;
    }
    if (isFutureOptionCode(instrument)) {
        return CFtOptionDataHelper::isCallOption(instrument->InstrumentID);
    }
    return isCallStockOption(instrument->InstrumentName);
}

// Passes no instrument, so the full version looks it up itself.
double DataHelper::getPriceTick(const std::string& market, const std::string& code, double price)
{
    return getPriceTick(market, code, price, boost::shared_ptr<CInstrumentDetail>());
}

// Finds the smallest price step. The price argument matters only on the first path, where the step
// depends on the price level; an instrument handed in saves the lookup but is not compared with
// market and code.
double DataHelper::getPriceTick(const std::string& market, const std::string& code, double price,
                                const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (isHGTMarket(market) || isSGTMarket(market)) {
        const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
        // Without a data center these markets fall through to the instrument record like the
        // others.
        if (dataCenter) {
            return dataCenter->getPriceDiff(market, code, price);
        }
    }
    const boost::shared_ptr<CInstrumentDetail> listed = instrument ? instrument : instrumentOf(market, code);
    if (listed) {
        const double listedTick = listed->PriceTick;
        // Written as a negation so that NaN is caught along with zero and negative steps. The
        // value is still returned unchanged, so callers that divide by the step have to test it.
        if (!(listedTick > 0.0) || listedTick == DBL_MAX) {
            noteTickNotListed(true, market, code, listedTick);
        }
        return listedTick;
    }
    const double tick = getPricePrecision(market, code);
    const std::string other = otherFuturesSpelling(market);
    // The other spelling is looked up only to make the log message more helpful; the answer stays
    // the default step.
    noteTickNotListed(false, market, code, tick, !other.empty() && instrumentOf(other, code) ? other : std::string());
    return tick;
}

// The margin is the full value of the position: 100 at 20.0 gives 2000.
double DataHelper::getOutterStockMargin(int volume, double price)
{
    return volume * price;
}

// Takes 0.005 per unit, capped at 0.5 percent of the value, and at least 1 in the end. 1000 at 10
// gives min(50, 5) = 5; 1000 at 0.5 gives min(2.5, 5) = 2.5; 100 at 10 gives 0.5, raised to 1. The
// minimum is applied last and so also beats the cap.
double DataHelper::getOutterStockComssion(int volume, double price)
{
    return std::max(1.0, std::min(volume * price * 0.005, volume * 0.005));
}

// A code shorter than two characters comes back whole, and an empty one gives an empty text.
std::string DataHelper::getContractType(const std::string& code)
{
    return code.substr(0, 2);
}

// True only for a credit account whose own counter data flag is set. A missing data center,
// account store or account information gives false.
bool DataHelper::isCreditUseCounterData(const std::string& accountKey)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CAccountData> store =
        dataCenter ? dataCenter->getAccount(accountKey) : boost::shared_ptr<CAccountData>();
    if (!store) {
        return false;
    }
    const boost::shared_ptr<CAccountInfo> account = store->getAccountInfo();
    return account && account->m_nBrokerType == BROKER_TYPE_CREDIT && account->m_bCounterData;
}

// Works as a list of exceptions: an operation not named here is enabled, including ones added
// later.
bool DataHelper::isEnabledRequestByTsOpt(EOperationType operation)
{
    switch (static_cast<int>(operation)) {
    case 25:
    case 1021:
    case 1024:
    case 1113:
        return false;
    default:
        return true;
    }
}

// Both the setting for the instrument's exchange and the rule for the bond itself must agree. The
// null test comes first because ExchangeID is read right after it.
bool DataHelper::isNewRulesBond(const boost::shared_ptr<CInstrumentDetail>& instrument, EOperationType operation,
                                EBondTradeType bondTradeType)
{
    // The namespace prefix is needed: inside the class the plain name finds this member first, and
    // the free function that takes integers would stay hidden.
    return instrument && ConfigCollector::instance()->useNewBondRules(instrument->ExchangeID) &&
           qnservice::isNewRulesBond(instrument, static_cast<int>(operation), static_cast<int>(bondTradeType));
}

bool DataHelper::inNewRulesConverTableBond(const std::string& market, const std::string& code)
{
    // The setting is asked first, so with the new rules switched off the code is not examined at
    // all.
    return ConfigCollector::instance()->useConverTableBondNewRules() && isConvertableBond(market, code);
}

// Completes the position in place from the instrument filed under market "WP". The position's own
// exchange is not used for the lookup, as it may be one of the empty fields. An unknown instrument
// leaves the position unchanged.
void DataHelper::fillOuterFuturePositionDetail(const boost::shared_ptr<CPositionDetail>& position)
{
    if (!position) {
        return;
    }
    const boost::shared_ptr<CInstrumentDetail> instrument = instrumentOf("WP", position->m_strInstrumentID);
    if (!instrument) {
        return;
    }
    fillIfEmpty(position->m_strExchangeID, instrument->ExchangeID);
    fillIfEmpty(position->m_strExchangeName, instrument->ExchangeName);
    fillIfEmpty(position->m_strInstrumentName, instrument->InstrumentName);
}

// Same procedure as for positions, with the product name filled in as well.
void DataHelper::fillOuterFutureOrderDetail(const boost::shared_ptr<COrderDetail>& order)
{
    if (!order) {
        return;
    }
    const boost::shared_ptr<CInstrumentDetail> instrument = instrumentOf("WP", order->m_strInstrumentID);
    if (!instrument) {
        return;
    }
    fillIfEmpty(order->m_strExchangeID, instrument->ExchangeID);
    fillIfEmpty(order->m_strExchangeName, instrument->ExchangeName);
    fillIfEmpty(order->m_strInstrumentName, instrument->InstrumentName);
    fillIfEmpty(order->m_strProductName, instrument->ProductName);
}

}  // namespace qnservice
