// Account translation of records: stored records take the account they are handed, order commands and their
// legs take the primitive's account for the leg's key; and the account store translating on arrival.

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "record/CDataTranslator.h"
#include "records/Records.h"
#include "support/AccountStoreTestRecords.h"
#include "support/FakePrimitive.h"
#include "support/TraderCenterScope.h"

namespace qnservice {
namespace test {
namespace {

// A variant of the order record, grouped under the order's base id.
class COrderVariantRecord : public COrderDetail {
    // Adds no fields, so it is still a COrderDetail by type, though it has its own record id. It
    // is listed in TranslatedClasses to show that a derived order is translated like the order
    // itself.
    VARNEL_RECORD_NO_FIELDS(COrderVariantRecord, COrderDetail, 39930, RECORD_ORDER_DETAIL, RECORD_ORDER_DETAIL)
};
VARNEL_RECORD_DEFINE(COrderVariantRecord)

// Claims the order's base id without being an order.
class CImpostorOrderRecord : public IData {
    // Derives straight from IData, so a cast to COrderDetail fails although the base id matches.
    // It has an account member so that a translation going by the id alone would show up as a
    // changed account.
    VARNEL_RECORD_DERIVED(CImpostorOrderRecord, ::qnservice::IData, 39931, -1, RECORD_ORDER_DETAIL,
        (3993101, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {}))
};
VARNEL_RECORD_DEFINE(CImpostorOrderRecord)

// A primitive whose account look-up fails.
class CThrowingPrimitive : public CFakePrimitive {
public:
    boost::shared_ptr<CAccountInfo> getAccountInfoByKey(const std::string&) override
    {
        // Any look-up throws, whatever the key, so a test that expects no exception also proves
        // that no look-up was made.
        throw std::runtime_error("primitive unavailable");
    }
};

// The record's account member, or empty for a class that carries none.
template <class T>
boost::shared_ptr<CAccountInfo> accountOf(const T& record)
{
    // The branch is chosen at compile time and the other one is dropped, so this also compiles for
    // a class that has no m_accountInfo. A plain if would not.
    if constexpr (::qnservice::detail::HasAccountMember<T>::value) {
        return record.m_accountInfo;
    } else {
        (void)record;
        return boost::shared_ptr<CAccountInfo>();
    }
}

// Does nothing for a class without the member. A test must therefore ask HasAccountMember before
// it expects the account to be there.
template <class T>
void setAccountOf(T& record, const boost::shared_ptr<CAccountInfo>& account)
{
    if constexpr (::qnservice::detail::HasAccountMember<T>::value) {
        record.m_accountInfo = account;
    } else {
        (void)record;
        (void)account;
    }
}

// ---- records with a given account ----

template <class T>
class TranslateRecordAccountTest : public ::testing::Test {};

// Each typed test below runs once for every class in this list. A class added here must either
// take the given account or, if it has no account member, stay unchanged.
typedef ::testing::Types<COrderInfo, COrderDetail, CDealDetail, CPositionDetail, CPositionStatics, CInstrumentFee,
                         CExchangeRateInfo, CCreditAssure, CCreditSubjects, CStkUnClosedCompacts, COrderVariantRecord>
    TranslatedClasses;
TYPED_TEST_SUITE(TranslateRecordAccountTest, TranslatedClasses);

TYPED_TEST(TranslateRecordAccountTest, TheRecordSharesTheGivenAccountAndReleasesItsOwn)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    const boost::shared_ptr<TypeParam> record = boost::make_shared<TypeParam>();
    // Watches the record's first account without keeping it alive. Once the inner scope ends and
    // drops copy, the record is the only owner, so the pointer expires exactly when the
    // translation lets that account go.
    boost::weak_ptr<CAccountInfo> partial;
    {
        const boost::shared_ptr<CAccountInfo> copy = testAccount(2, "8800001");
        setAccountOf(*record, copy);
        partial = copy;
    }

