// The operation history of a command (field fk_2032) and the command key.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <boost/make_shared.hpp>

#include "bson/bson.h"
#include "command/CCmdOpRecord.h"
#include "records/CommandRecords.h"
#include "records/OrderRecords.h"
#include "support/CapturingAppender.h"
#include "support/Watchdog.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CLogCenterGuard;

// The tests build and read the raw BSON under this literal name instead of going through the
// helper, so a change of the stored format fails here even if writer and reader still agree with
// each other.
const char* const kField = "fk_2032";

// Tests call this before and after an operation and accept any stamp in between, both ends
// included. It reads the wall clock, so the bounds hold only while the system clock is not set
// back during a test.
int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A command whose history holds `count` records of times 1000, 1001, ... and flags 1, 2, 3, ...
boost::shared_ptr<COrderCommand> commandWithHistory(int count)
{
    bson::BSONObjBuilder builder;
    // An unrelated field ahead of the history lets a test check that an append rewrites only the
    // history and carries the rest of m_params over.
    builder.append("other", "kept");
    // The array builder writes into the buffer of the outer builder, so done() must close the
    // array before builder.obj() finishes the document.
    bson::BSONArrayBuilder array(builder.subarrayStart(kField));
    for (int i = 0; i < count; ++i) {
        // The cast stores the time as a 64-bit integer while the flag stays a 32-bit one, the same
        // types an append writes.
        array.append(BSON("m_nTime" << static_cast<long long>(1000 + i) << "m_nOpFlag" << (i + 1)));
    }
    array.done();
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_params = builder.obj();
    return command;
}

// A failed parse is recorded but does not stop the test, since EXPECT is not fatal. Callers
// therefore check the size with ASSERT before they index the list where an element access could
// run past its end.
CCmdOpRecordList historyOf(const boost::shared_ptr<COrderCommand>& command)
{
    CCmdOpRecordList history;
    EXPECT_TRUE(CCmdOpRecordHelper::parseOpRecord(command, history));
    return history;
}

class CmdOpRecordTest : public ::testing::Test {
protected:
    // The tests compare captured messages right after the append that logs them, so logging must
    // not be left to another thread.
    void SetUp() override { utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false); }

    CLogCenterGuard m_logCenter;
};

TEST_F(CmdOpRecordTest, AppendCreatesTheFieldInItsStoredForm)
{
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    EXPECT_EQ(CCmdOpRecordHelper::getLastModifyTime(command, -1), 0);
    // The list starts with one record, so a parse that cleared it for an absent field would show
    // up in the size check.
    CCmdOpRecordList untouched{boost::make_shared<CCmdOpRecord>(9)};
    EXPECT_FALSE(CCmdOpRecordHelper::parseOpRecord(command, untouched)) << "absent field";
    ASSERT_EQ(untouched.size(), 1u);

    const int64_t before = nowMs();
    CCmdOpRecordHelper::appendOpRecord(command, 0x4);
    const int64_t after = nowMs();

    const bson::BSONElement field = command->m_params[kField];
    ASSERT_EQ(field.type(), bson::kArray);
    const bson::BSONObj array = field.embeddedObject();
    ASSERT_EQ(array.nFields(), 1);
    const bson::BSONElement first = array.firstElement();
    EXPECT_STREQ(first.fieldName(), "0");
    ASSERT_EQ(first.type(), bson::kObject);
    // Stepping through the elements checks their order, time before flag, which a lookup by name
    // would not show.
    bson::BSONObjIterator it(first.embeddedObject());
    const bson::BSONElement time = it.next();
    const bson::BSONElement flag = it.next();
    EXPECT_STREQ(time.fieldName(), "m_nTime");
    EXPECT_EQ(time.type(), bson::kNumberLong);
    EXPECT_STREQ(flag.fieldName(), "m_nOpFlag");
    EXPECT_EQ(flag.type(), bson::kNumberInt);
    EXPECT_EQ(flag.Int(), 0x4);
    EXPECT_GE(time.Long(), before);
    EXPECT_LE(time.Long(), after);

    // The mask equals the stored flag, so the single record matches and its exact stored time
    // comes back, not merely one within the bounds.
    EXPECT_EQ(CCmdOpRecordHelper::getLastModifyTime(command, 0x4), time.Long());
}

