// Order keys and the tests that say whether an order is final.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "support/CapturingAppender.h"
#include "calc/COrderDetailHelper.h"
#include "calc/OrderCompletion.h"
#include "records/CreditRecords.h"
#include "records/OrderRecords.h"
#include "tessor/KeySplitter.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

// Every field but the broker type is fixed, so a difference between two completion rows can't come
// from the account's other data.
boost::shared_ptr<CAccountInfo> account(int brokerType)
{
    const boost::shared_ptr<CAccountInfo> info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = brokerType;
    info->m_nPlatformId = 11;
    info->m_strBrokerID = "broker";
    info->m_strAccountID = "8800123";
    return info;
}

// ---- Completion ----------------------------------------------------------------------------------------------

struct CCompletionCase {
    // Both statuses are character codes kept as ints: '4' is 52, not 4. A row written with a bare
    // digit would test a different status.
    const char* label;
    int brokerType;  // 0: no account on the order
    int submitStatus;
    int entrustStatus;
    int traded;
    int total;
    bool completed;
};

// Cash-market accounts go by the entrust status alone; every other account also by the submit status and a fully
// traded volume.
const std::vector<CCompletionCase> kCompletionCases = {
    {"stock part traded", 2, '3', '7', 3, 10, false},
    {"stock traded", 2, '3', '8', 10, 10, true},
    {"stock part cancelled", 2, '3', '5', 3, 10, true},
    {"stock cancelled", 2, '3', '6', 0, 10, true},
    {"stock junk", 2, '3', '9', 0, 10, true},
    {"stock reported", 2, '3', '2', 0, 10, false},
    {"stock ignores a final submit status", 2, '4', '2', 0, 10, false},
    {"stock ignores a fully traded volume", 2, '3', '7', 10, 10, false},
    {"stock ignores an empty order", 2, '3', '0', 0, 0, false},
    {"credit junk", 3, '3', '9', 0, 10, true},
    {"credit part traded", 3, '3', '7', 3, 10, false},
    {"NEEQ cancelled", 10, '3', '6', 0, 10, true},
    {"NEEQ submit status 5", 10, '5', '2', 0, 10, false},
    {"Shanghai connect traded", 7, '3', '8', 10, 10, true},
    {"Shanghai connect fully traded but status 7", 7, '3', '7', 10, 10, false},
    {"Shenzhen connect part cancelled", 11, '3', '5', 5, 10, true},
    {"Shenzhen connect reported", 11, '4', '2', 0, 10, false},
    {"futures submit status 4, entrust reported", 1, '4', '2', 0, 10, true},
    {"futures submit status 5", 1, '5', '0', 0, 10, true},
    {"futures submit status 3, reported", 1, '3', '2', 0, 10, false},
    {"futures part cancelled", 1, '3', '5', 4, 10, true},
    {"futures cancelled", 1, '3', '6', 0, 10, true},
    {"futures traded", 1, '3', '8', 10, 10, true},
    {"futures junk", 1, '3', '9', 0, 10, true},
    {"futures part traded", 1, '3', '7', 4, 10, false},
    {"futures fully traded, status not yet final", 1, '3', '7', 10, 10, true},
    {"futures empty order counts as fully traded", 1, '0', '0', 0, 0, true},
    {"futures option part traded", 5, '1', '7', 1, 2, false},
    {"futures option submit status 4", 5, '4', '7', 1, 2, true},
    {"gold fully traded", 4, '2', '2', 6, 6, true},
    {"gold reported", 4, '2', '2', 0, 6, false},
    {"stock option junk", 6, '0', '9', 0, 6, true},
    {"stock option part traded", 6, '0', '7', 3, 6, false},
    {"outer futures submit status 4", 1001, '4', '7', 1, 6, true},
    {"outer stock traded", 1002, '3', '8', 6, 6, true},
    {"outer stock part traded", 1002, '3', '7', 1, 6, false},
    {"unknown broker type follows the futures rule", 0x7fff, '4', '2', 0, 6, true},
    {"no account, even when traded", 0, '4', '8', 10, 10, false},
};

