// Entry points of the global scope: the black/white lists given as arguments, the per-market lists and
// wash-trade settings, the global limits and per-product rules, and the order-count compliance per broker type.
#include "riskcontrol/RCConfigDataHelper.h"

#include <algorithm>
#include <iterator>

#include <boost/pointer_cast.hpp>

#include "helper/ValueToString.h"

namespace qnservice {

namespace {

// Object key of descriptors that belong to no single market or product.
// getScopeObjectIdFromGlobalRC writes the same "-1" as its own literal, so a change here must be
// made there too, or the descriptors and the ids they are filed under would disagree.
const char* const kGlobalObjectKey = "-1";
const char* const kGlobalObjectName = "全局";
// The trader type the global lists are named for: securities.
const EKpTraderType kGlobalListTraderType = static_cast<EKpTraderType>(1);

// The markets of the global lists in the order their rules are made. The inter-bank market has lists of its
// own form and no list fields here; only the first eight markets have a wash-trade setting.
struct CGlobalMarket {
    // Becomes the object name of the market's descriptors. It is null in the inter-bank row, whose
    // branch in genRCTypeFromGlobalBwRC passes kGlobalObjectName instead and must not read this
    // field.
    const char* text;
    // Turned into text, this is the descriptor's object key: the futures row gives "2".
    int traderType;
    // Null here selects the inter-bank branch. When it is set, list and noSellLimit have to be set
    // as well, because they are dereferenced with no test of their own.
    CStkRestrictCategory CGlobalRCConfig::*categories;
    CStkRestrictList CGlobalRCConfig::*list;
    bool CGlobalRCConfig::*noSellLimit;
    // Null makes genRCTypeFromGlobalRatRC pass over the row, so a market can have lists without a
    // wash-trade setting.
    CRatTradingConfig CGlobalRCConfig::*ratConfig;
};

// The rows hold pointers to members, not to data, so one constant table serves any config object:
// the config is supplied at the point of use with the .* operator. Both the list method and the
// wash-trade method walk it from top to bottom, so a new row takes effect in both unless its
// ratConfig is null.
const CGlobalMarket kGlobalMarkets[] = {
    {"期货", 2, &CGlobalRCConfig::m_ftCategories, &CGlobalRCConfig::m_ftList, &CGlobalRCConfig::m_bFtNoSellLimit,
     &CGlobalRCConfig::m_ftRatConfig},
    {"证券", 1, &CGlobalRCConfig::m_stkCategories, &CGlobalRCConfig::m_stkList, &CGlobalRCConfig::m_bStkNoSellLimit,
     &CGlobalRCConfig::m_stkRatConfig},
    {"北证/股转", 256, &CGlobalRCConfig::m_neeqCategories, &CGlobalRCConfig::m_neeqList,
     &CGlobalRCConfig::m_bNeeqNoSellLimit, &CGlobalRCConfig::m_neeqRatConfig},
    {"沪港通", 128, &CGlobalRCConfig::m_shHkCategories, &CGlobalRCConfig::m_shHkList,
     &CGlobalRCConfig::m_bShHkNoSellLimit, &CGlobalRCConfig::m_shHkRatConfig},
    {"深港通", 16384, &CGlobalRCConfig::m_szHkCategories, &CGlobalRCConfig::m_szHkList,
     &CGlobalRCConfig::m_bSzHkNoSellLimit, &CGlobalRCConfig::m_szHkRatConfig},
    {"期货期权", 1024, &CGlobalRCConfig::m_ftOptionCategories, &CGlobalRCConfig::m_ftOptionList,
     &CGlobalRCConfig::m_bFtOptionNoSellLimit, &CGlobalRCConfig::m_ftOptionRatConfig},
    {"股票期权", 32, &CGlobalRCConfig::m_stkOptionCategories, &CGlobalRCConfig::m_stkOptionList,
     &CGlobalRCConfig::m_bStkOptionNoSellLimit, &CGlobalRCConfig::m_stkOptionRatConfig},
    {"外盘期货", 64, &CGlobalRCConfig::m_outerFtCategories, &CGlobalRCConfig::m_outerFtList,
     &CGlobalRCConfig::m_bOuterFtNoSellLimit, &CGlobalRCConfig::m_outerFtRatConfig},
    {nullptr, 32768, nullptr, nullptr, nullptr, nullptr},  // inter-bank
    {"场外", 512, &CGlobalRCConfig::m_otcCategories, &CGlobalRCConfig::m_otcList, &CGlobalRCConfig::m_bOtcNoSellLimit,
     nullptr},
    {"银行", 262145, &CGlobalRCConfig::m_bankCategories, &CGlobalRCConfig::m_bankList,
     &CGlobalRCConfig::m_bBankNoSellLimit, nullptr},
    {"网下申购", 268435456, &CGlobalRCConfig::m_offlineIpoCategories, &CGlobalRCConfig::m_offlineIpoList,
     &CGlobalRCConfig::m_bOfflineIpoNoSellLimit, nullptr},
};

// The broker types of the order-count compliance, in the order their rules are made.
struct CGlobalCompliance {
    // Handed to the compliance builder with the two settings of the same row. It is what tells the
    // rows apart, since they share one scope, object key and object name.
    EKPBrokerType brokerType;
    CStkNumericCompliance CGlobalRCConfig::*setting;
    int CGlobalRCConfig::*extraValue;
};

// Both member pointers must be set in every row, as genRCTypeFromGlobalCompliance dereferences
// them without a check.
const CGlobalCompliance kGlobalCompliances[] = {
    {BROKER_TYPE_FUTURE, &CGlobalRCConfig::m_ftNumericCompliance, &CGlobalRCConfig::m_nFtComplianceExtra},
    {BROKER_TYPE_STOCK, &CGlobalRCConfig::m_stkNumericCompliance, &CGlobalRCConfig::m_nStkComplianceExtra},
    {BROKER_TYPE_NEEQ, &CGlobalRCConfig::m_neeqNumericCompliance, &CGlobalRCConfig::m_nNeeqComplianceExtra},
    {BROKER_TYPE_HGT, &CGlobalRCConfig::m_shHkNumericCompliance, &CGlobalRCConfig::m_nShHkComplianceExtra},
    {BROKER_TYPE_SGT, &CGlobalRCConfig::m_szHkNumericCompliance, &CGlobalRCConfig::m_nSzHkComplianceExtra},
    {BROKER_TYPE_STOCK_OPTION, &CGlobalRCConfig::m_stkOptionNumericCompliance,
     &CGlobalRCConfig::m_nStkOptionComplianceExtra},
    {BROKER_TYPE_FUTURE_OPTION, &CGlobalRCConfig::m_ftOptionNumericCompliance,
     &CGlobalRCConfig::m_nFtOptionComplianceExtra},
    {BROKER_TYPE_OUTER_FUTURE, &CGlobalRCConfig::m_outerFtNumericCompliance,
     &CGlobalRCConfig::m_nOuterFtComplianceExtra},
    {BROKER_TYPE_OUTER_STOCK, &CGlobalRCConfig::m_outerStkNumericCompliance,
     &CGlobalRCConfig::m_nOuterStkComplianceExtra},
};

// Per-product rule types whose asset rules are described; 309 describes price/volume limits instead.
const int kProductAssetsRuleTypes[] = {200, 202, 203, 204, 210, 213, 217, 221, 225, 229};
// An entry whose rule type is neither this value nor in the list above adds no descriptor in
// genRCTypeFromGlobalRC; 201, for example, is passed over without a message.
const int kProductPriceVolumeRuleType = 309;

// The records of one class, copied in order; records of other classes are skipped.
template <class R>
std::vector<R> recordsOfClass(const CRCRecordList& records)
{
    // The records are copied by value because the builders take vectors of one concrete class,
    // while an entry holds shared pointers to a common base.
    std::vector<R> out;
    for (const auto& record : records) {
        // The cast gives null for a null record as well as for one of another class, so one test
        // drops both. An object of a class derived from R would pass, and its R part alone would
        // be copied.
        if (const boost::shared_ptr<R> typed = boost::dynamic_pointer_cast<R>(record)) out.push_back(*typed);
    }
    return out;
}

}  // namespace

// Common last step of the entry points here: it gives fileRCTypeKeys the function that makes the
// outer map key. The lambda holds config by reference, which is sound because fileRCTypeKeys calls
// it before returning and does not keep it. The outer key depends on the category alone, so
// descriptors of different markets or products with one category land in the same inner map, where
// getKey() has to tell them apart.
RCTypeMap RCConfigDataHelper::fileGlobalRCTypeKeys(const RCTypeKeyList& keys,
                                                   const boost::shared_ptr<CGlobalRCConfig>& config,
                                                   bool dropPlaceholders)
{
    return fileRCTypeKeys(
        keys, [&config](const boost::shared_ptr<CRCTypeKey>& key) { return getScopeObjectIdFromGlobalRC(config, key); },
        dropPlaceholders);
}

RCTypeMap RCConfigDataHelper::genRCTypeFromGlobalBlackWhiteRC(const CStkRestrictCategory& category,
                                                              const CStkRestrictList& list,
                                                              const CategoryInfoMap& categories, bool noSellLimit,
                                                              const std::string& listName)
{
    RCTypeKeyList keys;
    genRCTypeFromBlackWhiteRC(category, list, keys, RC_SCOPE_GLOBAL, kGlobalObjectKey, kGlobalObjectName, categories,
                              noSellLimit, listName, kGlobalListTraderType);
    // An empty config pointer is enough, because the global scope id is made from the descriptor
    // and a fixed object part. The same holds for the other two methods that take their lists as
    // arguments.
    return fileGlobalRCTypeKeys(keys, boost::shared_ptr<CGlobalRCConfig>());
}

RCTypeMap RCConfigDataHelper::genRCTypeFromGlobalIBankBlackWhiteRC(
    const CStkRestrictCategory& category, const CStkRestrictList& list, const CStkRestrictList& secondList,
    const CategoryInfoMap& categories, bool noSellLimit, int resaleFlags, const NameByCode& firstNames,
    const CStkRestrictList& thirdList, const NameByCode& secondNames)
{
    // The builder takes the table of the third list first: the second one given here.
    RCTypeKeyList keys;
    // The descriptors keep the category this builder gives them, whereas genRCTypeFromGlobalBwRC
    // overwrites it. The object key differs too: "-1" here, the trader type "32768" there.
    genRCTypeFromIBankBlackWhiteRC(category, list, secondList, keys, RC_SCOPE_GLOBAL, kGlobalObjectKey,
                                   kGlobalObjectName, categories, noSellLimit, resaleFlags, thirdList, secondNames,
                                   firstNames);
    return fileGlobalRCTypeKeys(keys, boost::shared_ptr<CGlobalRCConfig>());
}

RCTypeMap RCConfigDataHelper::genRCTypeFromGlobalBankBlackWhiteRC(const CStkRestrictCategory& category,
                                                                  const CStkRestrictList& list, bool noSellLimit,
                                                                  const NameByCode& codeNames,
                                                                  const NameByCategory& categoryNames)
{
    RCTypeKeyList keys;
    // The bank builder works from two name tables, by code and by category, in place of the
    // category info map, so its texts depend on what the caller puts into them.
    genRCTypeFromBankBlackWhiteRC(category, list, keys, RC_SCOPE_GLOBAL, kGlobalObjectKey, kGlobalObjectName,
                                  noSellLimit, codeNames, categoryNames);
    return fileGlobalRCTypeKeys(keys, boost::shared_ptr<CGlobalRCConfig>());
}

// Collects the descriptors of all rows in one list and files them once at the end. The config is
// read through a reference to avoid copying its lists, and the shared pointer held by the caller
// keeps it alive meanwhile.
RCTypeMap RCConfigDataHelper::genRCTypeFromGlobalBwRC(const boost::shared_ptr<CGlobalRCConfig>& config,
                                                      const CategoryInfoMap& categories,
                                                      const NameByCode& firstNames, const NameByCode& secondNames)
{
    // A missing config gives an empty map, the same result as in the other methods that take a
    // config. The test must come before the dereference on the next line.
    if (!config) return RCTypeMap();
    const CGlobalRCConfig& c = *config;
    RCTypeKeyList keys;
    for (const CGlobalMarket& market : kGlobalMarkets) {
        const std::string objectKey = valueToString(market.traderType);
        if (market.categories) {
            // The three member pointers of the row pick its fields out of this config; for the
            // futures row these are m_ftCategories, m_ftList and m_bFtNoSellLimit.
            genRCTypeFromBlackWhiteRCForGlobal(c.*market.categories, c.*market.list, c.*market.noSellLimit,
                                               objectKey, market.text, keys, categories);
            continue;
        }
        // The inter-bank lists join the other markets' lists as category 9.
        RCTypeKeyList ibank;
        // Built into a list of its own so that the loop below changes the category of these
        // descriptors and leaves those of earlier markets alone. The two name tables go in
        // reversed order here as well, since the builder expects the table of the third list
        // first.
        genRCTypeFromIBankBlackWhiteRC(c.m_ibankCategories, c.m_ibankList, c.m_ibankSecondList, ibank,
                                       RC_SCOPE_GLOBAL, objectKey, kGlobalObjectName, categories,
                                       c.m_bIBankNoSellLimit, c.m_nIBankResaleFlags, c.m_ibankThirdList, secondNames,
                                       firstNames);
        for (const auto& key : ibank) {
            // The category has to change before filing, because fileRCTypeKeys puts it into the
            // outer key. A null descriptor is still appended and is skipped when the list is
            // filed.
            if (key) key->m_eStatusType = RC_STATUS_STK_BLACK_WHITE;
            keys.push_back(key);
        }
    }
    return fileGlobalRCTypeKeys(keys, config);
}

RCTypeMap RCConfigDataHelper::genRCTypeFromGlobalRatRC(const boost::shared_ptr<CGlobalRCConfig>& config)
{
    if (!config) return RCTypeMap();
    RCTypeKeyList keys;
    for (const CGlobalMarket& market : kGlobalMarkets) {
        if (!market.ratConfig) continue;
        // The parentheses around *config are needed: .* binds more weakly than the unary star but
        // is applied to the object, and the spelled-out form keeps the two stars apart for the
        // reader.
        genRCTypeFromRatRCForGlobal((*config).*market.ratConfig, RC_SCOPE_GLOBAL, valueToString(market.traderType),
                                    market.text, keys);
    }
    return fileGlobalRCTypeKeys(keys, config);
}

// Appends the three lists that hold for the whole scope, then the per-product entries, to one
// list. The three share the object key "-1" but carry different object names, which is how a
// reader of the descriptors tells the sources apart.
RCTypeMap RCConfigDataHelper::genRCTypeFromGlobalRC(const boost::shared_ptr<CGlobalRCConfig>& config,
                                                    const CategoryInfoMap& categories)
{
    if (!config) return RCTypeMap();
    RCTypeKeyList keys;
    genRCTypeFromOrderLimitRC(config->m_vecOrderPriceLimits, keys, RC_SCOPE_GLOBAL, kGlobalObjectKey,
                              kGlobalObjectName, categories);
    genRCTypeFromAssetsRC(config->m_vecAssetsRules, keys, RC_SCOPE_GLOBAL, kGlobalObjectKey, "全局联合产品",
                          categories);
    // The blank between the two characters is part of the shown name.
    genRCTypeTradePriceVolumnLimitsRC(config->m_vecPriceVolumeLimits, keys, RC_SCOPE_GLOBAL, kGlobalObjectKey,
                                      "全 局", categories);
    const char* const productObjectName = "全局单个产品";
    for (const CGlobalProductRC& entry : config->m_vecProductRules) {
        // The entry's id goes into the descriptor's object key while the scope stays global. An
        // entry with id 12 therefore has object key "12" but is filed under the outer key made
        // with "-1".
        const std::string objectKey = valueToString(entry.m_nObjectId);
        // The rule type decides which record class is taken from the entry: 200 selects CAssetsRC
        // records and 309 selects CTradePriceVolumnLimitInfo records. Records of the other class
        // in the same entry are left out, and the builder is called even if none remain.
        if (std::find(std::begin(kProductAssetsRuleTypes), std::end(kProductAssetsRuleTypes), entry.m_nRuleType) !=
            std::end(kProductAssetsRuleTypes)) {
            genRCTypeFromAssetsRC(recordsOfClass<CAssetsRC>(entry.m_vecRecords), keys, RC_SCOPE_GLOBAL, objectKey,
                                  productObjectName, categories);
        } else if (entry.m_nRuleType == kProductPriceVolumeRuleType) {
            genRCTypeTradePriceVolumnLimitsRC(recordsOfClass<CTradePriceVolumnLimitInfo>(entry.m_vecRecords), keys,
                                              RC_SCOPE_GLOBAL, objectKey, productObjectName, categories);
        }
    }
    return fileGlobalRCTypeKeys(keys, config);
}

RCTypeMap RCConfigDataHelper::genRCTypeFromGlobalCompliance(const boost::shared_ptr<CGlobalRCConfig>& config)
{
    if (!config) return RCTypeMap();
    RCTypeKeyList keys;
    // Calls the builder for every broker type, whether its limit is on or not; the filtering is
    // left to the filing step below.
    for (const CGlobalCompliance& compliance : kGlobalCompliances) {
        genRCTypeFromNumericCompliance((*config).*compliance.setting, (*config).*compliance.extraValue, keys,
                                       RC_SCOPE_GLOBAL, kGlobalObjectKey, kGlobalObjectName, compliance.brokerType);
    }
    // Only the broker types with a limit on are shown.
    return fileGlobalRCTypeKeys(keys, config, true);
}

}  // namespace qnservice
