// The generic record operations, on a record class made for the test.
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <limits>
#include <thread>

#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "tessor/KeySplitter.h"
#include "tessor/RecordMacros.h"
#include "tessor/TypeManager.h"
#include "utils/Hash.h"

namespace qnservice {
namespace {

enum ETestKind { TEST_KIND_A = 1, TEST_KIND_B = 7 };

class CTestLeg : public IData {
    VARNEL_RECORD(CTestLeg, 39001,
        (3900101, std::string, m_strCode, "code", {})
        (3900102, double, m_dPrice, "price", DBL_MAX))
};
VARNEL_RECORD_DEFINE(CTestLeg)

class CTestRecord : public IData {
    typedef std::map<std::string, int> CountMap;
    VARNEL_RECORD(CTestRecord, 39002,
        (3900201, int, m_nVolume, "volume", 0)
        (3900202, int64_t, m_nBig, "big", 0)
        (3900203, double, m_dAmount, "amount", DBL_MAX)
        (3900204, bool, m_bFlag, "flag", false)
        (3900205, char, m_cDirection, "direction", '0')
        (3900206, std::string, m_strName, "name", {})
        (3900207, ETestKind, m_eKind, "kind", TEST_KIND_A)
        (3900208, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3900209, std::vector<boost::shared_ptr<CTestLeg>>, m_legs, "legs", {})
        (3900210, std::vector<std::string>, m_texts, "texts", {})
        (3900211, CountMap, m_counts, "counts", {}))

public:
    std::string getKey() const override { return m_strName + KEY_SPLITTER + std::to_string(m_nVolume); }
};
VARNEL_RECORD_DEFINE(CTestRecord)

// A variant filed under its parent's store type.
class CTestVariant : public CTestRecord {
    VARNEL_RECORD_DERIVED(CTestVariant, CTestRecord, 39003, 39002, 39002,
        (3900301, double, m_dExtra, "extra", 0.0))
};
VARNEL_RECORD_DEFINE(CTestVariant)

class RecordFrameworkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TypeManager::instance()->registerType<CTestLeg>();
        TypeManager::instance()->registerType<CTestRecord>();
        TypeManager::instance()->registerType<CTestVariant>();
    }

    static boost::shared_ptr<CTestRecord> filled()
    {
        auto r = boost::shared_ptr<CTestRecord>(new CTestRecord());
        r->m_nVolume = -12;
        r->m_nBig = (int64_t(1) << 40) + 3;
        r->m_dAmount = 12.5;
        r->m_bFlag = true;
        r->m_cDirection = '1';
        r->m_strName = "IF2412";
        r->m_eKind = TEST_KIND_B;
        r->m_accountInfo.reset(new CAccountInfo());
        r->m_accountInfo->m_strAccountID = "8001";
        auto leg = boost::shared_ptr<CTestLeg>(new CTestLeg());
        leg->m_strCode = "600000";
        r->m_legs.push_back(leg);
        r->m_texts = {"a", "b"};
        r->m_counts["x"] = 3;
        return r;
    }
};

TEST_F(RecordFrameworkTest, BsonRoundTripKeepsEveryFieldAndPutsTypeIdFirst)
{
    auto r = filled();
    bson::BSONObj doc = r->toBson();
    EXPECT_STREQ(doc.firstElementFieldName(), "_typeId");
    EXPECT_EQ(doc.firstElement().numberInt(), 39002);
    auto back = TypeManager::instance()->parse(doc);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*r));
    auto typed = boost::dynamic_pointer_cast<CTestRecord>(back);
    ASSERT_TRUE(typed && typed->m_accountInfo && typed->m_legs.size() == 1);
    EXPECT_EQ(typed->m_accountInfo->m_strAccountID, "8001");
    EXPECT_EQ(typed->m_legs[0]->m_dPrice, DBL_MAX);
    EXPECT_EQ(typed->m_nBig, r->m_nBig);
}

TEST_F(RecordFrameworkTest, HashKeyIsHashOfKey)
{
    auto r = filled();
    EXPECT_EQ(r->getHashKey(0), utils::hash(r->getKey()));
    std::ostringstream os;
    r->toStream(os);
    EXPECT_EQ(os.str(), r->getKey());
}

