#pragma once
// Log text of a gold storage reply.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/PositionRecords.h"

namespace qnservice {

class CGoldQueryStorageRespHelper {
public:
    CGoldQueryStorageRespHelper() = delete;

    // "[ account: <display id>, code: <variety>, totalStorage: ..., availableStorage: ..., forzenStorage: ...,
    // pendStorage: ..., lastPrice: ..., storageProfit: ..., storageCost: ..., storageVlaue: ... ]".
    // One line with the account's display id, the variety code and the eight storage figures, each as a plain
    // stream double (six significant digits: 2350000 gives "2.35e+06", 1000 "1000"); the labels keep their old
    // spellings ("forzenStorage", "pendStorage", "storageVlaue"). Empty without the reply or its account.
    static std::string getLogString(boost::shared_ptr<GoldQueryStorageResp> reply);
};

}  // namespace qnservice