// The rows work in pairs. Status '7' with 10 of 10 traded is open for a stock account (type 2) and
// complete for a futures account (type 1). Likewise submit status '4' with entrust status '2'
// completes a futures order but not a stock order. An order with 0 of 0 counts as fully traded
// under the futures rule, so a blank futures order is already complete.
TEST(OrderDetailHelperCompletion, ByBrokerTypeAndStatus)
{
    for (const CCompletionCase& c : kCompletionCases) {
        COrderDetail order;
        // Type 0 leaves the account pointer null instead of making an account with type 0. Such an
        // order is never reported complete, even with status '8' and its full volume traded.
        if (c.brokerType != 0) {
            order.m_accountInfo = account(c.brokerType);
        }
        order.m_nOrderStatus = c.submitStatus;
        order.m_nEntrustStatus = c.entrustStatus;
        order.m_nVolumeTraded = c.traded;
        order.m_nVolumeTotal = c.total;
        EXPECT_EQ(COrderDetailHelper::completed(order), c.completed) << c.label;
    }
}

// A cancelled order without its account counts as live, so it freezes and is charged: the call names that once
// per instrument. A live order without one, and the store's quiet form, write nothing.
TEST(OrderDetailHelperCompletion, AFinalOrderWithoutAnAccountIsNamedOncePerInstrument)
{
    // Declared before the logging mode is changed and before the capture starts, so it's the last
    // of them to be destroyed.
    test::CLogCenterGuard logCenter;
    // With synchronous logging a message is already in the capture when the next statement counts
    // it.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The capture goes down to debug level because the repeated message is expected there; at info
    // level the second count below would be 0.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    COrderDetail order;
    order.m_strExchangeID = "SH";
    order.m_strInstrumentID = "600971";
    order.m_nVolumeTotal = 10;
    order.m_nEntrustStatus = ENTRUST_STATUS_REPORTED;
    EXPECT_FALSE(COrderDetailHelper::completed(order));   // live: false is right, nothing said
    EXPECT_TRUE(capture.messages().empty());
    order.m_nEntrustStatus = ENTRUST_STATUS_CANCELED;
    // Same answer as completed() for this order but without a message, so the log check after it
    // must still find nothing.
    EXPECT_FALSE(orderCompletedQuietly(order));
    EXPECT_TRUE(capture.messages().empty());
    // Two identical calls on purpose: between them they write the text once at info and once at
    // debug level. The repeat is lowered, not dropped.
    EXPECT_FALSE(COrderDetailHelper::completed(order));
    EXPECT_FALSE(COrderDetailHelper::completed(order));
    // The statuses appear as characters, '6' and '0', not as their codes 54 and 48. The order
    // status was not set in this test, so '0' is the record's initial value.
    const std::string line = "COrderDetailHelper::completed : an order of SH.600971 carries no account "
                             "(m_accountInfo): false answered, though its statuses say final (entrust status '6', "
                             "order status '0'); without its account an order counts as live (set m_accountInfo)";
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(capture.countAt(log4cxx::Level::DEBUG_INT, line), 1u);
    // With an account of the stock type the same cancelled status is final. The total stays at two
    // messages, so the normal path writes nothing.
    order.m_accountInfo = account(BROKER_TYPE_STOCK);
    EXPECT_TRUE(COrderDetailHelper::completed(order));
    EXPECT_EQ(capture.messages().size(), 2u);
}

TEST(OrderDetailHelperCompletion, OrderRequestByCompletionAmount)
{
    // The amount must exceed a small tolerance: 1e-5 itself isn't enough, while 2e-5 is. This
    // keeps rounding residue near zero from marking a request complete, and a negative amount
    // doesn't count either.
    const std::vector<std::pair<double, bool>> cases = {
        {0.0, false}, {1e-5, false}, {-1.0, false}, {2e-5, true}, {1.0, true}};
    for (const auto& c : cases) {
        COrderInfo request;
        request.m_dCompletedAmount = c.first;
        EXPECT_EQ(COrderDetailHelper::completed(request), c.second) << c.first;
    }
}

// ---- Entrust-status tests ------------------------------------------------------------------------------------

struct CStatusTest {
    // Holds both overloads of one test, so that the status form and the text form are run with the
    // same inputs and can't drift apart.
    const char* name;
    bool (*byStatus)(EEntrustStatus);
    bool (*byText)(const std::string&);
};

// Each function is named twice in its row; the type of the member being filled selects the
// overload. Changing a member's signature therefore breaks the table at compile time.
const std::vector<CStatusTest> kStatusTests = {
    {"isStkComplete", &COrderDetailHelper::isStkComplete, &COrderDetailHelper::isStkComplete},
    {"isHGTComplete", &COrderDetailHelper::isHGTComplete, &COrderDetailHelper::isHGTComplete},
    {"isSgtComplete", &COrderDetailHelper::isSgtComplete, &COrderDetailHelper::isSgtComplete},
    {"isAgreementRepurchaseComplete", &COrderDetailHelper::isAgreementRepurchaseComplete,
     &COrderDetailHelper::isAgreementRepurchaseComplete},
};

