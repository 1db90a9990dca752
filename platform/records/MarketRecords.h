#pragma once
// Market data: quotes, instruments, exchange statuses and exchange rates.

#include <array>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Five order-book levels, level 1 first.
typedef std::array<double, 5> CBookPrices;
typedef std::array<int, 5> CBookVolumes;

// One quote of an instrument. Prices the source has not sent are DBL_MAX; book levels without a price are 0.
// Its field ids (54801 ...) are the range the condition evaluator reads quote fields by.
class CPriceData : public IData {
    VARNEL_RECORD(CPriceData, RECORD_PRICE_DATA,
        (54801, int, m_nPlatformId, "platformId", 0)
        (54802, std::string, m_strExchangeID, "exchangeID", {})
        (54803, std::string, m_strInstrumentID, "instrumentID", {})
        (54804, std::string, m_strTradingDay, "tradingDay", {})
        (54805, std::string, m_strUpdateTime, "updateTimeText", {})
        // Seconds since 1970-01-01 00:00 UTC; 0 or 2147483647 when not set, and CPriceDataHelper::toUpdateSecond
        // then reads the trading day and the time text as China time (UTC+8).
        (54806, int, m_nUpdateTime, "updateTime", 0)
        (54807, int, m_nUpdateSubSecond, "updateSubSecond", 0)
        (54808, int, m_nStatus, "status", 0)
        (54809, double, m_dLastPrice, "lastPrice", DBL_MAX)
        (54810, double, m_dSettlementPrice, "settlementPrice", DBL_MAX)
        (54811, double, m_dPreClosePrice, "preClosePrice", DBL_MAX)
        (54812, double, m_dPreSettlementPrice, "preSettlementPrice", DBL_MAX)
        (54813, double, m_dUpperLimitPrice, "upperLimitPrice", DBL_MAX)
        (54814, double, m_dLowerLimitPrice, "lowerLimitPrice", DBL_MAX)
        (54815, CBookPrices, m_dBidPrice, "bidPrice", {})
        (54816, CBookVolumes, m_nBidVolume, "bidVolume", {})
        (54817, CBookPrices, m_dAskPrice, "askPrice", {})
        (54818, CBookVolumes, m_nAskVolume, "askVolume", {})
        (54819, int64_t, m_nVolume, "totalVolume", 0)  // traded volume of the day, in quote lots
        (54820, int64_t, m_nLastVolume, "lastVolume", 0)
        (54821, double, m_dTotalAmount, "totalAmount", 0.0)  // traded amount of the day
        (54822, double, m_dOpenPrice, "openPrice", DBL_MAX)
        (54823, double, m_dHighPrice, "highPrice", DBL_MAX)  // price type 64
        (54824, double, m_dLowPrice, "lowPrice", DBL_MAX)    // price type 65
        (54825, double, m_dClosePrice, "closePrice", DBL_MAX)
        (54826, double, m_dReferenceValue, "referenceValue", DBL_MAX)  // the quote's reference value
        (54827, double, m_dOpenInterest, "openInterest", 0.0))

public:
    // Platform id, market and code.
    std::string getKey() const override;
};

