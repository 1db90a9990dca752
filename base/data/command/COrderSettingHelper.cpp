/*
 * Converts an order setting to one text of tokens joined by plus signs and back, and switches one
 * option bit. A single table of positions drives both directions: tokenOf writes and readToken
 * reads the member or document field an entry stands for, so the two stay in step. Some positions
 * live in the setting's BSON document instead of a member. Once all tokens are read, values whose
 * switch is off are reset.
 */
#include "command/COrderSettingHelper.h"

#include <cfloat>
#include <cstddef>
#include <vector>

#include <boost/algorithm/string/join.hpp>

#include "calc/COrderCommandHelper.h"
#include "command/CAlgoPlus2Param.h"
#include "helper/BsonFieldHelpers.h"
#include "record/BsonGlue.h"
#include "record/ClassicNumberText.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

const char* const kSingleOrderMoneyMinKey = "dSingleOrderMoneyMin";
const int kUseSysSingleOrderMaxBit = 0x1;

// Looked up once; the writing and the reading of the trade style share this key.
const std::string& tradeStyleKey()
{
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_TRADE_STYLE);
    return key;
}

// The kind decides which member pointer of an entry may be used and how its token is written and
// read. A new kind needs a case in both tokenOf and readToken.
enum class EKind {
    Int,
    Double,
    Flag,
    Text,
    AlwaysSetFlag,     // written as a flag; any read sets it
    DocumentMoneyMin,  // a double of the parameter document
    DocumentTradeStyle,
    DocumentAlgo,      // the algorithm parameter's own text
};

// One token of the text. Only the member of its kind is set.
struct CSettingPosition {
    EKind kind;
    // Pointers to members, not to data: they are applied to whichever setting is at hand, so one
    // static table serves all settings.
    int COrderSetting::*intField;
    double COrderSetting::*doubleField;
    bool COrderSetting::*flagField;
    std::string COrderSetting::*textField;
    unsigned decimals;  // number-format flag of a double
};

// These helpers fill CSettingPosition by the order of its members, so reordering the struct means
// changing them too.
CSettingPosition intAt(int COrderSetting::*field) { return {EKind::Int, field, nullptr, nullptr, nullptr, 0}; }
CSettingPosition doubleAt(double COrderSetting::*field, unsigned decimals)
{
    return {EKind::Double, nullptr, field, nullptr, nullptr, decimals};
}
// The kind can be passed so that position 41 uses the same bool pointer but is read by its own
// rule.
CSettingPosition flagAt(bool COrderSetting::*field, EKind kind = EKind::Flag)
{
    return {kind, nullptr, nullptr, field, nullptr, 0};
}
CSettingPosition textAt(std::string COrderSetting::*field) { return {EKind::Text, nullptr, nullptr, nullptr, field, 0}; }
// The 2 is the number format of the two numeric document kinds; the algorithm kind ignores it.
CSettingPosition documentAt(EKind kind) { return {kind, nullptr, nullptr, nullptr, nullptr, 2}; }

