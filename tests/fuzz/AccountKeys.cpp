// Account keys: any text gives an account, and an account's key gives that account back when its texts can be
// told apart from the splitter.
#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "record/AccountKeys.h"
#include "tessor/KeySplitter.h"

using namespace qnservice;

namespace {

// A text that ends on '_' (or holds the splitter) runs into the splitter after it: its key is ambiguous.
bool separable(const std::string& text)
{
    return text.find(KEY_SPLITTER) == std::string::npos && (text.empty() || (text.front() != '_' && text.back() != '_'));
}

bool separable(const CAccountInfo& a)
{
    return separable(a.m_strBrokerID) && separable(a.m_strAccountID) && separable(a.m_strSubAccount);
}

bool sameIdentity(const CAccountInfo& a, const CAccountInfo& b)
{
    return a.m_nBrokerType == b.m_nBrokerType && a.m_nPlatformId == b.m_nPlatformId &&
           a.m_strBrokerID == b.m_strBrokerID && a.m_nAccountKind == b.m_nAccountKind &&
           a.m_strAccountID == b.m_strAccountID && a.m_strSubAccount == b.m_strSubAccount;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The raw bytes as a key.
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const boost::shared_ptr<CAccountInfo> parsed = keyToAccountInfo(raw);
    fuzz::require(parsed != nullptr, "keyToAccountInfo never answers empty");
    (void)genParentAccountKey(parsed);
    (void)accountLogDisplayID(parsed);

    // The bytes as the six identity fields.
    FuzzedDataProvider input(data, size);
    CAccountInfo account;
    account.m_nBrokerType = input.ConsumeIntegral<int>();
    account.m_nPlatformId = input.ConsumeIntegral<int>();
    account.m_nAccountKind = input.ConsumeIntegral<int>();
    account.m_strBrokerID = input.ConsumeRandomLengthString(64);
    account.m_strAccountID = input.ConsumeRandomLengthString(64);
    account.m_strSubAccount = input.ConsumeRemainingBytesAsString();
    const std::string key = genAccountKey(account);
    const boost::shared_ptr<CAccountInfo> back = keyToAccountInfo(key);
    if (separable(account)) {
        fuzz::require(sameIdentity(*back, account), "keyToAccountInfo(genAccountKey(a)) is a");
    }
    // Whatever a raw key was read as, its own key reads back to it.
    if (separable(*parsed)) {
        fuzz::require(sameIdentity(*keyToAccountInfo(genAccountKey(parsed)), *parsed), "a read account's key is stable");
    }
    return 0;
}
