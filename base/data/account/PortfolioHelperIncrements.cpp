/*
 * Carries portfolio changes to and from increment records, and holds the look-ups, type tests,
 * fake ids and check tally used around portfolios. An increment's base id picks the branch and a
 * dynamic cast to that branch's class confirms it, so a record whose id and class disagree changes
 * nothing. On the receiving side getPortfolioIncrementInfo tells which portfolio is meant and
 * setPortfolioIncrement merges the record in; on the sending side the assign overloads fill a
 * record the caller has already made.
 */
#include <cstdint>

#include <boost/pointer_cast.hpp>
#include <boost/thread/lock_guard.hpp>

#include "account/PortfolioHelper.h"
#include "tradercenter/TraderCenter.h"
#include "utils/DateTime.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace CPortfolioHelper {

namespace {

// Seconds of the first day fake ids count from, computed once (static initialisation is thread-safe).
uint32_t fakeIdBase()
{
    // genFakeId subtracts this value and genDateIdByFakeId adds it back, so another base day would
    // make ids already handed out decode to other dates.
    static const uint32_t base = static_cast<uint32_t>(utils::dateToSeconds("20180101"));
    return base;
}

// Writes both outputs only if the cast succeeds; otherwise they stay as the caller set them, so
// give them known values first.
template <class Increment>
void readIncrementInfo(const boost::shared_ptr<IData>& record, int& portfolioId, std::string& portfolioKey)
{
    boost::shared_ptr<Increment> increment = boost::dynamic_pointer_cast<Increment>(record);
    if (increment) {
        portfolioId = increment->m_nPortfolioId;
        portfolioKey = increment->m_strPortfolioKey;
    }
}

// The fields every increment but the portfolio's own one carries.
template <class Increment>
void assignHeader(Increment& increment, const CPortfolio& portfolio)
{
    increment.m_nPortfolioId = portfolio.m_nPortfolioId;
    increment.m_strPortfolioKey = portfolio.m_strPortfolioKey;
    increment.m_nProductMainId = portfolio.m_nProductMainId;
    increment.m_nOwnerId = portfolio.m_nOwnerId;
    increment.m_nType = portfolio.m_nType;
}

// Overwrites the id and key as well, so the portfolio's getKey() may differ afterwards and
// getPortfolioByKey then finds it by the new key only. Keep the field list in step with the
// CPortfolioIncrement overload of assign, which copies the same fields the other way.
void applyOwnFields(CPortfolio& portfolio, const CPortfolioIncrement& increment)
{
    portfolio.m_nPortfolioId = increment.m_nPortfolioId;
    portfolio.m_strPortfolioKey = increment.m_strPortfolioKey;
    portfolio.m_nProductMainId = increment.m_nProductMainId;
    portfolio.m_nSerial = increment.m_nSerial;
    portfolio.m_nOwnerId = increment.m_nOwnerId;
    portfolio.m_nType = increment.m_nType;
    portfolio.m_nProductSubId = increment.m_nProductSubId;
    portfolio.m_nStatus = increment.m_nStatus;
    portfolio.m_strName = increment.m_strName;
    portfolio.m_nCreateDate = increment.m_nCreateDate;
    portfolio.m_nUpdateDate = increment.m_nUpdateDate;
    // An empty remark means no change, so an increment can replace a remark but cannot clear one.
    if (!increment.m_strRemark.empty()) {
        portfolio.m_strRemark = increment.m_strRemark;
    }
}

}  // namespace

// Looks at the base id alone, so true does not prove the record's class. A new increment kind
// needs a case here, in getPortfolioIncrementInfo and in setPortfolioIncrement.
bool isPortfolioIncrementData(const boost::shared_ptr<IData>& record)
{
    if (!record) {
        return false;
    }
    switch (record->getBaseId()) {
    case RECORD_PORTFOLIO_INCREMENT:
    case RECORD_PORTFOLIO_INCREMENT_UNCOMPLETE:
    case RECORD_PORTFOLIO_INCREMENT_POSITION:
    case RECORD_PORTFOLIO_INCREMENT_FUNDS:
    case RECORD_PORTFOLIO_INCREMENT_RESERVE_STOCK:
        return true;
    default:
        return false;
    }
}

