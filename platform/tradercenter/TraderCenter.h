#pragma once
// Service locator of the client. The host installs its services through the setters; until it does, in-memory
// defaults answer for the instrument centre, fee centre, exchange-rate centre and quote primitive, so the
// library runs without host services. The data center, calculator, calculator manager and expression adaptor
// have no default: their getters answer empty until the host installs one, and callers handle that.
//
// Every getter and setter may be called from any thread; a getter hands out its own reference, so a service
// replaced meanwhile stays alive for the caller.


#include <boost/shared_ptr.hpp>

#include "tradercenter/IAccountCalculatorMgr.h"
#include "tradercenter/ICalculator.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/IExchangeRateCenter.h"
#include "tradercenter/IExpressionEvaluateAdaptor.h"
#include "tradercenter/IFeeCenter.h"
#include "tradercenter/IInstrumentCenter.h"
#include "tradercenter/IPrimitive.h"
#include "utils/ReadMostlyMutex.h"

namespace qnservice {

class TraderCenter {
public:
    // The process-wide locator; never empty and never replaced. Handed out by reference, so that asking for it
    // writes no reference count that every thread shares.
    static const boost::shared_ptr<TraderCenter>& instance();

    TraderCenter();
    TraderCenter(const TraderCenter&) = delete;
    TraderCenter& operator=(const TraderCenter&) = delete;

    // The installed data center, a reference of the caller's own; empty until the host installs one. (Of the
    // services below, the calculator, calculator manager and expression adaptor are empty too until installed;
    // the other four answer the in-memory default until the host installs another or removes it.)
    boost::shared_ptr<IDataCenter> getDataCenter() const;
    // The installed calculator, a reference of the caller's own; empty until the host installs one.
    boost::shared_ptr<ICalculator> getCalculator() const;
    // The installed calculator manager, a reference of the caller's own; empty until the host installs one.
    boost::shared_ptr<IAccountCalculatorMgr> getCalculatorMgr() const;
    // The installed quote primitive, a reference of the caller's own: the in-memory default until the host
    // installs another; empty after setPrimitive with an empty pointer.
    boost::shared_ptr<IPrimitive> getPrimitive() const;
    // The installed instrument centre, a reference of the caller's own: the in-memory default until the host
    // installs another; empty after setInstCenter with an empty pointer.
    boost::shared_ptr<IInstrumentCenter> getInstCenter() const;
    // The installed fee centre, a reference of the caller's own: the in-memory default until the host installs
    // another; empty after setFeeCenter with an empty pointer.
    boost::shared_ptr<IFeeCenter> getFeeCenter() const;
    // The installed exchange-rate centre, a reference of the caller's own: the in-memory default until the host
    // installs another; empty after setExchangeRateCenter with an empty pointer.
    boost::shared_ptr<IExchangeRateCenter> getExchangeRateCenter() const;
    // The installed expression adaptor, a reference of the caller's own; empty until the host installs one.
    boost::shared_ptr<IExpressionEvaluateAdaptor> getExprEvalAdaptor() const;

    // Whether the installed data center's record signal (onDataUpdate) has had a slot connected; false without a
    // data center. Takes no reference to the data center, so a path that would raise the signal for every record
    // can ask it first and skip the raise while nobody listens.
    bool isRecordSignalConnected() const;
    // The same, handing out the data center when the answer is true (and leaving `dataCenter` as it is
    // otherwise): one look at the locator for a path that goes on to raise the signal.
    bool isRecordSignalConnected(boost::shared_ptr<IDataCenter>& dataCenter) const;

    // An empty pointer removes the service (the getter then answers empty, also for the defaulted ones).
    // Replacing the data center moves no store: one registered in the old one keeps its records and
    // subscriptions but raises no record signal until it is addAccount'ed in the new one.
    void setDataCenter(const boost::shared_ptr<IDataCenter>& dataCenter);
    // Installs the calculator that getCalculator answers; an empty pointer removes it.
    void setCalculator(const boost::shared_ptr<ICalculator>& calculator);
    // Installs the calculator manager that getCalculatorMgr answers; an empty pointer removes it.
    void setCalculatorMgr(const boost::shared_ptr<IAccountCalculatorMgr>& calculatorMgr);
    // Installs the quote primitive in place of the current one (at first the in-memory default); an empty pointer
    // removes it, so getPrimitive answers empty.
    void setPrimitive(const boost::shared_ptr<IPrimitive>& primitive);
    // Installs the instrument centre in place of the current one (at first the in-memory default); an empty
    // pointer removes it, so getInstCenter answers empty.
    void setInstCenter(const boost::shared_ptr<IInstrumentCenter>& instCenter);
    // Installs the fee centre in place of the current one (at first the in-memory default); an empty pointer
    // removes it, so getFeeCenter answers empty.
    void setFeeCenter(const boost::shared_ptr<IFeeCenter>& feeCenter);
    // Installs the exchange-rate centre in place of the current one (at first the in-memory default); an empty
    // pointer removes it, so getExchangeRateCenter answers empty.
    void setExchangeRateCenter(const boost::shared_ptr<IExchangeRateCenter>& exchangeRateCenter);
    // Installs the expression adaptor that getExprEvalAdaptor answers; an empty pointer removes it.
    void setExprEvalAdaptor(const boost::shared_ptr<IExpressionEvaluateAdaptor>& adaptor);

    // Back to the state of a new locator: fresh, empty in-memory defaults and no other service. For tests and
    // for a host that starts over.
    void resetToDefaults();

private:
    template <class T>
    boost::shared_ptr<T> get(const boost::shared_ptr<T>& member) const;
    template <class T>
    void set(boost::shared_ptr<T>& member, const boost::shared_ptr<T>& value);

    // Read on every thread per record, written when the host installs a service.
    mutable utils::CReadMostlyMutex m_mutex;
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
