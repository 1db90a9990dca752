#pragma once
// The failure pattern of the table loaders of bonds, price ranges and exchange rates: the whole load (request,
// decompression, rows, hand-over, callback) runs under three handlers, an error document, a std::exception and
// anything else, each writing one ERROR line; the load then fails. Also their guard against a host that
// registered no data center.

#include <cstddef>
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

    // The result of `body`, or false after the handler's line: "[<loader>]:<error JSON>" for an error document
    // (a bson::BSONObj thrown, as the request functions throw the server's error reply: QuoteServerRequest.h),
    // "[<loader>] exchange = <market>, get stock list unknown error, exception = <what>." for a std::exception
    // and the same without the exception for anything else (the historical text, whatever table is loaded).
    // Without a market (null) "exchange = <market>" is left out ("[<loader>] , get stock list ..."); the market
    // is read when the failure is caught, so a loader of several markets names the one being loaded.
    static bool run(const char* loader, const std::string* market, const std::function<bool()>& body);
    // The same for a load into the data center: false after one ERROR line, and without running `body`, when
    // the host registered none.
    static bool runOnDataCenter(const char* loader, const std::string* market,
                                const std::function<bool(IDataCenter&)>& body);

    // Says that `unread` of `rows` rows of a reply could not be read as the loader reads a row, and what became of
    // them: "InstrumentHelper::<loader> : market <market>: <unread> of <rows> rows <what>". At INFO the first
    // time for the loader, market and text, at DEBUG after; nothing when `unread` is 0. A reply of another shape is no
    // failure for the loaders, so this line is the only sign of one.
    static void noteUnreadRows(const char* loader, const std::string& market, std::size_t unread, std::size_t rows,
                               const char* what);

    // The centres of TraderCenter, or empty after one ERROR line naming the loader: "[<loader>] no data center
    // is registered: nothing loaded" (or "exchange-rate centre", "instrument centre").
    static boost::shared_ptr<IDataCenter> dataCenter(const char* loader);
    // The locator's exchange-rate centre, or empty after the ERROR line "[<loader>] no exchange-rate centre is
    // registered: nothing loaded".
    static boost::shared_ptr<IExchangeRateCenter> exchangeRateCenter(const char* loader);
    // The locator's instrument centre, or empty after the ERROR line "[<loader>] no instrument centre is
    // registered: nothing loaded".
    static boost::shared_ptr<IInstrumentCenter> instrumentCenter(const char* loader);
};

}  // namespace qnservice
