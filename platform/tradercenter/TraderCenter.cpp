#include "tradercenter/TraderCenter.h"

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "tradercenter/MemoryExchangeRateCenter.h"
#include "tradercenter/MemoryFeeCenter.h"
#include "tradercenter/MemoryInstrumentCenter.h"
#include "tradercenter/MemoryPrimitive.h"

namespace qnservice {

namespace {

// The locator and the count of watched signal changes at which this thread last found the record signal never
// connected: every record asks, and while nobody listens the answer stays no until the count moves.
__attribute__((tls_model("initial-exec"))) thread_local const TraderCenter* t_pQuietCenter = nullptr;
__attribute__((tls_model("initial-exec"))) thread_local uint64_t t_nQuietAt = 0;

}  // namespace

const boost::shared_ptr<TraderCenter>& TraderCenter::instance()
{
    // Never destroyed: services that outlive main() (timers, host threads) may still ask for it at exit.
    static const boost::shared_ptr<TraderCenter>* s_instance =
        new boost::shared_ptr<TraderCenter>(new TraderCenter());
    return *s_instance;
}

TraderCenter::TraderCenter()
    : m_primitive(new CMemoryPrimitive()),
      m_instCenter(new CMemoryInstrumentCenter()),
      m_feeCenter(new CMemoryFeeCenter()),
      m_exchangeRateCenter(new CMemoryExchangeRateCenter())
{
    // A locator made where another was must not meet that one's answers.
    detail::noteWatchedSignalChange();
}

template <class T>
boost::shared_ptr<T> TraderCenter::get(const boost::shared_ptr<T>& member) const
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return member;
}

template <class T>
void TraderCenter::set(boost::shared_ptr<T>& member, const boost::shared_ptr<T>& value)
{
    boost::shared_ptr<T> previous = value;
    {
        std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
        member.swap(previous);
    }
    // The replaced service may be released here; its destructor may ask the locator again, so not under the lock.
}

boost::shared_ptr<IDataCenter> TraderCenter::getDataCenter() const { return get(m_dataCenter); }
boost::shared_ptr<ICalculator> TraderCenter::getCalculator() const { return get(m_calculator); }
boost::shared_ptr<IAccountCalculatorMgr> TraderCenter::getCalculatorMgr() const { return get(m_calculatorMgr); }
boost::shared_ptr<IPrimitive> TraderCenter::getPrimitive() const { return get(m_primitive); }
boost::shared_ptr<IInstrumentCenter> TraderCenter::getInstCenter() const { return get(m_instCenter); }
boost::shared_ptr<IFeeCenter> TraderCenter::getFeeCenter() const { return get(m_feeCenter); }
boost::shared_ptr<IExchangeRateCenter> TraderCenter::getExchangeRateCenter() const
{
    return get(m_exchangeRateCenter);
}
boost::shared_ptr<IExpressionEvaluateAdaptor> TraderCenter::getExprEvalAdaptor() const
{
    return get(m_exprEvalAdaptor);
}

bool TraderCenter::isRecordSignalConnected() const
{
    // Read before the look: a change after it moves the count past the answer kept.
    const uint64_t changes = detail::watchedSignalChanges();
    if (t_pQuietCenter == this && t_nQuietAt == changes) {
        return false;
    }
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    const bool connected = m_dataCenter && m_dataCenter->onDataUpdate.everConnected();
    if (!connected) {
        t_pQuietCenter = this;
        t_nQuietAt = changes;
    }
    return connected;
}

bool TraderCenter::isRecordSignalConnected(boost::shared_ptr<IDataCenter>& dataCenter) const
{
    const uint64_t changes = detail::watchedSignalChanges();
    if (t_pQuietCenter == this && t_nQuietAt == changes) {
        return false;
    }
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    if (!m_dataCenter || !m_dataCenter->onDataUpdate.everConnected()) {
        t_pQuietCenter = this;
        t_nQuietAt = changes;
        return false;
    }
    dataCenter = m_dataCenter;
    return true;
}

void TraderCenter::setDataCenter(const boost::shared_ptr<IDataCenter>& dataCenter)
{
    set(m_dataCenter, dataCenter);
    // Installed: its record signal may have slots.
    detail::noteWatchedSignalChange();
}
void TraderCenter::setCalculator(const boost::shared_ptr<ICalculator>& calculator) { set(m_calculator, calculator); }
void TraderCenter::setCalculatorMgr(const boost::shared_ptr<IAccountCalculatorMgr>& calculatorMgr)
{
    set(m_calculatorMgr, calculatorMgr);
}
void TraderCenter::setPrimitive(const boost::shared_ptr<IPrimitive>& primitive) { set(m_primitive, primitive); }
void TraderCenter::setInstCenter(const boost::shared_ptr<IInstrumentCenter>& instCenter)
{
    set(m_instCenter, instCenter);
}
void TraderCenter::setFeeCenter(const boost::shared_ptr<IFeeCenter>& feeCenter) { set(m_feeCenter, feeCenter); }
void TraderCenter::setExchangeRateCenter(const boost::shared_ptr<IExchangeRateCenter>& exchangeRateCenter)
{
    set(m_exchangeRateCenter, exchangeRateCenter);
}
void TraderCenter::setExprEvalAdaptor(const boost::shared_ptr<IExpressionEvaluateAdaptor>& adaptor)
{
    set(m_exprEvalAdaptor, adaptor);
}

void TraderCenter::resetToDefaults()
{
    boost::shared_ptr<IDataCenter> dataCenter;
    boost::shared_ptr<ICalculator> calculator;
    boost::shared_ptr<IAccountCalculatorMgr> calculatorMgr;
    boost::shared_ptr<IPrimitive> primitive(new CMemoryPrimitive());
    boost::shared_ptr<IInstrumentCenter> instCenter(new CMemoryInstrumentCenter());
    boost::shared_ptr<IFeeCenter> feeCenter(new CMemoryFeeCenter());
    boost::shared_ptr<IExchangeRateCenter> exchangeRateCenter(new CMemoryExchangeRateCenter());
    boost::shared_ptr<IExpressionEvaluateAdaptor> adaptor;
    {
        std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
        m_dataCenter.swap(dataCenter);
        m_calculator.swap(calculator);
        m_calculatorMgr.swap(calculatorMgr);
        m_primitive.swap(primitive);
        m_instCenter.swap(instCenter);
        m_feeCenter.swap(feeCenter);
        m_exchangeRateCenter.swap(exchangeRateCenter);
        m_exprEvalAdaptor.swap(adaptor);
    }
    detail::noteWatchedSignalChange();
    // The replaced services are released here, outside the lock.
}

}  // namespace qnservice
