// The in-memory instrument, fee and exchange-rate centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "calc/CDealDetailHelper.h"
#include "records/Records.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/MemoryExchangeRateCenter.h"
#include "tradercenter/MemoryFeeCenter.h"
#include "tradercenter/MemoryInstrumentCenter.h"
#include "utils/Hash.h"

namespace qnservice {
namespace {

// Files records in the in-memory centres and checks what look-ups return after replacement,
// removal and concurrent use. Results are mostly compared by pointer, so a hit must be the very
// object filed and not an equal one; fee records served with the asker's account are the
// exception. A fixture gives one group of tests a filled instrument centre, while the others build
// their own. The index test mirrors its filings in a std::map and compares the two after each
// phase. The threaded tests count faults in an atomic and check the count after joining.
boost::shared_ptr<CInstrumentDetail> makeInstrument(const std::string& market, const std::string& code,
                                                    const std::string& product = std::string(), int mainContract = 0)
{
    auto instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = market;
    instrument->InstrumentID = code;
    instrument->ProductID = product;
    instrument->MainContract = mainContract;
    return instrument;
}

// The broker type is the same for the accounts made here, so two of them differ only by their id.
// Tests that care about the type overwrite it.
boost::shared_ptr<CAccountInfo> makeAccount(const std::string& accountId)
{
    auto account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = 1;
    account->m_strAccountID = accountId;
    return account;
}

// GoogleTest builds a new fixture object for each test, so instruments replaced by one test are
// back for the next.
class MemoryInstrumentCenterTest : public ::testing::Test {
protected:
    // Runs after the members below are initialised, so the instruments exist by the time they are
    // filed.
    void SetUp() override
    {
        // Seven instruments and one null. The null must be skipped, which the counts of 7 in the
        // tests rely on; four of the seven belong to SF.
        center.updateInstruments({cu, cuNext, rb, stock, sameCodeSz, hk, makeInstrument("SF", "ag2406", "ag"),
                                  boost::shared_ptr<CInstrumentDetail>()});
    }