    // Passed as an IData pointer, so the translation cannot rely on the static type and has to
    // find out the record's class at run time.
    CDataTranslator::translateAccount(account, boost::shared_ptr<IData>(record));

    // A plain if is enough here, since both branches compile for each class: accountOf returns an
    // empty pointer where there is no member.
    if (::qnservice::detail::HasAccountMember<TypeParam>::value) {
        EXPECT_EQ(account.get(), accountOf(*record).get());   // one object, not a copy
        EXPECT_TRUE(partial.expired());
    } else {
        // A class without an account member is left as it was.
        EXPECT_TRUE(record->isEqual(TypeParam()));
    }
}

TYPED_TEST(TranslateRecordAccountTest, AnEmptyAccountLeavesTheRecordsOwn)
{
    const boost::shared_ptr<CAccountInfo> own = testAccount(2, "8800001");
    const boost::shared_ptr<TypeParam> record = boost::make_shared<TypeParam>();
    setAccountOf(*record, own);
    // An empty account must not be written over the one the record already has; otherwise the
    // record would lose its owner's data.
    CDataTranslator::translateAccount(boost::shared_ptr<CAccountInfo>(), boost::shared_ptr<IData>(record));
    // Where the class has no member, setAccountOf stored nothing, so an empty pointer is expected.
    const boost::shared_ptr<CAccountInfo> expected =
        ::qnservice::detail::HasAccountMember<TypeParam>::value ? own : boost::shared_ptr<CAccountInfo>();
    EXPECT_EQ(expected, accountOf(*record));
}

TEST(TranslateAccountTest, RecordsOutsideTheTableKeepTheirAccount)
{
    // Both accounts are built from the same values but are two objects. Comparing shared pointers
    // compares addresses, so the checks below can tell whether a record was given the other one.
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountInfo> own = testAccount(2, "8800001");

    const boost::shared_ptr<CAccountDetail> detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = own;
    const boost::shared_ptr<CCreditAccountDetail> creditDetail = boost::make_shared<CCreditAccountDetail>();
    creditDetail->m_accountInfo = own;
    const boost::shared_ptr<CCodeOrderParam> leg = boost::make_shared<CCodeOrderParam>();
    leg->m_accountInfo = own;
    const boost::shared_ptr<CRepurchaseAgreementContractInfo> contract =
        boost::make_shared<CRepurchaseAgreementContractInfo>();
    contract->m_accountInfo = own;
    const boost::shared_ptr<CImpostorOrderRecord> impostor = boost::make_shared<CImpostorOrderRecord>();
    impostor->m_accountInfo = own;
    const boost::shared_ptr<CTaskDetail> task = boost::make_shared<CTaskDetail>();
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    // Gives the command one leg, to show that the form taking an account leaves the legs of a
    // command alone too.
    command->m_vecOrderParams.resize(1);
    command->m_vecOrderParams[0].m_accountInfo = own;

    CDataTranslator::translateAccount(account, std::vector<boost::shared_ptr<IData>>{
                                                   detail, creditDetail, leg, contract, impostor, task, command});

    EXPECT_EQ(own, detail->m_accountInfo);
    EXPECT_EQ(own, creditDetail->m_accountInfo);
    EXPECT_EQ(own, leg->m_accountInfo);
    EXPECT_EQ(own, contract->m_accountInfo);
    EXPECT_EQ(own, impostor->m_accountInfo);   // base id 542, but not an order
    // The task is given no account, so it is compared as a whole with a fresh one to show that
    // nothing in it changed.
    EXPECT_TRUE(task->isEqual(CTaskDetail()));
    EXPECT_EQ(own, command->m_vecOrderParams[0].m_accountInfo);
}

TEST(TranslateAccountTest, TheListFormTranslatesEachRecordInOrderAndSkipsEmptyOnes)
{
    // The order starts without an account and the deal with another copy; both must end with this
    // object. The empty entries stand before each of them, so stopping at the first empty pointer
    // would leave both untranslated.
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = testAccount(2, "8800001");

    CDataTranslator::translateAccount(account, std::vector<boost::shared_ptr<IData>>{
                                                   boost::shared_ptr<IData>(), order, boost::shared_ptr<IData>(), deal});
    EXPECT_EQ(account, order->m_accountInfo);
    EXPECT_EQ(account, deal->m_accountInfo);

    // These calls have no result to check; the test passes if they return without crashing. The
    // last two look alike but take different overloads, one for IData and one for COrderCommand.
    CDataTranslator::translateAccount(account, std::vector<boost::shared_ptr<IData>>());
    CDataTranslator::translateAccount(account, boost::shared_ptr<IData>());
    CDataTranslator::translateAccount(boost::shared_ptr<IData>());
    CDataTranslator::translateAccount(boost::shared_ptr<COrderCommand>());
}

// ---- order commands and legs ----

class CTranslateLegsTest : public ::testing::Test {
protected:
    // Registers one account under its own key and installs the primitive, so a leg for account
    // "8800001" finds it while a leg for "unknown" does not.
    void SetUp() override
    {
        m_registered = testAccount(2, "8800001");
        // The name sets this account apart from the partial copies that the legs carry, which are
        // built from the same type and id.
        m_registered->m_strAccountName = "registered";
        m_primitive->setAccountInfo(m_registered->getKey(), m_registered);
        m_scope->setPrimitive(m_primitive);
    }

