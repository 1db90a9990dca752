// Entry point of the product-group scope: stop-loss, asset, price-limit and trade-limit rules of one group.
#include "riskcontrol/RCConfigDataHelper.h"

#include "helper/ValueToString.h"

namespace qnservice {

// Describes the risk settings of one product group: six builders append to a shared key list,
// which is then filed into a map. Every builder gets the group id as text and the group name. A
// later key replaces an earlier equal one, so call order counts. Unlike for a product, the
// quarterly setting is described in the plain wording only, and no custom name is applied at the
// end. A null config gives an empty map.
RCTypeMap RCConfigDataHelper::genRCTypeFromProductGroupRC(const boost::shared_ptr<CProductGroupRCConfig>& config,
                                                          const CategoryInfoMap& categories,
                                                          const std::string& groupName)
{
    if (!config) return RCTypeMap();
    const CProductGroupRCConfig& c = *config;
    const EKPRCScopeType scope = RC_SCOPE_PRODUCT_GROUP;
    const std::string objectKey = valueToString(c.m_nGroupId);
    const std::string& name = groupName;

    RCTypeKeyList keys;
    genRCTypeFromStoplossRC(c.m_stopLoss, keys, scope, objectKey, name, categories);
    genRCTypeFromLossStoplossRC(c.m_lossStopLoss, keys, scope, objectKey, name, categories);
    genRCTypeFromValueQuarterStoplossRC(c.m_quarterStopLoss, keys, scope, objectKey, name, categories);
    genRCTypeFromAssetsRC(c.m_vecAssetsRules, keys, scope, objectKey, name, categories);
    genRCTypeFromOrderLimitRC(c.m_vecOrderPriceLimits, keys, scope, objectKey, name, categories);
    genRCTypeFromTradeLimits(c.m_vecTradeLimits, c.m_nTradeLimitExtra, keys, scope, objectKey, name, categories);
    return fileRCTypeKeys(keys, [&config](const boost::shared_ptr<CRCTypeKey>& key) {
        return getScopeObjectIdFromProductGroupRC(config, key);
    });
}

}  // namespace qnservice
