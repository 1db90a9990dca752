// Order requests (key parts, completion, frozen cash), sub-commands (persist key, end statuses, log text) and
// shortcut approvals (merge and copy of the flag words).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "calc/COrderParamHelper.h"
#include "command/COrderInfoHelper.h"
#include "command/CShortcutApprovalHelper.h"
#include "command/CSubCommandHelper.h"
#include "config/ConfigCollector.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace {

// Puts the splitter between parts only, never before the first or after the last, so the expected
// prefix below can be built the same way as the key.
std::string joined(const std::vector<std::string>& parts)
{
    std::string key;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        key += (i ? KEY_SPLITTER : std::string()) + parts[i];
    }
    return key;
}

// The first part and the last part are read as integers, and the prefix is the first three parts
// joined again. With five parts the fourth is skipped and the last number comes from the fifth.
TEST(OrderInfoHelperTest, KeyInfos)
{
    struct {
        const char* label;
        std::vector<std::string> parts;
        int first;
        int last;
        const char* prefix;
    } const cases[] = {
        {"four parts", {"12", "SH", "600000", "7"}, 12, 7, nullptr},
        {"more parts: the last one", {"3", "SZ", "000001", "x", "-9"}, 3, -9, nullptr},
        {"atoi reading: blanks, sign, trailing text", {"  +42abc", "a", "b", "17 "}, 42, 17, nullptr},
        {"no digits read as 0", {"abc", "a", "b", ""}, 0, 0, nullptr},
        {"overflow held to the int range", {"99999999999999999999", "a", "b", "-99999999999"}, INT_MAX, INT_MIN,
         nullptr},
    };
    for (const auto& c : cases) {
        // -5 isn't an expected result in the table, so an output that was never assigned can't
        // pass by accident; the "old" prefix serves the same end.
        int first = -5;
        int last = -5;
        std::string prefix = "old";
        COrderInfoHelper::getKeyInfos(joined(c.parts), first, last, prefix);
        EXPECT_EQ(first, c.first) << c.label;
        EXPECT_EQ(last, c.last) << c.label;
        EXPECT_EQ(prefix, joined({c.parts[0], c.parts[1], c.parts[2]})) << c.label;
    }

    // Fewer than four parts assign nothing.
    for (const std::string& key : {joined({"1", "2", "3"}), std::string(), std::string("1")}) {
        int first = -5;
        int last = -6;
        std::string prefix = "old";
        COrderInfoHelper::getKeyInfos(key, first, last, prefix);
        EXPECT_EQ(first, -5) << key;
        EXPECT_EQ(last, -6) << key;
        EXPECT_EQ(prefix, "old") << key;
    }
}

// An empty pointer is not completed. Otherwise the amount must lie above a small threshold: 1e-5
// still counts as nothing and 2e-5 as completed. A negative amount is not completed, so the sign
// matters and not just the size.
TEST(OrderInfoHelperTest, Completed)
{
    EXPECT_FALSE(COrderInfoHelper::completed(boost::shared_ptr<COrderInfo>()));
    const boost::shared_ptr<COrderInfo> info = boost::make_shared<COrderInfo>();
    for (const auto& c : {std::make_pair(0.0, false), std::make_pair(1e-5, false), std::make_pair(2e-5, true),
                          std::make_pair(100.0, true), std::make_pair(-1.0, false)}) {
        info->m_dCompletedAmount = c.first;
        EXPECT_EQ(COrderInfoHelper::completed(info), c.second) << c.first;
    }
}