void getPortfolioIncrementInfo(const boost::shared_ptr<IData>& record, int& portfolioId, std::string& portfolioKey)
{
    if (!record) {
        return;
    }
    switch (record->getBaseId()) {
    case RECORD_PORTFOLIO_INCREMENT:
        readIncrementInfo<CPortfolioIncrement>(record, portfolioId, portfolioKey);
        break;
    case RECORD_PORTFOLIO_INCREMENT_UNCOMPLETE:
        readIncrementInfo<CPortfolioIncrementUnComplete>(record, portfolioId, portfolioKey);
        break;
    case RECORD_PORTFOLIO_INCREMENT_POSITION:
        readIncrementInfo<CPortfolioIncrementPosition>(record, portfolioId, portfolioKey);
        break;
    case RECORD_PORTFOLIO_INCREMENT_FUNDS:
        readIncrementInfo<CPortfolioIncrementFunds>(record, portfolioId, portfolioKey);
        break;
    case RECORD_PORTFOLIO_INCREMENT_RESERVE_STOCK:
        readIncrementInfo<CPortfolioIncreReserveStock>(record, portfolioId, portfolioKey);
        break;
    default:
        // The key keeps the caller's text here, so test the id before using the key.
        portfolioId = -1;
        break;
    }
}

// Merges rather than replaces: entries the increment does not mention stay in the portfolio. The
// position, funds and reserve stock maps take the increment's own pointers, so a later change to
// such a record shows in the portfolio too.
void setPortfolioIncrement(boost::shared_ptr<CPortfolio> portfolio, boost::shared_ptr<IData> increment)
{
    // An empty portfolio has nowhere to take the increment.
    if (!increment || !portfolio) {
        return;
    }
    switch (increment->getBaseId()) {
    case RECORD_PORTFOLIO_INCREMENT:
        if (boost::shared_ptr<CPortfolioIncrement> own = boost::dynamic_pointer_cast<CPortfolioIncrement>(increment)) {
            applyOwnFields(*portfolio, *own);
        }
        break;
    case RECORD_PORTFOLIO_INCREMENT_UNCOMPLETE:
        if (boost::shared_ptr<CPortfolioIncrementUnComplete> items =
                boost::dynamic_pointer_cast<CPortfolioIncrementUnComplete>(increment)) {
            for (const auto& item : items->m_unComplete) {
                portfolio->m_unComplete[item.first] = item.second;
            }
        }
        break;
    case RECORD_PORTFOLIO_INCREMENT_POSITION:
        if (boost::shared_ptr<CPortfolioIncrementPosition> positions =
                boost::dynamic_pointer_cast<CPortfolioIncrementPosition>(increment)) {
            for (const boost::shared_ptr<IData>& position : positions->m_positions) {
                if (position) {
                    portfolio->m_positions[position->getKey()] = position;
                }
            }
        }
        break;
    case RECORD_PORTFOLIO_INCREMENT_FUNDS:
        if (boost::shared_ptr<CPortfolioIncrementFunds> funds =
                boost::dynamic_pointer_cast<CPortfolioIncrementFunds>(increment)) {
            for (const boost::shared_ptr<IData>& record : funds->m_funds) {
                boost::shared_ptr<CAccountFunds> accountFunds = boost::dynamic_pointer_cast<CAccountFunds>(record);
                // The map key comes from the account, so funds without account information cannot
                // be filed and are left out.
                if (accountFunds && accountFunds->m_accountInfo) {
                    portfolio->m_accountFunds[accountFunds->m_accountInfo->getKey()] = accountFunds;
                }
            }
            // Set outside the loop: an increment with an empty m_funds still replaces the totals.
            portfolio->m_dTotalAsset = funds->m_dTotalAsset;
            portfolio->m_dNetAsset = funds->m_dNetAsset;
            portfolio->m_dCash = funds->m_dCash;
        }
        break;
    case RECORD_PORTFOLIO_INCREMENT_RESERVE_STOCK:
        if (boost::shared_ptr<CPortfolioIncreReserveStock> stocks =
                boost::dynamic_pointer_cast<CPortfolioIncreReserveStock>(increment)) {
            for (const boost::shared_ptr<IData>& record : stocks->m_reserveStocks) {
                boost::shared_ptr<CPFCreditSloEnableAmount> amount =
                    boost::dynamic_pointer_cast<CPFCreditSloEnableAmount>(record);
                if (amount) {
                    portfolio->m_reserveStocks[amount->getKey()] = amount;
                }
            }
        }
        break;
    default:
        break;
    }
}

