// Entry point of rule templates.
#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelper.h"
#include "riskcontrol/RCTemplateReaders.h"
#include "support/CapturingAppender.h"
#include "support/Watchdog.h"
#include "tessor/KeySplitter.h"
#include "tessor/TypeManager.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

// Runs rule templates through genRCTypeFromNewRuleRC, which picks a rule group by the template's
// rule type, reads the rule text as that group's records and files the result under control level,
// template id and category. Many texts are serialized from real records by json and jsonList, so
// they have the form the reader takes. onlyKey checks the marks that kept descriptors share. Two
// tests capture the log, where notes are remembered per rule type for the whole process, and the
// last one repeats the calls from several threads.
typedef RCConfigDataHelper H;
const std::string& S = KEY_SPLITTER;
// Goes into the expected scope id and also needs the name registered in SetUpTestSuite.
const int kLevel = 7;
const int kTemplateId = 88;

std::string json(const IData& r) { return r.toBson().jsonString(); }

// Writes commas only between records, as JSON allows none at the end; an empty vector gives "[]".
template <class R>
std::string jsonList(const std::vector<R>& records)
{
    std::string text = "[";
    for (std::size_t i = 0; i < records.size(); ++i) text += (i ? ", " : "") + json(records[i]);
    return text + "]";
}

// Status 1 is the value that lets descriptors through; the tests show 0, 2 and -1 giving an empty
// map. The flag returns as m_nTemplateFlag 1 or 0, so onlyKey fits only templates built with the
// default.
boost::shared_ptr<CDralRcTemplate> ruleTemplate(int ruleType, const std::string& text, bool flag = true)
{
    auto t = boost::make_shared<CDralRcTemplate>();
    t->m_nId = kTemplateId;
    t->m_nControlLevel = kLevel;
    t->m_nStatus = 1;
    t->m_nRuleType = ruleType;
    t->m_strRuleText = text;
    t->m_bFlag = flag;
    return t;
}

// For asset rules this is 7, 88 and 12 joined by the splitter. The caller's scope has no part in
// it.
std::string templateId(int category)
{
    return std::to_string(kLevel) + S + std::to_string(kTemplateId) + S + std::to_string(category);
}

// The one descriptor of a result that holds exactly one, with the marks every kept descriptor carries.
boost::shared_ptr<CRCTypeKey> onlyKey(const RCTypeMap& map, int category, EKPRCScopeType scope = RC_SCOPE_PRODUCT)
{
    // The code below dereferences begin() on both maps, so a wrong size or id is reported and
    // answered with null. Callers therefore need ASSERT_TRUE before they use the key.
    if (map.size() != 1 || map.begin()->first != templateId(category) || map.begin()->second.size() != 1) {
        ADD_FAILURE() << "expected one descriptor under " << templateId(category);
        return boost::shared_ptr<CRCTypeKey>();
    }
    const auto key = map.begin()->second.begin()->second;
    EXPECT_EQ(map.begin()->second.begin()->first, key->getKey());
    EXPECT_EQ(scope, key->m_eScopeType);
    EXPECT_EQ(std::to_string(kTemplateId), key->m_strObjectKey);
    // Fixed text: whoever uses onlyKey has to pass exactly this as the caller text.
    EXPECT_EQ("调用方", key->m_strCallerText);
    EXPECT_EQ(1, key->m_nTemplateFlag);
    return key;
}

class RCConfigDataHelperTemplate : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The manager is one per process, so registering before the first test of the suite is
        // enough. This label is what the tests expect as the object name of descriptors that are
        // not placeholders.
        TypeManager::instance()->registerEnumItem("qnservice::EKpRcControlLevelType", kLevel, "七级");
    }
};

// Ids 10 to 12 and names 资产0 to 资产2 differ per record, so a test can tell which of the three was
// kept.
std::vector<CAssetsRC> threeAssetRules()
{
    std::vector<CAssetsRC> rules(3);
    for (int i = 0; i < 3; ++i) {
        rules[i].m_nRuleId = 10 + i;
        rules[i].m_strRuleName = "资产" + std::to_string(i);
    }
    return rules;
}

