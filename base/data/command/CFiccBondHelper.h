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
    // volume above 0. Only the strict refusal of a negotiated deal (1134 to 1137) on Shanghai, which takes
    // negotiated declarations instead, writes a reason to `error`; a volume of 0 or less and any other
    // operation (1154 to 1162 too) answer false with `error` untouched. It computes no amount or price.
    static bool isValid(const CCodeOrderParam& param, std::string& error, bool strict);
};

}  // namespace qnservice
