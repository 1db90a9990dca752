/*
 * Completes the identifiers of bond quotes and cash-transaction parameters from whichever one is
 * set, and decides by operation number, market and volume whether an order passes as a FICC bond
 * order. The fix calls change their argument in place.
 */
#include "command/CFiccBondHelper.h"

#include "utils/MarketPredicates.h"

namespace qnservice {

void CFiccBondHelper::fixQuoteInfo(CBondDeclareQuoteInfo& quote)
{
    if (!quote.m_strDeclareNo.empty()) {
        // A quote id of its own survives, while the reference id is overwritten: declaration A,
        // quote B, reference C end as A, B, A.
        if (quote.m_strQuoteID.empty()) {
            quote.m_strQuoteID = quote.m_strDeclareNo;
        }
        quote.m_strReferenceID = quote.m_strDeclareNo;
    } else if (!quote.m_strQuoteID.empty()) {
        quote.m_strDeclareNo = quote.m_strQuoteID;
        quote.m_strReferenceID = quote.m_strQuoteID;
    } else if (!quote.m_strReferenceID.empty()) {
        quote.m_strDeclareNo = quote.m_strReferenceID;
        quote.m_strQuoteID = quote.m_strReferenceID;
    }
}

// Unlike in fixQuoteInfo, a quote id that differs from the declaration number is replaced.
void CFiccBondHelper::fixExtraParam(CTransactionInCashExtraParam& param)
{
    if (!param.m_strDeclareNo.empty()) {
        param.m_strQuoteID = param.m_strDeclareNo;
    } else if (!param.m_strQuoteID.empty()) {
        param.m_strDeclareNo = param.m_strQuoteID;
    }
}

bool CFiccBondHelper::isValid(const CCodeOrderParam& param, std::string& error, bool strict)
{
    const int operationType = param.m_nOperationType;
    const bool positive = param.m_nVolume > 0;
    if ((operationType >= 1126 && operationType <= 1133) || (operationType >= 1138 && operationType <= 1153) ||
        (operationType >= 1163 && operationType <= 1172)) {
        return positive;
    }
    // Split from the neighbouring ranges because only these operations depend on the market.
    if (operationType >= 1134 && operationType <= 1137) {
        if (strict && utils::isShanghaiMarket(param.m_instrument.m_strExchangeID)) {
            error = "协商成交: 上海请使用协商申报买入/卖出";
            return false;
        }
        return positive;
    }
    // 1154 to 1162 and every other operation: not a FICC bond order.
    return false;
}

}  // namespace qnservice
