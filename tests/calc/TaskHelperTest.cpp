// Task-creation request texts and copies, task order counts, log tags, instrument test and copies without
// orders, and the deal-statistics key and reset.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "calc/CCreateTaskHelper.h"
#include "calc/CDealStaticsHelper.h"
#include "calc/CTaskHelper.h"
#include "records/Records.h"
#include "tessor/KeySplitter.h"

namespace {

using namespace qnservice;
using qnservice::test::testAccount;

// Every parameter carries both a price of 10.5 and a super price of 0.25, so the log text shows
// which one the price type selects. An account is made even for an empty id; a test that needs
// none resets the pointer afterwards.
CCodeOrderParam leg(const std::string& account, const std::string& market, const std::string& code, int priceType)
{
    CCodeOrderParam p;
    p.m_accountInfo = testAccount(2, account);
    p.m_instrument.m_strExchangeID = market;
    p.m_instrument.m_strInstrumentID = code;
    p.m_nOperationType = 23;
    p.m_nVolume = 100;
    p.m_nPriceType = priceType;
    p.m_dPrice = 10.5;
    p.m_dSuperPrice = 0.25;
    return p;
}

TEST(CreateTaskHelper, LogText)
{
    // A null request still prints its brackets, unlike a text helper that answers null with an
    // empty string.
    EXPECT_EQ("[ ]", CCreateTaskHelper::getLogString(boost::shared_ptr<CCreateTaskReq>()));

    const auto request = boost::make_shared<CCreateTaskReq>();
    // Without a tag the text starts at srun, and an empty parameter list leaves nothing after the
    // label.
    EXPECT_EQ("[ srun: 0, params: ]", CCreateTaskHelper::getLogString(request));

    request->m_orderTag = boost::make_shared<CKpOrderTag>();
    request->m_orderTag->m_nCommandId = 9;
    request->m_bServerRun = true;
    CCodeOrderParam fixed = leg("A1", "SH", "600000", 11);
    // Covers the branch where a super price setting is present: spt and spv are printed from it,
    // and the 0.25 set by leg() does not appear.
    CCodeOrderParam withSetting = leg("", "SZ", "000001", 5);
    // With no account, the text keeps the space that would follow the id, so the entry starts with
    // "[ [SZ000001]".
    withSetting.m_accountInfo.reset();
    withSetting.m_superPriceSetting = boost::make_shared<CSupperPriceSetting>();
    withSetting.m_superPriceSetting->m_nSuperPriceType = 2;
    withSetting.m_superPriceSetting->m_dSuperPriceValue = 0.5;
    CCodeOrderParam plain = leg("A3", "SF", "rb2405", 3);
    request->m_vecOrderParams = {fixed, withSetting, plain};
    // The tag part is taken from toString(), so this check does not fix the tag's own format.
    // Price type 11 prints prz and no ptp; type 3 has no setting and falls back to the parameter's
    // own super price, sp: 0.25.
    EXPECT_EQ("[ tag: " + request->m_orderTag->toString() +
                  ", srun: 1, params: [A1 [SH600000] opt: 23, num: 100, prz: 10.5], "
                  "[ [SZ000001] opt: 23, num: 100, ptp: 5, spt: 2, spv: 0.5], "
                  "[A3 [SFrb2405] opt: 23, num: 100, ptp: 3, sp: 0.25]]",
              CCreateTaskHelper::getLogString(request));

    // Ten parameters are listed, eleven counted.
    request->m_orderTag.reset();
    // Ten is the longest list still written out. The server-run flag is left over from above,
    // hence srun: 1 in both texts that follow.
    request->m_vecOrderParams.assign(10, fixed);
    const std::string ten = CCreateTaskHelper::getLogString(request);
    EXPECT_EQ(0u, ten.find("[ srun: 1, params: [A1 [SH600000]"));
    std::size_t listed = 0;
    // Each search resumes one character past the last hit, so every entry is counted once and the
    // loop ends at npos.
    for (std::size_t at = ten.find("prz: 10.5]"); at != std::string::npos; at = ten.find("prz: 10.5]", at + 1)) {
        ++listed;
    }
    EXPECT_EQ(10u, listed);
    request->m_vecOrderParams.assign(11, fixed);
    EXPECT_EQ("[ srun: 1, params: [11]]", CCreateTaskHelper::getLogString(request));
}

// Checks equal content first, then distinct pointers, then that writes to the copy do not reach
// the source. The content check has to come before those writes, which make the two requests
// differ.
TEST(CreateTaskHelper, DeepCopySharesNoTagOrAccount)
{
    EXPECT_FALSE(CCreateTaskHelper::deepCopy(boost::shared_ptr<CCreateTaskReq>()));

    const auto request = boost::make_shared<CCreateTaskReq>();
    request->m_nBid = 4;
    request->m_orderTag = boost::make_shared<CKpOrderTag>();
    request->m_orderTag->m_nCommandId = 12;
    CCodeOrderParam noAccount = leg("", "SZ", "000001", 5);
    // Puts a null account in the list, which the copy must carry over as null rather than
    // dereference or replace.
    noAccount.m_accountInfo.reset();
    request->m_vecOrderParams = {leg("A1", "SH", "600000", 11), noAccount};

    const auto copy = CCreateTaskHelper::deepCopy(request);
    ASSERT_TRUE(copy);
    // Compares the addresses held by the pointers, not the requests; isEqual() on the next line
    // compares the content.
    EXPECT_NE(request, copy);
    EXPECT_TRUE(copy->isEqual(*request));
    ASSERT_TRUE(copy->m_orderTag);
    EXPECT_NE(request->m_orderTag, copy->m_orderTag);
    ASSERT_EQ(2u, copy->m_vecOrderParams.size());
    ASSERT_TRUE(copy->m_vecOrderParams[0].m_accountInfo);
    EXPECT_NE(request->m_vecOrderParams[0].m_accountInfo, copy->m_vecOrderParams[0].m_accountInfo);
    EXPECT_EQ("A1", copy->m_vecOrderParams[0].m_accountInfo->m_strAccountID);
    EXPECT_FALSE(copy->m_vecOrderParams[1].m_accountInfo);

    // Changing the copy leaves the source alone.
    copy->m_orderTag->m_nCommandId = 13;
    // If the account were shared, this write would show up in the source, which must still read
    // "A1".
    copy->m_vecOrderParams[0].m_accountInfo->m_strAccountID = "changed";
    EXPECT_EQ(12, request->m_orderTag->m_nCommandId);
    EXPECT_EQ("A1", request->m_vecOrderParams[0].m_accountInfo->m_strAccountID);

    // A source without a tag must give a copy without one, not a default-built tag.
    request->m_orderTag.reset();
    EXPECT_FALSE(CCreateTaskHelper::deepCopy(request)->m_orderTag);
}

boost::shared_ptr<COrderInfo> order(double completed, int traded)
{
    const auto o = boost::make_shared<COrderInfo>();
    o->m_dCompletedAmount = completed;
    o->m_nBizVolume = traded;
    return o;
}

TEST(TaskHelper, OrderCounts)
{
    CTaskDetail task;
    EXPECT_EQ(0, CTaskHelper::runningOrder(task));
    EXPECT_EQ(0, CTaskHelper::businessNum(task));
    // A null entry and a record of another type are skipped by both counts. Amounts of 0.0 and
    // 1e-5 still count as running while 2e-5 does not, giving 2. The traded volumes are summed
    // whatever the amount: 5 + 7 + 11 = 23.
    task.m_vecOrderInfos = {order(0.0, 5), boost::shared_ptr<IData>(), order(1e-5, 7), order(2e-5, 11),
                            boost::make_shared<CKpOrderTag>()};
    EXPECT_EQ(2, CTaskHelper::runningOrder(task));
    EXPECT_EQ(23, CTaskHelper::businessNum(task));
    task.m_vecOrderInfos = {order(1.0, 1), order(3.0, 2)};
    EXPECT_EQ(0, CTaskHelper::runningOrder(task));
    EXPECT_EQ(3, CTaskHelper::businessNum(task));
}

// Builds a task whose single parameter is stored as BSON under "m_param", the form parseParams()
// reads back.
boost::shared_ptr<CTaskDetail> task(const std::string& market, const std::string& code)
{
    const auto t = boost::make_shared<CTaskDetail>();
    t->m_taskInfo = boost::make_shared<CTaskInfo>();
    t->m_taskInfo->m_nCommandId = 301;
    t->m_taskInfo->m_nTaskId = 7;
    t->m_nTaskSeq = 2;
    CCodeOrderParam p;
    p.m_instrument.m_strExchangeID = market;
    p.m_instrument.m_strInstrumentID = code;
    t->m_params = BSON("m_param" << p.toBson());
    return t;
}

TEST(TaskHelper, LogTag)
{
    EXPECT_EQ("[cmd|301] [task|7-2]", CTaskHelper::logTag(task("SH", "600000")));
    // The formatter takes plain numbers, so a negative id and the largest 32-bit sequence are
    // printed as they are.
    EXPECT_EQ("[cmd|-1] [task|0-2147483647]", formatTaskLogTag(-1, 0, 2147483647));
    const auto noInfo = task("SH", "600000");
    // The sequence is still 2 here, yet without task info all three numbers turn into question
    // marks.
    noInfo->m_taskInfo.reset();
    EXPECT_EQ("[cmd|?] [task|?-?]", CTaskHelper::logTag(noInfo));
    EXPECT_EQ("[cmd|?] [task|?-?]", CTaskHelper::logTag(boost::shared_ptr<CTaskDetail>()));
}

TEST(TaskHelper, StockTestAndParameters)
{
    const std::map<std::string, boost::shared_ptr<IData>> none;
    // The key is market, dot, code. The mapped pointer is null, so a match depends on the key
    // being present and not on its value.
    const std::map<std::string, boost::shared_ptr<IData>> stocks{{"SH.600000", boost::shared_ptr<IData>()}};
    const auto t = task("SH", "600000");
    EXPECT_TRUE(CTaskHelper::isTaskHasStock(t, stocks));
    EXPECT_FALSE(CTaskHelper::isTaskHasStock(task("SZ", "600000"), stocks));
    // An empty map accepts any task, even a null one; once the map has entries, a null task or one
    // without task info is refused.
    EXPECT_TRUE(CTaskHelper::isTaskHasStock(boost::shared_ptr<CTaskDetail>(), none));
    EXPECT_FALSE(CTaskHelper::isTaskHasStock(boost::shared_ptr<CTaskDetail>(), stocks));
    const auto noInfo = task("SH", "600000");
    noInfo->m_taskInfo.reset();
    EXPECT_FALSE(CTaskHelper::isTaskHasStock(noInfo, stocks));
    EXPECT_TRUE(CTaskHelper::isTaskHasStock(noInfo, none));

    std::vector<boost::shared_ptr<CCodeOrderParam>> params;
    ASSERT_TRUE(CTaskHelper::parseParams(params, t));
    ASSERT_EQ(1u, params.size());
    EXPECT_EQ("600000", params[0]->m_instrument.m_strInstrumentID);
    // Keeps the parsed pointer to prove that the two failing calls below neither clear, replace
    // nor extend the output list.
    const auto marker = params[0];
    // This task still holds valid BSON parameters, so the refusal comes from the missing task info
    // alone.
    EXPECT_FALSE(CTaskHelper::parseParams(params, noInfo));
    EXPECT_FALSE(CTaskHelper::parseParams(params, boost::shared_ptr<CTaskDetail>()));
    ASSERT_EQ(1u, params.size());
    EXPECT_EQ(marker, params[0]);
}

TEST(TaskHelper, CopyExceptOrdersSharesEverythingElse)
{
    const auto source = task("SH", "600000");
    source->m_bParamList = true;
    source->m_nStatus = 3;
    source->m_extParams = BSON("x" << 1);
    source->m_vecRecords = {boost::make_shared<CKpOrderTag>()};
    source->m_vecOrderInfos = {order(0.0, 1)};
    const auto copy = CTaskHelper::copyExceptOrders(*source);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->m_vecOrderInfos.empty());
    EXPECT_EQ(1u, source->m_vecOrderInfos.size());
    // The same task info object is behind both pointers, so a change made through the copy is seen
    // in the source too.
    EXPECT_EQ(source->m_taskInfo, copy->m_taskInfo);
    ASSERT_EQ(1u, copy->m_vecRecords.size());
    EXPECT_EQ(source->m_vecRecords[0], copy->m_vecRecords[0]);
    // Comparing the data addresses shows that both BSON objects use one buffer; equal content in
    // separate buffers would fail.
    EXPECT_EQ(source->m_params.objdata(), copy->m_params.objdata());
    EXPECT_EQ(source->m_extParams.objdata(), copy->m_extParams.objdata());
    EXPECT_TRUE(copy->m_bParamList);
    EXPECT_EQ(3, copy->m_nStatus);
    EXPECT_EQ(2, copy->m_nTaskSeq);
}

