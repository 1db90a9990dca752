// Login texts are credentials: log texts show a mask in their place at every depth, stored documents leave them
// out, and the ordinary BSON form keeps them for the login exchange.

#include <sstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "tessor/RecordTable.h"
#include "tessor/TypeManager.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

const char* const kPassword = "pw-4711-secret";
const char* const kToken = "otp-0815-secret";

boost::shared_ptr<CAccountInfo> loggedInAccount()
{
    const boost::shared_ptr<CAccountInfo> a = boost::make_shared<CAccountInfo>();
    a->m_nBrokerType = 2;
    a->m_strBrokerID = "B";
    a->m_strAccountID = "8001";
    a->m_vecLoginTexts = {kPassword, kToken};
    a->m_strLoginText = kPassword;
    return a;
}

bool holdsSecret(const std::string& text)
{
    return text.find(kPassword) != std::string::npos || text.find(kToken) != std::string::npos;
}

// The records that carry the login texts themselves or embed an account that does.
std::vector<boost::shared_ptr<IData>> carriers()
{
    const boost::shared_ptr<CAccountInfo> account = loggedInAccount();
    const boost::shared_ptr<LoginReq> login = boost::make_shared<LoginReq>();
    login->m_accountInfo = account;
    login->m_vecLoginTexts = account->m_vecLoginTexts;
    login->m_strLoginText = account->m_strLoginText;
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = account;
    deal->m_strDealID = "D1";
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = account;
    return {account, login, deal, order};
}

TEST(SecretFields, TheLoginTextsAreMarkedInTheFieldTables)
{
    for (const CRecordTable* table : {&CAccountInfo::recordTable(), &LoginReq::recordTable()}) {
        SCOPED_TRACE(table->className());
        for (const char* name : {"loginTexts", "loginText"}) {
            ASSERT_TRUE(table->byName(name));
            EXPECT_TRUE(table->byName(name)->des().m_nFlags & FIELD_FLAG_SECRET) << name;
        }
        EXPECT_FALSE(table->byName("accountID") && (table->byName("accountID")->des().m_nFlags & FIELD_FLAG_SECRET));
    }
}

TEST(SecretFields, LogTextsShowTheMaskAtEveryDepth)
{
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    for (const auto& record : carriers()) {
        SCOPED_TRACE(record->getRecordTable().className());
        std::ostringstream streamed;
        streamed << *record;
        std::ostringstream logStream;
        record->toLogStream(logStream);
        for (const std::string& text : {record->toString(), streamed.str(), logStream.str()}) {
            EXPECT_FALSE(holdsSecret(text)) << text;
            EXPECT_NE(std::string::npos, text.find(std::string("loginText=") + kSecretMask)) << text;
            EXPECT_NE(std::string::npos, text.find("accountID=8001")) << "other fields are written as before";
        }
        QN_LOG_STREAM(QN_LOG_INFO, "record " << *record);
    }
    ASSERT_FALSE(capture.messages().empty());
    for (const std::string& line : capture.messages()) EXPECT_FALSE(holdsSecret(line)) << line;
}

TEST(SecretFields, StoredDocumentsLeaveThemOutAndTheBsonFormKeepsThem)
{
    for (const auto& record : carriers()) {
        SCOPED_TRACE(record->getRecordTable().className());
        const bson::BSONObj full = record->toBson();
        EXPECT_TRUE(holdsSecret(full.jsonString())) << "the login exchange needs them";
        const boost::shared_ptr<IData> parsed = TypeManager::instance()->parse(full);
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(parsed->isEqual(*record));

        const bson::BSONObj stored = record->toStoredBson();
        bson::BSONObjBuilder builder;
        record->appendStoredElements(builder);
        for (const bson::BSONObj& document : {stored, builder.obj()}) {
            const std::string json = document.jsonString();
            EXPECT_FALSE(holdsSecret(json)) << json;
            EXPECT_EQ(std::string::npos, json.find("loginText")) << json;
            EXPECT_NE(std::string::npos, json.find("8001")) << "the rest is stored";
            const boost::shared_ptr<IData> reread = TypeManager::instance()->parse(document);
            ASSERT_TRUE(reread) << "a stored document reads back";
        }
    }
    // The switch ends with the stored document: the next ordinary one is whole again.
    EXPECT_TRUE(holdsSecret(loggedInAccount()->toBson().jsonString()));
}

}  // namespace
}  // namespace qnservice