// Walks one command across the limit. An append to 32 records gives 33 and drops nothing; an
// append to 33 first removes the oldest, so the size stays at 33.
TEST_F(CmdOpRecordTest, HistoryStaysAtThirtyThreeAndLogsTheDroppedRecord)
{
    CLogCapture capture(g_QNStdLogger);

    const boost::shared_ptr<COrderCommand> full32 = commandWithHistory(32);
    CCmdOpRecordHelper::appendOpRecord(full32, 0x100);
    CCmdOpRecordList history = historyOf(full32);
    ASSERT_EQ(history.size(), 33u) << "32 are all kept";
    EXPECT_EQ(history.front()->m_nTime, 1000);
    EXPECT_EQ(history.back()->m_nOpFlag, 0x100);
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT).empty());

    CCmdOpRecordHelper::appendOpRecord(full32, 0x200);
    history = historyOf(full32);
    ASSERT_EQ(history.size(), 33u);
    EXPECT_EQ(history.front()->m_nTime, 1001) << "the oldest went";
    // After the drop the 31 remaining original records take positions 0 to 30, which puts the
    // first appended record at 31 and the second at 32.
    EXPECT_EQ(history[31]->m_nOpFlag, 0x100);
    EXPECT_EQ(history.back()->m_nOpFlag, 0x200);
    // Two appends leave one message, because the first found only 32 records. The size in the text
    // is the one before the removal, and time 1000 with flag 1 is the first record built by
    // commandWithHistory.
    EXPECT_EQ(capture.messagesAt(log4cxx::Level::INFO_INT),
              std::vector<std::string>{"[cmdoprec] rawsize[33] erase begin time[1000] flag[1]"});
    EXPECT_EQ(full32->m_params["other"].String(), "kept");

    // A longer list written elsewhere keeps its length: one out, one in.
    const boost::shared_ptr<COrderCommand> longer = commandWithHistory(40);
    CCmdOpRecordHelper::appendOpRecord(longer, 1);
    EXPECT_EQ(historyOf(longer).size(), 40u);
}

TEST_F(CmdOpRecordTest, EntriesThatAreNoDocumentsReadEmptyAndWriteBackAsEmptyDocuments)
{
    CLogCapture capture(g_QNStdLogger);

    bson::BSONObjBuilder builder;
    bson::BSONArrayBuilder array(builder.subarrayStart(kField));
    // The number sits at the front of a list of 33, so the next append has to remove an entry that
    // has no record behind it. The text at position 5 stays in the list and shows how such an
    // entry is written back.
    array.append(7);
    for (int i = 1; i < 33; ++i) {
        if (i == 5) {
            array.append("not a record");
        } else {
            array.append(BSON("m_nTime" << static_cast<long long>(i) << "m_nOpFlag" << 1));
        }
    }
    array.done();
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_params = builder.obj();

    CCmdOpRecordList history = historyOf(command);
    ASSERT_EQ(history.size(), 33u);
    EXPECT_FALSE(history[0]);
    EXPECT_FALSE(history[5]);
    EXPECT_TRUE(history[6]);

    CCmdOpRecordHelper::appendOpRecord(command, 2);
    // With an empty front pointer there is no time or flag to print, so the append logs a
    // different text instead of dereferencing it.
    EXPECT_EQ(capture.messagesAt(log4cxx::Level::INFO_INT),
              std::vector<std::string>{"[cmdoprec] rawsize[33] erase begin is null"});
    const bson::BSONObj written = command->m_params[kField].embeddedObject();
    ASSERT_EQ(written.nFields(), 33);
    // Removing the front shifts each entry down by one: the text from position 5 is now at 4, and
    // the record of time 1 is at 0.
    const bson::BSONElement formerFifth = written["4"];
    ASSERT_EQ(formerFifth.type(), bson::kObject);
    EXPECT_TRUE(formerFifth.embeddedObject().isEmpty());
    EXPECT_EQ(written["0"].embeddedObject()["m_nTime"].Long(), 1);

    // Written back as an empty document, the entry now reads as a record of flags 0.
    history = historyOf(command);
    ASSERT_EQ(history.size(), 33u);
    ASSERT_TRUE(history[4]);
    EXPECT_EQ(history[4]->m_nOpFlag, 0);
}

