#pragma once
// Investment advice: a trading suggestion for one or more accounts, valid on its trade date.

#include <string>
#include <vector>

#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Class ids of the advice records (our own range).

// The part of an advice that concerns one account.
class CInvestAdviceItem : public IData {
    VARNEL_RECORD(CInvestAdviceItem, RECORD_INVEST_ADVICE_ITEM,
        (3050001, std::string, m_strAccountKey, "accountKey", {}))  // genAccountKey of the account
};

typedef std::vector<CInvestAdviceItem> CInvestAdviceItemVector;

class CInvestAdvice : public IData {
    VARNEL_RECORD(CInvestAdvice, RECORD_INVEST_ADVICE,
        (3050101, CInvestAdviceItemVector, m_vecItems, "items", {})
        (3050102, std::string, m_strTradeDate, "tradeDate", {}))
};

}  // namespace qnservice
