#pragma once
// Pricing helpers of stock options.
//
// Every function is static and stateless and runs on the caller's thread.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/PositionRecords.h"
#include "record/TradeEnums.h"

namespace qnservice {

class StockOptionFeeDataHelper {
public:
    StockOptionFeeDataHelper() = delete;

    // Units of the underlying in one contract: the instrument's contract multiplier (MultipleValue) cut to an
    // integer, or 10000 when there is no instrument or the multiplier is zero within 1e-5.
    static int getContractUnit(const boost::shared_ptr<CInstrumentDetail>& instrument);
    // The same for the fee record's instrument, with an INFO line when the instrument is there.
    static int getContractUnit(const boost::shared_ptr<CInstrumentFee>& fee);

    // Fee item of one contract from m_stockOptionFeeRate->m_mapFeeItems. The key is two or three characters run
    // together, no splitter, character codes as characters (not the decimal of RecordKey.h): '0' when the option
    // instrument's UnderlyingMarket/UnderlyingCode is an ETF by isETF (SH 51 but 519, 56, 58; SZ 159; 6 digits),
    // else '1'; the offset flag; then, except for exercise ('D'), the side (ENTRUST_BUY '0', ENTRUST_SELL '1').
    //   ETF option (SH 510050)          stock underlying
    //   "000" buy to open               "100"
    //   "001" sell to open              "101"
    //   "010" buy to close ('1')        "110"   (close today '3': "030" ...: the flag passed, as it is)
    //   "011" sell to close             "111"
    //   "0D"  exercise                  "1D"
    // An exercise's item needs offset 'D' (OFFSET_FLAG_EXERCISE): DataHelper::getOffsetFlagByOperation gives '0'
    // for operation 38 and '1' for 39, which find an open or close item instead.
    // Empty, without a line, when the fee record lacks its instrument or rates, or no item has the key.
    static boost::shared_ptr<CStockOptionFeeItem> getOptionFeeItem(const boost::shared_ptr<CInstrumentFee>& fee,
                                                                   EOffset_Flag_Type offsetFlag, EEntrustBS bs);
    // Fee of one contract, in yuan: m_dCommission + m_dHandlingFee + m_dSettleFee, plus m_dExeSettleFee unless the
    // platform id is in the configuration group "isCalcExeSettleFee"; m_dOtherFee never counts. 0, without a
    // line, when getOptionFeeItem finds no item (a key in another form answers 0 too).
    static double getUnitFee(const boost::shared_ptr<CInstrumentFee>& fee, EOffset_Flag_Type offsetFlag,
                             EEntrustBS bs, int platformId);
    // result = getUnitFee x volume (no rounding); 0 when no item has the key (see getOptionFeeItem): while the
    // record has items, with a line naming the key and the keys filed, INFO once per instrument and key,
    // "StockOptionFeeDataHelper::calcCommission : no fee item "100" for [SHO.<code>] (underlying SH.600000, so its
    // first character is '1': '0' for an ETF, '1' for a stock) among m_mapFeeItems "000", "0D": fee 0".
    // A buy to open of 2 contracts with commission 1.3, handling 0.7: 4.00. An exercise takes offset 'D'
    // (OFFSET_FLAG_EXERCISE), not getOffsetFlagByOperation's '0' or '1', which price an open or close.
    static void calcCommission(double& result, const boost::shared_ptr<CInstrumentFee>& fee, int volume,
                               EOffset_Flag_Type offsetFlag, EEntrustBS bs, int platformId);

    // Out-of-the-money amount of a call: max(K - S, 0), S the underlying price and K the exercise price.
    static double calcVirtualValue4CallOption(double underlyingPrice, double exercisePrice);
    // Out-of-the-money amount of a put: max(S - K, 0), S the underlying price and K the exercise price.
    static double calcVirtualValue4PutOption(double underlyingPrice, double exercisePrice);

    // Exchange margin of one call: unit x (contract price + max(S x virMarginRate - out-of-the-money amount, S x
    // marginRate)).
    static double calcUnitMargin4CallOption(double contractPrice, double underlyingPrice, double exercisePrice,
                                            int unit, double virMarginRate, double marginRate);
    // Exchange margin of one put: unit x min(contract price + max(S x virMarginRate - out-of-the-money amount, K x
    // marginRate), K).
    static double calcUnitMargin4PutOption(double contractPrice, double underlyingPrice, double exercisePrice,
                                           int unit, double virMarginRate, double marginRate);

