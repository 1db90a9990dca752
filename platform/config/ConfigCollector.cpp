/*
 * Keeps the host's configuration in two maps: groups, sets of texts asked for membership, and
 * settings, typed values by key. A load parses JSON into a separate store and swaps it in under
 * m_mutex; setters edit the live store under the same exclusive lock, and getters take it shared.
 * Lookups shorten a key at its slashes, then try "*". The sync methods refresh what is kept
 * outside the maps for the pre-order settings and the hot groups, so they must follow a change to
 * those. The qnservice functions classify operation types by group, or by built-in lists when the
 * group is absent.
 */
#include "config/ConfigCollector.h"

#include <cctype>
#include <exception>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

#include <json/json.h>

#include "utils/QNLog.h"

namespace {

// The order is part of the contract: setValue compares the index of the alternative a Value holds
// with these numbers. A new kind goes at the position its type has in ConfigCollector::Value; the
// static_asserts further down check the count and two positions, not the whole order.
enum class EKind {
    eBool,
    eInt,
    eDouble,
    eText,
    eOrderLimit,
    eFixIncomeLimit,
    eMarginAdjustRate,
    eTextSetList,
    eTextList,
};

// Settings the store knows, with the one type each is read as.
const std::unordered_map<std::string, EKind>& knownSettings()
{
    // A name listed here is converted strictly to its kind by convertKnown. A name that is missing
    // still loads, but through convertUnknown, which takes scalars only, so a setting with an
    // object or list value has to be listed.
    static const std::unordered_map<std::string, EKind> kinds = {
        {"useNewShangHaiLoanRules", EKind::eBool},
        {"useConverTableBondNewRules", EKind::eBool},
        {"useRegistRules", EKind::eBool},
        {"preOrderEnabled", EKind::eBool},
        {"getMarginCalcMethod", EKind::eInt},
        {"getSHQuoteContractIndex", EKind::eInt},
        {"getSZQuoteContractIndex", EKind::eInt},
        {"getTechStockDate", EKind::eInt},
        {"getCalcGoldSingleMargin", EKind::eInt},
        {"getTradeMinUnit", EKind::eInt},
        {"preOrderEndTime", EKind::eInt},
        {"getSubFee", EKind::eDouble},
        {"getPrefixRefPts", EKind::eText},
        {"getSingleMarginProductName", EKind::eText},
        {"getOrderLimit", EKind::eOrderLimit},
        {"getSHFixIncomeLimit", EKind::eFixIncomeLimit},
        {"getIFOptionMarginAdjustRate", EKind::eMarginAdjustRate},
        {"singleMarginProductGroups", EKind::eTextSetList},
        {"singleMarginExcludedProducts", EKind::eTextList},
    };
    return kinds;
}

// The wording completes "is not ..." and "is set to ..." in the warnings, so each text carries its
// own article. A number outside the enumeration reads "?".
const char* kindName(EKind kind)
{
    switch (kind) {
    case EKind::eBool: return "a boolean";
    case EKind::eInt: return "a 32-bit integer";
    case EKind::eDouble: return "a number";
    case EKind::eText: return "a text";
    case EKind::eOrderLimit: return "an object {\"volume\": integer, \"unit\": text}";
    case EKind::eFixIncomeLimit: return "an object {\"priceTick\": number, \"values\": six integers}";
    case EKind::eMarginAdjustRate: return "an object {\"adjust\": number, \"guarantee\": number}";
    case EKind::eTextSetList: return "an array of arrays of texts";
    case EKind::eTextList: return "an array of texts";
    }
    return "?";
}

// JsonCpp counts a real without a fraction as an integer, so 100.0 passes like 100. The range test
// then refuses 2147483648, which keeps a loaded integer setting intact when its getter casts it to
// int.
bool isInt32(const Json::Value& value)
{
    return value.isInt64() && value.asInt64() >= std::numeric_limits<std::int32_t>::min() &&
           value.asInt64() <= std::numeric_limits<std::int32_t>::max();
}

// An empty array passes. One item that is not a text refuses the whole array, so a list is never
// loaded in part.
bool isTextArray(const Json::Value& value)
{
    if (!value.isArray()) {
        return false;
    }
    for (const Json::Value& item : value) {
        if (!item.isString()) {
            return false;
        }
    }
    return true;
}

// The value of a known setting, when the JSON value has its type.
bool convertKnown(EKind kind, const Json::Value& json, ConfigCollector::Value& out)
{
    // `out` is assigned only after every check of a case has passed, so a false answer leaves it
    // as it was. Integers are stored as 64-bit although limited to 32 bits, because that is the
    // integer alternative of Value.
    switch (kind) {
    case EKind::eBool:
        if (!json.isBool()) {
            return false;
        }
        out = json.asBool();
        return true;
    case EKind::eInt:
        if (!isInt32(json)) {
            return false;
        }
        out = static_cast<std::int64_t>(json.asInt64());
        return true;
    // A whole number is accepted too and stored as a double: 3 becomes 3.0.
    case EKind::eDouble:
        if (!json.isNumeric()) {
            return false;
        }
        out = json.asDouble();
        return true;
    case EKind::eText:
        if (!json.isString()) {
            return false;
        }
        out = json.asString();
        return true;
    case EKind::eOrderLimit: {
        // On a const value the lookup of a missing member gives a null value, which fails the type
        // test, so an absent "volume" or "unit" is refused like one of the wrong type.
        if (!json.isObject() || !isInt32(json["volume"]) || !json["unit"].isString()) {
            return false;
        }
        COrderLimitSetting limit;
        limit.m_nVolume = json["volume"].asInt();
        limit.m_strUnit = json["unit"].asString();
        out = limit;
        return true;
    }
    case EKind::eFixIncomeLimit: {
        // The size is tested before values[0] to values[5] are read, and an array of five or seven
        // integers is refused rather than padded or cut.
        if (!json.isObject() || !json["priceTick"].isNumeric() || !json["values"].isArray() ||
            json["values"].size() != 6) {
            return false;
        }
        const Json::Value& values = json["values"];
        for (const Json::Value& item : values) {
            if (!isInt32(item)) {
                return false;
            }
        }
        SHFixIncomeLimit limit;
        limit.m_dPriceTick = json["priceTick"].asDouble();
        limit.m_nValue1 = values[0].asInt();
        limit.m_nValue2 = values[1].asInt();
        limit.m_nValue3 = values[2].asInt();
        limit.m_nValue4 = values[3].asInt();
        limit.m_nValue5 = values[4].asInt();
        limit.m_nValue6 = values[5].asInt();
        out = limit;
        return true;
    }
    case EKind::eMarginAdjustRate: {
        if (!json.isObject() || !json["adjust"].isNumeric() || !json["guarantee"].isNumeric()) {
            return false;
        }
        CMarginAdjustRate rates;
        rates.m_dAdjustRate = json["adjust"].asDouble();
        rates.m_dGuaranteeRate = json["guarantee"].asDouble();
        out = rates;
        return true;
    }
    case EKind::eTextSetList: {
        if (!json.isArray()) {
            return false;
        }
        // Inside a group the order and repeats are lost, since it becomes a set: ["A", "B", "A"]
        // holds two products. The order of the groups themselves is kept.
        ConfigCollector::TextSetList groups;
        for (const Json::Value& group : json) {
            if (!isTextArray(group)) {
                return false;
            }
            std::set<std::string> products;
            for (const Json::Value& item : group) {
                products.insert(item.asString());
            }
            groups.push_back(std::move(products));
        }
        out = std::move(groups);
        return true;
    }
    case EKind::eTextList: {
        if (!isTextArray(json)) {
            return false;
        }
        // Unlike the groups above, this list keeps its items in document order, repeats included.
        ConfigCollector::TextList list;
        for (const Json::Value& item : json) {
            list.push_back(item.asString());
        }
        out = std::move(list);
        return true;
    }
    }
    return false;
}

// A setting the store does not know: plain scalars only.
bool convertUnknown(const Json::Value& json, ConfigCollector::Value& out)
{
    // The integer test comes before the general number test, so 5 and 5.0 are both stored as
    // integers and getInt can read them. Numbers with a fraction, and whole ones beyond the signed
    // 64-bit range, end up as doubles.
    if (json.isBool()) {
        out = json.asBool();
    } else if (json.isInt64()) {
        out = static_cast<std::int64_t>(json.asInt64());
    } else if (json.isNumeric()) {
        out = json.asDouble();
    } else if (json.isString()) {
        out = json.asString();
    } else {
        return false;
    }
    return true;
}

// Known settings whose plain value (not an object of keys) is their natural form.
bool takesPlainValue(EKind kind)
{
    // The three kinds excluded here are JSON objects themselves, and the loader reads an object as
    // a map of keys. They must therefore be given under a key, with "*" for all.
    return kind != EKind::eOrderLimit && kind != EKind::eFixIncomeLimit && kind != EKind::eMarginAdjustRate;
}

// Names that are groups (checked so that a group misplaced under "settings", or the reverse, is reported).
bool isKnownGroup(const std::string& name)
{
    // The list serves the check of the "settings" section only. A group missing here still loads
    // from "groups", but misplaced under "settings" it would be handled as an unknown setting
    // instead of being named as a group.
    static const std::unordered_set<std::string> names = {
        "notCalcMarginPts", "isNewExercise", "isNeedCalcEnbaleVolueByEnableMarginPts", "notCalcRiskDegreePts",
        "isPlatform_RiskDegreeCalculatedByInverseAlgo", "isCtpOptionPts", "notCalcStkMarginPt", "isNeedCalcAsset",
        "isDirectRepayReducePositionPts", "isCollateralTransferReducePosition", "isPledgeInReducePos",
        "isAvailableNotIncludesSloBalancePts", "isNotEtfRealTimeSettlement", "isDirectRepayRealtimeSettlementPts",
        "isCollateralTransferRealtimeSettlement", "isSzEtfRealTimeSettlement", "isConvertBondOptDependPosition",
        "isTradeHKplatform", "isNeedNoLimitVoteNum", "isNeedCalcCanUsePts", "isNeedMaxAmountPts",
        "isRenewalNotUseTodayCompactsPts", "isCanQueryOpVolumeByBrokerPts", "isNewEtf",
        "isNeedFixMonetaryFundValue", "isNeedUseMidRateCalcProfit", "notCalcShortOccupedMarginPts",
        "isCalcExeSettleFee", "isMonetaryFundUseSloBalanceFirst", "isNeedFixPriceByNonTradeMonetaryFund",
        "isFtOptionMarginUseDealPrice", "useNewBondRules", "isExemptTradingday", "getPreOrderTYpe",
        "buyoperations", "selloperations",
        // Groups the library asks through isSomePt.
        "kdmid", "kcxp", "needcalculatoravailablebycomssion", "guosen", "ctp", "gold", "userblmopt",
        "local_order_id_restricted_length", "spx", "hundsun", "apex", "fusdk", "ufx", "v8t", "femasfuture",
        "support_local_order_id", "splitfrozenpts", "szonolockposition", "agreependordercontractat0",
    };
    return names.count(name) != 0;
}

// Names of the groups with a bit in m_hotGroups, made once (the store may be used during static initialisation).
const std::string& fixFundPriceGroup()
{
    static const std::string name = "isNeedFixPriceByNonTradeMonetaryFund";
    return name;
}
const std::string& fixFundValueGroup()
{
    static const std::string name = "isNeedFixMonetaryFundValue";
    return name;
}
const std::string& ftOptionDealPriceGroup()
{
    static const std::string name = "isFtOptionMarginUseDealPrice";
    return name;
}

// Leading letters of an instrument id: its product ("IO2306-C-4000" -> "IO").
std::string productOf(const std::string& instrumentId)
{
    std::size_t end = 0;
    // The cast is needed because isalpha accepts only unsigned char values and EOF, and a byte
    // above 127 can be negative as a plain char. An id that starts with a digit gives an empty
    // product, which the caller has to expect.
    while (end < instrumentId.size() && std::isalpha(static_cast<unsigned char>(instrumentId[end]))) {
        ++end;
    }
    return instrumentId.substr(0, end);
}

}  // namespace

