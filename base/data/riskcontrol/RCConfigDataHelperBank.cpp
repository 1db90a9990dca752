// Entry points of the black and white lists of inter-bank accounts and institutions and of bank institutions.
#include "riskcontrol/RCConfigDataHelper.h"

#include "record/AccountKeys.h"

namespace qnservice {

// Describes the inter-bank lists of one account and files the keys by scope object. A null config
// skips the generation and files an empty key list. The account info supplies both the object key
// and the displayed name.
RCTypeMap RCConfigDataHelper::genRCTypeFromIBankAccountRC(const boost::shared_ptr<CIBankRCConfigAccount>& config,
                                                          const CategoryInfoMap& categories,
                                                          const NameByCode& counterpartyNames,
                                                          const NameByCode& secondCounterpartyNames)
{
    RCTypeKeyList keys;
    if (config) {
        // The second counterparties' list and names come before the first counterparties' names
        // here. Both name maps have the same type, so swapping them would compile and quietly look
        // codes up in the wrong map.
        genRCTypeFromIBankBlackWhiteRC(config->m_categories, config->m_tradeList, config->m_counterpartyList, keys,
                                       RC_SCOPE_ACCOUNT, accountKeyOf(config->m_accountInfo),
                                       accountDisplayID(config->m_accountInfo), categories, config->m_bNoSellLimit,
                                       config->m_nOptions, config->m_secondCounterpartyList, secondCounterpartyNames,
                                       counterpartyNames);
    }
    // This resolver needs the config as well as the key, hence the lambda; the institution
    // variants below can pass a plain function.
    return fileRCTypeKeys(keys, [&config](const boost::shared_ptr<CRCTypeKey>& key) {
        return getScopeObjectIdFromIBankAccountRC(config, key);
    });
}

// Produces the same three list rules as the account variant, but under the institution scope, with
// the institution id serving as both object key and object name. The config's account info is not
// consulted.
RCTypeMap RCConfigDataHelper::genRCTypeFromIBankInstitutionRC(const std::string& institutionId,
                                                              const boost::shared_ptr<CIBankRCConfigAccount>& config,
                                                              const CategoryInfoMap& categories,
                                                              const NameByCode& counterpartyNames,
                                                              const NameByCode& secondCounterpartyNames)
{
    RCTypeKeyList keys;
    if (config) {
        genRCTypeFromIBankBlackWhiteRC(config->m_categories, config->m_tradeList, config->m_counterpartyList, keys,
                                       RC_SCOPE_INSTITUTION, institutionId, institutionId, categories,
                                       config->m_bNoSellLimit, config->m_nOptions, config->m_secondCounterpartyList,
                                       secondCounterpartyNames, counterpartyNames);
    }
    return fileRCTypeKeys(keys, getScopeObjectIdFromInstitutionRC);
}

// Here the object key is derived from the config's account info, while the institution id is only
// the object name. This differs from the inter-bank institution variant, which uses the id for
// both.
RCTypeMap RCConfigDataHelper::genRCTypeFromBankInstitutionRC(const std::string& institutionId,
                                                             const boost::shared_ptr<CStkConfigAccount>& config,
                                                             const NameByCode& codeNames,
                                                             const NameByCategory& categoryNames)
{
    RCTypeKeyList keys;
    if (config) {
        // No category tree is passed: codes and categories are printed through the two name maps,
        // and entries these maps do not name are left out of the text.
        genRCTypeFromBankBlackWhiteRC(config->m_categories, config->m_codeList, keys, RC_SCOPE_INSTITUTION,
                                      accountKeyOf(config->m_accountInfo), institutionId, config->m_bNoSellLimit,
                                      codeNames, categoryNames);
    }
    return fileRCTypeKeys(keys, getScopeObjectIdFromInstitutionRC);
}

}  // namespace qnservice
