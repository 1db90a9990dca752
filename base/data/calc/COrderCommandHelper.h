#pragma once
// Extension fields of order commands, order parameters, order settings and hedge parameters: values their
// record classes have no member for, kept in a BSON object under fixed keys. The key of a field is a stored and
// exchanged format (other modules read what this one writes), so no key may ever change.
//
// Every function is static and stateless and works on the object the caller passes, without a lock: a caller
// sharing a record between threads holds that record's lock.

#include <string>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "record/TradeEnums.h"

namespace qnservice {

// Extension fields by number; a number without a named key is stored under "fk_<number>". getBsonKeyByFieldData
// gives the key. Named: 0 to 10 and 12 to 15 (12 "trade_style"), 1000 to 1003, 2000 to 2002, 2020, 2023 to 2025
// (2023 "trade_target"), 2028, 2033, 3001 to 3003 and 10000 to 10004; every other id is "fk_<id>" (2012
// "fk_2012"). A field keeps the BSON type it was written with: a reader that takes a number
// (COrderSettingHelper::orderSettingToString reads "trade_style" as one) reads a text written there as 0, no line.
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
    ECFD_CMD_RUNNER = 2028,         // key prefix of the runner element: its name, not value (CCmdRunnerHelper)
    ECFD_ALGO_PLUS2_PARAM = 2029,   // an order setting's field (COrderSetting::m_params); nothing reads it from a command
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

class CAccountData;
class CAccountInfo;
class CBondTendersParam;
class CCodeOrderParam;
class COfflineIPOParam;
class COrderCommand;
class COrderUserParam;
class CProductWorkFlow;
class CRateTransferParam;

// Questions about one order command for the other modules: its account and kind, whether it has ended, the
// user parameters of its roll-back and unlocking, the values that describe it, its stop reason and its log
// line; also its GBK conversion and deep copy. A null command always gets the neutral answer (false, 0, an
// empty pointer or text, nothing done). Commands are read without a lock: callers sharing one between
// threads hold its account store's lock.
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

    // ---- Account and kind ----------------------------------------------------------------------------------

    // The account the command trades for: the first leg's; else the first non-empty account key of its
    // futures-hedge pair; else that of the parameter record its trader type carries. Possibly empty.
    static boost::shared_ptr<CAccountInfo> getDefaultAccount(const boost::shared_ptr<COrderCommand>& command);
    // Whether a command status is final: 1, 4, 5, 6, 7 or 202 (DataHelper::isCommandCompleted and
    // cond_hedge::isCommandComplete leave 6 out). COrderCommand::m_nStatus is an int: cast it
    // (static_cast<EOrderCommandStatus>(command->m_nStatus)).
    static bool isEnd(EOrderCommandStatus status);
    // Whether a command status is a pause: 14 or 15.
    static bool isPaused(EOrderCommandStatus status);
    // A strategy basket: trader type 4 with the command's m_nHedgeType 2, whose hedge parameters read as an enabled
    // basket hedge of a hedge type (the parameter's m_nHedgeType) other than -1; false when they do not read.
    // createFakeCmd reads the parameter's hedge type only, so it derives the legs of a command this answers false.
    static bool isStrategyCommand(const boost::shared_ptr<COrderCommand>& command);
    // The first leg's m_extraParams holds "trade_target" (field 2023) whose text reads 4 by atoi ("4").
    static bool isMoneyOrderCommand(const boost::shared_ptr<COrderCommand>& command);
    // Some command of the store (type 535) is not completed (DataHelper::isCommandCompleted).
    static bool hasCmdRunning(const boost::shared_ptr<CAccountData>& store);
    // The command's remote id (m_nRemoteId); 0 for a null command.
    static int getLocalCommandRemoteId(const boost::shared_ptr<COrderCommand>& command);
    // A command that runs locally: its remote id is 0 (a null command counts as local).
    static bool isLocalRunCommand(const boost::shared_ptr<COrderCommand>& command);
    // A smoke-test id: above 100000000 and not the unset value 2147483647.
    static bool isSmokeTestId(int id);
    // A bond transfer of custody: trader type 0x2000000 whose transfer record has business type 1081.
    static bool isBondTocCommand(const boost::shared_ptr<COrderCommand>& command);
    // An inter-bank process: trader type 32768 or 0x4000000 (rate transfer), or a bond transfer of custody.
    static bool isInterbankProcess(const boost::shared_ptr<COrderCommand>& command);
    // An OTC command in the wide sense: an OTC process (COtcParamHelper::isOtcProcess), any transfer of custody, a
    // bond tender or an offline IPO.
    static bool isOtcCmd(const boost::shared_ptr<COrderCommand>& command);
    // An algorithm command (trader type 8) whose first leg has order type 13 and the flag "slohedge" 1.
    static bool isKpAlgoSloHedgeCmd(const boost::shared_ptr<COrderCommand>& command);
    // Whether the leg's m_extraParams document ("params") has the int field "slohedge" 1 (absent or not numeric
    // counts 0).
    static bool isKpAlgoSloHedgeOrderParam(const CCodeOrderParam& param);
    // A T0 basket: trader type 4 whose first leg has the flag "t0" 1.
    static bool isT0Cmd(const boost::shared_ptr<COrderCommand>& command);
    // Whether the leg's m_extraParams document ("params") has the int field "t0" 1 (absent or not numeric counts
    // 0): leg.m_extraParams = BSON("t0" << 1).
    static bool isT0OrderParam(const CCodeOrderParam& param);

