/*
 * Converts three algorithm settings between members, a short text and one field of a BSON
 * parameter document. Writing runs from toString through fillBson. Reading runs from parseBson,
 * which fetches the stored text, through fromString, which splits it into items and assigns them
 * one by one. Both directions take the field name from algoParamKey, so they cannot drift apart.
 */
#include "command/CAlgoPlus2Param.h"

#include <vector>

#include <fmt/format.h>

#include "calc/COrderCommandHelper.h"
#include "command/OtherParamFields.h"
#include "helper/DataHelper.h"
#include "record/ClassicNumberText.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

const int32_t kUseMABit = 0x1;

const std::string& algoParamKey()
{
    // Looked up on the first call and then kept, so later calls reuse one string and the returned
    // reference stays valid.
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_ALGO_PLUS2_PARAM);
    return key;
}

// fmt writes the shortest text that reads back to the same double, but a whole number without a point, and a
// large exponent as "e+NN": the order-setting text separates its tokens by '+', so the sign is dropped ("e99"
// reads back the same).
std::string offsetText(double offset)
{
    std::string text = fmt::format("{}", offset);
    // A point or an exponent already marks the text as a double, and the letters n and i catch
    // "nan" and "inf", which must not become "nan.0". Thus 5 gives "5.0", while 1e+16 passes
    // through.
    if (text.find_first_of(".eni") == std::string::npos) {
        text += ".0";
    }
    const std::string::size_type sign = text.find("e+");
    if (sign != std::string::npos) {
        text.erase(sign + 1, 1);
    }
    return text;
}

}  // namespace

CAlgoPlus2Param::CAlgoPlus2Param(int32_t period, double offset) : m_nPeriod(period), m_dOffset(offset), m_nFlag(0)
{
}

bool CAlgoPlus2Param::isUseMA() const { return (m_nFlag & kUseMABit) != 0; }

void CAlgoPlus2Param::setUseMA(bool use)
{
    if (use) {
        m_nFlag |= kUseMABit;
    } else {
        m_nFlag &= ~kUseMABit;
    }
}

std::string CAlgoPlus2Param::toString() const
{
    // The offset goes through offsetText because formatting the double directly could put a "+"
    // into the text.
    return fmt::format("{}A{}S{}A{}S{}A{}", "prd", m_nPeriod, "off", offsetText(m_dOffset), "flag", m_nFlag);
}

bool CAlgoPlus2Param::fromString(const std::string& text, std::string& error)
{
    std::vector<std::string> pieces;
    utils::split(pieces, text, "S");
    if (pieces.empty()) {
        pieces.emplace_back();  // the empty text is one empty piece
    }
    std::vector<std::string> parts;
    for (const std::string& piece : pieces) {
        if (utils::split(parts, piece, "A") != 2) {
            error = "format error";
            return false;
        }
        const std::string& name = parts[0];
        bool valid = true;
        if (name == "prd") {
            valid = classicReadWholeInt(parts[1], m_nPeriod);
        } else if (name == "off") {
            // Reads straight into the member, so the old offset is not restored when the value
            // turns out to be bad.
            valid = classicReadWholeDouble(parts[1], m_dOffset);
        } else if (name == "flag") {
            valid = classicReadWholeInt(parts[1], m_nFlag);
        }
        if (!valid) {
            error = fmt::format("parse[{}] failed", name);
            return false;
        }
    }
    return true;
}

bool CAlgoPlus2Param::parseBson(const bson::BSONObj& document, std::string& out)
{
    std::string text;
    if (!parserBsonParam(document, algoParamKey(), text)) {
        out = fmt::format("parse plus2param {} failed", algoParamKey());
        return false;
    }
    std::string error;
    // A failure here can leave this object partly updated; a caller that needs all or nothing
    // parses into a temporary and copies it on success.
    if (!fromString(text, error)) {
        out = fmt::format("parse plus2param failed {}", error);
        return false;
    }
    out = text;
    return true;
}

bool CAlgoPlus2Param::fillBson(bson::BSONObj& document) const
{
    return fillOtherParam(document, algoParamKey().c_str(), toString());
}

bool CAlgoPlus2Param::eraseBson(bson::BSONObj& document)
{
    return DataHelper::eraseBsonParam(document, algoParamKey());
}

}  // namespace qnservice
