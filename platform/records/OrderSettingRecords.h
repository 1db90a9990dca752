#pragma once
// A user's order setting (how the legs of an order are priced, timed and split) and the hedge parameters that
// commands carry in their hedge parameter document: the futures hedge of two legs, the pair of such hedges of
// a renewal command and the basket hedge of a strategy command.
//
// The order setting travels between the client's modules as one positional text; a field's ordinal (the last
// two digits of its id) is its position in that text, so members still missing here slot in by position.

#include <cfloat>
#include <cstdint>
#include <string>

#include "records/AccountInfo.h"
#include "records/CommandConditionRecords.h"
#include "records/CommandRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

class COrderSetting : public IData {
    VARNEL_RECORD(COrderSetting, RECORD_ORDER_SETTING,
        (3332001, int, m_nOrderType, "otype", 0)   // EOrderType
        (3332002, int, m_nCarried02, "c02", 0)
        (3332003, int, m_nPriceType, "ptype", -1)  // EPriceType
        (3332004, double, m_dPacingValueA, "pacingA", 0.0)  // order type 2 only: the leg's A and B, raised to 5.0
        (3332005, double, m_dPacingValueB, "pacingB", 0.0)  // not read: the leg's B is set to its A
        (3332006, int, m_nPacingCount, "pacingCount", 0)
        (3332007, int, m_nCarried07, "c07", 0)
        (3332008, double, m_dCarried08, "c08", 0.0)
        (3332009, double, m_dCarried09, "c09", 0.0)
        // Super price: type 0 ratio of the price, 2 multiple of the spread, 3 ticks, else the absolute amount.
        // Type 3 has a tick only on the connect markets (SGT, HGT: the data center's price step) and for
        // futures, foreign-futures and inter-bank stock instruments listed in the instrument centre (their
        // PriceTick); elsewhere, stock markets included, the super price is 0.
        (3332010, int, m_nSuperPriceType, "spt", 0)
        (3332011, double, m_dSuperPriceValue, "spv", DBL_MAX)  // amount or number of ticks; DBL_MAX none
        (3332012, double, m_dSuperPriceRatio, "spr", DBL_MAX)  // ratio or spread multiple; DBL_MAX none
        (3332013, int, m_nOptionValueC, "optionC", 0)
        (3332014, double, m_dOptionValueD, "optionD", 0.0)
        (3332015, int, m_nSingleOrderValue, "singleOrderValue", 0)
        (3332016, int, m_nMaxSingleOrderVolume, "maxSingleOrderVolume", 0)
        // Validity (COrderParamHelper::opSettingToParam): with the absolute-time flag 0 and an order type other
        // than 0 and 6 a window of the duration from now, else the given times copied to the leg. Start and end
        // are moments, int32 seconds since the epoch (2147483647: none), not dates: good till a date is flag 1 and
        // m_nValidEnd = utils::timeToSeconds(date, hhmmss) (China time). No call tests the window against now.
        (3332017, int, m_nAbsoluteTime, "absoluteTime", 0)
        (3332018, int, m_nValidDuration, "validDuration", 0)  // seconds
        (3332019, int, m_nValidStart, "validStart", 2147483647)
        (3332020, int, m_nValidEnd, "validEnd", 2147483647)
        (3332021, int, m_nOptionValueE, "optionE", 0)
        // Volume per order: mode 0 the ratio of the total (a fraction, 0.3 for 30 %, unchecked; DBL_MAX none),
        // any other value (1, say) the fixed
        // count. It sizes the leg's m_nVolumePerOrder only; the host's order engine splits the leg.
        (3332022, int, m_nVolumePerOrderMode, "volumeMode", 0)
        (3332023, double, m_dVolumePerOrderRatio, "volumeRatio", DBL_MAX)
        (3332024, int, m_nVolumePerOrderCount, "volumeCount", 0)
        (3332025, int, m_nSuperPriceCompanion, "spc", 0)
        (3332026, double, m_dOptionValueF, "optionF", 0.0)
        (3332027, double, m_dCarried27, "c27", 0.0)
        (3332028, int, m_nCarried28, "c28", 0)
        (3332029, int, m_nCarried29, "c29", 0)
        (3332030, double, m_dCarried30, "c30", 0.0)
        (3332031, int, m_nTriggerType, "triggerType", 0)  // 0 none; others the host's kinds, copied
        (3332032, double, m_dTriggerPrice, "triggerPrice", 0.0)
        (3332033, bool, m_bTriggerValueGEnabled, "triggerGOn", false)  // off: value G reads as DBL_MAX
        (3332034, double, m_dTriggerValueG, "triggerG", 0.0)
        (3332035, bool, m_bTriggerValueHEnabled, "triggerHOn", false)  // off: value H reads as DBL_MAX
        (3332036, double, m_dTriggerValueH, "triggerH", 0.0)
        (3332037, int, m_nCarried37, "c37", 0)
        (3332038, int, m_nCarried38, "c38", 0)
        (3332039, int, m_nCarried39, "c39", 0)
        (3332040, int, m_nCarried40, "c40", 0)
        (3332041, bool, m_bFlag41, "flag41", false)  // set by every read of the text, whatever it holds
        (3332042, std::string, m_strText42, "text42", {})  // no "+" inside: the text has no escaping
        // Spread limit: type 0 ratio of the last price, 2 none, else the fixed limit; DBL_MAX none.
        (3332043, int, m_nSpreadLimitType, "spreadLimitType", 2)
        (3332044, double, m_dSpreadLimit, "spreadLimit", DBL_MAX)
        (3332045, double, m_dSpreadLimitRatio, "spreadLimitRatio", DBL_MAX)
        (3332046, bool, m_bCarried46, "c46", false)
        (3332047, int, m_nCarried47, "c47", 0)
        (3332048, std::string, m_strText48, "text48", {})  // no "+" inside, as text 42
        (3332049, int, m_nExtraParamFlags, "exparam", 0)  // EKpExtraOrderParamType bits; 0x10 asks for a spread limit
        // Price range: for a buy the upper bound, for a sell the lower one; 0 the instrument's limit price.
        (3332050, bool, m_bPriceRangeEnabled, "priceRange", false)
        (3332051, double, m_dPriceRangeBound, "priceRangeBound", 0.0)
        (3332052, double, m_dCarried52, "c52", 0.0)
        (3332053, int, m_nCarried53, "c53", 0)
        // Positions 54, 55 and 58 of the text live in m_params: "dSingleOrderMoneyMin", "trade_style" and
        // the algorithm parameter.
        (3332056, double, m_dCarried56, "c56", 0.0)
        (3332057, int, m_nSingleOrderOptions, "singleOrderOptions", 0)  // bit 0: the system single-order maximum
        (3332059, bson::BSONObj, m_params, "params", {}))  // extension fields, shared into the leg's extra parameters
};

