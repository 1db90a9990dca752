#pragma once
// Conditional-hedge commands: free functions of namespace cond_hedge around their hedge parameters, prices,
// valid periods and order flags, and CCondHedgeHelper, the hedge extension fields of commands and legs.
// Stateless, on the caller's thread, no locks.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "command/CommandConditionEnums.h"
#include "record/TradeEnums.h"
#include "records/CommandConditionRecords.h"

namespace qnservice {

class CCodeOrderParam;
class CFutureHedgeParam;
class CFutureHedgeParamPair;
class COrderCommand;

namespace cond_hedge {

// Prices by time (any unit, used consistently): the price under time k is that of the interval ending at k and
// beginning at the previous time of the map.
typedef std::map<int64_t, double> CTimePriceMap;

// ---- Prices at the hedge precision -------------------------------------------------------------------------

// The decimals of a hedge parameter's precision value: 4 when unset (2147483647), held to 0..9 otherwise.
int getPrecision(int precision);
// The same for the precision a hedge parameter carries.
int getPrecision(const CCondHedgeParam& param);
// 1 / 10^precision for a positive precision, else 1.0.
// The helpers below take the decimals, not the raw m_nPrecision: pass getPrecision(param). Given the unset
// 2147483647 (or any large number) as it is, they saturate: tickFromPrecision answers 0, roundByPrecision
// returns the value unrounded and compareByPrecision calls every pair of positive values equal.
double tickFromPrecision(int precision);
// value x 10^precision rounded half up, floor(x + 0.5) for either sign (spreads are often negative), so -2.4
// gives -2 and -2.6 gives -3 at precision 0. A precision below 1 scales by 1. Saturates outside the 64-bit
// range; NaN gives 0.
int64_t roundPowByPrecision(double value, int precision);
// That integer scaled back: 2.346 at precision 2 gives 2.35. A value whose scaled form has no 64-bit integer
// (an unset DBL_MAX price, NaN, infinities) is returned unchanged.
double roundByPrecision(double value, int precision);
// -1, 0 or 1 as roundPowByPrecision of a is below, equal to or above that of b.
int compareByPrecision(double a, double b, int precision);

// ---- Price series --------------------------------------------------------------------------------------------

// The time-weighted average price over [from, to]. DBL_MAX for a negative bound, from not below to, an empty
// series, or a series that does not reach past from and up to to. The first price also covers the time from
// `from` up to the first key: ({10: 12, 20: 11}, 0, 20) gives 11.5.
double calcAveragePrice(const CTimePriceMap& series, int64_t from, int64_t to);
// "[[time,price],[time,price]]" in ascending time; "[]" for an empty series.
std::string getLogString(const CTimePriceMap& series);

// ---- Valid periods and order flags ---------------------------------------------------------------------------

// Moves the valid period of an algorithmic leg (order types 1, 2, 25, 27, 28) to start now, by the primitive's
// clock: a kept valid duration (field "262144" under the valid-time override bit) runs from now; else a valid
// period keeps its length, and one that ends before it starts ends never. Other legs, and every leg when there
// is no primitive, are left alone.
void fixValidTime(CCodeOrderParam& leg);

// The price flags a futures exchange accepts: GFD, FAK, FOK for Shanghai, international energy, Zhongjin,
// Dalian, Guangzhou and the empty market; GFD, FAK for Zhengzhou; none elsewhere. The code is not used.
std::vector<EOrderPriceFlag> getOrderFlags(const std::string& market, const std::string& code);

// ---- Hedge parameters ------------------------------------------------------------------------------------------

// Kind of a conditional hedge, bits 2 to 9 of the hedge parameters' flag word. 0 and every unnamed value are a
// multi-leg arbitrage.
enum ECMHedgeType : int {
    CM_HEDGE_TYPE_MULTI_LEG = 0,
    CM_HEDGE_TYPE_BASKET = 1,
    CM_HEDGE_TYPE_TABLE_STRATEGY = 2,
    CM_HEDGE_TYPE_OPTION_STRATEGY = 3,
    CM_HEDGE_TYPE_PROPORTIONAL_CLOSE = 4,
    CM_HEDGE_TYPE_ARBITRAGE = 5,
};

// Kind of a hedge group, a 3-bit value in bits 15 to 17 of the flag word; stored and extracted only: its numbers
// are the host's own.
enum ECMHedgeGroupType : int {
};

// Status of a conditional hedge (field fk_2007); stored and read only. -1 stands for none read; the other numbers
// are the host's own (the library gives them no meaning and no call sets one).
enum ECMHedgeStatus : int {
    CM_HEDGE_STATUS_NONE = -1,
};

// Bits 2 to 9 of the flag word.
ECMHedgeType getCondHedgeType(int flags);
// The type of the command's hedge parameters (field fk_2006); 0 for an empty pointer or unreadable parameters.
ECMHedgeType getCondHedgeType(const boost::shared_ptr<COrderCommand>& command);
// Replaces bits 2 to 9 by the low 8 bits of the type; the other bits stay.
void setCondHedgeType(int& flags, ECMHedgeType type);
// The display name of the type, "多腿套利" for 0 and unnamed values.
std::string getCondHedgeTypeName(ECMHedgeType type);
// Bits 15 to 17 of the flag word.
ECMHedgeGroupType getCondHedgeGroupType(int flags);
// Replaces bits 15 to 17 by the low 3 bits of the group type; the other bits stay.
void setCondHedgeGroupType(int& flags, ECMHedgeGroupType groupType);

// Hedge parameters whose condition compares the last price of the market and code with the value: mode 0, one
// price token in a new expression, tolerance DBL_MAX, one round for any volume, second value 0.
CCondHedgeParam genCondParam(const std::string& market, const std::string& code, ECommandConditionOperator op,
                             double value);
// The same with the condition counting as always true (bit 0 of the flag word). No call of the library reads
// bits 0 and 1: evaluating the expression gives the plain comparison's value; the host applies the bits.
CCondHedgeParam genCertainlyCondParam(const std::string& market, const std::string& code,
                                      ECommandConditionOperator op, double value);
// The same with an impossible condition (the name's own spelling): it counts as never true (bit 1 of the flag
// word).
CCondHedgeParam genImposibleCondParam(const std::string& market, const std::string& code,
                                      ECommandConditionOperator op, double value);
// The comparison with its sides swapped: ">" and "<", ">=" and "<="; 0 for every other operator.
ECommandConditionOperator getReverseOperator(ECommandConditionOperator op);

}  // namespace cond_hedge

// The hedge extension fields. Writers rebuild the document with every other element kept in order and the
// field last, and leave it as it was when the BSON library fails; readers answer false for an absent field
// and never create one. Failures are logged at DEBUG and answer false; nothing throws.
class CCondHedgeHelper {
public:
    // The command hedge types of conditional hedges: 2, 3, 6 and 7.
    static bool isCondHedgeType(EKpHedgeType hedgeType);

