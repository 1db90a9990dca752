/*
 * Holds one VARNEL_RECORD_DEFINE for each type whose fields the header lists with VARNEL_RECORD or
 * VARNEL_RECORD_DERIVED, so a type added or renamed there changes here too.
 */
#include "records/PortfolioRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CAccountFunds)
VARNEL_RECORD_DEFINE(CPFCreditSloEnableAmount)
VARNEL_RECORD_DEFINE(CPFPositionStatics)
VARNEL_RECORD_DEFINE(CPortfolio)
VARNEL_RECORD_DEFINE(CPortfolioIncrement)
VARNEL_RECORD_DEFINE(CPortfolioIncrementUnComplete)
VARNEL_RECORD_DEFINE(CPortfolioIncrementPosition)
VARNEL_RECORD_DEFINE(CPortfolioIncrementFunds)
VARNEL_RECORD_DEFINE(CPortfolioIncreReserveStock)
VARNEL_RECORD_DEFINE(CProductNetValue)

}  // namespace qnservice
