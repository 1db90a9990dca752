#pragma once
// Puts TraderCenter back to its defaults when a test starts and when it ends, and gives typed access to the
// in-memory defaults installed meanwhile.

#include <boost/shared_ptr.hpp>

#include "tradercenter/MemoryExchangeRateCenter.h"
#include "tradercenter/MemoryFeeCenter.h"
#include "tradercenter/MemoryInstrumentCenter.h"
#include "tradercenter/MemoryPrimitive.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {
namespace test {

class CTraderCenterScope {
public:
    CTraderCenterScope() { TraderCenter::instance()->resetToDefaults(); }
    ~CTraderCenterScope() { TraderCenter::instance()->resetToDefaults(); }
    CTraderCenterScope(const CTraderCenterScope&) = delete;
    CTraderCenterScope& operator=(const CTraderCenterScope&) = delete;

    TraderCenter* operator->() const { return TraderCenter::instance().get(); }

    // The installed services as their in-memory classes; empty when a test installed another kind.
    static boost::shared_ptr<CMemoryPrimitive> primitive()
    {
        return boost::dynamic_pointer_cast<CMemoryPrimitive>(TraderCenter::instance()->getPrimitive());
    }
    static boost::shared_ptr<CMemoryInstrumentCenter> instCenter()
    {
        return boost::dynamic_pointer_cast<CMemoryInstrumentCenter>(TraderCenter::instance()->getInstCenter());
    }
    static boost::shared_ptr<CMemoryFeeCenter> feeCenter()
    {
        return boost::dynamic_pointer_cast<CMemoryFeeCenter>(TraderCenter::instance()->getFeeCenter());
    }
    static boost::shared_ptr<CMemoryExchangeRateCenter> exchangeRateCenter()
    {
        return boost::dynamic_pointer_cast<CMemoryExchangeRateCenter>(
            TraderCenter::instance()->getExchangeRateCenter());
    }
};

}  // namespace test
}  // namespace qnservice