    CMemoryInstrumentCenter center;
    boost::shared_ptr<CInstrumentDetail> cu = makeInstrument("SF", "cu2405", "cu", 1);
    boost::shared_ptr<CInstrumentDetail> cuNext = makeInstrument("SF", "cu2406", "cu");
    // The code is in capitals while the product is not, so that a look-up by rb2410 has to ignore
    // case to find it.
    boost::shared_ptr<CInstrumentDetail> rb = makeInstrument("SF", "RB2410", "rb", 1);
    boost::shared_ptr<CInstrumentDetail> stock = makeInstrument("SH", "600000");
    boost::shared_ptr<CInstrumentDetail> sameCodeSz = makeInstrument("SZ", "600000");  // same code, other market
    boost::shared_ptr<CInstrumentDetail> hk = makeInstrument("HGT", "00700");
};

TEST_F(MemoryInstrumentCenterTest, LooksUpByMarketCodeKeyAndCodeAlone)
{
    EXPECT_EQ(center.getInstrument("SF", "cu2405"), cu);
    // The code exists, but under another market, so the market must take part in the match.
    EXPECT_FALSE(center.getInstrument("DF", "cu2405"));
    boost::shared_ptr<CInstrumentDetail> out;
    // This form reports success by its return value and hands the instrument over through the
    // first argument.
    EXPECT_TRUE(center.getInstrument(out, "SH", "600000"));
    EXPECT_EQ(out, stock);

    EXPECT_EQ(center.getInstrumentByKey("SF.cu2405"), cu);
    // A key needs its market part; a bare code is refused here, although getInstrumentByCode
    // accepts both forms.
    EXPECT_FALSE(center.getInstrumentByKey("cu2405"));
    EXPECT_FALSE(center.getInstrumentByKey("SF.cu2499"));

    // getInstrumentByCode is the lenient look-up: it takes an exact code, a full key or a code in
    // other case. A code held by two markets must give a fixed answer, so 600000 resolves to SH,
    // which sorts before SZ.
    const struct {
        const char* code;
        boost::shared_ptr<CInstrumentDetail> expected;
    } cases[] = {
        {"cu2405", cu},          // exact code
        {"600000", stock},       // held by SH and SZ: the first market in text order
        {"SF.cu2406", cuNext},   // an instrument key
        {"rb2410", rb},          // case differs
        {"CU2405", cu},
        {"cu2499", {}},          // unknown: empty
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(center.getInstrumentByCode(c.code), c.expected) << c.code;
    }
}

TEST_F(MemoryInstrumentCenterTest, SetInstrumentDetailReplacesOnlyTheListedMarkets)
{
    auto newAu = makeInstrument("SF", "au2406", "au");
    // The market list says what is removed, not what may be added: DF is not listed, yet its
    // instrument is filed as well.
    center.setInstrumentDetail({"SF"}, {newAu, makeInstrument("DF", "m2409", "m")});

    EXPECT_FALSE(center.getInstrument("SF", "cu2405"));
    EXPECT_FALSE(center.getInstrumentByCode("cu2405"));  // the code index forgets replaced instruments
    EXPECT_FALSE(center.getInstrumentByCode("RB2410"));
    EXPECT_EQ(center.getInstrument("SF", "au2406"), newAu);
    EXPECT_TRUE(center.getInstrument("DF", "m2409"));
    // SH was not listed, so its instrument must survive, both under its market and in the look-up
    // by code below.
    EXPECT_EQ(center.getInstrument("SH", "600000"), stock);
    EXPECT_EQ(center.getInstrumentByCode("600000"), stock);
}

TEST_F(MemoryInstrumentCenterTest, UpdateReplacesTheInstrumentOfTheSameMarketAndCode)
{
    // A separate object with the same market and code, so the pointer comparison tells the new one
    // from the old.
    auto replacement = makeInstrument("SF", "cu2405", "cu");
    center.updateInstruments({replacement});
    EXPECT_EQ(center.getInstrument("SF", "cu2405"), replacement);
    // Still seven: the update took the place of the old entry and did not add a second one.
    EXPECT_EQ(center.getInstruments().size(), 7u);
}

TEST_F(MemoryInstrumentCenterTest, ListsByMarketMainContractProductAndFilter)
{
    const auto all = center.getInstruments();
    ASSERT_EQ(all.size(), 7u);
    // Keys of the returned map are the market, a dot and the code.
    EXPECT_EQ(all.at("SF.cu2405"), cu);

    const auto shfe = center.getExchangeInstruments("SF");
    // The four are cu2405, cu2406, RB2410 and ag2406; the last is filed in SetUp without a member
    // of its own.
    EXPECT_EQ(shfe.size(), 4u);
    EXPECT_EQ(shfe.count("SH.600000"), 0u);

    // Only cu2405 and RB2410 were made with the main contract flag set to 1, hence two entries.
    const auto mains = center.getFutureMainContractInstruments("SF");
    ASSERT_EQ(mains.size(), 2u);
    EXPECT_EQ(mains.at("SF.RB2410"), rb);
    EXPECT_TRUE(center.getFutureMainContractInstruments("SH").empty());

    // The result is a sequence, and its order is checked too: cu2405 comes before cu2406.
    const auto copper = center.getProductInstruments("cu");
    ASSERT_EQ(copper.size(), 2u);
    EXPECT_EQ(copper[0], cu);
    EXPECT_EQ(copper[1], cuNext);

    // The filter compares category, class and kind only: any SH stock code stands for all SH stocks.
    const auto shStocks = center.getInstrumentsByFilter({genSecu("SH", "600036")});
    // 600036 itself is not filed; it packs to the same value as 600000 and so selects it. The SZ
    // instrument with the same code must stay out.
    ASSERT_EQ(shStocks.size(), 1u);
    EXPECT_EQ(shStocks.begin()->second, stock);
    // An empty filter selects nothing; it does not mean no restriction.
    EXPECT_TRUE(center.getInstrumentsByFilter({}).empty());
}

TEST_F(MemoryInstrumentCenterTest, HasTestsLookAtTheKindOfMarketHoldingTheCode)
{
    // Adds instruments in the kinds of market the fixture lacks, so that the tests below have
    // something to find.
    center.updateInstruments({makeInstrument("SHO", "10004567"), makeInstrument("SFO", "cu2405C70000"),
                              makeInstrument("NEEQ", "830001"), makeInstrument("SGT", "00005"),
                              makeInstrument("SHGE", "Au(T+D)"), makeInstrument("CME", "ES2406"),
                              makeInstrument("NYSE", "IBM")});
    // Rows hold pointers to member functions, so one loop covers the whole family. Apart from the
    // unknown code in the last row, the codes expected to fail are filed too, in another kind of
    // market. A false answer therefore comes from the market and not from a missing instrument.
    const struct {
        bool (CMemoryInstrumentCenter::*test)(const std::string&);
        const char* name;
        const char* yes;
        const char* no;
    } cases[] = {
        {&CMemoryInstrumentCenter::hasStock, "hasStock", "600000", "cu2405"},
        {&CMemoryInstrumentCenter::hasFuture, "hasFuture", "cu2405", "600000"},
        {&CMemoryInstrumentCenter::hasGold, "hasGold", "Au(T+D)", "cu2405"},
        {&CMemoryInstrumentCenter::hasOption, "hasOption", "10004567", "cu2405C70000"},
        {&CMemoryInstrumentCenter::hasFutureOption, "hasFutureOption", "cu2405C70000", "10004567"},
        {&CMemoryInstrumentCenter::hasNeeq, "hasNeeq", "830001", "600000"},
        {&CMemoryInstrumentCenter::hasHkstock, "hasHkstock", "00700", "00005"},
        {&CMemoryInstrumentCenter::hasSkstock, "hasSkstock", "00005", "00700"},
        {&CMemoryInstrumentCenter::hasOuterFuture, "hasOuterFuture", "ES2406", "IBM"},
        {&CMemoryInstrumentCenter::hasOuterStock, "hasOuterStock", "IBM", "ES2406"},
        {&CMemoryInstrumentCenter::hasCode, "hasCode", "IBM", "unknown"},
    };
    for (const auto& c : cases) {
        // The inner parentheses are required: a call binds tighter than the member pointer
        // operator.
        EXPECT_TRUE((center.*c.test)(c.yes)) << c.name << " " << c.yes;
        EXPECT_FALSE((center.*c.test)(c.no)) << c.name << " " << c.no;
    }
}

TEST(MemoryInstrumentCenterTables, TablesHandedOverAreFoundByTheirKeys)
{
    CMemoryInstrumentCenter center;
    // A trader type that was never set gives an empty table, not an error. Type 1 below shows that
    // setting 512 leaves other types alone.
    EXPECT_TRUE(center.getTraderTypeInstruments(512).empty());
    IInstrumentCenter::InstrumentMap otc = {{"SOTC.A1", makeInstrument("SOTC", "A1")}};
    center.setTraderTypeInstruments(512, otc);
    // The getter for 512 and the general getter must return the same table.
    EXPECT_EQ(center.getTraderType512Instruments(), otc);
    EXPECT_EQ(center.getTraderTypeInstruments(512), otc);
    EXPECT_TRUE(center.getTraderTypeInstruments(1).empty());

    // Bond tables: the record classes are opaque here; null records stand in, found by their keys.
    std::map<std::string, boost::shared_ptr<CConvertibleExpires>> expiries = {{"SH110059", {}}};
    center.setConvertibleExpiresInfos(expiries);
    // Checked by key, because the record behind it is null and a test of the pointer would look
    // like a miss.
    EXPECT_EQ(center.getConvertibleExpiresInfos().count("SH110059"), 1u);

    center.setCBondSameIssuer({{"issuer A", {"110059", "113050"}}, {"issuer B", {"123001"}}});
    // The look-up goes from a member bond to its issuer's entry. The map has one element, keyed by
    // the issuer, and the other issuer is left out.
    const auto same = center.getCBondSameIssuer("113050");
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same.begin()->first, "issuer A");
    EXPECT_TRUE(center.getCBondSameIssuer("999999").empty());

