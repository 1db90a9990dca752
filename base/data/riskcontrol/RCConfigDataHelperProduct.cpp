// Entry point of the product scope: stop-loss, trade-limit, price-limit, asset, parameter, invest, price/volume,
// remaining-days and wash-trade rules of one product, and the trade-limit descriptors it shares with groups.
#include "riskcontrol/RCConfigDataHelper.h"

#include "helper/ValueToString.h"

namespace qnservice {

// Describes the risk settings of one product and files them in a map. genRCTypeFromProductRC hands
// each setting to the builder of its rule family; all of them append to one shared key list under
// the same scope, product id text and name. fileRCTypeKeys then turns the list into the map, where
// a later key replaces an earlier equal one, so the order of the builder calls is part of the
// result. genRCTypeFromTradeLimits is one of these builders, giving a placeholder for no limits
// and otherwise one descriptor per limit.
void RCConfigDataHelper::genRCTypeFromTradeLimits(const std::vector<COperationRC>& limits, int extraValue,
                                                  RCTypeKeyList& out, EKPRCScopeType scope,
                                                  const std::string& objectKey, const std::string& objectName,
                                                  const CategoryInfoMap& categories)
{
    if (limits.empty()) {
        out.push_back(newPlaceholderRCTypeKey(scope, RC_STATUS_TRADE_LIMIT, objectKey));
        return;
    }
    for (const COperationRC& limit : limits) {
        // Limits of one name share a rule id: the later of two equal keys is the one filed.
        boost::shared_ptr<CRCTypeKey> key =
            newConditionedRCTypeKey(scope, RC_STATUS_TRADE_LIMIT, objectKey, objectName, genOperationRcRuleId(limit),
                                    limit.m_strName, limit.m_timeRange, limit.m_triggerCondition);
        key->m_strDescription = genOrderLimitRCDesc(limit.m_vecOperations, categories);
        key->m_nExtraValue = extraValueOf(extraValue);
        out.push_back(key);
    }
}

RCTypeMap RCConfigDataHelper::genRCTypeFromProductRC(const boost::shared_ptr<CProductRCConfig>& config,
                                                     const CategoryInfoMap& categories,
                                                     const std::string& productName)
{
    // A null config gives an empty map, without even the placeholders that unset rule families get
    // below.
    if (!config) return RCTypeMap();
    const CProductRCConfig& c = *config;
    const EKPRCScopeType scope = RC_SCOPE_PRODUCT;
    const std::string objectKey = valueToString(c.m_nProductId);
    const std::string& name = productName;

    RCTypeKeyList keys;
    genRCTypeFromStoplossRC(c.m_stopLoss, keys, scope, objectKey, name, categories);
    genRCTypeFromLossStoplossRC(c.m_lossStopLoss, keys, scope, objectKey, name, categories);
    genRCTypeFromRetraceStoplossRC(c.m_retraceStopLoss, keys, scope, objectKey, name, categories);
    genRCTypeFromHistoryRetraceStoplossRC(c.m_historyRetraceStopLoss, keys, scope, objectKey, name, categories);
    genRCTypeFromValueQuarterStoplossRC(c.m_quarterStopLoss, keys, scope, objectKey, name, categories);
    genRCTypeFromTradeLimits(c.m_vecTradeLimits, c.m_nTradeLimitExtra, keys, scope, objectKey, name, categories);
    genRCTypeFromOrderLimitRC(c.m_vecOrderPriceLimits, keys, scope, objectKey, name, categories);
    genRCTypeFromAssetsRC(c.m_vecAssetsRules, keys, scope, objectKey, name, categories);
    genRCTypeFromTradeparamRC(c.m_vecTradeParams, keys, scope, objectKey, name, categories);
    // The quarterly setting once more in its own wording; being later, it replaces the plain one of equal key.
    genRCTypeFromQuarterStoplossRC(c.m_quarterStopLoss, keys, scope, objectKey, name, categories);
    genRCTypeFromInvestLimitRC(c.m_vecInvestLimits, keys, scope, objectKey, name, categories);
    genRCTypeTradePriceVolumnLimitsRC(c.m_vecPriceVolumeLimits, keys, scope, objectKey, name, categories);
    // These rules take their ids from the same kind numbers as the single stop-loss calls above.
    // Being filed after them, an entry of this list wins where the keys are equal.
    genRCSetStopLossRC(c.m_vecStopLossSet, keys, scope, objectKey, name, categories);
    genRCTypeExpireDayRC(c.m_vecExpireDays, keys, scope, objectKey, name, categories);
    genRCTypeTradeKnockLimitPRC(c.m_vecRatProofSettings, keys, scope, objectKey, name, categories);

    // The callback holds config by reference, so it may be used only while this function runs.
    RCTypeMap result = fileRCTypeKeys(keys, [&config](const boost::shared_ptr<CRCTypeKey>& key) {
        return getScopeObjectIdFromProductRC(config, key);
    });
    // Needs the filed map, so it runs after equal keys have been settled.
    replaceRcTypeKeyByPortfolioCustomName(result, c.m_strCustomName);
    return result;
}

}  // namespace qnservice
