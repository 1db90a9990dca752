#pragma once
// Deal statistics: the key deals are summed under and the reset of the running sums.
// The sums are DataHelper::transDealDetailtoDealStatic's: the amount is each deal's m_dTradeAmount, never price x
// volume, so deals without it answer amount 0 and average price 0.

#include <string>

#include "records/DealRecords.h"
#include "records/DealStaticsRecords.h"

namespace qnservice {

class CDealStaticsHelper {
public:
    CDealStaticsHelper() = delete;

    // Instrument code, direction and offset flag joined by KEY_SPLITTER, the codes in decimal. Not the key the
    // store files CDealStatics under (CDealStatics::genKey).
    static std::string keyFromDetail(const CDealDetail& deal);
    // Average price, volume and trade amount back to 0; commission, deal count and the rest stay.
    static void clear(CDealStatics& statics);
};

}  // namespace qnservice