// Reference data of one instrument. Roles the calculations name map onto these fields as follows: instrument
// type = ClassCode (it names the price-difference table), contract unit = MultipleValue, par value =
// NominalValue, trading flag = IsTradable, recent-contract flag = IsRecent, exercise price = OptionPrice (an
// option's expiry ExpireDate, its underlying UnderlyingMarket / UnderlyingCode),
// accrued interest = AmountInterest, product text (the old code of BJ and NEEQ instruments) = ProductID,
// option-test code = ContractCode, a future's last trading day = ExpireDate (no field marks a futures option:
// test the code, isFutureOptionCode / isFutureOptionInstrument); the per-order volume limits are VolumeLimit1/2 (limit orders, buy/sell),
// VolumeLimit3/4 (market-price orders) and AfterVolumeLimit1/2 (after-hours fixed-price orders), 0 or
// 2147483647 meaning none. Its field ids (55001 ...) are the range the condition evaluator reads.
class CInstrumentDetail : public IData {
    VARNEL_RECORD(CInstrumentDetail, RECORD_INSTRUMENT_DETAIL,
        (55001, std::string, ExchangeID, "ExchangeID", {})
        (55002, std::string, ProductID, "ProductID", {})
        (55003, std::string, InstrumentID, "InstrumentID", {})
        (55004, std::string, InstrumentName, "InstrumentName", {})
        (55005, std::string, RawInstrumentID, "RawInstrumentID", {})
        (55006, int, ClassCode, "ClassCode", 0)
        (55007, int, ContractYear, "ContractYear", 0)
        (55008, int, ContractMonth, "ContractMonth", 0)
        (55009, int, VolumeLimit1, "VolumeLimit1", 0)
        (55010, int, VolumeLimit2, "VolumeLimit2", 0)
        (55011, int, VolumeLimit3, "VolumeLimit3", 0)
        (55012, int, VolumeLimit4, "VolumeLimit4", 0)
        (55013, int, VolumeLimit5, "VolumeLimit5", 0)
        (55014, int, VolumeLimit6, "VolumeLimit6", 0)
        (55015, int, VolumeLimit7, "VolumeLimit7", 0)
        (55016, int, VolumeLimit8, "VolumeLimit8", 0)
        (55017, int, AfterVolumeLimit1, "AfterVolumeLimit1", 0)
        (55018, int, AfterVolumeLimit2, "AfterVolumeLimit2", 0)
        (55019, int, AfterVolumeLimit3, "AfterVolumeLimit3", 0)
        (55020, int, AfterVolumeLimit4, "AfterVolumeLimit4", 0)
        (55021, int, VolumeMultiple, "VolumeMultiple", 0)  // 0 or 2147483647 unset; negative: |v| x 0.01
        (55022, double, PriceTick, "PriceTick", 0.0)
        (55023, std::string, IssueDate, "IssueDate", {})
        (55024, std::string, OpenDate, "OpenDate", {})
        (55025, std::string, ExpireDate, "ExpireDate", {})
        (55026, std::string, ExtraDate1, "ExtraDate1", {})
        (55027, std::string, ExtraDate2, "ExtraDate2", {})
        (55028, int, PhaseCode, "PhaseCode", 0)
        (55029, bool, IsTradable, "IsTradable", false)
        (55030, double, ExtraRatio1, "ExtraRatio1", 0.0)
        (55031, double, ExtraRatio2, "ExtraRatio2", 0.0)
        (55032, double, NominalValue, "NominalValue", 0.0)
        (55033, double, PreClose, "PreClose", 0.0)
        (55034, double, UpStopPrice, "UpStopPrice", 0.0)
        (55035, double, DownStopPrice, "DownStopPrice", 0.0)
        (55036, bool, IsRecent, "IsRecent", false)
        (55037, std::string, ProductName, "ProductName", {})
        (55038, double, FloatVolumn, "FloatVolumn", 0.0)  // float-share count
        (55039, double, TotalVolumn, "TotalVolumn", 0.0)
        (55040, int, MainContract, "MainContract", 0)
        (55041, double, PreSettlementPrice, "PreSettlementPrice", 0.0)
        (55042, int, DayCountFromIPO, "DayCountFromIPO", 0)
        // Loaded: trade days of the calendar from the listing day on (1 on it; 0 for a listing after its last day;
        // the calendar's size for open date 0); -1 IPO, -2 IPO loan, -3 rationed, -4 distribution codes.
        (55043, double, AmountInterest, "AmountInterest", 0.0)  // accrued interest per unit
        (55044, double, MultipleValue, "MultipleValue", 0.0)
        (55045, double, ExtraValue1, "ExtraValue1", 0.0)
        (55046, double, ExtraValue2, "ExtraValue2", 0.0)
        (55047, double, ExtraValue3, "ExtraValue3", 0.0)
        (55048, double, ExtraValue4, "ExtraValue4", 0.0)
        (55049, double, ExtraValue5, "ExtraValue5", 0.0)
        (55050, double, ExtraValue6, "ExtraValue6", 0.0)
        (55051, double, ExtraValue7, "ExtraValue7", 0.0)
        (55052, std::string, UnderlyingCode, "UnderlyingCode", {})
        (55053, std::string, UnderlyingMarket, "UnderlyingMarket", {})
        (55054, std::string, UnderlyingName, "UnderlyingName", {})
        (55055, int, TypeFlags, "TypeFlags", 0)
        (55056, int, TypeFlagsHigh, "TypeFlagsHigh", 0)
        (55057, double, OptionPrice, "OptionPrice", 0.0)
        (55058, int, ExtraInt1, "ExtraInt1", 0)
        (55059, int, ExtraInt2, "ExtraInt2", 0)
        (55060, int, ExtraInt3, "ExtraInt3", 0)
        (55061, int, ExtraInt4, "ExtraInt4", 0)
        (55062, int, ExtraInt5, "ExtraInt5", 0)
        (55063, int, SuspendedType, "SuspendedType", 0)
        (55064, std::string, ExchangeName, "ExchangeName", {})
        (55065, std::string, ContractCode, "ContractCode", {})
        (55066, std::string, AltInstrumentID, "AltInstrumentID", {})
        (55067, std::string, ExtraText1, "ExtraText1", {})
        (55068, int, ListSource, "ListSource", 0)
        (55069, int, RepoValue1, "RepoValue1", 0)
        (55070, int, RepoValue2, "RepoValue2", 0)
        (55071, int, TradeKind, "TradeKind", 0)
        (55072, int, GgUnderlyCode, "GgUnderlyCode", 0)
        (55073, int, PositionMainContract, "PositionMainContract", 0)  // bit 24: an interest-bearing bond
        (55074, bool, TypedFlagA, "TypedFlagA", false)
        (55075, bool, TypedFlagB, "TypedFlagB", false)
        (55076, bool, ExtraFlag, "ExtraFlag", false)
        // Margin and trading rules.
        (55077, double, SettlementPrice, "SettlementPrice", 0.0)
        // Exchange margin ratios, fractions of the value, read by CInstrumentFeeHelper::calcExchMargin only. No
        // list loader fills them (getStockListFromNet leaves DBL_MAX on every row): the host sets them.
        (55078, double, LongMarginRatio, "LongMarginRatio", DBL_MAX)
        (55079, double, ShortMarginRatio, "ShortMarginRatio", DBL_MAX)
        // A stock option's exchange margin per contract, read by StockOptionFeeDataHelper::calcMargin. No loader
        // fills it: the host sets it, else the margin is 0.
        (55080, double, MarginPerContract, "MarginPerContract", 0.0)
        (55081, int, SingleSideMarginFlag, "SingleSideMarginFlag", '1')  // '0': not under the single-side rule
        (55082, std::string, ProductClass, "ProductClass", {})  // "STK" marks a stock of an outer market
        (55083, std::string, ForeignMarket, "ForeignMarket", {})
        (55084, std::string, Region, "Region", {})  // "HK" for Hong Kong instruments
        // No loader fills NightTrading: the host sets it. The futures revaluation reads it to tell, while the "SF"
        // and "IF" trade days differ (the night session), an instrument that trades from one that keeps its profits;
        // with no data center installed it reads NightTrading alone, so false counts every holding as closed.
        (55085, bool, NightTrading, "NightTrading", false)
        // Foreign futures.
        (55086, std::string, ProductGroup, "ProductGroup", {})  // a number as text; 15 = interest-rate group
        (55087, int, PricingRule, "PricingRule", 0)            // quotation rule / price divisor
        (55088, int, DisplayKind, "DisplayKind", 0)
        (55089, int, CouponPeriods, "CouponPeriods", 0)
        (55090, double, CouponRate, "CouponRate", 0.0)
        (55091, double, PriceRatio, "PriceRatio", 0.0)
        (55092, double, PriceUnit, "PriceUnit", 0.0)
        (55093, std::string, Currency, "Currency", {})
        (55094, int, ContractKind, "ContractKind", 0)
        (55095, int, CodeKind, "CodeKind", 0))

public:
    // Market and code.
    std::string getKey() const override;
    // The key of an instrument: market and code joined by KEY_SPLITTER ("BANK____240215"). Not the instrument
    // centre's key (utils::kpStockKey, "BANK.240215"): getInstrument(key) does not find an instrument by it.
    static std::string genKey(const std::string& market, const std::string& code);
};

