#pragma once
// The failure pattern of the table loaders of bonds, price ranges and exchange rates: the whole load (request,
// decompression, rows, hand-over, callback) runs under three handlers, an error document, a std::exception and
// anything else, each writing one ERROR line; the load then fails. Also their guard against a host that
// registered no data center.

#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>

namespace qnservice {

class IDataCenter;
class IExchangeRateCenter;
class IInstrumentCenter;

class CQuoteTableLoad {
public:
    CQuoteTableLoad() = delete;

    // The result of `body`, or false after the handler's line: "[<loader>]:<error JSON>" for an error document,
    // "[<loader>] exchange = <market>, get stock list unknown error, exception = <what>." for a std::exception
    // and the same without the exception for anything else (the historical text, whatever table is loaded).
    // Without a market (null) "exchange = <market>" is left out ("[<loader>] , get stock list ..."); the market
    // is read when the failure is caught, so a loader of several markets names the one being loaded.
    static bool run(const char* loader, const std::string* market, const std::function<bool()>& body);
    // The same for a load into the data center: false after one ERROR line, and without running `body`, when
    // the host registered none.
    static bool runOnDataCenter(const char* loader, const std::string* market,
                                const std::function<bool(IDataCenter&)>& body);

    // The centres of TraderCenter, or empty after one ERROR line naming the loader: "[<loader>] no data center
    // is registered: nothing loaded" (or "exchange-rate centre", "instrument centre").
    static boost::shared_ptr<IDataCenter> dataCenter(const char* loader);
    static boost::shared_ptr<IExchangeRateCenter> exchangeRateCenter(const char* loader);
    static boost::shared_ptr<IInstrumentCenter> instrumentCenter(const char* loader);
};

}  // namespace qnservice