ConfigCollector::ConfigCollector() = default;
ConfigCollector::~ConfigCollector() = default;

// The first call builds the store, and concurrent first calls wait for that one construction. The
// returned reference stays valid for the life of the process, so a caller may keep it without
// copying the pointer.
const boost::shared_ptr<ConfigCollector>& ConfigCollector::instance()
{
    // Neither the store nor its handle is ever destroyed, so users during shutdown stay safe.
    static const boost::shared_ptr<ConfigCollector>* const s_handle =
        new boost::shared_ptr<ConfigCollector>(new ConfigCollector());
    return *s_handle;
}

// Replaces the whole configuration instead of merging: values set earlier through the setters are
// gone after a successful load, and "{}" succeeds with nothing configured. True means the document
// was readable; entries that were left out are found in lastLoadProblems. False keeps the previous
// configuration in force.
bool ConfigCollector::loadFromJson(const std::string& text)
{
    Json::Value root;
    std::string parseErrors;
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;     // text after the document is a mistake, not a comment
    builder["rejectDupKeys"] = true;   // a name given twice would silently lose one of its values
    builder["stackLimit"] = 1000;      // far beyond any configuration; the reader recurses once per level
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &parseErrors);
    } catch (const std::exception& e) {
        // The reader throws, instead of reporting, for nesting deeper than its stack limit.
        parseErrors = e.what();
    }
    if (!parsed || !root.isObject()) {
        // No parse error at this point means the text was valid JSON of another shape, such as [1,
        // 2], and the message says so.
        const std::string problem = parseErrors.empty() ? std::string("the document is not a JSON object")
                                                        : "the document is not valid JSON: " + parseErrors;
        QN_LOG_FMT(QN_LOG_WARN, "ConfigCollector: configuration not loaded, {}", problem);
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        // Only the problem list changes on failure. The store is untouched, so neither sync method
        // has to run.
        m_loadProblems.assign(1, problem);
        return false;
    }

    // Filled without the lock: readers go on with the present configuration during the conversion
    // and its logging, and never meet a half-loaded one.
    CStore store;
    std::vector<std::string> problems;
    // Each line says what became of the entry: left out, so its method answers the default, or the rest kept.
    auto warn = [&problems](std::string problem, const char* consequence) {
        // Logging comes first because the next line moves the text away. The consequence goes to
        // the log only; lastLoadProblems returns the bare problem.
        QN_LOG_FMT(QN_LOG_WARN, "ConfigCollector: {}, {}", problem, consequence);
        problems.push_back(std::move(problem));
    };

    for (const std::string& section : root.getMemberNames()) {
        if (section != "groups" && section != "settings") {
            warn("unknown section \"" + section + "\" ignored", "the rest of the document loaded");
        }
    }

    // `root` is not const, so this lookup adds a null member when the section is absent. That is
    // why the section names were listed before it, and why null is treated as "not given" without
    // a warning.
    const Json::Value& groups = root["groups"];
    if (!groups.isNull() && !groups.isObject()) {
        warn("section \"groups\" is not an object", "no group loaded, every group empty");
    } else if (groups.isObject()) {
        for (const std::string& name : groups.getMemberNames()) {
            const Json::Value& members = groups[name];
            if (knownSettings().count(name) != 0) {
                warn("\"" + name + "\" is a setting, not a group", "entry left out");
                continue;
            }
            if (!members.isArray()) {
                warn("group \"" + name + "\" is not an array", "group left out, so it is empty");
                continue;
            }
            // The entry is made even for an empty array, and hasGroup then answers true.
            // "buyoperations": [] therefore switches the built-in list off and isBuyOpt answers
            // false for every type, whereas leaving the name out keeps that list.
            std::unordered_set<std::string>& group = store.groups[name];
            for (Json::ArrayIndex i = 0; i < members.size(); ++i) {
                const Json::Value& member = members[i];
                if (member.isString()) {
                    group.insert(member.asString());
                } else if (member.isInt64()) {
                    // Numbers are stored as decimal text, so 10001 and "10001" are the same
                    // member, and both match the text isSomePt makes of a platform id.
                    group.insert(std::to_string(member.asInt64()));
                } else {
                    warn("member " + std::to_string(i) + " of group \"" + name + "\" is neither a number nor a text",
                         "member left out, the rest of the group kept");
                }
            }
        }
    }

    const Json::Value& settings = root["settings"];
    if (!settings.isNull() && !settings.isObject()) {
        warn("section \"settings\" is not an object", "no setting loaded, every setting at its default");
    } else if (settings.isObject()) {
        for (const std::string& name : settings.getMemberNames()) {
            const Json::Value& entry = settings[name];
            if (isKnownGroup(name)) {
                warn("\"" + name + "\" is a group, not a setting", "entry left out");
                continue;
            }
            const auto known = knownSettings().find(name);
            // Both lambdas hold `known` by reference and serve this one entry. A known name is
            // bound to its kind; any other takes whichever scalar the JSON holds.
            auto convert = [&known](const Json::Value& json, Value& out) {
                return known != knownSettings().end() ? convertKnown(known->second, json, out)
                                                      : convertUnknown(json, out);
            };
            auto expected = [&known]() {
                return std::string(known != knownSettings().end() ? kindName(known->second)
                                                                  : "a boolean, number or text");
            };
            const bool plainAllowed = known == knownSettings().end() || takesPlainValue(known->second);
            // An object is read as keys to values, whatever the kind. "getOrderLimit": {"volume":
            // 100, "unit": "x"} thus gives two warnings, for the keys "volume" and "unit"; the
            // accepted form is {"*": {"volume": 100, "unit": "x"}}.
            if (entry.isObject()) {
                auto& values = store.settings[name];
                for (const std::string& key : entry.getMemberNames()) {
                    Value value;
                    // Conversion is per key: a bad value costs its own key, and the other keys of
                    // the setting still load.
                    if (convert(entry[key], value)) {
                        values.emplace(key, std::move(value));
                    } else {
                        warn("setting \"" + name + "\" of key \"" + key + "\" is not " + expected(),
                             "value left out, the key answers the default");
                    }
                }
            } else if (plainAllowed) {
                Value value;
                if (convert(entry, value)) {
                    // A plain value is shorthand for the key "*": "getTradeMinUnit": 100 and
                    // "getTradeMinUnit": {"*": 100} load alike and answer for each key without a
                    // closer entry.
                    store.settings[name].emplace("*", std::move(value));
                } else {
                    warn("setting \"" + name + "\" is not " + expected(), "value left out, the default used");
                }
            } else {
                warn("setting \"" + name + "\" is not an object of keys to " + expected(),
                     "value left out, the default used");
            }
        }
    }

    // The swap, the problem list and both syncs share one exclusive lock, so a reader under the
    // lock sees the old configuration or the new one, not a mixture. The syncs read m_store and
    // must come after the move.
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_store = std::move(store);
    m_loadProblems = std::move(problems);
    syncPreOrderLocked();
    syncHotGroupsLocked();
    return true;
}