// An instrument traded over the counter (the list of the trader market "SOTC"): the instrument with the
// counter's own columns. Filed with every other instrument.
class CSOTCInstrumentDetail : public CInstrumentDetail {
    VARNEL_RECORD_DERIVED(CSOTCInstrumentDetail, CInstrumentDetail, RECORD_SOTC_INSTRUMENT_DETAIL,
                          RECORD_INSTRUMENT_DETAIL, RECORD_INSTRUMENT_DETAIL,
        (3320001, int, OtcInt1, "OtcInt1", 0)
        (3320002, int, OtcInt2, "OtcInt2", 0)
        (3320003, int, OtcInt3, "OtcInt3", 0)
        (3320004, int, OtcInt4, "OtcInt4", 0)
        (3320005, int, OtcInt5, "OtcInt5", 0)
        (3320006, int, OtcInt6, "OtcInt6", 0)
        (3320007, int, OtcInt7, "OtcInt7", 0)
        (3320008, int, OtcInt8, "OtcInt8", 0)
        (3320009, int, OtcClass, "OtcClass", 0)
        (3320010, int, OtcDate, "OtcDate", 0)  // yyyymmdd
        (3320011, std::string, OtcText, "OtcText", {})
        (3320012, double, OtcValue1, "OtcValue1", 0.0)
        (3320013, double, OtcValue2, "OtcValue2", 0.0)
        (3320014, double, OtcValue3, "OtcValue3", 0.0)
        (3320015, double, OtcValue4, "OtcValue4", 0.0))
};

