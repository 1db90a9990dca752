#pragma once
// Portfolios (asset units, intraday turnaround books, investment portfolios), the increment records the server
// updates them with, and the records shown in the account view of a portfolio.

#include <cfloat>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "records/AccountInfo.h"
#include "records/PositionRecords.h"
#include "records/RecordIds.h"
#include "tessor/KeySplitter.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

enum EPortfolioType : int32_t {
    PORTFOLIO_TYPE_UNKNOWN = 0,
    PORTFOLIO_TYPE_DEFAULT = 1,
    PORTFOLIO_TYPE_ASSET_UNIT = 2,
    PORTFOLIO_TYPE_STOCK_T0 = 3,
    PORTFOLIO_TYPE_INVEST = 4,
    PORTFOLIO_TYPE_USER_INVEST = 5,
    PORTFOLIO_TYPE_CREDIT_T0 = 6,
    PORTFOLIO_TYPE_SHARED_INVEST = 7,
};

// The services that check an order of a portfolio; each answers once per check.
enum ECheckService : int32_t {
    CHECK_SERVICE_RISK = 1,
    CHECK_SERVICE_PORTFOLIO = 2,
    CHECK_SERVICE_COMPLIANCE = 3,
};

// Answers collected for one check. Passes add bits: 2 service 1, 1 service 2, 8 service 3; 11 all passed. A
// failure sets the state to exactly 4 (no bits kept), and later answers leave it at 4.
struct CCheckResult {
    static constexpr int kStateFailed = 4;
    static constexpr int kStateAllPassed = 11;

    boost::recursive_mutex m_mutex;
    int m_nState = 0;
};

namespace detail {
// The account's key; empty for no account.
inline std::string accountKeyOf(const boost::shared_ptr<CAccountInfo>& account)
{
    return account ? account->getKey() : std::string();
}
}  // namespace detail

// The funds of one account in a portfolio.
class CAccountFunds : public IData {
    VARNEL_RECORD(CAccountFunds, RECORD_ACCOUNT_FUNDS,
        (3110201, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3110202, double, m_dFrozenCash, "frozenCash", 0.0)
        (3110203, double, m_dFrozenMargin, "frozenMargin", 0.0)
        (3110204, double, m_dFrozenCommission, "frozenCommission", 0.0)
        (3110205, double, m_dDebt, "debt", 0.0)
        (3110206, double, m_dAvailable, "available", 0.0)
        (3110207, double, m_dBalance, "balance", 0.0)
        (3110208, double, m_dCloseProfit, "closeProfit", 0.0)
        (3110209, double, m_dCommission, "commission", 0.0)
        (3110210, double, m_dOtherFrozen, "otherFrozen", 0.0))

public:
    // The account key.
    std::string getKey() const override { return detail::accountKeyOf(m_accountInfo); }
};

// Securities a credit portfolio keeps for short selling.
class CPFCreditSloEnableAmount : public IData {
    VARNEL_RECORD(CPFCreditSloEnableAmount, RECORD_PF_CREDIT_SLO_ENABLE_AMOUNT,
        (3110501, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3110502, std::string, m_strExchangeID, "exchangeID", {})
        (3110503, std::string, m_strInstrumentID, "instrumentID", {})
        (3110504, int64_t, m_nEnableAmount, "enableAmount", 0)
        (3110505, int64_t, m_nUsedAmount, "usedAmount", 0))

public:
    // Account key, market and code joined by KEY_SPLITTER.
    std::string getKey() const override
    {
        return detail::accountKeyOf(m_accountInfo) + KEY_SPLITTER + m_strExchangeID + KEY_SPLITTER +
               m_strInstrumentID;
    }
};

// Position statistics held by a portfolio; keyed like the account's own statistics.
class CPFPositionStatics : public CPositionStatics {
    VARNEL_RECORD_DERIVED(CPFPositionStatics, CPositionStatics, RECORD_PF_POSITION_STATICS, -1,
                          RECORD_PF_POSITION_STATICS,
        (3110401, std::string, m_strPfText, "pfText", {})
        (3110402, int, m_nPfFlag, "pfFlag", 0)
        (3110403, int, m_nPfCanUseVolume, "pfCanUseVolume", 0)
        (3110404, int, m_nPfTotalCanUseVolume, "pfTotalCanUseVolume", 0)  // usable plus in transit
        (3110405, std::string, m_strTradeDay, "tradeDay", {}))
};

typedef std::map<std::string, boost::shared_ptr<IData>> CPortfolioRecordMap;
typedef std::map<std::string, std::string> CPortfolioTextMap;
typedef std::map<std::string, boost::shared_ptr<CAccountFunds>> CAccountFundsMap;
typedef std::map<std::string, boost::shared_ptr<CPFCreditSloEnableAmount>> CPFCreditSloEnableAmountMap;
typedef std::vector<boost::shared_ptr<IData>> CPortfolioRecordVector;

