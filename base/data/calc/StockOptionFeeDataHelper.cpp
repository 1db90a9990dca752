/*
 * Works out fees, margins, premium and exercise amount for stock options from a fee record that
 * joins an instrument with its rates. Fees run from an item key through the item map to a
 * per-contract sum, then times volume. Real margins run from contract price, underlying price and
 * strike through a per-contract formula, then times volume and one plus the surcharge.
 * calcPositionDetailRealMargin sits on top: it picks prices by the platform of the position's
 * account and writes into the position. What is kept between calls is the record of notes already
 * logged, so the calculations need no particular order.
 */
#include "calc/StockOptionFeeDataHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "account/CAccountData.h"
#include "calc/PositionValuationRules.h"
#include "config/ConfigCollector.h"
#include "helper/LogOnceKeys.h"
#include "record/CPriceDataHelper.h"
#include "records/Records.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

constexpr int kDefaultContractUnit = 10000;
constexpr int kDefaultVolumeMultiple = 10000;
// Per-contract margin calcRealMargin falls back on when the fee record or its instrument is
// missing. With the default surcharge that gives 10000 x 1.2 = 12000 a contract.
constexpr double kDefaultUnitResult = 10000.0;
constexpr double kDefaultMarginPerContract = 10000.0;
// calcRealMargin uses these three rates for a rate it finds unusable. calcMargin takes the
// surcharge default only when a record is missing.
constexpr double kDefaultExtraRate = 0.2;
constexpr double kDefaultVirMarginRate = 0.12;
constexpr double kDefaultMarginRate = 0.07;

using valuation::saturatingAdd;
using valuation::saturatingSub;
using valuation::toFeeVolume;

// A field the instrument record leaves at its default 0 makes a figure 0 that reads as real (a margin that needs
// none, an option given away). Said once per call and instrument.
void noteZeroInstrumentField(const char* call, const CInstrumentDetail& instrument, const char* consequence)
{
    // Never destroyed: a fee may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({call, instrument.ExchangeID, instrument.InstrumentID}),
                               "StockOptionFeeDataHelper :", "instruments"),
               "StockOptionFeeDataHelper::{0} : instrument {1}.{2} has {3}", call, instrument.ExchangeID,
               instrument.InstrumentID, consequence);
}

// The test is a strict "greater than", so 0, negative rates, NaN and 1e-5 itself all fail, as does
// the DBL_MAX that marks an unset field. 0.00002 passes.
bool isUsableRate(double rate)
{
    return rate > 1e-5 && rate != DBL_MAX;
}

// A rate of the fee record that is 0 (or unset) takes its default in calcRealMargin: a 0 surcharge still adds 20 %,
// which reads like the broker's figure. Said once per instrument, naming each rate replaced.
void noteDefaultedMarginRates(const CInstrumentDetail* instrument, const CStockOptionFeeRate& rates)
{
    std::string replaced;
    // Uses the same test as calcRealMargin, so the note names exactly the rates that were replaced
    // there. `used` has to stay the default that calcRealMargin starts from.
    const auto add = [&replaced](const char* name, double rate, double used) {
        if (isUsableRate(rate)) {
            return;
        }
        // Entries are joined with commas, as in "m_dExtraRate unset (default 0.2 used),
        // m_dMarginRate unset (default 0.07 used)". The word "unset" stands in for the huge number
        // DBL_MAX would print.
        replaced += fmt::format("{}{} {} (default {} used)", replaced.empty() ? "" : ", ", name,
                                rate == DBL_MAX ? std::string("unset") : fmt::format("{}", rate), used);
    };
    add("m_dExtraRate", rates.m_dExtraRate, kDefaultExtraRate);
    add("m_dVirMarginRate", rates.m_dVirMarginRate, kDefaultVirMarginRate);
    add("m_dMarginRate", rates.m_dMarginRate, kDefaultMarginRate);
    if (replaced.empty()) {
        return;
    }
    // calcRealMargin calls this before its own check of the instrument, so null must be accepted
    // here. Calls without an instrument then share one key of empty texts.
    const std::string market = instrument ? instrument->ExchangeID : std::string();
    const std::string code = instrument ? instrument->InstrumentID : std::string();
    // Never destroyed: a margin may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({market, code}),
                               "StockOptionFeeDataHelper::calcRealMargin :", "instruments"),
               "StockOptionFeeDataHelper::calcRealMargin : the stock option rates of {0}.{1} have {2}: a rate of 1e-5 "
               "or less is taken as unset (set each rate; an exchange-only margin, with no surcharge, is "
               "calcUnitMargin4CallOption or calcUnitMargin4PutOption x volume)",
               market, code, replaced);
}

