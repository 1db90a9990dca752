/*
 * Builds the one-line log text of an instrument, with prices and share counts formatted before
 * they reach the frame and the remaining fields passed as they are.
 */
#include "calc/CInstrumentDetailHelper.h"

#include "calc/ShortLogTexts.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

std::string CInstrumentDetailHelper::getLogString(boost::shared_ptr<CInstrumentDetail> instrument)
{
    if (!instrument) {
        return "[]";
    }
    const CInstrumentDetail& i = *instrument;
    // Nineteen placeholders match nineteen arguments by position, so a new field is simplest to
    // add at the end. Formatting the doubles first keeps large share counts out of exponent
    // notation, which a plain stream would use: 2350000 shows as "2350000.00", not "2.35e+06".
    return qnlog::bformat(
        "[ ExchangeID=%1%, ProductID=%2%, InstrumentID=%3%, InstrumentName=%4%, VolumeMultiple=%5%, "
        "PriceTick=%6%, PreClose=%7%, UpStopPrice=%8%, DownStopPrice=%9%, IsRecent=%10%, FloatVolumn=%11%, "
        "TotalVolumn=%12%, ExpireDate=%13%, DayCountFromIPO=%14%, OpenDate=%15%, SuspendedType=%16%, "
        "MainContract=%17%, PositionMainContract=%18%, GgUnderlyCode=%19%]",
        i.ExchangeID, i.ProductID, i.InstrumentID, i.InstrumentName, i.VolumeMultiple,
        utils::formatDoubleNumber(i.PriceTick, 2), utils::formatDoubleNumber(i.PreClose, 2),
        utils::formatDoubleNumber(i.UpStopPrice, 2), utils::formatDoubleNumber(i.DownStopPrice, 2),
        logtext::trueFalse(i.IsRecent), utils::formatDoubleNumber(i.FloatVolumn, 2),
        utils::formatDoubleNumber(i.TotalVolumn, 2), i.ExpireDate, i.DayCountFromIPO, i.OpenDate, i.SuspendedType,
        i.MainContract, i.PositionMainContract, i.GgUnderlyCode);
}

}  // namespace qnservice