TEST_F(CmdOpRecordTest, ReadingTakesWhatTheDocumentHolds)
{
    // A field that is no array: present, the caller's list unchanged.
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_params = BSON(kField << "text");
    CCmdOpRecordList history{boost::make_shared<CCmdOpRecord>(3)};
    EXPECT_TRUE(CCmdOpRecordHelper::parseOpRecord(command, history));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]->m_nOpFlag, 3);
    EXPECT_EQ(CCmdOpRecordHelper::getLastModifyTime(command, -1), 0);

    // A record without its time reads as a record of the reading time; a list replaces a longer one.
    bson::BSONObjBuilder builder;
    bson::BSONArrayBuilder array(builder.subarrayStart(kField));
    array.append(BSON("m_nOpFlag" << 6));
    array.done();
    command->m_params = builder.obj();
    // Three records of flag 1 go in and one of flag 6 must come out, so the parse has to discard
    // the old entries instead of appending to them or overwriting only the first.
    history.assign(3, boost::make_shared<CCmdOpRecord>(1));
    const int64_t before = nowMs();
    EXPECT_TRUE(CCmdOpRecordHelper::parseOpRecord(command, history));
    const int64_t after = nowMs();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]->m_nOpFlag, 6);
    EXPECT_GE(history[0]->m_nTime, before);
    EXPECT_LE(history[0]->m_nTime, after);

    // Empty pointers.
    CCmdOpRecordHelper::appendOpRecord(boost::shared_ptr<COrderCommand>(), 1);
    EXPECT_FALSE(CCmdOpRecordHelper::parseOpRecord(boost::shared_ptr<COrderCommand>(), history));
    EXPECT_EQ(CCmdOpRecordHelper::getLastModifyTime(boost::shared_ptr<COrderCommand>(), -1), 0);
}

TEST_F(CmdOpRecordTest, LastModifyTimeIsTheNewestRecordSharingABitWithTheMask)
{
    bson::BSONObjBuilder builder;
    bson::BSONArrayBuilder array(builder.subarrayStart(kField));
    array.append(BSON("m_nTime" << 10LL << "m_nOpFlag" << 0x1));
    array.append(BSON("m_nTime" << 20LL << "m_nOpFlag" << 0x3));
    array.append(BSON("m_nTime" << 30LL << "m_nOpFlag" << 0x4));
    // This entry parses to an empty pointer, so the search for the newest time has to skip it,
    // even though it is the last one.
    array.append(5);
    array.done();
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_params = builder.obj();

    // One shared bit is enough for a match. Mask 0x1 meets flags 0x1 and 0x3, giving the later
    // time 20; 0x5 also meets 0x4, giving 30. Masks 0 and 0x8 share no bit with any record and
    // give 0.
    const struct {
        int32_t mask;
        int64_t expected;
    } cases[] = {
        {0, 0}, {0x1, 20}, {0x2, 20}, {0x4, 30}, {0x5, 30}, {0x8, 0}, {-1, 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CCmdOpRecordHelper::getLastModifyTime(command, c.mask), c.expected) << "mask " << c.mask;
    }
}

