/*
 * Tests a deal's two character codes as numbers, so a field holding 1 instead of '1' (49) does not
 * match; the pointer form answers through the reference form.
 */
#include "calc/CDealDetailHelper.h"

namespace qnservice {

bool CDealDetailHelper::isOrdinaryOperation(const CDealDetail& deal)
{
    const int priceType = deal.m_nBrokerPriceType;
    const int dealType = deal.m_nEntrustType;
    return (priceType == '1' || priceType == '2') &&
           (dealType == '0' || dealType == '6' || dealType == '7' || dealType == '9');
}

bool CDealDetailHelper::isOrdinaryOperation(const boost::shared_ptr<CDealDetail>& deal)
{
    return deal && isOrdinaryOperation(*deal);
}

}  // namespace qnservice
