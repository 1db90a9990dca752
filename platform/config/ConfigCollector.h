#pragma once
// Configuration store of the client: named groups of platform ids (or of other keys), global switches and
// settings by platform id, market, code or product. ConfigCollector and its structs SHFixIncomeLimit,
// COrderLimitSetting and CMarginAdjustRate are in the global namespace; the free calls at the end are in
// qnservice.
//
// Every answer is read from the store at the moment of the call (a shared lock and hash lookups, no parsing;
// the groups asked for every holding answer from one atomic word while they have no members), so a reload or a
// change made in code is seen by the next call. A name that is not configured answers the documented default of
// its method.
//
// JSON document (loadFromJson / loadFromFile); every section and every entry is optional:
//
//   {
//     "groups": {                                   // named sets of keys
//       "kdmid":            [10001, 10002],         // platform ids (numbers) or texts; isSomePt("kdmid", id)
//       "notCalcMarginPts": [60071, "61071"],       // per-platform flags are groups named after their method
//       "useNewBondRules":  ["SH", "SZ"],           // groups keyed by market, broker type, text...
//       "isNeedFixPriceByNonTradeMonetaryFund": ["SH/511990", "SZ"],
//       "ctp":              ["*"]                   // "*" holds every key
//     },
//     "settings": {                                 // named values
//       "useRegistRules":   true,                   // a plain value answers for every key
//       "getTechStockDate": 20190722,
//       "getMarginCalcMethod": { "60071": 1, "*": 0 },   // an object maps keys to values; "*" is the fallback
//       "getPrefixRefPts":  { "10001": "QN" },
//       "getSubFee":        { "IF": 1.5 },
//       "getOrderLimit":    { "SH/600000/50": { "volume": 100000, "unit": "股" }, "SH": { "volume": 1000000, "unit": "股" } },
//       "getSHFixIncomeLimit": { "1": { "priceTick": 0.001, "values": [10, 20, 30, 40, 50, 60] } },
//       "getIFOptionMarginAdjustRate": { "IO": { "adjust": 0.1, "guarantee": 0.5 } },
//       "singleMarginProductGroups":    [["IF", "IH", "IC"], ["cu", "al"]],
//       "singleMarginExcludedProducts": ["IM"],
//       "preOrderEnabled":  true,
//       "preOrderEndTime":  91500
//     }
//   }
//
// Keys. A key built from several arguments joins them with "/" in argument order (market "/" code, platform id
// "/" market "/" code, market "/" code "/" broker price type). A lookup tries the whole key, then ever shorter
// leading parts ("SH/600000/50", "SH/600000", "SH"), then "*". The parts are the "/"-separated pieces, never
// characters: each step cuts the key at its last "/", so a key without "/" (a platform id) is tried whole and
// then "*" only. A group member therefore covers every longer key that begins with it and a "/" ("1000" covers
// "1000/SH", not platform 10001), and a setting under "SH" answers for every code of "SH" that has no entry of its
// own.
// getIFOptionMarginAdjustRate looks up the instrument id, then its leading letters (the product), then "*".
//
// Types. Each known setting has one value type (below, with the method that reads it). In a JSON load, an entry
// of the wrong type, a group member that is neither a number nor a text, or a section that is not an object is
// left out with a WARN line, so its method answers the default. setSetting stores a value of another type as
// given and its method answers the default (as it does for a global list, "singleMarginProductGroups", ..., set
// under a key other than "*"); for a known setting it writes WARN "ConfigCollector: setting "<name>" under
// "<key>" is set to a text, not a 32-bit integer: kept as given, and its method answers the default". Settings
// the store does not know are kept when their values are booleans, integers, numbers or texts and can be read
// with the generic getters.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace qnservice {
class CInstrumentDetail;
}

