// Single-side futures margin of an account, with the pairing of DCE holdings opened before today.
#include <algorithm>
#include <cctype>
#include <set>

#include <boost/make_shared.hpp>
#include <fmt/format.h>

#include "account/CAccountData.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/COrderDetailHelper.h"
#include "calc/CPositionDetailHelper.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/AccountKeys.h"
#include "record/NumberHelper.h"
#include "records/AccountRecords.h"
#include "records/CreditRecords.h"
#include "records/FeeRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// The exchanges' single-side rules apply on this platform only.
const int kSingleSidePlatform = 20001;
// Accounts of this platform have their CZCE holdings charged in full.
const int kCzceFullChargePlatform = 20026;
// These flags are character codes held in integers: a record matches '4' with the value 52, not
// with 4.
const int kCombinationLeg = '4';
const int kCzceTagGroupKind = '2';
const int kArbitrageHedge = '2';
const int kExemptFlag = '0';

// Off that platform every rule is off and both sides count in full, which reads like a plain margin sum; said once
// per platform id, so a host that passed its own platform id learns why the sides were not netted.
void noteRulesOff(int platformId)
{
    // Never destroyed: margins may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(256);
    QN_LOG_FMT(said->onceLevel(std::to_string(platformId), "DataHelper::calcSingleMargin :", "platform ids"),
               "DataHelper::calcSingleMargin : platformId {0} is not {1}, the platform of the exchanges' single-side "
               "rules: every holding and order counts in full (both sides, no pairing)",
               platformId, kSingleSidePlatform);
}

// A market of no single-side rule (GFEX, or a spelling the rules do not take, "shfe") is charged in full on both
// sides, which reads like a margin summed by mistake: said once per market.
[[gnu::cold, gnu::noinline]] void noteNoRule(const std::set<std::string>& markets)
{
    // Never destroyed: margins may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(256);
    for (const std::string& market : markets) {
        QN_LOG_FMT(said->onceLevel(market, "DataHelper::calcSingleMargin :", "markets without a rule"),
                   "DataHelper::calcSingleMargin : market \"{0}\" has no single-side rule: its holdings and orders "
                   "count in full on both sides (the rules take SHFE as \"SF\", \"SHFE\", \"SFO\"; CFFEX \"IF\", "
                   "\"CFFEX\", \"IFO\"; INE \"INE\"; DCE \"DF\", \"DCE\", \"DFO\"; CZCE \"ZF\", \"CZCE\", "
                   "\"ZFO\"; case matters)",
                   market);
    }
}

// A record's market may be the exchange name ("SHFE") or its market code ("SF", "SFO"): each rule asks the
// exchange, whatever the spelling.
bool isProductSideMarket(const std::string& market)
{
    // These three exchanges net long against short per product. DCE and CZCE have branches of
    // their own in classify and addOrderFrozen.
    return isShanghaiFuture(market) || isZhongjinFuture(market) || isIntlEnergyFuture(market);
}

// ---- DCE pairing ---------------------------------------------------------------------------------------------

template <typename R>
bool isPairable(const boost::shared_ptr<R>& holding)
{
    // A holding used up by an earlier match has volume 0, so this test also keeps it from being
    // paired or charged a second time.
    return holding && holding->m_nVolume > 0;
}

// Marks a holding as used up. It stays in its list, where later passes skip it by its volume.
template <typename R>
void empty(R& holding)
{
    holding.m_nVolume = 0;
    holding.m_dMargin = 0.0;
}

// Pairs two lists from their front; i and j end at the first entries left unmatched. A matched part is charged
// the larger margin of its two sides.
template <typename R>
void pairLists(const std::vector<boost::shared_ptr<R> >& x, const std::vector<boost::shared_ptr<R> >& y,
               double& margin, std::size_t& i, std::size_t& j)
{
    // With 5 lots of margin 500 against 3 lots of margin 330, the matched 3 lots cost the larger
    // of 300 and 330, so 330 is charged. The first holding goes on with 2 lots of margin 200, and
    // the other list moves to its next entry.
    while (i < x.size() && j < y.size()) {
        if (!isPairable(x[i])) {
            ++i;
            continue;
        }
        if (!isPairable(y[j])) {
            ++j;
            continue;
        }
        // The lists are constant but the records they point to are not. What is taken off here is
        // seen by the passes that follow, and that is how a lot is matched only once.
        R& a = *x[i];
        R& b = *y[j];
        // Amounts go through countableAmount before any arithmetic, so that the marker of a margin
        // not yet computed does not spread into the sum.
        const double ma = countableAmount(a.m_dMargin);
        const double mb = countableAmount(b.m_dMargin);
        const int64_t va = a.m_nVolume;
        const int64_t vb = b.m_nVolume;
        if (va == vb) {
            margin += std::max(ma, mb);
            empty(a);
            empty(b);
            ++i;
            ++j;
        } else if (va > vb) {
            margin += std::max(static_cast<double>(vb) / static_cast<double>(va) * ma, mb);
            // The rest keeps its margin per lot, so it can be matched or charged later without
            // going back to the original record.
            a.m_dMargin = static_cast<double>(va - vb) * ma / static_cast<double>(va);
            a.m_nVolume = va - vb;
            empty(b);
            ++j;
        } else {
            margin += std::max(static_cast<double>(va) / static_cast<double>(vb) * mb, ma);
            b.m_dMargin = static_cast<double>(vb - va) * mb / static_cast<double>(vb);
            b.m_nVolume = vb - va;
            empty(a);
            ++i;
        }
    }
}

