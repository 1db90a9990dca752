/*
 * Renders holdings as log text in two forms: a labelled line for one detail, and bracketed short
 * texts joined for a list or a map. Both collection overloads pass every holding through the same
 * writer and differ just in how they have it treat foreign futures. Nothing here changes a
 * holding.
 */
#include "calc/CPositionDetailHelper.h"

#include <sstream>

#include "calc/ShortLogTexts.h"
#include "record/AccountKeys.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// "[K|N|...]" of one holding. Futures show side and money; foreign futures, when `foreignAsFutures`, their
// open price in place of the margin; every other holding its usable volume and value.
void writeShortText(std::ostream& os, const CPositionDetail& position, bool foreignAsFutures)
{
    const std::string& market = position.m_strExchangeID;
    os << "[" << utils::kpStockKey(market, position.m_strInstrumentID) << "|" << position.m_nVolume;
    // Tested first, so the flag has no effect on these markets: list and map texts show their
    // margin alike.
    if (isFutureMarket(market)) {
        os << "|" << position.m_nDirection << "|" << position.m_nHedgeFlag << "|"
           << utils::formatDoubleNumber(position.m_dInstrumentValue, 2) << "|"
           << utils::formatDoubleNumber(position.m_dMargin, 2);
    } else if (foreignAsFutures && isForeignFuture(market)) {
        os << "|" << position.m_nDirection << "|" << position.m_nHedgeFlag << "|"
           << utils::formatDoubleNumber(position.m_dInstrumentValue, 2) << "|"
           << utils::formatDoubleNumber(position.m_dOpenPrice, 2);
    } else {
        os << "|" << position.m_nCanUseVolume << "|" << utils::formatDoubleNumber(position.m_dInstrumentValue, 2);
    }
    os << "]";
}

}  // namespace

std::string CPositionDetailHelper::getLogString(boost::shared_ptr<CPositionDetail> position)
{
    // The account is printed first, so a detail without one gives an empty string, just as a null
    // pointer does.
    if (!position || !position->m_accountInfo) {
        return std::string();
    }
    return qnlog::bformat(
        "[ account: %1%, m_strExchangeID: %2%, m_strProductID: %3%, m_strInstrumentID: %4%, m_nDirection: %5%, "
        "m_nHedgeFlag: %6%, m_nVolume: %7%, m_dInstrumentValue: %8%, m_dMargin: %9%, m_bIsToday: %10%, "
        "m_strComTradeID: %11% ]",
        accountDisplay(position->m_accountInfo), position->m_strExchangeID, position->m_strProductID,
        position->m_strInstrumentID, position->m_nDirection, position->m_nHedgeFlag, position->m_nVolume,
        position->m_dInstrumentValue, position->m_dMargin, logtext::trueFalse(position->m_bIsToday),
        position->m_strComTradeID);
}

std::string CPositionDetailHelper::getLogString(const std::list<boost::shared_ptr<CPositionDetail> >& positions)
{
    return logtext::joinShortTexts(positions, [](std::ostream& os, const CPositionDetail& p) {
        writeShortText(os, p, true);
    });
}

// Foreign futures fall to the general form here: where the list overload writes volume, direction,
// hedge flag, value and open price, this one writes volume, usable volume and value. Text from the
// two overloads therefore cannot be read with one field order.
std::string CPositionDetailHelper::getLogString(
    const std::map<std::string, boost::shared_ptr<CPositionDetail> >& positions)
{
    return logtext::joinShortTexts(positions, [](std::ostream& os, const CPositionDetail& p) {
        writeShortText(os, p, false);
    });
}

}  // namespace qnservice
