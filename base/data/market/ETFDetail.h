#pragma once
// One fund of an ETF creation and redemption list, with its basket of components, as getETFCDListFromNet files
// table 2004 of the quote server. The numbered fields hold the table's columns of that number as they come: the
// library gives them no names and does not know which is a unit, a quantity or a cash amount; take their meaning
// from your server's table layout. No call values a basket.

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "records/EtfRecords.h"

namespace qnservice {

class CETFDetail {
public:
    int64_t m_nReserved = 0;
    std::string m_strMarket;
    // The code the fund trades under; for Shanghai funds it can differ from the creation and redemption code.
    std::string m_strFundCode;
    std::string m_strCDCode;   // creation and redemption code
    std::string m_strText1;
    double m_dColumn2 = 0.0;
    double m_dColumn6 = 0.0;
    int m_nColumn8 = 0;
    double m_dColumn3 = 0.0;
    double m_dColumn4 = 0.0;
    double m_dColumn5 = 0.0;
    int m_nColumn7 = 0;
    int m_nColumn9 = 0;
    int m_nColumn10 = 0;
    int64_t m_nColumn11 = 0;
    int64_t m_nColumn12 = 0;
    std::string m_strText2;
    std::string m_strText3;
    // Component code to component; the first row of a code counts.
    std::map<std::string, boost::shared_ptr<CETFComponentStockInfo> > m_mapComponents;
};

}  // namespace qnservice