// Charges what pairLists left unmatched. The entry at `from` may be partly used and then counts
// with its reduced margin.
template <typename R>
void chargeFrom(const std::vector<boost::shared_ptr<R> >& holdings, std::size_t from, double& margin)
{
    for (std::size_t k = from; k < holdings.size(); ++k) {
        if (isPairable(holdings[k])) {
            margin += countableAmount(holdings[k]->m_dMargin);
        }
    }
}

// Instrument, then direction, then the holdings in the order they were met. The records are meant
// to be changed by the pairing, so they must not be the account's own.
template <typename R>
using DceLists = std::map<std::string, std::map<EEntrustBS, std::vector<boost::shared_ptr<R> > > >;

// Adds only the matched parts to the margin. What stays unmatched is not charged here but left in
// the records, with reduced volume and margin, for the next pass.
template <typename R>
void crossPairs(const DataHelper::InstrumentPairList& pairs, const DceLists<R>& holdings, double& margin)
{
    for (const std::pair<std::string, std::string>& pair : pairs) {
        const typename DceLists<R>::const_iterator first = holdings.find(pair.first);
        const typename DceLists<R>::const_iterator second = holdings.find(pair.second);
        if (first == holdings.end() || second == holdings.end()) {
            continue;
        }
        // Both ways are tried: longs of the first contract against shorts of the second, then
        // shorts against longs.
        for (const auto& side : first->second) {
            const EEntrustBS opposite = side.first == ENTRUST_BUY ? ENTRUST_SELL : ENTRUST_BUY;
            const auto other = second->second.find(opposite);
            if (other == second->second.end()) {
                continue;
            }
            // The end positions are not needed afterwards, because the volumes in the records
            // already tell what is left.
            std::size_t i = 0;
            std::size_t j = 0;
            pairLists(side.second, other->second, margin, i, j);
        }
    }
}

// The accounts told that no DCE pair list is filed, shared by the detail and the statistics forms. Never destroyed:
// margins may be computed from a static destructor at exit.
CLogOnceKeys& dcePairsSaid()
{
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    return *said;
}

// With no pair list filed, DCE holdings of two contracts on opposite sides are margined each in full, which reads
// like a pairing that found nothing to pair: said once per account with the first two such contracts.
template <typename R>
void noteNoDcePairs(const DceLists<R>& holdings, const boost::shared_ptr<CAccountData>& account)
{
    std::string longCode;
    std::string shortCode;
    for (const auto& instrument : holdings) {
        for (const auto& side : instrument.second) {
            const bool held = std::any_of(side.second.begin(), side.second.end(),
                                          [](const boost::shared_ptr<R>& holding) { return isPairable(holding); });
            if (!held) {
                continue;
            }
            if (side.first == ENTRUST_BUY && longCode.empty()) {
                longCode = instrument.first;
            } else if (side.first == ENTRUST_SELL && shortCode.empty()) {
                shortCode = instrument.first;
            }
        }
    }
    // Needs two different contracts on opposite sides. Long and short of the same contract are
    // netted by pairSameInstrument without any pair list.
    if (longCode.empty() || shortCode.empty() || longCode == shortCode) {
        return;
    }
    const boost::shared_ptr<CAccountInfo> info =
        account ? account->getAccountInfo() : boost::shared_ptr<CAccountInfo>();
    QN_LOG_FMT(dcePairsSaid().onceLevel(info ? info->getKey() : std::string(), "DataHelper::calcSingleMargin :",
                                        "accounts"),
               "DataHelper::calcSingleMargin : account {0} holds DCE contracts on opposite sides ({1} long, {2} "
               "short) and no DCE pair list is filed (CMemoryInstrumentCenter::setDCEPairLists): no two contracts "
               "are paired, each is margined in full",
               info ? info->m_strAccountID : std::string(), longCode, shortCode);
}

