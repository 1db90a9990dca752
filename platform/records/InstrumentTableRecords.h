#pragma once
// Reference records the data center keeps beside the instruments: option-combination strategies and their legs,
// LMT stock statuses, and the inter-bank bonds of the instrument centre.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/MarketRecords.h"
#include "records/RecordIds.h"
#include "records/RecordKey.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// The client's price types; defined with the order enums of the library, same int base.
enum EPriceType : int;

// One leg of an option-combination strategy. Character codes are stored as ints.
class COptionCombStrategyComponent : public IData {
    VARNEL_RECORD(COptionCombStrategyComponent, RECORD_OPTION_COMB_STRATEGY_COMPONENT,
        (3071101, std::string, m_strMarket, "market", {})
        (3071102, int, m_nCallOrPut, "callOrPut", '0')  // '0' call, '1' put
        (3071103, int, m_nSideFlag, "sideFlag", '0')    // ESideFlag: '0' holder, '1' writer, '2' covered
        (3071104, int, m_nRatio, "ratio", 1)            // leg quantity
        (3071105, int, m_nColumn14Value, "column14Value", 0)
        (3071106, int, m_nColumn15Value, "column15Value", 0))
};

typedef std::vector<boost::shared_ptr<COptionCombStrategyComponent>> COptionCombStrategyComponentList;
typedef std::vector<boost::shared_ptr<CInstrumentDetail>> COptionCombStrategyInstrumentList;

// A strategy an option exchange lets accounts combine positions into. Each strategy is offered to the order
// screens as a price type of its own, so the price type together with the market and the strategy code names it.
class COptionCombStrategy : public IData {
    VARNEL_RECORD(COptionCombStrategy, RECORD_OPTION_COMB_STRATEGY,
        (3071001, int, m_nPriceType, "priceType", -1)  // EPriceType
        (3071002, std::string, m_strMarket, "market", {})
        (3071003, std::string, m_strCode, "code", {})
        (3071004, std::string, m_strName, "name", {})
        (3071005, int, m_nColumn2Value, "column2Value", 0)
        (3071006, int, m_nColumn3Flag, "column3Flag", '0')
        (3071007, int, m_nColumn4Flag, "column4Flag", '0')
        (3071008, int, m_nColumn5Flag, "column5Flag", '0')
        (3071009, int, m_nLegCount, "legCount", 0)
        (3071010, COptionCombStrategyInstrumentList, m_instruments, "instruments", {})
        (3071011, COptionCombStrategyComponentList, m_components, "components", {}))

public:
    // Price type (decimal), market and strategy code.
    std::string getKey() const override
    {
        return genKey(static_cast<EPriceType>(m_nPriceType), m_strMarket, m_strCode);
    }
    // The key getKey gives for these parts: price type in decimal, market and code joined by KEY_SPLITTER.
    static std::string genKey(EPriceType priceType, const std::string& market, const std::string& code)
    {
        return joinKeyParts({std::to_string(static_cast<int>(priceType)), market, code});
    }
};

// Status of a stock under an LMT rule, filed with the record (instrument or position) it belongs to.
class CLMTStatusInfo : public IData {
    VARNEL_RECORD(CLMTStatusInfo, RECORD_LMT_STATUS_INFO,
        (3071201, boost::shared_ptr<IData>, m_record, "record", {})
        (3071202, int, m_nStatus, "status", 0)
        (3071203, std::string, m_strStatusText, "statusText", {})
        (3071204, std::string, m_strUpdateTime, "updateTime", {}))
};

// An inter-bank bond as the instrument centre lists it.
class CIBankBondInfo : public IData {
    VARNEL_RECORD(CIBankBondInfo, RECORD_IBANK_BOND_INFO,
        (3071301, std::string, m_strExchangeID, "exchangeID", {})
        (3071302, std::string, m_strInstrumentID, "instrumentID", {})
        (3071303, std::string, m_strInstrumentName, "instrumentName", {})
        (3071304, std::string, m_strExpireDate, "expireDate", {}))

public:
    // Market and code, the key of the matching instrument.
    std::string getKey() const override { return CInstrumentDetail::genKey(m_strExchangeID, m_strInstrumentID); }
};

}  // namespace qnservice
