// Agreed-repurchase contract keys, contract and confirmation ids, amounts and order validation.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "AgreeRepurchaseTestSupport.h"
#include "command/CAgreeRepurchaseHelper.h"

namespace qnservice {
namespace {

typedef CAgreeRepurchaseHelper H;
using test::agreeAccount;
using test::agreeLeg;
using test::agreement;

TEST(AgreeRepurchaseKeys, GenKeyPrefixesShortShanghaiIdsWithTheKeyNumber)
{
    const auto account = agreeAccount(10001, "b");
    const std::string acc = account->getKey();
    struct Case {
        const char* market;
        const char* contractId;
        int keyNumber;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"SH", "12345678", 7, acc + "__712345678"},
        {"SHFI", "1", 0, acc + "__01"},
        {"SH", "", 3, acc + "__3"},
        {"SH", "123456789", 7, acc + "__123456789"},
        {"SZ", "12345678", 7, acc + "__12345678"},
        {"SZ", "1", 7, acc + "__1"},
        {"IB", "", 7, acc + "__"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + c.contractId);
        EXPECT_EQ(c.expected, H::genKey(account, c.market, c.contractId, c.keyNumber));
    }
    EXPECT_EQ("", H::genKey(boost::shared_ptr<CAccountInfo>(), "SH", "12345678", 7));
}

TEST(AgreeRepurchaseKeys, EachRecordKindGivesTheKeyOfItsContract)
{
    const auto account = agreeAccount(10002, "b");
    const std::string acc = account->getKey();

    const auto info = test::contract(account, "SH", "A1|B2", '1');
    info->m_nContractKey = 4;
    EXPECT_EQ("A1", H::getContractID(*info));
    EXPECT_EQ(acc + "__4A1", H::getContractKey(*info));

    // An order or deal takes its own number first, then the attached parameter's; the key number only comes
    // from the parameter.
    auto order = test::trade<COrderDetail>(account, "SH", "", 0);
    EXPECT_EQ(acc + "__0", H::getContractKey(*order));
    order->m_pAgreeRepurchaseParam = boost::make_shared<CRepurchaseAgreementParam>(agreement("C9|x", "", 3));
    EXPECT_EQ("C9", H::getContractID(*order));
    EXPECT_EQ(acc + "__3C9", H::getContractKey(*order));
    auto deal = test::trade<CDealDetail>(account, "SZ", "D7|y", 0);
    deal->m_pAgreeRepurchaseParam = boost::make_shared<CRepurchaseAgreementParam>(agreement("other", "", 3));
    EXPECT_EQ("D7", H::getContractID(*deal));
    EXPECT_EQ(acc + "__D7", H::getContractKey(*deal));

    const CCodeOrderParam leg = agreeLeg(account, "SH", 1048, agreement("", "P|Q|R|S", 9));
    EXPECT_EQ(acc + "__9S", H::getContractKey(leg));

    CRepurchasePendingOrder pending;
    pending.m_accountInfo = account;
    pending.m_strExchangeID = "SZ";
    pending.m_nContractKey = 2;
    pending.m_strConfirmText = "u|v";
    EXPECT_EQ(acc + "__v", H::getContractkey(pending));
}

TEST(AgreeRepurchaseKeys, OrderParameterIdsFollowThePlatformFlag)
{
    const int flagged = 90511;
    const int plain = 90512;
    test::CAgreeConfigScope config;
    config.contractFirst(flagged);
    struct Case {
        boost::shared_ptr<CAccountInfo> account;
        const char* contractNo;
        const char* confirmText;
        const char* contractId;
        const char* confirmId;
    };
    const std::vector<Case> cases = {
        {agreeAccount(flagged, "b"), "", "X|Y", "X", "Y"},
        {agreeAccount(plain, "b"), "", "X|Y", "Y", "X"},
        {agreeAccount(flagged, "b"), "", "X|Y|Z", "X", "Y"},
        {agreeAccount(plain, "b"), "", "X|Y|Z", "Y", "X"},
        {agreeAccount(plain, "b"), "", "P|Q|R|S", "S", "R"},
        {agreeAccount(flagged, "b"), "", "P|Q|R|S|T", "S", "R"},
        {agreeAccount(plain, "b"), "", "solo", "solo", "solo"},
        {agreeAccount(plain, "b"), "", "", "", ""},
        {agreeAccount(plain, "b"), "", "|Y", "Y", ""},
        {agreeAccount(flagged, "b"), "", "||", "", ""},
        // Two or three parts need a known platform.
        {agreeAccount(-1, "b"), "", "X|Y", "", ""},
        {boost::shared_ptr<CAccountInfo>(), "", "X|Y", "", ""},
        {boost::shared_ptr<CAccountInfo>(), "", "solo", "solo", "solo"},
        // A contract number wins over the confirmation text, cut at its first bar.
        {agreeAccount(plain, "b"), "A1|B2", "X|Y", "A1", "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contractNo) + " / " + c.confirmText);
        const CCodeOrderParam leg = agreeLeg(c.account, "SZ", 1048, agreement(c.contractNo, c.confirmText));
        EXPECT_EQ(c.contractId, H::getContractID(leg));
        EXPECT_EQ(c.confirmId, H::getConfirmID(leg));
    }

    // A leg without the parameter, or with fields of the wrong type, reads as an empty parameter.
    CCodeOrderParam bare;
    bare.m_accountInfo = agreeAccount(plain, "b");
    EXPECT_EQ("", H::getContractID(bare));
    bare.m_extraParams = BSON("contractID" << 5 << "confirmText" << "X|Y");
    EXPECT_EQ("", H::getContractID(bare));
    EXPECT_EQ("", H::getConfirmID(bare));
}

TEST(AgreeRepurchaseKeys, PendingOrderIdsTakeTheConfiguredIndex)
{
    const int platform = 90521;
    const int unset = 90522;
    test::CAgreeConfigScope config;
    config.quoteIndex("getSHQuoteContractIndex", platform, 5);
    config.quoteIndex("getSZQuoteContractIndex", platform, 0);
    config.quoteIndex("getSZQuoteContractIndex", -1, 1);
    config.contractFirst(platform);
    struct Case {
        boost::shared_ptr<CAccountInfo> account;
        const char* market;
        const char* confirmText;
        const char* contractId;
        const char* confirmId;
    };
    const std::vector<Case> cases = {
        // Index 5 lies outside three parts: the last one.
        {agreeAccount(platform, "b"), "SH", "a|b|c", "c", "b"},
        {agreeAccount(platform, "b"), "SZ", "a|b|c", "a", "b"},
        {agreeAccount(unset, "b"), "SZ", "a|b|c", "c", "a"},
        {agreeAccount(platform, "b"), "IB", "a|b", "b", "b"},
        {agreeAccount(platform, "b"), "SZ", "", "", ""},
        {agreeAccount(platform, "b"), "SZ", "p|q|r|s", "p", "r"},
        // Without an account the platform is -1, for the index and the confirmation id alike.
        {boost::shared_ptr<CAccountInfo>(), "SZ", "a|b|c", "b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + c.confirmText);
        CRepurchasePendingOrder pending;
        pending.m_accountInfo = c.account;
        pending.m_strExchangeID = c.market;
        pending.m_strConfirmText = c.confirmText;
        EXPECT_EQ(c.contractId, H::getContractID(pending));
        EXPECT_EQ(c.confirmId, H::getConfirmID(pending));
    }
}

TEST(AgreeRepurchaseAmount, ByOperationType)
{
    struct Case {
        int operationType;
        const char* market;
        double amount;
        double secondAmount;
        double expected;
    };
    const std::vector<Case> cases = {
        {1066, "SZ", 100.0, 200.0, 0.0},
        {1068, "SZ", 100.0, 200.0, 0.0},
        {1071, "SZ", 100.0, 200.0, 0.0},
        {1073, "SH", 100.0, 200.0, 0.0},
        {1076, "SZ", 100.0, 200.0, 0.0},
        {1093, "SZ", 100.0, 200.0, 0.0},
        {1096, "SZ", 100.0, 200.0, 0.0},
        {1074, "SH", 100.0, 200.0, 0.0},
        {1095, "IB", 100.0, 200.0, 0.0},
        {1074, "SZ", 100.0, 200.0, 200.0},
        {1075, "SZ", 100.0, DBL_MAX, 100.0},
        {1094, "SZ", DBL_MAX, DBL_MAX, 0.0},
        {1095, "SZ", 100.0, 0.0, 0.0},
        {1045, "SH", 100.0, 200.0, 100.0},
        {1050, "SZ", DBL_MAX, 200.0, DBL_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operationType);
        CRepurchaseAgreementParam param;
        param.m_strExchangeID = c.market;
        param.m_dAmount = c.amount;
        param.m_dExpireAmount = c.secondAmount;
        EXPECT_EQ(c.expected, H::getAmount(param, static_cast<EOperationType>(c.operationType)));
    }
}

struct ValidCase {
    int operationType;
    const char* market;
    double rate;
    int64_t volume;
    double amount;
    bool pledged;
    int exchangedOut;
    bool strict;
    bool valid;
    const char* message;  // nullptr: the error text stays as it was
};

TEST(AgreeRepurchaseValidation, ByOperationType)
{
    const char* const first = "协议回购首期: 回购金额或回购利率或质押券数量无效";
    const char* const retired = "协议回购: 弃用的操作类型";
    const char* const earlyRate = "协议回购提前终止: 回购利率无效";
    const char* const earlySh = "协议回购: 上海请使用提前购回正回购";
    const char* const renewal = "协议回购到期续做: 回购金额或回购利率无效";
    const char* const swapSh = "协议回购换券: 换入数量无效";
    const char* const swapOther = "协议回购换券: 换入数量或者换出数量或者换出孽息无效";
    const char* const confirmSh = "协议回购: 上海请使用确认/拒绝逆回购";
    const char* const releaseSh = "协议回购: 上海请使用解除质押正回购";
    const std::vector<ValidCase> cases = {
        {1045, "SH", 2.5, 10, 1000.0, false, 0, false, true, nullptr},
        {1045, "SH", 2.5, 0, 0.0, true, 0, false, true, nullptr},
        {1045, "SH", 0.0, 10, 1000.0, true, 0, false, false, first},
        {1045, "SZ", 2.5, 0, 1000.0, false, 0, false, false, first},
        {1045, "SZ", 2.5, 10, 0.0, false, 0, false, false, first},
        {1046, "SZ", 0.0, 0, 0.0, false, 0, false, true, nullptr},
        {1051, "SZ", 2.5, 10, 1.0, false, 0, true, false, retired},
        {1077, "SH", 2.5, 10, 1.0, false, 0, true, false, retired},
        {1047, "SH", 0.0, 0, 0.0, false, 0, true, true, nullptr},
        {1063, "SH", 0.0, 0, 0.0, false, 0, true, true, nullptr},
        {1068, "SH", 0.0, 0, 0.0, false, 0, true, true, nullptr},
        {1070, "SZ", 0.0, 0, 0.0, false, 0, true, true, nullptr},
        {1076, "SZ", 0.0, 0, 0.0, false, 0, true, true, nullptr},
        {1048, "SH", 3.0, 0, 0.0, false, 0, true, true, nullptr},
        {1048, "SH", 0.0, 0, 0.0, false, 0, false, false, earlyRate},
        {1049, "SH", 3.0, 0, 0.0, false, 0, true, false, earlySh},
        {1049, "SH", 3.0, 0, 0.0, false, 0, false, true, nullptr},
        {1049, "SZ", 0.0, 0, 0.0, false, 0, true, false, earlyRate},
        {1050, "SZ", 3.0, 0, 100.0, false, 0, false, true, nullptr},
        {1050, "SZ", 3.0, 0, 0.0, false, 0, false, false, renewal},
        {1050, "SZ", -1.0, 0, 100.0, false, 0, false, false, renewal},
        {1069, "SH", 0.0, 1, 0.0, false, 0, false, true, nullptr},
        {1069, "SH", 0.0, 0, 100.0, false, 5, false, false, swapSh},
        {1069, "SZ", 0.0, 0, 0.0, false, 5, false, true, nullptr},
        {1069, "SZ", 0.0, 0, 1.0, false, 0, false, true, nullptr},
        {1069, "SZ", 0.0, 0, 0.0, false, 0, false, false, swapOther},
        {1092, "SH", 0.0, 0, 0.0, false, 0, true, false, confirmSh},
        {1096, "SH", 0.0, 0, 0.0, false, 0, true, false, confirmSh},
        {1093, "SH", 0.0, 0, 0.0, false, 0, false, true, nullptr},
        {1095, "SZ", 0.0, 0, 0.0, false, 0, true, true, nullptr},
        {1094, "SH", 0.0, 0, 0.0, false, 0, true, false, releaseSh},
        {1094, "SZ", 0.0, 0, 0.0, false, 0, true, true, nullptr},
        // An unset (DBL_MAX) or infinite rate is no rate; the largest finite rate below the unset value is one.
        {1045, "SH", DBL_MAX, 10, 1000.0, false, 0, false, false, first},
        {1045, "SZ", INFINITY, 0, 0.0, true, 0, false, false, first},
        {1045, "SH", std::nextafter(DBL_MAX, 0.0), 10, 1000.0, false, 0, false, true, nullptr},
        {1048, "SH", DBL_MAX, 0, 0.0, false, 0, false, false, earlyRate},
        {1048, "SH", INFINITY, 0, 0.0, false, 0, false, false, earlyRate},
        {1048, "SH", -INFINITY, 0, 0.0, false, 0, false, false, earlyRate},
        {1048, "SH", NAN, 0, 0.0, false, 0, false, false, earlyRate},
        {1048, "SH", DBL_MIN, 0, 0.0, false, 0, false, true, nullptr},
        {1049, "SZ", DBL_MAX, 0, 0.0, true, 0, true, false, earlyRate},
        {1049, "SH", INFINITY, 0, 0.0, false, 0, false, false, earlyRate},
        {1049, "SH", DBL_MAX, 0, 0.0, false, 0, true, false, earlySh},
        {1050, "SZ", DBL_MAX, 0, 100.0, false, 0, false, false, renewal},
        {1050, "SZ", INFINITY, 0, 100.0, false, 0, false, false, renewal},
        {1050, "SZ", std::nextafter(DBL_MAX, 0.0), 0, 100.0, false, 0, false, true, nullptr},
        {1047, "SH", DBL_MAX, 0, 0.0, false, 0, true, true, nullptr},  // no rate check
        {1069, "SH", DBL_MAX, 1, 0.0, false, 0, false, true, nullptr},
        // Not agreed-repurchase orders: invalid without a reason.
        {1052, "SH", 3.0, 10, 100.0, false, 0, false, false, nullptr},
        {1062, "SH", 3.0, 10, 100.0, false, 0, false, false, nullptr},
        {1078, "SZ", 3.0, 10, 100.0, false, 0, false, false, nullptr},
        {1091, "SZ", 3.0, 10, 100.0, false, 0, false, false, nullptr},
        {1044, "SZ", 3.0, 10, 100.0, false, 0, false, false, nullptr},
        {1097, "SZ", 3.0, 10, 100.0, false, 0, false, false, nullptr},
        {-1, "SZ", 3.0, 10, 100.0, false, 0, false, false, nullptr},
    };
    const auto account = agreeAccount(10003, "b");
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.operationType) + " " + c.market + (c.strict ? " strict" : ""));
        CRepurchaseAgreementParam param;
        param.m_dAmount = c.amount;
        param.m_nExchangedOut = c.exchangedOut;
        if (c.pledged) {
            param.m_vecPledgeBonds.push_back("019547");
        }
        CCodeOrderParam leg = agreeLeg(account, c.market, c.operationType, param);
        leg.m_dPrice = c.rate;
        leg.m_nVolume = c.volume;
        std::string error = "before";
        EXPECT_EQ(c.valid, H::isValid(leg, error, c.strict));
        EXPECT_EQ(c.message ? std::string(c.message) : std::string("before"), error);
    }
}

}  // namespace
}  // namespace qnservice
