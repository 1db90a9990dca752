#pragma once
// Order parameters before they are sent: the position deltas an order parameter, an inter-bank parameter or an
// order request will cause (for futures split into open, close-yesterday and close-today operations, in an
// order that depends on the exchange and on the fee record), their log texts and the volume a parameter
// counts as dealt on earlier days.
//
// Every function is static and runs on the caller's thread; the caller owns the delta map and the records.

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"

namespace qnservice {

class CAccountInfo;
class CCodeOrderParam;
class CIBankCodeOrderParam;
class COrderInfo;
class CPositionDelta;

class COrderParamHelper {
public:
    // CPositionDelta::genKey of an empty account, market, code, hedge flag and operation to the delta.
    typedef std::map<std::string, boost::shared_ptr<CPositionDelta>> PositionDeltaMap;

    // Sets the entry of (market, code, hedge flag, operation) to a new delta; an older entry, of whatever
    // account, is replaced.
    static void addDeltaToMap(PositionDeltaMap& deltas, const boost::shared_ptr<CAccountInfo>& account,
                              const std::string& market, const std::string& code, const std::string& name,
                              const std::string& productId, EHedge_Flag_Type hedgeFlag, int volume, double price,
                              EOperationType operation);

    // The deltas of the parameter's remaining volume at its price (or the quote's price for its price type);
    // nothing without an account.
    static void paramToPositionDelta(const CCodeOrderParam& param, PositionDeltaMap& deltas);
    // The exchange-aware splits at `price`: CFFEX, and commodity futures by their close and close-today fees.
    static void paramToPositionDeltaForZhongjinFuture(const CCodeOrderParam& param, double price,
                                                      PositionDeltaMap& deltas);
    static void paramToPositionDeltaForCommodityFuture(const CCodeOrderParam& param, double price,
                                                       PositionDeltaMap& deltas);
    // The calculator's split of the parameter's own operation.
    static void paramToPositionDeltaNormal(const CCodeOrderParam& param, double price, PositionDeltaMap& deltas);

    // One delta of an inter-bank parameter of an inter-bank account; mode 3007 takes the volume less the
    // parameter's super-price member.
    static void ibankParamToPositionDelta(const boost::shared_ptr<CIBankCodeOrderParam>& param,
                                          PositionDeltaMap& deltas, int mode);
    // One delta of an order request with an account.
    static void orderToPositionDelta(const boost::shared_ptr<COrderInfo>& order, PositionDeltaMap& deltas);

    // Log texts of a parameter, an inter-bank parameter ("[ " and " ]" alone for none) and a parameter list
    // (only the count for more than ten).
    static std::string getLogString(const CCodeOrderParam& param);
    static std::string getLogString(const boost::shared_ptr<CIBankCodeOrderParam>& param);
    static std::string getLogString(const std::vector<CCodeOrderParam>& params);

    // The volume the parameter counts as dealt before today: its minimum volume for date limit 2, else 0; the
    // opening-dealt field of its extra parameters wins when present. `source` is set to "m_iMinVolume" or
    // "bson" when one of them gives the result and left as it was otherwise.
    static long long getYestodayDealNum(EKPCommandDateLimit dateLimit, const CCodeOrderParam& param,
                                        const char*& source);
};

}  // namespace qnservice
