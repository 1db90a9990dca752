// Field-id access, shared account members, deep copies, variants and keys of the record classes.

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "record/TradeEnums.h"
#include "records/Records.h"
#include "tessor/KeySplitter.h"
#include "tessor/TypeManager.h"
#include "utils/Hash.h"

namespace qnservice {
namespace {

// Exercises the record classes both through the generic IData interface and through their typed
// members, and checks that the two views agree. The account helper supplies a filled CAccountInfo
// for the tests to attach, while TypeManager creates records by class id and parses BSON documents
// into them. Field access comes first, then shared accounts, deep copies, class variants, keys
// with their hashes, and finally defaults and enum names. Many expected keys are joined by hand
// with S, so a changed part order or number format makes a test fail.
const std::string S = KEY_SPLITTER;

// Each call builds a new object, so a test may change its account without affecting another. Tests
// that need several records under one account must pass the same pointer around.
boost::shared_ptr<CAccountInfo> account(const std::string& id = "8001", int brokerType = 2)
{
    const boost::shared_ptr<CAccountInfo> a = boost::make_shared<CAccountInfo>();
    a->m_nBrokerType = brokerType;
    a->m_nPlatformId = 10;
    a->m_strBrokerID = "B";
    a->m_nAccountKind = 0;
    a->m_strAccountID = id;
    return a;
}

// Gives the byte distance from the record's IData part to one of its members, the base from which
// getOffset is expected to count. The pointer must point into the same record, otherwise the
// result is meaningless.
int offsetOf(const IData& record, const void* member)
{
    return static_cast<int>(static_cast<const char*>(member) - reinterpret_cast<const char*>(&record));
}

// ---- field-id access ----

TEST(RecordFieldAccess, AccountFieldOfAccountDetail)
{
    CAccountDetail detail;
    const boost::shared_ptr<CAccountInfo> a = account();
    detail.m_accountInfo = a;

    const CFieldDes* des = detail.getFieldDes(54301);
    // A null descriptor has to stop the test here, since the next lines dereference it.
    ASSERT_NE(nullptr, des);
    EXPECT_EQ("accountInfo", des->m_strName);
    EXPECT_EQ(FIELD_TYPE_RECORD, des->m_eType);
    EXPECT_EQ(offsetOf(detail, &detail.m_accountInfo), detail.getOffset(54301));
    // Comparing the shared pointers compares addresses: getRecord hands out the member's own
    // object, not an equal copy.
    EXPECT_EQ(a, detail.getRecord(54301));
    EXPECT_EQ(a->getKey(), detail.getString(54301));  // a record field reads as its key

    // Unset money is DBL_MAX, read through the same table.
    EXPECT_EQ(DBL_MAX, detail.getDouble(54304));
    EXPECT_EQ(offsetOf(detail, &detail.m_dBalance), detail.getOffset(54304));
}

TEST(RecordFieldAccess, GoldStorageVarietyAndAmount)
{
    GoldQueryStorageResp storage;
    storage.m_strVarietyCode = "Au(T+D)";
    storage.m_dTotalStorage = 1250.5;

    ASSERT_NE(nullptr, storage.getFieldDes(722704));
    EXPECT_EQ(FIELD_TYPE_STRING, storage.getFieldDes(722704)->m_eType);
    EXPECT_EQ(FIELD_TYPE_DOUBLE, storage.getFieldDes(722705)->m_eType);
    EXPECT_EQ("Au(T+D)", storage.getString(722704));
    EXPECT_DOUBLE_EQ(1250.5, storage.getDouble(722705));
    // Reading a double field as int drops the fraction: 1250.5 becomes 1250.
    EXPECT_EQ(1250, storage.getInt(722705));
    EXPECT_EQ(offsetOf(storage, &storage.m_strVarietyCode), storage.getOffset(722704));
    EXPECT_EQ(offsetOf(storage, &storage.m_dTotalStorage), storage.getOffset(722705));

    EXPECT_TRUE(storage.setData(722705, 0.0));
    EXPECT_EQ(0.0, storage.m_dTotalStorage);
    // A refused setData returns false and leaves the old text in place, so a caller that ignores
    // the result goes on with the previous value.
    EXPECT_FALSE(storage.setData(722704, 5));  // a number is no variety code
    EXPECT_EQ("Au(T+D)", storage.m_strVarietyCode);
}

TEST(RecordFieldAccess, CharacterCodesReadAsTheirNumbers)
{
    COrderDetail order;
    // The member holds the character '0', whose code is 48. getInt returns that code and getString
    // prints it in decimal as "48", not as "0"; the keys further down use the same form.
    EXPECT_EQ('0', order.getInt(54213));
    EXPECT_EQ("48", order.getString(54213));
    EXPECT_TRUE(order.setData(54213, '1'));
    EXPECT_EQ('1', order.m_nDirection);
}

TEST(RecordFieldAccess, WideVolumesKeepTheirWidth)
{
    CPositionStatics statics;
    EXPECT_EQ(FIELD_TYPE_INT64, statics.getFieldDes(54710)->m_eType);
    // 5000000000 lies above the int limit of 2147483647, and a 32-bit step on the way would leave
    // 705032704. The cast hands over exactly int64_t, which need not be the same type as the long
    // long of the literal.
    EXPECT_TRUE(statics.setData(54710, static_cast<int64_t>(5000000000LL)));
    EXPECT_EQ(5000000000LL, statics.m_nVolume);
    EXPECT_EQ(5000000000LL, statics.getLong(54710));
    EXPECT_EQ("5000000000", statics.getString(54710));
}

TEST(RecordFieldAccess, DescriptorTypeNumbersOfQuoteAndInstrumentFields)
{
    // The condition evaluator reads fields 54800-54899 and 55000-55099 and tells their kind by these numbers.
    CPriceData price;
    CInstrumentDetail instrument;
    EXPECT_EQ(1, instrument.getFieldDes(55029)->m_eType);  // IsTradable
    EXPECT_EQ(2, price.getFieldDes(54801)->m_eType);       // m_nPlatformId
    EXPECT_EQ(3, price.getFieldDes(54819)->m_eType);       // m_nVolume
    EXPECT_EQ(4, price.getFieldDes(54809)->m_eType);       // m_dLastPrice
    EXPECT_EQ(4, instrument.getFieldDes(55038)->m_eType);  // FloatVolumn
    // Integer division drops the last two digits, so 54819 / 100 gives 548. A field added under
    // another prefix would fall outside the range the evaluator reads.
    for (const auto& field : price.getRecordTable().fields()) {
        EXPECT_EQ(548, field->des().m_nFieldId / 100);
    }
    for (const auto& field : instrument.getRecordTable().fields()) {
        EXPECT_EQ(550, field->des().m_nFieldId / 100);
    }
}

TEST(RecordFieldAccess, UnknownFieldIds)
{
    CDealDetail deal;
    // 54400 and 54499 carry the deal's own prefix but name no field, and 54201 belongs to the
    // order record; the others lie far outside. All get neutral answers. As 0 and "" can also be
    // stored values, getFieldDes or getOffset must be asked to tell an unknown id from an empty
    // field.
    for (int id : {0, -1, 54400, 54499, 54201, 99999999}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(nullptr, deal.getFieldDes(id));
        EXPECT_EQ(-1, deal.getOffset(id));
        EXPECT_EQ(0, deal.getInt(id));
        EXPECT_EQ(0.0, deal.getDouble(id));
        EXPECT_EQ("", deal.getString(id));
        EXPECT_FALSE(deal.setData(id, 1));
    }
}

// ---- the account member set by field id ----

struct CAccountFieldCase {
    int typeId;
    int fieldId;
};

// The fixture holds no state; each TEST_P body below runs once for every pair of class id and
// account field id in the list that follows, and reads its pair through GetParam.
class AccountFieldSetter : public ::testing::TestWithParam<CAccountFieldCase> {};

// The credit record is listed with 54301, the same field id as 543, because it inherits the
// account member from the plain account detail and keeps that member's id.
INSTANTIATE_TEST_SUITE_P(StoredTypes, AccountFieldSetter,
                         ::testing::Values(CAccountFieldCase{542, 54201}, CAccountFieldCase{543, 54301},
                                           CAccountFieldCase{544, 54401}, CAccountFieldCase{545, 54501},
                                           CAccountFieldCase{547, 54701},
                                           CAccountFieldCase{RECORD_CREDIT_ACCOUNT_DETAIL, 54301}));

TEST_P(AccountFieldSetter, SharesTheGivenAccount)
{
    const boost::shared_ptr<IData> record = TypeManager::instance()->create(GetParam().typeId);
    ASSERT_TRUE(record);
    const boost::shared_ptr<CAccountInfo> a = account();
    ASSERT_TRUE(record->setData(GetParam().fieldId, a));
    // The record stores the pointer it was given. This differs from copy(), which gives the new
    // record an account of its own.
    EXPECT_EQ(a.get(), record->getRecord(GetParam().fieldId).get());

    // One object: a change of the giver shows in the record's key.
    a->m_strAccountID = "9002";
    // A position of 0 means that the key begins with the account's key. The key is built from the
    // account's present values, so after the change to 9002 any key text taken earlier no longer
    // matches the record.
    EXPECT_EQ(0u, record->getKey().find(a->getKey()));
}

TEST_P(AccountFieldSetter, RefusesARecordOfAnotherClass)
{
    const boost::shared_ptr<IData> record = TypeManager::instance()->create(GetParam().typeId);
    const boost::shared_ptr<CAccountInfo> a = account();
    ASSERT_TRUE(record->setData(GetParam().fieldId, a));
    // Neither a record of another class nor the bare account id as text is converted. Both calls
    // return false, and the account set before them must still be in the member.
    EXPECT_FALSE(record->setData(GetParam().fieldId, boost::make_shared<CPriceData>()));
    EXPECT_FALSE(record->setData(GetParam().fieldId, std::string("8001")));
    EXPECT_EQ(a.get(), record->getRecord(GetParam().fieldId).get());

    // An empty pointer clears the member.
    EXPECT_TRUE(record->setData(GetParam().fieldId, boost::shared_ptr<CAccountInfo>()));
    EXPECT_FALSE(record->getRecord(GetParam().fieldId));
}

// ---- copies ----

TEST(RecordCopy, SubRecordsOfTheCopyAreItsOwn)
{
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = account();
    deal->m_orderTag = boost::make_shared<CKpOrderTag>();
    deal->m_orderTag->m_nCommandId = 17;
    deal->m_pAgreeRepurchaseParam = boost::make_shared<CRepurchaseAgreementParam>();
    deal->m_pAgreeRepurchaseParam->m_vecPledgeBonds = {"019547"};

    // copy() returns the general record type, so the cast also shows that the copy has kept the
    // class of its source.
    const boost::shared_ptr<CDealDetail> copy = boost::dynamic_pointer_cast<CDealDetail>(deal->copy());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->m_orderTag && copy->m_accountInfo && copy->m_pAgreeRepurchaseParam);
    EXPECT_NE(deal->m_orderTag.get(), copy->m_orderTag.get());
    EXPECT_NE(deal->m_accountInfo.get(), copy->m_accountInfo.get());

