// Entry points of the black and white lists of inter-bank accounts and institutions and of bank institutions.
#include "riskcontrol/RCConfigDataHelper.h"

#include "record/AccountKeys.h"

namespace qnservice {

RCConfigDataHelper::RCTypeKeyList RCConfigDataHelper::genIBankListRules(
    const boost::shared_ptr<CIBankRCConfigAccount>& config, EKPRCScopeType scope, const std::string& objectKey,
    const std::string& objectName, const CategoryInfoMap& categories, const NameByCode& counterpartyNames,
    const NameByCode& secondCounterpartyNames)
{
    RCTypeKeyList keys;
    if (config) {
        genRCTypeFromIBankBlackWhiteRC(config->m_categories, config->m_tradeList, config->m_counterpartyList, keys,
                                       scope, objectKey, objectName, categories, config->m_bNoSellLimit,
                                       config->m_nOptions, config->m_secondCounterpartyList, secondCounterpartyNames,
                                       counterpartyNames);
    }
    return keys;
}

RCTypeMap RCConfigDataHelper::genRCTypeFromIBankAccountRC(const boost::shared_ptr<CIBankRCConfigAccount>& config,
                                                          const CategoryInfoMap& categories,
                                                          const NameByCode& counterpartyNames,
                                                          const NameByCode& secondCounterpartyNames)
{
    const boost::shared_ptr<CAccountInfo> account = config ? config->m_accountInfo : boost::shared_ptr<CAccountInfo>();
    const RCTypeKeyList keys = genIBankListRules(config, RC_SCOPE_ACCOUNT, accountKeyOf(account),
                                                 accountDisplayID(account), categories, counterpartyNames,
                                                 secondCounterpartyNames);
    return fileRCTypeKeys(keys, [&config](const boost::shared_ptr<CRCTypeKey>& key) {
        return getScopeObjectIdFromIBankAccountRC(config, key);
    });
}

RCTypeMap RCConfigDataHelper::genRCTypeFromIBankInstitutionRC(const std::string& institutionId,
                                                              const boost::shared_ptr<CIBankRCConfigAccount>& config,
                                                              const CategoryInfoMap& categories,
                                                              const NameByCode& counterpartyNames,
                                                              const NameByCode& secondCounterpartyNames)
{
    const RCTypeKeyList keys = genIBankListRules(config, RC_SCOPE_INSTITUTION, institutionId, institutionId, categories,
                                                 counterpartyNames, secondCounterpartyNames);
    return fileRCTypeKeys(keys, getScopeObjectIdFromInstitutionRC);
}

RCTypeMap RCConfigDataHelper::genRCTypeFromBankInstitutionRC(const std::string& institutionId,
                                                             const boost::shared_ptr<CStkConfigAccount>& config,
                                                             const NameByCode& codeNames,
                                                             const NameByCategory& categoryNames)
{
    RCTypeKeyList keys;
    if (config) {
        genRCTypeFromBankBlackWhiteRC(config->m_categories, config->m_codeList, keys, RC_SCOPE_INSTITUTION,
                                      accountKeyOf(config->m_accountInfo), institutionId, config->m_bNoSellLimit,
                                      codeNames, categoryNames);
    }
    return fileRCTypeKeys(keys, getScopeObjectIdFromInstitutionRC);
}

}  // namespace qnservice