TEST_F(RCConfigDataHelperTemplate, OneTemplatePerGroupKeepsTheFirstDescriptor)
{
    // Two records with different ids: an answer of 21 would mean that the last one was kept
    // instead of the first.
    std::vector<CTradePriceVolumnLimitInfo> pv(2);
    pv[0].m_nRuleId = 20;
    pv[1].m_nRuleId = 21;
    CRatProofSetting proof;
    proof.m_nRuleId = 30;
    proof.m_vecKnockList = {1};
    std::vector<CFutureExpireDays> expire(2);
    expire[0].m_nRuleId = 40;
    expire[0].m_strRuleName = "到期";
    std::vector<CStopLossRC> stopLoss(1);
    stopLoss[0].m_vecLevels.resize(1);
    // The rule id 2 expected for 1150 is this kind, since a stop-loss setting is identified by the
    // kind of its level.
    stopLoss[0].m_vecLevels[0].m_nStopLossType = 2;

    // The category is the last part of the scope id and is shared by the rule types of a group:
    // 1162 and 1060 both give 36. A placeholder has rule id 0 and no object name, but has to pass
    // the same checks in onlyKey.
    struct Case {
        int ruleType;
        std::string text;
        int category;
        int ruleId;
        bool placeholder;
    } cases[] = {
        {1010, jsonList(threeAssetRules()), 12, 10, false},
        {1161, "", 12, 0, true},  // asset rules: an empty text is not read
        {1162, jsonList(pv), 36, 20, false},
        {1060, "[]", 36, 0, true},
        {1102, json(proof), 10, 30, false},
        {1100, "[]", 10, 0, true},  // no setting in the text
        {1111, jsonList(expire), 37, 40, false},
        {1110, "", 37, 0, true},
        {1150, jsonList(stopLoss), 3, 2, false},
        {1150, "[]", 3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ruleType) + " " + c.text);
        const auto key = onlyKey(H::genRCTypeFromNewRuleRC(ruleTemplate(c.ruleType, c.text), {}, RC_SCOPE_PRODUCT,
                                                           "调用方"),
                                 c.category);
        ASSERT_TRUE(key);
        EXPECT_EQ(c.ruleId, key->m_nRuleId);
        EXPECT_EQ(c.placeholder ? "" : "七级", key->m_strObjectName);
    }
}

TEST_F(RCConfigDataHelperTemplate, FlagScopeAndObjectIdLedByTheControlLevel)
{
    // onlyKey would refuse this result, since it insists on flag 1 and on the caller text, so the
    // map is read by hand. The global scope reaches m_eScopeType, while the id still begins with
    // level 7.
    const RCTypeMap map =
        H::genRCTypeFromNewRuleRC(ruleTemplate(1010, jsonList(threeAssetRules()), false), {}, RC_SCOPE_GLOBAL, "");
    ASSERT_EQ(1u, map.count(templateId(12))) << "not the caller's scope 0 in front";
    const auto key = map.at(templateId(12)).begin()->second;
    EXPECT_EQ(RC_SCOPE_GLOBAL, key->m_eScopeType);
    EXPECT_EQ(0, key->m_nTemplateFlag);
    EXPECT_EQ("资产0", key->m_strRuleName);
}

