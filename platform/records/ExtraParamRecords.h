#pragma once
// Extra parameters that order parameters and commands carry as sub-documents: the spread limit of a leg, the
// exercise of an option combination, and the legs of an ETF hedge.

#include <cfloat>
#include <string>

#include "records/CommandRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// How far the bid-ask spread of a leg may open before the leg waits. With a ratio set (not DBL_MAX) the limit is
// that share of the last price, else the fixed limit; DBL_MAX everywhere means no limit. Read by
// COrderParamHelper::getSpreadPriceLimit and checkSpreadPriceLimit, which do not read m_nType; it is not the
// leg's price band (CLimitPriceHelper, whose only relative bound is the absolute m_dPriceSpread of limit mode 0).
// A leg carries it as extra parameter 16: DataHelper::fillExtraParam(leg.m_extraParams,
// KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT, record); the spread calls read it without the 0x10 flag bit.
// COrderParamHelper::fixSuperPrice writes the setting's spread-limit type (0 ratio, 2 none, else fixed) into
// m_nType and sets the ratio and limit to match; the limit calls go by those two alone.
class CSpreadLimitExtraParam : public IData {
    VARNEL_RECORD(CSpreadLimitExtraParam, RECORD_SPREAD_LIMIT_EXTRA_PARAM,
        (3316001, int, m_nType, "type", 0)  // read by getSpreadSuperPrice only: 2 with a spread multiple set
        (3316002, double, m_dSpreadMultiple, "spreadMultiple", DBL_MAX)  // multiple of the spread for a super price
        (3316003, double, m_dSpreadLimit, "spreadLimit", DBL_MAX)
        (3316004, double, m_dSpreadLimitRatio, "spreadLimitRatio", DBL_MAX))
};

// Exercise of a stock-option combination: the two option legs exercised together.
class COptionCombExerciseParam : public IData {
    VARNEL_RECORD(COptionCombExerciseParam, RECORD_OPTION_COMB_EXERCISE_PARAM,
        (3316101, std::string, m_strExchangeID, "exchangeID", {})
        (3316102, std::string, m_strFirstCode, "firstCode", {})
        (3316103, std::string, m_strSecondCode, "secondCode", {})
        (3316104, int, m_nVolume, "volume", 0))
};

// The hedge of an ETF command: its status, its kind and the order parameters of its three leg lists. Kind 5
// puts the command's own legs into the second list, kind 4 into the third.
class CEtfHedgeParam : public IData {
    VARNEL_RECORD(CEtfHedgeParam, RECORD_ETF_HEDGE_PARAM,
        (3316201, int, m_nStatus, "status", 0)
        (3316202, int, m_nHedgeKind, "hedgeKind", 0)
        (3316203, CCodeOrderParamVector, m_vecFirstParams, "firstParams", {})
        (3316204, CCodeOrderParamVector, m_vecSecondParams, "secondParams", {})
        (3316205, CCodeOrderParamVector, m_vecThirdParams, "thirdParams", {}))
};

}  // namespace qnservice
