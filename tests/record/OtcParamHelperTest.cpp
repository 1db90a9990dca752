// OTC parameters of commands, command classification, confirm translation, OTC order helpers and log texts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "record/OtcParamHelper.h"
#include "records/AccountRecords.h"
#include "records/CommandRecords.h"
#include "records/OtcRecords.h"

namespace qnservice {
namespace {

// The broker type is fixed, so accounts made here differ by their ID alone.
boost::shared_ptr<CAccountInfo> account(const std::string& id)
{
    boost::shared_ptr<CAccountInfo> a(new CAccountInfo());
    a->m_nBrokerType = 13;
    a->m_strAccountID = id;
    return a;
}

// With the default argument the command has an empty parameter object, which the readers treat as
// having no packed parameters.
boost::shared_ptr<COrderCommand> command(int traderType, const bson::BSONObj& params = bson::BSONObj())
{
    boost::shared_ptr<COrderCommand> c(new COrderCommand());
    c->m_nTraderType = traderType;
    c->m_params = params;
    return c;
}

// The arguments are the values that the classification cases vary. The account, instrument and
// number are fixed, as no classification test here depends on them.
boost::shared_ptr<COTCOrderParam> otcParam(int businessType, int orderKind, int flag)
{
    boost::shared_ptr<COTCOrderParam> p(new COTCOrderParam());
    p->m_accountInfo = account("F1");
    p->m_nBusinessType = businessType;
    p->m_nOrderKind = orderKind;
    p->m_nFlag = flag;
    p->m_strInstrumentID = "000001";
    p->m_dNum = 100.5;
    return p;
}

// The text with every digit written as 'd'.
std::string digitsMasked(std::string text)
{
    // This goes byte by byte, which is fine for UTF-8 text: the bytes of a multi-byte character
    // lie outside '0' to '9', so characters such as 年 come through unchanged.
    for (char& c : text) {
        if (c >= '0' && c <= '9') {
            c = 'd';
        }
    }
    return text;
}

// ---- Parameter packing ---------------------------------------------------------------------------------------

TEST(OtcParamHelperTest, PackedParametersReadBackAndReplaceTheOthers)
{
    // The command starts with a foreign field and with a plain number under "otcParam". Packing
    // has to replace the whole object, not merge into it, which is why one field is left
    // afterwards.
    boost::shared_ptr<COrderCommand> cmd = command(512, BSON("keep" << 1 << "otcParam" << 3));
    const boost::shared_ptr<COTCOrderParam> param = otcParam(201, 2, 1);
    COtcParamHelper::packOtcParam(cmd, param);
    ASSERT_EQ(cmd->m_params.nFields(), 1);
    ASSERT_EQ(cmd->m_params["otcParam"].type(), bson::kObject);

    const boost::shared_ptr<COTCOrderParam> back = COtcParamHelper::getOtcParam(cmd);
    ASSERT_TRUE(back);
    // The reader builds a new object from the stored fields, so the pointers differ while the
    // values agree. Changing the returned object therefore does not change the one that was
    // packed.
    EXPECT_NE(back, param);
    EXPECT_TRUE(back->isEqual(*param));

    boost::shared_ptr<CTransferOfCustodyParam> transfer(new CTransferOfCustodyParam());
    transfer->m_nBusinessType = 1082;
    transfer->m_dVolume = 8.0;
    transfer->m_outAccountInfo = account("OUT");
    // Packing transfer parameters replaces the object again, so a command carries either OTC or
    // transfer parameters, not both. Code that needs the old ones has to read them before packing.
    COtcParamHelper::packTransferParam(cmd, transfer);
    EXPECT_EQ(cmd->m_params.nFields(), 1);
    EXPECT_FALSE(COtcParamHelper::getOtcParam(cmd));  // the OTC parameters went with the rest
    const boost::shared_ptr<CTransferOfCustodyParam> transferBack = COtcParamHelper::getTransferParam(cmd);
    ASSERT_TRUE(transferBack);
    EXPECT_TRUE(transferBack->isEqual(*transfer));
}

TEST(OtcParamHelperTest, MissingOrUnfitParametersGiveNothing)
{
    const boost::shared_ptr<COrderCommand> none;
    EXPECT_FALSE(COtcParamHelper::getOtcParam(none));
    EXPECT_FALSE(COtcParamHelper::getTransferParam(none));
    EXPECT_FALSE(COtcParamHelper::getOtcParam(command(512)));
    // The key is present but holds a number instead of an object. The reader answers with an empty
    // pointer, as it does for a missing key, so callers have a single case to check.
    EXPECT_FALSE(COtcParamHelper::getOtcParam(command(512, BSON("otcParam" << 5))));
    EXPECT_FALSE(COtcParamHelper::getTransferParam(command(512, BSON("tocparam" << "x"))));

    // Packing needs both pointers.
    boost::shared_ptr<COrderCommand> cmd = command(512, BSON("keep" << 1));
    // A missing parameter object must not clear the command: the old field has to survive both
    // calls byte for byte.
    COtcParamHelper::packOtcParam(cmd, boost::shared_ptr<COTCOrderParam>());
    COtcParamHelper::packTransferParam(cmd, boost::shared_ptr<CTransferOfCustodyParam>());
    EXPECT_TRUE(cmd->m_params.binaryEqual(BSON("keep" << 1)));
    boost::shared_ptr<COrderCommand> empty;
    // A missing command is left missing; packing does not create one.
    COtcParamHelper::packOtcParam(empty, otcParam(200, 0, 0));
    EXPECT_FALSE(empty);
}

TEST(OtcParamHelperTest, ReadersNeverSeeAHalfPackedCommand)
{
    boost::shared_ptr<COrderCommand> cmd = command(512);
    // The first packing happens before any thread starts. From then on a reader should always find
    // parameters, so an empty result in the loop below counts as an error.
    COtcParamHelper::packOtcParam(cmd, otcParam(200, 0, 0));
    std::atomic<bool> stop(false);
    std::atomic<int> bad(0);
    std::thread writer([&] {
        for (int i = 0; i < 3000; ++i) {
            // The business type runs through 200, 201 and 202, so a reader can accept exactly this
            // range whichever packing it happens to see.
            COtcParamHelper::packOtcParam(cmd, otcParam(200 + i % 3, 0, 0));
        }
        // The flag is set after the last packing, so the readers overlap with the whole run of the
        // writer and then end by themselves.
        stop = true;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                const boost::shared_ptr<COTCOrderParam> p = COtcParamHelper::getOtcParam(cmd);
                if (!p || p->m_nBusinessType < 200 || p->m_nBusinessType > 202) {
                    // The readers count failures in an atomic and leave the check to the main
                    // thread, which makes it once they have all been joined.
                    ++bad;
                }
            }
        });
    }
    // The threads hold references to cmd, stop and bad, so they must be joined before these go out
    // of scope. An ASSERT that returned early between the start and the joins would destroy a
    // running std::thread, which ends the program.
    writer.join();
    for (std::thread& t : readers) {
        t.join();
    }
    EXPECT_EQ(bad.load(), 0);
}