TEST_F(RCConfigDataHelperTemplate, AccountListsOnePerRecordInKeyOrder)
{
    // Each account has a code of its own, F5, I3 or S1, so the description tells which record it
    // was made from.
    CFutureConfigAccount future;
    future.m_codeList.m_vecWhiteCodes = {"F5"};
    CIBankRCConfigAccount ibank;
    ibank.m_tradeList.m_vecWhiteCodes = {"I3"};
    ibank.m_bNoSellLimit = true;
    CStkConfigAccount stock;
    stock.m_codeList.m_vecBlackCodes = {"S1"};
    CStkConfigAccount emptyStock;  // no lists: no descriptor
    // The flag alone does not count as a list.
    emptyStock.m_nListFlag = 1;

    // A text alternates integer keys and records. In the mixed case 5 is written before 3, so
    // going by text order I3 would stay; in key order 3, 5, 7, 9 the last record that gives
    // anything is F5.
    struct Case {
        std::string text;
        std::string code;
    } cases[] = {
        {"[1, " + json(stock) + "]", "S1"},
        {"[3, " + json(ibank) + "]", "I3"},
        {"[5, " + json(future) + "]", "F5"},
        // All descriptors of one template share the rule key, so the last record in key order stays; the empty
        // account and the record of another class give nothing.
        {"[5, " + json(future) + ", 3, " + json(ibank) + ", 7, " + json(emptyStock) + ", 9, " +
             json(threeAssetRules()[0]) + "]",
         "F5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto key = onlyKey(H::genRCTypeFromNewRuleRC(ruleTemplate(1001, c.text), {}, RC_SCOPE_PRODUCT, "调用方"),
                                 17);
        ASSERT_TRUE(key);
        // Rule id and rule name are the same for all three account classes, stock accounts
        // included, so only the description tells them apart.
        EXPECT_EQ(-1, key->m_nRuleId);
        EXPECT_EQ("期货", key->m_strRuleName);
        EXPECT_EQ("七级", key->m_strObjectName);
        EXPECT_NE(std::string::npos, key->m_strDescription.find(c.code)) << key->m_strDescription;
    }
    const RCTypeMap ibankOnly =
        H::genRCTypeFromNewRuleRC(ruleTemplate(1000, "[3, " + json(ibank) + "]"), {}, RC_SCOPE_PRODUCT, "");
    // The position has to be 0: the note for m_bNoSellLimit leads the description, before the
    // codes.
    EXPECT_EQ(0u, ibankOnly.begin()->second.begin()->second->m_strDescription.find("不限制卖出/平仓 "));
    // This group has no placeholder. With nothing but an empty account the map has no scope at
    // all, whereas an empty asset text still gives one.
    EXPECT_TRUE(H::genRCTypeFromNewRuleRC(ruleTemplate(1002, "[7, " + json(emptyStock) + "]"), {}, RC_SCOPE_PRODUCT, "")
                    .empty());
}

TEST_F(RCConfigDataHelperTemplate, NothingForMissingTemplatesStatusesAndOtherRuleTypes)
{
    EXPECT_TRUE(H::genRCTypeFromNewRuleRC(boost::shared_ptr<CDralRcTemplate>(), {}, RC_SCOPE_PRODUCT, "").empty());
    // The text is valid and gives a descriptor under status 1, so the status alone empties the
    // map.
    for (int status : {0, 2, -1}) {
        auto t = ruleTemplate(1010, jsonList(threeAssetRules()));
        t->m_nStatus = status;
        EXPECT_TRUE(H::genRCTypeFromNewRuleRC(t, {}, RC_SCOPE_PRODUCT, "").empty()) << status;
    }
    // The text is no JSON, yet no parse error comes out: an unknown type is turned away before its
    // text is read. Several types lie right behind known ones, such as 1112 after 1111, 1151 after
    // 1150 and 1163 after 1162.
    for (int type : {999, 1003, 1013, 1090, 1112, 1151, 1163, 0}) {
        EXPECT_TRUE(H::genRCTypeFromNewRuleRC(ruleTemplate(type, "no json"), {}, RC_SCOPE_PRODUCT, "").empty())
            << type;
    }
}

