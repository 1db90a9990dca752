// Records with login texts packed into the parameter documents of a command by the packers: the command keeps
// them in memory, but its log texts and what the record stores write to the database file hold none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/CapturingAppender.h"
#include "../support/PersistFileTest.h"
#include "command/OtherParamFields.h"
#include "helper/BsonFieldHelpers.h"
#include "helper/DataHelper.h"
#include "helper/PersistCollections.h"
#include "record/OtcParamHelper.h"
#include "records/Records.h"
#include "tessor/KeySplitter.h"
#include "tessor/TypeManager.h"
#include "utils/QNLog.h"

namespace {

using namespace qnservice;
using qnservice::test::CLogCapture;

const char* const kPassword = "pw-4711-secret";
const char* const kToken = "otp-0815-secret";
const char* const kCode = "code-2718-secret";

bool holdsSecret(const std::string& text)
{
    for (const char* secret : {kPassword, kToken, kCode}) {
        if (text.find(secret) != std::string::npos) {
            return true;
        }
    }
    return false;
}

boost::shared_ptr<CAccountInfo> loggedInAccount(const std::string& id)
{
    const auto account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = 2;
    account->m_strBrokerID = "B";
    account->m_strAccountID = id;
    account->m_vecLoginTexts = {kPassword, kToken};
    account->m_strLoginText = kPassword;
    return account;
}

// One packer: packs a record that carries secrets into the command and answers that record; `unpack` reads
// the packed record back out of a command.
struct CPackCase {
    const char* packer;
    std::function<boost::shared_ptr<IData>(boost::shared_ptr<COrderCommand>&)> pack;
    std::function<boost::shared_ptr<IData>(const boost::shared_ptr<COrderCommand>&)> unpack;
};

boost::shared_ptr<IData> legSlot(const boost::shared_ptr<COrderCommand>& command, EKpExtraOrderParamType type)
{
    if (!command || command->m_vecOrderParams.empty()) {
        return boost::shared_ptr<IData>();
    }
    const bson::BSONElement slot = command->m_vecOrderParams.front().m_extraParams[extraParamKey(type)];
    return slot.type() == bson::kObject ? TypeManager::instance()->parse(slot.embeddedObject())
                                        : boost::shared_ptr<IData>();
}

std::vector<CPackCase> packCases()
{
    return {
        {"packOtcParam",
         [](boost::shared_ptr<COrderCommand>& command) {
             const auto param = boost::make_shared<COTCOrderParam>();
             param->m_accountInfo = loggedInAccount("8001");
             param->m_secondAccountInfo = loggedInAccount("8002");
             param->m_nBusinessType = 200;
             param->m_strInstrumentID = "000001";
             param->m_dNum = 100.5;
             COtcParamHelper::packOtcParam(command, param);
             return boost::shared_ptr<IData>(param);
         },
         [](const boost::shared_ptr<COrderCommand>& command) {
             return boost::shared_ptr<IData>(COtcParamHelper::getOtcParam(command));
         }},
        {"packTransferParam",
         [](boost::shared_ptr<COrderCommand>& command) {
             const auto param = boost::make_shared<CTransferOfCustodyParam>();
             param->m_nBusinessType = 1082;
             param->m_outAccountInfo = loggedInAccount("8001");
             param->m_inAccountInfo = loggedInAccount("8002");
             param->m_strOutInstrumentID = "000001";
             param->m_dVolume = 8.0;
             COtcParamHelper::packTransferParam(command, param);
             return boost::shared_ptr<IData>(param);
         },
         [](const boost::shared_ptr<COrderCommand>& command) {
             return boost::shared_ptr<IData>(COtcParamHelper::getTransferParam(command));
         }},
        {"fillExtraParam (login request)",
         [](boost::shared_ptr<COrderCommand>& command) {
             const auto request = boost::make_shared<LoginReq>();
             request->m_accountInfo = loggedInAccount("8001");
             request->m_vecLoginTexts = {kPassword, kToken};
             request->m_strLoginText = kPassword;
             CCodeOrderParam leg;
             leg.m_instrument.m_strInstrumentID = "000001";
             EXPECT_TRUE(DataHelper::fillExtraParam(leg.m_extraParams, KP_EXTRA_ORDER_PARAM_COMB_STRATEGY, request));
             command->m_vecOrderParams.push_back(leg);
             return boost::shared_ptr<IData>(request);
         },
         [](const boost::shared_ptr<COrderCommand>& command) {
             return legSlot(command, KP_EXTRA_ORDER_PARAM_COMB_STRATEGY);
         }},
        {"fillExtraParam (identifying code)",
         [](boost::shared_ptr<COrderCommand>& command) {
             const auto code = boost::make_shared<CIdentifyingCode>();
             code->m_strCodeId = "challenge-1";
             code->m_strCode = kCode;
             const auto login = boost::make_shared<CDralLoginParam>();
             login->m_strUserName = "000001-user";
             login->m_identifyingCode = code;
             CCodeOrderParam leg;
             EXPECT_TRUE(DataHelper::fillExtraParam(leg.m_extraParams, KP_EXTRA_ORDER_PARAM_COMB_EXERCISE, login));
             command->m_vecOrderParams.push_back(leg);
             return boost::shared_ptr<IData>(login);
         },
         [](const boost::shared_ptr<COrderCommand>& command) {
             return legSlot(command, KP_EXTRA_ORDER_PARAM_COMB_EXERCISE);
         }},
        {"fillOtherParam (an account)",
         [](boost::shared_ptr<COrderCommand>& command) {
             const boost::shared_ptr<CAccountInfo> account = loggedInAccount("000001");
             EXPECT_TRUE(fillOtherParam(command->m_params, "account", *account));
             return boost::shared_ptr<IData>(account);
         },
         [](const boost::shared_ptr<COrderCommand>& command) {
             const bson::BSONElement packed = command->m_params["account"];
             return packed.type() == bson::kObject ? TypeManager::instance()->parse(packed.embeddedObject())
                                                   : boost::shared_ptr<IData>();
         }},
    };
}

class PackedSecretsTest : public test::CPersistFileTest {};

TEST_F(PackedSecretsTest, PackedSecretsReachNoLogTextAndNoStoredByte)
{
    for (const CPackCase& c : packCases()) {
        SCOPED_TRACE(c.packer);
        boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
        command->m_nCommandId = 4711;
        command->m_nTraderType = 512;
        const boost::shared_ptr<IData> packed = c.pack(command);
        // What the record would store of itself: everything but its secrets.
        const boost::shared_ptr<IData> expected = TypeManager::instance()->parse(packed->toStoredBson());
        ASSERT_TRUE(expected);
        const boost::shared_ptr<IData> inMemory = c.unpack(command);
        ASSERT_TRUE(inMemory);
        EXPECT_TRUE(inMemory->isEqual(*packed)) << "the command itself keeps the packed record whole";

        {
            CLogCapture capture(g_QNStdLogger);
            QN_LOG_STREAM(QN_LOG_INFO, "command " << *command);
            QN_LOG_FMT(QN_LOG_INFO, "command {}", command->toString());
            const std::vector<std::string> lines = capture.messages();
            ASSERT_EQ(2u, lines.size());
            for (const std::string& line : lines) {
                EXPECT_FALSE(holdsSecret(line)) << line;
                EXPECT_NE(std::string::npos, line.find(kSecretMask)) << line;
                EXPECT_NE(std::string::npos, line.find("000001")) << "the rest is logged";
            }
        }

        ASSERT_TRUE(DataHelper::asyncWriteRedisList(1, "packed-list", {command}));
        ASSERT_TRUE(DataHelper::asyncWriteVector("20240102", "packed-chunks", {command}));
        restart();
        const std::string bytes = fileBytes();
        EXPECT_NE(std::string::npos, bytes.find("000001")) << "the command was stored";
        EXPECT_FALSE(holdsSecret(bytes));

        std::vector<boost::shared_ptr<IData>> listed;
        ASSERT_TRUE(DataHelper::readRedisList("packed-list", listed));
        ASSERT_EQ(1u, listed.size());
        const bson::BSONObj chunk = persistence()->readData(kTradeDataCollection, "packed-chunks0");
        ASSERT_EQ(bson::kArray, static_cast<int>(chunk["details"].type()));
        const boost::shared_ptr<IData> chunked =
            TypeManager::instance()->parse(chunk["details"].embeddedObject()["0"].embeddedObject());
        for (const boost::shared_ptr<IData>& stored : {listed.front(), chunked}) {
            const auto back = boost::dynamic_pointer_cast<COrderCommand>(stored);
            ASSERT_TRUE(back);
            EXPECT_EQ(4711, back->m_nCommandId);
            const boost::shared_ptr<IData> unpacked = c.unpack(back);
            ASSERT_TRUE(unpacked) << "the packed record reads back";
            EXPECT_TRUE(unpacked->isEqual(*expected)) << "all but the secrets round-trips: " << *unpacked;
        }
    }
}

}  // namespace