// The subscription plan of an open fund (the list of the trader market "OF"), handed to the instrument centre
// rather than listed among the instruments. FundFlags holds one flag per plan (1, 0 or -1).
class COTCFundPlanInfo : public CInstrumentDetail {
    VARNEL_RECORD_DERIVED(COTCFundPlanInfo, CInstrumentDetail, RECORD_OTC_FUND_PLAN_INFO, RECORD_INSTRUMENT_DETAIL,
                          RECORD_INSTRUMENT_DETAIL,
        (3320101, double, FundValue1, "FundValue1", 0.0)
        (3320102, double, FundValue2, "FundValue2", 0.0)
        (3320103, int, FundInt1, "FundInt1", 0)
        (3320104, int, FundKind, "FundKind", 0)
        (3320105, std::string, FundText, "FundText", {})
        (3320106, std::vector<int>, FundFlags, "FundFlags", {}))
};

// Trading status of a market, a product or an instrument. The status is an EExchangeStatus character code.
class CExchangeStatus : public IData {
    VARNEL_RECORD(CExchangeStatus, RECORD_EXCHANGE_STATUS,
        (57001, std::string, ExchangeID, "ExchangeID", {})
        (57002, std::string, ProductID, "ProductID", {})
        (57003, std::string, InstrumentID, "InstrumentID", {})
        // '0' before trading, '1' no trading, '2' continuous trading, '3' opening call auction, '?' closing call
        // auction, '6' closed (EExchangeStatus). DataCenter::isMarketAuctionTrading counts '3', '4' and '5' as a
        // call auction, not '?'. A number 0 to 9 is no status (updateExchangeStatus says so at INFO).
        (57004, int, Status, "Status", '0')
        (57005, std::string, EnterTime, "EnterTime", {})
        (57006, int, EnterReason, "EnterReason", 0))

public:
    // genKey of the three texts.
    std::string getKey() const override;
    // Market, product and code joined by KEY_SPLITTER; any of them may be empty.
    static std::string genKey(const std::string& market, const std::string& product, const std::string& code);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const std::string& market, const std::string& product, const std::string& code,
                               int flag);
};

// Exchange rate of a currency into the account currency. Rates not sent are DBL_MAX; the adjustments are
// relative (the applied buy rate is buy rate x (1 + buy adjustment)).
class CExchangeRateInfo : public IData {
    VARNEL_RECORD(CExchangeRateInfo, RECORD_EXCHANGE_RATE_INFO,
        (63601, std::string, m_strCurrencyCode, "currencyCode", {})
        (63602, double, m_dBuyRate, "buyRate", DBL_MAX)
        (63603, double, m_dSellRate, "sellRate", DBL_MAX)
        (63604, double, m_dBuyRateAdjust, "buyRateAdjust", 0.0)
        (63605, double, m_dSellRateAdjust, "sellRateAdjust", 0.0)
        (63606, double, m_dExchangeRate, "exchangeRate", DBL_MAX)  // the middle rate as loaded; getExchangeRate never reads it
        (63607, std::string, m_strVersion, "version", {})           // of two records the greater text is newer
        (63608, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {}))

public:
    // The currency code.
    std::string getKey() const override;
};

}  // namespace qnservice