// A warn-only key the rule type's records do not have is dropped by the reader, the text reading as forbidding:
// said once per rule type and key, DEBUG after; the records' own key says nothing.
TEST_F(RCConfigDataHelperTemplate, AWarnOnlyKeyTheRecordsDoNotReadIsSaidOncePerRuleType)
{
    test::CLogCenterGuard logCenter;
    // With asynchronous logging a message could still be on its way when the capture is read.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The repeated message is expected at DEBUG, so the capture has to let that level through.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string head = "RCConfigDataHelper::genRCTypeFromNewRuleRC : rule type ";
    const std::string tail = " in template 88 is not read: its text reads as a rule that forbids";
    // The spelling that counts depends on the record class: 1101 reads "warnOnly" and 1011 reads
    // "onlyWarn", so both stay silent. 1102 gets the spelling its records do not take, and 1111
    // has no such switch.
    struct Case {
        int ruleType;
        std::string text;
        std::string line;   // "" for none
    } const cases[] = {
        {1111, "[{\"ruleId\": 3, \"onlyWarn\": true}]",
         head + "1111: its records have no warn-only switch, so \"onlyWarn\"" + tail},
        {1102, "{\"onlyWarn\": true}",
         head + "1102: its records take the warn-only switch as \"warnOnly\", so \"onlyWarn\"" + tail},
        {1101, "{\"warnOnly\": true}", ""},
        {1011, "[{\"onlyWarn\": true}]", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ruleType));
        // contains searches everything captured, so a line left from an earlier case would fail a
        // silent one.
        capture.appender().clear();
        // The first round has to log at INFO and the second at DEBUG. That holds only if nothing
        // earlier in the process gave the rule type the same unread key.
        for (int i = 0; i < 2; ++i) {
            H::genRCTypeFromNewRuleRC(ruleTemplate(c.ruleType, c.text), {}, RC_SCOPE_PRODUCT, "");
        }
        if (c.line.empty()) {
            // Both wordings of the message contain this phrase, so one search rules out either.
            EXPECT_FALSE(capture.contains("warn-only switch"));
        } else {
            EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, c.line));
            EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, c.line));
        }
    }
    // The switch the records do read is shown ("预警", where "禁止" stands without it).
    const RCTypeMap read = H::genRCTypeFromNewRuleRC(ruleTemplate(1101, "{\"warnOnly\": true}"), {},
                                                     RC_SCOPE_PRODUCT, "");
    ASSERT_EQ(1u, read.size());
    ASSERT_EQ(1u, read.begin()->second.size());
    EXPECT_EQ("挂单反向 预警 ", read.begin()->second.begin()->second->m_strDescription);
}

// An unknown rule type, an empty text that the group does not read and a text of another shape than the group
// reads answer nothing of the text: each is said at INFO once per rule type, at DEBUG after; a text that is read
// says nothing. The rule types are this test's own: the memory of what was said lasts for the process.
TEST_F(RCConfigDataHelperTemplate, TemplatesThatGiveNothingOfTheirTextSayWhyOncePerRuleType)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger);
    const std::string head = "RCConfigDataHelper::genRCTypeFromNewRuleRC : rule type ";
    const std::string placeholder = "the placeholder descriptor only";
    const auto shape = [&head](int type, const std::string& found, const std::string& reads,
                               const std::string& answer) {
        return head + std::to_string(type) + ": text of the wrong shape (" + found + "), not read (the group reads "
            + reads + "), template 88 answered " + answer;
    };
    // The scope count separates the two kinds of answer: 0 for unknown types and for the account
    // type 1000, 1 where a placeholder or a real descriptor is filed. "[]" for 1081 has the right
    // shape although it is empty, so it is read and nothing is logged.
    struct Case {
        int ruleType;
        std::string text;
        std::size_t scopes;   // of the answer
        std::string line;     // "" for none
    } const cases[] = {
        {1095, "[]", 0, head + "1095 gives no descriptors (unknown rule type), template 88 answered an empty map"},
        {5000, "", 0, head + "5000 gives no descriptors (unknown rule type), template 88 answered an empty map"},
        {1012, "", 1,
         head + "1012: empty text, not read (the group reads an array of CAssetsRC objects), template 88 answered "
             + placeholder},
        {1111, "", 1,
         head + "1111: empty text, not read (the group reads an array of CFutureExpireDays objects), template 88 "
                "answered "
             + placeholder},
        {1000, "{}", 0, shape(1000, "an object", "an array of alternating integer keys and account records",
                              "an empty map")},
        {1101, "[]", 1, shape(1101, "an array", "one CRatProofSetting object", placeholder)},
        {1061, "5", 1, shape(1061, "a number", "an array of CTradePriceVolumnLimitInfo objects", placeholder)},
        {1020, "\"all\"", 1, shape(1020, "a text", "an array of CAssetsRC objects", placeholder)},
        {1081, "[]", 1, ""},
        {1021, jsonList(threeAssetRules()), 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ruleType) + " " + c.text);
        for (int i = 0; i < 2; ++i) {
            const auto t = ruleTemplate(c.ruleType, c.text);
            EXPECT_EQ(c.scopes, H::genRCTypeFromNewRuleRC(t, {}, RC_SCOPE_PRODUCT, "").size());
        }
        const std::string named = head + std::to_string(c.ruleType);
        for (const int level : {log4cxx::Level::INFO_INT, log4cxx::Level::DEBUG_INT}) {
            std::vector<std::string> lines;
            // Nothing is cleared between the cases, so the lines of the current one are picked by
            // rule type.
            for (const std::string& line : capture.messagesAt(level)) {
                // rfind with position 0 tests for a prefix. The digit check keeps longer numbers
                // out, as "rule type 1012" also begins "rule type 10123". isdigit is undefined for
                // negative values, hence the cast.
                if (line.rfind(named, 0) == 0 && !std::isdigit(static_cast<unsigned char>(line[named.size()]))) {
                    lines.push_back(line);
                }
            }
            if (c.line.empty()) {
                // front() needs at least one element; gtest evaluates the streamed part only when
                // the check fails, and then there is one.
                EXPECT_TRUE(lines.empty()) << lines.front();
            } else {
                EXPECT_EQ(std::vector<std::string>{c.line}, lines);
            }
        }
    }
}