TEST_F(RecordFrameworkTest, FieldAccessById)
{
    auto r = filled();
    EXPECT_EQ(r->getInt(3900201), -12);
    EXPECT_EQ(r->getLong(3900202), r->m_nBig);
    EXPECT_DOUBLE_EQ(r->getDouble(3900203), 12.5);
    EXPECT_TRUE(r->getBool(3900204));
    EXPECT_EQ(r->getInt(3900205), '1');
    EXPECT_EQ(r->getString(3900206), "IF2412");
    EXPECT_EQ(r->getInt(3900207), 7);
    EXPECT_EQ(r->getString(3900201), "-12");
    EXPECT_EQ(r->getInt(3900206), 0);  // texts are not parsed
    EXPECT_EQ(r->getInt(42), 0);
    EXPECT_EQ(r->getFieldDes(42), nullptr);
    ASSERT_NE(r->getFieldDes(3900203), nullptr);
    EXPECT_EQ(r->getFieldDes(3900203)->m_strName, "amount");
    EXPECT_EQ(r->getFieldDes(3900203)->m_eType, FIELD_TYPE_DOUBLE);
    EXPECT_EQ(r->getOffset(3900206),
              reinterpret_cast<const char*>(&r->m_strName) - reinterpret_cast<const char*>(static_cast<IData*>(r.get())));
    EXPECT_EQ(r->getOffset(42), -1);
}

TEST_F(RecordFrameworkTest, SettersByIdCheckTheFieldType)
{
    CTestRecord r;
    EXPECT_TRUE(r.setData(3900201, 5));
    EXPECT_TRUE(r.setData(3900203, 2.25));
    EXPECT_TRUE(r.setData(3900205, 'S'));
    EXPECT_TRUE(r.setData(3900206, "text"));
    EXPECT_FALSE(r.setData(3900201, "5"));
    EXPECT_FALSE(r.setData(3900206, 5));
    EXPECT_FALSE(r.setData(42, 5));
    EXPECT_EQ(r.m_nVolume, 5);
    EXPECT_EQ(r.m_cDirection, 'S');
    EXPECT_EQ(r.m_strName, "text");

    // The account setter shares the given object.
    auto account = boost::shared_ptr<CAccountInfo>(new CAccountInfo());
    EXPECT_TRUE(r.setData(3900208, account));
    EXPECT_EQ(r.m_accountInfo.get(), account.get());
    // A record of another class does not fit an account field.
    EXPECT_FALSE(r.setData(3900208, boost::shared_ptr<CTestLeg>(new CTestLeg())));
    EXPECT_EQ(r.m_accountInfo.get(), account.get());
}

TEST_F(RecordFrameworkTest, CopyIsDeepAndOfTheOwnClass)
{
    boost::shared_ptr<CTestRecord> variant(new CTestVariant());
    variant->m_accountInfo.reset(new CAccountInfo());
    auto copied = variant->copy();
    ASSERT_TRUE(boost::dynamic_pointer_cast<CTestVariant>(copied));
    auto typed = boost::dynamic_pointer_cast<CTestRecord>(copied);
    EXPECT_NE(typed->m_accountInfo.get(), variant->m_accountInfo.get());
    typed->m_accountInfo->m_strAccountID = "changed";
    EXPECT_EQ(variant->m_accountInfo->m_strAccountID, "");
    EXPECT_FALSE(typed->isEqual(*variant));
}