// ---- Command classification ----------------------------------------------------------------------------------

TEST(OtcParamHelperTest, OtcProcessByKindAndTransferBusiness)
{
    // This builds a command of the transfer kind with its parameters packed, so that isOtcProcess
    // has to read the business type back out of the command.
    auto transferCommand = [](int businessType) {
        boost::shared_ptr<COrderCommand> cmd = command(0x2000000);
        boost::shared_ptr<CTransferOfCustodyParam> t(new CTransferOfCustodyParam());
        t->m_nBusinessType = businessType;
        COtcParamHelper::packTransferParam(cmd, t);
        return cmd;
    };
    EXPECT_FALSE(COtcParamHelper::isOtcProcess(boost::shared_ptr<COrderCommand>()));
    EXPECT_TRUE(COtcParamHelper::isOtcProcess(command(512)));
    // Trader type 512 is enough by itself, but 0x2000000 is not: it also needs packed transfer
    // parameters with business type 1082. Without parameters, or with 1081, the answer is false.
    EXPECT_FALSE(COtcParamHelper::isOtcProcess(command(0x2000000)));
    EXPECT_TRUE(COtcParamHelper::isOtcProcess(transferCommand(1082)));
    EXPECT_FALSE(COtcParamHelper::isOtcProcess(transferCommand(1081)));
    EXPECT_FALSE(COtcParamHelper::isOtcProcess(command(0)));
    EXPECT_FALSE(COtcParamHelper::isOtcProcess(command(4096)));
}

// The answer is true unless several conditions meet: trader type 512, trade mode 6, packed
// parameters, and either order kind 2 with business type 200, or kind 0 with flag 0 and a type
// from 200 to 202. So kind 2 with 201 is centralized, while kind 0 with 201 is not. A missing
// command or missing parameters also give true, so true does not prove that the command is an OTC
// one.
TEST(OtcParamHelperTest, CentralizedTrade)
{
    struct Case {
        const char* name;
        int traderType;
        int tradeMode;
        bool withParam;
        int businessType;
        int orderKind;
        int flag;
        bool centralized;
    } cases[] = {
        {"kind 2 subscribe", 512, 6, true, 200, 2, 0, false},
        {"kind 2 purchase", 512, 6, true, 201, 2, 0, true},
        {"kind 0 flag 0 subscribe", 512, 6, true, 200, 0, 0, false},
        {"kind 0 flag 0 purchase", 512, 6, true, 201, 0, 0, false},
        {"kind 0 flag 0 redeem", 512, 6, true, 202, 0, 0, false},
        {"kind 0 flag 0 convert", 512, 6, true, 203, 0, 0, true},
        {"kind 0 flag 1", 512, 6, true, 200, 0, 1, true},
        {"kind 1", 512, 6, true, 200, 1, 0, true},
        {"no parameters", 512, 6, false, 0, 0, 0, true},
        {"trade mode 0", 512, 0, true, 200, 2, 0, true},
        {"not an OTC command", 1, 6, true, 200, 2, 0, true},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<COrderCommand> cmd = command(c.traderType);
        cmd->m_nTradeMode = c.tradeMode;
        if (c.withParam) {
            COtcParamHelper::packOtcParam(cmd, otcParam(c.businessType, c.orderKind, c.flag));
        }
        EXPECT_EQ(COtcParamHelper::isCentralizedTrade(cmd), c.centralized) << c.name;
    }
    EXPECT_TRUE(COtcParamHelper::isCentralizedTrade(boost::shared_ptr<COrderCommand>()));
}