void assign(boost::shared_ptr<CPortfolioIncrement>& increment, const boost::shared_ptr<CPortfolio>& portfolio)
{
    if (!increment || !portfolio) {
        return;
    }
    CPortfolioIncrement& i = *increment;
    const CPortfolio& p = *portfolio;
    i.m_nPortfolioId = p.m_nPortfolioId;
    i.m_strPortfolioKey = p.m_strPortfolioKey;
    i.m_nProductMainId = p.m_nProductMainId;
    i.m_nSerial = p.m_nSerial;
    i.m_nOwnerId = p.m_nOwnerId;
    i.m_nType = p.m_nType;
    i.m_nProductSubId = p.m_nProductSubId;
    i.m_nStatus = p.m_nStatus;
    i.m_strName = p.m_strName;
    i.m_nCreateDate = p.m_nCreateDate;
    i.m_nUpdateDate = p.m_nUpdateDate;
    if (!p.m_strRemark.empty()) {
        i.m_strRemark = p.m_strRemark;
    }
}

// Fills the identifying fields only and leaves m_unComplete as it was. The overloads for positions
// and reserve stocks treat their lists the same way.
void assign(boost::shared_ptr<CPortfolioIncrementUnComplete>& increment,
            const boost::shared_ptr<CPortfolio>& portfolio)
{
    if (increment && portfolio) {
        assignHeader(*increment, *portfolio);
    }
}

void assign(boost::shared_ptr<CPortfolioIncrementPosition>& increment, const boost::shared_ptr<CPortfolio>& portfolio)
{
    if (increment && portfolio) {
        assignHeader(*increment, *portfolio);
    }
}

// Copies the totals too, because setPortfolioIncrement writes them into the receiving portfolio
// whatever m_funds holds.
void assign(boost::shared_ptr<CPortfolioIncrementFunds>& increment, const boost::shared_ptr<CPortfolio>& portfolio)
{
    if (!increment || !portfolio) {
        return;
    }
    assignHeader(*increment, *portfolio);
    increment->m_dTotalAsset = portfolio->m_dTotalAsset;
    increment->m_dNetAsset = portfolio->m_dNetAsset;
    increment->m_dCash = portfolio->m_dCash;
}

void assign(boost::shared_ptr<CPortfolioIncreReserveStock>& increment, const boost::shared_ptr<CPortfolio>& portfolio)
{
    if (increment && portfolio) {
        assignHeader(*increment, *portfolio);
    }
}

// A linear walk that asks each portfolio for its key until one matches. Records of other classes
// are skipped, and an empty pointer means not found.
boost::shared_ptr<CPortfolio> getPortfolioByKey(const std::string& key,
                                                const std::map<std::string, boost::shared_ptr<IData>>& portfolios)
{
    for (const auto& entry : portfolios) {
        boost::shared_ptr<CPortfolio> portfolio = boost::dynamic_pointer_cast<CPortfolio>(entry.second);
        if (portfolio && portfolio->getKey() == key) {
            return portfolio;
        }
    }
    return boost::shared_ptr<CPortfolio>();
}

// If two portfolios share the name, the one with the smaller map key wins, because the map is
// walked in key order.
boost::shared_ptr<CPortfolio> getPortfolioByName(const std::string& name,
                                                 const std::map<std::string, boost::shared_ptr<CPortfolio>>& portfolios)
{
    for (const auto& entry : portfolios) {
        if (entry.second && entry.second->m_strName == name) {
            return entry.second;
        }
    }
    return boost::shared_ptr<CPortfolio>();
}