    // Empty before anything is set, so the hit further down comes from the call that follows.
    EXPECT_FALSE(center.getBondMarketInfo("019547"));
    center.setBondMarketInfo("019547", 1);
    center.setSubscribeMarketInfo("787001", 0);
    ASSERT_TRUE(center.getBondMarketInfo("019547"));
    EXPECT_EQ(center.getBondMarketInfo("019547")->m_nMarket, 1);
    // The record carries the code it was filed under. Market 0 is a valid value here and still
    // produces a record.
    EXPECT_EQ(center.getSubscribeMarketInfo("787001")->m_strCode, "787001");
    // A market of -1 removes the entry instead of storing it.
    center.setBondMarketInfo("019547", -1);
    EXPECT_FALSE(center.getBondMarketInfo("019547"));

    IInstrumentCenter::InstrumentPairs first = {{"m2409", "y2409"}, {"a2409", "m2409"}};
    IInstrumentCenter::InstrumentPairs second = {{"i2409", "j2409"}};
    center.setDCEPairLists(first, second);
    // The same variable is used for both lists. The second getter must replace its content:
    // appending would leave three pairs where one is expected.
    IInstrumentCenter::InstrumentPairs out;
    center.getDCEFirstPairList(out);
    EXPECT_EQ(out, first);
    center.getDCESecondPairList(out);
    EXPECT_EQ(out, second);