// Trading limits of a Shanghai fixed-income trade type: the price tick, then six integer limits in the order the
// bond trade records take them (the first is the trade unit).
struct SHFixIncomeLimit {
    double m_dPriceTick = 0.0;
    std::int32_t m_nValue1 = 0;
    std::int32_t m_nValue2 = 0;
    std::int32_t m_nValue3 = 0;
    std::int32_t m_nValue4 = 0;
    std::int32_t m_nValue5 = 0;
    std::int32_t m_nValue6 = 0;
};

// Order-volume limit of an instrument: the largest volume of one order and its unit text.
struct COrderLimitSetting {
    int m_nVolume = 0;
    std::string m_strUnit;
};

// Adjustment and minimum-guarantee rates of index options.
struct CMarginAdjustRate {
    double m_dAdjustRate = 0.0;
    double m_dGuaranteeRate = 0.0;
};

class ConfigCollector {
public:
    using TextSetList = std::vector<std::set<std::string>>;
    using TextList = std::vector<std::string>;
    using Value = std::variant<bool, std::int64_t, double, std::string, COrderLimitSetting, SHFixIncomeLimit,
                               CMarginAdjustRate, TextSetList, TextList>;

    ConfigCollector();
    ~ConfigCollector();
    ConfigCollector(const ConfigCollector&) = delete;
    ConfigCollector& operator=(const ConfigCollector&) = delete;

    // The process-wide store; never empty, never destroyed (so a reference to the handle stays valid).
    static const boost::shared_ptr<ConfigCollector>& instance();

    // ---- loading -------------------------------------------------------------------------------------------
    // Replaces the whole store with the document. False when the text is not one JSON object (invalid JSON,
    // text after it, a name given twice in one object, nesting deeper than the JSON reader's limit of 1000
    // levels, another type at the top); the store is then left as it was. True otherwise, also when entries of the wrong type were left out (see lastLoadProblems).
    bool loadFromJson(const std::string& text);
    // Reads the file and loads it as above; false (store unchanged) when the file cannot be read.
    bool loadFromFile(const std::string& path);
    // The problems of the last load, one per WARN line: the line's cause only, without the "ConfigCollector: "
    // prefix and without what became of the entry (group "bad" is not an array, not the whole line that goes on
    // ", group left out, so it is empty"). A load that failed answers its one cause ("cannot read configuration
    // file <path>", "the document is not valid JSON: ..."). Empty when the last load was clean, and after clear().
    std::vector<std::string> lastLoadProblems() const;
    // Empties the store: every method answers its default.
    void clear();

    // ---- setting in code -----------------------------------------------------------------------------------
    void setPlatformGroup(const std::string& name, const std::set<int>& platformIds);   // replaces the group
    void setGroup(const std::string& name, const std::set<std::string>& members);       // replaces the group
    // Adds one member (a platform id in decimal, a market, a key prefix or "*") to the group; a group not
    // configured yet is created with it.
    void addGroupMember(const std::string& name, const std::string& member);
    // Takes one member out of the group; a missing group or member changes nothing. The group stays, perhaps
    // empty, so hasGroup still answers true.
    void removeGroupMember(const std::string& name, const std::string& member);
    // Deletes the group with its members: every key answers false and hasGroup false.
    void removeGroup(const std::string& name);
    // Per-platform flag: puts the platform into (or takes it out of) the group named after the flag.
    void setFlag(const std::string& name, int platformId, bool on);
    // Global switch (a boolean setting answering for every key).
    void setFlag(const std::string& name, bool on);

    // A setting under a key ("*" answers for every key without an entry of its own). Integral values are stored
    // as 64-bit integers, floating values as doubles, texts as texts; the structured types as they are. The type
    // is not checked against the setting's method (see Types above).
    template <typename T>
    void setSetting(const std::string& name, const std::string& key, const T& value)
    {
        setValue(name, key, toValue(value));
    }
    // The "*" default of the setting: setSetting(name, "SH") sets the default to the text "SH", it names no key.
    // Structured values go in the same way: setSetting("getOrderLimit", "SHO/10006001/50",
    // COrderLimitSetting{77, "张"}), setSetting("getIFOptionMarginAdjustRate", "IO2406-C-3500",
    // CMarginAdjustRate{0.2, 0.6}).
    template <typename T>
    void setSetting(const std::string& name, const T& value)
    {
        setValue(name, "*", toValue(value));
    }
    // Removes the setting of that name with every key's entry, the "*" default included; nothing for an unknown
    // name.
    void removeSetting(const std::string& name);
    // Removes the key's own entry only: the "*" default and the other keys' entries stay.
    void removeSetting(const std::string& name, const std::string& key);