// Long against short of each instrument; whatever is left is charged in full.
template <typename R>
void pairSameInstrument(const DceLists<R>& holdings, double& margin)
{
    // Stands in for a side that is not there, so that the references below have an empty list to
    // bind to.
    static const std::vector<boost::shared_ptr<R> > kNone;
    for (const auto& instrument : holdings) {
        const auto& sides = instrument.second;
        // With holdings in one direction only there is nothing to match, and all of them are
        // charged in full.
        if (sides.size() < 2) {
            for (const auto& side : sides) {
                chargeFrom(side.second, 0, margin);
            }
            continue;
        }
        const auto longs = sides.find(ENTRUST_BUY);
        const auto shorts = sides.find(ENTRUST_SELL);
        const std::vector<boost::shared_ptr<R> >& x = longs == sides.end() ? kNone : longs->second;
        const std::vector<boost::shared_ptr<R> >& y = shorts == sides.end() ? kNone : shorts->second;
        // The matching ends when one list runs out, so at most one of the two calls after it finds
        // anything left to charge.
        std::size_t i = 0;
        std::size_t j = 0;
        pairLists(x, y, margin, i, j);
        chargeFrom(x, i, margin);
        chargeFrom(y, j, margin);
        // Holdings of any other direction have no counterpart: charged in full.
        for (const auto& side : sides) {
            if (side.first != ENTRUST_BUY && side.first != ENTRUST_SELL) {
                chargeFrom(side.second, 0, margin);
            }
        }
    }
}

// ---- The account's sums --------------------------------------------------------------------------------------

struct CSides {
    // Margins of one product under one hedge flag. Holdings and orders stay apart because they end
    // in different results, though the side is chosen on both together.
    double longPosition = 0.0;
    double shortPosition = 0.0;
    double longOrder = 0.0;
    double shortOrder = 0.0;
};

// Also used for combinations, where the first field takes the first leg's share and the second
// field the second leg's, whatever their directions.
struct CLongShort {
    double longSide = 0.0;
    double shortSide = 0.0;
};

// Working sums of one calculation. Records are first sorted into the maps, and the maps are then
// settled into `margin` and `frozen` once they are complete. The last four figures (common,
// arbitrage, instrument, product) only feed the debug line and do not affect the result.
template <typename R>
struct CMarginState {
    int platformId = 0;
    boost::shared_ptr<CAccountData> account;
    // Codes of instruments whose two sides are not netted. Filled before any holding is looked at,
    // because addToProductSide asks it for each record.
    std::set<std::string> exempt;
    std::map<int, std::map<std::string, CSides> > products;            // hedge flag, product
    std::map<int, std::map<std::string, CLongShort> > czcePositions;   // hedge flag, instrument
    std::map<int, std::map<std::string, CLongShort> > czceOrders;      // hedge flag, instrument
    std::map<int, std::map<std::string, double> > czceTagMaxima;       // tag group, tag key (details)
    std::map<std::string, std::map<int, double> > czceArbitrage;       // instrument, direction (statistics)
    DceLists<R> dce;
    std::map<int, std::map<std::string, CLongShort> > combinations;    // hedge flag, combination (details)
    // Combination legs already counted, known by address. Both legs are entered when the first is
    // met, so the partner is skipped when its turn comes.
    std::set<const IData*> taken;
    std::set<std::string> noRule;  // markets charged in full for want of a rule (said after the sums)
    // Kept out of `margin` because the figure stored in the account detail leaves options out,
    // while the margin handed to the caller includes them.
    double optionMargin = 0.0;
    double margin = 0.0;
    double frozen = 0.0;
    double common = 0.0;
    double arbitrage = 0.0;
    double instrument = 0.0;
    double product = 0.0;

    // The side is chosen on holdings and orders together, and both amounts then come from that
    // side. With 100 long held, 80 short held and a short order of 50, the short side wins by 130
    // to 100: margin grows by 80 and frozen by 50. On a tie the short side is taken.
    void chooseLargerSide(const CSides& sides)
    {
        if (sides.longPosition + sides.longOrder > sides.shortPosition + sides.shortOrder) {
            margin += sides.longPosition;
            frozen += sides.longOrder;
            product += sides.longPosition;
        } else {
            margin += sides.shortPosition;
            frozen += sides.shortOrder;
            product += sides.shortPosition;
        }
    }
};

// A record without a product id is paired with every other one without, not with its own product's: a long
// "rb" holding against a short one without "rb" counts both sides in full. Said once per instrument.
void noteNoProduct(const std::string& market, const std::string& code)
{
    // Never destroyed: margins may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    // The product of a domestic futures code is its leading letters ("rb" of rb2701).
    std::string product;
    // The cast matters: isalpha has no defined result for a negative char, which a code with
    // non-ASCII bytes could contain.
    for (const char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            break;
        }
        product += c;
    }
    const std::string hint = product.empty() ? std::string() : fmt::format(", \"{}\" for {}", product, code);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({market, code}), "DataHelper::calcSingleMargin :",
                               "instruments without a product id"),
               "DataHelper::calcSingleMargin : [{0}.{1}] has no m_strProductID: its side is summed with the other "
               "records without one, not with its product's (set m_strProductID{2})",
               market, code, hint);
}