// The tokens in text order; index i is position i + 1.
const std::vector<CSettingPosition>& positions()
{
    using S = COrderSetting;
    // The text carries no names, so the place in this table is the only link between a token and
    // its field. Inserting, removing or moving an entry would make texts already written read into
    // the wrong fields. A new entry belongs at the end, where an older, shorter text simply stops
    // before it.
    static const std::vector<CSettingPosition> table = {
        intAt(&S::m_nOrderType),                    // 1
        intAt(&S::m_nCarried02),                    // 2
        intAt(&S::m_nPriceType),                    // 3
        doubleAt(&S::m_dPacingValueA, 4),           // 4
        doubleAt(&S::m_dPacingValueB, 4),           // 5
        intAt(&S::m_nPacingCount),                  // 6
        intAt(&S::m_nCarried07),                    // 7
        doubleAt(&S::m_dCarried08, 4),              // 8
        doubleAt(&S::m_dCarried09, 4),              // 9
        intAt(&S::m_nSuperPriceType),               // 10
        doubleAt(&S::m_dSuperPriceValue, 4),        // 11
        doubleAt(&S::m_dSuperPriceRatio, 4),        // 12
        intAt(&S::m_nOptionValueC),                 // 13
        doubleAt(&S::m_dOptionValueD, 4),           // 14
        intAt(&S::m_nSingleOrderValue),             // 15
        intAt(&S::m_nMaxSingleOrderVolume),         // 16
        intAt(&S::m_nAbsoluteTime),                 // 17
        intAt(&S::m_nValidDuration),                // 18
        intAt(&S::m_nValidStart),                   // 19
        intAt(&S::m_nValidEnd),                     // 20
        intAt(&S::m_nOptionValueE),                 // 21
        intAt(&S::m_nVolumePerOrderMode),           // 22
        doubleAt(&S::m_dVolumePerOrderRatio, 4),    // 23
        intAt(&S::m_nVolumePerOrderCount),          // 24
        intAt(&S::m_nSuperPriceCompanion),          // 25
        doubleAt(&S::m_dOptionValueF, 2),           // 26
        doubleAt(&S::m_dCarried27, 2),              // 27
        intAt(&S::m_nCarried28),                    // 28
        intAt(&S::m_nCarried29),                    // 29
        doubleAt(&S::m_dCarried30, 4),              // 30
        intAt(&S::m_nTriggerType),                  // 31
        doubleAt(&S::m_dTriggerPrice, 4),           // 32
        flagAt(&S::m_bTriggerValueGEnabled),        // 33
        doubleAt(&S::m_dTriggerValueG, 4),          // 34
        flagAt(&S::m_bTriggerValueHEnabled),        // 35
        doubleAt(&S::m_dTriggerValueH, 4),          // 36
        intAt(&S::m_nCarried37),                    // 37
        intAt(&S::m_nCarried38),                    // 38
        intAt(&S::m_nCarried39),                    // 39
        intAt(&S::m_nCarried40),                    // 40
        flagAt(&S::m_bFlag41, EKind::AlwaysSetFlag),  // 41
        textAt(&S::m_strText42),                    // 42
        intAt(&S::m_nSpreadLimitType),              // 43
        doubleAt(&S::m_dSpreadLimit, 4),            // 44
        doubleAt(&S::m_dSpreadLimitRatio, 4),       // 45
        flagAt(&S::m_bCarried46),                   // 46
        intAt(&S::m_nCarried47),                    // 47
        textAt(&S::m_strText48),                    // 48
        intAt(&S::m_nExtraParamFlags),              // 49
        flagAt(&S::m_bPriceRangeEnabled),           // 50
        doubleAt(&S::m_dPriceRangeBound, 3),        // 51
        doubleAt(&S::m_dCarried52, 4),              // 52
        intAt(&S::m_nCarried53),                    // 53
        documentAt(EKind::DocumentMoneyMin),        // 54
        documentAt(EKind::DocumentTradeStyle),      // 55
        doubleAt(&S::m_dCarried56, 2),              // 56
        intAt(&S::m_nSingleOrderOptions),           // 57
        documentAt(EKind::DocumentAlgo),            // 58
    };
    return table;
}

std::string intText(long long value)
{
    return utils::formatIntNumber(value, 0, utils::CFormatNumberFlags(0));
}

std::string doubleText(double value, unsigned decimals)
{
    return utils::formatDoubleNumber(value, utils::CFormatNumberFlags(decimals));
}

// A number of the parameter document, 0 when it is absent or no number.
double documentNumber(const bson::BSONObj& params, const std::string& key)
{
    double value = 0.0;
    return readBsonField(params, key, value) ? value : 0.0;
}

std::string algoText(const bson::BSONObj& params)
{
    CAlgoPlus2Param algo;
    std::string text;
    // Without a readable algorithm parameter the token is empty, but it still holds its place in
    // the text.
    return algo.parseBson(params, text) ? algo.toString() : std::string();
}

std::string tokenOf(const COrderSetting& setting, const CSettingPosition& position)
{
    switch (position.kind) {
    case EKind::Int:
        // The dot binds tighter than the member-pointer operator, so position.intField is taken
        // first and then applied to the setting.
        return intText(setting.*position.intField);
    case EKind::Double:
        return doubleText(setting.*position.doubleField, position.decimals);
    case EKind::Flag:
    case EKind::AlwaysSetFlag:
        // Position 41 is written with its real value, although reading sets it whatever the token
        // says.
        return intText(setting.*position.flagField ? 1 : 0);
    case EKind::Text:
        return setting.*position.textField;
    case EKind::DocumentMoneyMin:
        // A missing field is written as the number 0, so reading the text back creates the field
        // with 0.
        return doubleText(documentNumber(setting.m_params, kSingleOrderMoneyMinKey), position.decimals);
    case EKind::DocumentTradeStyle:
        return doubleText(documentNumber(setting.m_params, tradeStyleKey()), position.decimals);
    case EKind::DocumentAlgo:
        return algoText(setting.m_params);
    }
    // Reached only by a kind without a case; the empty token keeps later positions from shifting.
    return std::string();
}