    // fk_2006 of a command's parameter document, the record's elements as an embedded document. The reader fills
    // the record whole from an embedded document and leaves it unchanged for another type (still true).
    static bool setCondHedgeParam(bson::BSONObj& document, const CCondHedgeParam& param);
    // Reads fk_2006 into the record (whole from an embedded document, unchanged but true for another type); false,
    // record untouched, when the field is absent or unreadable.
    static bool getCondHedgeParam(const bson::BSONObj& document, CCondHedgeParam& param);

    // fk_2007 as int32. The reader sets -1 first, then the element's number as int32 (0 for a non-number).
    static bool setCondHedgeStatus(bson::BSONObj& document, cond_hedge::ECMHedgeStatus status);
    // Reads fk_2007: sets `status` to -1 first, then to the element's int32 number (0 for a non-number); false
    // when the field is absent or unreadable (status then -1).
    static bool getCondHedgeStatus(const bson::BSONObj& document, cond_hedge::ECMHedgeStatus& status);

    // Per hedge group, in the own parameter document of the hedge parameters: fk_2012 the active leg key, fk_2013
    // the number per round, each a flat map array. Reading adds to the map (see the map codec of
    // OtherParamFields.h); a field that is no array leaves it unchanged and answers true.
    static bool setGroupActiveKeys(bson::BSONObj& document, const std::map<int, std::string>& keys);
    // Adds the active leg key per hedge group from fk_2012 to `keys`; false for an absent field, true and `keys`
    // unchanged when it is no array.
    static bool getGroupActiveKeys(const bson::BSONObj& document, std::map<int, std::string>& keys);
    // Writes the number per round of each hedge group into fk_2013 as a flat map array; false, document untouched,
    // when the BSON library fails.
    static bool setGroupNumPerRound(bson::BSONObj& document, const std::map<int, int>& numbers);
    // Adds the number per round of each hedge group from fk_2013 to `numbers`; false for an absent field, true and
    // `numbers` unchanged when it is no array.
    static bool getGroupNumPerRound(const bson::BSONObj& document, std::map<int, int>& numbers);

