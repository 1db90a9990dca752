/*
 * Builds the identity of a deal as text and as a hash. getKey and genHashKey both go through
 * genKey, which hands the account's key text to genKeyOfAccountKey, so the part order is set
 * there. genHashKeyOfAccountHash repeats that order without building text, so the two lists must
 * change together or lookups by hash miss stored deals.
 */
#include "records/DealRecords.h"

#include <charconv>
#include <limits>

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

std::string CDealDetail::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                const std::string& orderSysID, const std::string& dealID, int direction)
{
    return genKeyOfAccountKey(accountKeyOf(account), market, orderSysID, dealID, direction);
}

std::string CDealDetail::genKeyOfAccountKey(std::string_view accountKey, const std::string& market,
                                            const std::string& orderSysID, const std::string& dealID, int direction)
{
    return joinKeyParts({accountKey, market, orderSysID, dealID, std::to_string(direction)});
}

uint64_t CDealDetail::genHashKeyOfAccountHash(uint64_t accountKeyHash, const std::string& market,
                                              const std::string& orderSysID, const std::string& dealID,
                                              int direction)
{
    // digits10 is 9 for a 32-bit int, so the buffer has 12 places; the longest value, -2147483648,
    // takes 11.
    char number[std::numeric_limits<int>::digits10 + 3];
    const std::to_chars_result written = std::to_chars(number, number + sizeof number, direction);
    // to_chars writes no terminating zero, so the view's length has to come from the returned end
    // pointer.
    return continueKeyHash(accountKeyHash,
                           {market, orderSysID, dealID, std::string_view(number, std::size_t(written.ptr - number))});
}

uint64_t CDealDetail::genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                 const std::string& orderSysID, const std::string& dealID, int direction, int)
{
    return utils::hash(genKey(account, market, orderSysID, dealID, direction));
}

std::string CDealDetail::getKey() const
{
    return genKey(m_accountInfo, m_strExchangeID, m_strOrderSysID, m_strDealID, m_nDirection);
}

VARNEL_RECORD_DEFINE(CDealDetail)

}  // namespace qnservice
