#pragma once
// Service locator of the client. The host installs its services through the setters; until it does, in-memory
// defaults answer for the instrument centre, fee centre, exchange-rate centre and quote primitive, so the
// library runs without host services. The data center, calculator, calculator manager and expression adaptor
// have no default: their getters answer empty until the host installs one, and callers handle that.
//
// Every getter and setter may be called from any thread; a getter hands out its own reference, so a service
// replaced meanwhile stays alive for the caller.

#include <shared_mutex>

#include <boost/shared_ptr.hpp>

#include "tradercenter/IAccountCalculatorMgr.h"
#include "tradercenter/ICalculator.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/IExchangeRateCenter.h"
#include "tradercenter/IExpressionEvaluateAdaptor.h"
#include "tradercenter/IFeeCenter.h"
#include "tradercenter/IInstrumentCenter.h"
#include "tradercenter/IPrimitive.h"

namespace qnservice {

class TraderCenter {
public:
    // The process-wide locator; never empty.
    static boost::shared_ptr<TraderCenter> instance();

    TraderCenter();
    TraderCenter(const TraderCenter&) = delete;
    TraderCenter& operator=(const TraderCenter&) = delete;

    boost::shared_ptr<IDataCenter> getDataCenter() const;
    boost::shared_ptr<ICalculator> getCalculator() const;
    boost::shared_ptr<IAccountCalculatorMgr> getCalculatorMgr() const;
    boost::shared_ptr<IPrimitive> getPrimitive() const;
    boost::shared_ptr<IInstrumentCenter> getInstCenter() const;
    boost::shared_ptr<IFeeCenter> getFeeCenter() const;
    boost::shared_ptr<IExchangeRateCenter> getExchangeRateCenter() const;
    boost::shared_ptr<IExpressionEvaluateAdaptor> getExprEvalAdaptor() const;

    // An empty pointer removes the service (the getter then answers empty, also for the defaulted ones).
    void setDataCenter(const boost::shared_ptr<IDataCenter>& dataCenter);
    void setCalculator(const boost::shared_ptr<ICalculator>& calculator);
    void setCalculatorMgr(const boost::shared_ptr<IAccountCalculatorMgr>& calculatorMgr);
    void setPrimitive(const boost::shared_ptr<IPrimitive>& primitive);
    void setInstCenter(const boost::shared_ptr<IInstrumentCenter>& instCenter);
    void setFeeCenter(const boost::shared_ptr<IFeeCenter>& feeCenter);
    void setExchangeRateCenter(const boost::shared_ptr<IExchangeRateCenter>& exchangeRateCenter);
    void setExprEvalAdaptor(const boost::shared_ptr<IExpressionEvaluateAdaptor>& adaptor);

    // Back to the state of a new locator: fresh, empty in-memory defaults and no other service. For tests and
    // for a host that starts over.
    void resetToDefaults();

private:
    template <class T>
    boost::shared_ptr<T> get(const boost::shared_ptr<T>& member) const;
    template <class T>
    void set(boost::shared_ptr<T>& member, const boost::shared_ptr<T>& value);

    mutable std::shared_mutex m_mutex;
    boost::shared_ptr<IDataCenter> m_dataCenter;
    boost::shared_ptr<ICalculator> m_calculator;
    boost::shared_ptr<IAccountCalculatorMgr> m_calculatorMgr;
    boost::shared_ptr<IPrimitive> m_primitive;
    boost::shared_ptr<IInstrumentCenter> m_instCenter;
    boost::shared_ptr<IFeeCenter> m_feeCenter;
    boost::shared_ptr<IExchangeRateCenter> m_exchangeRateCenter;
    boost::shared_ptr<IExpressionEvaluateAdaptor> m_exprEvalAdaptor;
};

}  // namespace qnservice