    // With the inverse flag first / second (0 for a zero second), else second / first (99999 for a zero first).
    // The operands are the caller's: with first the margin and second the assets, the inverse flag gives
    // margin / assets (0.25 for 250000 and 1000000) and the plain rule assets / margin (4). Which a platform
    // uses is DataHelper::getCommonBrokerAuth type 4 (the group "isPlatform_RiskDegreeCalculatedByInverseAlgo").
    static double calcRiskDegree(double first, double second, bool inverse);

    // A call by its name: it holds "购", or else the letter "C".
    static bool isCallContract(const std::string& instrumentName);

    // Exchange margin of a short position of the volume: volume x the instrument's margin per contract x (1 +
    // the extra rate of the stock-option rates, as it stands: 0 adds nothing, where calcRealMargin takes 0.2);
    // 10000 and 0.2 when the fee record, its instrument or its rates are missing. MarginPerContract defaults to 0
    // and no loader fills it (the host sets it), so an instrument never filled answers 0 (an INFO line says so once
    // per instrument). DBL_MAX when either stored value is DBL_MAX.
    static double calcMargin(int volume, const boost::shared_ptr<CInstrumentFee>& fee);
    // volume x margin per contract x (extra rate + 1); DBL_MAX when either value is DBL_MAX.
    static double calcMargin(int volume, double marginPerContract, double extraRate);

    // The exchange's real holding margin of a short position of the volume at the contract price P and the
    // underlying price S: volume x unit x (1 + extra rate). Unlike calcMargin, which takes the record's extra rate
    // as it stands (0 adds nothing), a rate here that is 1e-5 or less, or unset, takes its default: a record with
    // extra rate 0 gets 1 x its margin per contract from calcMargin and 1.2 x its unit from this call. With
    // K the exercise price (OptionPrice), m the VolumeMultiple, r the minimum and v the out-of-the-money rate:
    // a call's unit is (P + max(S x r, S x v - max(K - S, 0))) x m, a put's m x min(P + max(K x r, S x v -
    // max(S - K, 0)), K). A rate of 1e-5 or less, or unset, takes its default (extra 0.2, v 0.12, r 0.07), named
    // at INFO once per instrument ("StockOptionFeeDataHelper::calcRealMargin : the stock option rates of
    // SHO.10005001 have m_dExtraRate 0 (default 0.2 used): ...").
    // Without the fee record or its instrument the unit is 10000, so 12000 per contract with the default rate.
    // A call is told by the instrument's InstrumentName (isCallContract: "购", else the letter "C"): a name that
    // holds neither, an empty one included, is priced as a put, with no line.
    static double calcRealMargin(const boost::shared_ptr<CInstrumentFee>& fee, int volume, double contractPrice,
                                 double underlyingPrice);

    // Sets the position's m_dRealHoldMargin by the rules of its platform (and, on the batch platforms, its
    // carried-over volume). The covered volume carries no margin.
    static void calcPositionDetailRealMargin(CPositionDetail& position,
                                             const boost::shared_ptr<CInstrumentDetail>& instrument,
                                             const boost::shared_ptr<CInstrumentFee>& fee);

    // The strike amount of an exercise: VolumeMultiple x exercise price (OptionPrice) x volume, in yuan (no fee:
    // that is calcCommission with offset 'D'). It reads no call or put: for a call the cash the holder pays, for a
    // put the same figure is the cash the holder receives (no call books either, nor moves the underlying). 0,
    // with the WARN line "calc amount of stock option execsize error, %s", without the fee record or its
    // instrument, or when the multiple or the exercise price is zero.
    static double calcExec(int volume, const boost::shared_ptr<CInstrumentFee>& fee);
    // Premium of a purchase (or a sale), in yuan: volume x price x VolumeMultiple (not MultipleValue); without the
    // fee record or its instrument a multiple of 10000, with the WARN line "instrument fee is null in calc
    // premium of stock option". A VolumeMultiple left at 0 answers 0, with an INFO line once per instrument
    // ("StockOptionFeeDataHelper::calcPremium : instrument SHO.10005001 has VolumeMultiple 0 ...").
    static double calcPremium(const double& price, int volume, const boost::shared_ptr<CInstrumentFee>& fee);
};

}  // namespace qnservice