// The match is exact, and whatever does not match falls back to "156", the code of CNY. Lower case
// "usd" and "USD " with a trailing space therefore come out as CNY, so a caller has to pass the
// name clean and in upper case.
TEST(OtcParamHelperTest, CurrencyCodes)
{
    struct Case {
        const char* name;
        // The codes are text because a leading zero counts: AUD is "036", which a number would
        // turn into 36.
        const char* code;
    } cases[] = {
        {"CNY", "156"}, {"USD", "840"}, {"HKD", "344"}, {"CAD", "124"}, {"JPY", "392"}, {"AUD", "036"},
        {"CHF", "756"}, {"GBP", "826"}, {"SGD", "702"}, {"NZD", "554"}, {"MOP", "446"}, {"KRW", "410"},
        {"EUR", "978"}, {"usd", "156"}, {"", "156"},    {"XAU", "156"}, {"USD ", "156"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(COtcParamHelper::ccyName2Ccy(name), c.code) << c.name;
    }
}

// ---- Confirm and operation types -----------------------------------------------------------------------------

TEST(OtcConfirmHelperTest, ConfirmTypeClasses)
{
    // The range runs past both ends of each class, so a class that grew by one value at either
    // edge would fail.
    for (int v = -1; v <= 40; ++v) {
        EOTCFundConfirmType type = static_cast<EOTCFundConfirmType>(v);
        EXPECT_EQ(COtcConfirmHelper::isOTCFundType(type), v >= 0 && v <= 5) << v;
        EXPECT_EQ(COtcConfirmHelper::isDepositType(type), v >= 23 && v <= 30 && v != 26) << v;
        EXPECT_EQ(COtcConfirmHelper::isDrawType(type), v >= 31 && v <= 36) << v;
        // The types 20, 21, 22 and 26 are not deposit types themselves but translate into ones
        // that are: 20 becomes 24, and 24 lies within 23 to 30. Code that wants them treated as
        // deposits has to call transType before isDepositType. Other values pass through
        // unchanged.
        const int booked = v == 20 ? 24 : v == 21 ? 25 : v == 22 ? 23 : v == 26 ? 27 : v;
        EXPECT_EQ(COtcConfirmHelper::transType(type), booked) << v;
    }
}

TEST(OtcConfirmHelperTest, OperationTypeClasses)
{
    for (int v = 195; v <= 215; ++v) {
        EOperationType op = static_cast<EOperationType>(v);
        EXPECT_EQ(COtcConfirmHelper::isOTCFundByOperationType(op), v >= 200 && v <= 204) << v;
        EXPECT_EQ(COtcConfirmHelper::isDepositByOperationType(op), v == 205 || v == 206 || v == 209) << v;
        EXPECT_EQ(COtcConfirmHelper::isDepositAskByOperationType(op), v == 207 || v == 208) << v;
        EXPECT_EQ(COtcConfirmHelper::isDrawDepositByOperationType(op), v == 210) << v;
        // The two ask types translate to the deposit types they stand for, 207 to 205 and 208 to
        // 206. Type 209 is a deposit type that no ask type leads to.
        const int asked = v == 207 ? 205 : v == 208 ? 206 : v;
        EXPECT_EQ(COtcConfirmHelper::transDepositOpType(op), asked) << v;
    }
    // The spot goods types lie far from the others, so they get their own values: the two members
    // and one neighbour on each side.
    for (int v : {1158, 1159, 1160, 1161}) {
        EOperationType op = static_cast<EOperationType>(v);
        EXPECT_EQ(COtcConfirmHelper::isOTCSpotGoodsByOperationType(op), v == 1159 || v == 1160) << v;
    }
}

TEST(OtcConfirmHelperTest, DepositKindsOfPlatforms)
{
    struct Case {
        int platform;
        const char* code;
        const char* name;
    } cases[] = {
        {150008, "01", "托管账号"}, {150009, "91", "协议存款"}, {150010, "01", "活期存款"},
        {150011, "92", "定期存款"}, {150012, "93", "通知存款"}, {150013, "01", ""},
        {0, "01", ""},
    };
    for (const Case& c : cases) {
        // The starting text shows that the code is overwritten in every case, also for a platform
        // that is not known. Such a platform gets "01" and an empty name, and 150008 and 150010
        // get "01" as well, so the name has to be checked to tell them apart.
        std::string code = "stale";
        EXPECT_EQ(COtcConfirmHelper::getDepositeType(static_cast<EKPPlatForm>(c.platform), code), c.name)
            << c.platform;
        EXPECT_EQ(code, c.code) << c.platform;
    }
}

// ---- Confirm translation -------------------------------------------------------------------------------------

boost::shared_ptr<COTCFundEstablishConfirm> establishConfirm(double refund, double secondAmount, int secondKind)
{
    // The copied amounts are not zero, so a field that the translation leaves alone can be told
    // from one that it copies.
    boost::shared_ptr<COTCFundEstablishConfirm> c(new COTCFundEstablishConfirm());
    c->m_nCommandId = 71;
    c->m_accountInfo = account("F1");
    c->m_strExchangeID = "OF";
    c->m_strInstrumentID = "000001";
    c->m_strTradeId = "T9";
    c->m_strConfirmDate = "20240508";
    c->m_dFee = 1.5;
    c->m_dRefund = refund;
    c->m_dAmount = 1000.0;
    c->m_dShare = 990.0;
    c->m_nBusinessType = 201;
    c->m_dSecondAmount = secondAmount;
    c->m_nSecondAmountKind = secondKind;
    return c;
}

// For types 0 and 2 the status is 1 when the refund is zero within a tolerance, and 0 otherwise.
// Type 1 first adds the second amount if its kind is 1: 0 + 3 is still open and gives 0, while 3 +
// (-3) is settled and gives 1. The other types ignore the refund: 3 gives 0, 5 gives 1, and 52 and
// 53 give 3.
TEST(OtcConfirmHelperTest, FundEstablishConfirmByType)
{
    struct Case {
        int type;
        double refund;
        double secondAmount;
        int secondKind;
        int status;
        bool fee;
        bool refundCopied;
        bool amounts;
        bool businessType;
    } cases[] = {
        {0, 0.0, 0, 0, 1, true, true, false, false},
        {0, 0.000001, 0, 0, 1, true, true, false, false},  // within the tolerance
        {0, 5.0, 0, 0, 0, true, true, false, false},
        {1, 0.0, 0.0, 1, 1, true, true, true, true},
        {1, 0.0, 3.0, 1, 0, true, true, true, true},   // the second amount is pending too
        {1, 0.0, 3.0, 0, 1, true, true, true, true},   // of another kind it is not
        {1, 3.0, -3.0, 1, 1, true, true, true, true},  // they cancel out
        {2, 0.0, 0, 0, 1, true, true, true, true},
        {2, 2.0, 0, 0, 0, true, true, true, true},
        {3, 0.0, 0, 0, 0, true, true, true, false},
        {5, 2.0, 0, 0, 1, false, false, false, true},
        {52, 2.0, 0, 0, 3, true, false, true, false},
        {53, 2.0, 0, 0, 3, true, false, true, false},
        {4, 2.0, 0, 0, -7, false, false, false, false},  // only the common fields
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const boost::shared_ptr<COTCFundEstablishConfirm> confirm =
            establishConfirm(c.refund, c.secondAmount, c.secondKind);
        boost::shared_ptr<COTCDealDetail> deal(new COTCDealDetail());
        // No translation yields -7, so finding it afterwards, as for type 4, proves that the
        // status was not touched.
        deal->m_nStatus = -7;
        COtcConfirmHelper::translateOtcDeal(deal, confirm, static_cast<EOTCFundConfirmType>(c.type));

        EXPECT_EQ(deal->m_nCommandId, 71);
        // Comparing shared pointers compares addresses: the deal shares the account object of the
        // confirm and does not copy it.
        EXPECT_EQ(deal->m_accountInfo, confirm->m_accountInfo);
        EXPECT_EQ(deal->m_nConfirmType, c.type);
        EXPECT_EQ(deal->m_strExchangeID, "OF");
        EXPECT_EQ(deal->m_strInstrumentID, "000001");
        EXPECT_EQ(deal->m_strTradeId, "T9");
        EXPECT_EQ(deal->m_nStatus, c.status);
        // A field that is not copied is expected to keep the zero of a new COTCDealDetail, so
        // these checks also rely on its defaults.
        EXPECT_DOUBLE_EQ(deal->m_dFee, c.fee ? 1.5 : 0.0);
        EXPECT_DOUBLE_EQ(deal->m_dRefund, c.refundCopied ? c.refund : 0.0);
        EXPECT_DOUBLE_EQ(deal->m_dAmount, c.amounts ? 1000.0 : 0.0);
        EXPECT_DOUBLE_EQ(deal->m_dShare, c.amounts ? 990.0 : 0.0);
        EXPECT_EQ(deal->m_nBusinessType, c.businessType ? 201 : 0);
    }
}

TEST(OtcConfirmHelperTest, DrawBillConfirm)
{
    boost::shared_ptr<COTCDrawBillConfirm> confirm(new COTCDrawBillConfirm());
    confirm->m_nCommandId = 5;
    confirm->m_accountInfo = account("B1");
    confirm->m_strTradeId = "BILL1";
    confirm->m_dAmount = 5000.0;
    confirm->m_dRate = 0.025;
    confirm->m_strBeginDate = "20240101";
    confirm->m_strEndDate = "20240701";
    boost::shared_ptr<COTCDealDetail> deal(new COTCDealDetail());
    // A value other than the expected one is put in first, to show that the translation sets the
    // status to 0 and does not just leave it.
    deal->m_nStatus = 9;
    COtcConfirmHelper::translateOtcDeal(deal, confirm, static_cast<EOTCFundConfirmType>(31));

    EXPECT_EQ(deal->m_nCommandId, 5);
    EXPECT_EQ(deal->m_accountInfo, confirm->m_accountInfo);
    EXPECT_EQ(deal->m_nConfirmType, 31);
    EXPECT_DOUBLE_EQ(deal->m_dAmount, 5000.0);
    // A bill has no share count of its own, so the amount is written to both fields.
    EXPECT_DOUBLE_EQ(deal->m_dShare, 5000.0);
    EXPECT_DOUBLE_EQ(deal->m_dRate, 0.025);
    // The percentage is the rate times 100: 0.025 becomes 2.5. Both are kept, so a reader has to
    // know which of the two it is using.
    EXPECT_DOUBLE_EQ(deal->m_dPercentage, 2.5);
    EXPECT_EQ(deal->m_nStatus, 0);
    // The business type and the kind are fixed values here, not taken from the confirm, as it is
    // in the fund confirms that copy their business type.
    EXPECT_EQ(deal->m_nBusinessType, -1);
    EXPECT_EQ(deal->m_nKind, 3);
    EXPECT_EQ(deal->m_strBeginDate, "20240101");
    EXPECT_EQ(deal->m_strEndDate, "20240701");
}

TEST(OtcConfirmHelperTest, ConversionAndTransferLegs)
{
    boost::shared_ptr<COTCConvertConfirm> convert(new COTCConvertConfirm());
    convert->m_nCommandId = 8;
    convert->m_accountInfo = account("C1");
    convert->m_strExchangeID = "OF";
    convert->m_strInstrumentID = "000001";
    convert->m_strTargetInstrumentID = "000002";
    convert->m_dOutShare = 100.0;
    convert->m_dOutUnitValue = 1.5;
    convert->m_dInShare = 75.0;
    convert->m_dInUnitValue = 2.0;
    convert->m_nOutBusinessType = 203;
    convert->m_nInBusinessType = 204;
    boost::shared_ptr<COTCDealDetail> out(new COTCDealDetail());
    boost::shared_ptr<COTCDealDetail> in(new COTCDealDetail());
    // Fees are put in first, because a conversion has to reset them to 0 on both legs.
    out->m_dFee = in->m_dFee = 9.0;
    COtcConfirmHelper::translateOtcConvertDeal(out, in, convert);

    // One confirm gives two deals, with confirm type 13 for the outgoing leg and 14 for the
    // incoming one. The order of the first two arguments decides which is which.
    EXPECT_EQ(out->m_nConfirmType, 13);
    EXPECT_EQ(in->m_nConfirmType, 14);
    EXPECT_EQ(out->m_strInstrumentID, "000001");
    EXPECT_EQ(in->m_strInstrumentID, "000002");
    EXPECT_DOUBLE_EQ(out->m_dShare, 100.0);
    // Each leg's amount is its share times its own unit value: 100 * 1.5 = 150 going out and 75 *
    // 2.0 = 150 coming in.
    EXPECT_DOUBLE_EQ(out->m_dAmount, 150.0);
    EXPECT_DOUBLE_EQ(in->m_dShare, 75.0);
    EXPECT_DOUBLE_EQ(in->m_dAmount, 150.0);
    EXPECT_EQ(out->m_nBusinessType, 203);
    EXPECT_EQ(in->m_nBusinessType, 204);
    for (const auto& leg : {out, in}) {
        EXPECT_EQ(leg->m_nCommandId, 8);
        EXPECT_EQ(leg->m_accountInfo, convert->m_accountInfo);
        EXPECT_EQ(leg->m_nStatus, 1);
        EXPECT_DOUBLE_EQ(leg->m_dFee, 0.0);
    }

    boost::shared_ptr<CTransferOfCustodyDealDetail> transfer(new CTransferOfCustodyDealDetail());
    transfer->m_nCommandId = 9;
    transfer->m_accountInfo = account("T1");
    transfer->m_strOutExchangeID = "OF";
    transfer->m_strOutInstrumentID = "110001";
    transfer->m_strInExchangeID = "SZ";
    transfer->m_strInInstrumentID = "160001";
    transfer->m_dVolume = 200.0;
    transfer->m_dOutPrice = 1.25;
    transfer->m_dInPrice = 1.3;
    transfer->m_dFee = 4.0;
    // New deals are needed here, since values left over from the conversion could hide a field
    // that the transfer fails to set.
    out.reset(new COTCDealDetail());
    in.reset(new COTCDealDetail());
    out->m_nStatus = in->m_nStatus = 5;
    COtcConfirmHelper::translateTransferDeal(out, in, transfer);

    EXPECT_EQ(out->m_nConfirmType, 13);
    EXPECT_EQ(in->m_nConfirmType, 14);
    EXPECT_EQ(out->m_strExchangeID, "OF");
    EXPECT_EQ(in->m_strExchangeID, "SZ");
    EXPECT_EQ(in->m_strInstrumentID, "160001");
    EXPECT_DOUBLE_EQ(out->m_dShare, 200.0);
    EXPECT_DOUBLE_EQ(in->m_dShare, 200.0);
    // Both legs move the same 200 shares but at their own prices, 200 * 1.25 = 250 and 200 * 1.3 =
    // 260, so the amounts may differ.
    EXPECT_DOUBLE_EQ(out->m_dAmount, 250.0);
    EXPECT_DOUBLE_EQ(in->m_dAmount, 260.0);
    // The fee is booked on the outgoing leg alone; on both legs it would count twice in a sum.
    EXPECT_DOUBLE_EQ(out->m_dFee, 4.0);
    EXPECT_DOUBLE_EQ(in->m_dFee, 0.0);
    // A transfer gives both legs status 0, whereas a conversion gives them 1.
    EXPECT_EQ(out->m_nStatus, 0);
    EXPECT_EQ(in->m_nStatus, 0);
    EXPECT_EQ(in->m_nCommandId, 9);
}

TEST(OtcConfirmHelperTest, DealContractGivesADealAndABillPosition)
{
    // The flag decides about the contract text: with 0 it goes into the position, with 1 the
    // position's text stays empty. The other expectations are the same for both values.
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        boost::shared_ptr<COTCDealContractConfirm> confirm(new COTCDealContractConfirm());
        confirm->m_nCommandId = 12;
        confirm->m_accountInfo = account("D1");
        confirm->m_strTradeId = "K1";
        confirm->m_dAmount = 8000.0;
        confirm->m_dRate = 0.03;
        confirm->m_nFlag = flag;
        confirm->m_strContractText = "contract";
        confirm->m_strBeginDate = "20240101";
        confirm->m_strEndDate = "20241231";
        boost::shared_ptr<COTCDealDetail> deal(new COTCDealDetail());
        boost::shared_ptr<COTCBillPositionDetail> position(new COTCBillPositionDetail());
        // An income is put in first to show that the translation resets it to 0 and does not keep
        // an older figure.
        position->m_dIncome = 77.0;
        COtcConfirmHelper::translateOtcStruct(deal, position, confirm, static_cast<EOTCFundConfirmType>(33));

        EXPECT_EQ(deal->m_nConfirmType, 33);
        EXPECT_DOUBLE_EQ(deal->m_dAmount, 8000.0);
        EXPECT_DOUBLE_EQ(deal->m_dShare, 8000.0);
        EXPECT_DOUBLE_EQ(deal->m_dPercentage, 3.0);
        EXPECT_EQ(deal->m_nBusinessType, -1);
        EXPECT_EQ(deal->m_nKind, 3);
        EXPECT_EQ(deal->m_nStatus, 0);

        EXPECT_EQ(position->m_accountInfo, confirm->m_accountInfo);
        EXPECT_EQ(position->m_nCommandId, 12);
        EXPECT_EQ(position->m_nConfirmType, 33);
        EXPECT_DOUBLE_EQ(position->m_dAmount, 8000.0);
        EXPECT_DOUBLE_EQ(position->m_dRate, 0.03);
        EXPECT_DOUBLE_EQ(position->m_dIncome, 0.0);
        EXPECT_EQ(position->m_strBeginDate, "20240101");
        EXPECT_EQ(position->m_strEndDate, "20241231");
        EXPECT_EQ(position->m_strContractText, flag == 0 ? "contract" : "");
        // The time comes from the clock, so its shape is checked instead of its value: a
        // four-digit year and two digits for each other part, with zeros in front. The message
        // shows the real text if the shape is wrong.
        EXPECT_EQ(digitsMasked(position->m_strUpdateTime), "dddd年dd月dd日 dd:dd:dd") << position->m_strUpdateTime;
    }
}