// Sets up a buy of 1000 at 10.0 with stock fee rates; each test changes the one or two fields it
// is about.
class OrderInfoFrozenMoneyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration collector is a process-wide singleton, so platform groups set
        // elsewhere could alter the commission. It is cleared before each test and again
        // afterwards.
        ConfigCollector::instance()->clear();
        m_account = boost::make_shared<CAccountInfo>();
        m_account->m_nPlatformId = 10001;
        m_info = boost::make_shared<COrderInfo>();
        m_info->m_accountInfo = m_account;
        m_info->m_strExchangeID = "SH";
        m_info->m_strInstrumentID = "600000";
        m_info->m_dPrice = 10.0;
        m_info->m_nVolume = 1000;
        m_info->m_nOffsetFlag = '0';
        m_info->m_nBrokerPriceType = 50;
        m_info->m_nEntrustType = '0';
        const boost::shared_ptr<CStkExchangeRateLimit> rates = boost::make_shared<CStkExchangeRateLimit>();
        // On an amount of 10000 this rate gives 3, below the minimum of 5, so the minimum decides
        // the commission. The transfer fee of 0.00002 gives 0.2.
        rates->m_dCommissionRate = 0.0003;
        rates->m_dMinCommission = 5.0;
        rates->m_dTransFee = 0.00002;
        rates->m_dMinTransFee = 0;
        rates->m_dBidStampTax = 0.0;
        m_fee = boost::make_shared<CInstrumentFee>();
        m_fee->m_stkExchangeRateLimit = rates;
    }
    void TearDown() override { ConfigCollector::instance()->clear(); }

    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<COrderInfo> m_info;
    boost::shared_ptr<CInstrumentFee> m_fee;
};

TEST_F(OrderInfoFrozenMoneyTest, BuyFreezesAmountAndCommission)
{
    // 1000 x 10 plus max(5, 3) commission and 0.2 transfer fee.
    EXPECT_DOUBLE_EQ(COrderInfoHelper::calcFrozenMoney(m_info, m_fee), 10000.0 + 5.0 + 0.2);

    // The account's platform reaches the commission: a splitting platform pays the minimum per 100 units.
    ConfigCollector::instance()->setPlatformGroup("splitfrozenpts", {20002});
    // The account is shared with the order, so changing it here is seen by the next call. The 1000
    // units make ten lots of 100, each charged the minimum of 5, hence 50 instead of 5.
    m_account->m_nPlatformId = 20002;
    EXPECT_DOUBLE_EQ(COrderInfoHelper::calcFrozenMoney(m_info, m_fee), 10000.0 + 50.0 + 0.2);

    // The entrust type reaches the margin: a financing buy freezes only its commission.
    m_info->m_nEntrustType = '6';
    // The platform is still the splitting one, so the 50 remains; only the 10000 of the purchase
    // itself falls away.
    EXPECT_DOUBLE_EQ(COrderInfoHelper::calcFrozenMoney(m_info, m_fee), 50.0 + 0.2);
}

// A missing order, fee or account gives 0, and so does an order that already has a completed
// amount. The bare fee is the contrast: the purchase amount of 10000 is still frozen.
TEST_F(OrderInfoFrozenMoneyTest, NothingFrozen)
{
    EXPECT_EQ(COrderInfoHelper::calcFrozenMoney(boost::shared_ptr<COrderInfo>(), m_fee), 0.0);
    EXPECT_EQ(COrderInfoHelper::calcFrozenMoney(m_info, boost::shared_ptr<CInstrumentFee>()), 0.0);
    // A fee without exchange-rate limits freezes no commission, and the stock calculation still runs.
    const boost::shared_ptr<CInstrumentFee> bare = boost::make_shared<CInstrumentFee>();
    EXPECT_DOUBLE_EQ(COrderInfoHelper::calcFrozenMoney(m_info, bare), 10000.0);

    m_info->m_dCompletedAmount = 1.0;
    EXPECT_EQ(COrderInfoHelper::calcFrozenMoney(m_info, m_fee), 0.0);
    // Put back to 0 so that the missing account is the only reason left for the next result.
    m_info->m_dCompletedAmount = 0.0;
    m_info->m_accountInfo.reset();
    EXPECT_EQ(COrderInfoHelper::calcFrozenMoney(m_info, m_fee), 0.0);
}

