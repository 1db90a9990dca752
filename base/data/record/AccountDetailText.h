#pragma once
// Log texts of account details, the HKD-to-CNY rate of Shanghai and Shenzhen connect accounts, and a change logger that
// writes a line only when the available money of an account moved noticeably.
//
// Static functions; none keeps state. Records are read as the caller holds them.

#include <string>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"

namespace qnservice {

class CAccountDetail;
class CAccountInfo;

// An amount for log lines: "inf" for ±infinity, "nan" for NaN, "invalid" for exactly DBL_MAX, else two decimals.
std::string formatDoubleText(double value);

class CAccountDetailHelper {
public:
    CAccountDetailHelper() = delete;

    // The long text with field names, amounts by formatDoubleText (an unset DBL_MAX "invalid"); empty without a
    // record or an account.
    static std::string getLogString(boost::shared_ptr<CAccountDetail> detail);
    // The short text by broker type; empty without a record or an account, and for a credit account whose
    // record is not a credit detail. Broker type 6 writes usedmargin (m_dUsedMargin, not m_dRealUsedMargin),
    // enablemargin (m_dEnableMargin), realhold (m_dRealHold), marketvalue (m_dInstrumentValue). Amounts with two
    // decimals, not by formatDoubleText: an unset DBL_MAX
    // (m_dAssureAsset, m_dBalance until reported) prints as its 309 digits and ".00", not "invalid". Neither text
    // names a currency: a detail carries none, so a USD account's amounts read as plain numbers.
    static std::string getLogStringFMT(boost::shared_ptr<CAccountDetail> detail);

    // HKD to CNY for one side of a connect account (broker type 7 Shanghai or 11 Shenzhen connect), read from the
    // exchange-rate centre (TraderCenter::getExchangeRateCenter, the pair "HKD", "CNY" of the account; without a
    // centre, the data center's record of the account key): the buy rate for offset '0', else the sell rate, times
    // one plus its adjustment when adjusted. Broker type 12 gives 1.0 silently;
    // anything else, or no rate record (a record whose rate of that side is unset, DBL_MAX, included), logs an
    // ERROR and gives 1.0.
    static double getAccountRate(boost::shared_ptr<CAccountInfo> account, EOffset_Flag_Type offsetFlag,
                                 bool adjusted);
    // The mean of the two rates of the first rate record pushed into the account's store (not the exchange-rate
    // centre's, which getAccountRate reads: a rate filed in only one of the two is found by one call only); 1.0 as
    // above otherwise, also when that record's buy or sell rate is unset (DBL_MAX).
    static double getAccountMidRate(boost::shared_ptr<CAccountInfo> account);

    // An INFO line with the old and new long texts, when the available money moved enough.
    static void testLogAccountDetail(const std::string& tag, const boost::shared_ptr<CAccountDetail>& oldDetail,
                                     const boost::shared_ptr<CAccountDetail>& newDetail);
    // An INFO line with the new short text, written straight to the standard logger (never queued).
    static void testLogAccountDetailFMT(const std::string& tag, const boost::shared_ptr<CAccountDetail>& oldDetail,
                                        const boost::shared_ptr<CAccountDetail>& newDetail);

protected:
    // The available money appeared, vanished, or moved by about half of the old amount or more.
    static bool shouldLog(const boost::shared_ptr<CAccountDetail>& oldDetail,
                          const boost::shared_ptr<CAccountDetail>& newDetail);
};

}  // namespace qnservice