// A file that cannot be opened keeps the present configuration and replaces only the problem list,
// as a failed parse does.
bool ConfigCollector::loadFromFile(const std::string& path)
{
    // Binary mode hands the bytes over as they are, without line-end translation.
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file) {
        QN_LOG_FMT(QN_LOG_WARN, "ConfigCollector: cannot read configuration file {}", path);
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        m_loadProblems.assign(1, "cannot read configuration file " + path);
        return false;
    }
    std::ostringstream content;
    // An empty file yields an empty text, which loadFromJson then refuses as invalid JSON.
    content << file.rdbuf();
    return loadFromJson(content.str());
}

// Returns a copy, since the next load or clear() rewrites the list. It describes the latest load
// only: warnings from setValue go to the log and are not added here.
std::vector<std::string> ConfigCollector::lastLoadProblems() const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return m_loadProblems;
}

void ConfigCollector::clear()
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_store = CStore();
    m_loadProblems.clear();
    // Both syncs are needed, or the values kept outside the maps would go on answering from the
    // configuration just dropped.
    syncPreOrderLocked();
    syncHotGroupsLocked();
}

// Replaces the group as a whole. An empty set leaves a group that exists without members, which
// hasGroup tells apart from no group.
void ConfigCollector::setPlatformGroup(const std::string& name, const std::set<int>& platformIds)
{
    // The texts are built before locking, so readers wait only for the assignment.
    std::unordered_set<std::string> members;
    for (int id : platformIds) {
        members.insert(std::to_string(id));
    }
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_store.groups[name] = std::move(members);
    syncHotGroupsLocked();
}