// The item key of getOptionFeeItem: the underlying's kind ('0' an ETF, '1' a stock), the offset flag, then the side
// except for an exercise.
std::string feeItemKey(const CInstrumentDetail& option, EOffset_Flag_Type offsetFlag, EEntrustBS bs)
{
    // The flag and the side are appended as character codes, so their enum values are part of the
    // key format of m_mapFeeItems. Renumbering either enum would make lookups miss.
    std::string key(1, isETF(option.UnderlyingMarket, option.UnderlyingCode) ? '0' : '1');
    key += static_cast<char>(offsetFlag);
    // An exercise key has two characters and the others have three, so an exercise finds the same
    // item whatever side is passed.
    if (offsetFlag != OFFSET_FLAG_EXERCISE) {
        key += static_cast<char>(bs);
    }
    return key;
}

// A fee record with items but none under the key prices the contracts at 0, which reads like a free trade: most
// often the items were keyed for the other kind of underlying. Said once per instrument and key.
void noteNoFeeItem(const CInstrumentFee& fee, const std::string& key)
{
    // Both pointers are dereferenced unchecked: the caller must have tested the instrument and the
    // rate record, as calcCommission does.
    const CInstrumentDetail& option = *fee.m_instrumentDetail;
    std::string filed;
    for (const auto& item : fee.m_stockOptionFeeRate->m_mapFeeItems) {
        filed += (filed.empty() ? "\"" : ", \"") + item.first + "\"";
    }
    // Never destroyed: a fee may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({option.ExchangeID, option.InstrumentID, key}),
                               "StockOptionFeeDataHelper::calcCommission :", "instruments and item keys"),
               "StockOptionFeeDataHelper::calcCommission : no fee item \"{0}\" for [{1}.{2}] (underlying {3}.{4}, "
               "so its first character is '{5}': '0' for an ETF, '1' for a stock) among m_mapFeeItems {6}: fee 0",
               key, option.ExchangeID, option.InstrumentID, option.UnderlyingMarket, option.UnderlyingCode, key[0],
               filed);
}

// Gives an empty pointer when there is no instrument center. realMarginByBatches then falls back
// on the position's own underlying price, while calcPositionDetailRealMargin leaves the margin as
// it was.
boost::shared_ptr<CInstrumentDetail> underlyingOf(const CInstrumentDetail& option)
{
    const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
    return center ? center->getInstrument(option.UnderlyingMarket, option.UnderlyingCode)
                  : boost::shared_ptr<CInstrumentDetail>();
}