// The key joins the command key, a fixed word and the sub-command id. An empty command key still
// leaves its splitter in front, and a negative id is written with its sign.
TEST(SubCommandHelperTest, PersistKeyAndEndStatus)
{
    EXPECT_EQ(CSubCommandHelper::getSubCommandSplitRecordPersistKey("cmd", 17),
              "cmd" + KEY_SPLITTER + "subcommand_split_record" + KEY_SPLITTER + "17");
    EXPECT_EQ(CSubCommandHelper::getSubCommandSplitRecordPersistKey("", -3),
              KEY_SPLITTER + "subcommand_split_record" + KEY_SPLITTER + "-3");
    // The range runs past the two end statuses on both sides, so the check also covers values that
    // must not count as ended.
    for (int status = -1; status <= 8; ++status) {
        EXPECT_EQ(CSubCommandHelper::isSubCommandEnd(static_cast<ESubCommandStatus>(status)),
                  status == 4 || status == 5)
            << status;
    }
}

// The text has a fixed field order, and an empty record pointer still gives a printable "[ ]".
TEST(SubCommandHelperTest, LogString)
{
    EXPECT_EQ(CSubCommandHelper::getLogString(boost::shared_ptr<CSubCommandRecord>()), "[ ]");

    const boost::shared_ptr<CSubCommandRecord> record = boost::make_shared<CSubCommandRecord>();
    record->m_nId = 3;
    record->m_nCmdId = 1001;
    record->m_nSuperiorId = -1;
    record->m_eStatus = 4;
    record->m_approver = "alice";
    record->m_canceler = "";
    record->m_dDeltNum = 1234.56789;  // six significant digits
    // Larger than 32 bits can hold, so a narrowed total would show in the text.
    record->m_nTotalNum = 5000000000LL;
    EXPECT_EQ(CSubCommandHelper::getLogString(record),
              "[ m_nId=3, m_nCmdId=1001, m_nSuperiorId=-1, m_eStatus=4, m_approver=alice, m_canceler=, "
              "m_dDeltNum=1234.57, m_nTotalNum=5000000000, m_params=[]]");

    CCodeOrderParam leg;
    leg.m_instrument.m_strExchangeID = "SH";
    leg.m_instrument.m_strInstrumentID = "600000";
    record->m_params = {leg, leg};
    const std::string legText = COrderParamHelper::getLogString(leg);
    const std::string text = CSubCommandHelper::getLogString(record);
    // Each leg sits in its own brackets and is followed by a comma, the last one included, which
    // is why the expected text ends in ",]]".
    EXPECT_EQ(text.substr(text.find("m_params=")), "m_params=[[" + legText + "],[" + legText + "],]]");

    // With eleven legs the text gives only their count, which keeps the log line short; two legs
    // were written out in full.
    record->m_params.assign(11, leg);
    EXPECT_NE(CSubCommandHelper::getLogString(record).find("m_params=params: 11]"), std::string::npos);
}

// Fills the words from a seed so that records with different seeds differ and a given seed repeats
// its pattern. The arithmetic is done unsigned because the products may overflow, which is
// undefined for signed integers.
boost::shared_ptr<CShortcutApproval> approval(int32_t seed)
{
    const boost::shared_ptr<CShortcutApproval> record = boost::make_shared<CShortcutApproval>();
    for (std::size_t i = 0; i < record->m_words.size(); ++i) {
        record->m_words[i] = static_cast<int32_t>(static_cast<uint32_t>(seed) * (i + 1) ^ (0x9E3779B9u >> i));
    }
    return record;
}

