#pragma once
// Services over position details (CPositionDetail) as records among others.
//
// Every function is static, takes no lock of its own and works on the caller's records and containers.

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "records/PositionRecords.h"

namespace qnservice {

class CPositionDetailHelper {
public:
    CPositionDetailHelper() = delete;

    // Fills an existing detail from a statistics record: one holding opened on the trade date (the store's
    // trade date of the record's account when the text is empty), without trade id, combination, order tag
    // or closed amounts. Nothing happens when either pointer is empty.
    static void translate(const boost::shared_ptr<CPositionStatics>& statics, boost::shared_ptr<CPositionDetail>& detail,
                          std::string tradeDate);
    // Replaces the details by one new detail per statistics record (other records are skipped), each under its
    // own hash key; a later detail with the same key replaces an earlier one.
    static void translate(const std::string& tradeDate, const std::map<uint64_t, boost::shared_ptr<IData> >& statics,
                          std::map<uint64_t, boost::shared_ptr<IData> >& details);

    // The trade date of the account store registered under the key; empty when there is none.
    static std::string getTradeDate(const std::string& accountKey);
};

}  // namespace qnservice
