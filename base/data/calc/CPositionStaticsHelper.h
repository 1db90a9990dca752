#pragma once
// Services over position-statistics records (CPositionStatics).
//
// Every function is static, takes no lock of its own and changes the record in place: the caller holds it
// exclusively (the account store's lock when it lives in a store).

#include <boost/shared_ptr.hpp>

#include "records/PositionRecords.h"

namespace qnservice {

class CPositionStaticsHelper {
public:
    CPositionStaticsHelper() = delete;

    // The exchange rate of a Hong Kong connect position (accounts of broker type 7, 8 or 11) into
    // m_dExchangeRate, from the data center's exchange-rate record of the account or, failing that, of its main
    // account: the mean of the two reference rates when the platform values profits at the middle rate, else
    // the sell reference rate times one plus its adjustment. Left as it is without a record or for other types.
    static void getPositionRate(CPositionStatics& statics);
    // The same; an empty pointer does nothing.
    static void getPositionRate(boost::shared_ptr<CPositionStatics> statics);
};

}  // namespace qnservice