// Members are taken literally and may be "*" or a path such as "10001/SH", which isInGroup matches
// against longer keys.
void ConfigCollector::setGroup(const std::string& name, const std::set<std::string>& members)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_store.groups[name] = std::unordered_set<std::string>(members.begin(), members.end());
    syncHotGroupsLocked();
}

void ConfigCollector::addGroupMember(const std::string& name, const std::string& member)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    // Creates the group when it is absent, which matters where a built-in list stands behind it:
    // adding "2000" to an unset "buyoperations" makes that the only buy type, and isBuyOpt(0)
    // turns false. To extend the built-in list, set the full list.
    m_store.groups[name].insert(member);
    syncHotGroupsLocked();
}

void ConfigCollector::removeGroupMember(const std::string& name, const std::string& member)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    const auto group = m_store.groups.find(name);
    if (group != m_store.groups.end()) {
        // Removes the exact text only. With "*" or a shorter path still in the group, the key
        // keeps matching. A group that loses its last member stays as an empty group.
        group->second.erase(member);
    }
    syncHotGroupsLocked();
}

void ConfigCollector::removeGroup(const std::string& name)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    // Erasing the entry, unlike emptying it, makes hasGroup false, so isBuyOpt and isSellOpt
    // return to their built-in lists.
    m_store.groups.erase(name);
    syncHotGroupsLocked();
}