// Real margin per opening batch of the day: today's opening sales are margined at their own prices, the volume
// carried over from earlier days at the contract's previous settlement price.
void realMarginByBatches(CPositionDetail& position, const CInstrumentDetail& option,
                         const boost::shared_ptr<CInstrumentFee>& fee)
{
    // The map sorts by the time text first, and the closing step below relies on that to reach the
    // earliest batch first. Deals with the same time and price merge, which leaves the margin
    // unchanged because they share a price.
    typedef std::pair<std::string, double> BatchKey;  // trade time text, price
    std::map<BatchKey, int64_t> batches;
    int64_t opened = 0;

    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    // Without a data center, account or store no deals are read: `opened` stays 0 and the whole
    // holding counts as carried over.
    const boost::shared_ptr<CAccountData> store =
        dataCenter && position.m_accountInfo ? dataCenter->getAccount(position.m_accountInfo->getKey())
                                             : boost::shared_ptr<CAccountData>();
    if (store) {
        for (const boost::shared_ptr<IData>& record : store->getVector(RECORD_DEAL_DETAIL)) {
            const CDealDetail* deal = dynamic_cast<const CDealDetail*>(record.get());
            // Keeps the deals in this contract with direction '1' and offset '0'. A null record or
            // one of another type fails the cast and is skipped.
            if (deal == nullptr || deal->m_strInstrumentID != position.m_strInstrumentID ||
                deal->m_nDirection != '1' || deal->m_nOffsetFlag != '0') {
                continue;
            }
            // operator[] creates a missing batch with volume 0, so the first deal of a batch needs
            // no special case.
            int64_t& batch = batches[BatchKey(deal->m_strTradeTime, deal->m_dPrice)];
            batch = saturatingAdd(batch, deal->m_nVolume);
            opened = saturatingAdd(opened, deal->m_nVolume);
        }
    }

    // Held 10 with 4 opened today leaves 6 carried. Held 5 with 8 opened gives -3: the carried
    // volume is stored as 0 and the 3 are taken off the batches below.
    const int64_t carried = saturatingSub(position.m_nVolume, opened);
    position.m_nCarriedVolume = std::max<int64_t>(carried, 0);
    if (carried < 0) {
        // More opened today than held: the earliest batches were closed first.
        int64_t toTake = carried == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                                         : -carried;
        // With batches of 5 and 3 and 3 to take, the first drops to 2 and the second stays 3,
        // which matches the 5 held. A batch emptied here stays in the map with volume 0 and adds
        // nothing to the margin.
        for (std::map<BatchKey, int64_t>::value_type& batch : batches) {
            const int64_t taken = std::min(batch.second, toTake);
            batch.second -= taken;
            toTake -= taken;
            if (toTake <= 0) {
                break;
            }
        }
    }

    const boost::shared_ptr<CInstrumentDetail> underlying = underlyingOf(option);
    // The underlying's previous close is preferred; the price stored on the position serves when
    // the underlying can't be found.
    const double stockPrice = underlying ? underlying->PreClose : position.m_dUnderlyingPrice;
    // True when part of the holding was opened today. Held 10 with 4 sold at 0.05 prices 6 at the
    // previous settlement price and 4 at 0.05. Each call already includes the surcharge, so the
    // parts are simply added.
    if (position.m_nCarriedVolume < position.m_nVolume) {
        double margin = StockOptionFeeDataHelper::calcRealMargin(fee, toFeeVolume(position.m_nCarriedVolume),
                                                                 option.PreSettlementPrice, stockPrice);
        for (const std::map<BatchKey, int64_t>::value_type& batch : batches) {
            margin += StockOptionFeeDataHelper::calcRealMargin(fee, toFeeVolume(batch.second), batch.first.second,
                                                               stockPrice);
        }
        position.m_dRealHoldMargin = margin;
    } else {
        // Nothing held was opened today, so one price fits the whole volume, taken net of the
        // covered contracts.
        position.m_dRealHoldMargin = StockOptionFeeDataHelper::calcRealMargin(
            fee, toFeeVolume(saturatingSub(position.m_nVolume, position.m_nCoveredVolume)), option.PreSettlementPrice,
            stockPrice);
    }
}

}  // namespace

int StockOptionFeeDataHelper::getContractUnit(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    // A missing instrument and a multiplier of practically zero both give 10000, so callers can't
    // tell a default from a real unit of 10000.
    if (!instrument || std::fabs(instrument->MultipleValue) <= 1e-5) {
        return kDefaultContractUnit;
    }
    const double unit = instrument->MultipleValue;
    // A multiplier beyond the int range (a broken record) would make the cast undefined.
    if (!(std::fabs(unit) < 2147483647.0)) {
        return kDefaultContractUnit;
    }
    return static_cast<int>(unit);
}