TEST(OtcConfirmHelperTest, EmptyPointersChangeNothing)
{
    const boost::shared_ptr<COTCFundEstablishConfirm> establish = establishConfirm(0, 0, 0);
    boost::shared_ptr<COTCDealDetail> deal(new COTCDealDetail());
    boost::shared_ptr<COTCDealDetail> noDeal;
    COtcConfirmHelper::translateOtcDeal(noDeal, establish, static_cast<EOTCFundConfirmType>(0));
    COtcConfirmHelper::translateOtcDeal(deal, boost::shared_ptr<COTCFundEstablishConfirm>(),
                                        static_cast<EOTCFundConfirmType>(0));
    COtcConfirmHelper::translateOtcDeal(deal, boost::shared_ptr<COTCDrawBillConfirm>(),
                                        static_cast<EOTCFundConfirmType>(31));
    // Here just one of the two legs is missing. The other must stay unfilled too, so that half a
    // conversion is never booked; the transfer below is checked with the legs the other way round.
    COtcConfirmHelper::translateOtcConvertDeal(deal, noDeal, boost::shared_ptr<COTCConvertConfirm>(new COTCConvertConfirm()));
    COtcConfirmHelper::translateTransferDeal(noDeal, deal,
                                             boost::shared_ptr<CTransferOfCustodyDealDetail>(new CTransferOfCustodyDealDetail()));
    boost::shared_ptr<COTCBillPositionDetail> noPosition;
    boost::shared_ptr<COTCDealContractConfirm> contract(new COTCDealContractConfirm());
    // An amount is set so that a deal filled before the missing position is noticed would differ
    // from an empty one.
    contract->m_dAmount = 3.0;
    COtcConfirmHelper::translateOtcStruct(deal, noPosition, contract, static_cast<EOTCFundConfirmType>(33));
    EXPECT_FALSE(noDeal);
    EXPECT_FALSE(noPosition);
    // One comparison with a new deal covers all the calls above that were given this deal, since
    // none of them may have changed it.
    EXPECT_TRUE(deal->isEqual(COTCDealDetail()));
}

