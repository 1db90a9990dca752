#pragma once
// Enums of condition expressions and of the display texts that go with them.

namespace qnservice {

// Kind of a condition token.
enum ECommandConditionTokenType : int {
    CMD_COND_TOKEN_OPERATOR = 1,
    CMD_COND_TOKEN_CONST = 2,
    CMD_COND_TOKEN_TIME = 3,            // now: seconds since 1970-01-01 UTC, with a fraction (a moment, not a
                                        // time of day: no token gives the time of day); price type not read.
                                        // The system clock (utils::getTime()), not the primitive's:
                                        // CMemoryPrimitive::setCurrentTime does not move it; a test or replay
                                        // sets the time through a hook (setHookFunc for this token type)
    CMD_COND_TOKEN_PRICE = 4,           // a price of the quote, by price type
    CMD_COND_TOKEN_VOLUME = 5,          // a quote volume by price type; stocks in shares (lots x 100, bonds x 10)
    CMD_COND_TOKEN_FLOAT_SHARES = 6,
    CMD_COND_TOKEN_FIELD = 7,           // a numeric field by record field id: quote 54800-54899, reference 55000-55099
    CMD_COND_TOKEN_EXCHANGE_STATUS = 8,
    CMD_COND_TOKEN_PARAM_STATUS = 9,    // the status the evaluation parameters hold, when it applies
    CMD_COND_TOKEN_HIGHEST_PRICE = 10,
    CMD_COND_TOKEN_LOWEST_PRICE = 11,
    CMD_COND_TOKEN_ORDERABLE_VOLUME = 12,
    CMD_COND_TOKEN_TEXT = 13,           // display only
};

// Operators of condition expressions; 1 to 11 are the binary ones.
enum ECommandConditionOperator : int {
    CMD_COND_OP_INVALID = 0,
    CMD_COND_OP_EQUAL = 1,
    CMD_COND_OP_GREATER = 2,
    CMD_COND_OP_GREATER_EQUAL = 3,
    CMD_COND_OP_LESS = 4,
    CMD_COND_OP_LESS_EQUAL = 5,
    CMD_COND_OP_ADD = 6,
    CMD_COND_OP_SUB = 7,
    CMD_COND_OP_MUL = 8,
    CMD_COND_OP_DIV = 9,
    CMD_COND_OP_AND = 10,
    CMD_COND_OP_OR = 11,
    CMD_COND_OP_LEFT_PAREN = 12,
    CMD_COND_OP_RIGHT_PAREN = 13,
};

// Display format of a constant token (its field id); the texts read it, evaluation compares m_dValue as it is.
// 1 TIME: seconds since 1970-01-01 UTC, shown as a date-time. 2 DAILY_RISE: a ratio to compare with last price /
// previous close, shown by toStringCN as (value - 1) in percent: write a 2% rise as 1.02 ("2.00%"; toString shows
// the bare "1.02"); 0.02 reads "-98.00%" and is met by any ratio near 1 with ">". 3 NUMBER: shown in percent by
// both texts, 0.05 as "5.00%". 4 EXCHANGE_STATUS: the status name.
// Field id 0 (genConstToken's default): a bare number.
enum ECommandConditionConstFormat : int {
    CMD_COND_CONST_TIME = 1,
    CMD_COND_CONST_DAILY_RISE = 2,
    CMD_COND_CONST_NUMBER = 3,
    CMD_COND_CONST_EXCHANGE_STATUS = 4,
};

// Pattern tags of price, highest, lowest and comparison tokens (their field id), read by the Chinese texts
// (CExpressionHelper::toStringCN, which says how many tokens each pattern takes); the evaluator ignores them.
enum ECommandConditionPatternTag : int {
    CMD_COND_TAG_DAILY_RISE = 2,
    CMD_COND_TAG_ENTER_STATUS = 4,
    CMD_COND_TAG_PULL_BACK = 6,
    CMD_COND_TAG_CROSS_UP = 7,
    CMD_COND_TAG_CROSS_DOWN = 8,
    CMD_COND_TAG_LIMIT_UP = 9,
    CMD_COND_TAG_LIMIT_DOWN = 10,
    CMD_COND_TAG_LIMIT_UP_OPENED = 11,
    CMD_COND_TAG_LIMIT_DOWN_OPENED = 12,
};

// Trading status of an exchange or an instrument, a character code. The condition screen names '2', '3' and '?'
// itself (CCmdCondEnumsDataHelper::exchangeStatusToString); every other name, and the record helpers' name of
// any code, is the one registered with the type manager, which may differ (the platform stand-in registers '3'
// "集合竞价报单", '?' "收盘集合竞价"). '4' "集合竞价价格平衡", '5' "集合竞价撮合" and '@' "熔断" are registered but have
// no enumerator: a host casts the character (static_cast<EExchangeStatus>('4')).
// The data center's isMarketAuctionTrading answers true for '3', '4' and '5' and false for '?'.
// The library knows no trading sessions: the host picks the status of each moment (what it files for SSE
// 09:25-09:30 or the midday break is its choice). DataHelper::canFutureOrder is the only "may orders be placed"
// test: false for '0', '1' and '6', true for every other code.
enum EExchangeStatus : int {
    EXCHANGE_STATUS_BEFORE_TRADING = '0',
    EXCHANGE_STATUS_NO_TRADING = '1',
    EXCHANGE_STATUS_CONTINUOUS = '2',
    EXCHANGE_STATUS_OPEN_AUCTION = '3',
    EXCHANGE_STATUS_CLOSE_AUCTION = '?',
    EXCHANGE_STATUS_CLOSED = '6',
};

// Kind of a conditional command's condition, a 6-bit number (bits 14 to 19 of the condition-type word). Only the
// model condition is treated apart; other values are stored and compared.
enum ECommandConditionType : int {
    CMD_COND_TYPE_NONE = 0,
    CMD_COND_TYPE_MODEL = 7,
};

// State of a conditional command's condition, as the trading server numbers it; only -1 ("no status known") has
// a name here. The values the helpers distinguish (not submitted, patchable) are listed with
// CConditionalCommandHelper2::isSubmited.
enum ECommandConditionStatus : int {
    CMD_COND_STATUS_NONE = -1,
};

// Time condition of an order's price.
enum EOrderPriceFlag : int {
    ORDER_PRICE_FLAG_GFD = 0,
    ORDER_PRICE_FLAG_FAK = 1,
    ORDER_PRICE_FLAG_FOK = 2,
};

}  // namespace qnservice
