#pragma once
// The argument block of InstrumentHelper::getStockListFromNet.

#include <set>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "bson/bson.h"

namespace qnservice {

class CExchangeDetail;
class CInstrumentDetail;

struct CGetStockListParam {
    int reserved1 = 0;   // the host's own; the library does not read it
    std::set<std::string> markets;   // markets to load (codes as getExchangeDetails takes them)
    // In and out: the codes of the Shanghai stock list, which the Shanghai fixed-income list leaves out.
    std::set<std::string> shanghaiCodes;
    int reserved2 = 0;   // the host's own; the library does not read it
    // In and out: the exchanges, whose trade days the loader sets.
    std::vector<boost::shared_ptr<CExchangeDetail> > exchanges;
    std::vector<boost::shared_ptr<CInstrumentDetail> > instruments;   // out: appended to
    // The host's transports: each sends a request document to the quote server and answers the reply document.
    boost::function<bson::BSONObj(bson::BSONObj)> countRequest;        // trade-date requests
    boost::function<bson::BSONObj(bson::BSONObj)> dailyRequest;        // stock-list requests
    // Called once per exchange whose trade day was found: 10000, market code, trade day; may be empty.
    boost::function<void(int, std::string, std::string)> progress;
};

}  // namespace qnservice