// SHFE, CFFEX and INE: an exempt instrument is charged in full (into `whole`), others add to their side of the
// product; a direction that is neither long nor short adds nothing.
template <typename R, typename Rec>
void addToProductSide(CMarginState<R>& state, const Rec& record, double amount, double& whole,
                      double CSides::*longSide, double CSides::*shortSide)
{
    // The exemption is tested first, so an exempt record counts in full whatever its direction and
    // never reaches the product sums.
    if (state.exempt.count(record.m_strInstrumentID) != 0) {
        whole += amount;
        return;
    }
    if (record.m_strProductID.empty() && (record.m_nDirection == ENTRUST_BUY || record.m_nDirection == ENTRUST_SELL)) {
        noteNoProduct(record.m_strExchangeID, record.m_strInstrumentID);
    }
    if (record.m_nDirection == ENTRUST_BUY) {
        // The member pointers choose the fields, so holdings and orders share this code while each
        // fills its own pair. Long and short are netted only within one hedge flag.
        state.products[record.m_nHedgeFlag][record.m_strProductID].*longSide += amount;
    } else if (record.m_nDirection == ENTRUST_SELL) {
        state.products[record.m_nHedgeFlag][record.m_strProductID].*shortSide += amount;
    }
}

// Without an account the id is 0, which is not the full-charge platform, so the normal CZCE rule
// applies.
int platformOf(const boost::shared_ptr<CAccountInfo>& account)
{
    return account ? account->m_nPlatformId : 0;
}

// The CZCE special cases: holdings grouped by an order tag count their largest margin once, statistics of
// arbitrage hedging are summed per instrument and direction.
bool czceSpecial(CMarginState<CPositionDetail>& state, const CPositionDetail& holding, double m)
{
    // Returning false tells classify to go on with the ordinary CZCE sums.
    if (!holding.m_orderTag || holding.m_orderTag->m_nTagKind != kCzceTagGroupKind) {
        return false;
    }
    double& stored = state.czceTagMaxima[holding.m_orderTag->m_nTagGroup][holding.m_orderTag->m_strTagKey];
    // Keeps the largest margin under one group and key: margins of 30, 50 and 40 leave 50, which
    // is charged once at the end.
    stored = absWithin(stored) ? m : std::max(stored, m);
    return true;
}

bool czceSpecial(CMarginState<CPositionStatics>& state, const CPositionStatics& statics, double m)
{
    // The statistics form has no tag test. It picks out arbitrage hedging by the hedge flag
    // instead and keeps each direction apart.
    if (statics.m_nHedgeFlag != kArbitrageHedge) {
        return false;
    }
    state.czceArbitrage[statics.m_strInstrumentID][statics.m_nDirection] += m;
    return true;
}

// Sends one holding to the rule of its exchange. It either adds the margin at once or files it in
// the state, to be settled after all holdings are seen. The tests run from platform to exchange,
// and each branch returns, so a holding is counted in one place only.
template <typename R>
void classify(CMarginState<R>& state, const boost::shared_ptr<R>& record)
{
    const R& r = *record;
    const double m = countableAmount(r.m_dMargin);
    if (state.platformId != kSingleSidePlatform) {
        state.margin += m;
        return;
    }
    const std::string& market = r.m_strExchangeID;
    if (isProductSideMarket(market)) {
        addToProductSide(state, r, m, state.margin, &CSides::longPosition, &CSides::shortPosition);
        return;
    }
    if (isDalianFuture(market)) {
        // A DCE holding opened today takes no part in the pairing and is charged in full at once.
        if (r.m_bIsToday) {
            state.margin += m;
        } else {
            // The pairing reduces what it matches: it works on a copy, never on the account's record.
            const boost::shared_ptr<R> copy = boost::dynamic_pointer_cast<R>(r.copy());
            if (copy) {
                state.dce[r.m_strInstrumentID][static_cast<EEntrustBS>(r.m_nDirection)].push_back(copy);
            }
        }
        return;
    }
    // On the full-charge platform this test fails and the holding falls through to the plain sum
    // at the end.
    if (isZhengzhouFuture(market) && platformOf(r.m_accountInfo) != kCzceFullChargePlatform) {
        if (czceSpecial(state, r, m)) {
            return;
        }
        // Netting is per contract and hedge flag. A direction other than long goes to the short
        // side here.
        CLongShort& sums = state.czcePositions[r.m_nHedgeFlag][r.m_strInstrumentID];
        (r.m_nDirection == ENTRUST_BUY ? sums.longSide : sums.shortSide) += m;
        return;
    }
    // A CZCE holding that gets this far is charged in full on purpose, so its market is not
    // reported as lacking a rule. Neither is a holding without margin, which changes nothing.
    if (!isZhengzhouFuture(market) && m > 0.0) {
        state.noRule.insert(market);
    }
    state.margin += m;
}

