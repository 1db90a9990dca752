// Small services over tasks, commands, order requests and account stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/TraderCenterScope.h"
#include "account/CAccountData.h"
#include "helper/DataHelper.h"
#include "records/Records.h"
#include "tessor/KeySplitter.h"

namespace {

using namespace qnservice;
using qnservice::test::testAccount;

// Makes one order parameter. Leaving out the account matters for the single parameter case, where
// a parameter without one is not taken.
CCodeOrderParam leg(const std::string& code, bool withAccount = true)
{
    CCodeOrderParam param;
    param.m_instrument.m_strExchangeID = "SH";
    param.m_instrument.m_strInstrumentID = code;
    param.m_nVolume = 100;
    if (withAccount) {
        param.m_accountInfo = testAccount(2, "S1");
    }
    return param;
}

// Builds a task whose parameters sit under "m_param", as getEtfTaskParams expects them. The
// paramList flag tells the helper whether to read a list there or to work out what the document
// holds.
boost::shared_ptr<CTaskDetail> task(int taskType, bool paramList, const bson::BSONObj& mParam)
{
    const auto created = boost::make_shared<CTaskDetail>();
    created->m_taskInfo = boost::make_shared<CTaskInfo>();
    created->m_taskInfo->m_nTaskType = taskType;
    created->m_bParamList = paramList;
    created->m_params = BSON("m_param" << mParam);
    return created;
}

bson::BSONObj listDocument(const std::vector<CCodeOrderParam>& legs)
{
    CCodeOrderParamList list;
    list.m_vecParams = legs;
    return list.toBson();
}

// Reduces a list to its codes in order, so that one comparison checks both which parameters were
// taken and their sequence.
std::vector<std::string> codes(const CCodeOrderParamList& list)
{
    std::vector<std::string> out;
    for (const CCodeOrderParam& param : list.m_vecParams) {
        out.push_back(param.m_instrument.m_strInstrumentID);
    }
    return out;
}

// Only type 4096 is read as an ETF task. With the flag clear, "m_param" may hold a whole list or
// one parameter, and the single one is taken if it has an account. With the flag set, the list
// counts by itself: when it is empty, the helper does not fall back to a single parameter.
TEST(EtfTaskParamsTest, ListOrSingleParameterOfEtfTasks)
{
    test::CTraderCenterScope scope;
    const struct {
        const char* name;
        boost::shared_ptr<CTaskDetail> task;
        std::vector<std::string> expected;
    } cases[] = {
        {"list in m_param", task(4096, false, listDocument({leg("510050"), leg("600000")})), {"510050", "600000"}},
        {"single with account", task(4096, false, leg("510300").toBson()), {"510300"}},
        {"single without account", task(4096, false, leg("510300", false).toBson()), {}},
        {"flag set: the task's list", task(4096, true, BSON("m_params" << BSON_ARRAY(leg("159919").toBson()))),
         {"159919"}},
        {"flag set: an empty list adds no single", task(4096, true, BSON("m_params" << bson::BSONArray())), {}},
        {"not an ETF task", task(4, false, listDocument({leg("510050")})), {}},
    };
    for (const auto& c : cases) {
        // A new list for each case, because the helper adds to what it is given.
        CCodeOrderParamList out;
        DataHelper::getEtfTaskParams(c.task, out);
        EXPECT_EQ(c.expected, codes(out)) << c.name;
    }

    // Parameters already in the output stay; without a task or its info nothing happens.
    CCodeOrderParamList kept;
    kept.m_vecParams.push_back(leg("000001"));
    DataHelper::getEtfTaskParams(task(8, false, listDocument({leg("510050")})), kept);
    DataHelper::getEtfTaskParams(boost::shared_ptr<CTaskDetail>(), kept);
    // The document is a valid ETF list, so the missing info is the one reason to skip it: the task
    // type is kept there.
    const auto noInfo = task(4096, false, listDocument({leg("510050")}));
    noInfo->m_taskInfo.reset();
    DataHelper::getEtfTaskParams(noInfo, kept);
    EXPECT_EQ((std::vector<std::string>{"000001"}), codes(kept));
}

// The parameter is read from the command's stored document, and the hedge kind then decides where
// the command's own legs go: kind 4 fills the third list, kind 5 the second, and kind 3 neither.
// The first list comes from the document in all three cases.
TEST(EtfHedgeParamTest, HedgeKindChoosesTheListTheCommandFills)
{
    const auto command = boost::make_shared<COrderCommand>();
    // Two legs here against one in the stored first list, so the sizes below show which source
    // filled a list.
    command->m_vecOrderParams = {leg("510050"), leg("IF2401")};
    const struct {
        int kind;
        std::size_t second;
        std::size_t third;
    } cases[] = {{3, 0, 0}, {4, 0, 2}, {5, 2, 0}};
    for (const auto& c : cases) {
        CEtfHedgeParam stored;
        stored.m_nHedgeKind = c.kind;
        stored.m_nStatus = 2;
        stored.m_vecFirstParams = {leg("000300")};
        // The parameter is nested beside an unrelated field, so it has to be looked up by name.
        command->m_hedgeParams = BSON("other" << 1 << "etfHedgeParam" << stored.toBson());

        boost::shared_ptr<CEtfHedgeParam> param = boost::make_shared<CEtfHedgeParam>();
        DataHelper::getEtfHedgeParamStruct(param, command);
        ASSERT_TRUE(param);
        EXPECT_EQ(c.kind, param->m_nHedgeKind);
        EXPECT_EQ(2, param->m_nStatus);
        EXPECT_EQ(1u, param->m_vecFirstParams.size()) << c.kind;
        EXPECT_EQ(c.second, param->m_vecSecondParams.size()) << c.kind;
        EXPECT_EQ(c.third, param->m_vecThirdParams.size()) << c.kind;
    }

    // Without a parameter or a command nothing is read.
    boost::shared_ptr<CEtfHedgeParam> none;
    DataHelper::getEtfHedgeParamStruct(none, command);
    EXPECT_FALSE(none);
    const auto untouched = boost::make_shared<CEtfHedgeParam>();
    untouched->m_nHedgeKind = 9;
    // The const pointer cannot be handed over for change, so a second pointer to the same object
    // is passed. Comparing the two afterwards shows that the object was not replaced, and the kind
    // 9 that it was not refilled.
    boost::shared_ptr<CEtfHedgeParam> same = untouched;
    DataHelper::getEtfHedgeParamStruct(same, boost::shared_ptr<COrderCommand>());
    EXPECT_EQ(untouched, same);
    EXPECT_EQ(9, same->m_nHedgeKind);
}

// A field counts as a change request by being there, so false and 0 still give true. Writers must
// therefore leave the field out to say no. Only the top level is searched: the same name inside
// "sub" does not count. A null task gives false for both.
TEST(TaskChangeFlagsTest, PresenceCountsNotTheValue)
{
    const struct {
        bson::BSONObj params;
        bool price;
        bool count;
    } cases[] = {
        {BSON("m_isChangeOrderPrice" << false), true, false},
        {BSON("m_isChangeCount" << 0), false, true},
        {BSON("m_isChangeOrderPrice" << true << "m_isChangeCount" << true), true, true},
        {BSON("sub" << BSON("m_isChangeCount" << true)), false, false},
        {bson::BSONObj(), false, false},
    };
    for (const auto& c : cases) {
        const auto t = boost::make_shared<CTaskDetail>();
        t->m_params = c.params;
        EXPECT_EQ(c.price, DataHelper::isChangeOrderPrice(t)) << c.params.toString();
        EXPECT_EQ(c.count, DataHelper::isChangeTaskCount(t)) << c.params.toString();
    }
    EXPECT_FALSE(DataHelper::isChangeOrderPrice(boost::shared_ptr<CTaskDetail>()));
    EXPECT_FALSE(DataHelper::isChangeTaskCount(boost::shared_ptr<CTaskDetail>()));
}

// Gives the members distinct, non-default values, so that one forgotten in the copy shows up in
// isEqual. A member added to the record should be set here too. The copy is a separate object, but
// its account pointer is the source's own, so a change to the account is seen through both.
TEST(DeliveryCopyTest, EveryMemberAndTheSharedAccount)
{
    const auto source = boost::make_shared<StockQueryDeliveryResp>();
    source->bizDate = 20240105;
    source->bizTime = 93001;
    source->exchangeName = "上海A股";
    source->stockAccount = "A123456789";
    source->stockCode = "600000";
    source->stockName = "浦发银行";
    source->bizName = "证券买入";
    source->bizNo = "B77";
    source->entrustNo = "E88";
    source->remark = "r";
    source->bizAmount = 300.0;
    source->bizPrice = 7.25;
    source->bizBalance = 2175.0;
    source->fareAmount = 5.0;
    source->m_accountInfo = testAccount(2, "S1");

    const auto copy = DataHelper::copyStockQueryDeliveryResp(source);
    ASSERT_TRUE(copy);
    EXPECT_NE(source, copy);
    EXPECT_TRUE(copy->isEqual(*source));
    EXPECT_EQ(source->m_accountInfo, copy->m_accountInfo);
    // Changing the copy must leave the source as it was.
    copy->stockCode = "600001";
    EXPECT_EQ("600000", source->stockCode);
    EXPECT_FALSE(DataHelper::copyStockQueryDeliveryResp(boost::shared_ptr<StockQueryDeliveryResp>()));
}

// Two records of one type and one of another, so the test shows both that the whole type is
// emptied and that its neighbour stays.
TEST(ClearMetaDataTest, RemovesOneTypeOnly)
{
    test::CTraderCenterScope scope;
    const auto store = test::newStore();
    store->setData(test::plainRecord("a"));
    store->setData(test::plainRecord("b"));
    store->setData(test::filedRecord("c"));
    DataHelper::clearMetaData(store, test::kPlainType);
    EXPECT_EQ(0, store->getStructDataSize(test::kPlainType));
    EXPECT_EQ(1, store->getStructDataSize(test::kFiledType));
    // No expectation follows: a null store has to be passed over without a crash.
    DataHelper::clearMetaData(boost::shared_ptr<CAccountData>(), test::kFiledType);
}

// The dashes are dropped from the second text alone, "x-y--z-" becoming "xyz" while "a-b" keeps
// its own. Empty parts are not refused: the result is then the bare splitter.
TEST(AccountTextsTest, RotateUserNameDropsTheDashesOfTheSecondText)
{
    EXPECT_EQ(std::string("a-b") + KEY_SPLITTER + "xyz", DataHelper::genPirlRotateUserName("a-b", "x-y--z-"));
    EXPECT_EQ(std::string(KEY_SPLITTER), DataHelper::genPirlRotateUserName("", "---"));
}

// Pins the log line character by character. The account appears by its sub id, sub7, and not by
// S1. The price is cut to six significant digits, 10.1235, and the time to whole seconds. Offset
// and direction are characters printed as their codes, so '0' reads 48 and '1' reads 49.
TEST(AccountTextsTest, SubAccountOrderLine)
{
    const auto order = boost::make_shared<COrderInfo>();
    order->m_accountInfo = testAccount(2, "S1", "sub7");
    order->m_orderTag = boost::make_shared<CKpOrderTag>();
    order->m_orderTag->m_nCommandId = 12;
    order->m_orderTag->m_nTaskNo1 = 34;
    order->m_orderTag->m_strTagText = "tagA";
    order->m_orderTag->m_nRequestId = 56;
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_nOperationType = 23;
    order->m_dPrice = 10.123456789;
    order->m_nOffsetFlag = '0';
    order->m_nDirection = '1';
    order->m_nVolume = 300;
    order->m_dOrderTime = 1704418200.75;
    EXPECT_EQ("[2-sub7] [cmd|12] task 34 setag tagA reqid 56 SH600000 op 23 price 10.1235 offset 48 dir 49 oNum 300 "
              "oTime 1704418200",
              DataHelper::printLogInfoForSub(order));

    // Produces a NaN, which has no integer value; the line must show 0 for it.
    order->m_dOrderTime = 0.0 / 0.0;
    EXPECT_NE(std::string::npos, DataHelper::printLogInfoForSub(order).find(" oTime 0"));
    order->m_orderTag.reset();
    EXPECT_EQ("", DataHelper::printLogInfoForSub(order));
    // Puts a tag back, so that the missing account alone causes the empty text.
    order->m_orderTag = boost::make_shared<CKpOrderTag>();
    order->m_accountInfo.reset();
    EXPECT_EQ("", DataHelper::printLogInfoForSub(order));
    EXPECT_EQ("", DataHelper::printLogInfoForSub(boost::shared_ptr<COrderInfo>()));
}

}  // namespace