    // ---- Flow and user parameters --------------------------------------------------------------------------

    // Whether a two-step work flow cancels the command when it moves to the new status.
    static bool shouldCancelCmdInFlow(const boost::shared_ptr<COrderCommand>& command, const EKpUserType& userType,
                                      const EOrderCommandStatus& newStatus,
                                      const boost::shared_ptr<CProductWorkFlow>& workFlow);
    // The four user-parameter reads search COrderCommand::m_vecUserParams (records/CommandRecords.h; the host
    // appends entries with push_back, the last one is the newest) from the newest to the oldest and return a copy
    // of the first entry whose userOperation matches, else a default COrderUserParam of the operation named. In a
    // command of several users (m_vecUsers), an entry of operation -1 met first ends the search: a default of
    // operation 0. Codes: 0 roll-back only; 2 all four reads; 104 to 110 the two unlock reads; 204 marks the last
    // unlock (never returned); 5 only a default. The library gives the codes no names.
    // The newest entry of operation 0 or 2, else a default of operation 5.
    static COrderUserParam getCommandRollBackUserParam(const boost::shared_ptr<COrderCommand>& command);
    // The newest entry of an unlock operation (2, 104 to 110), else a default of operation 5.
    static COrderUserParam getOtcCommandUnlockRollBackParam(const boost::shared_ptr<COrderCommand>& command);
    // As getOtcCommandUnlockRollBackParam, among the entries older than (before, in the vector) the newest one of
    // operation 204 only: that entry and every newer one are passed over ([2, 104, 106, 204, 107] gives 106).
    // Answers the default of operation 5 when no entry has operation 204.
    static COrderUserParam getOtcCommandLastUnlockParam(const boost::shared_ptr<COrderCommand>& command);
    // The newest entry of operation 2, else a default of operation 0 (the same stop rule).
    static COrderUserParam getOtcCommandRunParam(const boost::shared_ptr<COrderCommand>& command);

    // ---- Parameters ----------------------------------------------------------------------------------------

    // The records of "btdparam", "offIpoParam" and "rtfparam"; empty when absent or not a document. The host
    // writes one with fillOtherParam(command->m_params, "offIpoParam", *record) (command/OtherParamFields.h): the
    // record itself, not its shared_ptr, which has no codec and does not compile.
    static boost::shared_ptr<CBondTendersParam> getBtdParam(const boost::shared_ptr<COrderCommand>& command);
    // The offline-IPO record under "offIpoParam" of the command's parameters; empty when absent or not a document.
    static boost::shared_ptr<COfflineIPOParam> getOfflineIPOParam(const boost::shared_ptr<COrderCommand>& command);
    // The rate-transfer record under "rtfparam" of the command's parameters; empty when absent or not a document.
    static boost::shared_ptr<CRateTransferParam> getRTFParam(const boost::shared_ptr<COrderCommand>& command);
    // Market, code, name and operation that describe the command, by trader type: inter-bank (32768) "BANK" and
    // the code, name and operation of m_ibankParam; rate transfer the "rtfparam" record's operation only; bond
    // tender the "btdparam" record's market, code, name and operation 1097; OTC (512) the OTC record's market,
    // code, name and business type (market cleared for businesses 205, 206, 210); offline IPO the "offIpoParam"
    // record's code, name and operation, no market (take it from the leg createFakeCmd derives). Every other
    // kind by its first leg in m_vecOrderParams (instrument and m_nOperationType): a basket hedge by its first
    // stock leg, not its futures contract (which createFakeCmd appends after the legs); a futures hedge's
    // contracts in m_hedgeParams are not read. Outputs its kind does not name keep their values; nothing is
    // written without the record or leg.
    static void getGeneralParam(const boost::shared_ptr<COrderCommand>& command, std::string& market,
                                std::string& code, std::string& name, EOperationType& operation);

    // ---- Stop reason ---------------------------------------------------------------------------------------

    // The stored reason of a stopped (status 5) command; 0 otherwise or when none is stored. A bare number: the
    // library names only 0 (CMD_STOP_REASON_NONE), defines no "stopped by the system" value and has no text for
    // any reason (TypeManager::getEnumItemName answers the number, "1"); the values and texts are the host's.
    static ECmdStopReason getStopReason(const boost::shared_ptr<COrderCommand>& command);
    // Stores the reason in the command's parameters (field 2003, "fk_2003"), whatever the command's status;
    // nothing for a null command.
    static void setStopReason(const boost::shared_ptr<COrderCommand>& command, ECmdStopReason reason);

    // ---- Texts and copies ----------------------------------------------------------------------------------

    // Converts the command's display texts from UTF-8 to GBK in place.
    static void convertCmdString2Gbk(boost::shared_ptr<COrderCommand>& command);
    // A copy that shares no account record with the command.
    static boost::shared_ptr<COrderCommand> deepCopy(const boost::shared_ptr<COrderCommand>& command);
    // One log line; the empty text for a null command.
    static std::string getLogString(const boost::shared_ptr<COrderCommand>& command);
};

// Sets a field under a key given as text: false for an empty key (an empty value is written as ""), or when
// the rebuild fails.
bool appendBsonStringParam(bson::BSONObj& object, const std::string& key, const std::string& value);

// As above with a double element; the key is not tested. No typed reader goes with it (parserBsonParam has no
// double kind): read it back as object[key].number(), 0 for an absent key or one of another type (Number()
// throws there).
bool appendBsonDoubleParam(bson::BSONObj& object, const std::string& key, const double& value);

}  // namespace qnservice