TEST(DealStaticsHelper, KeyAndClear)
{
    CDealDetail deal;
    deal.m_strInstrumentID = "X";
    deal.m_nDirection = '0';
    deal.m_nOffsetFlag = '0';
    // Direction and offset are characters but enter the key as decimal codes: '0' becomes 48, and
    // below '1' becomes 49 and '3' becomes 51.
    EXPECT_EQ("X" + KEY_SPLITTER + "48" + KEY_SPLITTER + "48", CDealStaticsHelper::keyFromDetail(deal));
    deal.m_nDirection = '1';
    deal.m_nOffsetFlag = '3';
    EXPECT_EQ("X" + KEY_SPLITTER + "49" + KEY_SPLITTER + "51", CDealStaticsHelper::keyFromDetail(deal));

    CDealStatics statics;
    statics.m_dAveragePrice = 10.0;
    statics.m_nVolume = 5;
    statics.m_dTradeAmount = 50.0;
    statics.m_dCommission = 1.5;
    statics.m_nDealCount = 3;
    // Only average price, volume and trade amount are zeroed; commission and deal count must
    // survive.
    CDealStaticsHelper::clear(statics);
    EXPECT_EQ(0.0, statics.m_dAveragePrice);
    EXPECT_EQ(0, statics.m_nVolume);
    EXPECT_EQ(0.0, statics.m_dTradeAmount);
    EXPECT_EQ(1.5, statics.m_dCommission);
    EXPECT_EQ(3, statics.m_nDealCount);
}

}  // namespace