    // Only the copy is written to and then only the source is read. If a sub-record were shared,
    // the source's command id would read 2147483647 instead of 17, and its bond list would hold
    // two entries instead of one.
    copy->m_orderTag->m_nCommandId = 2147483647;
    copy->m_accountInfo->m_strAccountID = "other";
    copy->m_pAgreeRepurchaseParam->m_vecPledgeBonds.push_back("019548");
    EXPECT_EQ(17, deal->m_orderTag->m_nCommandId);
    EXPECT_EQ("8001", deal->m_accountInfo->m_strAccountID);
    EXPECT_EQ(1u, deal->m_pAgreeRepurchaseParam->m_vecPledgeBonds.size());
}

TEST(RecordCopy, LegsHeldByValueAreDeepenedToo)
{
    COrderCommand command;
    CCodeOrderParam leg;
    leg.m_accountInfo = account();
    leg.m_superPriceSetting = boost::make_shared<CSupperPriceSetting>();
    leg.m_superPriceSetting->m_nSuperPriceType = 3;
    leg.m_instrument.m_strInstrumentID = "600000";
    // The legs lie in the list by value but contain pointers. Copying the list member by member
    // would duplicate those pointers and leave both commands with the same account, so copy() has
    // to go down into each leg.
    command.m_vecOrderParams = {leg, leg};

    const boost::shared_ptr<COrderCommand> copy = boost::dynamic_pointer_cast<COrderCommand>(command.copy());
    ASSERT_TRUE(copy);
    ASSERT_EQ(2u, copy->m_vecOrderParams.size());
    copy->m_vecOrderParams[0].m_accountInfo->m_strAccountID = "other";
    copy->m_vecOrderParams[0].m_superPriceSetting->m_nSuperPriceType = 0;
    copy->m_vecOrderParams[0].m_instrument.m_strInstrumentID = "000001";
    EXPECT_EQ("8001", command.m_vecOrderParams[0].m_accountInfo->m_strAccountID);
    EXPECT_EQ(3, command.m_vecOrderParams[0].m_superPriceSetting->m_nSuperPriceType);
    EXPECT_EQ("600000", command.m_vecOrderParams[0].m_instrument.m_strInstrumentID);
}

TEST(RecordCopy, ListsAndMapsOfSubRecords)
{
    CInstrumentFee fee;
    fee.m_vecMarginRates.push_back(boost::make_shared<CMarginRateDetail>());
    fee.m_vecMarginRates[0]->m_dLongMarginRatioByMoney = 0.12;
    fee.m_stockOptionFeeRate = boost::make_shared<CStockOptionFeeRate>();
    // The sub-record sits behind two steps, a pointer to the fee rate and a pointer inside its
    // map, and has to be duplicated at both. The map's operator[] first inserts an empty pointer,
    // which the assignment then replaces.
    fee.m_stockOptionFeeRate->m_mapFeeItems["000"] = boost::make_shared<CStockOptionFeeItem>();
    fee.m_stockOptionFeeRate->m_mapFeeItems["000"]->m_dCommission = 1.6;

    const boost::shared_ptr<CInstrumentFee> copy = boost::dynamic_pointer_cast<CInstrumentFee>(fee.copy());
    ASSERT_TRUE(copy);
    // Changing the copy must leave 0.12 and 1.6 in the source, for pointers held in a list as well
    // as for those held in a map.
    copy->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = 0.5;
    copy->m_stockOptionFeeRate->m_mapFeeItems["000"]->m_dCommission = 9.0;
    EXPECT_DOUBLE_EQ(0.12, fee.m_vecMarginRates[0]->m_dLongMarginRatioByMoney);
    EXPECT_DOUBLE_EQ(1.6, fee.m_stockOptionFeeRate->m_mapFeeItems["000"]->m_dCommission);
}

TEST(RecordCopy, CopyConstructionCopiesTheValues)
{
    // A buffered quote is a copy-constructed price record.
    CPriceData price;
    price.m_strInstrumentID = "IF2409";
    price.m_dLastPrice = 3521.4;
    price.m_dBidPrice[0] = 3521.2;
    price.m_nAskVolume[4] = 9;
    // The copy constructor duplicates the book arrays as well: writing 1.0 into the copy's first
    // bid leaves 3521.2 in the original.
    CPriceData copy(price);
    EXPECT_TRUE(copy.isEqual(price));
    copy.m_dBidPrice[0] = 1.0;
    EXPECT_DOUBLE_EQ(3521.2, price.m_dBidPrice[0]);

    CPositionStatics statics;
    statics.m_nVolume = 300;
    // The object is built first and filled on the next line, so this goes through the assignment
    // operator; an initializer would have used the copy constructor again.
    CPositionStatics assigned;
    assigned = statics;
    EXPECT_EQ(300, assigned.m_nVolume);
}

// ---- variants ----

struct CVariantCase {
    // The number given to TypeManager's create, and the first half of the pair from getStructDes.
    int classId;
    // What getTypeId reports; for the account variants this is the parent's 543 and not the
    // class's own id.
    int typeId;
    // The second half of the pair from getStructDes, -1 when the class has no other type to be
    // stored under.
    int storeTypeId;
    // What getBaseId reports: the id shared by a whole family, even where the type ids differ.
    int baseId;
};

class RecordVariant : public ::testing::TestWithParam<CVariantCase> {};

// Two kinds of variant appear here. The credit and FT account details are stored as 543, so their
// type id and base id both name the parent. The custom exchange-rate limits keep their own type id
// and have -1 as store type; their base id alone ties them to the common limit record. Code that
// groups records by getTypeId therefore merges the first kind and separates the second.
INSTANTIATE_TEST_SUITE_P(
    Variants, RecordVariant,
    ::testing::Values(CVariantCase{543, 543, -1, 543}, CVariantCase{RECORD_CREDIT_ACCOUNT_DETAIL, 543, 543, 543},
                      CVariantCase{RECORD_FT_ACCOUNT_DETAIL, 543, 543, 543},
                      CVariantCase{RECORD_STK_EXCHANGE_RATE_LIMIT, RECORD_STK_EXCHANGE_RATE_LIMIT, -1,
                                   RECORD_STK_EXCHANGE_RATE_LIMIT},
                      CVariantCase{RECORD_CUSTOM_HGT_EXCHANGE_RATE_LIMIT, RECORD_CUSTOM_HGT_EXCHANGE_RATE_LIMIT, -1,
                                   RECORD_STK_EXCHANGE_RATE_LIMIT},
                      CVariantCase{RECORD_CUSTOM_SGT_EXCHANGE_RATE_LIMIT, RECORD_CUSTOM_SGT_EXCHANGE_RATE_LIMIT, -1,
                                   RECORD_STK_EXCHANGE_RATE_LIMIT}));

TEST_P(RecordVariant, TypePairTypeIdAndBaseId)
{
    const boost::shared_ptr<IData> record = TypeManager::instance()->create(GetParam().classId);
    ASSERT_TRUE(record);
    EXPECT_EQ(std::make_pair(GetParam().classId, GetParam().storeTypeId), record->getStructDes());
    EXPECT_EQ(GetParam().typeId, record->getTypeId());
    EXPECT_EQ(GetParam().baseId, record->getBaseId());
}

TEST(RecordVariant, CreditDetailKeepsItsClassAndBaseFieldsThroughBson)
{
    CCreditAccountDetail credit;
    credit.m_accountInfo = account("7001", 3);
    credit.m_dBalance = 100000.0;
    credit.m_dFinDebt = 2500.0;
    credit.m_dSloMarketValue = 12.5;

    const boost::shared_ptr<IData> parsed = TypeManager::instance()->parse(credit.toBson());
    // Type id 543 alone names the plain account detail. The cast succeeds only if the document
    // also led parse to the credit class; otherwise the debt and market value fields would have
    // nowhere to go.
    const boost::shared_ptr<CCreditAccountDetail> back = boost::dynamic_pointer_cast<CCreditAccountDetail>(parsed);
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(100000.0, back->m_dBalance);
    EXPECT_DOUBLE_EQ(2500.0, back->m_dFinDebt);
    EXPECT_EQ(543, back->getTypeId());
    EXPECT_EQ(credit.m_accountInfo->getKey(), back->getKey());
    // The parent's fields keep the parent's ids.
    EXPECT_DOUBLE_EQ(100000.0, back->getDouble(54304));
}

TEST(RecordVariant, SubRecordPointerHoldsAVariant)
{
    CInstrumentFee fee;
    const boost::shared_ptr<CCustomSgtExchangeRateLimit> sgt = boost::make_shared<CCustomSgtExchangeRateLimit>();
    sgt->m_dTransactionLevy = 0.0000027;
    sgt->m_dAskBoundedMax = 100.0;
    // The member is a pointer to the general limit record, so the object's real class has to
    // travel in the nested document. If it were rebuilt from the member's declared type, the cast
    // below would give null.
    fee.m_stkExchangeRateLimit = sgt;

    const boost::shared_ptr<CInstrumentFee> back =
        boost::dynamic_pointer_cast<CInstrumentFee>(TypeManager::instance()->parse(fee.toBson()));
    ASSERT_TRUE(back);
    const boost::shared_ptr<CCustomSgtExchangeRateLimit> limit =
        boost::dynamic_pointer_cast<CCustomSgtExchangeRateLimit>(back->m_stkExchangeRateLimit);
    ASSERT_TRUE(limit);
    EXPECT_DOUBLE_EQ(100.0, limit->m_dAskBoundedMax);
    EXPECT_TRUE(back->isEqual(fee));
}

// ---- keys ----

TEST(RecordKeys, AccountKeyIsTheSixIdentityFields)
{
    const boost::shared_ptr<CAccountInfo> a = account();
    a->m_strSubAccount = "sub1";
    a->m_strBrokerName = "not part of the key";
    a->m_nLoginStatus = 6;
    EXPECT_EQ("2" + S + "10" + S + "B" + S + "0" + S + "8001" + S + "sub1", a->getKey());
    EXPECT_EQ(a->getKey(), CAccountInfo::genKey(2, 10, "B", 0, "8001", "sub1"));
    // The hash key is utils::hash over the same joined text, so a caller holding the six values
    // can compute it without building an account.
    EXPECT_EQ(utils::hash(a->getKey()), CAccountInfo::genHashKey(2, 10, "B", 0, "8001", "sub1", 0));
    // An empty sub-account still leaves its separator at the end, which keeps the number of parts
    // at six. Negative numbers keep their sign in the text.
    EXPECT_EQ("-1" + S + "10" + S + "B" + S + "0" + S + "8001" + S, CAccountInfo::genKey(-1, 10, "B", 0, "8001", ""));
}

TEST(RecordKeys, AccountScopedKeysBeginWithTheAccountKey)
{
    const boost::shared_ptr<CAccountInfo> a = account();
    // Each lambda sets the account on the concrete class and returns the record as IData, so one
    // loop can check them all. They capture the account by reference and must be called while it
    // is still in scope.
    const std::vector<std::pair<const char*, std::function<boost::shared_ptr<IData>()>>> cases = {
        {"order", [&] { auto r = boost::make_shared<COrderDetail>(); r->m_accountInfo = a; return r; }},
        {"deal", [&] { auto r = boost::make_shared<CDealDetail>(); r->m_accountInfo = a; return r; }},
        {"position", [&] { auto r = boost::make_shared<CPositionDetail>(); r->m_accountInfo = a; return r; }},
        {"statics", [&] { auto r = boost::make_shared<CPositionStatics>(); r->m_accountInfo = a; return r; }},
        {"gold", [&] { auto r = boost::make_shared<GoldQueryStorageResp>(); r->m_accountInfo = a; return r; }},
        {"contract",
         [&] { auto r = boost::make_shared<CRepurchaseAgreementContractInfo>(); r->m_accountInfo = a; return r; }},
        {"leg", [&] { auto r = boost::make_shared<CCodeOrderParam>(); r->m_accountInfo = a; return r; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The separator is part of the searched text, so the account part has to end exactly
        // there. Without it, a key for sub-account sub10 would also pass as one for sub1.
        EXPECT_EQ(0u, c.second()->getKey().find(a->getKey() + S));
    }
}

TEST(RecordKeys, AccountLevelRecordsAreFiledUnderTheAccountKey)
{
    const boost::shared_ptr<CAccountInfo> a = account();
    CAccountDetail detail;
    CCreditAccountDetail credit;
    CCreditDetail creditDetail;
    CAccountCalcInfo calc;
    EXPECT_EQ("", detail.getKey());
    // The chained assignment puts the same account object into all four records.
    detail.m_accountInfo = credit.m_accountInfo = creditDetail.m_accountInfo = calc.m_accountInfo = a;
    for (const IData* r : std::vector<const IData*>{&detail, &credit, &creditDetail, &calc}) {
        // Nothing is added to the account's key here, so four different records answer with the
        // same key and the same hash. The key alone cannot tell them apart, and a store that holds
        // several of these classes needs the type as well.
        EXPECT_EQ(a->getKey(), r->getKey());
        EXPECT_EQ(utils::hash(a->getKey()), r->getHashKey(0));
    }
}

TEST(RecordKeys, DefaultCalcInfoIsFoundUnderTheEmptyKey)
{
    CCalcInfo calc;
    calc.m_nProfitType = '3';
    EXPECT_EQ("", calc.getKey());
    // The empty text hashes to 0, so 0 is a valid hash key and must not be read as a sign that no
    // key exists. Changing the profit type above has no effect on it.
    EXPECT_EQ(0u, calc.getHashKey(0));
    EXPECT_EQ(utils::hash(""), calc.getHashKey(0));
}

TEST(RecordKeys, PositionStaticsKeyIsTheLookupText)
{
    // The statistics lookup forms: account, market, code, direction, hedge, today flag, key text, side flag,
    // securities account, numbers in decimal.
    const boost::shared_ptr<CAccountInfo> a = account();
    CPositionStatics statics;
    statics.m_accountInfo = a;
    statics.m_strExchangeID = "SH";
    statics.m_strInstrumentID = "600000";
    statics.m_bIsToday = true;
    statics.m_nSecuAccount = 0;
    // The direction, hedge and side flags were left at their defaults '0', '1' and '0' and appear
    // as 48, 49 and 48. True becomes 1, and the empty key text leaves two separators side by side,
    // so later parts keep their position.
    const std::string expected = a->getKey() + S + "SH" + S + "600000" + S + "48" + S + "49" + S + "1" + S + "" + S +
                                 "48" + S + "0";
    EXPECT_EQ(expected, statics.getKey());
    EXPECT_EQ(expected, CPositionStatics::genKey(a, "SH", "600000", '0', '1', true, "", '0', 0));
    EXPECT_EQ(statics.getHashKey(0), CPositionStatics::genHashKey(a, "SH", "600000", '0', '1', true, "", '0', 0, 0));
    // The today flag and the securities account each change the key on their own, so a lookup with
    // either one wrong misses the record.
    EXPECT_NE(statics.getKey(), CPositionStatics::genKey(a, "SH", "600000", '0', '1', false, "", '0', 0));
    EXPECT_NE(statics.getKey(), CPositionStatics::genKey(a, "SH", "600000", '0', '1', true, "", '0', 77));
}

TEST(RecordKeys, PositionDetailKeyAndHashKey)
{
    const boost::shared_ptr<CAccountInfo> a = account();
    CPositionDetail detail;
    detail.m_accountInfo = a;
    detail.m_strExchangeID = "SZ";
    detail.m_strInstrumentID = "000001";
    detail.m_strOpenDate = "20240105";
    // The number needs more than 32 bits and has to appear in the key with all twelve digits.
    detail.m_nSecuAccount = 123456789012LL;
    EXPECT_EQ(CPositionDetail::genKey(a, "SZ", "000001", '1', '0', "20240105", "", "", '0', 123456789012LL),
              detail.getKey());
    EXPECT_EQ(detail.getHashKey(0),
              CPositionDetail::genHashKey(a, "SZ", "000001", '1', '0', "20240105", "", "", '0', 123456789012LL, 0));
    // Two empty texts follow the date, hence the three separators in a row. The flags come out as
    // 49 and then 48, while the statistics key above has 48 and then 49, so the argument lists of
    // the two genKey functions are not interchangeable.
    EXPECT_EQ(a->getKey() + S + "SZ" + S + "000001" + S + "49" + S + "48" + S + "20240105" + S + S + S + "48" + S +
                  "123456789012",
              detail.getKey());
    // Two openings of one instrument are two holdings.
    detail.m_strTradeID = "T1";
    EXPECT_NE(CPositionDetail::genKey(a, "SZ", "000001", '1', '0', "20240105", "", "", '0', 123456789012LL),
              detail.getKey());
}

TEST(RecordKeys, ExchangeStatusKeys)
{
    CExchangeStatus status;
    status.ExchangeID = "SF";
    status.ProductID = "1171";
    EXPECT_EQ("SF" + S + "1171" + S, status.getKey());
    EXPECT_EQ(status.getKey(), CExchangeStatus::genKey("SF", "1171", ""));
    // Empty parts keep their separators, so a key always has three positions. That is what makes
    // 1171 in second place differ from 1171 in third place.
    EXPECT_EQ("SF" + S + S, CExchangeStatus::genKey("SF", "", ""));
    EXPECT_EQ(S + S, CExchangeStatus::genKey("", "", ""));
    EXPECT_NE(CExchangeStatus::genKey("SF", "1171", ""), CExchangeStatus::genKey("SF", "", "1171"));
    EXPECT_EQ(utils::hash(status.getKey()), CExchangeStatus::genHashKey("SF", "1171", "", 0));
}

TEST(RecordKeys, OrderDealAndLegKeys)
{
    const boost::shared_ptr<CAccountInfo> a = account();
    COrderDetail order;
    order.m_accountInfo = a;
    order.m_strExchangeID = "SH";
    order.m_strOrderSysID = "1001";
    // Account, exchange and order number are enough to compute an order's hash key, so an order
    // can be looked up without a filled record.
    EXPECT_EQ(order.getHashKey(0), COrderDetail::genHashKey(a, "SH", "1001", 0));

    CDealDetail deal;
    deal.m_accountInfo = a;
    deal.m_strExchangeID = "SH";
    deal.m_strOrderSysID = "1001";
    deal.m_strDealID = "77";
    EXPECT_EQ(deal.getHashKey(0), CDealDetail::genHashKey(a, "SH", "1001", "77", '0', 0));
    // Direction is part of a deal's key: the call with '0' matched the untouched deal, and after
    // the change to '1' the same numbers no longer lead to it.
    deal.m_nDirection = '1';
    EXPECT_NE(deal.getHashKey(0), CDealDetail::genHashKey(a, "SH", "1001", "77", '0', 0));

    // A leg key without an account starts with the separator.
    CStockInfo instrument;
    instrument.m_strExchangeID = "IF";
    instrument.m_strInstrumentID = "IF2409";
    EXPECT_EQ(S + "49" + S + "18" + S + "IF" + S + "IF2409",
              CCodeOrderParam::genKey(boost::shared_ptr<CAccountInfo>(), 49, 18, instrument));
}

// ---- values of particular members ----

TEST(RecordValues, BookLevelsTakeAtMostFiveEntries)
{
    bson::BSONObjBuilder three;
    // In a document built by hand, _typeId is what tells parse which class to create; 548 is the
    // price record.
    three.append("_typeId", 548);
    three.append("bidPrice", BSON_ARRAY(10.1 << 10.0 << 9.9));
    const boost::shared_ptr<CPriceData> price =
        boost::dynamic_pointer_cast<CPriceData>(TypeManager::instance()->parse(three.obj()));
    ASSERT_TRUE(price);
    EXPECT_DOUBLE_EQ(9.9, price->m_dBidPrice[2]);
    // Levels beyond the given entries stay at 0.0; that marks an absent book level, unlike the
    // DBL_MAX of unset prices such as the last price.
    EXPECT_EQ(0.0, price->m_dBidPrice[3]);

    bson::BSONObjBuilder six;
    six.append("_typeId", 548);
    six.append("bidPrice", BSON_ARRAY(1 << 2 << 3 << 4 << 5 << 6));
    // A sixth entry has no slot in the five-level array. The whole document is refused with an
    // empty pointer instead of a quote cut to its first five levels, so callers must test the
    // result.
    EXPECT_FALSE(TypeManager::instance()->parse(six.obj()));
}

TEST(RecordValues, UnsetMarkersOfNewRecords)
{
    // DBL_MAX stands for a price that was never set, which keeps it apart from a real 0. Code that
    // calculates with these members has to test for it first, or the marker enters the result as a
    // huge number.
    const CPriceData price;
    for (double v : {price.m_dLastPrice, price.m_dSettlementPrice, price.m_dPreClosePrice, price.m_dPreSettlementPrice,
                     price.m_dUpperLimitPrice, price.m_dLowerLimitPrice}) {
        EXPECT_EQ(DBL_MAX, v);
    }
    const COrderDetail order;
    EXPECT_EQ(DBL_MAX, order.m_dFrozenMargin);
    EXPECT_EQ(DBL_MAX, order.m_dTradedPrice);
    EXPECT_EQ('1', order.m_nHedgeFlag);
    const CCodeOrderParam leg;
    // The two limits start at opposite ends, so the default range from -DBL_MAX to DBL_MAX admits
    // every finite price until one of them is set.
    EXPECT_EQ(-DBL_MAX, leg.m_dLowestPrice);
    EXPECT_EQ(DBL_MAX, leg.m_dHighestPrice);
    EXPECT_EQ(DBL_MAX, leg.m_dSuperPrice);
    EXPECT_EQ(DBL_MAX, CDealDetail().m_dReferenceRate);
    EXPECT_EQ(DBL_MAX, CPositionDetail().m_dOptionMargin);
    const CStockOptionFeeRate rates;
    // These members start with working rates instead of the unset marker, so a new record already
    // takes part in calculations with 0.2, 0.12 and 0.07.
    EXPECT_DOUBLE_EQ(0.2, rates.m_dExtraRate);
    EXPECT_DOUBLE_EQ(0.12, rates.m_dVirMarginRate);
    EXPECT_DOUBLE_EQ(0.07, rates.m_dMarginRate);
}

TEST(RecordValues, ParameterDocumentsKeepTheirContent)
{
    COrderCommand command;
    // The inner document has a _typeId of its own, yet it lies inside a free parameter document
    // and must stay plain BSON: parse may not turn it into a record or drop names it does not
    // know, such as fk_2003.
    command.m_params = BSON("otcParam" << BSON("_typeId" << 30008 << "exchangeID"
                                                         << "SH")
                                       << "fk_2003" << 4);
    const boost::shared_ptr<COrderCommand> back =
        boost::dynamic_pointer_cast<COrderCommand>(TypeManager::instance()->parse(command.toBson()));
    ASSERT_TRUE(back);
    EXPECT_EQ(4, back->m_params["fk_2003"].numberInt());
    EXPECT_EQ("SH", back->m_params["otcParam"].embeddedObject()["exchangeID"].String());
    EXPECT_TRUE(back->isEqual(command));
}

TEST(RecordValues, EnumNamesOfStatusesAndPriceTypes)
{
    TypeManager* m = TypeManager::instance();
    // The status is passed as the character '2', which is the number 50, not 2. The same 50 means
    // a limit price under EBrokerPriceType two lines below, so the enum's name decides which list
    // is searched.
    EXPECT_EQ("连续交易", m->getEnumItemName("qnservice::EExchangeStatus", '2', 0x3ff3ffff));
    EXPECT_EQ("收盘", m->getEnumItemName("qnservice::EExchangeStatus", '6', 1));
    EXPECT_EQ("限价", m->getEnumItemName("qnservice::EBrokerPriceType", 50, 1));
    // A value without an entry in the list comes back as its decimal text, so the caller gets
    // something to display and no error.
    EXPECT_EQ("12345", m->getEnumItemName("qnservice::EBrokerPriceType", 12345, 1));
    EXPECT_EQ("股票", m->getEnumItemName("qnservice::EKPBrokerType", 2, 1));
}

TEST(RecordValues, EveryPriceTypeHasItsDisplayName)
{
    // Display names are not unique: the market and option-market FAK types share one text, and so
    // do the two best-five FAK types. A name can therefore not be turned back into a single price
    // type.
    const struct {
        EPriceType type;
        const char* name;
    } cases[] = {
        {PRICE_TYPE_ASK5, "卖⑤价"}, {PRICE_TYPE_ASK4, "卖④价"}, {PRICE_TYPE_ASK3, "卖③价"},
        {PRICE_TYPE_ASK2, "卖②价"}, {PRICE_TYPE_ASK1, "卖①价"}, {PRICE_TYPE_LATEST, "最新价"},
        {PRICE_TYPE_BID1, "买①价"}, {PRICE_TYPE_BID2, "买②价"}, {PRICE_TYPE_BID3, "买③价"},
        {PRICE_TYPE_BID4, "买④价"}, {PRICE_TYPE_BID5, "买⑤价"}, {PRICE_TYPE_SPECIFIED, "指定价"},
        {PRICE_TYPE_LIMIT, "涨跌停价"}, {PRICE_TYPE_OWN_BEST, "挂单价"}, {PRICE_TYPE_COUNTER_BEST, "对手价"},
        {PRICE_TYPE_AUTO_BOOK, "自动盘口"}, {PRICE_TYPE_PRE_CLOSE, "昨收价"},
        {PRICE_TYPE_MARKET_BEST, "市价最优价"}, {PRICE_TYPE_MARKET_FAK, "市价即成剩撤"},
        {PRICE_TYPE_MARKET_FOK, "市价全额成交或撤"}, {PRICE_TYPE_MARKET_LEVEL1_FAK, "市价一档即成剩撤"},
        {PRICE_TYPE_MARKET_LEVEL5_FAK, "市价五档即成剩撤"}, {PRICE_TYPE_MARKET_LEVEL1_TO_LIMIT, "市价一档即成剩转"},
        {PRICE_TYPE_MARKET_LEVEL5_TO_LIMIT, "市价五档即成剩转"}, {PRICE_TYPE_LIMIT_FOK, "限价即全成否则撤"},
        {PRICE_TYPE_OPTION_MARKET_FAK, "市价即成剩撤"}, {PRICE_TYPE_OPTION_MARKET_FOK, "市价即全成否则撤"},
        {PRICE_TYPE_OPTION_MARKET_TO_LIMIT, "市价剩转限价"}, {PRICE_TYPE_UPPER_LIMIT, "涨停价"},
        {PRICE_TYPE_LOWER_LIMIT, "跌停价"}, {PRICE_TYPE_BEST5_FAK, "最优五档即成剩撤"},
        {PRICE_TYPE_BEST5_TO_LIMIT, "最优五档即成剩转"}, {PRICE_TYPE_COUNTER_BEST_ORDER, "对手方最优价格委托"},
        {PRICE_TYPE_OWN_BEST_ORDER, "本方最优价格委托"}, {PRICE_TYPE_FAK, "即成剩撤"},
        {PRICE_TYPE_SZ_BEST5_FAK, "最优五档即成剩撤"}, {PRICE_TYPE_FOK, "全额成交或撤销委托"},
        {PRICE_TYPE_AFTER_HOURS_FIXED, "盘后定价"}, {PRICE_TYPE_PRE_SETTLEMENT, "昨结算价"},
    };
    TypeManager* m = TypeManager::instance();
    for (const auto& c : cases) {
        // The message prints the number of the price type, which identifies the failing row even
        // where two rows expect the same name.
        EXPECT_EQ(c.name, m->getEnumItemName("qnservice::EPriceType", c.type, 1)) << "price type " << c.type;
    }
    // The gaps of the list have no name and read as their number.
    EXPECT_EQ("17", m->getEnumItemName("qnservice::EPriceType", 17, 1));
    EXPECT_EQ("25", m->getEnumItemName("qnservice::EPriceType", 25, 1));
}

}  // namespace
}  // namespace qnservice
