#pragma once
// Display texts of condition operators and exchange statuses.

#include <string>

#include "command/CommandConditionEnums.h"

namespace qnservice {

class CCmdCondEnumsDataHelper {
public:
    // "==", ">", "&&" ...; "invalid" for 0 and "unknown" for an id outside the operators.
    static std::string commandConditionOpToString(ECommandConditionOperator op);
    // The name of an exchange status: three names of the condition screen, the type manager's name for the rest
    // (TypeManager::getEnumItemName: a code it has no name for comes back as its value in decimal, 'Z' as "90").
    // Not the record helpers' status name, which asks for another trader-type mask.
    static std::string exchangeStatusToString(EExchangeStatus status);

    // The operator symbol as a constant text.
    static const char* operatorSymbol(int op);
};

}  // namespace qnservice