int StockOptionFeeDataHelper::getContractUnit(const boost::shared_ptr<CInstrumentFee>& fee)
{
    // The default is returned before the log line, so only a unit read through an instrument is
    // logged.
    if (!fee || !fee->m_instrumentDetail) {
        return kDefaultContractUnit;
    }
    const int unit = getContractUnit(fee->m_instrumentDetail);
    QN_LOG_PF(QN_LOG_INFO, "[StockOption] volume multiple of contract [%s] is %d",
              fee->m_instrumentDetail->InstrumentID.c_str(), unit);
    return unit;
}

boost::shared_ptr<CStockOptionFeeItem> StockOptionFeeDataHelper::getOptionFeeItem(
    const boost::shared_ptr<CInstrumentFee>& fee, EOffset_Flag_Type offsetFlag, EEntrustBS bs)
{
    if (!fee || !fee->m_instrumentDetail || !fee->m_stockOptionFeeRate) {
        return boost::shared_ptr<CStockOptionFeeItem>();
    }
    const CStockOptionFeeItemMap& items = fee->m_stockOptionFeeRate->m_mapFeeItems;
    const CStockOptionFeeItemMap::const_iterator found =
        items.find(feeItemKey(*fee->m_instrumentDetail, offsetFlag, bs));
    // An empty result can mean a missing record or a key that isn't filed. calcCommission
    // therefore checks the records itself before it reports a missing item.
    return found == items.end() ? boost::shared_ptr<CStockOptionFeeItem>() : found->second;
}

double StockOptionFeeDataHelper::getUnitFee(const boost::shared_ptr<CInstrumentFee>& fee,
                                            EOffset_Flag_Type offsetFlag, EEntrustBS bs, int platformId)
{
    const boost::shared_ptr<CStockOptionFeeItem> item = getOptionFeeItem(fee, offsetFlag, bs);
    if (!item) {
        return 0.0;
    }
    double unitFee = item->m_dCommission + item->m_dHandlingFee + item->m_dSettleFee;
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    // The exercise settlement fee is left out only when a configuration exists and says so for
    // this platform. Parts of 1.0, 0.3 and 0.2 with an exercise part of 0.6 give 2.1 normally and
    // 1.5 when it is left out.
    if (!config || !config->isCalcExeSettleFee(platformId)) {
        unitFee += item->m_dExeSettleFee;
    }
    return unitFee;
}

void StockOptionFeeDataHelper::calcCommission(double& result, const boost::shared_ptr<CInstrumentFee>& fee,
                                              int volume, EOffset_Flag_Type offsetFlag, EEntrustBS bs,
                                              int platformId)
{
    result = getUnitFee(fee, offsetFlag, bs, platformId) * volume;
    // Looks the item up again because a fee of 0 may also come from an item whose parts are all 0.
    // Missing records or an empty item map give 0 without a note.
    if (fee && fee->m_instrumentDetail && fee->m_stockOptionFeeRate &&
        !fee->m_stockOptionFeeRate->m_mapFeeItems.empty() && !getOptionFeeItem(fee, offsetFlag, bs)) {
        noteNoFeeItem(*fee, feeItemKey(*fee->m_instrumentDetail, offsetFlag, bs));
    }
}

// How far the call is out of the money, never below 0: strike 3.0 gives 0.2 at an underlying price
// of 2.8 and 0 at 3.2.
double StockOptionFeeDataHelper::calcVirtualValue4CallOption(double underlyingPrice, double exercisePrice)
{
    return std::max(exercisePrice - underlyingPrice, 0.0);
}

