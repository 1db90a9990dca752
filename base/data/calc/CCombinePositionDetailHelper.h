#pragma once
// Futures combination positions: the two legs of a position opened by a combined order ("SP a&b"), one
// CCombinePositionDetail per leg. Nothing here asks the broker type: on legs built from stock-option deals the
// same rule answers a figure no exchange charges (a bull call spread's bought call carries its own margin), no
// line. Stock-option combinations are CStkOptCombPositionDetail (records/OptionCombRecords.h), code "a/b".
// Only one leg of a pair carries the pair's margin, the one whose own margin is the larger; this class chooses
// it, finds the other leg, names the legs and splits a combination that is partly closed.
//
// Every function is static. getRefPosition holds the store's lock for its look-up; the others rely on the
// store's own locking for each call and change the records passed in without a lock: callers own them.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/CombinePositionRecords.h"
#include "records/FeeRecords.h"

namespace qnservice {

class CAccountData;

class CCombinePositionDetailHelper {
public:
    CCombinePositionDetailHelper() = delete;

    // Margin from the carried rates: volume x leg price x multiple x rate by money + volume x rate by volume.
    static void refresh(CCombinePositionDetail& leg);
    // The other leg of the same combination as stored in the account; empty when not stored.
    static boost::shared_ptr<CCombinePositionDetail> getRefPosition(const CCombinePositionDetail& leg,
                                                                   boost::shared_ptr<CAccountData> account);
    // Moves the pair's margin onto the leg whose own margin (from its fee record, else its margin member) is the
    // larger; on a tie the second leg carries, and a leg that carries already keeps its figures. A flag is set
    // (never cleared) when its leg was changed. Nothing happens when a leg or the account is missing.
    static void tryRefreshMargin(CCombinePositionDetail* firstLeg, CCombinePositionDetail* secondLeg,
                                 boost::shared_ptr<CAccountData> account, bool& firstChanged, bool& secondChanged);
    // carries false: margin, exchange margin, rates and multiple become 0. carries true: margin and exchange
    // margin from the fee record (0 where a fee function cannot answer), the rates of the leg's direction and
    // hedge flag (0 when the fee record has none, or an unset one) and the instrument's volume multiple; a null
    // fee record changes nothing.
    static void setMarginRef(CCombinePositionDetail* leg, boost::shared_ptr<CInstrumentFee> fee, bool carries);
    // tryRefreshMargin with the first leg (leg id 0) first; each leg changed is stored again in the account.
    // Answers the futures rule on stock-option legs too (the larger leg alone carries), with no line.
    static void refreshMargin(boost::shared_ptr<CAccountData> account, boost::shared_ptr<CCombinePositionDetail> leg,
                              boost::shared_ptr<CCombinePositionDetail> otherLeg);
    // 1 when the "&" of the combined code stands before the leg code, else 0 (a code without "&" that holds the
    // leg gives 1, a leg not found 0). The leg code is found as a substring: a second leg whose code ends the
    // first leg's code ("SP pp2409&p2409") gives 0. Give the futures form "SP a&b": the stock-option form "a/b"
    // has no "&", so both legs answer 1, no line; genCombinePositionDetail then files the second leg under the
    // next free trade id ("<id>_0") and the legs never pair.
    static int getLegId(const std::string& combinationCode, const std::string& legCode);
    // The id of the other leg of a pair: 1 for leg id 0, else 0.
    static int getRefLegId(int legId);
    // Key of the leg's position detail: CPositionDetail::genKey(account, exchange, code, hedge flag, direction,
    // open date, trade id, "", side flag '0' (48, not 0), securities account 0).
    static std::string genPositionKey(const CCombinePositionDetail& leg);
    // Keeps `volumeKept` in the combination (changed in place, not stored) and stores the rest as a new
    // combination under the next free trade id; the leg's position detail is split at the same volume and
    // stored again. Nothing happens unless 0 <= volumeKept < the combination's volume. Without the leg's position
    // detail the rest is stored all the same and the position is not split (ERROR line); a position of another
    // volume is split after an ERROR line. Only this leg is split, and the rest is a copy: both parts keep the
    // whole margin, exchange margin and rates. Call refresh on both and store them to divide the margin.
    static void split(boost::shared_ptr<CCombinePositionDetail> combination, boost::shared_ptr<CAccountData> account,
                      int volumeKept);
    // Leg id of a leg on counters that report combination numbers: the leg is first taken as leg 0 (its leg id
    // is set to 0); 0 when no leg 0 of the combination is stored yet or the stored one is this leg's code, 1
    // when the stored leg 0 is another code. 0 when either argument is missing.
    static int getHsLegId(boost::shared_ptr<CAccountData> account, boost::shared_ptr<CCombinePositionDetail> leg);
};

}  // namespace qnservice
