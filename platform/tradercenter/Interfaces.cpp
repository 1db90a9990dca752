// Out-of-line destructors (one home for the vtables), the out forms of the look-ups, and the count of watched
// signal changes.

#include <atomic>
#include <cstdint>

#include "tradercenter/IAccountCalculatorMgr.h"
#include "tradercenter/ICalculator.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/IExchangeRateCenter.h"
#include "tradercenter/IExpressionEvaluateAdaptor.h"
#include "tradercenter/IFeeCenter.h"
#include "tradercenter/IInstrumentCenter.h"
#include "tradercenter/IPrimitive.h"

namespace qnservice {

namespace {
// Starts at 1, so a caller can keep 0 to mean that it has not read a count yet.
std::atomic<uint64_t> g_nWatchedSignalChanges{1};
}  // namespace

uint64_t detail::watchedSignalChanges()
{
    return g_nWatchedSignalChanges.load(std::memory_order_acquire);
}

// Call this after the signal change itself is written: the release half of the increment pairs
// with the acquire load in watchedSignalChanges, so a thread that reads the new count also sees
// what was written before it.
void detail::noteWatchedSignalChange()
{
    g_nWatchedSignalChanges.fetch_add(1, std::memory_order_acq_rel);
}

IDataCenter::IDataCenter() = default;
IDataCenter::~IDataCenter() = default;
IInstrumentCalculator::~IInstrumentCalculator() = default;
ICalculator::~ICalculator() = default;
IAccountCalculatorMgr::~IAccountCalculatorMgr() = default;
IPrimitive::~IPrimitive() = default;
IInstrumentCenter::~IInstrumentCenter() = default;
IFeeCenter::~IFeeCenter() = default;
IExchangeRateCenter::~IExchangeRateCenter() = default;
IExpressionEvaluateAdaptor::~IExpressionEvaluateAdaptor() = default;

// The call with three arguments picks the virtual overload, so the implementing class does the
// look-up. `price` is overwritten on a miss too: a quote held from an earlier call becomes empty.
bool IPrimitive::getPriceData(boost::shared_ptr<CPriceData>& price, int platformId, const std::string& market,
                              const std::string& code)
{
    price = getPriceData(platformId, market, code);
    return static_cast<bool>(price);
}

// A class that overrides only the two-argument form hides this one by C++ name lookup; call it
// through IInstrumentCenter.
bool IInstrumentCenter::getInstrument(InstrumentPtr& instrument, const std::string& market, const std::string& code)
{
    instrument = getInstrument(market, code);
    return static_cast<bool>(instrument);
}

bool IFeeCenter::getInstrumentFee(boost::shared_ptr<CInstrumentFee>& fee, const boost::shared_ptr<CAccountInfo>& account,
                                  const std::string& market, const std::string& code)
{
    fee = getInstrumentFee(account, market, code);
    return static_cast<bool>(fee);
}

}  // namespace qnservice
