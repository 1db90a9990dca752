// Order commands: the account a command trades for, and the strategy test on its hedge parameter document.
#include "calc/COrderCommandHelper.h"

#include "record/AccountKeys.h"
#include "record/OtcParamHelper.h"
#include "records/CommandParamRecords.h"
#include "records/CommandRecords.h"
#include "records/OrderSettingRecords.h"
#include "records/OtcRecords.h"

namespace qnservice {

namespace {

// The size of an empty BSON document: a hedge document of this size or less holds nothing.
const int kEmptyDocumentSize = 5;
const int kStrategyHedgeType = 2;

bool hasHedgeDocument(const COrderCommand& command)
{
    return command.m_hedgeParams.objsize() > kEmptyDocumentSize;
}

template <class R>
boost::shared_ptr<CAccountInfo> accountOf(const boost::shared_ptr<R>& record)
{
    return record ? record->m_accountInfo : boost::shared_ptr<CAccountInfo>();
}

// The first non-empty leg account key of a futures-hedge pair, in leg order.
std::string firstHedgeAccountKey(const CFutureHedgeParamPair& pair)
{
    const std::string* const keys[] = {&pair.m_firstParam.m_strAccountKey1, &pair.m_firstParam.m_strAccountKey2,
                                       &pair.m_secondParam.m_strAccountKey1, &pair.m_secondParam.m_strAccountKey2};
    for (const std::string* key : keys) {
        if (!key->empty()) {
            return *key;
        }
    }
    return std::string();
}

boost::shared_ptr<CAccountInfo> accountByTraderType(const boost::shared_ptr<COrderCommand>& command)
{
    switch (command->m_nTraderType) {
    case TRADER_TYPE_INTER_BANK:
        return accountOf(boost::dynamic_pointer_cast<CIBankCodeOrderParam>(command->m_ibankParam));
    case TRADER_TYPE_RATE_TRANSFER: return accountOf(COrderCommandHelper::getRTFParam(command));
    case TRADER_TYPE_BOND_TENDER: return accountOf(COrderCommandHelper::getBtdParam(command));
    case TRADER_TYPE_OFFLINE_IPO: return accountOf(COrderCommandHelper::getOfflineIPOParam(command));
    case TRADER_TYPE_OTC: return accountOf(COtcParamHelper::getOtcParam(command));
    case TRADER_TYPE_TRANSFER_OF_CUSTODY: {
        // The transfer names its accounts by side; the first after the record base is the out account.
        const boost::shared_ptr<CTransferOfCustodyParam> param = COtcParamHelper::getTransferParam(command);
        return param ? param->m_outAccountInfo : boost::shared_ptr<CAccountInfo>();
    }
    default: return boost::shared_ptr<CAccountInfo>();
    }
}

}  // namespace

boost::shared_ptr<CAccountInfo> COrderCommandHelper::getDefaultAccount(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return boost::shared_ptr<CAccountInfo>();
    }
    if (!command->m_vecOrderParams.empty()) {
        return command->m_vecOrderParams.front().m_accountInfo;
    }
    if (hasHedgeDocument(*command)) {
        CFutureHedgeParamPair pair;
        // An unreadable hedge document counts as one without account keys.
        try {
            pair.bsonValueFromObj(command->m_hedgeParams, true);
        } catch (...) {
            return boost::shared_ptr<CAccountInfo>();
        }
        const std::string key = firstHedgeAccountKey(pair);
        return key.empty() ? boost::shared_ptr<CAccountInfo>() : keyToAccountInfo(key);
    }
    return accountByTraderType(command);
}

bool COrderCommandHelper::isStrategyCommand(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command || command->m_nTraderType != TRADER_TYPE_BASKET || command->m_nHedgeType != kStrategyHedgeType) {
        return false;
    }
    CBasketHedgeParam basket;
    try {
        basket.bsonValueFromObj(command->m_hedgeParams, true);
    } catch (...) {
        return false;
    }
    return basket.m_bEnabled && basket.m_nHedgeType != -1;
}

}  // namespace qnservice