    // Two null pointers. The table is handed over as it is and keeps both, unlike
    // updateInstruments, which skips a null.
    std::vector<boost::shared_ptr<CETFDetail>> etfs(2);
    center.setETFDetails(etfs);
    EXPECT_EQ(center.getETFDetails().size(), 2u);
}

TEST(MemoryInstrumentCenterConcurrency, ReadersRaceUpdates)
{
    CMemoryInstrumentCenter center;
    // The writer sets this after its last round, which ends the readers' loops.
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread writer([&] {
        // Each round swaps the whole SF market for a single instrument, with codes running from
        // cu2400 to cu2411. A reader that sees two has caught the old and the new together.
        for (int round = 0; round < 500; ++round) {
            center.setInstrumentDetail({"SF"}, {makeInstrument("SF", "cu" + std::to_string(2400 + round % 12))});
        }
        stop = true;
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const auto all = center.getExchangeInstruments("SF");
                if (all.size() > 1) ++wrong;  // a replacement is never seen half done
                // The result is ignored, since cu2405 is filed only in some rounds. The call is
                // there to read by code while the writer replaces instruments.
                center.getInstrumentByCode("cu2405");
            }
        });
    }
    // The writer is joined first because it is the one that lets the readers stop.
    writer.join();
    for (std::thread& r : readers) r.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Look-ups by market and code agree with what was filed through many filings, replacements of a market, updates of