    // fk_2014 the hedge group id and fk_2015 the group count, in a leg's parameter document. Both are always
    // written, respectively read (an absent one leaves its variable unchanged); true only when both succeed.
    static bool setGroupIdAndCount(bson::BSONObj& document, int groupId, int groupCount);
    // Reads fk_2014 into `groupId` and fk_2015 into `groupCount`, each left unchanged when absent; true only when
    // both are read.
    static bool getGroupIdAndCount(const bson::BSONObj& document, int& groupId, int& groupCount);

    // Renewal commands: any command whose hedge parameter document (m_hedgeParams) holds a
    // CFutureHedgeParamPair; neither the trader type nor the hedge type is asked (the hedge type only goes
    // into the INFO line).
    //
    // Fills one leg from one leg of a hedge set: the account of the account key, the instrument the instrument
    // centre finds by the code, then the order setting of the text before any "^"
    // (COrderParamHelper::opSettingToParam, no quote, the leg's own price). The given price type, operation
    // type and volume are written first, but the setting decides the leg's price type and order type (an
    // empty text gives the default setting: price type -1), so the set's m_nPriceType1/2/3 never reach the
    // leg: the price type travels only in m_strParam1/2/3. The operation type and volume stay the given ones.
    // The flag word comes from the source parameters'
    // entry at the index when that is not 0, else bit 0x1000 under the set's hedge-leg switch. From the
    // command's leg at the index the leg takes its secu account, hedge flag, extra-parameter flags and
    // parameter document. False, leg untouched, for an empty command or an index outside its legs; false
    // after an INFO line for an unknown instrument.
    static bool transOrderParam(const boost::shared_ptr<COrderCommand>& command, const CFutureHedgeParamPair& pair,
                                int index, CCodeOrderParam& leg, const CFutureHedgeParam& set,
                                const std::string& accountKey, const std::string& code, int priceType,
                                int operationType, const std::string& settingText, int volume);
    // The renewal command as a conditional-hedge command: a copy carrying hedge parameters built from the first set in
    // fk_2006 and legs rebuilt from the sets (two; three with multi; four with reverse), each with the key integer of
    // its set and the business value of the command's first leg. The command must already hold at least two legs (three
    // with multi; reverse reuses the first two for its other two): the rebuilt legs take their secu account, hedge flag
    // and documents from them. The given command itself when it is empty, when keepExisting is set and it already holds
    // fk_2006, when it has fewer than two legs (three with multi), or when a leg cannot be built (a command with no
    // hedge pair in m_hedgeParams too: INFO "[condhedge] [cmd|<id>] transHedge [] instrument not found"). The given
    // command is never changed. The condition: the first set's m_nCondKind (0 ">", 1 ">=", 2 "<", 3 "<=")
    // translated to the operator ids 2, 3, 4, 5 (CMD_COND_OP_GREATER ... CMD_COND_OP_LESS_EQUAL) as m_nOperator,
    // m_dCondValue as m_dValue, and as left side only the set's m_condExpression: answers an empty
    // m_expression (nothing to compare, no line) while that is unset, so build it first (e.g. the legs' spread, "A - B"
    // over two latest-price tokens). m_nFlags stays 0. m_strActiveKey is getLegKey of the command's own first leg,
    // "____0____-1________" for a bare one, which names no rebuilt leg unless that leg carries the set's key integer,
    // leg-1 operation type and instrument.
    static boost::shared_ptr<COrderCommand> transFromRenewCmd(const boost::shared_ptr<COrderCommand>& command,
                                                              bool keepExisting);
};

}  // namespace qnservice
