#pragma once
// The one-line text in which an order setting travels between the client's modules, and the flag of it that
// asks for the system's single-order maximum.
//
// The text is 58 positional tokens joined by "+", without quoting or escaping (a "+" inside one of the two
// text fields therefore shifts every later position when read back). Older writers sent fewer tokens; a
// reader takes what is there and leaves the rest at the setting's defaults. Stateless; nothing throws.
//
// It is a transport form, not a display text: numbers in the "C" form, each double with its position's fixed
// decimals (2 to 4: a finer value comes back rounded, 0.123456 as 0.1235), and an unset double (DBL_MAX)
// written out in full, a 309-digit number with its decimals, which reads back as DBL_MAX. A default setting
// gives 1765 bytes, 1570 of them its five unset doubles (positions 11, 12, 23, 44 and 45).

#include <string>

#include "records/OrderSettingRecords.h"

namespace qnservice {

class COrderSettingHelper {
public:
    // The setting's 58 tokens. Positions 54, 55 and 58 come from its parameter document: the double
    // "dSingleOrderMoneyMin", the double "trade_style" (0 when absent) and the algorithm parameter of field
    // fk_2029 (empty when there is none or it does not read).
    static std::string orderSettingToString(const COrderSetting& setting);

    // A default setting filled from the text, token by token. An empty number token keeps the default; a damaged
    // one is read as far as it is a number, in the "C" form, so "abc" gives 0 (not the default, -1 for a price
    // type) and "12abc" 12, with no line. No read fails: nothing tells a damaged token from a 0. The four
    // switches (33, 35, 46, 50) are false unless present and not 0; value G (34) and value H (36) read as
    // DBL_MAX and the price-range bound (51) as 0 when their switch is off; flag 41 is always set. Tokens 54, 55
    // and 58 go into the parameter document only when present; orderSettingToString always writes 54
    // and 55 (0 when absent), so a setting read back from its own text gains "dSingleOrderMoneyMin" 0 and
    // "trade_style" 0 in m_params. Tokens past 58 are ignored.
    static COrderSetting stringToOrderSetting(const std::string& text);

    // Bit 0 of the single-order options word (position 57); the setter leaves the other bits.
    static void setUseSysSingleOrderMax(COrderSetting& setting, bool use);
    // Whether bit 0 of the single-order options word is set: the system's single-order maximum applies.
    static bool isUseSysSingleOrderMax(const COrderSetting& setting);
};

}  // namespace qnservice