// Mirror of the call: strike 3.0 gives 0.2 at an underlying price of 3.2 and 0 at 2.8.
double StockOptionFeeDataHelper::calcVirtualValue4PutOption(double underlyingPrice, double exercisePrice)
{
    return std::max(underlyingPrice - exercisePrice, 0.0);
}

double StockOptionFeeDataHelper::calcUnitMargin4CallOption(double contractPrice, double underlyingPrice,
                                                           double exercisePrice, int unit, double virMarginRate,
                                                           double marginRate)
{
    const double outOfMoney = calcVirtualValue4CallOption(underlyingPrice, exercisePrice);
    // The second argument of max is a floor for contracts far out of the money. With contract
    // price 0.05, underlying 2.8, strike 3.0 and rates 0.12 and 0.07, 0.336 - 0.2 = 0.136 loses to
    // 0.196, so a unit of 10000 gives 2460.
    return unit * (contractPrice +
                   std::max(underlyingPrice * virMarginRate - outOfMoney, underlyingPrice * marginRate));
}

double StockOptionFeeDataHelper::calcUnitMargin4PutOption(double contractPrice, double underlyingPrice,
                                                          double exercisePrice, int unit, double virMarginRate,
                                                          double marginRate)
{
    const double outOfMoney = calcVirtualValue4PutOption(underlyingPrice, exercisePrice);
    // Unlike the call, the floor is taken from the strike and the sum is capped at the strike.
    // With contract price 0.05, underlying 3.2, strike 3.0 and the same rates, 0.184 loses to
    // 0.21, so a unit of 10000 gives 2600.
    return unit * std::min(contractPrice +
                               std::max(underlyingPrice * virMarginRate - outOfMoney, exercisePrice * marginRate),
                           exercisePrice);
}

// For first 200 and second 50 this gives 0.25, or 4 when inverse. A divisor near zero gives 99999
// in the plain form but 0 in the inverse one, so the two fallbacks lie at opposite ends.
double StockOptionFeeDataHelper::calcRiskDegree(double first, double second, bool inverse)
{
    if (inverse) {
        return std::fabs(second) <= 1e-5 ? 0.0 : first / second;
    }
    return std::fabs(first) <= 1e-5 ? 99999.0 : second / first;
}

bool StockOptionFeeDataHelper::isCallContract(const std::string& instrumentName)
{
    // The escaped text is compared byte by byte, so the name must be in the same encoding. A
    // capital C anywhere in the name also counts; calcRealMargin prices every other name, even an
    // empty one, as a put.
    return instrumentName.find("\xE8\xB4\xAD") != std::string::npos || instrumentName.find('C') != std::string::npos;
}

double StockOptionFeeDataHelper::calcMargin(int volume, const boost::shared_ptr<CInstrumentFee>& fee)
{
    if (!fee || !fee->m_instrumentDetail || !fee->m_stockOptionFeeRate) {
        QN_LOG_PF(QN_LOG_WARN, "instrument fee is null in calc margin of stock option");
        // Without the records each contract costs 10000 x 1.2 = 12000.
        return calcMargin(volume, kDefaultMarginPerContract, kDefaultExtraRate);
    }
    if (fee->m_instrumentDetail->MarginPerContract == 0.0 && volume != 0) {
        noteZeroInstrumentField("calcMargin", *fee->m_instrumentDetail,
                                "MarginPerContract 0 (the record default; no loader fills it): margin 0 (set it on the "
                                "instrument, or price by calcRealMargin)");
    }
    // The surcharge is passed on as it stands, so a rate of 0 adds nothing here, whereas
    // calcRealMargin would replace it with 0.2.
    return calcMargin(volume, fee->m_instrumentDetail->MarginPerContract, fee->m_stockOptionFeeRate->m_dExtraRate);
}

