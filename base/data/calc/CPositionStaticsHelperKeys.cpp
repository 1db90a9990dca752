/*
 * Composes and looks up keys of position statistics, settles which securities account a holding
 * belongs to, and turns statistics into log text. A lookup in a store starts in getPosition, which
 * tries the record under securities account 0 and then the one under the hash from
 * getDefaultSeucAccount; getSecuAccount falls back on the same default when its caller passes 0.
 * That default is read from the store the data center holds for the account, not from the store
 * handed to getPosition, so the fallback depends on the account being registered there.
 */
#include "calc/CPositionStaticsHelper.h"

#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "account/CAccountData.h"
#include "calc/DataListAs.h"
#include "calc/ShortLogTexts.h"
#include "record/AccountKeys.h"
#include "records/SecuAccountRecords.h"
#include "tessor/KeySplitter.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// getDefaultSeucAccount answers 0 for an account of any other broker type.
constexpr int kStockBrokerType = 2;

// Picks the long log form by the account's broker type, whereas writeShortText picks its form by
// the statistic's market.
bool isFuturesLogAccount(int brokerType)
{
    return brokerType == 1 || brokerType == 5 || brokerType == 1001;
}

// A stored record's number and the account's own number are both hashed here with the same third
// argument, so equal numbers in one market give the same key part whichever source supplied them.
long long secuHash(const std::string& market, const std::string& secuAccount)
{
    return static_cast<long long>(CSecuAccount::genHashKey(market, secuAccount, 0));
}

// The shareholder account number the account itself carries for the market; empty for other markets.
const std::string& ownSecuAccount(const CAccountInfo& account, const std::string& market)
{
    // Static because a reference is returned: an ordinary local string would be gone before the
    // caller reads it.
    static const std::string none;
    if (market == "SH") return account.m_strShAccount;
    if (market == "SZ") return account.m_strSzAccount;
    // Both markets read the same number, but the hash is still taken with the market asked for.
    if (market == "NEEQ" || market == "BJ") return account.m_strNeeqAccount;
    return none;
}

// After the volume, usable and frozen figures the layout splits by market: futures go on with the
// direction, other markets put the on-road volume before it. A reader of the log needs the market
// to interpret the fourth figure.
void writeShortText(std::ostream& os, const CPositionStatics& statics)
{
    const std::string& market = statics.m_strExchangeID;
    os << "[" << utils::kpStockKey(market, statics.m_strInstrumentID) << "|" << statics.m_nVolume << "|"
       << statics.m_nCanUseVolume << "|" << statics.m_nFrozenVolume << "|";
    if (isFutureMarket(market)) {
        os << statics.m_nDirection << "|" << statics.m_nHedgeFlag << "|" << utils::formatDoubleNumber(statics.m_dMargin, 2)
           << "|" << utils::formatDoubleNumber(statics.m_dRealHoldMargin, 2) << "|"
           << logtext::trueFalse(statics.m_bIsToday);
    } else {
        os << statics.m_nOnRoadVolume << "|" << statics.m_nDirection << "|" << statics.m_nHedgeFlag;
    }
    os << "]";
}

}  // namespace

std::string CPositionStaticsHelper::genKey(boost::shared_ptr<CAccountInfo> account, const std::string& market,
                                           const std::string& code, int direction, int hedgeFlag, bool keyFlag)
{
    std::ostringstream os;
    // The flag is one digit, so the last character is always the flag and the digits before it the
    // hedge flag: 49 with false ends in "490".
    os << genAccountKey(account) << KEY_SPLITTER << market << KEY_SPLITTER << code << KEY_SPLITTER << direction
       << KEY_SPLITTER << hedgeFlag << (keyFlag ? 1 : 0);
    return os.str();
}

boost::shared_ptr<CPositionStatics> CPositionStaticsHelper::getPosition(
    const boost::shared_ptr<CAccountData>& store, const std::string& market, const std::string& code,
    const EEntrustBS& direction, const EHedge_Flag_Type& hedgeFlag, bool keyFlag, const std::string& keyText,
    const ESideFlag& sideFlag)
{
    if (!store) {
        return boost::shared_ptr<CPositionStatics>();
    }
    const boost::shared_ptr<CAccountInfo> account = store->getAccountInfo();
    std::ostringstream os;
    if (account) {
        account->toStream(os);
    }
    // The order must match the key the store files statistics under, or nothing is found. The
    // casts write the enums as numbers, so side flag '0' becomes 48. An empty keyText still leaves
    // its splitter, which keeps the later parts in place.
    os << KEY_SPLITTER << market << KEY_SPLITTER << code << KEY_SPLITTER << static_cast<int>(direction)
       << KEY_SPLITTER << static_cast<int>(hedgeFlag) << KEY_SPLITTER << (keyFlag ? 1 : 0) << KEY_SPLITTER
       << keyText << KEY_SPLITTER << static_cast<int>(sideFlag) << KEY_SPLITTER;
    const std::string prefix = os.str();
    boost::shared_ptr<IData> found = store->getData(RECORD_POSITION_STATICS, prefix + "0");
    if (!found) {
        // When the default is 0 too, this repeats the key that just missed and the result stays
        // empty.
        found = store->getData(RECORD_POSITION_STATICS,
                               prefix + std::to_string(getDefaultSeucAccount(account, market)));
    }
    // An empty result, or a record of another type, comes out as an empty pointer.
    return boost::dynamic_pointer_cast<CPositionStatics>(found);
}

