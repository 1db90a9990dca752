/*
 * Reads futures-option codes by position and letter, and keeps a small margin table per account.
 * The code functions share no state: the index table is tried first, then either the characters of
 * the code or the data center's instrument decide. The option-info calls chain underlying, call
 * flag and strike, in which the flag chooses the letter the strike is searched after. The margin
 * table belongs to the single instance, and its mutex is held for the whole of each lookup or
 * store.
 */
#include "calc/CFtOptionDataHelper.h"

#include <cctype>

#include "record/VersionConversions.h"
#include "records/MarketRecords.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

// The call and put letters are searched from here on, past the product letters.
const std::string::size_type kLetterSearchStart = 2;

// The prefix must be exactly two characters long, because the lookup compares it with the first
// two characters of the code.
struct CIndexOption {
    const char* prefix;
    const char* underlying;
};

// CFFEX index options are written on an index, not on a futures contract.
const CIndexOption kIndexOptions[] = {
    {"IO", "000300"},
    {"HO", "000016"},
    {"MO", "000852"},
};

// Writes the output only on a match, so callers can start with an empty string and return it as
// "no underlying". The comparison is case-sensitive, and an empty or one-character code matches
// nothing.
bool indexUnderlying(const std::string& code, std::string& underlying)
{
    for (const CIndexOption& option : kIndexOptions) {
        if (code.compare(0, 2, option.prefix) == 0) {
            underlying = option.underlying;
            return true;
        }
    }
    return false;
}

// An absent data center gives the same empty pointer as an instrument it does not find, so callers
// handle both in one branch.
boost::shared_ptr<CInstrumentDetail> dataCenterInstrument(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    return dataCenter ? dataCenter->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

}  // namespace

// ---- Codes -------------------------------------------------------------------------------------------------

bool CFtOptionDataHelper::isCallOption(const std::string& code)
{
    // Only the presence of the letter is tested: "cu2109C70000" gives true, while "cu2109P70000"
    // and a plain "cu2109" both give false. False therefore does not prove a put.
    return code.find('C', kLetterSearchStart) != std::string::npos;
}

bool CFtOptionDataHelper::isFtOptionInstrument(const std::string& code)
{
    return !code.empty() && ::isFutureOptionInstrument(code);
}

bool CFtOptionDataHelper::isFtOptionInstrument(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    return instrument && isFutureOptionCode(instrument);
}

bool CFtOptionDataHelper::isFtOptionInstrument(const std::string& market, const std::string& code)
{
    if (market.empty() || code.empty()) {
        return false;
    }
    // The data center is asked only after both texts are known to be filled.
    return isFtOptionInstrument(market, code, dataCenterInstrument(market, code));
}

bool CFtOptionDataHelper::isFtOptionInstrument(const std::string& market, const std::string& code,
                                               const boost::shared_ptr<CInstrumentDetail>& listed)
{
    if (market.empty() || code.empty()) {
        return false;
    }
    // A listed instrument decides alone, even when the form of the code would say otherwise.
    return listed ? isFutureOptionCode(listed) : ::isFutureOptionInstrument(code);
}

std::string CFtOptionDataHelper::getFtObjInstrumentFromOption(const std::string& code)
{
    std::string underlying;
    if (code.empty() || indexUnderlying(code, underlying)) {
        return underlying;
    }
    // Product letters and a three- or four-digit month: "SR109C5800" -> "SR109", "cu2109C70000" -> "cu2109".
    if (code.size() < 6) {
        return code;
    }
    // Index 5 is 'C' in "SR109C5800", so five characters are kept; it is '9' in "cu2109C70000", so
    // six are. The cast is needed because isdigit is undefined for negative char values.
    return code.substr(0, std::isdigit(static_cast<unsigned char>(code[5])) ? 6 : 5);
}

std::string CFtOptionDataHelper::getFtObjInstrumentFromOption(const std::string& market, const std::string& code)
{
    std::string underlying;
    if (market.empty() || code.empty() || indexUnderlying(code, underlying)) {
        return underlying;
    }
    const boost::shared_ptr<CInstrumentDetail> instrument = dataCenterInstrument(market, code);
    return instrument ? instrument->UnderlyingCode : std::string();
}

int CFtOptionDataHelper::getFtOptionExecPrice(const std::string& code, bool call)
{
    if (code == "000300" || code == "000016") {
        return 0;
    }
    // The caller's flag selects the letter, so a put asked as a call finds no 'C' and ends with 0.
    const std::string::size_type letter = code.find(call ? 'C' : 'P', kLetterSearchStart);
    if (letter == std::string::npos) {
        return 0;
    }
    // "m2109-C-3000" has a dash between the letter and the strike, "cu2109C70000" none.
    const std::string::size_type start = letter + (code.find('-', letter) != std::string::npos ? 2 : 1);
    // Nothing follows the letter: "cu2109C" has the letter at 6, so start is 7, equal to the size.
    if (start >= code.size()) {
        return 0;
    }
    return leadingNumber(code.substr(start));
}

void CFtOptionDataHelper::getOptionInfo(const std::string& code, std::string& underlying, double& strike,
                                        bool& call)
{
    // The underlying is written before the code is read again, so the two arguments must not be
    // the same string.
    underlying = getFtObjInstrumentFromOption(code);
    call = isCallOption(code);
    // Needs the call flag set just above: "SR405P6000" gives false, so 'P' at index 5 is found and
    // 6000 is read.
    strike = getFtOptionExecPrice(code, call);
}

void CFtOptionDataHelper::getOptionInfo(std::string market, const std::string& code, std::string& underlying,
                                        double& strike, bool& call)
{
    underlying = getFtObjInstrumentFromOption(market, code);
    call = isCallOption(code);
    strike = getFtOptionExecPrice(code, call);
}

// ---- Margin cache ------------------------------------------------------------------------------------------

boost::shared_ptr<CFtOptionDataHelper> CFtOptionDataHelper::instance()
{
    // The static local is built once even when threads race for the first call. The private
    // constructor is why it uses new here instead of make_shared.
    static const boost::shared_ptr<CFtOptionDataHelper> helper(new CFtOptionDataHelper());
    return helper;
}

double CFtOptionDataHelper::getFtOptionMargin(const std::string& accountKey, const std::string& /*exchangeId*/,
                                              const std::string& instrumentId)
{
    boost::recursive_mutex::scoped_lock lock(m_mutex);
    // Uses find rather than operator[], so asking for an unknown account or option adds no entry
    // to the table.
    const auto account = m_margins.find(accountKey);
    if (account == m_margins.end()) {
        return 0.0;
    }
    const auto option = account->second.find(instrumentId);
    return option == account->second.end() ? 0.0 : option->second;
}

bool CFtOptionDataHelper::setFtOptionMargin(const std::string& accountKey, const std::string& /*exchangeId*/,
                                            const std::string& instrumentId, const double& margin)
{
    boost::recursive_mutex::scoped_lock lock(m_mutex);
    // Creates the account's inner map and the option's entry when either is absent, otherwise
    // overwrites the old figure.
    m_margins[accountKey][instrumentId] = margin;
    return true;
}

}  // namespace qnservice