// A bit survives the merge only if both operands have it. The result is a new record, so neither
// input is changed or shared.
TEST(ShortcutApprovalHelperTest, MergeIsWordWiseAnd)
{
    const boost::shared_ptr<CShortcutApproval> a = approval(0x0F0F0F0F);
    const boost::shared_ptr<CShortcutApproval> b = approval(-1);
    // All ones against 0x80000001 must give 0x80000001, with both the top and the bottom bit kept.
    a->m_words[15] = -1;  // the sign bit takes part
    b->m_words[15] = static_cast<int32_t>(0x80000001u);
    boost::shared_ptr<CShortcutApproval> result;
    CShortcutApprovalHelper::mergeShortCut(result, a, b);
    ASSERT_TRUE(result);
    EXPECT_NE(result, a);
    EXPECT_NE(result, b);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(result->m_words[i], a->m_words[i] & b->m_words[i]) << i;
    }
    EXPECT_EQ(result->m_words[15], static_cast<int32_t>(0x80000001u));

    // The result may be one of the operands: the operands stay as they were.
    const CShortcutApprovalWords before = a->m_words;
    // Only the pointer passed as the result is redirected to the new record. Writing into the
    // record it pointed to would change the operand a as well.
    boost::shared_ptr<CShortcutApproval> same = a;
    CShortcutApprovalHelper::mergeShortCut(same, a, b);
    EXPECT_EQ(a->m_words, before);
    EXPECT_NE(same, a);
}

// If either operand is empty, the result pointer is left alone, whichever side is missing. It is
// neither cleared nor set to the operand that exists, so an empty result stays empty.
TEST(ShortcutApprovalHelperTest, MergeWithAnEmptyOperandKeepsTheResult)
{
    const boost::shared_ptr<CShortcutApproval> a = approval(7);
    const boost::shared_ptr<CShortcutApproval> previous = approval(9);
    const CShortcutApprovalWords words = previous->m_words;
    boost::shared_ptr<CShortcutApproval> result = previous;
    CShortcutApprovalHelper::mergeShortCut(result, a, boost::shared_ptr<CShortcutApproval>());
    CShortcutApprovalHelper::mergeShortCut(result, boost::shared_ptr<CShortcutApproval>(), a);
    EXPECT_EQ(result, previous);
    EXPECT_EQ(result->m_words, words);

    boost::shared_ptr<CShortcutApproval> none;
    CShortcutApprovalHelper::mergeShortCut(none, a, boost::shared_ptr<CShortcutApproval>());
    EXPECT_FALSE(none);
}

// In contrast to the merge, the copy fills the existing target, so other holders of that record
// see the new words.
TEST(ShortcutApprovalHelperTest, CopyWritesIntoTheTarget)
{
    const boost::shared_ptr<CShortcutApproval> source = approval(3);
    const boost::shared_ptr<CShortcutApproval> target = approval(5);
    const CShortcutApproval* identity = target.get();
    CShortcutApprovalHelper::copyShortCut(source, target);
    EXPECT_EQ(target.get(), identity);
    EXPECT_EQ(target->m_words, source->m_words);

    // Either pointer empty: nothing happens (and nothing crashes).
    const CShortcutApprovalWords kept = approval(11)->m_words;
    // Fresh words that differ from the source's, so a copy made by mistake in the two calls below
    // would be noticed.
    target->m_words = kept;
    CShortcutApprovalHelper::copyShortCut(boost::shared_ptr<CShortcutApproval>(), target);
    CShortcutApprovalHelper::copyShortCut(source, boost::shared_ptr<CShortcutApproval>());
    EXPECT_EQ(target->m_words, kept);
}

// Fields left at their defaults take part in the comparison too. Only the second leg gets a price,
// so legs that were lost or swapped would make the records unequal.
TEST(SubCommandRecordsTest, BsonRoundTrip)
{
    CSubCommandRecord record;
    record.m_nId = 2;
    record.m_eStatus = 5;
    record.m_approver = "bob";
    record.m_nTotalNum = 5000000000LL;
    record.m_params.resize(2);
    record.m_params[1].m_dPrice = 9.5;
    CSubCommandRecord read;
    ASSERT_TRUE(read.bsonValueFromObj(record.toBson()));
    EXPECT_TRUE(read.isEqual(record));
    EXPECT_EQ(read.m_params.size(), 2u);

    // A negative seed gives a pattern of its own, and all words must come back exactly, signs
    // included.
    const boost::shared_ptr<CShortcutApproval> words = approval(-77);
    CShortcutApproval readWords;
    ASSERT_TRUE(readWords.bsonValueFromObj(words->toBson()));
    EXPECT_EQ(readWords.m_words, words->m_words);
}

}  // namespace
}  // namespace qnservice