// The part before the first '_' is shared by both legs: "T100_1" and "T100_2" both give the
// exchange followed by "T100". Without a '_' the whole id is used.
std::string combinationKeyOf(const CPositionDetail& holding)
{
    const std::string::size_type split = holding.m_strComTradeID.find('_');
    return holding.m_strExchangeID + holding.m_strComTradeID.substr(0, split);
}

// What a leg holds beyond the matched part is an ordinary holding.
void classifyRemainder(CMarginState<CPositionDetail>& state, const CPositionDetail& holding, int64_t matched,
                       const boost::shared_ptr<CCalcInfo>& settings)
{
    // With equal volumes on both legs nothing is left, and this is the usual way out.
    if (holding.m_nVolume <= matched) {
        return;
    }
    // The remainder is a copy, so the account's record keeps its full volume and margin.
    const boost::shared_ptr<CPositionDetail> rest = boost::dynamic_pointer_cast<CPositionDetail>(holding.copy());
    // Of 10 lots with margin 1000 and 6 matched, 4 lots with margin 400 go on as an ordinary
    // holding.
    const int64_t left = holding.m_nVolume - matched;
    rest->m_nVolume = left;
    rest->m_dMargin = static_cast<double>(left) * countableAmount(holding.m_dMargin)
                      / static_cast<double>(holding.m_nVolume);
    CPositionDetailHelper::refreshBase(
        *rest, CInstrumentFeeHelper::getAccountFee(state.account, holding.m_strExchangeID, holding.m_strInstrumentID),
        settings);
    classify(state, rest);
}

void addCombinationLeg(CMarginState<CPositionDetail>& state, const boost::shared_ptr<CPositionDetail>& holding)
{
    // This leg was counted when its partner was met. Without the test the pair would be charged
    // twice.
    if (state.taken.count(holding.get()) != 0) {
        return;
    }
    const boost::shared_ptr<CPositionDetail> ref =
        CPositionDetailHelper::getCombineRefPosition(*holding, state.account);
    // A leg whose partner cannot be found gets no combination netting and is treated as an
    // ordinary holding.
    if (!ref) {
        classify(state, holding);
        return;
    }
    const int64_t matched = std::min(ref->m_nVolume, holding->m_nVolume);
    if (ref->m_nVolume != holding->m_nVolume) {
        QN_LOG_PF(QN_LOG_ERROR, "[combine] position size not equal %s, %s, %s(%d), %s(%d)",
                  accountDisplayID(state.account ? state.account->getAccountInfo()
                                                 : boost::shared_ptr<CAccountInfo>())
                      .c_str(),
                  holding->m_strComTradeID.c_str(), holding->m_strInstrumentID.c_str(),
                  static_cast<int>(holding->m_nVolume), ref->m_strInstrumentID.c_str(),
                  static_cast<int>(ref->m_nVolume));
    }
    // Must come before the shares are worked out, since the partner's volume is the divisor there.
    // The holding's own volume was tested by calcAccountMargin.
    if (ref->m_nVolume < 1) {
        classify(state, holding);
        return;
    }
    // Both margins are scaled to the matched lots. With 10 lots of margin 1000 against 6 lots of
    // margin 540, the shares are 600 and 540, of which 600 is charged later.
    const double own = static_cast<double>(matched) * countableAmount(holding->m_dMargin)
                       / static_cast<double>(holding->m_nVolume);
    const double other =
        static_cast<double>(matched) * countableAmount(ref->m_dMargin) / static_cast<double>(ref->m_nVolume);
    // Shares add up over all records of the same combination before the larger one is taken. The
    // leg id decides where a share goes, so it does not matter which leg comes first in the list.
    CLongShort& shares = state.combinations[holding->m_nHedgeFlag][combinationKeyOf(*holding)];
    shares.longSide += holding->m_nLegId == 0 ? own : other;    // first leg's share
    shares.shortSide += holding->m_nLegId == 0 ? other : own;   // second leg's share
    state.taken.insert(holding.get());
    state.taken.insert(ref.get());

    const boost::shared_ptr<CCalcInfo> settings =
        state.account ? state.account->getCalcInfo() : boost::shared_ptr<CCalcInfo>();
    // Both legs go through here, but only the longer one has lots beyond the matched part.
    classifyRemainder(state, *holding, matched, settings);
    classifyRemainder(state, *ref, matched, settings);
}

// True means the holding is dealt with, and calcAccountMargin then skips both the option test and
// classify.
bool addPositionStep(CMarginState<CPositionDetail>& state, const boost::shared_ptr<CPositionDetail>& holding)
{
    if (holding->m_nPositionType != kCombinationLeg) {
        return false;
    }
    addCombinationLeg(state, holding);
    return true;
}

// Statistics are not handled as combinations, so each one goes on to the ordinary steps.
bool addPositionStep(CMarginState<CPositionStatics>&, const boost::shared_ptr<CPositionStatics>&)
{
    return false;
}