    // ---- generic reads ---------------------------------------------------------------------------------------
    // True when the platform is in the group named by the key (groups of other keys answer false).
    bool isSomePt(const std::string& name, int platformId) const;
    // True when the key, a leading part of it ending before a "/" ("SH" of "SH/600000", never "SH" of "SHX"), or
    // "*" is a member of the group.
    bool isInGroup(const std::string& name, const std::string& key) const;
    // True when a group of that name is configured, also when it has no members; it says nothing of any key.
    // False after a load for a group the document does not hold and for one left out as no array ("group left
    // out, so it is empty"): such a group is not configured, not an empty one.
    bool hasGroup(const std::string& name) const;
    // Typed reads of a setting under a key, with the fallbacks of the key rule; the default when the setting is
    // missing or of another type (an integer answers getDouble too).
    bool getBool(const std::string& name, const std::string& key, bool defaultValue) const;
    // The integer setting under the key (with the fallbacks of the key rule); the default when it is missing or no
    // integer.
    std::int64_t getInt(const std::string& name, const std::string& key, std::int64_t defaultValue) const;
    // The double setting under the key (with the fallbacks of the key rule), an integer one converted; the default
    // when it is missing or of another type.
    double getDouble(const std::string& name, const std::string& key, double defaultValue) const;
    // The text setting under the key (with the fallbacks of the key rule); the default when it is missing or no
    // text.
    std::string getText(const std::string& name, const std::string& key, const std::string& defaultValue) const;
    // A global switch: the boolean setting's "*" entry; false when there is none or it is not a boolean.
    bool getFlag(const std::string& name) const { return getBool(name, "*", false); }

