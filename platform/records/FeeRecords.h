#pragma once
// Fees and margins of an account in one instrument: the fee record and the rate records it holds.

#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include "records/AccountInfo.h"
#include "records/MarketRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Margin rates of one hedge flag. DBL_MAX: not set. The two option rates (CFFEX) count as not given within 1e-5
// of zero.
class CMarginRateDetail : public IData {
    VARNEL_RECORD(CMarginRateDetail, RECORD_MARGIN_RATE_DETAIL,
        (3001101, double, m_dLongMarginRatioByMoney, "longByMoney", DBL_MAX)
        (3001102, double, m_dLongMarginRatioByVolume, "longByVolume", DBL_MAX)
        (3001103, double, m_dShortMarginRatioByMoney, "shortByMoney", DBL_MAX)
        (3001104, double, m_dShortMarginRatioByVolume, "shortByVolume", DBL_MAX)
        (3001105, double, m_dOptionAdjustRate, "optionAdjustRate", 0.0)
        (3001106, double, m_dOptionMinGuaranteeRate, "optionMinGuaranteeRate", 0.0))
};

// Commission rates of an account, one pair (by money: fraction of the value; by volume: amount per contract)
// per kind of trade. DBL_MAX: not set. The commission calls read four pairs: open ('0'), close (offset flags '1',
// '2', '4', '5', '6': a close yesterday is charged at the close rates), close today ('3') and exercise ('D', on
// futures-option accounts). The close-yesterday, delivery and other pairs are carried and stored but read by no
// call: no call charges a gold delivery application or any other trade at them.
class CCommissionRateDetail : public IData {
    VARNEL_RECORD(CCommissionRateDetail, RECORD_COMMISSION_RATE_DETAIL,
        (3001201, double, m_dOpenRateByMoney, "openByMoney", DBL_MAX)
        (3001202, double, m_dOpenRateByVolume, "openByVolume", DBL_MAX)
        (3001203, double, m_dCloseRateByMoney, "closeByMoney", DBL_MAX)
        (3001204, double, m_dCloseRateByVolume, "closeByVolume", DBL_MAX)
        (3001205, double, m_dCloseTodayRateByMoney, "closeTodayByMoney", DBL_MAX)
        (3001206, double, m_dCloseTodayRateByVolume, "closeTodayByVolume", DBL_MAX)
        (3001207, double, m_dExerciseRateByMoney, "exerciseByMoney", DBL_MAX)
        (3001208, double, m_dExerciseRateByVolume, "exerciseByVolume", DBL_MAX)
        (3001209, double, m_dCloseYesterdayRateByMoney, "closeYesterdayByMoney", DBL_MAX)
        (3001210, double, m_dCloseYesterdayRateByVolume, "closeYesterdayByVolume", DBL_MAX)
        (3001211, double, m_dDeliveryRateByMoney, "deliveryByMoney", DBL_MAX)
        (3001212, double, m_dDeliveryRateByVolume, "deliveryByVolume", DBL_MAX)
        (3001213, double, m_dOtherRateByMoney, "otherByMoney", DBL_MAX)
        (3001214, double, m_dOtherRateByVolume, "otherByVolume", DBL_MAX))
};

// Stock fee rates of an account at one exchange, held in the fee record's m_stkExchangeRateLimit; the
// cash-market forms of COrderDetailHelper (calcFrozenMargin / calcFrozenCommission taking these rates,
// calcDealCommission) read them. Rates are fractions of the amount, minimums amounts in yuan.
class CStkExchangeRateLimit : public IData {
    VARNEL_RECORD(CStkExchangeRateLimit, RECORD_STK_EXCHANGE_RATE_LIMIT,
        (3001301, double, m_dCommissionRate, "commissionRate", 0.0)  // fraction of the traded amount
        (3001302, double, m_dMinCommission, "minCommission", 0.0)
        // Transfer fee: a fraction of the traded amount, at least m_dMinTransFee (whole yuan: the field is an int
        // despite its name, so 0.5 is stored as 0). The gold sell rule
        // reads them otherwise: m_dTransFee the fee per batch, m_dMinTransFee the batch size in units.
        (3001303, double, m_dTransFee, "transFee", 0.0)
        (3001304, int, m_dMinTransFee, "minTransFee", 0)
        (3001305, double, m_dBidStampTax, "bidStampTax", 0.0)
        (3001306, double, m_dAskStampTax, "askStampTax", 0.0)
        // Amount per unit of broker price type 114, and a bond order's trading unit for DataHelper::getTradeUnit
        // (1 .. 2147483646; unset 0, for which getTradeUnit answers 1).
        (3001307, int, m_nUnitFactor, "unitFactor", 0))
};

// Hong Kong connect fee rates (Shanghai connect), held where a stock fee-rate record is. Only the stamp taxes are
// named: which fee (trading fee, levy, ...) the further rates, fixed and bounded fees hold is the host's schedule.
class CCustomHGTExchangeRateLimit : public CStkExchangeRateLimit {
    VARNEL_RECORD_DERIVED(CCustomHGTExchangeRateLimit, CStkExchangeRateLimit, RECORD_CUSTOM_HGT_EXCHANGE_RATE_LIMIT,
                          -1, RECORD_STK_EXCHANGE_RATE_LIMIT,
        (3001801, double, m_dBidRate1, "bidRate1", 0.0)
        (3001802, double, m_dBidRate2, "bidRate2", 0.0)
        (3001803, double, m_dAskRate1, "askRate1", 0.0)
        (3001804, double, m_dAskRate2, "askRate2", 0.0)
        (3001805, double, m_dBidFixedFee, "bidFixedFee", 0.0)  // per deal
        (3001806, double, m_dAskFixedFee, "askFixedFee", 0.0)
        (3001807, double, m_dBidBoundedRate, "bidBoundedRate", 0.0)
        (3001808, double, m_dAskBoundedRate, "askBoundedRate", 0.0)
        (3001809, double, m_dBoundedMin, "boundedMin", 0.0)
        (3001810, double, m_dBoundedMax, "boundedMax", 0.0)
        (3001811, double, m_dTransactionLevy, "transactionLevy", 0.0))
};

