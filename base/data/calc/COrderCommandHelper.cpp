/*
 * Stores, reads and removes values in a caller's BSON object under keys derived from field
 * numbers. The field functions all get their key from getBsonKeyByFieldData, which tries two
 * lookups and then falls back to a numbered key, so writer and reader meet on the same element.
 * The two functions at the end take the key as text and skip that lookup.
 */
#include "calc/COrderCommandHelper.h"

#include <boost/format.hpp>

#include "helper/BsonFieldHelpers.h"
#include "helper/DataHelper.h"
#include "record/BsonGlue.h"

namespace qnservice {

namespace {

const char* lowFieldKey(unsigned value)
{
    // The position is the field number, so the nullptr at 11 must stay: without it 12 would give
    // "ficc_algo_param" instead of "trade_style".
    static const char* const keys[] = {"m_strCmdLog1",     "otherParam",      "composeTradetype",
                                       "forbidAdjustOrderNum", "nextuser",    "dbfRecord",
                                       "strategy_command", "m_eCmdType",      "signalGroupEnable",
                                       "signalGroupId",    "dealstoplossKey", nullptr,
                                       "trade_style",      "ficc_algo_param", "price_flag",
                                       "gt_algo_name"};
    // A field of -1 arrives here as a huge unsigned number, fails the bound and ends up as
    // "fk_-1".
    return value < sizeof(keys) / sizeof(keys[0]) ? keys[value] : nullptr;
}

const char* highFieldKey(int value)
{
    switch (value) {
    case 1001: return "premarket_serverrun";
    case 1002: return "premarket_limitedpricetype";
    case 1003: return "premarket_cmddatelimit";
    case 2000: return "cmdCondParam";
    case 2001: return "quantity_strategy";
    case 2002: return "quantity_param";
    case 2020: return "declare_type";
    case 2023: return "trade_target";
    case 2024: return "extra_lt";
    case 2025: return "extra_lv";
    case 2028: return "k_cmd_runner";
    case 2033: return "customer_id";
    case 3001: return "cmd_canceler";
    case 3002: return "cmd_param_opening_delvol";
    case 3003: return "cmd_minus_randomtime";
    case 10000: return "premarket_extendparam";
    case 10001: return "hsdbf_comb_num";
    case 10002: return "hsdbf_secu_account";
    case 10003: return "hsdbf_asset_unit";
    case 10004: return "hsdbf_product_id";
    default: return nullptr;
    }
}

}  // namespace

std::string COrderCommandHelper::getBsonKeyByFieldData(ECommandFieldData field)
{
    const int value = static_cast<int>(field);
    const char* key = nullptr;
    // Tested apart because neither lookup knows 1000: the table stops at 15 and the switch starts
    // at 1001.
    if (value == 1000) {
        key = "premarket";
    } else if (value < 1000) {
        // Compared unsigned so that negative values fall through to the numbered form.
        key = lowFieldKey(static_cast<unsigned>(value));
    } else {
        key = highFieldKey(value);
    }
    if (key != nullptr) {
        return key;
    }
    // Giving a number a name later moves its key, so values already stored under the "fk_" form
    // would no longer be found.
    return (boost::format("fk_%1%") % value).str();
}

bool COrderCommandHelper::appendBsonFieldData(bson::BSONObj& object, ECommandFieldData field,
                                              const std::string& value)
{
    const std::string key = getBsonKeyByFieldData(field);
    // An empty value leaves an earlier one in place, so clearing a field takes removeBsonField.
    if (key.empty() || value.empty()) {
        return false;
    }
    return setBsonStringField(object, key, value);
}

bool COrderCommandHelper::removeBsonField(bson::BSONObj& object, ECommandFieldData field)
{
    // False both for an absent field and for a rebuild that failed and left the object as it was.
    return DataHelper::eraseBsonParam(object, getBsonKeyByFieldData(field));
}

bool COrderCommandHelper::parseBsonFieldData(const bson::BSONObj& object, ECommandFieldData field,
                                             std::string& value)
{
    // True does not prove that value was set: a field held as a number leaves it unchanged, so
    // initialise it before the call.
    return getBsonStringField(object, getBsonKeyByFieldData(field), value);
}

bool appendBsonStringParam(bson::BSONObj& object, const std::string& key, const std::string& value)
{
    if (key.empty()) {
        return false;
    }
    return setBsonStringField(object, key, value);
}

bool appendBsonDoubleParam(bson::BSONObj& object, const std::string& key, const double& value)
{
    return setBsonDoubleField(object, key, value);
}

}  // namespace qnservice
