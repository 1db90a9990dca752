#pragma once
// CExchangeRateHelper: the exchange-rate table of the quote server (table 6) into the exchange-rate centre (each
// currency into "CNY"), the data center's rate map and HK rate, and the host's callback.

#include <mutex>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "market/QuoteServerRequest.h"

namespace qnservice {

class IDataCenter;
class IExchangeRateCenter;

class CExchangeRateHelper {
public:
    typedef boost::function<void(const bson::BSONObj&)> TableCallback;

    CExchangeRateHelper() = delete;

    // Loads the table of the market and files its rates, then hands the table document to the callback.
    // `market` goes into the request's "market" field as given: the host names the market the quote server
    // keeps the table under. The reply is the table document itself, or one whose "Z" holds the table in the
    // daily compressed form of that same market (a whole-form reply fails). Every top-level element of the
    // table is a row, a document or an array, under any name; its columns: "0" the currency code (a string),
    // "2" the middle rate in hundredths (divided by 100), "4" the buy and "5" the sell rate as sent (not
    // divided; 0 or unsent: the middle rate), "6" and "7" the buy and sell adjustments (unsent: 0, no line). A
    // row whose "2" is missing, 0 or not a number is skipped without a line; a row that is neither a document nor
    // an array fails the load. Only the "HKD" rate is logged (INFO) and set as the data center's HK rate. Never
    // throws: a failure is logged (one ERROR line; a server that cannot be reached has the RPC client's WARN of the
    // failed connection first); rates added to the exchange-rate centre before it stay, the
    // data center's rate map is replaced only once the whole table was read. Without a data center or an
    // exchange-rate centre nothing is asked, after one ERROR line. An error reply logs "[getExchangeRate]:<error
    // JSON>"; the call returns nothing, and after a failed load the AccountMoneyHelper conversions answer rate
    // 1.0 (INFO once per account key and market "getExchangeRate : no HKD to CNY rate for account ..."):
    // IExchangeRateCenter::getExchangeRateInfo(account, "HKD", "CNY") empty says no rate is filed.
    static void getExchangeRate(const QuoteRequestFunction& request, const std::string& market);
    // Files the rates of a table the caller holds (rows as above), without the HK rate and the callback, logging
    // every rate at INFO under the loader's tag "[getExchangeRate] CODE = ...".
    // Failures reach the caller, with no line: a row that is neither a document nor an array throws a
    // std::exception ("table row "<name>" is not a document"; an array row is read as a row), the rows read
    // before it filed in the exchange-rate centre only. Without a data
    // center or an exchange-rate centre it does nothing after one ERROR line.
    static void parseExchangeRate(const bson::BSONObj& table);
    // The callback of later loads; an empty one clears it. Safe while a load runs on another thread.
    static void registerCallBack(TableCallback callback);

private:
    // Both centres, or false after one ERROR line naming the loader.
    static bool centres(const char* loader, boost::shared_ptr<IDataCenter>& dataCenter,
                        boost::shared_ptr<IExchangeRateCenter>& rateCenter);
    static void fileRates(const bson::BSONObj& table, bool loadedHere, IDataCenter& dataCenter,
                          IExchangeRateCenter& rateCenter);

    static std::mutex m_callBackMutex;
    static TableCallback m_callBack;
};

}  // namespace qnservice