double StockOptionFeeDataHelper::calcMargin(int volume, double marginPerContract, double extraRate)
{
    // An unset rate would multiply DBL_MAX into the margin.
    if (marginPerContract == DBL_MAX || extraRate == DBL_MAX) {
        // DBL_MAX is handed on as the "unset" mark, even for volume 0, so callers must test for it
        // before adding the result up. Otherwise 2 contracts at 3000 with a surcharge of 0.2 give
        // 7200.
        return DBL_MAX;
    }
    return volume * marginPerContract * (extraRate + 1.0);
}

double StockOptionFeeDataHelper::calcRealMargin(const boost::shared_ptr<CInstrumentFee>& fee, int volume,
                                                double contractPrice, double underlyingPrice)
{
    double extraRate = kDefaultExtraRate;
    double virMarginRate = kDefaultVirMarginRate;
    double marginRate = kDefaultMarginRate;
    double unitResult = kDefaultUnitResult;

    if (!fee) {
        QN_LOG_PF(QN_LOG_WARN, "instrument fee is null in [calcRealMargin]");
        return volume * unitResult * (1.0 + extraRate);
    }
    // Only the rates are missing here, so the full formula still runs with the defaults.
    if (!fee->m_stockOptionFeeRate) {
        QN_LOG_PF(QN_LOG_WARN, "stock option fee rate of instrument fee is null in [calcRealMargin]");
    } else {
        const CStockOptionFeeRate& rates = *fee->m_stockOptionFeeRate;
        // Each rate is tested by itself, so one unusable rate doesn't discard the other two.
        if (isUsableRate(rates.m_dExtraRate)) extraRate = rates.m_dExtraRate;
        if (isUsableRate(rates.m_dVirMarginRate)) virMarginRate = rates.m_dVirMarginRate;
        if (isUsableRate(rates.m_dMarginRate)) marginRate = rates.m_dMarginRate;
        noteDefaultedMarginRates(fee->m_instrumentDetail.get(), rates);
    }
    const boost::shared_ptr<CInstrumentDetail>& instrument = fee->m_instrumentDetail;
    if (!instrument) {
        QN_LOG_PF(QN_LOG_WARN, "instrument detail is null in [calcRealMargin]");
        // The flat 10000 still gets the surcharge of the rate record where that was usable.
        return volume * unitResult * (1.0 + extraRate);
    }

    const double p = contractPrice;
    const double s = underlyingPrice;
    const double k = instrument->OptionPrice;
    const int m = instrument->VolumeMultiple;
    QN_LOG_PF(QN_LOG_DEBUG, "[StockOption] Calculate realholdmargin with extraRate = %f, virMarginRate = %f, marginRate = %f",
              extraRate, virMarginRate, marginRate);
    QN_LOG_PF(QN_LOG_DEBUG,
              "[StockOption] Calculate realholdmargin with contractPrice = %f, stockPrice = %f, OptExercisePrice = %f, volumeMultiple = %d",
              p, s, k, m);
    // Same formulas as calcUnitMargin4CallOption and calcUnitMargin4PutOption, written out again,
    // so a change to one has to be made in the other. A unit result of 2460 for 3 contracts with a
    // surcharge of 0.2 ends as 8856.
    if (isCallContract(instrument->InstrumentName)) {
        unitResult = (p + std::max(s * marginRate, s * virMarginRate - std::max(k - s, 0.0))) * m;
    } else {
        unitResult = m * std::min(p + std::max(k * marginRate, s * virMarginRate - std::max(s - k, 0.0)), k);
    }
    QN_LOG_PF(QN_LOG_DEBUG, "[StockOption] Calculate realholdmargin with unit result = %f", unitResult);
    return volume * unitResult * (1.0 + extraRate);
}