TEST_F(RecordFrameworkTest, VariantTypePairAndInheritedFields)
{
    CTestVariant v;
    EXPECT_EQ(v.getStructDes(), std::make_pair(39003, 39002));
    EXPECT_EQ(v.getTypeId(), 39002);
    EXPECT_EQ(v.getBaseId(), 39002);
    v.m_nVolume = 4;
    v.m_dExtra = 1.5;
    auto back = boost::dynamic_pointer_cast<CTestVariant>(TypeManager::instance()->parse(v.toBson()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_nVolume, 4);
    EXPECT_DOUBLE_EQ(back->m_dExtra, 1.5);
    CTestRecord plain;
    EXPECT_EQ(plain.getTypeId(), 39002);
    EXPECT_FALSE(plain.isEqual(v));  // other class
}

TEST_F(RecordFrameworkTest, EqualityToleratesTinyDoubleDifferences)
{
    auto a = filled();
    auto b = boost::dynamic_pointer_cast<CTestRecord>(a->copy());
    b->m_dAmount += 5e-6;
    EXPECT_TRUE(a->isEqual(*b));
    b->m_dAmount += 1e-4;
    EXPECT_FALSE(a->isEqual(*b));
}

TEST_F(RecordFrameworkTest, FillFlagAndBase)
{
    auto base = filled();
    bson::BSONObjBuilder b;
    b.append("volume", 99);
    bson::BSONObj partial = b.obj();

    // flag true: the document is the whole record.
    CTestRecord whole;
    whole.m_strName = "kept?";
    ASSERT_TRUE(whole.bsonValueFromObj(partial, true));
    EXPECT_EQ(whole.m_nVolume, 99);
    EXPECT_EQ(whole.m_strName, "");

    // flag false with a base: absent fields come from the base.
    CTestRecord fromBase;
    ASSERT_TRUE(fromBase.bsonValueFromObj(partial, false, base));
    EXPECT_EQ(fromBase.m_nVolume, 99);
    EXPECT_EQ(fromBase.m_strName, "IF2412");
    EXPECT_EQ(fromBase.m_accountInfo.get(), base->m_accountInfo.get());

    // flag false without a base: absent fields keep their values.
    CTestRecord kept;
    kept.m_strName = "kept";
    ASSERT_TRUE(kept.bsonValueFromObj(partial, false));
    EXPECT_EQ(kept.m_strName, "kept");
}

TEST_F(RecordFrameworkTest, NumbersConvertAsTheReadersDo)
{
    struct Case {
        bson::BSONObj doc;
        int volume;
    } cases[] = {
        {BSON("volume" << 3.9), 3},
        {BSON("volume" << -3.9), -3},
        {BSON("volume" << static_cast<long long>((int64_t(1) << 32) + 1)), 1},
        {BSON("volume" << true), 1},
    };
    for (const auto& c : cases) {
        CTestRecord r;
        ASSERT_TRUE(r.bsonValueFromObj(c.doc, true)) << c.doc.jsonString();
        EXPECT_EQ(r.m_nVolume, c.volume) << c.doc.jsonString();
    }
}

// Doubles set into integer fields or read from a double field as integers: beyond the range (DBL_MAX is the unset
// mark) they are held to it, NaN gives 0, never the undefined plain cast.
TEST_F(RecordFrameworkTest, DoublesBeyondTheIntegerRangesSaturate)
{
    struct Case {
        double value;
        int asInt;
        int64_t asInt64;
    } cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {1e20, INT32_MAX, INT64_MAX},
        {-1e20, INT32_MIN, INT64_MIN},
        {DBL_MAX, INT32_MAX, INT64_MAX},
        {-DBL_MAX, INT32_MIN, INT64_MIN},
        {3e9, INT32_MAX, 3000000000LL},
        {std::numeric_limits<double>::infinity(), INT32_MAX, INT64_MAX},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        CTestRecord r;
        EXPECT_TRUE(r.setData(3900201, c.value)) << c.value;
        EXPECT_EQ(r.m_nVolume, c.asInt) << c.value;
        EXPECT_TRUE(r.setData(3900202, c.value)) << c.value;
        EXPECT_EQ(r.m_nBig, c.asInt64) << c.value;
        r.m_dAmount = c.value;
        EXPECT_EQ(r.getInt(3900203), c.asInt) << c.value;
        EXPECT_EQ(r.getLong(3900203), c.asInt64) << c.value;
    }
}