// the same key and a clearing: enough instruments for the index to grow several times and for removals from the
// middle of its probe runs.
TEST(MemoryInstrumentCenterIndex, LookUpsFollowEveryFilingAndRemoval)
{
    CMemoryInstrumentCenter center;
    // The same 400 codes go into five markets, 2000 instruments in all, so a look-up that confused
    // markets would return the wrong pointer.
    const std::vector<std::string> markets = {"SF", "DF", "ZF", "SH", "SZ"};
    const int codes = 400;
    // The model the centre is compared with. Each change to the centre below is repeated here
    // before the next check.
    std::map<std::pair<std::string, std::string>, boost::shared_ptr<CInstrumentDetail>> filed;
    // Asks for all 2000 pairs, filed or not, so an entry that should be gone is noticed as well as
    // one that was lost. Mismatches are summed to give one message instead of thousands.
    const auto check = [&](const std::string& when) {
        int mismatches = 0;
        for (const std::string& market : markets) {
            for (int i = 0; i < codes; ++i) {
                const std::string code = "c" + std::to_string(i);
                const auto it = filed.find({market, code});
                const auto expected = it == filed.end() ? boost::shared_ptr<CInstrumentDetail>() : it->second;
                // The comparison adds 1 for a wrong answer and 0 for a right one.
                mismatches += center.getInstrument(market, code) != expected;
                mismatches += center.getInstrumentByKey(market + "." + code) != expected;
            }
        }
        EXPECT_EQ(mismatches, 0) << when;
        // Catches what the pairwise look-ups cannot: surplus entries under other keys.
        EXPECT_EQ(center.getInstruments().size(), filed.size()) << when;
    };
    // The fixed seed repeats the same draws on each run, so a failing round can be reproduced.
    std::mt19937 random(54);

    // Filed in a shuffled order, in batches.
    std::vector<boost::shared_ptr<CInstrumentDetail>> all;
    for (const std::string& market : markets) {
        for (int i = 0; i < codes; ++i) {
            all.push_back(makeInstrument(market, "c" + std::to_string(i)));
        }
    }
    std::shuffle(all.begin(), all.end(), random);
    // 97 does not divide 2000, so there are 20 full batches and a last one of 60. The min below
    // keeps that last batch inside the vector.
    for (std::size_t begin = 0; begin < all.size(); begin += 97) {
        const std::vector<boost::shared_ptr<CInstrumentDetail>> batch(
            all.begin() + static_cast<std::ptrdiff_t>(begin),
            all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), begin + 97)));
        center.updateInstruments(batch);
        for (const auto& instrument : batch) {
            filed[{instrument->ExchangeID, instrument->InstrumentID}] = instrument;
        }
    }
    check("filed");

    // A market replaced by a random part of its codes, or emptied; then an update of codes of another market.
    for (int round = 0; round < 12; ++round) {
        const std::string& market = markets[random() % markets.size()];
        std::vector<boost::shared_ptr<CInstrumentDetail>> kept;
        // In rounds 3, 7 and 11 the share is 0 and the market is emptied. Otherwise it is a
        // percentage from 0 to 99 of the codes to keep.
        const unsigned share = round % 4 == 3 ? 0 : random() % 100;
        for (int i = 0; i < codes; ++i) {
            if (random() % 100 < share) {
                // Kept codes get new objects, so a look-up that still returned the former
                // instrument would fail the pointer comparison.
                kept.push_back(makeInstrument(market, "c" + std::to_string(i)));
            }
        }
        center.setInstrumentDetail({market}, kept);
        for (auto it = filed.begin(); it != filed.end();) {
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
            // steps forward only for other markets.
            it = it->first.first == market ? filed.erase(it) : std::next(it);
        }
        for (const auto& instrument : kept) {
            filed[{market, instrument->InstrumentID}] = instrument;
        }
        check("market " + market + " replaced in round " + std::to_string(round));

        // The market follows the round number and the code is drawn at random, so the update may
        // replace a filed instrument or add one that the replacements had dropped.
        const std::string& other = markets[(round + 1) % markets.size()];
        const auto replacement = makeInstrument(other, "c" + std::to_string(random() % codes));
        center.updateInstruments({replacement});
        filed[{other, replacement->InstrumentID}] = replacement;
        check("update of " + other + " in round " + std::to_string(round));
    }

    // Clearing must leave the index usable. The empty state is checked first, then one instrument
    // is filed again and has to be the only one found.
    center.clearInstruments();
    filed.clear();
    check("cleared");
    const auto again = makeInstrument("SF", "c7");
    center.updateInstruments({again});
    filed[{"SF", "c7"}] = again;
    check("filed after the clearing");
}

