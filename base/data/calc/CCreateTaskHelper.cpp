#include "calc/CCreateTaskHelper.h"

#include <sstream>

#include "record/AccountKeys.h"

namespace qnservice {

namespace {

// The price type whose orders carry a fixed price.
constexpr int kFixedPriceType = 11;
// More parameters than this are logged as their count.
constexpr std::size_t kListedParams = 10;

void writeParam(std::ostream& os, const CCodeOrderParam& param)
{
    os << "[" << accountDisplayID(param.m_accountInfo) << " [" << param.m_instrument.m_strExchangeID
       << param.m_instrument.m_strInstrumentID << "] " << "opt: " << param.m_nOperationType << ", "
       << "num: " << param.m_nVolume << ", ";
    if (param.m_nPriceType == kFixedPriceType) {
        os << "prz: " << param.m_dPrice;
    } else {
        os << "ptp: " << param.m_nPriceType << ", ";
        if (param.m_superPriceSetting) {
            os << "spt: " << param.m_superPriceSetting->m_nSuperPriceType << ", " << "spv: "
               << param.m_superPriceSetting->m_dSuperPriceValue;
        } else {
            os << "sp: " << param.m_dSuperPrice;
        }
    }
    os << "]";
}

}  // namespace

std::string CCreateTaskHelper::getLogString(boost::shared_ptr<CCreateTaskReq> request)
{
    std::ostringstream os;
    os << "[ ";
    if (request) {
        if (request->m_orderTag) {
            os << "tag: " << request->m_orderTag->toString() << ", ";
        }
        os << "srun: " << request->m_bServerRun << ", " << "params: ";
        const std::vector<CCodeOrderParam>& params = request->m_vecOrderParams;
        if (params.size() <= kListedParams) {
            for (std::size_t i = 0; i < params.size(); ++i) {
                if (i > 0) {
                    os << ", ";
                }
                writeParam(os, params[i]);
            }
        } else {
            os << "[" << params.size() << "]";
        }
    }
    os << "]";
    return os.str();
}

boost::shared_ptr<CCreateTaskReq> CCreateTaskHelper::deepCopy(boost::shared_ptr<CCreateTaskReq> request)
{
    if (!request) {
        return boost::shared_ptr<CCreateTaskReq>();
    }
    const boost::shared_ptr<CCreateTaskReq> copy = boost::dynamic_pointer_cast<CCreateTaskReq>(request->copy());
    if (!copy) {
        return copy;
    }
    // The record copy is deep already; copying here again keeps the promise whatever the record layer does.
    if (copy->m_orderTag) {
        copy->m_orderTag = boost::dynamic_pointer_cast<CKpOrderTag>(copy->m_orderTag->copy());
    }
    for (CCodeOrderParam& param : copy->m_vecOrderParams) {
        if (param.m_accountInfo) {
            param.m_accountInfo = boost::dynamic_pointer_cast<CAccountInfo>(param.m_accountInfo->copy());
        }
    }
    return copy;
}

}  // namespace qnservice