TEST_F(RecordFrameworkTest, MalformedDocumentsAreRejectedWhole)
{
    auto* tm = TypeManager::instance();
    EXPECT_FALSE(tm->parse(BSON("volume" << 1)));                          // no type id
    EXPECT_FALSE(tm->parse(BSON("_typeId" << "39002")));                   // type id not a number
    EXPECT_FALSE(tm->parse(BSON("_typeId" << 123456789)));                 // unknown type id
    EXPECT_FALSE(tm->parse(BSON("_typeId" << 39002 << "name" << 5)));      // wrong field type
    EXPECT_FALSE(tm->parse(BSON("_typeId" << 39002 << "legs" << BSON_ARRAY(1 << 2))));
    EXPECT_FALSE(tm->parse(BSON("_typeId" << 39002 << "accountInfo" << BSON("_typeId" << 39001))));

    // The warning names the first field that does not fit, so a host can find it in a large document.
    {
        test::CLogCapture capture(g_QNStdLogger);
        EXPECT_FALSE(tm->parse(BSON("_typeId" << 39002 << "volume" << 3 << "name" << 5 << "legs" << 1)));
        EXPECT_FALSE(tm->parse(BSON("_typeId" << 39002 << "accountInfo" << BSON("_typeId" << 39001))));
        EXPECT_EQ((std::vector<std::string>{
                      "[TypeManager] parse: fields of type id 39002 do not fit their types (first: \"name\")",
                      "[TypeManager] parse: fields of type id 39002 do not fit their types (first: \"accountInfo\")"}),
                  capture.messagesAt(log4cxx::Level::WARN_INT));
    }

    // A failed fill leaves the record as it was.
    CTestRecord r;
    r.m_nVolume = 7;
    EXPECT_FALSE(r.bsonValueFromObj(BSON("volume" << 8 << "name" << 5), false));
    EXPECT_EQ(r.m_nVolume, 7);

    // Truncated and garbled bytes.
    bson::BSONObj good = filled()->toBson();
    std::string bytes(good.objdata(), good.objsize());
    for (size_t len = 0; len < bytes.size(); len += 7) EXPECT_FALSE(tm->parse(bytes.data(), len)) << len;
    EXPECT_FALSE(tm->parse(nullptr, 100));
    std::string garbled = bytes;
    garbled[10] = '\x7f';
    garbled[bytes.size() / 2] ^= 0x5a;
    (void)tm->parse(garbled.data(), garbled.size());  // whatever it gives, it must not crash
    EXPECT_TRUE(tm->parse(bytes.data(), bytes.size()));
}

TEST_F(RecordFrameworkTest, EnumItemNamesCoverEveryValue)
{
    auto* tm = TypeManager::instance();
    tm->registerEnumItem("qnservice::ETestKind", 1, "first", 1);
    tm->registerEnumItem("qnservice::ETestKind", 1, "first for 128", 128);
    EXPECT_EQ(tm->getEnumItemName("qnservice::ETestKind", 1, 1), "first");
    EXPECT_EQ(tm->getEnumItemName("qnservice::ETestKind", 1, 128), "first for 128");
    EXPECT_EQ(tm->getEnumItemName("qnservice::ETestKind", 1, 4), "first");
    EXPECT_EQ(tm->getEnumItemName("qnservice::ETestKind", 2, 1), "2");
    EXPECT_EQ(tm->getEnumItemName("qnservice::ENoSuchEnum", -5, 1), "-5");
    EXPECT_FALSE(tm->getEnumItemName("qnservice::EKPBrokerType", 2, 1).empty());
}

TEST_F(RecordFrameworkTest, KeySplitterProperties)
{
    ASSERT_FALSE(KEY_SPLITTER.empty());
    for (char c : KEY_SPLITTER) {
        EXPECT_EQ(std::string("\\^$.|?*+()[]{}-0123456789").find(c), std::string::npos) << c;
    }
}

TEST_F(RecordFrameworkTest, RecordLockIsPerRecordAndRecursive)
{
    CTestRecord a;
    std::atomic<int> inside{0};
    std::atomic<int> maxInside{0};
    auto work = [&](CTestRecord& r) {
        for (int i = 0; i < 2000; ++i) {
            IData::Lock outer(r);
            IData::Lock again(r);
            int now = ++inside;
            int seen = maxInside.load();
            while (now > seen && !maxInside.compare_exchange_weak(seen, now)) {}
            ++r.m_nVolume;
            --inside;
        }
    };
    std::thread t1(work, std::ref(a)), t2(work, std::ref(a));
    t1.join();
    t2.join();
    EXPECT_EQ(a.m_nVolume, 4000);
    EXPECT_EQ(maxInside.load(), 1);
    // A copy has a lock of its own: locking the original does not block the copy.
    IData::Lock held(a);
    CTestRecord c(a);
    std::thread t3([&] { IData::Lock l(c); ++c.m_nVolume; });
    t3.join();
}

}  // namespace
}  // namespace qnservice
