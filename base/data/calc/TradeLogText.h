#pragma once
// The command part that order and deal log lines carry when asked: the command id of the record's tag (-1
// without one) before the line, the entrust type after it and, on stock accounts (broker type 2 only), the
// shareholder value.

#include <string>

#include <fmt/format.h>

namespace qnservice {

// For records with an account, an order tag, an entrust type and a shareholder value (orders and deals).
template <typename TRecord>
std::string withCommandPart(const TRecord& record, const std::string& text)
{
    const int commandId = record.m_orderTag ? record.m_orderTag->m_nCommandId : -1;
    if (record.m_accountInfo && record.m_accountInfo->m_nBrokerType == 2) {
        return fmt::format("[cmd|{0}] {1} type {2} stkHold {3}", commandId, text, record.m_nEntrustType,
                           record.m_nStkHold);
    }
    return fmt::format("[cmd|{0}] {1} type {2}", commandId, text, record.m_nEntrustType);
}

}  // namespace qnservice