// Reads one position; `token` is null when the text ended before it.
void readToken(COrderSetting& setting, const CSettingPosition& position, const std::string* token)
{
    // Missing and empty tokens are told apart below. Int and double members keep their constructed
    // value for both, and a flag turns false for both. A text member accepts an empty token but
    // keeps its value when the token is missing. A document number is stored as 0 for an empty
    // token and left alone for a missing one.
    const bool filled = token != nullptr && !token->empty();
    switch (position.kind) {
    case EKind::Int:
        if (filled) {
            setting.*position.intField = classicAtoi(*token);
        }
        break;
    case EKind::Double:
        if (filled) {
            setting.*position.doubleField = classicAtof(*token);
        }
        break;
    case EKind::Flag:
        // Any number other than 0 switches the flag on; a flag that is on by construction would
        // not survive a missing token.
        setting.*position.flagField = filled && classicAtoi(*token) != 0;
        break;
    case EKind::AlwaysSetFlag:
        // The token is not looked at, so even "0" or a text that ends earlier sets the flag.
        setting.*position.flagField = true;
        break;
    case EKind::Text:
        if (token != nullptr) {
            setting.*position.textField = *token;
        }
        break;
    case EKind::DocumentMoneyMin:
    case EKind::DocumentTradeStyle:
        // The missing token is skipped so that a short text adds no field to the document.
        if (token != nullptr) {
            // A failed rebuild leaves the document as it was; the text is read on regardless.
            setBsonDoubleField(setting.m_params,
                               position.kind == EKind::DocumentMoneyMin ? kSingleOrderMoneyMinKey : tradeStyleKey(),
                               filled ? classicAtof(*token) : 0.0);
        }
        break;
    case EKind::DocumentAlgo:
        if (token != nullptr) {
            CAlgoPlus2Param algo;
            std::string error;
            // The text is parsed into a separate object first, so one that does not parse leaves
            // the document's algorithm fields alone; the error text is dropped.
            if (algo.fromString(*token, error)) {
                algo.fillBson(setting.m_params);
            }
        }
        break;
    }
}

}  // namespace

// Writes a token for each position, default values included, because a reader finds a value only
// by its place.
std::string COrderSettingHelper::orderSettingToString(const COrderSetting& setting)
{
    std::vector<std::string> tokens;
    tokens.reserve(positions().size());
    for (const CSettingPosition& position : positions()) {
        tokens.push_back(tokenOf(setting, position));
    }
    return boost::algorithm::join(tokens, "+");
}

COrderSetting COrderSettingHelper::stringToOrderSetting(const std::string& text)
{
    COrderSetting setting;
    std::vector<std::string> tokens;
    utils::split(tokens, text, "+");
    if (tokens.empty()) {
        tokens.emplace_back();  // the empty text is one empty token
    }
    const std::vector<CSettingPosition>& table = positions();
    // Runs over the table and not over the tokens: surplus tokens are ignored and missing ones are
    // passed as null. The text "5+0" sets position 1 to 5 and position 2 to 0, and the other 56
    // positions see null.
    for (std::size_t i = 0; i < table.size(); ++i) {
        readToken(setting, table[i], i < tokens.size() ? &tokens[i] : nullptr);
    }
    // A value whose switch is off carries no value.
    if (!setting.m_bTriggerValueGEnabled) {
        // DBL_MAX stands for no value. This has to follow the loop, since it overrides what was
        // read: "0" at position 33 and "12.5" at 34 end as DBL_MAX.
        setting.m_dTriggerValueG = DBL_MAX;
    }
    if (!setting.m_bTriggerValueHEnabled) {
        setting.m_dTriggerValueH = DBL_MAX;
    }
    if (!setting.m_bPriceRangeEnabled) {
        // The price range uses 0 for no value, not DBL_MAX as the two trigger values do.
        setting.m_dPriceRangeBound = 0.0;
    }
    return setting;
}

void COrderSettingHelper::setUseSysSingleOrderMax(COrderSetting& setting, bool use)
{
    if (use) {
        // Only the lowest bit changes, so other options in the same number are kept: 6 becomes 7
        // here, and 7 becomes 6 below.
        setting.m_nSingleOrderOptions |= kUseSysSingleOrderMaxBit;
    } else {
        setting.m_nSingleOrderOptions &= ~kUseSysSingleOrderMaxBit;
    }
}

bool COrderSettingHelper::isUseSysSingleOrderMax(const COrderSetting& setting)
{
    // The number tested is the one at position 57, so the choice is carried along in the text.
    return (setting.m_nSingleOrderOptions & kUseSysSingleOrderMaxBit) != 0;
}

}  // namespace qnservice
