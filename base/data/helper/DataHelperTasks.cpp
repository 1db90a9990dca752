// Small services over tasks, commands, order requests and account stores.
#include "helper/DataHelper.h"

#include <cmath>
#include <sstream>
#include <string>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "helper/BsonFieldHelpers.h"
#include "record/BrokerMarketHelper.h"
#include "record/BsonGlue.h"
#include "records/CommandRecords.h"
#include "records/CreditRecords.h"
#include "records/DeliveryRecords.h"
#include "records/ExtraParamRecords.h"
#include "records/OrderRecords.h"
#include "tessor/KeySplitter.h"

namespace qnservice {

namespace {

const int kEtfTaskType = 4096;
const int kHedgeKindThirdLegs = 4;
const int kHedgeKindSecondLegs = 5;

// The order time of a log line in whole seconds; a time that is no number shows as 0.
long long wholeSeconds(double seconds)
{
    // The bound lies just under 2^63; converting a double beyond the range of long long is
    // undefined.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.2e18) {
        return 0;
    }
    return static_cast<long long>(seconds);
}

}  // namespace

// Does nothing for a missing task or another task type. Otherwise the parameters are read as a
// list first, and only when that read succeeds without entries are they read as one parameter and
// appended, so the caller handles a list in both cases.
void DataHelper::getEtfTaskParams(const boost::shared_ptr<CTaskDetail>& task, CCodeOrderParamList& out)
{
    if (!task || !task->m_taskInfo || task->m_taskInfo->m_nTaskType != kEtfTaskType) {
        return;
    }
    CCodeOrderParam single;
    if (task->m_bParamList) {
        if (!getOrderParams(task, out) || !out.m_vecParams.empty()) {
            return;
        }
        // A single parameter that comes back without an account is not added.
        if (getOrderParams(task, single) && single.m_accountInfo) {
            out.m_vecParams.push_back(single);
        }
        return;
    }
    if (!readRecordFromBsonField(task->m_params, out) || !out.m_vecParams.empty()) {
        return;
    }
    if (readRecordFromBsonField(task->m_params, single) && single.m_accountInfo) {
        out.m_vecParams.push_back(single);
    }
}

// The caller must supply a record in param; without it or the command nothing happens. Decoding
// comes first because m_nHedgeKind, read from the decoded record, selects which vector takes the
// command's order parameters. For the two kinds tested here they replace what that vector held;
// for other kinds the decoded vectors stay.
void DataHelper::getEtfHedgeParamStruct(boost::shared_ptr<CEtfHedgeParam>& param,
                                        const boost::shared_ptr<COrderCommand>& command)
{
    if (!param || !command) {
        return;
    }
    newRecordFromBsonField<CEtfHedgeParam>(command->m_hedgeParams, "etfHedgeParam", param);
    if (param->m_nHedgeKind == kHedgeKindThirdLegs) {
        param->m_vecThirdParams = command->m_vecOrderParams;
    } else if (param->m_nHedgeKind == kHedgeKindSecondLegs) {
        param->m_vecSecondParams = command->m_vecOrderParams;
    }
}

// The answer rests on the field being present, not on its value; a missing task gives false.
bool DataHelper::isChangeOrderPrice(const boost::shared_ptr<CTaskDetail>& task)
{
    return task && safeBsonHasField(task->m_params, "m_isChangeOrderPrice");
}

bool DataHelper::isChangeTaskCount(const boost::shared_ptr<CTaskDetail>& task)
{
    return task && safeBsonHasField(task->m_params, "m_isChangeCount");
}

boost::shared_ptr<StockQueryDeliveryResp> DataHelper::copyStockQueryDeliveryResp(
    boost::shared_ptr<StockQueryDeliveryResp> source)
{
    if (!source) {
        return boost::shared_ptr<StockQueryDeliveryResp>();
    }
    // Member-wise: every data member, the account shared with the source.
    return boost::make_shared<StockQueryDeliveryResp>(*source);
}

void DataHelper::clearMetaData(boost::shared_ptr<CAccountData> account, int typeId)
{
    if (account) {
        account->removeMetaData(typeId);
    }
}

// Dashes are dropped from second only: first ab and second 1-2-3 give ab, KEY_SPLITTER, 123. The
// reserve covers second in full, so the loop never has to reallocate.
std::string DataHelper::genPirlRotateUserName(const std::string& first, const std::string& second)
{
    std::string name = first + KEY_SPLITTER;
    name.reserve(name.size() + second.size());
    for (const char c : second) {
        if (c != '-') {
            name.push_back(c);
        }
    }
    return name;
}

// The line draws on the order, its account and its tag, so if one of the three is missing the
// result is an empty string, not a partial line.
std::string DataHelper::printLogInfoForSub(const boost::shared_ptr<COrderInfo>& order)
{
    if (!order || !order->m_accountInfo || !order->m_orderTag) {
        return std::string();
    }
    const CAccountInfo& account = *order->m_accountInfo;
    const CKpOrderTag& tag = *order->m_orderTag;
    std::ostringstream os;
    os << "[" << account.m_nBrokerType << "-" << account.m_strSubAccount << "] [cmd|" << tag.m_nCommandId
       << "] task " << tag.m_nTaskNo1 << " setag " << tag.m_strTagText << " reqid " << tag.m_nRequestId << " "
       << order->m_strExchangeID << order->m_strInstrumentID << " op " << order->m_nOperationType << " price "
       << order->m_dPrice << " offset " << order->m_nOffsetFlag << " dir " << order->m_nDirection << " oNum "
       << order->m_nVolume << " oTime " << wholeSeconds(order->m_dOrderTime);
    return os.str();
}

}  // namespace qnservice
