#pragma once
// Extension fields of order commands, order parameters, order settings and hedge parameters: values their
// record classes have no member for, kept in a BSON object under fixed keys. The key of a field is a stored and
// exchanged format (other modules read what this one writes), so no key may ever change.
//
// Every function is static and stateless and works on the object the caller passes, without a lock: a caller
// sharing a record between threads holds that record's lock.

#include <string>

#include "bson/bson.h"

namespace qnservice {

// Extension fields by number; a number without a named key is stored under "fk_<number>".
enum ECommandFieldData {
    ECFD_CMD_LOG1 = 0,
    ECFD_OTHER_PARAM = 1,
    ECFD_COMPOSE_TRADE_TYPE = 2,
    ECFD_FORBID_ADJUST_ORDER_NUM = 3,
    ECFD_NEXT_USER = 4,
    ECFD_DBF_RECORD = 5,
    ECFD_STRATEGY_COMMAND = 6,
    ECFD_CMD_TYPE = 7,
    ECFD_SIGNAL_GROUP_ENABLE = 8,
    ECFD_SIGNAL_GROUP_ID = 9,
    ECFD_DEAL_STOP_LOSS_KEY = 10,
    ECFD_TRADE_STYLE = 12,
    ECFD_FICC_ALGO_PARAM = 13,
    ECFD_PRICE_FLAG = 14,
    ECFD_GT_ALGO_NAME = 15,
    ECFD_PREMARKET = 1000,
    ECFD_PREMARKET_SERVER_RUN = 1001,
    ECFD_PREMARKET_LIMITED_PRICE_TYPE = 1002,
    ECFD_PREMARKET_CMD_DATE_LIMIT = 1003,
    ECFD_CMD_COND_PARAM = 2000,
    ECFD_QUANTITY_STRATEGY = 2001,
    ECFD_QUANTITY_PARAM = 2002,
    ECFD_STOP_REASON = 2003,
    ECFD_COND_HEDGE_PARAM = 2006,
    ECFD_COND_HEDGE_STATUS = 2007,
    ECFD_HEDGE_ACTIVE_LEGS = 2012,
    ECFD_HEDGE_ROUND_HOLDINGS = 2013,
    ECFD_GROUP_ID = 2014,
    ECFD_GROUP_COUNT = 2015,
    ECFD_DECLARE_TYPE = 2020,
    ECFD_TRADE_TARGET = 2023,
    ECFD_EXTRA_LT = 2024,
    ECFD_EXTRA_LV = 2025,
    ECFD_CMD_RUNNER = 2028,
    ECFD_ALGO_PLUS2_PARAM = 2029,
    ECFD_OPERATION_RECORDS = 2032,
    ECFD_CUSTOMER_ID = 2033,
    ECFD_CONDITION_STATUS = 2036,
    ECFD_RUNNING_ORDER_MAX = 2042,
    ECFD_OVER_LIMIT_STRATEGY = 2046,
    ECFD_CMD_CANCELER = 3001,
    ECFD_OPENING_DEAL_VOLUME = 3002,
    ECFD_MINUS_RANDOM_TIME = 3003,
    ECFD_PREMARKET_EXTEND_PARAM = 10000,
    ECFD_HSDBF_COMB_NUM = 10001,
    ECFD_HSDBF_SECU_ACCOUNT = 10002,
    ECFD_HSDBF_ASSET_UNIT = 10003,
    ECFD_HSDBF_PRODUCT_ID = 10004,
};

class COrderCommandHelper {
public:
    // The key the field is stored under (a new string each call).
    static std::string getBsonKeyByFieldData(ECommandFieldData field);

    // Sets the field to a string element, placed last. False, the object untouched, for an empty key or value
    // or a failed rebuild.
    static bool appendBsonFieldData(bson::BSONObj& object, ECommandFieldData field, const std::string& value);

    // Drops every element of the field. False, the object untouched, when it has none or the rebuild fails.
    static bool removeBsonField(bson::BSONObj& object, ECommandFieldData field);

    // True when the object holds the field, whatever its type; value is assigned only from a string element.
    static bool parseBsonFieldData(const bson::BSONObj& object, ECommandFieldData field, std::string& value);
};

// Sets a field under a key given as text: false for an empty key (an empty value is written as ""), or when
// the rebuild fails.
bool appendBsonStringParam(bson::BSONObj& object, const std::string& key, const std::string& value);

// As above with a double element; the key is not tested.
bool appendBsonDoubleParam(bson::BSONObj& object, const std::string& key, const double& value);

}  // namespace qnservice
