#include "calc/COrderDetailHelper.h"

#include "records/OrderRecords.h"

namespace qnservice {

bool COrderDetailHelper::isOrdinaryOperation(const COrderDetail& order)
{
    const int priceType = order.m_nBrokerPriceType;
    const int entrustType = order.m_nEntrustType;
    return (priceType == '1' || priceType == '2') &&
           (entrustType == '0' || entrustType == '6' || entrustType == '7' || entrustType == '9');
}

bool COrderDetailHelper::isOrdinaryOperation(const boost::shared_ptr<COrderDetail>& order)
{
    return order && isOrdinaryOperation(*order);
}

}  // namespace qnservice
