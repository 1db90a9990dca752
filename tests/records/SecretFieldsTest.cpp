// Login texts are credentials: log texts show a mask in their place at every depth, stored documents leave them
// out, and the ordinary BSON form keeps them for the login exchange.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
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

// ---- Records packed into free-form documents ------------------------------------------------------------------

bool isSecretField(const IFieldAccessor& field)
{
    return (field.des().m_nFlags & FIELD_FLAG_SECRET) != 0;
}

// Every registered class with a secret field of its own.
std::vector<const CRecordTable*> secretClasses()
{
    std::vector<const CRecordTable*> out;
    for (int classId : TypeManager::instance()->getClassIds()) {
        const CRecordTable* table = TypeManager::instance()->getTable(classId);
        for (const auto& field : table->fields()) {
            if (isSecretField(*field)) {
                out.push_back(table);
                break;
            }
        }
    }
    return out;
}

// Every free-form document field of the registered classes, as (class, field name).
std::vector<std::pair<const CRecordTable*, std::string>> freeFormFields()
{
    std::vector<std::pair<const CRecordTable*, std::string>> out;
    for (int classId : TypeManager::instance()->getClassIds()) {
        const CRecordTable* table = TypeManager::instance()->getTable(classId);
        for (const auto& field : table->fields()) {
            if (field->des().m_eType == FIELD_TYPE_OBJECT) out.emplace_back(table, field->des().m_strName);
        }
    }
    return out;
}

// The document a record of the class writes with its secret fields (texts and lists of texts) set, or, with
// `secrets` false, without them; its other text fields hold a value of their own either way.
bson::BSONObj secretRecordDocument(const CRecordTable& table, bool secrets)
{
    bson::BSONObjBuilder b;
    b.append("_typeId", table.classId());
    for (const auto& field : table.fields()) {
        const CFieldDes& des = field->des();
        if (!isSecretField(*field)) {
            if (des.m_eType == FIELD_TYPE_STRING) b.append(des.m_strName, "kept-" + des.m_strName);
        } else if (secrets && des.m_eType == FIELD_TYPE_STRING) {
            b.append(des.m_strName, kPassword);
        } else if (secrets) {
            bson::BSONArrayBuilder list(b.subarrayStart(des.m_strName));
            list.append(kPassword).append(kToken);
            list.done();
        }
    }
    return b.obj();
}

const int kPackedDepth = 40;

// The record at the top of a free-form document, inside an array, and 40 levels down; beside it a plain
// document whose field name only looks like a secret one, and a number.
bson::BSONObj freeFormHolding(const bson::BSONObj& record)
{
    bson::BSONObj deep = record;
    for (int i = 0; i < kPackedDepth; ++i) deep = BSON("n" << deep);
    return BSON("top" << record << "list" << BSON_ARRAY(1 << record) << "deep" << deep << "plain"
                      << BSON("loginText" << "shown-text") << "x" << 1);
}

// The three places freeFormHolding puts the record.
std::vector<bson::BSONObj> packedRecords(const bson::BSONObj& freeForm)
{
    bson::BSONObj deep = freeForm["deep"].embeddedObject();
    for (int i = 0; i < kPackedDepth; ++i) deep = deep["n"].embeddedObject();
    return {freeForm["top"].embeddedObject(), freeForm["list"].embeddedObject()["1"].embeddedObject(), deep};
}

TEST(SecretFields, EveryClassWithSecretsIsCovered)
{
    std::vector<std::string> names;
    for (const CRecordTable* table : secretClasses()) names.push_back(table->className());
    for (const char* name : {"CAccountInfo", "LoginReq", "CIdentifyingCode"}) {
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << name;
    }
    EXPECT_FALSE(freeFormFields().empty());
}