    // ---- per-platform flags (groups named after the method; default false) ---------------------------------
    // Margins are not computed for the platform: the position refresh computes no stock-option margins for its
    // accounts (DataHelper::getCommonBrokerAuth type 0).
    bool notCalcMarginPts(int platformId) const { return isSomePt("notCalcMarginPts", platformId); }
    // The platform exercises options under the new rules (DataHelper::getCommonBrokerAuth type 1, no call of the
    // library acts on it).
    bool isNewExercise(int platformId) const { return isSomePt("isNewExercise", platformId); }
    // The platform's orderable volumes are to be computed from the available margin (getCommonBrokerAuth type 2,
    // no call of the library acts on it).
    bool isNeedCalcEnbaleVolueByEnableMarginPts(int platformId) const
    {
        return isSomePt("isNeedCalcEnbaleVolueByEnableMarginPts", platformId);
    }
    // The platform's risk degree is not computed (getCommonBrokerAuth type 3, no call of the library acts on it).
    bool notCalcRiskDegreePts(int platformId) const { return isSomePt("notCalcRiskDegreePts", platformId); }
    // The platform's risk degree is the inverse ratio (see StockOptionFeeDataHelper::calcRiskDegree;
    // getCommonBrokerAuth type 4, no call of the library acts on it).
    bool isPlatform_RiskDegreeCalculatedByInverseAlgo(int platformId) const
    {
        return isSomePt("isPlatform_RiskDegreeCalculatedByInverseAlgo", platformId);
    }
    // The platform is an option counter of the CTP kind (getCommonBrokerAuth type 5, and type 6 before the group
    // "szonolockposition" is asked; no call of the library acts on it).
    bool isCtpOptionPts(int platformId) const { return isSomePt("isCtpOptionPts", platformId); }
    // Stock margins are not computed for the platform (getCommonBrokerAuth type 7, no call of the library acts on
    // it).
    bool notCalcStkMarginPt(int platformId) const { return isSomePt("notCalcStkMarginPt", platformId); }
    // The platform's assets are to be computed here (getCommonBrokerAuth type 8, no call of the library acts on
    // it).
    bool isNeedCalcAsset(int platformId) const { return isSomePt("isNeedCalcAsset", platformId); }
    // A direct repayment of securities reduces the position on the platform (getCommonBrokerAuth type 9, no call
    // of the library acts on it).
    bool isDirectRepayReducePositionPts(int platformId) const
    {
        return isSomePt("isDirectRepayReducePositionPts", platformId);
    }
    // A collateral transfer reduces the position on the platform (getCommonBrokerAuth type 10, no call of the
    // library acts on it).
    bool isCollateralTransferReducePosition(int platformId) const
    {
        return isSomePt("isCollateralTransferReducePosition", platformId);
    }
    // A pledge-in reduces the position on the platform (getCommonBrokerAuth type 11, no call of the library acts
    // on it).
    bool isPledgeInReducePos(int platformId) const { return isSomePt("isPledgeInReducePos", platformId); }
    // The platform's available funds leave out the proceeds of short sales (getCommonBrokerAuth type 12 and
    // DataHelper::isAvailableNotIncludesSloBalancePts; no call of the library acts on it).
    bool isAvailableNotIncludesSloBalancePts(int platformId) const
    {
        return isSomePt("isAvailableNotIncludesSloBalancePts", platformId);
    }
    // ETF trades on the platform do not settle in real time (getCommonBrokerAuth type 13, no call of the library
    // acts on it).
    bool isNotEtfRealTimeSettlement(int platformId) const
    {
        return isSomePt("isNotEtfRealTimeSettlement", platformId);
    }
    // Direct repayments of securities settle in real time on the platform (getCommonBrokerAuth type 14, no call of
    // the library acts on it).
    bool isDirectRepayRealtimeSettlementPts(int platformId) const
    {
        return isSomePt("isDirectRepayRealtimeSettlementPts", platformId);
    }
    // Collateral transfers settle in real time on the platform (getCommonBrokerAuth type 15, no call of the
    // library acts on it).
    bool isCollateralTransferRealtimeSettlement(int platformId) const
    {
        return isSomePt("isCollateralTransferRealtimeSettlement", platformId);
    }
    // Shenzhen ETF trades settle in real time on the platform (getCommonBrokerAuth type 16, no call of the library
    // acts on it).
    bool isSzEtfRealTimeSettlement(int platformId) const
    {
        return isSomePt("isSzEtfRealTimeSettlement", platformId);
    }
    // Convertible-bond operations on the platform depend on the position held
    // (DataHelper::isConvertbondOptDependPosition passes it on; no call of the library acts on it).
    bool isConvertBondOptDependPosition(int platformId) const
    {
        return isSomePt("isConvertBondOptDependPosition", platformId);
    }
    // The platform trades Hong Kong securities (DataHelper::isTradeHKplatform passes it on; no call of the library
    // acts on it).
    bool isTradeHKplatform(int platformId) const { return isSomePt("isTradeHKplatform", platformId); }
    // Votes on the platform take no limit on the number of votes (DataHelper::isNeedNoLimitVoteNum passes it on;
    // no call of the library acts on it).
    bool isNeedNoLimitVoteNum(int platformId) const { return isSomePt("isNeedNoLimitVoteNum", platformId); }
    // The platform's usable amounts are to be computed here (DataHelper::isNeedCalcCanUsePts passes it on; no call
    // of the library acts on it).
    bool isNeedCalcCanUsePts(int platformId) const { return isSomePt("isNeedCalcCanUsePts", platformId); }
    // The platform needs the maximum orderable amount (DataHelper::isNeedMaxAmountPts passes it on; no call of the
    // library acts on it).
    bool isNeedMaxAmountPts(int platformId) const { return isSomePt("isNeedMaxAmountPts", platformId); }
    // Contract renewals on the platform leave out the contracts opened today
    // (DataHelper::isRenewalNotUseTodayCompactsPts passes it on; no call of the library acts on it).
    bool isRenewalNotUseTodayCompactsPts(int platformId) const
    {
        return isSomePt("isRenewalNotUseTodayCompactsPts", platformId);
    }
    // Orderable volumes of the platform's credit accounts may be asked of the broker: one of the conditions of
    // DataHelper::isEnabledRequestByBrokerAccount.
    bool isCanQueryOpVolumeByBrokerPts(int platformId) const
    {
        return isSomePt("isCanQueryOpVolumeByBrokerPts", platformId);
    }
    // The platform follows the new ETF rules, read by COrderDetailHelper::calcETFCommission: it then skips an ETF
    // deal of positive volume at once and tests one of volume 0 or below as a stock deal, which an ETF code never
    // is; so either way the answer for every ETF deal is 0 and the flag changes no result.
    bool isNewEtf(int platformId) const { return isSomePt("isNewEtf", platformId); }
    // The platform values at 1 per unit the money-market funds of the group isNeedFixPriceByNonTradeMonetaryFund;
    // a position is valued so only when both hold.
    bool isNeedFixMonetaryFundValue(int platformId) const
    {
        return hotGroupHasMembers(HOT_FIX_FUND_VALUE) && isInHotGroup(HOT_FIX_FUND_VALUE, std::to_string(platformId));
    }
    // Hong Kong connect holdings of the platform are converted at the middle of the buy and sell reference rates
    // rather than at one of them (isUseMidRateCalcProfit).
    bool isNeedUseMidRateCalcProfit(int platformId) const
    {
        return isSomePt("isNeedUseMidRateCalcProfit", platformId);
    }
    // Whether the platform is in group "notCalcShortOccupedMarginPts"; it changes only a reply status, no amount.
    // COrderDetailHelper::getStockOptionOrderRespByOrderInfo gives an uncovered sell to open (direction '1',
    // offset '0', covered '0') status "1" "待报" instead of "2" "已报". No frozen amount, margin or fee changes:
    // a sell to open freezes 0 on every platform (calcFrozenMargin_StockOption), flagged or not.
    bool notCalcShortOccupedMarginPts(int platformId) const
    {
        return isSomePt("notCalcShortOccupedMarginPts", platformId);
    }
    // True leaves the exercise settlement fee out of the stock-option unit fee
    // (StockOptionFeeDataHelper::getUnitFee); false, the default, adds it.
    bool isCalcExeSettleFee(int platformId) const { return isSomePt("isCalcExeSettleFee", platformId); }

