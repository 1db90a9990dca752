#pragma once
// Members of the categories of the quote server's sector table (industries of a classification, indices).

#include <string>

#include "records/RecordIds.h"
#include "records/RecordKey.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// One member instrument of a category, with the category it was listed in. The category name is GBK.
class CStockDetail : public IData {
    VARNEL_RECORD(CStockDetail, RECORD_STOCK_DETAIL,
        (3344001, std::string, m_strMarket, "market", {})
        (3344002, std::string, m_strInstrumentID, "instrumentID", {})
        (3344003, std::string, m_strCategoryCode, "categoryCode", {})
        (3344004, std::string, m_strCategoryName, "categoryName", {}))

public:
    // Category code, market and instrument code: one member of one category.
    std::string getKey() const override { return joinKeyParts({m_strCategoryCode, m_strMarket, m_strInstrumentID}); }
};

}  // namespace qnservice