// Works on a group, with the platform id as member. Switching off removes that one member, so a
// platform covered by "*" still reads as on. The called methods lock for themselves; m_mutex is
// not recursive and must not be held here.
void ConfigCollector::setFlag(const std::string& name, int platformId, bool on)
{
    if (on) {
        addGroupMember(name, std::to_string(platformId));
    } else {
        removeGroupMember(name, std::to_string(platformId));
    }
}

// Unlike the overload with a platform id, this one writes a setting, under "*". It is read back
// with getBool; isSomePt looks at groups and does not see it.
void ConfigCollector::setFlag(const std::string& name, bool on)
{
    setValue(name, "*", Value(on));
}

// The kinds name the value's alternatives in order: a value's index is its kind.
static_assert(std::variant_size_v<ConfigCollector::Value> == static_cast<std::size_t>(EKind::eTextList) + 1,
              "one kind per alternative");
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(EKind::eInt), ConfigCollector::Value>,
                             std::int64_t> &&
                  std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(EKind::eText),
                                                            ConfigCollector::Value>,
                                 std::string>,
              "kinds in the order of the alternatives");

void ConfigCollector::setValue(const std::string& name, const std::string& key, Value value)
{
    // A known setting given a value of another kind is kept as given, and its method then answers the default, a
    // figure that looks configured ("100" as a text for "getTradeMinUnit" reads 1): said when it is set.
    const auto known = knownSettings().find(name);
    const std::size_t held = value.index();
    // An integer under a number setting is not counted as wrong, because getDouble converts it.
    // The opposite, a double under an integer setting, is: getInt does not convert.
    const bool wrongKind = known != knownSettings().end() &&
                           held != static_cast<std::size_t>(known->second) &&
                           !(known->second == EKind::eDouble && std::holds_alternative<std::int64_t>(value));
    {
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        m_store.settings[name][key] = std::move(value);
        // These two settings are mirrored outside the map. Leaving the sync out would keep the old
        // mirrored value in force although the map has changed.
        if (name == "preOrderEnabled" || name == "preOrderEndTime") {
            syncPreOrderLocked();
        }
    }
    // Logged after the lock is released, so a slow log does not hold up readers, and a logger that
    // asks the store cannot deadlock on it.
    if (wrongKind) {
        QN_LOG_FMT(QN_LOG_WARN,
                   "ConfigCollector: setting \"{0}\" under \"{1}\" is set to {2}, not {3}: kept as given, and its "
                   "method answers the default",
                   name, key, kindName(static_cast<EKind>(held)), kindName(known->second));
    }
}

void ConfigCollector::removeSetting(const std::string& name)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    // Drops the setting with all its keys, "*" included, so its getters answer their defaults.
    m_store.settings.erase(name);
    if (name == "preOrderEnabled" || name == "preOrderEndTime") {
        syncPreOrderLocked();
    }
}

void ConfigCollector::removeSetting(const std::string& name, const std::string& key)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    const auto setting = m_store.settings.find(name);
    if (setting == m_store.settings.end()) {
        return;
    }
    // Only the exact key goes. A lookup of it then falls to the next shorter path or to "*": once
    // "SH/600000" is removed, a value under "SH" answers for it.
    setting->second.erase(key);
    if (setting->second.empty()) {
        m_store.settings.erase(setting);
    }
    if (name == "preOrderEnabled" || name == "preOrderEndTime") {
        syncPreOrderLocked();
    }
}

