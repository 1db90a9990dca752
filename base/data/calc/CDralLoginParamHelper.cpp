/*
 * Formats double-factor login parameters as one bracketed log line, printing an absent
 * verification-code record as empty text rather than failing on it.
 */
#include "calc/CDralLoginParamHelper.h"

#include "calc/ShortLogTexts.h"
#include "utils/QNLog.h"

namespace qnservice {

std::string CDralLoginParamHelper::getLogString(boost::shared_ptr<CDralLoginParam> param)
{
    // Tested first, because the lines below dereference the pointer.
    if (!param) {
        return "[]";
    }
    // The record's log form masks its credential fields.
    const std::string code = param->m_identifyingCode ? param->m_identifyingCode->toString() : std::string();
    return qnlog::bformat("[ m_strUserName=%1%, m_identifyingCode=%2%, m_bMultiConn=%3% ]", param->m_strUserName,
                          code, logtext::trueFalse(param->m_bMultiConn));
}

}  // namespace qnservice