void conversions(boost::shared_ptr<CPFPositionStatics>& out, const boost::shared_ptr<CPositionStatics>& in)
{
    if (!out || !in) {
        return;
    }
    // Every statistics field one to one; the account pointer is shared.
    static_cast<CPositionStatics&>(*out) = *in;
    // Set after the base-class copy, so that the copy cannot overwrite these fields. With 300 on
    // the road and 500 usable, the total is 800 and the usable volume 500.
    out->m_nPfTotalCanUseVolume = static_cast<int>(in->m_nOnRoadVolume + in->m_nCanUseVolume);
    out->m_nPfCanUseVolume = static_cast<int>(in->m_nCanUseVolume);
    boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    out->m_strTradeDay = dataCenter ? dataCenter->getMaxTradeDay() : std::string();
    out->m_nPfFlag = 0;
}

// A range test on the enum values, so it depends on their order: a type numbered between the two
// ends is included without being named here.
bool isUserBindPortfolioType(const EPortfolioType& type)
{
    return type >= PORTFOLIO_TYPE_ASSET_UNIT && type <= PORTFOLIO_TYPE_CREDIT_T0;
}

// A new type stays out until it is listed; getPortfolioTypeName names the same three types.
bool isDerivePortfolio(const EPortfolioType& type)
{
    return type == PORTFOLIO_TYPE_ASSET_UNIT || type == PORTFOLIO_TYPE_STOCK_T0 || type == PORTFOLIO_TYPE_CREDIT_T0;
}

std::string getPortfolioTypeName(const EPortfolioType& type)
{
    switch (type) {
    case PORTFOLIO_TYPE_ASSET_UNIT:
        return "资产单元";
    case PORTFOLIO_TYPE_STOCK_T0:
        return "股票日内回转";
    case PORTFOLIO_TYPE_CREDIT_T0:
        return "信用日内回转";
    default:
        return "投资组合";
    }
}

// For a whole day the date part is a multiple of 864000 and so ends in three zeros, which leaves
// room for a sequence of 0 to 999. Example: 20180102 is 86400 seconds after the base, so sequence
// 7 gives 864000 + 7 = 864007.
unsigned int genFakeId(const std::string& date, const int& sequence)
{
    if (date.size() != 8) {
        QN_LOG_BF(QN_LOG_ERROR, "unkown key format %1% %2%", date, sequence);
        return 0;
    }
    const uint32_t seconds = static_cast<uint32_t>(utils::dateToSeconds(date));
    // Unsigned 32-bit arithmetic throughout: the id wraps some 13.6 years after the base date.
    return static_cast<uint32_t>(sequence) + 10u * (seconds - fakeIdBase());
}

void genDateIdByFakeId(const unsigned int& fakeId, std::string& date, int& sequence)
{
    // For 864007 the remainder is the sequence 7, and 864 * 100 gives back 86400 seconds, which is
    // 20180102. The factor is 100 because the id counts ten per second. A sequence of 1000 would
    // come back as 0, on the same date.
    sequence = static_cast<int>(fakeId % 1000u);
    const uint32_t seconds = fakeId / 1000u * 100u + fakeIdBase();
    date = std::to_string(utils::secondsToDate(seconds));
}

bool shouldSendCheckResult(const boost::shared_ptr<CCheckResult>& result, const ECheckService& service,
                           const bool& passed)
{
    if (!result) {
        return false;
    }
    // Held from the first look at the state to the last, so that of two failures arriving together
    // just one gets true.
    boost::lock_guard<boost::recursive_mutex> guard(result->m_mutex);
    // A failure is final: later answers, passes included, get false and cannot add a bit to the
    // failed state.
    if (result->m_nState == CCheckResult::kStateFailed) {
        return false;
    }
    if (!passed) {
        result->m_nState = CCheckResult::kStateFailed;
        return true;
    }
    // Each listed service sets its own bit, so answers may come in any order and a repeated pass
    // adds no bit. From 0, risk gives 2, portfolio then makes 3 and compliance 11. Another service
    // sets no bit.
    switch (service) {
    case CHECK_SERVICE_RISK:
        result->m_nState |= 2;
        break;
    case CHECK_SERVICE_PORTFOLIO:
        result->m_nState |= 1;
        break;
    case CHECK_SERVICE_COMPLIANCE:
        result->m_nState |= 8;
        break;
    default:
        break;
    }
    return result->m_nState == CCheckResult::kStateAllPassed;
}

}  // namespace CPortfolioHelper
}  // namespace qnservice