// One futures hedge of two legs, or three with the third-leg flag: per leg its account (an account key, as
// genAccountKey makes it; the leg's account is parsed from it, no store need be registered; an unreadable key
// gives a blank account), its instrument (an instrument key: market, ".", code, "SF.cu2405"), price type,
// operation type and volume.
class CFutureHedgeParam : public IData {
    VARNEL_RECORD(CFutureHedgeParam, RECORD_FUTURE_HEDGE_PARAM,
        (3332101, int, m_nHedgeFlag, "hedgeFlag", '1')  // EHedge_Flag_Type
        (3332111, std::string, m_strAccountKey1, "account1", {})
        (3332112, std::string, m_strInstrumentKey1, "code1", {})
        (3332113, int, m_nPriceType1, "priceType1", -1)      // EPriceType
        (3332114, int, m_nOperationType1, "opt1", -1)        // EOperationType
        (3332115, std::string, m_strParam1, "param1", {})    // order-setting text, optionally "^" and more
        (3332116, int, m_nVolume1, "volume1", 0)
        (3332121, std::string, m_strAccountKey2, "account2", {})
        (3332122, std::string, m_strInstrumentKey2, "code2", {})
        (3332123, int, m_nPriceType2, "priceType2", -1)
        (3332124, int, m_nOperationType2, "opt2", -1)
        (3332125, std::string, m_strParam2, "param2", {})
        (3332126, int, m_nVolume2, "volume2", 0)
        (3332102, int, m_nParamKey, "paramKey", 0)  // key integer of every leg
        (3332103, bool, m_bThirdLeg, "thirdLeg", false)
        (3332104, bool, m_bHedgeLegFlag, "hedgeLegFlag", false)  // every leg gets flag bit 0x1000
        (3332131, std::string, m_strAccountKey3, "account3", {})
        (3332132, std::string, m_strInstrumentKey3, "code3", {})
        (3332133, int, m_nPriceType3, "priceType3", -1)
        (3332134, int, m_nOperationType3, "opt3", -1)
        (3332135, std::string, m_strParam3, "param3", {})
        (3332136, int, m_nVolume3, "volume3", 0)
        // The condition of a renewal: kind 0 ">", 1 ">=", 2 "<", 3 "<=", any other none.
        (3332105, int, m_nCondKind, "condKind", -1)
        (3332106, double, m_dCondValue, "condValue", DBL_MAX)
        (3332107, int, m_nNumPerRound, "numPerRound", 2147483647)
        (3332108, double, m_dSecondValue, "secondValue", 0.0)
        (3332109, int, m_nModeInputA, "modeA", 0)  // equal inputs: mode 0
        (3332110, int, m_nModeInputB, "modeB", 0)
        (3332141, boost::shared_ptr<CCommandConditionExpression>, m_condExpression, "condExpr", {}))
};