// A record packed whole into a free-form document keeps its secrets there, and the document reaches stored
// documents and log texts through the record that holds it.
TEST(SecretFields, RecordsPackedIntoFreeFormDocumentsKeepThemOutOfStoredDocumentsAndLogTexts)
{
    for (const auto& holder : freeFormFields()) {
        for (const CRecordTable* secretClass : secretClasses()) {
            SCOPED_TRACE(holder.first->className() + "." + holder.second + " holding " + secretClass->className());
            const bson::BSONObj freeForm = freeFormHolding(secretRecordDocument(*secretClass, true));
            const boost::shared_ptr<IData> record = TypeManager::instance()->create(holder.first->classId());
            ASSERT_TRUE(record->bsonValueFromObj(BSON(holder.second << freeForm), false));
            EXPECT_TRUE(holdsSecret(record->toBson().jsonString())) << "the ordinary form is left whole";

            bson::BSONObjBuilder builder;
            record->appendStoredElements(builder);
            for (const bson::BSONObj& stored : {record->toStoredBson(), builder.obj()}) {
                EXPECT_FALSE(holdsSecret(stored.jsonString())) << stored.jsonString();
                const boost::shared_ptr<IData> reread = TypeManager::instance()->parse(stored);
                ASSERT_TRUE(reread) << "a stored document reads back";
                const bson::BSONObj storedForm = stored[holder.second].embeddedObject();
                EXPECT_EQ(1, storedForm["x"].numberInt());
                EXPECT_EQ("shown-text", storedForm["plain"]["loginText"].str()) << "only records have secrets";
                const boost::shared_ptr<IData> expected =
                    TypeManager::instance()->parse(secretRecordDocument(*secretClass, false));
                ASSERT_TRUE(expected);
                for (const bson::BSONObj& packed : packedRecords(storedForm)) {
                    const boost::shared_ptr<IData> back = TypeManager::instance()->parse(packed);
                    ASSERT_TRUE(back) << packed.jsonString();
                    EXPECT_TRUE(back->isEqual(*expected)) << "the rest of the packed record is stored as it was";
                }
            }

            std::ostringstream streamed;
            streamed << *record;
            for (const std::string& text : {record->toString(), streamed.str()}) {
                EXPECT_FALSE(holdsSecret(text)) << text;
                EXPECT_NE(std::string::npos, text.find(kSecretMask)) << text;
                EXPECT_NE(std::string::npos, text.find("shown-text")) << text;
            }
        }
    }
}

TEST(SecretFields, FreeFormDocumentsWithoutSecretsAreStoredByteForByte)
{
    // A record document whose secret fields are unset, a number "_typeId" of no class, and no "_typeId".
    const CRecordTable& account = CAccountInfo::recordTable();
    const bson::BSONObj freeForm =
        BSON("a" << freeFormHolding(secretRecordDocument(account, false)) << "b"
                 << BSON("_typeId" << 987654321 << "loginText" << "not a record") << "c"
                 << BSON("loginText" << "plain"));
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_params = freeForm;
    command->m_hedgeParams = BSON("_typeId" << "text" << "loginText" << "x");
    const bson::BSONObj stored = command->toStoredBson();
    EXPECT_TRUE(stored["cmdParams"].embeddedObject().binaryEqual(freeForm));
    EXPECT_TRUE(stored["hedgeParams"].embeddedObject().binaryEqual(command->m_hedgeParams));
}

// The document nested `levels` deep under fields "n" with `inner` at the bottom, written straight into its
// bytes (building it level by level would copy it once per level).
bson::BSONObj nested(const bson::BSONObj& inner, int levels)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(inner.objsize()) + 8u * static_cast<std::size_t>(levels));
    for (int level = levels; level > 0; --level) {
        const int32_t size = inner.objsize() + 8 * level;
        bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
        bytes.append("\x03n", 3);  // type, field name and its NUL
    }
    bytes.append(inner.objdata(), static_cast<std::size_t>(inner.objsize()));
    bytes.append(static_cast<std::size_t>(levels), '\0');
    return bson::BSONObj(bytes.data()).getOwned();
}

TEST(SecretFields, ADeeplyNestedFreeFormDocumentIsStoredWithoutItsSecrets)
{
    // Put there in code, far past the depth the document readers accept: the stored form walks it without
    // recursion.
    const bson::BSONObj deep = nested(BSON("account" << loggedInAccount()->toBson()), 100000);
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_params = deep;
    const bson::BSONObj stored = command->toStoredBson();
    const std::string bytes(stored.objdata(), stored.objsize());
    EXPECT_EQ(std::string::npos, bytes.find(kPassword));
    EXPECT_EQ(std::string::npos, bytes.find(kToken));
    EXPECT_NE(std::string::npos, bytes.find("8001"));
    EXPECT_EQ(deep.objsize() - static_cast<int>(loggedInAccount()->toBson().objsize() -
                                                loggedInAccount()->toStoredBson().objsize()),
              stored["cmdParams"].embeddedObject().objsize());
}

}  // namespace
}  // namespace qnservice