// Only the answer is wanted here; the legs and the type that the lookup also returns are dropped.
bool isArbitrageCode(const std::string& market, const std::string& code)
{
    std::string first;
    std::string second;
    std::string type;
    return DataHelper::isArbitrage(market, code, first, second, type);
}

// One order's frozen margin f into the sums (the steps shared by orders and order requests).
template <typename R, typename O>
void addOrderFrozen(CMarginState<R>& state, const O& order, double f)
{
    // Matches classify: off the platform neither holdings nor orders are netted.
    if (state.platformId != kSingleSidePlatform) {
        state.frozen += f;
        return;
    }
    const std::string& market = order.m_strExchangeID;
    const bool exempt = state.exempt.count(order.m_strInstrumentID) != 0;
    if (isProductSideMarket(market)) {
        // Only what opens adds to a side.
        if (order.m_nOffsetFlag != OFFSET_FLAG_OPEN) {
            return;
        }
        addToProductSide(state, order, f, state.frozen, &CSides::longOrder, &CSides::shortOrder);
        return;
    }
    if (isZhengzhouFuture(market)) {
        // A combined code names two contracts and has no single holding to be netted against, so
        // it is frozen in full, like an exempt one.
        if (exempt || isArbitrageCode(market, order.m_strInstrumentID)) {
            state.frozen += f;
        } else if (order.m_nDirection == ENTRUST_BUY) {
            // Only filed for now. How much a CZCE order freezes depends on the holdings of the
            // same contract, which are compared after all orders are in.
            state.czceOrders[order.m_nHedgeFlag][order.m_strInstrumentID].longSide += f;
        } else if (order.m_nDirection == ENTRUST_SELL) {
            state.czceOrders[order.m_nHedgeFlag][order.m_strInstrumentID].shortSide += f;
        }
        return;
    }
    // A DCE order counts in full under the DCE rule, which pairs holdings only.
    if (f > 0.0 && !isDalianFuture(market)) {
        state.noRule.insert(market);
    }
    state.frozen += f;
}

template <typename R>
void addOrder(CMarginState<R>& state, const boost::shared_ptr<COrderDetail>& order)
{
    if (COrderDetailHelper::completed(*order)) {
        return;
    }
    // DBL_MAX means that the frozen margin was not yet computed. It is worked out on the spot only
    // for arbitrage codes; other orders go on with what countableAmount makes of the marker.
    if (order->m_dFrozenMargin == DBL_MAX && isArbitrageCode(order->m_strExchangeID, order->m_strInstrumentID)) {
        // Computed once and kept in the order, which the account store shares.
        double computed = DBL_MAX;
        COrderDetailHelper::calcFrozenMargin(*order, computed, state.account);
        if (state.account) {
            // The lock covers only the write to the shared order; the calculation before it runs
            // without it.
            CAccountData::Lock lock(state.account);
            order->m_dFrozenMargin = computed;
        } else {
            order->m_dFrozenMargin = computed;
        }
        // Counted in full and left out of the side sums, so the order must not go on to
        // addOrderFrozen as well.
        state.frozen += countableAmount(computed);
        return;
    }
    addOrderFrozen(state, *order, countableAmount(order->m_dFrozenMargin));
}

template <typename R>
void addOrderInfo(CMarginState<R>& state, const COrderInfo& order)
{
    const double f = order.m_dFrozenMargin;
    // An amount that countableAmount would change is not a usable one, so the request is skipped
    // instead of being counted with a substitute. NaN is caught too, as it is unequal to
    // everything.
    if (absWithin(f) || countableAmount(f) != f || COrderDetailHelper::completed(order)) {
        return;
    }
    addOrderFrozen(state, order, f);
}

// Declared without a general body: only the two record types below are supported, and another one
// would fail to link.
template <typename R>
void chargeCzceSpecial(CMarginState<R>& state);

template <>
void chargeCzceSpecial(CMarginState<CPositionDetail>& state)
{
    // Runs after all holdings are classified, because a maximum is final only then.
    for (const auto& group : state.czceTagMaxima) {
        for (const auto& entry : group.second) {
            state.margin += countableAmount(entry.second);
        }
    }
}

template <>
void chargeCzceSpecial(CMarginState<CPositionStatics>& state)
{
    // The directions are not netted here: long and short sums of one instrument are both charged.
    for (const auto& instrument : state.czceArbitrage) {
        for (const auto& entry : instrument.second) {
            state.margin += countableAmount(entry.second);
        }
    }
}

// The two overloads let the shared calculation pick the public method by the type of its lists.
void crossPass(const DataHelper::InstrumentPairList& pairs, const DataHelper::DceDetailLists& holdings,
               double& margin)
{
    DataHelper::calcDceCrossMargin(pairs, holdings, margin);
}

void crossPass(const DataHelper::InstrumentPairList& pairs, const DataHelper::DceStaticsLists& holdings,
               double& margin)
{
    DataHelper::newCalcDceCrossMargin(pairs, holdings, margin);
}