TEST(OrderDetailHelperStatus, FinalStatusesAreFiveSixEightNine)
{
    const std::string finals = "5689";
    // Mixes the remaining digits with letters, so a range check such as '5' and above would be
    // caught: '7', 'V', 'a' and 'Z' all lie above '5' and must be false.
    const std::string others = "012347VaZ";
    for (const CStatusTest& test : kStatusTests) {
        for (char status : finals) {
            EXPECT_TRUE(test.byStatus(static_cast<EEntrustStatus>(status))) << test.name << " " << status;
            EXPECT_TRUE(test.byText(std::string(1, status))) << test.name << " " << status;
        }
        for (char status : others) {
            EXPECT_FALSE(test.byStatus(static_cast<EEntrustStatus>(status))) << test.name << " " << status;
            EXPECT_FALSE(test.byText(std::string(1, status))) << test.name << " " << status;
        }
        // 255 is the largest value of one byte. It lies outside the final set and must not be
        // taken for a match.
        EXPECT_FALSE(test.byStatus(static_cast<EEntrustStatus>(255))) << test.name;
    }
}

TEST(OrderDetailHelperStatus, TextFormReadsTheFirstCharacterOnly)
{
    for (const CStatusTest& test : kStatusTests) {
        EXPECT_FALSE(test.byText("")) << test.name;
        EXPECT_TRUE(test.byText("6")) << test.name;
        EXPECT_TRUE(test.byText("8 traded")) << test.name;
        // The final '8' stands second and is ignored; the leading '7' decides. In "8 traded" the
        // final status comes first, so that text is true.
        EXPECT_FALSE(test.byText("78")) << test.name;
        // Where char is signed this byte reads as -1, not 255. Either way it must not match a
        // final status.
        EXPECT_FALSE(test.byText(std::string("\xff", 1))) << test.name;
    }
}

// ---- Keys ----------------------------------------------------------------------------------------------------

TEST(OrderDetailHelperKey, AccountKeyNumbersAndReference)
{
    const std::string& s = KEY_SPLITTER;
    // The parts are joined in the order account, the two numbers, reference. The largest int is
    // written out like any other number.
    EXPECT_EQ(COrderDetailHelper::key("A", 2147483647, 2147483647, "12"),
              "A" + s + "2147483647" + s + "2147483647" + s + "12");
    // The named constant must produce the same key as the literal 2147483647, so keys built either
    // way find the same order.
    EXPECT_EQ(COrderDetailHelper::key("A", COrderDetailHelper::kUnknownOrderNumber,
                                      COrderDetailHelper::kUnknownOrderNumber, "12"),
              COrderDetailHelper::key("A", 2147483647, 2147483647, "12"));
    // Negative numbers and zero are written as they are, and an empty reference still leaves its
    // splitter at the end. All three splitters are therefore present whichever part is empty.
    EXPECT_EQ(COrderDetailHelper::key("A", -3, 0, ""), "A" + s + "-3" + s + "0" + s);
    EXPECT_EQ(COrderDetailHelper::key(std::string(), 1, 2, "r"), s + "1" + s + "2" + s + "r");
}

TEST(OrderDetailHelperKey, AccountFormWritesTheAccountKey)
{
    const boost::shared_ptr<CAccountInfo> info = account(2);
    info->m_strSubAccount = "sub1";
    // The account form only turns the account into its key and must then agree with the text form.
    // If the two differed, an order stored through one could not be found through the other.
    EXPECT_EQ(COrderDetailHelper::key(info, 7, 9, "ref"), COrderDetailHelper::key(info->getKey(), 7, 9, "ref"));
    // A null account acts as an empty account key, so the result starts with the splitter. Orders
    // without an account share that empty first part and are told apart by the numbers and the
    // reference alone.
    EXPECT_EQ(COrderDetailHelper::key(boost::shared_ptr<CAccountInfo>(), 7, 9, "ref"),
              COrderDetailHelper::key(std::string(), 7, 9, "ref"));
    // Two accounts that differ only in their sub-account never share an order key.
    const boost::shared_ptr<CAccountInfo> main = account(2);
    EXPECT_NE(COrderDetailHelper::key(info, 7, 9, "ref"), COrderDetailHelper::key(main, 7, 9, "ref"));
}

}  // namespace
}  // namespace qnservice