    // ---- flags by other keys (groups; default false) --------------------------------------------------------
    // Group key platform id "/" market "/" code.
    bool isMonetaryFundUseSloBalanceFirst(int platformId, const std::string& market, const std::string& code) const;
    // Group key market "/" code.
    bool isNeedFixPriceByNonTradeMonetaryFund(const std::string& market, const std::string& code) const
    {
        return hotGroupHasMembers(HOT_FIX_FUND_PRICE) && isInHotGroup(HOT_FIX_FUND_PRICE, market + "/" + code);
    }
    // Group key: the configuration text of the account (third part of its key).
    bool isFtOptionMarginUseDealPrice(const std::string& accountText) const
    {
        return hotGroupHasMembers(HOT_FT_OPTION_DEAL_PRICE) && isInHotGroup(HOT_FT_OPTION_DEAL_PRICE, accountText);
    }
    // Group keys: markets.
    bool useNewBondRules(const std::string& market) const { return isInGroup("useNewBondRules", market); }
    // Group keyed by market: a market in it whose calendar request comes back empty loads its stock list without a
    // trade day (a WARN line) instead of retrying.
    bool isExemptTradingday(const std::string& market) const { return isInGroup("isExemptTradingday", market); }
    // Group key: broker type; whether pre-market orders are allowed for it.
    bool getPreOrderTYpe(int brokerType) const { return isSomePt("getPreOrderTYpe", brokerType); }

