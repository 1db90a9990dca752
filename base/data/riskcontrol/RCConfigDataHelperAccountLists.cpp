// Entry points of the black and white lists of futures and securities accounts and institutions.
#include "riskcontrol/RCConfigDataHelper.h"

#include "record/AccountKeys.h"

namespace qnservice {

namespace {

// Heading passed with account-level futures lists; the institution builder below takes its market
// text from the caller instead.
const char* const kFutureListName = "期货";
// Account lists are built as ordinary stock trading, never under the offline-IPO naming.
const EKpTraderType kAccountTraderType = EKpTraderType(1);

}  // namespace

// Turns one futures account's list into rule keys, then files them by the scope object id that the
// lambda resolves for each key. The account is identified by the config's own key, while its
// display id serves as the visible name.
RCTypeMap RCConfigDataHelper::genRCTypeFromFutureAccountRC(const boost::shared_ptr<CFutureConfigAccount>& config,
                                                           const CategoryInfoMap& categories)
{
    // A null config gives an empty map, and the dereferences below depend on this check.
    if (!config) return RCTypeMap();
    RCTypeKeyList keys;
    genRCTypeFromFtBlackWhiteRC(config->m_categories, config->m_codeList, keys, RC_SCOPE_ACCOUNT, config->getKey(),
                                accountDisplayID(config->m_accountInfo), categories, config->m_bNoSellLimit,
                                kFutureListName);
    return fileRCTypeKeys(keys, [&config](const boost::shared_ptr<CRCTypeKey>& key) {
        // The lambda captures the caller's shared pointer by reference, so it is valid only while
        // that pointer lives.
        return getScopeObjectIdFromFutureAccountRC(config, key);
    });
}

// Securities counterpart of the futures account builder. The market text comes from the caller,
// and nameSuffix is appended to the display id, so one account can appear under differently
// suffixed names while config->getKey() stays its object key.
RCTypeMap RCConfigDataHelper::genRCTypeFromStkAccountRC(const boost::shared_ptr<CStkConfigAccount>& config,
                                                        const CategoryInfoMap& categories,
                                                        const std::string& marketText, const std::string& nameSuffix)
{
    if (!config) return RCTypeMap();
    // Without an account the object is unnamed: a bare suffix would name nothing.
    const std::string objectName =
        config->m_accountInfo ? accountDisplayID(config->m_accountInfo) + nameSuffix : std::string();
    RCTypeKeyList keys;
    // The key is passed even when the name is empty, so an object without account info is still
    // identified.
    genRCTypeFromBlackWhiteRC(config->m_categories, config->m_codeList, keys, RC_SCOPE_ACCOUNT, config->getKey(),
                              objectName, categories,
                              config->m_bNoSellLimit, marketText, kAccountTraderType);
    return fileRCTypeKeys(keys, [&config](const boost::shared_ptr<CRCTypeKey>& key) {
        return getScopeObjectIdFromStkAccountRC(config, key);
    });
}

// Here the display name and the object key are separate arguments: institution is what is shown,
// institutionKey is what identifies the object. The trader type is also the caller's choice,
// unlike in the account builder, which fixes it.
RCTypeMap RCConfigDataHelper::genRCTypeFromStkInstitutionRC(const std::string& institution,
                                                            const boost::shared_ptr<CStkConfigAccount>& config,
                                                            const CategoryInfoMap& categories,
                                                            const std::string& marketText,
                                                            const std::string& institutionKey,
                                                            const EKpTraderType& traderType)
{
    if (!config) return RCTypeMap();
    RCTypeKeyList keys;
    genRCTypeFromBlackWhiteRC(config->m_categories, config->m_codeList, keys, RC_SCOPE_INSTITUTION, institutionKey,
                              institution, categories, config->m_bNoSellLimit, marketText, traderType);
    // The institution resolver is passed directly because, unlike the account resolvers, it needs
    // no config.
    return fileRCTypeKeys(keys, getScopeObjectIdFromInstitutionRC);
}

RCTypeMap RCConfigDataHelper::genRCTypeFromFutureInstitutionRC(const std::string& institution,
                                                               const boost::shared_ptr<CFutureConfigAccount>& config,
                                                               const CategoryInfoMap& categories,
                                                               const std::string& marketText)
{
    if (!config) return RCTypeMap();
    RCTypeKeyList keys;
    // The institution text fills both the key and the name argument, so changing it changes the
    // identity of the rules as well as their label.
    genRCTypeFromFtBlackWhiteRC(config->m_categories, config->m_codeList, keys, RC_SCOPE_INSTITUTION, institution,
                                institution, categories, config->m_bNoSellLimit, marketText);
    return fileRCTypeKeys(keys, getScopeObjectIdFromInstitutionRC);
}

}  // namespace qnservice