    // A leg carrying a partial copy of an account.
    static CCodeOrderParam leg(const std::string& accountId)
    {
        CCodeOrderParam param;
        // Each call makes a new account object, so even two legs with the same id start with
        // different pointers.
        param.m_accountInfo = testAccount(2, accountId);
        return param;
    }

    static boost::shared_ptr<COrderCommand> command(int kind, const std::vector<CCodeOrderParam>& legs)
    {
        const boost::shared_ptr<COrderCommand> record = boost::make_shared<COrderCommand>();
        // The kind decides whether the legs are translated at all; 0 is used where a test wants
        // the usual case.
        record->m_nTraderType = kind;
        record->m_vecOrderParams = legs;
        return record;
    }

    // The primitive set through this scope is the one the translation asks. Tests replace it with
    // an empty or a throwing one after SetUp has run.
    CTraderCenterScope m_scope;
    // The fixture is built anew for each test, so the list of account queries starts empty every
    // time.
    boost::shared_ptr<CFakePrimitive> m_primitive = boost::make_shared<CFakePrimitive>();
    boost::shared_ptr<CAccountInfo> m_registered;
};

TEST_F(CTranslateLegsTest, EachLegOfACommandTakesThePrimitivesAccountForItsKey)
{
    // Covers the three cases for a leg: a known key, an unknown key and no account. The known one
    // comes twice, and the primitive is asked twice, so results are not remembered between legs.
    const boost::shared_ptr<COrderCommand> cmd = command(0, {leg("8800001"), leg("unknown"), CCodeOrderParam(),
                                                             leg("8800001")});
    // Kept before the call, because afterwards only the pointer can show that the leg still has
    // its own account.
    const boost::shared_ptr<CAccountInfo> unknown = cmd->m_vecOrderParams[1].m_accountInfo;

    CDataTranslator::translateAccount(cmd);

    EXPECT_EQ(m_registered, cmd->m_vecOrderParams[0].m_accountInfo);
    EXPECT_EQ(unknown, cmd->m_vecOrderParams[1].m_accountInfo);   // not held by the primitive: kept
    EXPECT_FALSE(cmd->m_vecOrderParams[2].m_accountInfo);         // no account: none given
    EXPECT_EQ(m_registered, cmd->m_vecOrderParams[3].m_accountInfo);
    // Asked in leg order, never for the leg without an account.
    EXPECT_EQ((std::vector<std::string>{m_registered->getKey(), unknown->getKey(), m_registered->getKey()}),
              m_primitive->accountQueries());
}

TEST_F(CTranslateLegsTest, HedgeCommandsKeepTheirLegsWhileOnlyTheExactKindsCount)
{
    // The kind is compared as a whole and not bit by bit. 4 and 4096 keep their legs, but 4 | 2 is
    // 6 and 4096 | 4 is 4100, and both are translated although they contain those bits.
    const struct {
        int kind;
        bool translated;
    } cases[] = {{4, false}, {4096, false}, {0, true}, {2, true}, {4 | 2, true}, {4096 | 4, true}, {512, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const boost::shared_ptr<COrderCommand> cmd = command(c.kind, {leg("8800001")});
        const boost::shared_ptr<CAccountInfo> partial = cmd->m_vecOrderParams[0].m_accountInfo;
        CDataTranslator::translateAccount(cmd);
        EXPECT_EQ(c.translated ? m_registered : partial, cmd->m_vecOrderParams[0].m_accountInfo);
    }
}

TEST_F(CTranslateLegsTest, LegListsSkipEmptyPointersAndLegsWithoutAccount)
{
    // The list of pointers may hold empty entries, which must stay empty. The account is replaced
    // inside the leg that the pointer refers to, so the list itself keeps its size and order.
    std::vector<boost::shared_ptr<CCodeOrderParam>> shared = {
        boost::shared_ptr<CCodeOrderParam>(), boost::make_shared<CCodeOrderParam>(leg("8800001")),
        boost::make_shared<CCodeOrderParam>()};
    CDataTranslator::translateAccount(shared);
    EXPECT_FALSE(shared[0]);
    EXPECT_EQ(m_registered, shared[1]->m_accountInfo);
    EXPECT_FALSE(shared[2]->m_accountInfo);

    // Here the legs are stored by value, so the translation has to change the caller's own list;
    // working on a copy would have no effect.
    std::vector<CCodeOrderParam> values = {CCodeOrderParam(), leg("8800001")};
    CDataTranslator::translateAccount(values);
    EXPECT_FALSE(values[0].m_accountInfo);
    EXPECT_EQ(m_registered, values[1].m_accountInfo);
    // Counts the queries of both calls together: one leg with an account in each list makes two.
    // Empty pointers and legs without an account add none.
    EXPECT_EQ(2u, m_primitive->accountQueries().size());
}

TEST_F(CTranslateLegsTest, TheFormWithoutAccountTranslatesLegsAndLegListsOnly)
{
    const boost::shared_ptr<CCodeOrderParam> single = boost::make_shared<CCodeOrderParam>(leg("8800001"));
    const boost::shared_ptr<CCodeOrderParamList> list = boost::make_shared<CCodeOrderParamList>();
    list->m_vecParams = {leg("8800001"), CCodeOrderParam()};
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountInfo> orderAccount = order->m_accountInfo;
    // A command is not one of the two types this form handles.
    const boost::shared_ptr<COrderCommand> cmd = command(0, {leg("8800001")});
    const boost::shared_ptr<CAccountInfo> cmdLegAccount = cmd->m_vecOrderParams[0].m_accountInfo;

    // The loop variable is an IData pointer, which selects the form without an account even for
    // the command. Passed as a COrderCommand pointer, the same command would have its legs
    // translated.
    for (const boost::shared_ptr<IData>& record : std::vector<boost::shared_ptr<IData>>{single, list, order, cmd}) {
        CDataTranslator::translateAccount(record);
    }

    EXPECT_EQ(m_registered, single->m_accountInfo);
    EXPECT_EQ(m_registered, list->m_vecParams[0].m_accountInfo);
    EXPECT_FALSE(list->m_vecParams[1].m_accountInfo);
    // An order is left alone here because this form has no account to hand it, even though the
    // primitive holds one for its key.
    EXPECT_EQ(orderAccount, order->m_accountInfo);
    EXPECT_EQ(cmdLegAccount, cmd->m_vecOrderParams[0].m_accountInfo);
}

TEST_F(CTranslateLegsTest, WithoutAPrimitiveEveryLegIsLeftAsItWas)
{
    // Takes away the primitive that SetUp installed. The translation must then keep the partial
    // accounts instead of clearing them or failing.
    m_scope->setPrimitive(boost::shared_ptr<IPrimitive>());
    const boost::shared_ptr<COrderCommand> cmd = command(0, {leg("8800001")});
    const boost::shared_ptr<CAccountInfo> partial = cmd->m_vecOrderParams[0].m_accountInfo;
    std::vector<CCodeOrderParam> values = {leg("8800001")};
    const boost::shared_ptr<CAccountInfo> valuePartial = values[0].m_accountInfo;

    CDataTranslator::translateAccount(cmd);
    CDataTranslator::translateAccount(values);

    EXPECT_EQ(partial, cmd->m_vecOrderParams[0].m_accountInfo);
    EXPECT_EQ(valuePartial, values[0].m_accountInfo);
}

TEST_F(CTranslateLegsTest, AFailingLookUpReachesTheCaller)
{
    m_scope->setPrimitive(boost::make_shared<CThrowingPrimitive>());
    const boost::shared_ptr<COrderCommand> cmd = command(0, {leg("8800001")});
    // The exception is not swallowed, so a caller of the translation has to be ready for whatever
    // the primitive's look-up throws.
    EXPECT_THROW(CDataTranslator::translateAccount(cmd), std::runtime_error);
    // A leg without an account needs no look-up.
    EXPECT_NO_THROW(CDataTranslator::translateAccount(command(0, {CCodeOrderParam()})));
}

// ---- the account store translating on arrival ----

class CStoreTranslationTest : public CTranslateLegsTest {
protected:
    boost::shared_ptr<CAccountData> store(int mode)
    {
        // The store gets its account before a record arrives, since that account is what mode two
        // hands to the records.
        const boost::shared_ptr<CAccountData> result = newStore(mode);
        result->setAccountInfo(m_storeAccount);
        return result;
    }

    // Same id as the registered account but another object, which lets the tests tell whether a
    // record was given the store's account or the primitive's.
    boost::shared_ptr<CAccountInfo> m_storeAccount = testAccount(2, "8800001");
};

TEST_F(CStoreTranslationTest, ModeTwoGivesEveryTranslatedRecordTheStoresOwnAccountBeforeAnyoneSeesIt)
{
    const boost::shared_ptr<CAccountData> localStore = store(ACCOUNT_STARTUP_LOCAL_ACCOUNT);
    std::vector<boost::shared_ptr<CAccountInfo>> seen;
    // The callback notes the account at the moment of delivery. Checking the record only
    // afterwards could not show whether it was translated before or after the subscribers were
    // called.
    const boost::shared_ptr<CAccountData::SubRequest> handle =
        localStore->subscribe(RECORD_ORDER_DETAIL, std::string(), [&](const boost::shared_ptr<IData>& record) {
            // The cast result is used without a check, which holds because the subscription is for
            // order details only.
            seen.push_back(boost::dynamic_pointer_cast<COrderDetail>(record)->m_accountInfo);
        });

    const boost::shared_ptr<COrderDetail> first = boost::make_shared<COrderDetail>();
    first->m_strOrderSysID = "1";   // arrives without an account
    const boost::shared_ptr<COrderDetail> second = boost::make_shared<COrderDetail>();
    second->m_strOrderSysID = "2";
    second->m_accountInfo = testAccount(2, "8800001");   // arrives with a partial copy
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    localStore->updateData(first, false);
    localStore->updateData(second, false);
    localStore->updateData(deal, false);
    // An empty record must pass through the store without a crash and without reaching the
    // subscriber.
    localStore->updateData(boost::shared_ptr<IData>(), false);

    EXPECT_EQ(m_storeAccount, first->m_accountInfo);
    EXPECT_EQ(m_storeAccount, second->m_accountInfo);
    EXPECT_EQ(m_storeAccount, deal->m_accountInfo);
    // Two entries for four updates: only the orders reach this subscriber, and both already carry
    // the store's account.
    EXPECT_EQ((std::vector<boost::shared_ptr<CAccountInfo>>{m_storeAccount, m_storeAccount}), seen);
    // Filed under the key the record has with the store's account.
    EXPECT_EQ(first, localStore->getData(RECORD_ORDER_DETAIL, first->getKey()));
    // A position of 0 means that the order's key begins with the account's key. The first order
    // arrived without an account, so its key could only take this form after the translation.
    EXPECT_EQ(0u, first->getKey().find(m_storeAccount->getKey()));
}

TEST_F(CStoreTranslationTest, ModeTwoLeavesOtherRecordsAloneAndSendsCommandLegsToThePrimitive)
{
    const boost::shared_ptr<CAccountData> localStore = store(ACCOUNT_STARTUP_LOCAL_ACCOUNT);
    const boost::shared_ptr<CAccountInfo> own = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountDetail> detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = own;
    // One leg is known to the primitive and one is not, so the command shows both outcomes on its
    // way through the store.
    const boost::shared_ptr<COrderCommand> cmd = command(0, {leg("8800001"), leg("unknown")});
    const boost::shared_ptr<CAccountInfo> unknown = cmd->m_vecOrderParams[1].m_accountInfo;
    // Kind 4 keeps its legs in the store as well, so the rule for hedge commands also holds on
    // this path.
    const boost::shared_ptr<COrderCommand> hedge = command(4, {leg("8800001")});
    const boost::shared_ptr<CAccountInfo> hedgeLeg = hedge->m_vecOrderParams[0].m_accountInfo;

    localStore->updateData(detail, false);
    localStore->updateData(cmd, false);
    localStore->updateData(hedge, false);

    EXPECT_EQ(own, detail->m_accountInfo);
    EXPECT_EQ(m_registered, cmd->m_vecOrderParams[0].m_accountInfo);   // the primitive's, not the store's
    EXPECT_NE(m_storeAccount, cmd->m_vecOrderParams[0].m_accountInfo);
    EXPECT_EQ(unknown, cmd->m_vecOrderParams[1].m_accountInfo);
    EXPECT_EQ(hedgeLeg, hedge->m_vecOrderParams[0].m_accountInfo);
}

TEST_F(CStoreTranslationTest, OtherModesNeverTranslate)
{
    // Runs the same three updates for each of the other start-up modes, with a new store and new
    // records, so that nothing carries over from one round to the next.
    for (const int mode : {ACCOUNT_STARTUP_NORMAL, ACCOUNT_STARTUP_SERVER_POSITION, ACCOUNT_STARTUP_PLAIN_STATICS,
                           ACCOUNT_STARTUP_PRICE_PUBLISH}) {
        SCOPED_TRACE(mode);
        const boost::shared_ptr<CAccountData> plainStore = store(mode);
        const boost::shared_ptr<CAccountInfo> partial = testAccount(2, "8800001");
        const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = partial;
        // Arrives without an account and must stay that way, while the order above shows that an
        // existing account is not replaced either.
        const boost::shared_ptr<CPositionStatics> statics = boost::make_shared<CPositionStatics>();
        const boost::shared_ptr<COrderCommand> cmd = command(0, {leg("8800001")});
        const boost::shared_ptr<CAccountInfo> legAccount = cmd->m_vecOrderParams[0].m_accountInfo;

        plainStore->updateData(order, false);
        plainStore->updateData(statics, false);
        plainStore->updateData(cmd, false);

        EXPECT_EQ(partial, order->m_accountInfo);
        EXPECT_FALSE(statics->m_accountInfo);
        EXPECT_EQ(legAccount, cmd->m_vecOrderParams[0].m_accountInfo);
    }
    // Checked after all rounds. Each round sent a command whose leg has an account, so a single
    // translated command would have left a query here.
    EXPECT_TRUE(m_primitive->accountQueries().empty());
}

}  // namespace
}  // namespace test
}  // namespace qnservice