    // ---- global switches (boolean settings; default false) ---------------------------------------------------
    // The new Shanghai loan rules are on: a Shanghai pledge code is the bond code itself, as in Shenzhen, code 100
    // counts as a convertible-bond resale, and the stock trader type leaves Shanghai pledge and convertible-bond
    // codes out (DataHelper::isTradeTypeStock).
    bool useNewShangHaiLoanRules() const { return getFlag("useNewShangHaiLoanRules"); }
    // The new convertible-bond rules are on: DataHelper::inNewRulesConverTableBond answers false for every code
    // without it.
    bool useConverTableBondNewRules() const { return getFlag("useConverTableBondNewRules"); }
    // The registration-system rules are on: DataHelper::isNewRuleMainBoard and isEnableRegisterRuleMarketPrice
    // answer false without it.
    bool useRegistRules() const { return getFlag("useRegistRules"); }

    // ---- settings ------------------------------------------------------------------------------------------
    // Integer by platform id; default 0.
    int getMarginCalcMethod(int platformId) const;
    // Integers by platform id; default -1 (no index: the callers take the last part).
    int getSHQuoteContractIndex(int platformId) const;
    // The part index of a Shenzhen pending quote's contract id, setting "getSZQuoteContractIndex" by platform id;
    // default -1 (no index: the callers take the last part).
    int getSZQuoteContractIndex(int platformId) const;
    // Text by platform id; default empty.
    std::string getPrefixRefPts(int platformId) const;
    // Global integer (a date yyyymmdd); default 0.
    int getTechStockDate() const;
    // Double by product id; default 0.
    double getSubFee(const std::string& productId) const;
    // Integer gold group by instrument id; default 0 (the instrument belongs to no group).
    int getCalcGoldSingleMargin(const std::string& instrumentId) const;
    // Text by product id; default the product id itself, so every product has a sum of its own.
    std::string getSingleMarginProductName(const std::string& productId) const;
    // Structured value by trade type; empty when not configured.
    boost::shared_ptr<SHFixIncomeLimit> getSHFixIncomeLimit(int tradeType) const;
    // Structured value by market "/" code "/" broker price type; default (0, ""). The setting "getOrderLimit":
    // the largest volume of one order and its unit ({"volume": 1000000, "unit": "股"}), per market, code and broker
    // price type, found by the shorter keys as above (an entry under "SZ" answers for every SZ code). The
    // library's only per-market order-volume limit (the risk-control rules have no market): the stock-list loaders
    // write its volume for broker price type 50 into VolumeLimit1 of each SH and SZ stock row (not a STAR-board
    // one nor a subscription open today), and getStkOrderLimit / getExtraOrderLimit answer it without an
    // instrument limit of their own. Nothing refuses an order above it: the host compares.
    std::pair<int, std::string> getOrderLimit(const std::string& market, const std::string& code,
                                              int brokerPriceType) const;
    // When rates are configured for the instrument (or its product, or "*"), overwrites both rates and answers
    // true; otherwise leaves them and answers false. The account text is not consulted.
    bool getIFOptionMarginAdjustRate(const std::string& instrumentId, double& adjustRate, double& guaranteeRate,
                                     const std::string& accountText) const;
    // Global lists of the single-side margin rules; default empty.
    TextSetList getSingleMarginProductGroups() const;
    // The products left out of the single-side margin rules, the global list "singleMarginExcludedProducts";
    // default empty.
    TextList getSingleMarginExcludedProducts() const;
    // The integer "getTradeMinUnit", looked up under "market/code/operation" (e.g. "SH/688001/18"), then "market/code",
    // "market" and "*"; 1 when none is set (or the first key found holds no integer), for every market: no exchange's
    // board lot is built in (SH 100, a connect stock's VolumeMultiple). When none of the keys is set, INFO once per
    // market for the first 64 markets (DEBUG after, and for any further market): "ConfigCollector::getTradeMinUnit :
    // no "getTradeMinUnit" setting for SH/688981/18 (nor SH/688981, SH or *): 1 answered, no board lot is built in
    // (set it, e.g. setSetting("getTradeMinUnit", "SH", 100))". One number: it cannot hold a minimum with a smaller
    // step (a STAR buy's 200 shares, then 1 share), and no call rounds or checks an order volume
    // by it, on STAR or elsewhere.
    int getTradeMinUnit(const std::string& market, const std::string& code, int operationType) const;