void StockOptionFeeDataHelper::calcPositionDetailRealMargin(CPositionDetail& position,
                                                            const boost::shared_ptr<CInstrumentDetail>& instrument,
                                                            const boost::shared_ptr<CInstrumentFee>& fee)
{
    // A position without an account counts as platform 0 and takes the last route below.
    const int platformId = position.m_accountInfo ? position.m_accountInfo->m_nPlatformId : 0;
    const int marginVolume = toFeeVolume(saturatingSub(position.m_nVolume, position.m_nCoveredVolume));

    // These platforms margin each opening batch at its own price. The helper works out its volumes
    // itself, and without an instrument the position keeps its earlier margin.
    if (platformId == 60015 || platformId == 61015) {
        if (instrument) {
            realMarginByBatches(position, *instrument, fee);
        }
        return;
    }
    if (platformId == 60071 || platformId == 61071) {
        const boost::shared_ptr<CInstrumentDetail> underlying =
            instrument ? underlyingOf(*instrument) : boost::shared_ptr<CInstrumentDetail>();
        // An empty underlying also covers a null instrument, which is what makes the dereferences
        // below valid.
        if (!underlying) {
            return;
        }
        double contractPrice = 0.0;
        switch (ConfigCollector::instance()->getMarginCalcMethod(platformId)) {
        case 1:
            contractPrice = instrument->PreSettlementPrice;
            break;
        case 2:
            contractPrice = position.m_dCostPrice;
            break;
        default:
            // Takes the higher of the last price and the previous settlement price: 0.06 against
            // 0.05 uses 0.06.
            contractPrice = std::max(
                CPriceDataHelper::getLastPrice(platformId, instrument->ExchangeID, instrument->InstrumentID),
                instrument->PreSettlementPrice);
            break;
        }
        position.m_dRealHoldMargin = calcRealMargin(fee, marginVolume, contractPrice, underlying->PreClose);
        return;
    }
    // All other platforms use the prices stored on the position, with no lookup of the underlying.
    position.m_dRealHoldMargin = calcRealMargin(fee, marginVolume, position.m_dOpenPrice, position.m_dUnderlyingPrice);
}

double StockOptionFeeDataHelper::calcExec(int volume, const boost::shared_ptr<CInstrumentFee>& fee)
{
    std::string problem;
    if (!fee || !fee->m_instrumentDetail) {
        problem = "contract info not found";
    } else {
        const CInstrumentDetail& instrument = *fee->m_instrumentDetail;
        // The strike is checked along with the multiplier, since either one at zero would make the
        // amount 0.
        if (instrument.VolumeMultiple == 0 || std::fabs(instrument.OptionPrice) <= 1e-5) {
            problem = qnlog::bformat("contract multiplier is zero, contract: %s-%s", instrument.ExchangeID,
                                     instrument.InstrumentID);
        } else {
            // Strike 3.0 with a multiplier of 10000 and 2 contracts gives 60000.
            return static_cast<double>(instrument.VolumeMultiple) * instrument.OptionPrice * volume;
        }
    }
    QN_LOG_PF(QN_LOG_WARN, "calc amount of stock option execsize error, %s", problem.c_str());
    return 0.0;
}

double StockOptionFeeDataHelper::calcPremium(const double& price, int volume,
                                             const boost::shared_ptr<CInstrumentFee>& fee)
{
    // Stays in force when the fee or its instrument is missing, so the premium is still computed,
    // with a warning.
    double multiple = kDefaultVolumeMultiple;
    if (fee && fee->m_instrumentDetail) {
        multiple = fee->m_instrumentDetail->VolumeMultiple;
        // Noted only when volume and price are both non-zero, because otherwise the premium is 0
        // whatever the multiplier. A price of 0.05 for 2 contracts of 10000 gives 1000.
        if (fee->m_instrumentDetail->VolumeMultiple == 0 && volume != 0 && price != 0.0) {
            noteZeroInstrumentField("calcPremium", *fee->m_instrumentDetail,
                                    "VolumeMultiple 0 (the record default): premium 0 (set the contract unit, 10000, "
                                    "on the instrument)");
        }
    } else {
        QN_LOG_PF(QN_LOG_WARN, "instrument fee is null in calc premium of stock option");
    }
    return static_cast<double>(volume) * price * multiple;
}

}  // namespace qnservice