TEST_F(RCConfigDataHelperTemplate, TextThatIsNoJsonRaisesTheReadersError)
{
    // Groups differ on an empty text: 1000, 1060, 1100 and 1150 pass it to the parser, which
    // raises, while 1110 and 1012 answer it with a placeholder. The last two cases show that
    // broken text which is not empty raises in such groups too.
    struct Case {
        int ruleType;
        std::string text;
    } cases[] = {{1000, ""}, {1060, ""}, {1100, ""}, {1150, ""}, {1010, "[{"}, {1110, "not json"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ruleType);
        try {
            H::genRCTypeFromNewRuleRC(ruleTemplate(c.ruleType, c.text), {}, RC_SCOPE_PRODUCT, "");
            // Reached only when the call returns normally.
            ADD_FAILURE() << "no error raised";
        } catch (const CJsonParseError& e) {
            EXPECT_EQ(10340, e.code());
            // Only the start is compared, because what follows "near: " depends on the text.
            EXPECT_EQ(0u, std::string(e.what()).find("Failure parsing JSON string near: "));
        }
    }
}

TEST_F(RCConfigDataHelperTemplate, ThreadsOnSharedTemplatesGetEqualMaps)
{
    // One template with records and three that end in placeholders, so both paths run side by
    // side. The threads work on the same template objects.
    const std::vector<boost::shared_ptr<CDralRcTemplate>> templates = {
        ruleTemplate(1010, jsonList(threeAssetRules())), ruleTemplate(1100, "[]"), ruleTemplate(1110, ""),
        ruleTemplate(1150, "[]")};
    // Serializes the whole descriptor beside its scope id, so a difference in any written field
    // counts, not just one in the keys. Several threads call it at once; each call fills a vector
    // of its own.
    const auto runAll = [&] {
        std::vector<std::string> keys;
        for (const auto& t : templates) {
            for (const auto& scope : H::genRCTypeFromNewRuleRC(t, {}, RC_SCOPE_PRODUCT, "调用方")) {
                for (const auto& rule : scope.second) keys.push_back(scope.first + "|" + json(*rule.second));
            }
        }
        return keys;
    };
    const std::vector<std::string> expected = runAll();
    // One descriptor per template.
    ASSERT_EQ(4u, expected.size());
    // Sized before the threads start: each one assigns only its own element and the outer vector
    // does not change meanwhile, so no lock is needed.
    std::vector<std::vector<std::string>> results(8);
    {
        // The block ends the watchdog's life right after the joins, before the results are
        // compared.
        test::CWatchdog watchdog(std::chrono::seconds(60));
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < results.size(); ++t) {
            // t is copied because the loop goes on changing it while threads start. The references
            // stay valid since the threads are joined before those locals end.
            threads.emplace_back([&, t] {
                // Each round overwrites the one before; the repeats make the calls overlap, and
                // the final result is compared.
                for (int r = 0; r < 50; ++r) results[t] = runAll();
            });
        }
        // Destroying a thread that is still joinable ends the process, and the results may be read
        // only once their writers are done.
        for (auto& thread : threads) thread.join();
    }
    for (const auto& keys : results) EXPECT_EQ(expected, keys);
}

}  // namespace
}  // namespace qnservice