long long CPositionStaticsHelper::getDefaultSeucAccount(const boost::shared_ptr<CAccountInfo>& account,
                                                        const std::string& market)
{
    if (!account) {
        return 0;
    }
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CAccountData> store =
        dataCenter ? dataCenter->getAccount(genAccountKey(account)) : boost::shared_ptr<CAccountData>();
    // Without a store in the data center the answer is 0 even if the account carries its own
    // number for the market.
    if (!store || account->m_nBrokerType != kStockBrokerType) {
        return 0;
    }
    std::vector<boost::shared_ptr<CSecuAccount> > secuAccounts;
    getDataListAs(store, RECORD_SECU_ACCOUNT, secuAccounts);
    for (const boost::shared_ptr<CSecuAccount>& secu : secuAccounts) {
        // The flag is compared with the character '1', not the number 1. The first matching record
        // wins, so the list's order decides between several.
        if (secu && secu->m_nMainFlag == '1' && secu->m_strExchangeID == market) {
            return secuHash(market, secu->m_strSecuAccount);
        }
    }
    const std::string& own = ownSecuAccount(*account, market);
    // An empty number gives 0 instead of the hash of an empty text, so it reads as no securities
    // account.
    return own.empty() ? 0 : secuHash(market, own);
}

long long CPositionStaticsHelper::getSecuAccount(const boost::shared_ptr<CAccountInfo>& account,
                                                 const std::string& market, long long secuAccount)
{
    // 0 stands for "not set"; any other value is returned unchecked, even without an account.
    if (secuAccount != 0) {
        return secuAccount;
    }
    return account ? getDefaultSeucAccount(account, market) : 0;
}

std::string CPositionStaticsHelper::getLogString(boost::shared_ptr<CPositionStatics> statics)
{
    if (!statics || !statics->m_accountInfo) {
        return std::string();
    }
    const CPositionStatics& s = *statics;
    const std::string header = fmt::format("acc:{0}, market:{1}, code:{2}", accountDisplay(s.m_accountInfo),
                                           s.m_strExchangeID, s.m_strInstrumentID);
    if (isFuturesLogAccount(s.m_accountInfo->m_nBrokerType)) {
        return fmt::format("[ {0}, pid:{1}, dir:{2}, hedge:{3}, pos:{4}, mv:{5:#.2f}, margin:{6:#.2f}, "
                           "real-margin:{7:#.2f}, frozen:{8}, today:{9}, secu:{10}, tlong:{11}, tshort:{12} ]",
                           header, s.m_strProductID, s.m_nDirection, s.m_nHedgeFlag, s.m_nVolume, s.m_dMarketValue,
                           s.m_dMargin, s.m_dRealHoldMargin, s.m_nFrozenVolume, s.m_bIsToday, s.m_nSecuAccount,
                           s.m_nTodayLongVolume, s.m_nTodayShortVolume);
    }
    return fmt::format("[ {0}, pos:{1}, yes:{2}, canUse:{3}, road:{4}, mv:{5}, frozen:{6}, today:{7}, secu:{8}, "
                       "scost:{9:.2f} ]",
                       header, s.m_nVolume, s.m_nYesterdayVolume, s.m_nCanUseVolume, s.m_nOnRoadVolume,
                       s.m_dMarketValue, s.m_nFrozenVolume, s.m_bIsToday, s.m_nSecuAccount, s.m_dStockCost);
}

std::string CPositionStaticsHelper::getLogString(const std::list<boost::shared_ptr<CPositionStatics> >& statics)
{
    return logtext::joinShortTexts(statics, writeShortText);
}

std::string CPositionStaticsHelper::getLogString(
    const std::map<std::string, boost::shared_ptr<CPositionStatics> >& statics)
{
    return logtext::joinShortTexts(statics, writeShortText);
}

}  // namespace qnservice