// ---- OTC orders ----------------------------------------------------------------------------------------------

TEST(OtcOrderInfoHelperTest, FinalStatuses)
{
    // The final statuses are 3 to 6. The loop goes on to 8 because the higher codes are not final,
    // so a test for "3 or more" would be wrong.
    for (int v = 0; v <= 8; ++v) {
        EXPECT_EQ(COtcOrderInfoHelper::isEnd(static_cast<EOTCOrderStatus>(v)), v >= 3 && v <= 6) << v;
    }
}

// Interest is principal * rate * days / 365. The numbers make one day worth 10000 * 0.0365 / 365 =
// 1, so the result equals the number of days: 1 to 11 January gives 10, with one end day not
// counted. The last case spans the leap day, so it has 366 days, still divided by 365. Swapped
// dates give 0, not a negative amount.
TEST(OtcOrderInfoHelperTest, SimpleInterest)
{
    struct Case {
        const char* begin;
        const char* end;
        double interest;
    } cases[] = {
        {"20240101", "20240111", 10.0},
        {"2024-01-01", "2024-01-11", 10.0},
        {"20240111", "20240101", 0.0},  // swapped
        {"20240101", "20240101", 0.0},
        {"", "20240111", 0.0},
        {"20240101", "", 0.0},
        {"someday", "20240111", 0.0},  // unreadable
        {"20231231", "20241231", 10000 * 0.0365 * 366 / 365},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(COtcOrderInfoHelper::calcInterest(10000, 0.0365, c.begin, c.end), c.interest, 1e-9)
            << c.begin << " " << c.end;
    }
}

