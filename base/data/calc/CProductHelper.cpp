/*
 * Builds the text by streaming the product's own fields first, then each work flow through
 * CProductWorkFlowHelper, then the user lists that hold something. The product is only read, and
 * nothing is kept between calls.
 */
#include "calc/CProductHelper.h"

#include <sstream>

#include <boost/algorithm/string/join.hpp>

#include "calc/CProductWorkFlowHelper.h"

namespace qnservice {

std::string CProductHelper::getLogString(const boost::shared_ptr<CProduct>& product)
{
    if (!product) {
        return std::string();
    }
    std::ostringstream os;
    os << "[ m_nId: " << product->m_nProductId << ", m_strName: " << product->m_strProductName
       << ", [m_workFlows: ";
    // The separator follows each flow, the last one included. An empty flow pointer gives an empty
    // text, so it still leaves a bare ", " in the list.
    for (const boost::shared_ptr<CProductWorkFlow>& flow : product->m_workFlows) {
        os << CProductWorkFlowHelper::getLogString(flow) << ", ";
    }
    os << "], ";
    if (!product->m_closers.empty()) {
        os << "[m_closers: " << boost::algorithm::join(product->m_closers, ", ") << "], ";
    }
    // Both observer lists go under the one label.
    if (!product->m_observors.empty()) {
        os << "[m_observors: " << boost::algorithm::join(product->m_observors, ", ") << "], ";
    }
    if (!product->m_otherObservors.empty()) {
        os << "[m_observors: " << boost::algorithm::join(product->m_otherObservors, ", ") << "] ";
    }
    os << "]";
    return os.str();
}

}  // namespace qnservice
