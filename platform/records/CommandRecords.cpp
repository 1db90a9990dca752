#include "records/CommandRecords.h"

#include "records/RecordKey.h"

namespace qnservice {

std::string CStockInfo::getKey() const
{
    return joinKeyParts({m_strExchangeID, m_strInstrumentID});
}

std::string CCodeOrderParam::genKey(const boost::shared_ptr<CAccountInfo>& account, int paramKey, int operationType,
                                    const CStockInfo& instrument)
{
    return joinKeyParts({accountKeyOf(account), std::to_string(paramKey), std::to_string(operationType),
                         instrument.m_strExchangeID, instrument.m_strInstrumentID});
}

std::string CCodeOrderParam::getKey() const
{
    return genKey(m_accountInfo, m_nParamKey, m_nOperationType, m_instrument);
}

std::string COrderCommand::getKey() const
{
    return joinKeyParts({std::to_string(m_nGroupId), std::to_string(m_nCommandId)});
}

std::string CTaskDetail::getKey() const
{
    const std::string command = m_taskInfo ? std::to_string(m_taskInfo->m_nCommandId) : std::string();
    const std::string task = m_taskInfo ? std::to_string(m_taskInfo->m_nTaskId) : std::string();
    return joinKeyParts({command, task, std::to_string(m_nTaskSeq)});
}

VARNEL_RECORD_DEFINE(CStockInfo)
VARNEL_RECORD_DEFINE(CSupperPriceSetting)
VARNEL_RECORD_DEFINE(COrderUserParam)
VARNEL_RECORD_DEFINE(CCodeOrderParam)
VARNEL_RECORD_DEFINE(CCodeOrderParamList)
VARNEL_RECORD_DEFINE(COrderCommand)
VARNEL_RECORD_DEFINE(CTaskInfo)
VARNEL_RECORD_DEFINE(CTaskDetail)

}  // namespace qnservice
