/*
 * Builds a storage key and a log line for sub-commands and tests whether a status is final. The
 * three functions are independent of each other and keep no state.
 */
#include "command/CSubCommandHelper.h"

#include <sstream>

#include <boost/format.hpp>

#include "calc/COrderParamHelper.h"
#include "tessor/KeySplitter.h"

namespace qnservice {

// The splitter is passed twice because the fixed word between the two parts needs one on each
// side.
std::string CSubCommandHelper::getSubCommandSplitRecordPersistKey(const std::string& text, int n)
{
    return (boost::format("%1%%2%subcommand_split_record%3%%4%") % text % KEY_SPLITTER % KEY_SPLITTER % n).str();
}

bool CSubCommandHelper::isSubCommandEnd(ESubCommandStatus status)
{
    return status == 4 || status == 5;
}

std::string CSubCommandHelper::getLogString(const boost::shared_ptr<CSubCommandRecord>& record)
{
    std::ostringstream os;
    os << "[ ";
    // An empty pointer skips every field, so nothing is dereferenced and only the brackets remain.
    // The parameters come last, without a trailing comma.
    if (record) {
        os << "m_nId=" << record->m_nId << ", "
           << "m_nCmdId=" << record->m_nCmdId << ", "
           << "m_nSuperiorId=" << record->m_nSuperiorId << ", "
           << "m_eStatus=" << record->m_eStatus << ", "
           << "m_approver=" << record->m_approver << ", "
           << "m_canceler=" << record->m_canceler << ", "
           << "m_dDeltNum=" << record->m_dDeltNum << ", "
           << "m_nTotalNum=" << record->m_nTotalNum << ", "
           << "m_params=" << COrderParamHelper::getLogString(record->m_params);
    }
    os << "]";
    return os.str();
}

}  // namespace qnservice
