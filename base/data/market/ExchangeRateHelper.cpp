/*
 * Reads a currency table row by row and files each usable rate in the exchange-rate centre at
 * once, while a local map gathers the same rates for the data center. A load from the server and a
 * table the caller already holds share this one path; a flag separates them, and only the server
 * load sets the Hong Kong rate and passes the table on to the registered callback. Both need the
 * two centres before they start. The callback is the only state kept here, and a mutex guards it.
 */
#include "market/ExchangeRateHelper.h"

#include <cfloat>
#include <map>

#include <boost/make_shared.hpp>

#include "market/QuoteServerReply.h"
#include "market/QuoteTableLoad.h"
#include "record/BsonGlue.h"
#include "record/NumberHelper.h"
#include "records/MarketRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/IExchangeRateCenter.h"
#include "utils/QNLog.h"

namespace qnservice {

// Guards m_callBack, which registerCallBack may replace while a load on another thread is copying
// it.
std::mutex CExchangeRateHelper::m_callBackMutex;
CExchangeRateHelper::TableCallback CExchangeRateHelper::m_callBack;

namespace {

constexpr int kExchangeRateTable = 6;
constexpr const char* kHongKongDollar = "HKD";
constexpr const char* kRateTarget = "CNY";

// DBL_MAX is how a rate that was not sent reads.
bool isUnset(double value)
{
    // Zero counts as unset too, so a row or a side sent as 0 is never filed as a real rate of
    // nothing.
    return absWithin(value) || value == DBL_MAX;
}

}  // namespace

// The data center is asked for first and a missing one ends the test, so one call does not report
// both centres. The two pointers may be used only after true.
bool CExchangeRateHelper::centres(const char* loader, boost::shared_ptr<IDataCenter>& dataCenter,
                                  boost::shared_ptr<IExchangeRateCenter>& rateCenter)
{
    dataCenter = CQuoteTableLoad::dataCenter(loader);
    if (!dataCenter) {
        return false;
    }
    rateCenter = CQuoteTableLoad::exchangeRateCenter(loader);
    return static_cast<bool>(rateCenter);
}

void CExchangeRateHelper::fileRates(const bson::BSONObj& table, bool loadedHere, IDataCenter& dataCenter,
                                    IExchangeRateCenter& rateCenter)
{
    // Filled privately and handed over after the last row. If a row throws, the data center keeps
    // its previous map, while the rates already added to the centre, and a Hong Kong rate already
    // set, stay.
    IDataCenter::ExchangeRateMap rates;
    CQuoteServerReply::forEachTableRow(table, true, [&](const bson::BSONObj& row) {
        // Starts at 0 so that a row without the column reads as unset and is skipped before
        // anything is created for it.
        double raw = 0.0;
        readBsonField(row, "2", raw);
        if (isUnset(raw)) {
            return;
        }
        std::string code;
        readBsonField(row, "0", code);
        const boost::shared_ptr<CExchangeRateInfo> rate = boost::make_shared<CExchangeRateInfo>();
        readBsonField(row, "4", rate->m_dBuyRate);
        readBsonField(row, "5", rate->m_dSellRate);
        readBsonField(row, "6", rate->m_dBuyRateAdjust);
        readBsonField(row, "7", rate->m_dSellRateAdjust);
        // The table sends the middle rate in hundredths; an unsent buy or sell rate is the middle rate.
        rate->m_dExchangeRate = raw / 100.0;
        // With "2" at 91.5, "4" at 0.914 and "5" at 0, the middle rate is 0.915, the buy rate
        // stays 0.914 and the sell rate becomes 0.915. This has to follow the division, or the
        // fallback would be in hundredths.
        if (isUnset(rate->m_dBuyRate)) {
            rate->m_dBuyRate = rate->m_dExchangeRate;
        }
        if (isUnset(rate->m_dSellRate)) {
            rate->m_dSellRate = rate->m_dExchangeRate;
        }
        rate->m_strCurrencyCode = code;
        // A currency sent twice keeps its last row in this map, though both rows are passed to the
        // centre.
        rates[code] = rate;
        const bool hongKong = code == kHongKongDollar;
        if (loadedHere && hongKong) {
            dataCenter.setHKExchangeRate(rate->m_dExchangeRate);
        }
        if (!loadedHere || hongKong) {
            QN_LOG_PF(QN_LOG_INFO,
                      "[getExchangeRate] CODE = %s, ER = %.4f, BR = %.4f, AR = %.4f, DB = %.2f, DS = %.2f.",
                      code.c_str(), rate->m_dExchangeRate, rate->m_dBuyRate, rate->m_dSellRate,
                      rate->m_dBuyRateAdjust, rate->m_dSellRateAdjust);
        }
        rateCenter.addExchangeRate(rate, code, kRateTarget);
    });
    dataCenter.setExchangeRateInfos(rates);
}

void CExchangeRateHelper::getExchangeRate(const QuoteRequestFunction& request, const std::string& market)
{
    boost::shared_ptr<IDataCenter> dataCenter;
    boost::shared_ptr<IExchangeRateCenter> rateCenter;
    if (!centres("getExchangeRate", dataCenter, rateCenter)) {
        return;
    }
    // The work runs inside the loader's wrapper, which is what keeps a failed request or row from
    // reaching the caller; parseExchangeRate has no such wrapper.
    CQuoteTableLoad::run("getExchangeRate", &market, [&]() {
        const bson::BSONObj reply = request(
            CQuoteServerRequest::tableRequest(market, kExchangeRateTable, CQuoteServerRequest::kLatestTimeTagMs));
        const bson::BSONObj table = CQuoteServerReply::dailyTable(market, reply);
        fileRates(table, true, *dataCenter, *rateCenter);
        TableCallback callback;
        {
            std::lock_guard<std::mutex> lock(m_callBackMutex);
            callback = m_callBack;
        }
        // Called outside the lock: the host may register another callback from inside it.
        if (callback) {
            callback(table);
        }
        return true;
    });
}

void CExchangeRateHelper::parseExchangeRate(const bson::BSONObj& table)
{
    boost::shared_ptr<IDataCenter> dataCenter;
    boost::shared_ptr<IExchangeRateCenter> rateCenter;
    if (centres("parseExchangeRate", dataCenter, rateCenter)) {
        fileRates(table, false, *dataCenter, *rateCenter);
    }
}

void CExchangeRateHelper::registerCallBack(TableCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callBackMutex);
    // The swap leaves the old callback in the parameter, which is destroyed after the lock is
    // released, so its destructor does not run under the mutex.
    m_callBack.swap(callback);
}

}  // namespace qnservice
