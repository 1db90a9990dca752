#include "market/QuoteTableLoad.h"

#include <exception>

#include "bson/BsonText.h"
#include "helper/LogOnceKeys.h"
#include "records/RecordKey.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

template <class T>
boost::shared_ptr<T> presentOrLogged(const boost::shared_ptr<T>& centre, const char* loader, const char* name)
{
    if (!centre) {
        QN_LOG_BF(QN_LOG_ERROR, "[%1%] no %2% is registered: nothing loaded", loader, name);
    }
    return centre;
}

}  // namespace

bool CQuoteTableLoad::run(const char* loader, const std::string* market, const std::function<bool()>& body)
{
    try {
        return body();
    } catch (const bson::BSONObj& error) {
        QN_LOG_BF(QN_LOG_ERROR, "[%1%]:%2%", loader, bson::jsonText(error));
    } catch (const std::exception& e) {
        if (market != nullptr) {
            QN_LOG_BF(QN_LOG_ERROR, "[%1%] exchange = %2%, get stock list unknown error, exception = %3%.", loader,
                      *market, e.what());
        } else {
            QN_LOG_BF(QN_LOG_ERROR, "[%1%] , get stock list unknown error, exception = %2%.", loader, e.what());
        }
    } catch (...) {
        if (market != nullptr) {
            QN_LOG_BF(QN_LOG_ERROR, "[%1%] exchange = %2%, get stock list unknown error.", loader, *market);
        } else {
            QN_LOG_BF(QN_LOG_ERROR, "[%1%] , get stock list unknown error.", loader);
        }
    }
    return false;
}

bool CQuoteTableLoad::runOnDataCenter(const char* loader, const std::string* market,
                                      const std::function<bool(IDataCenter&)>& body)
{
    const boost::shared_ptr<IDataCenter> centre = dataCenter(loader);
    return centre && run(loader, market, [&]() { return body(*centre); });
}

boost::shared_ptr<IDataCenter> CQuoteTableLoad::dataCenter(const char* loader)
{
    return presentOrLogged(TraderCenter::instance()->getDataCenter(), loader, "data center");
}

boost::shared_ptr<IExchangeRateCenter> CQuoteTableLoad::exchangeRateCenter(const char* loader)
{
    return presentOrLogged(TraderCenter::instance()->getExchangeRateCenter(), loader, "exchange-rate centre");
}

boost::shared_ptr<IInstrumentCenter> CQuoteTableLoad::instrumentCenter(const char* loader)
{
    return presentOrLogged(TraderCenter::instance()->getInstCenter(), loader, "instrument centre");
}

void CQuoteTableLoad::noteUnreadRows(const char* loader, const std::string& market, std::size_t unread,
                                     std::size_t rows, const char* what)
{
    if (unread == 0) {
        return;
    }
    // Markets come from the host; the set is bounded. Never destroyed: a loader may still run at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(256);
    const int level = said->onceLevel(joinKeyParts({loader, market, what}), "InstrumentHelper : unread rows of",
                                      "loaders, markets and texts");
    QN_LOG_FMT(level, "InstrumentHelper::{0} : market {1}: {2} of {3} rows {4}", loader, market, unread, rows, what);
}

}  // namespace qnservice