// The caller holds m_mutex exclusively. Only the "*" entry is mirrored: a value set under another
// key leaves the flag false and the time 0, as does a value of another type. The two stores are
// separate, so a reader without the lock may see one updated before the other.
void ConfigCollector::syncPreOrderLocked()
{
    const Value* enabled = findLocked("preOrderEnabled", "*");
    preOrderEnabled.store(enabled != nullptr && std::holds_alternative<bool>(*enabled) && std::get<bool>(*enabled));
    const Value* endTime = findLocked("preOrderEndTime", "*");
    preOrderEndTime.store(endTime != nullptr && std::holds_alternative<std::int64_t>(*endTime)
                              ? static_cast<int>(std::get<std::int64_t>(*endTime))
                              : 0);
}

// The caller holds m_mutex exclusively. A clear bit proves that no key can be in that group, since
// even "*" counts as a member; a set bit says only that a lookup is worth making.
void ConfigCollector::syncHotGroupsLocked()
{
    const auto hasMembers = [this](const std::string& name) {
        const auto group = m_store.groups.find(name);
        return group != m_store.groups.end() && !group->second.empty();
    };
    unsigned bits = 0;
    if (hasMembers(fixFundPriceGroup())) {
        bits |= HOT_FIX_FUND_PRICE;
    }
    if (hasMembers(fixFundValueGroup())) {
        bits |= HOT_FIX_FUND_VALUE;
    }
    if (hasMembers(ftOptionDealPriceGroup())) {
        bits |= HOT_FT_OPTION_DEAL_PRICE;
    }
    // The bits are collected in a local and published in one store, so a reader never sees a bit
    // drop and return while they are recomputed.
    m_hotGroups.store(bits, std::memory_order_release);
}

// Finds the closest value for a slash-separated key: "SH/600000/18" is tried whole, then as
// "SH/600000", then "SH", and last "*" if withFallback is set. The first hit wins whatever its
// type, so a wrongly typed value at a close key hides a good one further out. The pointer leads
// into the map: use it only while m_mutex is held.
const ConfigCollector::Value* ConfigCollector::findLocked(const std::string& name, const std::string& key,
                                                          bool withFallback) const
{
    const auto setting = m_store.settings.find(name);
    if (setting == m_store.settings.end()) {
        return nullptr;
    }
    const auto& values = setting->second;
    std::string probe = key;
    while (true) {
        const auto found = values.find(probe);
        if (found != values.end()) {
            return &found->second;
        }
        const std::size_t slash = probe.rfind('/');
        if (slash == std::string::npos) {
            break;
        }
        // Cuts at the last slash, slash included, so the probe gets shorter on each round and the
        // loop ends.
        probe.resize(slash);
    }
    if (!withFallback) {
        return nullptr;
    }
    const auto any = values.find("*");
    return any != values.end() ? &any->second : nullptr;
}

// The same walk as findLocked, over members. Whole parts are compared, not prefixes: member
// "10001" covers "10001/SH/600000", while member "1000" does not. An absent group answers false.
// The caller holds m_mutex.
bool ConfigCollector::isInGroupLocked(const std::string& name, const std::string& key) const
{
    const auto group = m_store.groups.find(name);
    if (group == m_store.groups.end()) {
        return false;
    }
    const auto& members = group->second;
    std::string probe = key;
    while (true) {
        if (members.count(probe) != 0) {
            return true;
        }
        const std::size_t slash = probe.rfind('/');
        if (slash == std::string::npos) {
            break;
        }
        probe.resize(slash);
    }
    return members.count("*") != 0;
}

bool ConfigCollector::isSomePt(const std::string& name, int platformId) const
{
    return isInGroup(name, std::to_string(platformId));
}

// Takes the shared lock itself, so it must not be called from code that already holds m_mutex;
// such code uses isInGroupLocked.
bool ConfigCollector::isInGroup(const std::string& name, const std::string& key) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return isInGroupLocked(name, key);
}

// Tells a group that exists but is empty from one that was never given. isInGroup answers false
// for both, so isOperationOf asks here first.
bool ConfigCollector::hasGroup(const std::string& name) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return m_store.groups.count(name) != 0;
}

// Types are not converted: an integer 1 is not true but gives the default, as a missing value
// does.
bool ConfigCollector::getBool(const std::string& name, const std::string& key, bool defaultValue) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Value* value = findLocked(name, key);
    return value != nullptr && std::holds_alternative<bool>(*value) ? std::get<bool>(*value) : defaultValue;
}

// A value held as a double gives the default, even when it is whole. A loaded 5.0 is still
// readable, because the loader has stored it as an integer.
std::int64_t ConfigCollector::getInt(const std::string& name, const std::string& key, std::int64_t defaultValue) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Value* value = findLocked(name, key);
    return value != nullptr && std::holds_alternative<std::int64_t>(*value) ? std::get<std::int64_t>(*value)
                                                                             : defaultValue;
}

double ConfigCollector::getDouble(const std::string& name, const std::string& key, double defaultValue) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Value* value = findLocked(name, key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (std::holds_alternative<double>(*value)) {
        return std::get<double>(*value);
    }
    // Whole numbers are held as integers when they were loaded for an unknown setting or set as
    // such, so 3 has to be readable here as 3.0.
    if (std::holds_alternative<std::int64_t>(*value)) {
        return static_cast<double>(std::get<std::int64_t>(*value));
    }
    return defaultValue;
}

