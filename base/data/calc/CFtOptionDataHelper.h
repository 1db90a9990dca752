#pragma once
// Futures-option instruments: whether a code is a futures option, call or put, its strike and its underlying,
// from the code itself or from the data center's instrument list; and the process-wide cache of the last
// exchange margin of one contract per account and option.
//
// The code functions are static and stateless. The cache lives in the one instance, guarded by its recursive
// mutex: each read and each write is atomic on its own, a read followed by a write is not.

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "record/TradeEnums.h"

namespace qnservice {

class CAccountInfo;
class CInstrumentDetail;
class COrderInfo;

class CFtOptionDataHelper {
public:
    // ---- Codes -----------------------------------------------------------------------------------------------
    // A 'C' at or after the third character; the product letters of codes such as "CF109P15000" are skipped.
    static bool isCallOption(const std::string& code);
    // By the form of the code (utils::isFutureOptionInstrument of utils/MarketPredicates.h: product letters, 3 or 4
    // digits, C or P with or without "-" around it, the strike digits); false for an empty code.
    static bool isFtOptionInstrument(const std::string& code);
    // By the instrument; false for an empty pointer.
    static bool isFtOptionInstrument(const boost::shared_ptr<CInstrumentDetail>& instrument);
    // By the data center's instrument, or by the form of the code when the data center does not know it; false
    // when either text is empty.
    static bool isFtOptionInstrument(const std::string& market, const std::string& code);
    // The same when the caller has already asked the data center: `listed` is its instrument of (market, code),
    // empty when it has none.
    static bool isFtOptionInstrument(const std::string& market, const std::string& code,
                                     const boost::shared_ptr<CInstrumentDetail>& listed);
    // The underlying: the index of the CFFEX index options ("IO", "HO", "MO"), else the code's first six
    // characters when the sixth is a digit ("cu2405"), else its first five ("SR405", "m2405"); a code shorter
    // than six is its own underlying; empty for an empty code. The code is not checked to be an option:
    // "SR409X100" gives "SR409".
    static std::string getFtObjInstrumentFromOption(const std::string& code);
    // The underlying: for a code beginning "IO", "HO" or "MO" the index as above, from the code alone (an unlisted
    // MO code gives "000852"); for any other the data center's instrument's UnderlyingCode, empty when the data
    // center does not list the code. Empty for an empty market or code.
    static std::string getFtObjInstrumentFromOption(const std::string& market, const std::string& code);
    // The strike written in the code after the call ('C') or put ('P') letter (searched from the third
    // character), as atoi reads it; 0 without it. When a '-' follows the letter anywhere in the code, the one
    // character after the letter (the dash) is skipped: "m2409-C-3200" gives 3200, "cu2409C70000" 70000.
    static int getFtOptionExecPrice(const std::string& code, bool call);
    // The underlying (getFtObjInstrumentFromOption), the call flag (isCallOption) and the strike written in the
    // code; the market form takes the underlying as the market form of getFtObjInstrumentFromOption. All three
    // outputs are always written. Code forms read: SHFE "cu2405C70000", CZCE "SR405C6000" (three-digit month;
    // gives "SR405", 6000), DCE "m2405-C-3000" (gives "m2405", 3000), CFFEX "IO2405-C-3500" (gives the index
    // "000300", 3500).
    static void getOptionInfo(const std::string& code, std::string& underlying, double& strike, bool& call);
    static void getOptionInfo(std::string market, const std::string& code, std::string& underlying,
                              double& strike, bool& call);

    // ---- Offset-flag proposals for futures orders -----------------------------------------------------------
    // The offset flag the order should carry, weighing the close-today fee against the close fee and the
    // volumes the account's calculator allows. -1 without the order, its account info, or an account the data
    // center knows. An answer of no limit (INT64_MAX, DBL_MAX from the store) or beyond the int range counts as no
    // volume, so it never covers the order: INFO once per account and operation "CFtOptionDataHelper::
    // getBetterOffSetFlag : account <id> answers operation <n> of [<market>.<code>] with ... (no limit, ...".
    static EOffset_Flag_Type getBetterOffSetFlag(boost::shared_ptr<COrderInfo>& order);
    // The same for a new order of these values with hedge flag '1'.
    static EOffset_Flag_Type getBetterOffSetFlag(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                   const std::string& code, const int& volume, const EOffset_Flag_Type& offsetFlag,
                                   const EEntrustBS& direction);
    // 1 when closing today costs more than an ordinary close, -1 when less, 0 when equal or without rates.
    static int isInstrumentTodayCloseHigher(boost::shared_ptr<COrderInfo>& order);
    // CFFEX, DCE and CZCE: closing there proposes only the plain close flag.
    static bool isCloseTodayFeeFirstMarket(const std::string& market);

    // The steps of getBetterOffSetFlag, each asking the volume questions (how much can be done; the answer is
    // compared with the order's m_nVolume) and answering the order's own flag when none covers it (-1 for an
    // empty order):
    // open '0' first, then close '1' (CFFEX, DCE, CZCE: the group close only), then close today '3'.
    static EOffset_Flag_Type getBetterOffSetFlagOpenFirst(boost::shared_ptr<COrderInfo>& order);
    // Close '1' first (CFFEX, DCE, CZCE: the group close), then close today '3' elsewhere, then open '0'.
    static EOffset_Flag_Type getBetterOffSetFlagCloseFirst(boost::shared_ptr<COrderInfo>& order);
    // Close yesterday '4' when the plain close covers the volume, else as getBetterOffSetFlagOpenFirst.
    static EOffset_Flag_Type getBetterOffSetFlagWithHigherCloseTodaySH(boost::shared_ptr<COrderInfo>& order);
    // Close today '3' when today's close covers the volume, else as getBetterOffSetFlagCloseFirst.
    static EOffset_Flag_Type getBetterOffSetFlagWithHigherCloseYesterdaySH(boost::shared_ptr<COrderInfo>& order);
    // Close '1' when no today's volume is held and the close covers the volume, else as
    // getBetterOffSetFlagOpenFirst (an INFO line with the volumes asked).
    static EOffset_Flag_Type getBetterOffSetFlagWithHigherCloseToday(boost::shared_ptr<COrderInfo>& order);
    // Close '1' when today's holding covers the volume, else as getBetterOffSetFlagCloseFirst (an INFO line).
    static EOffset_Flag_Type getBetterOffSetFlagWithHigherCloseYesterday(boost::shared_ptr<COrderInfo>& order);

    // ---- Margin cache ----------------------------------------------------------------------------------------
    // The process-wide instance that holds the cache; never empty.
    static boost::shared_ptr<CFtOptionDataHelper> instance();

    // Margin of one contract last stored for the account and option; 0 when none was. The exchange id is not
    // part of the key. CInstrumentFeeHelper::calcExchFtOptionMargin of a position stores its figure here and
    // reads the old one only to log a change: no call answers a margin from this cache.
    double getFtOptionMargin(const std::string& accountKey, const std::string& exchangeId,
                             const std::string& instrumentId);
    // Stores (or replaces) the margin of one contract; always true.
    bool setFtOptionMargin(const std::string& accountKey, const std::string& exchangeId,
                           const std::string& instrumentId, const double& margin);

    CFtOptionDataHelper(const CFtOptionDataHelper&) = delete;
    CFtOptionDataHelper& operator=(const CFtOptionDataHelper&) = delete;

private:
    CFtOptionDataHelper() = default;

    boost::recursive_mutex m_mutex;
    std::map<std::string, std::map<std::string, double>> m_margins;
};

}  // namespace qnservice