TEST(OtcOrderInfoHelperTest, FakeCommandOfAnOrder)
{
    EXPECT_FALSE(COtcOrderInfoHelper::createFakeCmd(boost::shared_ptr<COtcOrderInfo>()));

    boost::shared_ptr<COtcOrderInfo> order(new COtcOrderInfo());
    order->m_accountInfo = account("O1");
    order->m_nCommandId = 301;
    order->m_nGroupId = 17;
    // The fraction shows where the number is cut: the leg's whole-number volume becomes 1234,
    // while the packed parameters keep 1234.9. Code that needs the exact figure has to read the
    // parameters.
    order->m_dNum = 1234.9;
    order->m_dOccurBalance = 5000.0;
    order->m_strExchangeID = "OF";
    order->m_strInstrumentID = "000001";
    order->m_dPrice = 1.02;
    order->m_strOrderDate = "20240508";
    order->m_strRemark = "remark";
    const boost::shared_ptr<COrderCommand> cmd = COtcOrderInfoHelper::createFakeCmd(order);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->m_nTraderType, 512);
    EXPECT_EQ(cmd->m_nCommandId, 301);
    EXPECT_EQ(cmd->m_nGroupId, 17);

    // This has to be an ASSERT, because the next line reads the first element.
    ASSERT_EQ(cmd->m_vecOrderParams.size(), 1u);
    const CCodeOrderParam& leg = cmd->m_vecOrderParams[0];
    EXPECT_EQ(leg.m_accountInfo, order->m_accountInfo);
    EXPECT_EQ(leg.m_instrument.m_strExchangeID, "OF");
    EXPECT_EQ(leg.m_instrument.m_strInstrumentID, "000001");
    EXPECT_EQ(leg.m_nVolume, 1234);
    EXPECT_DOUBLE_EQ(leg.m_dAmount, 5000.0);
    // The flag is the character '1', whose code is 49 in ASCII, not the number 1.
    EXPECT_EQ(leg.m_nOtcFlag, '1');
    EXPECT_DOUBLE_EQ(leg.m_dPrice, 1.02);
    EXPECT_EQ(leg.m_strOtcDate, "20240508");
    EXPECT_EQ(leg.m_strOtcText, "remark");

    // The command carries the order's OTC parameters, readable like any packed ones.
    const boost::shared_ptr<COTCOrderParam> param = COtcParamHelper::getOtcParam(cmd);
    ASSERT_TRUE(param);
    EXPECT_EQ(param->m_strExchangeID, "OF");
    EXPECT_EQ(param->m_strInstrumentID, "000001");
    EXPECT_DOUBLE_EQ(param->m_dNum, 1234.9);
    EXPECT_DOUBLE_EQ(param->m_dOccurBalance, 5000.0);
    EXPECT_EQ(param->m_strDate, "20240508");
    ASSERT_TRUE(param->m_accountInfo);
    // The leg shares the order's account pointer, but the packed parameters were read back from
    // the command and hold an account object of their own, so the keys are compared instead.
    EXPECT_EQ(param->m_accountInfo->getKey(), order->m_accountInfo->getKey());
    EXPECT_TRUE(COtcParamHelper::isOtcProcess(cmd));
}