TEST_F(CmdOpRecordTest, ConcurrentAppendsToOneCommandAllLand)
{
    // Declared first, so it is destroyed last and stays in place while the workers are joined.
    test::CWatchdog watchdog(std::chrono::seconds(60));
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    const int threads = 4;
    const int perThread = 8;  // 32 in all: below the bound, so every record must stay
    std::atomic<int> ready(0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value because the loop goes on changing t. The rest is
        // captured by reference, which holds because the workers are joined before those variables
        // go out of scope.
        workers.emplace_back([&, t] {
            ++ready;
            // Each worker waits until all four have started, so that the appends really overlap
            // instead of running one thread after another.
            while (ready.load() < threads) {
                std::this_thread::yield();
            }
            for (int i = 0; i < perThread; ++i) {
                // The flag carries the thread above bit 8 and the round below it: thread 2 in
                // round 3 writes 0x203. All 32 flags differ, and a shift by 8 gives the thread
                // back.
                CCmdOpRecordHelper::appendOpRecord(command, (t << 8) | i);
                // Readers of the same command meanwhile see whole histories.
                CCmdOpRecordHelper::getLastModifyTime(command, -1);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }

    const CCmdOpRecordList history = historyOf(command);
    ASSERT_EQ(history.size(), static_cast<std::size_t>(threads * perThread));
    std::set<int32_t> flags;
    std::map<int, int32_t> lastOfThread;
    for (const CCmdOpRecordPtr& record : history) {
        ASSERT_TRUE(record);
        flags.insert(record->m_nOpFlag);
        const int t = record->m_nOpFlag >> 8;
        // Within one thread the flags rise with the round, so a smaller flag after a larger one
        // would mean that its appends were reordered. Threads may interleave in any way.
        if (lastOfThread.count(t) != 0) {
            EXPECT_LT(lastOfThread[t], record->m_nOpFlag) << "each thread's records keep their order";
        }
        lastOfThread[t] = record->m_nOpFlag;
    }
    // The size check alone would pass if one record were lost and another stored twice; 32
    // distinct flags rule that out.
    EXPECT_EQ(flags.size(), static_cast<std::size_t>(threads * perThread));
}

TEST(CmdKeyTest, OrderEqualityTextAndHash)
{
    // The group decides first and the command id only breaks ties, so (1, 5) comes before (2, 0)
    // although 5 is larger than 0.
    EXPECT_TRUE(CCmdKey(1, 5) < CCmdKey(2, 0));
    EXPECT_TRUE(CCmdKey(1, 5) < CCmdKey(1, 6));
    EXPECT_FALSE(CCmdKey(1, 6) < CCmdKey(1, 5));
    EXPECT_FALSE(CCmdKey(1, 5) < CCmdKey(1, 5));
    EXPECT_TRUE(CCmdKey(-1, 9) < CCmdKey(0, 0)) << "signed comparison";
    EXPECT_TRUE(CCmdKey(1, 5) == CCmdKey(1, 5));
    EXPECT_TRUE(CCmdKey(1, 5) != CCmdKey(5, 1));
    EXPECT_FALSE(CCmdKey(1, 5) != CCmdKey(1, 5));

    EXPECT_EQ(CCmdKey(1, 5).toString(), "grp|1 cmd|5");
    EXPECT_EQ(CCmdKey(-3, 2147483647).toString(), "grp|-3 cmd|2147483647");

    // hash_combine from seed 0 over 64-bit sign-extended ids, computed by hand.
    const struct {
        int32_t group;
        int32_t command;
        uint64_t hash;
    } hashes[] = {
        {0, 0, 0x28cd94bfdeull},
        {1, 5, 0x28cd94bf16ull},
        {-1, 7, 0x28cd94bf96ull},
        {2147483647, -2147483647 - 1, 0x46ed94bf9full},
    };
    // Fixed expected numbers catch any change of the hash, including a loss of sign extension for
    // the negative ids. The smallest int is written as -2147483647 - 1 because 2147483648 does not
    // fit an int.
    for (const auto& c : hashes) {
        EXPECT_EQ(CCmdKey(c.group, c.command).hashValue(), c.hash) << c.group << " " << c.command;
    }

    COrderCommand command;
    command.m_nGroupId = 4;
    command.m_nCommandId = 17;
    CKpOrderTag tag;
    tag.m_nGroupId = 4;
    tag.m_nCommandId = 17;
    // A command and an order tag with the same two ids must give equal keys, so that one can be
    // looked up by the other.
    EXPECT_EQ(CCmdKey(command), CCmdKey(4, 17));
    EXPECT_EQ(CCmdKey(tag), CCmdKey(command));

    CCmdKey assigned(0, 0);
    assigned = CCmdKey(tag);
    EXPECT_EQ(assigned.toString(), "grp|4 cmd|17");

    // The set names no hasher, so this also needs the std::hash specialization of the key. The
    // repeated key collapses, while the swapped ids stay a key of their own.
    std::unordered_set<CCmdKey> keys{CCmdKey(1, 5), CCmdKey(1, 5), CCmdKey(5, 1)};
    EXPECT_EQ(keys.size(), 2u);
    // The free hash_value is what boost::hash finds through argument-dependent lookup, so it has
    // to agree with the member.
    EXPECT_EQ(hash_value(CCmdKey(1, 5)), static_cast<std::size_t>(CCmdKey(1, 5).hashValue()));
}

TEST(CmdOpRecordValueTest, TimeTagIsNowInMilliseconds)
{
    // The calls are ordered so that the bounds chain: before, then the tag, then the time of a
    // default record, then after.
    const int64_t before = nowMs();
    const int64_t tag = CCmdOpRecordHelper::getTimeTag();
    const CCmdOpRecord record;
    const int64_t after = nowMs();
    EXPECT_GE(tag, before);
    EXPECT_LE(tag, after);
    EXPECT_GE(record.m_nTime, tag);
    EXPECT_LE(record.m_nTime, after);
    EXPECT_EQ(record.m_nOpFlag, 0);

    // Elements the document lacks or holds as no number keep their values.
    CCmdOpRecord read(7);
    read.m_nTime = 5;
    // The time is text and the flag is missing, so both members must keep the values set above, 5
    // and 7.
    read.bsonValueFromObj(BSON("m_nTime" << "x"));
    EXPECT_EQ(read.m_nTime, 5);
    EXPECT_EQ(read.m_nOpFlag, 7);
    // This time does not fit 32 bits, so a read through an int would change it.
    read.bsonValueFromObj(BSON("m_nTime" << 123456789012LL << "m_nOpFlag" << 3));
    EXPECT_EQ(read.m_nTime, 123456789012LL);
    EXPECT_EQ(read.m_nOpFlag, 3);
}

}  // namespace
}  // namespace qnservice