// The whole calculation for either record type. It collects exemptions, sorts holdings, sorts
// orders, then settles each rule's sums: combinations, product groups, single products, CZCE
// special cases, DCE pairs and CZCE contracts. Settling must wait until both lists are read, as
// the larger side is not known before.
template <typename R>
void calcAccountMargin(const std::vector<boost::shared_ptr<IData> >& positions,
                       const std::vector<boost::shared_ptr<IData> >& orders,
                       const std::vector<boost::shared_ptr<IData> >& orderInfos, double& frozenMargin,
                       double& margin, int platformId, const boost::shared_ptr<CAccountData>& account)
{
    margin = 0.0;
    frozenMargin = 0.0;
    if (platformId != kSingleSidePlatform) {
        noteRulesOff(platformId);
    }
    CMarginState<R> state;
    state.platformId = platformId;
    state.account = account;

    const boost::shared_ptr<CAccountInfo> info = account ? account->getAccountInfo() : boost::shared_ptr<CAccountInfo>();
    const boost::shared_ptr<IFeeCenter> feeCenter = TraderCenter::instance()->getFeeCenter();
    // Without a fee centre or an account no instrument is exempt, and every product is netted.
    if (feeCenter && info) {
        std::vector<boost::shared_ptr<CInstrumentFee> > fees;
        feeCenter->getInstrumentFees(info, fees);
        for (const boost::shared_ptr<CInstrumentFee>& fee : fees) {
            if (fee && fee->m_instrumentDetail && fee->m_instrumentDetail->SingleSideMarginFlag == kExemptFlag) {
                state.exempt.insert(fee->m_instrumentDetail->InstrumentID);
            }
        }
    }

    for (const boost::shared_ptr<IData>& element : positions) {
        const boost::shared_ptr<R> position = boost::dynamic_pointer_cast<R>(element);
        // Besides skipping empty holdings, this keeps the volume at 1 or more for the divisions in
        // the combination steps.
        if (!position || position->m_nVolume < 1) {
            continue;
        }
        if (addPositionStep(state, position)) {
            continue;
        }
        // Options are charged in full and never netted. The test comes after the combination step,
        // so an option that is a combination leg is handled there.
        if (CFtOptionDataHelper::isFtOptionInstrument(position->m_strExchangeID, position->m_strInstrumentID)) {
            state.optionMargin += countableAmount(position->m_dMargin);
            continue;
        }
        classify(state, position);
    }
    state.taken.clear();

    for (const boost::shared_ptr<IData>& element : orders) {
        const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(element);
        if (order) {
            addOrder(state, order);
        }
    }
    for (const boost::shared_ptr<IData>& element : orderInfos) {
        const boost::shared_ptr<COrderInfo> order = boost::dynamic_pointer_cast<COrderInfo>(element);
        if (order) {
            addOrderInfo(state, *order);
        }
    }

    // What has been charged in full so far, before any netted sum is added. It is used for the
    // debug line only.
    state.common = state.margin;
    for (const auto& hedge : state.combinations) {
        for (const auto& entry : hedge.second) {
            // The shares are compared after all records of the combination are added up: 600 and
            // 540 give 600.
            const double pair = std::max(entry.second.longSide, entry.second.shortSide);
            state.margin += pair;
            state.arbitrage += pair;
        }
    }

    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    // Products of one configured group are netted as if they were one product. With "rb" 100 long
    // and "hc" 80 short in a group, 100 is charged instead of 180. Hedge flags stay apart.
    for (const std::set<std::string>& group : config->getSingleMarginProductGroups()) {
        for (auto& hedge : state.products) {
            CSides sum;
            bool any = false;
            for (auto it = hedge.second.begin(); it != hedge.second.end();) {
                if (group.count(it->first) == 0) {
                    ++it;
                    continue;
                }
                sum.longPosition += it->second.longPosition;
                sum.shortPosition += it->second.shortPosition;
                sum.longOrder += it->second.longOrder;
                sum.shortOrder += it->second.shortOrder;
                any = true;
                // Removing the product stops a later group, and the single-product loop below,
                // from counting it again. The returned iterator is the only valid way on after the
                // erase.
                it = hedge.second.erase(it);
            }
            if (any) {
                state.chooseLargerSide(sum);
            }
        }
    }
    // Asked only of products that no group took, so a product named in both lists still counts
    // through its group.
    const ConfigCollector::TextList excluded = config->getSingleMarginExcludedProducts();
    for (const auto& hedge : state.products) {
        for (const auto& entry : hedge.second) {
            if (std::find(excluded.begin(), excluded.end(), entry.first) == excluded.end()) {
                state.chooseLargerSide(entry.second);
            }
        }
    }

    chargeCzceSpecial(state);

    const boost::shared_ptr<IInstrumentCenter> instCenter = TraderCenter::instance()->getInstCenter();
    if (instCenter) {
        DataHelper::InstrumentPairList pairs;
        // The first list has priority: its pairs take their lots before the second list is tried,
        // and both passes reduce the same copies.
        instCenter->getDCEFirstPairList(pairs);
        bool anyPair = !pairs.empty();
        crossPass(pairs, state.dce, state.margin);
        pairs.clear();
        instCenter->getDCESecondPairList(pairs);
        anyPair = anyPair || !pairs.empty();
        crossPass(pairs, state.dce, state.margin);
        if (!anyPair) {
            noteNoDcePairs(state.dce, account);
        }
    }
    // Must be the last DCE step. It charges every lot still open and does not mark those as used,
    // so a pairing after it would charge them again. It also runs without an instrument centre,
    // when no contracts are paired.
    pairSameInstrument(state.dce, state.margin);

    for (const auto& hedge : state.czceOrders) {
        for (const auto& entry : hedge.second) {
            // Starts at zero on both sides, so an order without a holding freezes the larger of
            // its own two sides.
            CLongShort held;
            const auto positionsOfHedge = state.czcePositions.find(hedge.first);
            if (positionsOfHedge != state.czcePositions.end()) {
                const auto found = positionsOfHedge->second.find(entry.first);
                if (found != positionsOfHedge->second.end()) {
                    held = found->second;
                }
            }
            // Freezes only the growth of the larger side. With 100 long and 60 short held, a short
            // order of 70 gives 130 against 100 and freezes 30; one of 30 gives 90, still below
            // 100, and freezes nothing.
            state.frozen += std::max(held.longSide + entry.second.longSide, held.shortSide + entry.second.shortSide)
                            - std::max(held.longSide, held.shortSide);
        }
    }
    for (const auto& hedge : state.czcePositions) {
        for (const auto& entry : hedge.second) {
            // The larger side is charged. The smaller one is added to the common figure for the
            // debug line and does not enter the margin.
            const double larger = std::max(entry.second.longSide, entry.second.shortSide);
            state.margin += larger;
            state.instrument += larger;
            state.common += std::min(entry.second.longSide, entry.second.shortSide);
        }
    }

    QN_LOG_BF(QN_LOG_DEBUG, "%1%, common %2%, arbitrage %3%, instrument %4%, product %5%", accountDisplayID(info),
              state.common, state.arbitrage, state.instrument, state.product);

    const boost::shared_ptr<CAccountDetail> detail = account ? account->getAccountDetail()
                                                             : boost::shared_ptr<CAccountDetail>();
    if (detail) {
        // The account detail is the store's own record: its readers hold the same lock.
        CAccountData::Lock lock(account);
        // Stores the margin without options, because optionMargin is added only to the value
        // returned below.
        detail->m_dSingleSideMargin = state.margin;
    }
    margin = state.margin + state.optionMargin;
    frozenMargin = state.frozen;
    if (__builtin_expect(!state.noRule.empty(), 0)) {
        noteNoRule(state.noRule);
    }
}

}  // namespace

