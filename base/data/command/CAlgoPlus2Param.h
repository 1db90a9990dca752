#pragma once
// The settings of one order algorithm of an order setting: a period, an offset and a flag word (bit 0: use
// the moving average). They travel as a short text in extension field fk_2029 of the order setting's
// parameter document, COrderSetting::m_params (fillBson(setting.m_params)), e.g. "prdA5SoffA0.0SflagA0": items
// separated by "S", name and value by "A". Not a command's m_params ("cmdParams"): the library reads fk_2029
// only from a setting's m_params (COrderSettingHelper, token 58 of the setting text), and
// COrderParamHelper::opSettingToParam copies that document, fk_2029 with it, into the leg's m_extraParams.
// Other modules read and write that text, so its shape may not change.

#include <cstdint>
#include <string>

#include "bson/bson.h"

namespace qnservice {

class CAlgoPlus2Param {
public:
    CAlgoPlus2Param() = default;
    // The flag word starts at 0 (no moving average).
    CAlgoPlus2Param(int32_t period, double offset);

    CAlgoPlus2Param(const CAlgoPlus2Param&) = default;
    CAlgoPlus2Param(CAlgoPlus2Param&&) = default;
    CAlgoPlus2Param& operator=(const CAlgoPlus2Param&) = default;
    CAlgoPlus2Param& operator=(CAlgoPlus2Param&&) = default;

    // Whether bit 0 of the flag word (use the moving average) is set.
    bool isUseMA() const;
    // Sets or clears bit 0 only; the other bits of the flag word stay.
    void setUseMA(bool use);

    // The integers in decimal, the offset in the shortest text that reads back to the same double, a whole
    // offset with ".0", an exponent without its "+" ("1e16", as the order-setting text splits at "+") (classic
    // locale, whatever the process locale is).
    std::string toString() const;

    // Applies the items of the text in order. It reads three names, case as written: "prd" (m_nPeriod), "off"
    // (m_dOffset) and "flag" (m_nFlag); any other name ("start", "end", "rate", a misspelt "Prd") is dropped
    // without a line and the answer stays true, `error` untouched. So fromString("prdA5SoffA0.1SflagA1SrateA0.15")
    // is true with period 5, offset 0.1, flag 1, and toString() gives back "prdA5SoffA0.1SflagA1" without the
    // rate. A piece that is not "name A value" stops with "format error" (the empty text is one such piece). A value that does not read whole (or, for
    // the integers, does not fit 32 bits) is still assigned as far as it reads (saturated) and stops with
    // "parse[<name>] failed". Items before the failing one stay applied.
    bool fromString(const std::string& text, std::string& error);

    // Reads field fk_2029 of the document. On success `out` is the stored text; otherwise it tells why:
    // "parse plus2param fk_2029 failed" (no field) or "parse plus2param failed <fromString's error>".
    bool parseBson(const bson::BSONObj& document, std::string& out);
    // Writes toString() into fk_2029 (placed last); false, document unchanged, when the BSON library fails.
    bool fillBson(bson::BSONObj& document) const;
    // Drops field fk_2029; true when there was one.
    static bool eraseBson(bson::BSONObj& document);

    // Carried for the algorithm service that runs the order, in whatever unit that service takes: no helper
    // here reads the period or the offset, so the library gives them none (it neither scales nor checks them).
    int32_t m_nPeriod = 5;
    double m_dOffset = 0.0;
    int32_t m_nFlag = 0;
};

}  // namespace qnservice