// Look-ups race filings and removals that grow the index and move entries within it: an instrument that stays
// filed is found every time, one that comes and goes is found whole or not at all.
TEST(MemoryInstrumentCenterConcurrency, LookUpsRaceFilingsAndRemovals)
{
    CMemoryInstrumentCenter center;
    std::vector<boost::shared_ptr<CInstrumentDetail>> stable;
    // Codes 600000 to 600199 in SH. The writer touches only SF, so these must be found at any
    // moment.
    for (int i = 0; i < 200; ++i) {
        stable.push_back(makeInstrument("SH", std::to_string(600000 + i)));
    }
    center.updateInstruments(stable);
    // Writer and readers derive the codes from the same function, cu2400 to cu2699 for the 300
    // numbers used.
    const auto churnCode = [](int i) { return "cu" + std::to_string(2400 + i); };

    constexpr int kReaders = 3;
    std::atomic<int> started{0};
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < kReaders; ++t) {
        readers.emplace_back([&] {
            // Announces that this reader is running; the main thread waits for the count before it
            // starts to write.
            ++started;
            while (!stop.load()) {
                for (const auto& instrument : stable) {
                    // An empty result counts as wrong too: an entry moved within the index must
                    // not be missed for a moment.
                    if (center.getInstrument("SH", instrument->InstrumentID) != instrument) {
                        ++wrong;
                    }
                }
                for (int i = 0; i < 300; ++i) {
                    // A miss is fine here, as the writer keeps removing these. The local shared
                    // pointer keeps a found instrument alive while its fields are read, even if it
                    // is removed meanwhile.
                    const auto found = center.getInstrument("SF", churnCode(i));
                    if (found && (found->ExchangeID != "SF" || found->InstrumentID != churnCode(i))) {
                        ++wrong;
                    }
                }
            }
        });
    }
    // The readers are running before the writer starts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Without this wait the writer could finish before a reader ran and the test would race
    // nothing. The deadline keeps it from waiting for ever.
    while (started.load() < kReaders && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_EQ(started.load(), kReaders);
    for (int round = 0; round < 200; ++round) {
        std::vector<boost::shared_ptr<CInstrumentDetail>> churn;
        // Start and step vary with the round, so the filed set swells and shrinks: round 0 files
        // all 300 codes, round 4 files every fifth from 4 on, which is 60.
        for (int i = round % 7; i < 300; i += 1 + round % 5) {
            churn.push_back(makeInstrument("SF", churnCode(i)));
        }
        center.setInstrumentDetail({"SF"}, churn);
        // Follows the bulk replacement with a single filing, so both ways of writing race the
        // readers.
        center.updateInstruments({makeInstrument("SF", churnCode(round % 300))});
        // Rounds 49, 99, 149 and 199 empty the market, which leaves only the SH instruments in the
        // centre, also at the end.
        if (round % 50 == 49) {
            center.setInstrumentDetail({"SF"}, {});
        }
    }
    stop = true;
    for (std::thread& r : readers) {
        r.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    // The last of the 200 stable codes is still there once the churn is over.
    EXPECT_EQ(center.getInstrument("SH", "600199"), stable.back());
}

// A record for every account is filed without an account of its own; whoever asks gets it carrying theirs.
bool servedFrom(const boost::shared_ptr<CInstrumentFee>& got, const boost::shared_ptr<CInstrumentFee>& filed,
                const boost::shared_ptr<CAccountInfo>& asker)
{
    // The served record need not be the filed object, so it is recognised by the instrument it
    // shares with it. The account must be the very object the asker passed in.
    return got && got->m_instrumentDetail == filed->m_instrumentDetail && got->m_accountInfo == asker;
}

TEST(MemoryFeeCenter, AccountRecordsWinOverTheRecordForEveryAccount)
{
    CMemoryFeeCenter center;
    const auto alice = makeAccount("alice");
    const auto bob = makeAccount("bob");
    // No account is set, which is what makes this a record for every account.
    auto shared = boost::make_shared<CInstrumentFee>();
    shared->m_instrumentDetail = makeInstrument("SF", "cu2405");
    auto aliceOwn = boost::make_shared<CInstrumentFee>();
    aliceOwn->m_accountInfo = alice;
    aliceOwn->m_instrumentDetail = makeInstrument("SF", "cu2405");
    auto sharedOther = boost::make_shared<CInstrumentFee>();
    sharedOther->m_instrumentDetail = makeInstrument("SF", "rb2410");

    // An empty account key files the record for every account; the market and code come from the
    // arguments.
    center.setInstrumentFee("", "SF", "cu2405", shared);
    center.setInstrumentFee("", "SF", "rb2410", sharedOther);
    // Here the account and the instrument are taken from the record itself, so a record without an
    // instrument cannot be filed and the call returns false.
    EXPECT_TRUE(center.addInstrumentFee(aliceOwn));
    EXPECT_FALSE(center.addInstrumentFee(boost::make_shared<CInstrumentFee>()));  // no instrument

    EXPECT_EQ(center.getInstrumentFee(alice, "SF", "cu2405"), aliceOwn);
    EXPECT_TRUE(servedFrom(center.getInstrumentFee(bob, "SF", "cu2405"), shared, bob));
    // Without an asking account there is nothing to put in, so the filed object itself comes back.
    EXPECT_EQ(center.getInstrumentFee(boost::shared_ptr<CAccountInfo>(), "SF", "cu2405"), shared);
    EXPECT_FALSE(shared->m_accountInfo) << "the filed record is not changed by serving it";
    // Neither alice nor the shared records cover this code, so the result is empty.
    EXPECT_FALSE(center.getInstrumentFee(alice, "SF", "al2405"));
    boost::shared_ptr<CInstrumentFee> out;
    EXPECT_TRUE(center.getInstrumentFee(out, bob, "SF", "rb2410"));
    EXPECT_TRUE(servedFrom(out, sharedOther, bob));

    std::vector<boost::shared_ptr<CInstrumentFee>> fees;
    // Three records are filed but alice gets two: her own hides the shared one for cu2405, while
    // rb2410 falls back to the shared record. The order is checked too, cu2405 first.
    center.getInstrumentFees(alice, fees);
    ASSERT_EQ(fees.size(), 2u);
    EXPECT_EQ(fees[0], aliceOwn);
    EXPECT_TRUE(servedFrom(fees[1], sharedOther, alice));
    // Emptied before reuse so that the count for bob cannot include records fetched for alice.
    fees.clear();
    center.getInstrumentFees(bob, fees);
    ASSERT_EQ(fees.size(), 2u);
    EXPECT_TRUE(servedFrom(fees[0], shared, bob));
    EXPECT_TRUE(servedFrom(fees[1], sharedOther, bob));

    // Filing a null under her key removes her own record, and the next look-up falls back to the
    // shared one.
    center.setInstrumentFee(alice->getKey(), "SF", "cu2405", boost::shared_ptr<CInstrumentFee>());
    EXPECT_TRUE(servedFrom(center.getInstrumentFee(alice, "SF", "cu2405"), shared, alice));
    // Drops the shared records too, so bob, who had no others, finds nothing.
    center.clear();
    EXPECT_FALSE(center.getInstrumentFee(bob, "SF", "cu2405"));
}

// The fee formulas pick their rule by the record's account: a record for every account charges a deal of any
// account that asks, by that account's broker type.
TEST(MemoryFeeCenter, ARecordForEveryAccountChargesTheAskingAccountsDeal)
{
    CMemoryFeeCenter center;
    auto fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = makeInstrument("DF", "m2405", "m");
    fee->m_instrumentDetail->VolumeMultiple = 10;
    fee->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
    // With the rate by money at zero only the rate by volume counts, so the price of 3000 and the
    // multiplier of 10 do not enter the expected amount.
    fee->m_commissionRate->m_dOpenRateByMoney = 0.0;
    fee->m_commissionRate->m_dOpenRateByVolume = 5.0;
    ASSERT_TRUE(center.addInstrumentFee(fee));  // no account: filed for every account

    auto account = makeAccount("9301");
    // Set explicitly because the formula picks its rule by this type, which it reads from the
    // account in the served record.
    account->m_nBrokerType = BROKER_TYPE_FUTURE;
    auto deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = account;
    deal->m_strExchangeID = "DF";
    deal->m_strInstrumentID = "m2405";
    // An opening deal is charged at the open rates, the only ones filled in above.
    deal->m_nOffsetFlag = OFFSET_FLAG_OPEN;
    deal->m_dPrice = 3000.0;
    deal->m_nVolume = 4;
    // Starts at a value no charge here can give, so an output left unwritten would be noticed.
    double commission = -1.0;
    // Passes the record as served to this account. The filed one has no account from which to pick
    // a rule.
    ASSERT_TRUE(CDealDetailHelper::calcCommission(*deal, commission, center.getInstrumentFee(account, "DF", "m2405")));
    // Four lots at 5.0 each make 20.
    EXPECT_DOUBLE_EQ(commission, 4 * 5.0);
}

TEST(MemoryExchangeRateCenter, AccountRatesWinOverThePairRate)
{
    CMemoryExchangeRateCenter center;
    const auto sgt = makeAccount("sgt");
    const auto other = makeAccount("other");
    // The three records are left as constructed and are told apart by their pointers alone.
    auto pairRate = boost::make_shared<CExchangeRateInfo>();
    auto ownRate = boost::make_shared<CExchangeRateInfo>();
    auto newer = boost::make_shared<CExchangeRateInfo>();

    EXPECT_FALSE(center.getExchangeRateInfo(sgt, "HKD", "CNY"));
    center.addExchangeRate(pairRate, "HKD", "CNY");
    // Filed under the account's key, so it applies to this account only; the other account still
    // gets the pair rate.
    center.setAccountExchangeRate(sgt->getKey(), ownRate, "HKD", "CNY");
    EXPECT_EQ(center.getExchangeRateInfo(sgt, "HKD", "CNY"), ownRate);
    EXPECT_EQ(center.getExchangeRateInfo(other, "HKD", "CNY"), pairRate);
    EXPECT_FALSE(center.getExchangeRateInfo(other, "USD", "CNY"));
    EXPECT_FALSE(center.getExchangeRateInfo(other, "CNY", "HKD"));  // pairs are directed

    // A second rate for the same pair replaces the first.
    center.addExchangeRate(newer, "HKD", "CNY");
    EXPECT_EQ(center.getExchangeRateInfo(other, "HKD", "CNY"), newer);
    // A null removes the account's own rate, and the account falls back to the current pair rate,
    // not to the one in force when its own was set.
    center.setAccountExchangeRate(sgt->getKey(), boost::shared_ptr<CExchangeRateInfo>(), "HKD", "CNY");
    EXPECT_EQ(center.getExchangeRateInfo(sgt, "HKD", "CNY"), newer);
    // A null removes the pair rate as well. With neither left, the look-up is empty again as at
    // the start.
    center.addExchangeRate(boost::shared_ptr<CExchangeRateInfo>(), "HKD", "CNY");
    EXPECT_FALSE(center.getExchangeRateInfo(sgt, "HKD", "CNY"));
}

}  // namespace
}  // namespace qnservice
