// Entry point of the account-group scope: the asset rules and the wash-trade proof setting of one group.
#include "riskcontrol/RCConfigDataHelper.h"

#include "helper/ValueToString.h"

namespace qnservice {

RCTypeMap RCConfigDataHelper::genRCTypeFromAccountGroupRC(const boost::shared_ptr<CAccountGroupRCConfig>& config,
                                                          const CategoryInfoMap& categories,
                                                          const std::string& groupName)
{
    if (!config) return RCTypeMap();
    const CAccountGroupRCConfig& c = *config;
    const EKPRCScopeType scope = RC_SCOPE_ACCOUNT_GROUP;
    const std::string objectKey = valueToString(c.m_nGroupId);

    RCTypeKeyList keys;
    genRCTypeFromAssetsRC(c.m_vecAssetsRules, keys, scope, objectKey, groupName, categories);
    // The wash-trade rule is named by the group; its object name is the fixed scope name.
    genRCTypeFromRatRCForAccountGroup(c.m_ratProofSetting, keys, scope, objectKey, groupName, categories);
    return fileRCTypeKeys(keys, [&config](const boost::shared_ptr<CRCTypeKey>& key) {
        return getScopeObjectIdFromAccountGroupRC(config, key);
    });
}

}  // namespace qnservice