class CPortfolio : public IData {
    VARNEL_RECORD(CPortfolio, RECORD_PORTFOLIO,
        (3110101, int, m_nPortfolioId, "portfolioId", 0)
        (3110102, int64_t, m_nSerial, "serial", 0)
        (3110103, int, m_nProductMainId, "productMainId", 0)  // first part of the product id
        (3110104, int, m_nOwnerId, "ownerId", 0)
        (3110105, std::string, m_strPortfolioKey, "portfolioKey", {})  // identifies the portfolio
        (3110106, int, m_nType, "type", 0)                         // EPortfolioType
        (3110107, int, m_nProductSubId, "productSubId", 0)         // second part of the product id
        (3110108, int, m_nStatus, "status", 0)
        (3110109, std::string, m_strRemark, "remark", {})
        (3110110, std::string, m_strName, "name", {})
        (3110111, int, m_nCreateDate, "createDate", 0)
        (3110112, int, m_nUpdateDate, "updateDate", 0)
        // Each entry (a CPFPositionStatics) under its own getKey() text: CPositionStatics::genKey's account key,
        // market, code, direction, hedge flag, "1"/"0" today, key text, side flag and shareholder account joined
        // by KEY_SPLITTER. CPortfolioHelper::setPortfolioIncrement files them so; the readers walk the map.
        (3110113, CPortfolioRecordMap, m_positions, "positions", {})
        (3110114, CPortfolioTextMap, m_unComplete, "unComplete", {})
        (3110115, CAccountFundsMap, m_accountFunds, "accountFunds", {})
        (3110116, CPFCreditSloEnableAmountMap, m_reserveStocks, "reserveStocks", {})
        (3110117, double, m_dTotalAsset, "totalAsset", 0.0)
        (3110118, double, m_dNetAsset, "netAsset", 0.0)
        (3110119, double, m_dCash, "cash", 0.0)
        (3110120, double, m_dNetValue, "netValue", 0.0))

public:
    // Portfolio id and identifying text joined by KEY_SPLITTER.
    std::string getKey() const override { return std::to_string(m_nPortfolioId) + KEY_SPLITTER + m_strPortfolioKey; }
};

// The portfolio's own fields.
class CPortfolioIncrement : public IData {
    VARNEL_RECORD(CPortfolioIncrement, RECORD_PORTFOLIO_INCREMENT,
        (65301, int, m_nPortfolioId, "portfolioId", 0)
        (65302, int64_t, m_nSerial, "serial", 0)
        (65303, int, m_nProductMainId, "productMainId", 0)
        (65304, int, m_nOwnerId, "ownerId", 0)
        (65305, std::string, m_strPortfolioKey, "portfolioKey", {})
        (65306, int, m_nType, "type", 0)
        (65307, int, m_nProductSubId, "productSubId", 0)
        (65308, int, m_nStatus, "status", 0)
        (65309, std::string, m_strRemark, "remark", {})
        (65310, std::string, m_strName, "name", {})
        (65311, int, m_nCreateDate, "createDate", 0)
        (65312, int, m_nUpdateDate, "updateDate", 0))
};

// Unfinished items, merged into the portfolio's.
class CPortfolioIncrementUnComplete : public IData {
    VARNEL_RECORD(CPortfolioIncrementUnComplete, RECORD_PORTFOLIO_INCREMENT_UNCOMPLETE,
        (65401, int, m_nPortfolioId, "portfolioId", 0)
        (65402, std::string, m_strPortfolioKey, "portfolioKey", {})
        (65403, int, m_nProductMainId, "productMainId", 0)
        (65404, int, m_nOwnerId, "ownerId", 0)
        (65405, int, m_nType, "type", 0)
        (65406, CPortfolioTextMap, m_unComplete, "unComplete", {}))
};

// Position statistics of the portfolio.
class CPortfolioIncrementPosition : public IData {
    VARNEL_RECORD(CPortfolioIncrementPosition, RECORD_PORTFOLIO_INCREMENT_POSITION,
        (65501, int, m_nPortfolioId, "portfolioId", 0)
        (65502, std::string, m_strPortfolioKey, "portfolioKey", {})
        (65503, int, m_nProductMainId, "productMainId", 0)
        (65504, int, m_nOwnerId, "ownerId", 0)
        (65505, int, m_nType, "type", 0)
        (65506, CPortfolioRecordVector, m_positions, "positions", {}))
};

// Funds of the portfolio's accounts and of the portfolio.
class CPortfolioIncrementFunds : public IData {
    VARNEL_RECORD(CPortfolioIncrementFunds, RECORD_PORTFOLIO_INCREMENT_FUNDS,
        (75801, int, m_nPortfolioId, "portfolioId", 0)
        (75802, std::string, m_strPortfolioKey, "portfolioKey", {})
        (75803, int, m_nProductMainId, "productMainId", 0)
        (75804, int, m_nOwnerId, "ownerId", 0)
        (75805, int, m_nType, "type", 0)
        (75806, CPortfolioRecordVector, m_funds, "funds", {})
        (75807, double, m_dTotalAsset, "totalAsset", 0.0)
        (75808, double, m_dNetAsset, "netAsset", 0.0)
        (75809, double, m_dCash, "cash", 0.0))
};

// Securities kept for short selling.
class CPortfolioIncreReserveStock : public IData {
    VARNEL_RECORD(CPortfolioIncreReserveStock, RECORD_PORTFOLIO_INCREMENT_RESERVE_STOCK,
        (77001, int, m_nPortfolioId, "portfolioId", 0)
        (77002, std::string, m_strPortfolioKey, "portfolioKey", {})
        (77003, int, m_nProductMainId, "productMainId", 0)
        (77004, int, m_nOwnerId, "ownerId", 0)
        (77005, int, m_nType, "type", 0)
        (77006, CPortfolioRecordVector, m_reserveStocks, "reserveStocks", {}))
};

// Net value of the product a portfolio belongs to.
class CProductNetValue : public IData {
    VARNEL_RECORD(CProductNetValue, RECORD_PRODUCT_NET_VALUE,
        (3110301, int, m_nProductId, "productId", 0)
        (3110302, double, m_dTotalAsset, "totalAsset", 0.0)
        (3110303, double, m_dNetAsset, "netAsset", 0.0)
        (3110304, double, m_dNetValue, "netValue", 0.0))

public:
    // The product id in decimal ("12000003"): getData(RECORD_PRODUCT_NET_VALUE, key) finds the record by it.
    std::string getKey() const override { return std::to_string(m_nProductId); }
};

}  // namespace qnservice
