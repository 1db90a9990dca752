#include "command/CAlgoPlus2Param.h"

#include <cerrno>
#include <climits>
#include <locale.h>
#include <stdlib.h>
#include <vector>

#include <fmt/format.h>

#include "calc/COrderCommandHelper.h"
#include "command/OtherParamFields.h"
#include "helper/DataHelper.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

const int32_t kUseMABit = 0x1;

const std::string& algoParamKey()
{
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_ALGO_PLUS2_PARAM);
    return key;
}

// Numbers in these texts are written by other modules in the "C" form, so the process locale must not change
// what the decimal point is.
locale_t classicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// strtol of the whole text, held to 32 bits; false when the text is not one decimal integer that fits.
bool readWholeInt32(const std::string& text, int32_t& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long number = strtoll_l(begin, &end, 10, classicLocale());
    const bool overflow = errno == ERANGE || number > INT_MAX || number < INT_MIN;
    value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int32_t>(number);
    return end != begin && end == begin + text.size() && !overflow;
}

// strtod of the whole text; false when the text is not one number. Out of range saturates as strtod does.
bool readWholeDouble(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    value = strtod_l(begin, &end, classicLocale());
    return end != begin && end == begin + text.size();
}

// fmt writes the shortest text that reads back to the same double, but a whole number without a point.
std::string offsetText(double offset)
{
    std::string text = fmt::format("{}", offset);
    if (text.find_first_of(".eni") == std::string::npos) {
        text += ".0";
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
            valid = readWholeInt32(parts[1], m_nPeriod);
        } else if (name == "off") {
            valid = readWholeDouble(parts[1], m_dOffset);
        } else if (name == "flag") {
            valid = readWholeInt32(parts[1], m_nFlag);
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
