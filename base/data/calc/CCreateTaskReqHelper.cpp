#include "calc/CCreateTaskReqHelper.h"

#include <fmt/format.h>

#include "calc/CKpOrderTagHelper.h"
#include "calc/COrderParamHelper.h"
#include "calc/ShortLogTexts.h"

namespace qnservice {

std::string CCreateTaskReqHelper::getLogString(const boost::shared_ptr<CCreateTaskReq>& request)
{
    if (!request) {
        return std::string();
    }
    const std::string head =
        fmt::format("[bid|{0}] {1} srun: {2} auto: {3}", request->m_nBid,
                    CKpOrderTagHelper::getLogString(request->m_orderTag), logtext::letterTF(request->m_bServerRun),
                    logtext::letterTF(request->m_bAuto));
    return fmt::format("{0} {1}", head, COrderParamHelper::getLogString(request->m_vecOrderParams));
}

}  // namespace qnservice