// Returns a copy, made while the lock is held, because a setter may replace the stored text right
// afterwards. Numbers are not turned into text.
std::string ConfigCollector::getText(const std::string& name, const std::string& key,
                                     const std::string& defaultValue) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Value* value = findLocked(name, key);
    return value != nullptr && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value)
                                                                            : defaultValue;
}

bool ConfigCollector::isMonetaryFundUseSloBalanceFirst(int platformId, const std::string& market,
                                                       const std::string& code) const
{
    // The path goes from wide to narrow, so a member may name a platform ("10001"), a market on it
    // ("10001/SH") or one code.
    return isInGroup("isMonetaryFundUseSloBalanceFirst", std::to_string(platformId) + "/" + market + "/" + code);
}

// Makes the full lookup and does not consult m_hotGroups. It expects a single bit: several bits
// combined match no case and answer false.
bool ConfigCollector::isInHotGroup(EHotGroup group, const std::string& key) const
{
    switch (group) {
    case HOT_FIX_FUND_PRICE: return isInGroup(fixFundPriceGroup(), key);
    case HOT_FIX_FUND_VALUE: return isInGroup(fixFundValueGroup(), key);
    case HOT_FT_OPTION_DEAL_PRICE: return isInGroup(ftOptionDealPriceGroup(), key);
    }
    return false;
}

// Unset reads 0, the same as a configured 0; the caller cannot tell the two apart.
int ConfigCollector::getMarginCalcMethod(int platformId) const
{
    return static_cast<int>(getInt("getMarginCalcMethod", std::to_string(platformId), 0));
}

int ConfigCollector::getSHQuoteContractIndex(int platformId) const
{
    // The default is -1, so a configured index of 0 stays distinguishable from no setting.
    return static_cast<int>(getInt("getSHQuoteContractIndex", std::to_string(platformId), -1));
}

int ConfigCollector::getSZQuoteContractIndex(int platformId) const
{
    return static_cast<int>(getInt("getSZQuoteContractIndex", std::to_string(platformId), -1));
}

std::string ConfigCollector::getPrefixRefPts(int platformId) const
{
    return getText("getPrefixRefPts", std::to_string(platformId), std::string());
}

int ConfigCollector::getTechStockDate() const
{
    // Asks for "*" only, so values given under other keys are not read: {"10001": 5} alone answers
    // 0.
    return static_cast<int>(getInt("getTechStockDate", "*", 0));
}

double ConfigCollector::getSubFee(const std::string& productId) const
{
    return getDouble("getSubFee", productId, 0.0);
}

int ConfigCollector::getCalcGoldSingleMargin(const std::string& instrumentId) const
{
    // The full instrument id is the key, and it holds no slash to shorten at. A value under the
    // bare product is not found: "au2406" goes straight to "*", past "au".
    return static_cast<int>(getInt("getCalcGoldSingleMargin", instrumentId, 0));
}

std::string ConfigCollector::getSingleMarginProductName(const std::string& productId) const
{
    // A product without an entry is its own name, so the answer is usable without a test for
    // empty.
    return getText("getSingleMarginProductName", productId, productId);
}

// Gives the caller a copy of its own, which later changes to the configuration do not reach. Null
// means no limit is set for the trade type, or the value has another type.
boost::shared_ptr<SHFixIncomeLimit> ConfigCollector::getSHFixIncomeLimit(int tradeType) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Value* value = findLocked("getSHFixIncomeLimit", std::to_string(tradeType));
    if (value == nullptr || !std::holds_alternative<SHFixIncomeLimit>(*value)) {
        return boost::shared_ptr<SHFixIncomeLimit>();
    }
    return boost::shared_ptr<SHFixIncomeLimit>(new SHFixIncomeLimit(std::get<SHFixIncomeLimit>(*value)));
}

// A limit may be set for a price type of one code, for the code or for the market: "SH/600000/5",
// "SH/600000", "SH", then "*". Without one the answer is 0 with an empty unit, so the caller must
// read 0 as "not set".
std::pair<int, std::string> ConfigCollector::getOrderLimit(const std::string& market, const std::string& code,
                                                           int brokerPriceType) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Value* value = findLocked("getOrderLimit", market + "/" + code + "/" + std::to_string(brokerPriceType));
    if (value == nullptr || !std::holds_alternative<COrderLimitSetting>(*value)) {
        return std::make_pair(0, std::string());
    }
    const COrderLimitSetting& limit = std::get<COrderLimitSetting>(*value);
    return std::make_pair(limit.m_nVolume, limit.m_strUnit);
}