// Reduces the records in `holdings` as it matches them, so the caller must pass copies. The margin
// is added to, not reset, and unmatched lots stay uncharged.
void DataHelper::calcDceCrossMargin(const InstrumentPairList& pairs, const DceDetailLists& holdings, double& margin)
{
    crossPairs(pairs, holdings, margin);
}

// The same pairing over statistics records, with the same effect on the lists.
void DataHelper::newCalcDceCrossMargin(const InstrumentPairList& pairs, const DceStaticsLists& holdings,
                                       double& margin)
{
    crossPairs(pairs, holdings, margin);
}

// The form for single position records, the one that knows combinations and order tags. Both
// results are set anew on each call, and the account's stored single-side margin is updated as
// well.
void DataHelper::calcSingleMargin(const std::vector<boost::shared_ptr<IData> >& positions,
                                  const std::vector<boost::shared_ptr<IData> >& orders,
                                  const std::vector<boost::shared_ptr<IData> >& orderInfos, double& frozenMargin,
                                  double& margin, int platformId, boost::shared_ptr<CAccountData> account)
{
    calcAccountMargin<CPositionDetail>(positions, orders, orderInfos, frozenMargin, margin, platformId, account);
}

// The form for position statistics. It has no combination step, and CZCE arbitrage hedging is
// charged per direction instead of by order tag.
void DataHelper::newCalcSingleMargin(const std::vector<boost::shared_ptr<IData> >& positions,
                                     const std::vector<boost::shared_ptr<IData> >& orders,
                                     const std::vector<boost::shared_ptr<IData> >& orderInfos, double& frozenMargin,
                                     double& margin, int platformId, boost::shared_ptr<CAccountData> account)
{
    calcAccountMargin<CPositionStatics>(positions, orders, orderInfos, frozenMargin, margin, platformId, account);
}

}  // namespace qnservice