// Converting a double to int64_t drops the fraction towards zero, so -3.5 gives -3. For a value
// out of range, or for NaN, the conversion is undefined in C++, so these have to be caught first:
// too large gives the maximum, too small the minimum, and NaN gives 0. The literal
// 9223372036854775807.0 rounds up to 2^63, one above the maximum, so a limit check with "greater
// than" would miss it.
TEST(OtcOrderInfoHelperTest, FakeCommandVolumeStaysInRange)
{
    struct Case {
        double num;
        int64_t volume;
    } cases[] = {
        {12.7, 12},
        {-3.5, -3},
        {1e30, std::numeric_limits<int64_t>::max()},
        {9223372036854775807.0, std::numeric_limits<int64_t>::max()},
        {-1e30, std::numeric_limits<int64_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<COtcOrderInfo> order(new COtcOrderInfo());
        order->m_dNum = c.num;
        const boost::shared_ptr<COrderCommand> cmd = COtcOrderInfoHelper::createFakeCmd(order);
        ASSERT_EQ(cmd->m_vecOrderParams.size(), 1u);
        EXPECT_EQ(cmd->m_vecOrderParams[0].m_nVolume, c.volume) << c.num;
    }
}

// ---- Log texts -----------------------------------------------------------------------------------------------

TEST(OtcLogTextTest, Formats)
{
    // A missing record gives an empty text, so a caller may log it without checking the pointer
    // first.
    EXPECT_EQ(COtcOrderInfoHelper::getLogString(boost::shared_ptr<COtcOrderInfo>()), "");
    EXPECT_EQ(COtcAccountDetailHelper::getLogString(boost::shared_ptr<CAccountDetail>()), "");
    EXPECT_EQ(COtcPositionHelper::getLogString(boost::shared_ptr<COTCPositionDetail>()), "");
    EXPECT_EQ(COtcDealHelper::getLogString(boost::shared_ptr<COTCDealDetail>()), "");

    boost::shared_ptr<COtcOrderInfo> order(new COtcOrderInfo());
    order->m_nCommandId = 3;
    order->m_accountInfo = account("A9");
    order->m_nStatus = 4;
    order->m_dNum = 10.5;
    order->m_dOccurBalance = 200;
    order->m_nBusinessType = 201;
    order->m_nConfirmType = 1;
    // The texts are compared character by character, uneven labels and punctuation included, so a
    // change of wording or spacing in a helper has to be made here too. Whole doubles print
    // without decimals, as 200 does.
    EXPECT_EQ(COtcOrderInfoHelper::getLogString(order),
              "[cmd|3] account A9 status 4 m_dNum 10.5 m_dOccurBalance 200 bnstype 201 type 1");

    boost::shared_ptr<CAccountDetail> detail(new CAccountDetail());
    detail->m_accountInfo = account("A9");
    detail->m_dBalance = 1;
    detail->m_dAvailable = 2;
    detail->m_dAssureAsset = 3;
    detail->m_dEntrustAsset = 4;
    detail->m_dInstrumentValue = 5;
    detail->m_dFund = 6;
    detail->m_dFrozenCash = 7;
    detail->m_dBuyWaitMoney = 8;
    detail->m_dPositionProfit = 9;
    detail->m_dInterestRate = 0.5;
    EXPECT_EQ(COtcAccountDetailHelper::getLogString(detail),
              "account A9 m_dBalance 1, m_dAvailable: 2, m_dAssureAsset: 3, m_dEntrustAsset: 4, instrumentV: 5, "
              "fund 6, frozen: 7, buywait: 8, profit: 9, interestRate: 0.5");

    boost::shared_ptr<COTCPositionDetail> position(new COTCPositionDetail());
    position->m_accountInfo = account("A9");
    position->m_strExchangeID = "OF";
    position->m_strInstrumentID = "000001";
    position->m_dShare = 10;
    position->m_dCanUseShare = 8;
    position->m_dMarketValue = 12.5;
    position->m_dCost = 11;
    position->m_dProfit = 1.5;
    // The exchange and the instrument are joined without a separator, "OF" and "000001" to
    // "OF000001".
    EXPECT_EQ(COtcPositionHelper::getLogString(position),
              "account A9 OF000001 share: 10, CanUse: 8, MarketValue: 12.5, Cost: 11, profit: 1.5");

    boost::shared_ptr<COTCDealDetail> deal(new COTCDealDetail());
    deal->m_nCommandId = 3;
    deal->m_strTradeId = "T1";
    deal->m_strExchangeID = "OF";
    deal->m_strInstrumentID = "000001";
    deal->m_nStatus = 1;
    deal->m_dAmount = 100;
    deal->m_dShare = 99;
    deal->m_dRefund = 0;
    deal->m_nBusinessType = 200;
    deal->m_nConfirmType = 0;
    deal->m_dFee = 1;
    // The deal is otherwise filled in, so the missing account alone empties the text. Setting the
    // account on the same object then gives the full line.
    EXPECT_EQ(COtcDealHelper::getLogString(deal), "");  // no account
    deal->m_accountInfo = account("A9");
    EXPECT_EQ(COtcDealHelper::getLogString(deal),
              "[cmd|3] account A9 tradeId T1 OF000001 status 1 amt 100 share 99 refund 0 bnstype 200 type 0 fee 1");
}

}  // namespace
}  // namespace qnservice