// The search runs from the contract to its product to "*": "IO2306-C-4000", then "IO", then "*".
// On false both output rates are left untouched, so the caller has to initialise them or test the
// result.
bool ConfigCollector::getIFOptionMarginAdjustRate(const std::string& instrumentId, double& adjustRate,
                                                  double& guaranteeRate, const std::string& /*accountText*/) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    // The fallback is off in this search and the next: with it on, a "*" entry would answer for
    // the contract before the product was tried.
    const Value* value = findLocked("getIFOptionMarginAdjustRate", instrumentId, false);
    if (value == nullptr) {
        const std::string product = productOf(instrumentId);
        if (!product.empty()) {
            value = findLocked("getIFOptionMarginAdjustRate", product, false);
        }
    }
    if (value == nullptr) {
        value = findLocked("getIFOptionMarginAdjustRate", "*");
    }
    // A value of another type ends the search with false; no wider key is tried after it.
    if (value == nullptr || !std::holds_alternative<CMarginAdjustRate>(*value)) {
        return false;
    }
    const CMarginAdjustRate& rates = std::get<CMarginAdjustRate>(*value);
    adjustRate = rates.m_dAdjustRate;
    guaranteeRate = rates.m_dGuaranteeRate;
    return true;
}

// Returns a copy of the whole list, empty when unset. Only "*" is asked, which is where a plain
// array in the configuration is stored.
ConfigCollector::TextSetList ConfigCollector::getSingleMarginProductGroups() const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Value* value = findLocked("singleMarginProductGroups", "*");
    return value != nullptr && std::holds_alternative<TextSetList>(*value) ? std::get<TextSetList>(*value)
                                                                            : TextSetList();
}

ConfigCollector::TextList ConfigCollector::getSingleMarginExcludedProducts() const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Value* value = findLocked("singleMarginExcludedProducts", "*");
    return value != nullptr && std::holds_alternative<TextList>(*value) ? std::get<TextList>(*value) : TextList();
}

int ConfigCollector::getTradeMinUnit(const std::string& market, const std::string& code, int operationType) const
{
    // The same kind of path as in getOrderLimit, so a unit under "SH" serves each code and
    // operation type of that market without a closer entry.
    const std::string key = market + "/" + code + "/" + std::to_string(operationType);
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        const Value* value = findLocked("getTradeMinUnit", key);
        if (value != nullptr) {
            // A value of another type answers 1 without a message here; the load or setValue has
            // already warned about it.
            return std::holds_alternative<std::int64_t>(*value) ? static_cast<int>(std::get<std::int64_t>(*value)) : 1;
        }
    }
    // A unit of 1 looks like a real board lot; say once per market that none is set. The markets come from the
    // host, so only a few are kept.
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_unitSaidMutex);
        // The size is tested first, so the set stops growing at 64 markets, and later ones are
        // logged at debug level only. insert reports true just the first time a market is seen.
        // The set has its own mutex because readers hold m_mutex shared at most, which would not
        // protect a write.
        first = m_unitMarketsSaid.size() < 64 && m_unitMarketsSaid.insert(market).second;
    }
    QN_LOG_FMT(first ? QN_LOG_INFO : QN_LOG_DEBUG,
               "ConfigCollector::getTradeMinUnit : no \"getTradeMinUnit\" setting for {0} (nor {1}/{2}, {1} or *): 1 "
               "answered, no board lot is built in (set it, e.g. setSetting(\"getTradeMinUnit\", \"{1}\", 100))",
               key, market, code);
    return 1;
}

namespace qnservice {

namespace {

// Standard operation types by side: opening long, closing short and stock buys buy; opening short, closing long
// and stock sells sell.
const std::unordered_set<int>& defaultBuyOperations()
{
    // This list and the sell list have no number in common. Some numbers, such as 16, are in
    // neither.
    static const std::unordered_set<int> ops = {0,  4,  5,  8,  9,  12,   13,   15,   18,   20,   22,   32,   35,  37,
                                                42, 44, 46, 48, 1006, 1011, 1013, 1022, 1027, 1029, 1043, 1099, 1103};
    return ops;
}

const std::unordered_set<int>& defaultSellOperations()
{
    static const std::unordered_set<int> ops = {1,  2,  3,  6,  7,  10,   11,   14,   19,   21,   24,   33,   34,  36,
                                                43, 45, 47, 49, 1007, 1010, 1014, 1023, 1028, 1030, 1044, 1100, 1104};
    return ops;
}

// A configured group replaces the built-in list and is not added to it, even when the group is
// empty. A "*" member makes each operation type match.
bool isOperationOf(const char* group, const std::unordered_set<int>& defaults, int operationType)
{
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    if (config->hasGroup(group)) {
        return config->isSomePt(group, operationType);
    }
    return defaults.count(operationType) != 0;
}

}  // namespace

bool isBuyOpt(int operationType)
{
    return isOperationOf("buyoperations", defaultBuyOperations(), operationType);
}

// Not the negation of isBuyOpt: type 16 is in neither built-in list, so both answer false.
// Configured groups are not compared with each other, so one type may count as both.
bool isSellOpt(int operationType)
{
    return isOperationOf("selloperations", defaultSellOperations(), operationType);
}

// The instrument is accepted but not read: the unit comes from the configuration alone, and is 1
// when nothing is set.
int getTradeMinUnit(const std::string& market, const std::string& code, int operationType,
                    const boost::shared_ptr<CInstrumentDetail>& /*instrument*/)
{
    return ConfigCollector::instance()->getTradeMinUnit(market, code, operationType);
}

}  // namespace qnservice
