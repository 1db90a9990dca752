#pragma once
// FICC bond business: the identifiers of bond quotes and cash-transaction parameters, which brokers fill under
// one of several names, and the validation of FICC bond order parameters. Stateless; no call computes a figure.

#include <string>

#include "records/BondRecords.h"
#include "records/CommandRecords.h"

namespace qnservice {

class CFiccBondHelper {
public:
    // Fills the identifiers from the first one set, in the order declaration number, quote id, reference id: a
    // declaration number always goes into the reference id and into an empty quote id; otherwise the one set
    // goes into both others. All empty changes nothing.
    static void fixQuoteInfo(CBondDeclareQuoteInfo& quote);
    // Makes both identifiers equal to the one that is set (the declaration number first).
    static void fixExtraParam(CTransactionInCashExtraParam& param);

    // Whether the order parameter may be sent: a FICC bond operation (1126 to 1153, 1163 to 1172) with a
    // volume above 0. The tests, in order: an operation outside those ranges (1154 to 1162 too) answers false,
    // `error` untouched; with `strict`, a negotiated deal (1134 to 1137) on Shanghai ("SH", "SHFI"), which takes
    // negotiated declarations instead, answers false with "协商成交: 上海请使用协商申报买入/卖出" in `error`,
    // whatever its volume; then a volume of 0 or less answers false, `error` untouched. It computes no amount
    // or price.
    static bool isValid(const CCodeOrderParam& param, std::string& error, bool strict);
};

}  // namespace qnservice