    // Pre-market orders: read directly by the callers. A load or a setSetting of the same names sets them;
    // default off and 0.
    std::atomic<bool> preOrderEnabled{false};
    std::atomic<int> preOrderEndTime{0};

private:
    struct CStore {
        std::unordered_map<std::string, std::unordered_set<std::string>> groups;
        std::unordered_map<std::string, std::unordered_map<std::string, Value>> settings;
    };

    template <typename T>
    static Value toValue(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return Value(value);
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            return Value(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            return Value(static_cast<double>(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string>) {
            return Value(std::string(value));
        } else {
            return Value(value);
        }
    }

    // Groups that the position valuations ask for every holding. Each has a bit in m_hotGroups, set while the
    // group has members: without members a group answers false for every key, so the question needs neither the
    // lock nor the key text. Every change of the groups brings the bits up to date under the exclusive lock.
    enum EHotGroup : unsigned {
        HOT_FIX_FUND_PRICE = 1u,        // isNeedFixPriceByNonTradeMonetaryFund
        HOT_FIX_FUND_VALUE = 2u,        // isNeedFixMonetaryFundValue
        HOT_FT_OPTION_DEAL_PRICE = 4u,  // isFtOptionMarginUseDealPrice
    };
    bool hotGroupHasMembers(EHotGroup group) const
    {
        return (m_hotGroups.load(std::memory_order_acquire) & group) != 0;
    }
    bool isInHotGroup(EHotGroup group, const std::string& key) const;  // isInGroup of the group's name
    void syncHotGroupsLocked();

    void setValue(const std::string& name, const std::string& key, Value value);
    // Under the shared lock: the value of the setting for the key after the fallbacks (leading parts, and "*"
    // unless withFallback is false), or null.
    const Value* findLocked(const std::string& name, const std::string& key, bool withFallback = true) const;
    bool isInGroupLocked(const std::string& name, const std::string& key) const;
    void syncPreOrderLocked();

    mutable std::shared_mutex m_mutex;
    CStore m_store;
    mutable std::mutex m_unitSaidMutex;
    mutable std::unordered_set<std::string> m_unitMarketsSaid;   // markets told that no trade unit is set
    std::atomic<unsigned> m_hotGroups{0};
    std::vector<std::string> m_loadProblems;
};

namespace qnservice {

// Whether an operation type buys or sells. Answered by the groups "buyoperations" and "selloperations" when they
// are configured; otherwise by the built-in lists of the standard operation types (opening long, closing short
// and stock buys buy; opening short, closing long and stock sells sell). Built-in buys: 0, 4, 5, 8, 9, 12, 13,
// 15, 18, 20, 22, 32, 35, 37, 42, 44, 46, 48, 1006, 1011, 1013, 1022, 1027, 1029, 1043, 1099, 1103; sells: 1, 2,
// 3, 6, 7, 10, 11, 14, 19, 21, 24, 33, 34, 36, 43, 45, 47, 49, 1007, 1010, 1014, 1023, 1028, 1030, 1044, 1100, 1104.
bool isBuyOpt(int operationType);
// Whether an operation type sells: the group "selloperations" when configured, else the built-in list (opening
// short, closing long, stock sells).
bool isSellOpt(int operationType);

// Smallest tradable unit of an instrument for an operation: ConfigCollector::getTradeMinUnit; the instrument
// record is not consulted.
int getTradeMinUnit(const std::string& market, const std::string& code, int operationType,
                    const boost::shared_ptr<CInstrumentDetail>& instrument);

}  // namespace qnservice
