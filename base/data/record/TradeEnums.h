#pragma once
// Integer enums of orders and quotes that the records carry as plain ints. Each enum has a fixed underlying int,
// so every value a record holds converts to it, named here or not.

namespace qnservice {

// The client's price types (display names as the order screen shows them).
enum EPriceType : int {
    PRICE_TYPE_ASK5 = 0,                      // 卖⑤价
    PRICE_TYPE_ASK4 = 1,                      // 卖④价
    PRICE_TYPE_ASK3 = 2,                      // 卖③价
    PRICE_TYPE_ASK2 = 3,                      // 卖②价
    PRICE_TYPE_ASK1 = 4,                      // 卖①价
    PRICE_TYPE_LATEST = 5,                    // 最新价
    PRICE_TYPE_BID1 = 6,                      // 买①价
    PRICE_TYPE_BID2 = 7,                      // 买②价
    PRICE_TYPE_BID3 = 8,                      // 买③价
    PRICE_TYPE_BID4 = 9,                      // 买④价
    PRICE_TYPE_BID5 = 10,                     // 买⑤价
    PRICE_TYPE_SPECIFIED = 11,                // 指定价: a limit order at the price given (限价)
    PRICE_TYPE_LIMIT = 12,                    // 涨跌停价: upper for a buy, lower for a sell (not a limit order)
    PRICE_TYPE_OWN_BEST = 13,                 // 挂单价
    PRICE_TYPE_COUNTER_BEST = 14,             // 对手价
    PRICE_TYPE_AUTO_BOOK = 15,                // 自动盘口
    PRICE_TYPE_PRE_CLOSE = 16,                // 昨收价
    PRICE_TYPE_MARKET_BEST = 18,              // 市价最优价
    PRICE_TYPE_MARKET_FAK = 19,               // 市价即成剩撤
    PRICE_TYPE_MARKET_FOK = 20,               // 市价全额成交或撤
    PRICE_TYPE_MARKET_LEVEL1_FAK = 21,        // 市价一档即成剩撤
    PRICE_TYPE_MARKET_LEVEL5_FAK = 22,        // 市价五档即成剩撤
    PRICE_TYPE_MARKET_LEVEL1_TO_LIMIT = 23,   // 市价一档即成剩转
    PRICE_TYPE_MARKET_LEVEL5_TO_LIMIT = 24,   // 市价五档即成剩转
    PRICE_TYPE_LIMIT_FOK = 26,                // 限价即全成否则撤
    PRICE_TYPE_OPTION_MARKET_FAK = 27,        // 市价即成剩撤
    PRICE_TYPE_OPTION_MARKET_FOK = 28,        // 市价即全成否则撤
    PRICE_TYPE_OPTION_MARKET_TO_LIMIT = 29,   // 市价剩转限价
    PRICE_TYPE_UPPER_LIMIT = 40,              // 涨停价
    PRICE_TYPE_LOWER_LIMIT = 41,              // 跌停价
    PRICE_TYPE_BEST5_FAK = 42,                // 最优五档即成剩撤
    PRICE_TYPE_BEST5_TO_LIMIT = 43,           // 最优五档即成剩转
    PRICE_TYPE_COUNTER_BEST_ORDER = 44,       // 对手方最优价格委托
    PRICE_TYPE_OWN_BEST_ORDER = 45,           // 本方最优价格委托
    PRICE_TYPE_FAK = 46,                      // 即成剩撤
    PRICE_TYPE_SZ_BEST5_FAK = 47,             // 最优五档即成剩撤
    PRICE_TYPE_FOK = 48,                      // 全额成交或撤销委托
    PRICE_TYPE_AFTER_HOURS_FIXED = 49,        // 盘后定价
    PRICE_TYPE_PRE_SETTLEMENT = 60,           // 昨结算价; a price token of it is invalid: use a field token, 54812
};

// Operation of an order (open long, buy a stock, an OTC fund business, ...), chosen by the order screen. Its
// values carry no names; the helpers list the values they treat (gathered in docs/HostGuide.md, "Ids and codes a
// host meets first" and "Operation types of the volume questions"). The common ones: futures 0 buy to open, 1 sell
// to close, 2 sell to close today, 3 sell to open, 4 buy to close, 5 buy to close today; stocks 18 buy, 19 sell;
// credit 20 financing buy, 21 lending sell, 22 buy to return, 24 sell to repay. No value stands for an ETF
// creation or redemption, a plain exchange pledged repo or an
// exchange fund (LOF) subscription: OTC fund business is 200 to 204 (COtcConfirmHelper), not split further, and
// an exchange fund subscription is told by broker price type 79 ("基金申购"; 112 a money-market fund).
enum EOperationType : int {
};

// Order type: the algorithm service an order is sent to (4, 8, 9, 10, 13 ... are algorithm services). Its values
// carry no names here; CEnumsDataHelper names the 28 it knows (table in docs/guide/commands.md,
// the paragraph "Order types" under "Conditional commands and order settings").
enum EOrderType : int {
};

// Broker type of an account (CAccountInfo::m_nBrokerType). Types the helpers test that have no name here: 12
// (prime brokerage), 13, 17, and 15002 inter-bank (platform 1110003, market "BANK"), 15003, 15005, 15006.
enum EKPBrokerType : int {
    BROKER_TYPE_FUTURE = 1,
    BROKER_TYPE_STOCK = 2,  // also ETFs, listed funds, bonds and repos: there is no fund account type
    BROKER_TYPE_CREDIT = 3,
    BROKER_TYPE_GOLD = 4,
    BROKER_TYPE_FUTURE_OPTION = 5,
    BROKER_TYPE_STOCK_OPTION = 6,
    BROKER_TYPE_HGT = 7,
    // No connect account of its own: a connect account is 7 or 11; 8 follows the futures rules of orders and is
    // valued in HKD.
    BROKER_TYPE_HK_CONNECT = 8,
    BROKER_TYPE_NEEQ = 10,
    BROKER_TYPE_SGT = 11,
    // The FICC futures and stock types: their commands stay valid until cancelled.
    BROKER_TYPE_FICC_14 = 14,
    BROKER_TYPE_FICC_15 = 15,
    BROKER_TYPE_FICC_16 = 16,
    BROKER_TYPE_OUTER_FUTURE = 1001,
    BROKER_TYPE_OUTER_STOCK = 1002,
};

// Kind of an order command, task or order tag; one bit per kind.
enum EKpTraderType : int {
    TRADER_TYPE_FUTURE_HEDGE = 2,
    TRADER_TYPE_BASKET = 4,  // basket hedge or T0
    TRADER_TYPE_ALGO = 8,
    TRADER_TYPE_STOCK_OPTION = 32,
    TRADER_TYPE_GTC_64 = 64,  // good till cancelled
    TRADER_TYPE_OTC = 512,
    TRADER_TYPE_GTC_2048 = 2048,  // good till cancelled
    TRADER_TYPE_ETF_HEDGE = 4096,
    TRADER_TYPE_INTER_BANK = 32768,
    TRADER_TYPE_TRANSFER_OF_CUSTODY = 0x2000000,
    TRADER_TYPE_RATE_TRANSFER = 0x4000000,
    TRADER_TYPE_BOND_TENDER = 0x8000000,
    TRADER_TYPE_OFFLINE_IPO = 0x10000000,
};

// Operation-setting word of a command (COrderCommand::m_nOperationSetting): single-bit options and the
// two-bit command mode; bits above 9 are carried unchanged.
enum EKpLimitedPriceType : int {
    OPERATION_SETTING_LIMITED_PRICE = 0x1,
    OPERATION_SETTING_ALLOW_FIX_PARAM = 0x2,
    OPERATION_SETTING_PRICE_RANGE_FROM_LIMITS = 0x4,
    OPERATION_SETTING_DISALLOW_AUTO_RUN = 0x8,
    OPERATION_SETTING_QUICK_UNLIMITED = 0x10,
    OPERATION_SETTING_COMMAND_MODE_MASK = 0x60,
    OPERATION_SETTING_CONDITIONAL_COMMAND = 0x80,
    OPERATION_SETTING_CANCEL_TASK_WITH_COMMAND = 0x100,
    OPERATION_SETTING_ROUND_TRADING = 0x200,
};

// How a command is run: a number 0 to 3 kept in bits 5 and 6 of the operation-setting word.
enum EKpCommandMode : int {
};

// Price type of an order as the broker receives it (49 market, 50 limit, the agreement-repurchase and bond
// trading kinds from 144 up). Its values carry no names here; the helpers list the values they treat. An
// ordinary stock order is 50; 117 (after hours) freezes as 50 does. The stock frozen-cash margin form treats
// apart 55 (repo), 61, 79 (fund subscription: a buy freezes the volume itself, whatever m_nUnitFactor), 112
// (volume / 100), 114 (the one type priced by the rates' m_nUnitFactor), 145 to 147 and 152 (scaled by a
// rate), 183, and freezes nothing for 58, 59, 62 to 65, 81, 90, 107, 118, 144, 149, 151, 153 to 163. Its
// commission form freezes nothing for 58, 59, 79, 81, 90, 112, 61 to 65, 107, 118 and 144 to 163.
enum EBrokerPriceType : int {
};

// Platform behind an algorithm service (EOrderType); the helpers map one to the other.
enum ETradePlatform : int {
};

// Direction of an order or deal, a character code.
enum EEntrustBS : int {
    ENTRUST_BUY = '0',
    ENTRUST_SELL = '1',
};

// Side of an order as the exchange takes it, a character code.
enum EDirection_Flag_Type : int {
    DIRECTION_FLAG_BUY = '0',
    DIRECTION_FLAG_SELL = '1',
};

// Open or close, a character code; every value from '1' to '6' is a kind of close.
enum EOffset_Flag_Type : int {
    OFFSET_FLAG_OPEN = '0',
    OFFSET_FLAG_CLOSE = '1',
    OFFSET_FLAG_FORCE_CLOSE = '2',
    OFFSET_FLAG_CLOSE_TODAY = '3',
    OFFSET_FLAG_CLOSE_YESTERDAY = '4',
    OFFSET_FLAG_FORCE_OFF = '5',
    OFFSET_FLAG_LOCAL_FORCE_CLOSE = '6',
    OFFSET_FLAG_EXERCISE = 'D',
};

// Hedge strategy of a command (0 ratio, 1 amount per contract, 2 fixed number, ...).
enum EKpHedgeType : int {
};

// Platform id of an account (CAccountInfo::m_nPlatformId); the deposit platforms are named.
enum EKPPlatForm : int {
    PLATFORM_DEPOSIT_CUSTODY = 150008,
    PLATFORM_DEPOSIT_AGREEMENT = 150009,
    PLATFORM_DEPOSIT_CURRENT = 150010,
    PLATFORM_DEPOSIT_FIXED = 150011,
    PLATFORM_DEPOSIT_CALL = 150012,
};

// Kind of an OTC confirm: 0 to 5 fund business, 13 and 14 the out and in leg of a conversion or transfer, 20
// to 30 deposits, 31 to 36 bills.
enum EOTCFundConfirmType : int {
    OTC_CONFIRM_OUT_LEG = 13,
    OTC_CONFIRM_IN_LEG = 14,
};

// Status of an OTC order; 3 to 6 are final.
enum EOTCOrderStatus : int {
};

// Entrust status of an order, a character code; '5', '6', '8' and '9' are final.
enum EEntrustStatus : int {
    ENTRUST_STATUS_UNREPORTED = '0',
    ENTRUST_STATUS_WAIT_REPORTING = '1',
    ENTRUST_STATUS_REPORTED = '2',
    ENTRUST_STATUS_REPORTED_TO_CANCEL = '3',
    ENTRUST_STATUS_PARTSUCC_TO_CANCEL = '4',
    ENTRUST_STATUS_PART_CANCEL = '5',
    ENTRUST_STATUS_CANCELED = '6',
    ENTRUST_STATUS_PART_SUCC = '7',
    ENTRUST_STATUS_SUCCEEDED = '8',
    ENTRUST_STATUS_JUNK = '9',  // rejected by the counter
};

// Broker capability asked of the configuration by DataHelper::getCommonBrokerAuth: each type is the
// ConfigCollector per-platform flag (the group named after it) in the order declared there, but for 6, which
// has no flag of its own: it answers "isCtpOptionPts" (as 5 does), else the group "szonolockposition".
enum EKpConfigType : int {
    KP_CONFIG_NOT_CALC_MARGIN = 0,
    KP_CONFIG_NEW_EXERCISE = 1,
    KP_CONFIG_CALC_ENABLE_VOLUME_BY_ENABLE_MARGIN = 2,
    KP_CONFIG_NOT_CALC_RISK_DEGREE = 3,
    KP_CONFIG_RISK_DEGREE_BY_INVERSE_ALGO = 4,
    KP_CONFIG_CTP_OPTION = 5,
    KP_CONFIG_SZ_OPTION_LOCK_POSITION = 6,
    KP_CONFIG_NOT_CALC_STK_MARGIN = 7,
    KP_CONFIG_NEED_CALC_ASSET = 8,
    KP_CONFIG_DIRECT_REPAY_REDUCE_POSITION = 9,
    KP_CONFIG_COLLATERAL_TRANSFER_REDUCE_POSITION = 10,
    KP_CONFIG_PLEDGE_IN_REDUCE_POSITION = 11,
    KP_CONFIG_AVAILABLE_NOT_INCLUDES_SLO_BALANCE = 12,
    KP_CONFIG_NOT_ETF_REAL_TIME_SETTLEMENT = 13,
    KP_CONFIG_DIRECT_REPAY_REAL_TIME_SETTLEMENT = 14,
    KP_CONFIG_COLLATERAL_TRANSFER_REAL_TIME_SETTLEMENT = 15,
    KP_CONFIG_SZ_ETF_REAL_TIME_SETTLEMENT = 16,
};

// Running status of an account's risk-control rules; the record classes' own integer values pass through too.
enum EKPRCRunningStatus : int {
    RC_RUNNING_STATUS_NORMAL = 0,
    RC_RUNNING_STATUS_WARNING = 200,
    RC_RUNNING_STATUS_LIMITED = 300,
};

// Side of a stock-option holding or order, a character code.
enum ESideFlag : int {
    SIDE_FLAG_RIGHT = '0',            // holder (long), or the right side of an option
    SIDE_FLAG_OBLIGATION = '1',       // writer (short), carrying margin
    SIDE_FLAG_COVERED_OBLIGATION = '2',
};

// Whether a stock-option order or position is covered by the underlying, a character code.
enum ECoveredFlag : int {
    COVERED_FLAG_COVERED = '1',
};

// Hedge flag of a futures order, a character code from '1' up ('1' speculation).
enum EHedge_Flag_Type : int {
    HEDGE_FLAG_SPECULATION = '1',
};

// Entrust type of a stock order, a character code ('0' ordinary, '6' financing, '7' lending, '9' collateral).
enum EEntrustTypes : int {
    ENTRUST_TYPE_ORDINARY = '0',
    ENTRUST_TYPE_FINANCING = '6',
};

// Extra parameters an order parameter carries, one bit each; each is stored under its value's decimal text.
enum EKpExtraOrderParamType : int {
    KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT = 16,   // CSpreadLimitExtraParam
    KP_EXTRA_ORDER_PARAM_COMB_EXERCISE = 32,  // COptionCombExerciseParam
    KP_EXTRA_ORDER_PARAM_COMB_STRATEGY = 64,  // COptionCombStrategyParam
    // int: the valid duration of a triggered order, in seconds; cond_hedge::fixValidTime reads it only with this
    // bit set in the leg's m_nExtraParamFlags or m_nFlags (without it the window never ends, no line).
    KP_EXTRA_ORDER_PARAM_VALID_DURATION = 262144,
};

// How position sums group the accounts' position statistics.
enum EPositionSumStaticPlusType : int {
    POSITION_SUM_ALL_ACCOUNTS = 0,
    POSITION_SUM_BY_BROKER_TYPE = 1,
    POSITION_SUM_BY_ACCOUNT = 2,
};

// Status of an order command (COrderCommand::m_nStatus); 1, 4, 5, 7 and 202 are final (isCommandCompleted; isEnd
// adds 6; cond_hedge::isCommandComplete adds 3 and counts every end but 4 as an exception), 14 and 15 paused
// (isPaused), any other running; only 5 has a name here, and no status has a registered display name
// (TypeManager::getEnumItemName answers the number, under any enum name).
enum EOrderCommandStatus : int {
    ORDER_COMMAND_STATUS_STOPPED = 5,
};

// Status of a task; 7, 8, 10 and 11 are final (isTaskCompleted), 0 to 4 running (isTaskRunning), 5, 6, 9 and 12
// neither; no value is named, the codes travel as ints.
enum ETaskStatus : int {};

// Stage of an ETF hedge task, 0 to 13 (8 to 13 are the second set of the stages 0 to 5); -1 for none.
enum EtfHedgeStatus : int {
    ETF_HEDGE_STATUS_NONE = -1,
};

// Kind of a stop loss; 3 to 6 are set by the system.
enum EKpStopLossType : int {};

// Market of a bond tender, -1 to 7.
enum ETenderMarket : int {};

// Asset class of a market for the risk-control rules on full portfolio assets.
enum EKpRcAssetsPbfullMarket : int {
    PBFULL_MARKET_NONE = 0,
    PBFULL_MARKET_FUTURE = 1,
    PBFULL_MARKET_STOCK = 2,
    PBFULL_MARKET_STOCK_OPTION = 3,
    PBFULL_MARKET_SGT = 4,
    PBFULL_MARKET_HGT = 5,
};

// Date limit of an order command. Its values carry no names; the helpers list the values they treat (with 2 a
// leg carries the volume dealt on earlier days in its minimum volume).
enum EKPCommandDateLimit : int {};

// Why a stopped order command stopped; kept in the command's extension field 2003. 0: no reason recorded.
enum ECmdStopReason : int {
    CMD_STOP_REASON_NONE = 0,
};

// Kind of a user acting on a command; 100 and 101 are the approving kinds of a product work flow.
enum EKpUserType : int {};

// State of a broker connection (CAccountInfo::m_nLoginStatus, SubAccount::setLoginStatus); 5 has no text.
// isLoginStatusReady (helper/DataHelper.h) is true for 0 and 6.
enum EBROKER_LOGIN_STATUS : int {
    BROKER_LOGIN_STATUS_NOT_LOGGED_IN = -1,
    BROKER_LOGIN_STATUS_OK = 0,
    BROKER_LOGIN_STATUS_WAITING = 1,
    BROKER_LOGIN_STATUS_LOGGING_IN = 2,
    BROKER_LOGIN_STATUS_FAILED = 3,
    BROKER_LOGIN_STATUS_INITIALIZING = 4,
    BROKER_LOGIN_STATUS_CLOSED = 6,
};

// Trade way of a holding, one per operation type; a holding's allowed ways are a bit set (bit 0 way 1, bit 1
// way 2). Way 1 covers the block trades, way 2 the ordinary buys and sells: a way is no direction, a buy and a
// sell share way 2 (CSharesHodingHelper::getWayByOpt).
enum EKpTradeWayType : int {
    KP_TRADE_WAY_1 = 1,
    KP_TRADE_WAY_2 = 2,
    KP_TRADE_WAY_NONE = 0x40000000,
};

// Status of a sub-command (a piece an order command is split into); 4 and 5 are final
// (CSubCommandHelper::isSubCommandEnd). The library names no value, these two included.
enum ESubCommandStatus : int {};

}  // namespace qnservice
