#pragma once
// How one leg of a hedge order is worked: at the queue or the counterparty price, with or without chasing the
// unfilled remainder, and the three counts that go with it. The choice travels in a BSON document and in a
// short text "algo,patchCount,superTick,maxOrderCount" that other modules write and read, so neither form may
// change.

#include <cstdint>
#include <string>

#include "bson/bson.h"

namespace qnservice {

class CCodeOrderParam;

// Any value outside 1 to 8 (0 included) is no algorithm.
enum EHedgeItemAlgo : int32_t {
    HEDGE_ITEM_ALGO_NONE = 0,
    HEDGE_ITEM_ALGO_QUEUE = 1,                    // 挂单价,不追单
    HEDGE_ITEM_ALGO_QUEUE_SUPER_TICK = 2,         // 挂单价超一档,不追单
    HEDGE_ITEM_ALGO_COUNTER = 3,                  // 对手价,不追单
    HEDGE_ITEM_ALGO_COUNTER_CHASE_PARTIAL = 4,    // 对手价,部成追单
    HEDGE_ITEM_ALGO_COUNTER_NO_BOOK_SPLIT = 5,    // 对手价,不按照盘口拆单
    HEDGE_ITEM_ALGO_COUNTER_CHASE_AT_ONCE = 6,    // 对手价,立即追单
    HEDGE_ITEM_ALGO_COUNTER_CHASE_OPPORTUNE = 7,  // 对手价,伺机追单
    HEDGE_ITEM_ALGO_QUEUE_CHASE_AT_ONCE = 8,      // 挂单价,立即追单
};

class CHedgeItemAlgoParam {
public:
    CHedgeItemAlgoParam() = default;

    // Each of the four keys present takes its number as an int32 (a double truncated, an int64 cut to its low
    // 32 bits, any other element 0); an absent key leaves its field as it is.
    void bsonValueFromObj(bson::BSONObj document);
    // "m_eAlgoType", "m_nPatchCount", "m_nSuperTick", "m_nMaxOrderCount" as int32, in that order.
    void appendElements(bson::BSONObjBuilder& builder) const;

    // The four fields in decimal, joined by ",".
    std::string toString() const;
    // At least three pieces split at ","; they fill the algorithm, the patch count, the super ticks and, when
    // there is a fourth, the largest order count; pieces past the fourth are ignored. Each piece is one decimal
    // number (leading blanks allowed, the empty piece is 0) that must fit an int32; the low 32 bits of what it
    // reads are stored before that is checked. The first bad piece stops the reading with false, the fields
    // already stored (that piece's included) keeping their new values, and `error`, when given, becomes
    // "format error: " followed by the whole text given ("format error: 1,x,2"). Fewer than three pieces give
    // false and that error too, with no field changed ("3,4" leaves all four as they were). On true `error` is
    // left untouched.
    bool fromString(const std::string& text, std::string* error = nullptr);

    // The algorithm's name; for algorithms past 3 followed by the super ticks and the patch count.
    std::string getTipMsg() const;

    // Sets only the leg's price type and super price for the algorithm; a value that is no algorithm leaves the
    // leg as it is. 1 and 8: price type 13, super price 0, no super-price setting; 3 to 7: the same with price
    // type 14; 2: price type 13 and a new setting of one tick (type 3, value 1.0), the super price left as it
    // was (unset, DBL_MAX, on a fresh leg). None of the three counts reaches the leg: m_nSuperTick is never the
    // leg's super price or setting (getTipMsg shows it); the counts are the host's to apply.
    void fillOrderParam(CCodeOrderParam& leg) const;

    EHedgeItemAlgo m_eAlgoType = HEDGE_ITEM_ALGO_NONE;
    int32_t m_nPatchCount = 10;
    int32_t m_nSuperTick = 1;
    int32_t m_nMaxOrderCount = 200;
};

}  // namespace qnservice
