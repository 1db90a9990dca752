#pragma once
// FICC bond business: the identifiers of bond quotes and cash-transaction parameters, which brokers fill under
// one of several names, and the validation of FICC bond order parameters. Stateless.

#include <string>

#include "records/BondRecords.h"
#include "records/CommandRecords.h"

namespace qnservice {

class CFiccBondHelper {
public:
    // Copies the identifier that is set into the empty ones (the declaration number wins over the quote id,
    // the quote id over the reference id); all empty changes nothing.
    static void fixQuoteInfo(CBondDeclareQuoteInfo& quote);
    // Makes both identifiers equal to the one that is set (the declaration number first).
    static void fixExtraParam(CTransactionInCashExtraParam& param);

    // Whether the order parameter may be sent: a FICC bond operation with a positive volume. On failure the
    // reason, when there is one, goes to `error`; `strict` refuses the negotiated deals Shanghai takes as
    // negotiated declarations instead.
    static bool isValid(const CCodeOrderParam& param, std::string& error, bool strict);
};

}  // namespace qnservice