// What the user entered for a renewal, kept beside its two hedges: the texts of the strategy and of the
// condition, the condition's tolerance and per-leg order parameters whose flag words the renewal legs take.
class CFutureHedgeSourceParam : public IData {
    VARNEL_RECORD(CFutureHedgeSourceParam, RECORD_FUTURE_HEDGE_SOURCE_PARAM,
        (3367001, std::string, m_strStrategy, "strategy", {})
        (3367002, std::string, m_strExpression, "expression", {})
        (3367003, double, m_dTolerance, "tolerance", DBL_MAX)  // DBL_MAX: none
        (3367004, CCodeOrderParamVector, m_vecOrderParams, "orderParams", {}))
};

// The two futures hedges of a renewal command.
class CFutureHedgeParamPair : public IData {
    VARNEL_RECORD(CFutureHedgeParamPair, RECORD_FUTURE_HEDGE_PARAM_PAIR,
        (3332202, CFutureHedgeParam, m_firstParam, "first", {})
        (3332203, CFutureHedgeParam, m_secondParam, "second", {})
        (3332201, bool, m_bReverse, "reverse", false)  // both hedges are used
        (3332204, bool, m_bMulti, "multi", false)  // a renewal adds the first hedge's third leg
        (3332205, boost::shared_ptr<CFutureHedgeSourceParam>, m_sourceParam, "sourceParam", {}))
};

// The hedge leg of a strategy (basket) command.
class CBasketHedgeParam : public IData {
    VARNEL_RECORD(CBasketHedgeParam, RECORD_BASKET_HEDGE_PARAM,
        (3332301, bool, m_bEnabled, "enabled", false)
        (3332302, int, m_nHedgeType, "hedgeType", -1)  // 0 by price, 1 by amount per contract, 2 fixed number, -1 none
        (3332303, double, m_dAmountPerContract, "amountPerContract", 0.0)  // hedge type 1
        (3332304, double, m_dHedgeRatio, "hedgeRatio", 1.0)                // hedge type 0
        (3332305, int, m_nFixedNumber, "fixedNumber", 0)                   // hedge type 2
        (3332306, CStockInfo, m_instrument, "instrument", {})              // the futures contract
        (3332307, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3332308, int, m_nParamKey, "paramKey", 0)
        (3332309, int, m_nOperationType, "opt", -1)  // EOperationType
        (3332310, int, m_nOrderType, "otype", 0)     // EOrderType
        (3332311, int, m_nPriceType, "ptp", -1)      // EPriceType
        (3332312, double, m_dSuperPrice, "sp", DBL_MAX)
        (3332313, int, m_nValidStart, "validStart", 2147483647)
        (3332314, int, m_nValidEnd, "validEnd", 2147483647)
        (3332315, bool, m_bHedgeLegFlag, "hedgeLegFlag", false)  // the leg gets flag bit 0x1000
        // Order settings the hedge leg takes one to one (the leg fields of the same names).
        (3332316, int, m_nPacingCount, "pacingCount", 0)
        (3332317, int, m_nReservedCount, "reservedCount", 0)
        (3332318, int, m_nVolumePerOrder, "volumePerOrder", 0)
        (3332319, int, m_nOptionValueC, "optionC", 0)
        (3332320, int, m_nOptionValueE, "optionE", 0)
        (3332321, int, m_nSingleOrderValue, "singleOrderValue", 0)
        (3332322, int, m_nMaxSingleOrderVolume, "maxSingleOrderVolume", 0)
        (3332323, int64_t, m_nOptionValueD, "optionD", 0)
        (3332324, int64_t, m_nOptionValueF, "optionF", 0)
        (3332325, int64_t, m_nTriggerValueG, "triggerG", 0)
        (3332326, int64_t, m_nTriggerValueH, "triggerH", 0)
        (3332327, int64_t, m_nOptionValueI, "optionI", 0)
        (3332328, int64_t, m_nOptionValueJ, "optionJ", 0))
};

}  // namespace qnservice
