/*
 * Reads and writes int32 settings in a BSON document owned by the caller. Each parse and its fill
 * take the key from the same function, so a written value is found again; reads go through
 * readInt32Field and writes through fillOtherParam.
 */
#include "command/COrderParamHelper2.h"

#include <string>

#include "calc/COrderCommandHelper.h"
#include "command/OtherParamFields.h"

namespace qnservice {

namespace {

// The key is looked up once and kept in a static, so the reference, and the c_str() taken from it,
// stay valid after the call.
const std::string& runningOrderMaxKey()
{
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_RUNNING_ORDER_MAX);
    return key;
}

const std::string& overLimitStrategyKey()
{
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_OVER_LIMIT_STRATEGY);
    return key;
}

// The sequence number lives where the other modules look for it: the running-order maximum's field.
const std::string& orderParamSeqKey() { return runningOrderMaxKey(); }

int32_t readInt32Field(const bson::BSONObj& document, const std::string& key)
{
    int value = 0;
    // A stored 0 and a missing field look the same to the caller.
    return parserBsonParam(document, key, value) ? value : 0;
}

}  // namespace

int32_t COrderParamHelper2::parseMaxRunningOrderCount(const bson::BSONObj& document)
{
    return readInt32Field(document, runningOrderMaxKey());
}

bool COrderParamHelper2::fillMaxRunningOrderCount(bson::BSONObj& document, int32_t count)
{
    return fillOtherParam(document, runningOrderMaxKey().c_str(), static_cast<int>(count));
}

int32_t COrderParamHelper2::parseOverLimitOrderStrategy(const bson::BSONObj& document)
{
    return readInt32Field(document, overLimitStrategyKey());
}

bool COrderParamHelper2::fillOverLimitOrderStrategy(bson::BSONObj& document, int32_t strategy)
{
    return fillOtherParam(document, overLimitStrategyKey().c_str(), static_cast<int>(strategy));
}

int32_t COrderParamHelper2::parseOrderParamSeq(const bson::BSONObj& document)
{
    // After fillMaxRunningOrderCount has written 5, this answers 5 as well.
    return readInt32Field(document, orderParamSeqKey());
}

bool COrderParamHelper2::fillOrderParamSeq(bson::BSONObj& document, int32_t seq)
{
    return fillOtherParam(document, orderParamSeqKey().c_str(), static_cast<int>(seq));
}

}  // namespace qnservice
