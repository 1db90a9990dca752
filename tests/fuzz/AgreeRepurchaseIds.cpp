// Raw bytes as the document of an agreed-repurchase order parameter and as the confirmation text of a pending
// quote: ids, keys, amounts and validation never crash, and every id is a part of the text it came from.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <boost/make_shared.hpp>

#include "FuzzSupport.h"
#include "bson/bson.h"
#include "command/CAgreeRepurchaseHelper.h"

using namespace qnservice;

namespace {

// A "|"-separated part of the text, or the whole text.
bool isPartOf(const std::string& id, const std::string& text)
{
    const std::string bars = "|" + text + "|";
    return id.find('|') == std::string::npos && bars.find("|" + id + "|") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto account = boost::make_shared<CAccountInfo>();
    account->m_nPlatformId = 10212;
    account->m_strBrokerID = "10212";
    const std::string text(reinterpret_cast<const char*>(data), size);

    CRepurchasePendingOrder pending;
    pending.m_accountInfo = account;
    pending.m_strExchangeID = size % 2 ? "SH" : "SZ";
    pending.m_strConfirmText = text;
    fuzz::require(isPartOf(CAgreeRepurchaseHelper::getContractID(pending), text), "pending contract id is a part");
    const std::string confirmId = CAgreeRepurchaseHelper::getConfirmID(pending);
    fuzz::require(confirmId.empty() || isPartOf(confirmId, text), "pending confirmation id is a part");
    fuzz::require(CAgreeRepurchaseHelper::getContractkey(pending).rfind(account->getKey() + "__", 0) == 0,
                  "the key starts with the account key");

    // The same bytes as the order parameter's document, when they form one.
    int32_t declared = 0;
    if (size < 5 || (std::memcpy(&declared, data, sizeof(declared)), static_cast<size_t>(declared) != size)) {
        return 0;
    }
    bson::BSONObj document = bson::BSONObj(text.data()).getOwned();
    if (!document.valid()) {
        return 0;
    }
    CCodeOrderParam leg;
    leg.m_accountInfo = account;
    leg.m_instrument.m_strExchangeID = "SH";
    leg.m_extraParams = document;
    CAgreeRepurchaseHelper::getContractID(leg);
    CAgreeRepurchaseHelper::getConfirmID(leg);
    CAgreeRepurchaseHelper::getContractKey(leg);
    std::string error;
    for (int operationType = 1044; operationType <= 1097; ++operationType) {
        leg.m_nOperationType = operationType;
        CAgreeRepurchaseHelper::isValid(leg, error, operationType % 2 == 0);
    }
    auto command = boost::make_shared<COrderCommand>();
    command->m_vecOrderParams.push_back(leg);
    CAgreeRepurchaseHelper::processCommand(command);
    return 0;
}
