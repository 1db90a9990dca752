#include "records/AccountInfo.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

namespace {

template <std::size_t N>
std::size_t decimal(char (&buffer)[N], int value)
{
    return static_cast<std::size_t>(std::to_chars(buffer, buffer + N, value).ptr - buffer);
}

}  // namespace

std::string CAccountInfo::genKey(int brokerType, int platformId, const std::string& brokerID, int accountKind,
                                 const std::string& accountID, const std::string& subAccount)
{
    // Every account-scoped record key starts with this text: written into one buffer, numbers without
    // temporaries.
    char numbers[3][std::numeric_limits<int>::digits10 + 3];
    const std::string_view brokerText(numbers[0], decimal(numbers[0], brokerType));
    const std::string_view platformText(numbers[1], decimal(numbers[1], platformId));
    const std::string_view kindText(numbers[2], decimal(numbers[2], accountKind));
    return joinKeyParts({brokerText, platformText, brokerID, kindText, accountID, subAccount});
}

uint64_t CAccountInfo::genHashKey(int brokerType, int platformId, const std::string& brokerID, int accountKind,
                                  const std::string& accountID, const std::string& subAccount, int)
{
    return utils::hash(genKey(brokerType, platformId, brokerID, accountKind, accountID, subAccount));
}

std::string CAccountInfo::getKey() const
{
    return genKey(m_nBrokerType, m_nPlatformId, m_strBrokerID, m_nAccountKind, m_strAccountID, m_strSubAccount);
}

std::string accountKeyOf(const boost::shared_ptr<CAccountInfo>& account)
{
    return account ? account->getKey() : std::string();
}

VARNEL_RECORD_DEFINE(CAccountInfo)

}  // namespace qnservice
