// Risk-control configuration records: class ids, descriptor keys and the int-keyed maps of the pledge lists.
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "records/RCConfigRecords.h"
#include "tessor/KeySplitter.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

// Pins how the risk-control configuration records are identified and stored. Ids are read both
// from default objects and from objects that TypeManager creates by number, and keys are compared
// with text joined by hand. The int-keyed maps are written to BSON, looked up in the raw document
// and then parsed back to a typed record. The last test hands its own documents straight to
// bsonValueFromObj and shows that one bad map name makes it refuse.
TEST(RCConfigRecords, ConfiguredAccountsCarryTheServerClassIds)
{
    EXPECT_EQ(23404, CStkConfigAccount().getBaseId());
    EXPECT_EQ(23458, CFutureConfigAccount().getBaseId());
    EXPECT_EQ(23513, CIBankRCConfigAccount().getBaseId());
    for (int id : {23404, 23458, 23513, 33220}) {
        auto record = TypeManager::instance()->create(id);
        ASSERT_TRUE(record) << id;
        EXPECT_EQ(id, record->getTypeId());
    }
    auto account = boost::make_shared<CAccountInfo>();
    account->m_strAccountID = "A1";
    CIBankRCConfigAccount config;
    // The key is empty until an account is attached; from then on it is the account's own key with
    // nothing added.
    EXPECT_EQ("", config.getKey());
    config.m_accountInfo = account;
    EXPECT_EQ(account->getKey(), config.getKey());
}

TEST(RCConfigRecords, DescriptorKeyJoinsScopeCategoryObjectAndRuleId)
{
    CRCTypeKey key;
    key.m_eScopeType = RC_SCOPE_INSTITUTION;
    key.m_eStatusType = RC_STATUS_IBANK_BLACK_WHITE;
    // The object key already contains the separator and is joined in unescaped, so four members
    // read as five parts: 5, 26, a, b, -3.
    key.m_strObjectKey = "a" + KEY_SPLITTER + "b";
    key.m_nRuleId = -3;
    const std::string& S = KEY_SPLITTER;
    EXPECT_EQ("5" + S + "26" + S + "a" + S + "b" + S + "-3", key.getKey());
}

TEST(RCConfigRecords, IntKeyedMapsTravelAsDecimalNames)
{
    CStkRestrictCategory category;
    // The lowest int is spelled -2147483647 - 1 because 2147483648 does not fit an int. With the
    // highest int beside it, both ends of the key range have to survive as names.
    category.m_mapPledgeBlackCategories = {{-3, 1}, {12, 2}, {2147483647, 3}, {-2147483647 - 1, 0}};
    category.m_mapPledgeWhiteCategories = {{5, 0}};
    const bson::BSONObj document = category.toBson();
    const bson::BSONObj black = document["pledgeBlackCategories"].embeddedObject();
    EXPECT_EQ(1, black["-3"].numberInt());
    EXPECT_EQ(2, black["12"].numberInt());
    EXPECT_EQ(3, black["2147483647"].numberInt());
    EXPECT_EQ(0, black["-2147483648"].numberInt());

    auto parsed = boost::dynamic_pointer_cast<CStkRestrictCategory>(TypeManager::instance()->parse(document));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(category.m_mapPledgeBlackCategories, parsed->m_mapPledgeBlackCategories);
    EXPECT_EQ(category.m_mapPledgeWhiteCategories, parsed->m_mapPledgeWhiteCategories);
    EXPECT_TRUE(parsed->isEqual(category));

    // Nested inside an account configuration, by value.
    CIBankRCConfigAccount config;
    config.m_categories = category;
    config.m_tradeList.m_mapPledgeBlackCodes = {{"019547.SH", 1}};
    auto parsedConfig = boost::dynamic_pointer_cast<CIBankRCConfigAccount>(TypeManager::instance()->parse(config.toBson()));
    ASSERT_TRUE(parsedConfig);
    EXPECT_TRUE(parsedConfig->isEqual(config));
}

TEST(RCConfigRecords, NamesThatAreNoDecimalIntRefuseTheDocument)
{
    // Besides plain text, the names cover a sign without digits, trailing or leading characters, a
    // plus sign, one step past either end of int, and a number too long even for 64 bits.
    for (const std::string& name : {std::string("k"), std::string(""), std::string("-"), std::string("1x"),
                                    std::string("+1"), std::string(" 1"), std::string("2147483648"),
                                    std::string("-2147483649"), std::string("99999999999999999999")}) {
        bson::BSONObjBuilder map;
        map.append(name, 1);
        bson::BSONObjBuilder document;
        document.append("pledgeWhiteCategories", map.obj());
        CStkRestrictCategory category;
        // The entry {9, 9} is there before the call, so the last check can tell that a refused
        // document neither clears nor partly fills the map.
        category.m_mapPledgeWhiteCategories = {{9, 9}};
        EXPECT_FALSE(category.bsonValueFromObj(document.obj())) << name;
        EXPECT_EQ((CRCRepoTypeByCategory{{9, 9}}), category.m_mapPledgeWhiteCategories) << name;
    }
}

}  // namespace
}  // namespace qnservice
