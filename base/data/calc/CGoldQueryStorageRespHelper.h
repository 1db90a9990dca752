#pragma once
// Log text of a gold storage reply.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/PositionRecords.h"

namespace qnservice {

class CGoldQueryStorageRespHelper {
public:
    CGoldQueryStorageRespHelper() = delete;

    // One line with the account's display id, the variety code and the storage figures; empty without the reply
    // or its account.
    static std::string getLogString(boost::shared_ptr<GoldQueryStorageResp> reply);
};

}  // namespace qnservice