// Hong Kong connect fee rates (Shenzhen connect): the record carries a floor and a cap of the bounded fee for the
// sell side too.
class CCustomSgtExchangeRateLimit : public CCustomHGTExchangeRateLimit {
    VARNEL_RECORD_DERIVED(CCustomSgtExchangeRateLimit, CCustomHGTExchangeRateLimit,
                          RECORD_CUSTOM_SGT_EXCHANGE_RATE_LIMIT, -1, RECORD_STK_EXCHANGE_RATE_LIMIT,
        // Carried and stored only: no calculation reads them, because one floor and cap (m_dBoundedMin /
        // m_dBoundedMax) serve the bounded fee of both sides, as on the Shanghai connect.
        (3001901, double, m_dAskBoundedMin, "askBoundedMin", 0.0)
        (3001902, double, m_dAskBoundedMax, "askBoundedMax", 0.0))
};

// Fees of one stock-option contract for one fee-item key, in this order.
class CStockOptionFeeItem : public IData {
    VARNEL_RECORD(CStockOptionFeeItem, RECORD_STOCK_OPTION_FEE_ITEM,
        (3001401, double, m_dCommission, "commission", 0.0)
        (3001402, double, m_dHandlingFee, "handlingFee", 0.0)
        // Counted unless the platform id is in the configuration group "isCalcExeSettleFee" (charged apart).
        (3001403, double, m_dExeSettleFee, "exeSettleFee", 0.0)
        (3001404, double, m_dOtherFee, "otherFee", 0.0)  // carried only: no fee call counts it
        (3001405, double, m_dSettleFee, "settleFee", 0.0))
};

typedef std::map<std::string, boost::shared_ptr<CStockOptionFeeItem>> CStockOptionFeeItemMap;

// Stock-option fee and margin rates of an account. Fee items are keyed by underlying kind ('0' ETF, '1'
// other), offset flag and, except for exercise, side, the characters run together without KEY_SPLITTER: "000"
// buy to open, "001" sell to open, "010"/"011" buy/sell to close, "0D" exercise of an ETF option ("100" ... "1D"
// for a stock underlying; StockOptionFeeDataHelper::getOptionFeeItem). An item under another key is never read.
class CStockOptionFeeRate : public IData {
    VARNEL_RECORD(CStockOptionFeeRate, RECORD_STOCK_OPTION_FEE_RATE,
        (3001501, double, m_dExtraRate, "extraRate", 0.2)  // surcharge factor on margins
        (3001502, CStockOptionFeeItemMap, m_mapFeeItems, "feeItems", {})
        (3001503, double, m_dVirMarginRate, "virMarginRate", 0.12)  // margin rate on the underlying price
        (3001504, double, m_dMarginRate, "marginRate", 0.07))        // minimum margin rate
};

// Contract unit of a gold deferred-delivery variety.
class CGoldContractUnit : public IData {
    VARNEL_RECORD(CGoldContractUnit, RECORD_GOLD_CONTRACT_UNIT,
        (3001601, std::string, m_strVarietyCode, "varietyCode", {})
        (3001602, int, m_nContractUnit, "contractUnit", 0))
};

typedef std::vector<boost::shared_ptr<CMarginRateDetail>> CMarginRateDetailList;

// Fee record of one instrument for one account, as the fee centre hands it out.
class CInstrumentFee : public IData {
    VARNEL_RECORD(CInstrumentFee, RECORD_INSTRUMENT_FEE,
        (55501, boost::shared_ptr<CInstrumentDetail>, m_instrumentDetail, "instrumentDetail", {})
        (55502, boost::shared_ptr<CCommissionRateDetail>, m_commissionRate, "commissionRate", {})  // may be null
        // Element hedge flag - '1': [0] '1' speculation, [1] '2' arbitrage, [2] '3' hedging. A list of
        // [speculation, hedging] has no '3' entry: margins of '3' answer false, untouched (INFO once per call,
        // instrument and hedge flag "... has no margin rates of that hedge flag ..."); list all three.
        (55503, CMarginRateDetailList, m_vecMarginRates, "marginRates", {})
        (55504, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (55505, boost::shared_ptr<CStkExchangeRateLimit>, m_stkExchangeRateLimit, "stkExchangeRateLimit", {})
        (55506, boost::shared_ptr<CStockOptionFeeRate>, m_stockOptionFeeRate, "stockOptionFeeRate", {})
        (55507, boost::shared_ptr<CGoldContractUnit>, m_goldContractUnit, "goldContractUnit", {}))

public:
    // Market and code of the instrument, then the account key (empty parts for what is missing).
    std::string getKey() const override;
    // The key of a fee record: market, code and the account key (empty without an account) joined by KEY_SPLITTER.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& code);
};

}  // namespace qnservice
