// The persistence service: read-after-write, order of queued writes, file databases across reopening, keys
// and patterns that hold SQL or regular-expression characters, and files that cannot be used.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>

#include "persist/PersistService.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"

namespace {

using persist::CPersistService;
using qnservice::test::CLogCapture;

bson::BSONObj doc(int n)
{
    bson::BSONObjBuilder builder;
    builder.append("n", n);
    return builder.obj();
}

int numberOf(const bson::BSONObj& document)
{
    // The -1 stands for a document without the field, such as the empty one a read of a missing
    // key returns. The tests store numbers from 0 up, so a missed read cannot pass for a stored
    // value.
    return document.hasField("n") ? document.getIntField("n") : -1;
}

// Holds SQLite's lock bytes of a database file from another process, as a second client of the file would.
class CForeignLock {
public:
    // POSIX record locks belong to a process, and locks taken by the same process do not conflict,
    // so a child process has to hold this one. One pipe tells the parent whether the lock was
    // obtained, the other tells the child to let go. If a pipe cannot be made, m_pid stays -1 and
    // locked() answers false.
    explicit CForeignLock(const std::string& path)
    {
        int toChild[2];
        int toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(toChild[1]);
            close(toParent[0]);
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // In SQLite's file format the pending byte is at 0x40000000, the reserved byte follows
            // it, and 510 shared bytes come after: 1 + 1 + 510 = 512. A write lock on them all
            // keeps out readers as well as writers.
            lock.l_start = 0x40000000;   // pending, reserved and shared lock bytes
            lock.l_len = 512;
            // F_SETLK does not wait. If someone else holds the range, the child reports '0' at
            // once.
            const char ok = (fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0) ? '1' : '0';
            if (write(toParent[1], &ok, 1) != 1) {
                _exit(1);
            }
            char release = 0;
            // The child stays here, holding the lock, until the parent writes a byte. If the
            // parent ends instead, the pipe closes, read returns 0 and the child leaves too.
            if (read(toChild[0], &release, 1) < 0) {
                _exit(1);
            }
            // _exit skips the exit handlers and stream buffers copied from the test process by
            // fork. The end of the process drops the lock.
            _exit(0);
        }
        close(toChild[0]);
        // The parent must close its copy of the write end. Otherwise a child that died without
        // reporting would leave the read below waiting for good.
        close(toParent[1]);
        m_release = toChild[1];
        char ok = '0';
        // The read waits until the child has tried, so the state of the lock is settled when the
        // constructor returns.
        m_locked = m_pid > 0 && read(toParent[0], &ok, 1) == 1 && ok == '1';
        close(toParent[0]);
    }
    ~CForeignLock() { release(); }
    bool locked() const { return m_locked; }
    void release()
    {
        // m_pid is set to -1 at the end, so an explicit release followed by the destructor does
        // the work only once.
        if (m_pid > 0) {
            const char go = 'x';
            if (write(m_release, &go, 1) != 1) {
                kill(m_pid, SIGKILL);
            }
            // Returns only once the child has ended, and with it the lock, so the caller can use
            // the file right after release(). It also reaps the child.
            waitpid(m_pid, nullptr, 0);
            close(m_release);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

class PersistServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each % is replaced by a random hexadecimal digit, which gives every test a directory of
        // its own, even when several runs share the machine.
        m_dir = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("varnel-persist-%%%%%%%%");
        boost::filesystem::create_directories(m_dir);
    }
    // This runs before m_service is destroyed, so a database may still be open here. Linux allows
    // an open file to be removed.
    void TearDown() override { boost::filesystem::remove_all(m_dir); }
    std::string file(const std::string& name) const { return (m_dir / name).string(); }

    // Works without open(): until a file is opened, an empty in-memory database serves the calls.
    CPersistService m_service;
    boost::filesystem::path m_dir;
};

TEST_F(PersistServiceTest, ReadsSeeQueuedWritesOfEveryKind)
{
    // An empty BSON document takes 5 bytes, 4 for the length and 1 for the closing zero. A size of
    // 5 therefore means that nothing was found, here and in the tests below.
    EXPECT_EQ(5, m_service.readData("KpTradeData", "missing").objsize());

    // The last argument false only queues the write. The read on the next line has to take queued
    // writes into account and must not answer from what is already stored.
    EXPECT_TRUE(m_service.asyncWriteData("KpTradeData", "k", doc(1), false));
    EXPECT_EQ(1, numberOf(m_service.readData("KpTradeData", "k")));
    EXPECT_EQ(5, m_service.readData("other", "k").objsize());   // collections are apart

    // Adding "a" twice leaves one member, since the stored collection is a set.
    m_service.asyncWriteSetStrData("ids", "a", "KpTradeData");
    m_service.asyncWriteSetStrData("ids", "a", "KpTradeData");
    m_service.asyncWriteSetStrData("ids", "b", "KpTradeData");
    std::set<std::string> members{"kept"};
    EXPECT_TRUE(m_service.readSetStrDatas("ids", members, "KpTradeData"));
    EXPECT_EQ((std::set<std::string>{"a", "b", "kept"}), members);   // members are added to what is there
    EXPECT_TRUE(m_service.removeSetStrData("ids", "a", "KpTradeData"));
    m_service.asyncWriteSetStrDatas("ids2", {"x", "y"}, "KpTradeData");
    m_service.asyncWriteSetStrDatas("ids2", {"z"}, "KpTradeData");   // the whole set is replaced
    members.clear();
    m_service.readSetStrDatas("ids", members, "KpTradeData");
    EXPECT_EQ((std::set<std::string>{"b"}), members);
    members.clear();
    m_service.readSetStrDatas("ids2", members, "KpTradeData");
    EXPECT_EQ((std::set<std::string>{"z"}), members);

    m_service.asyncWriteHashDatas("cost", {"a", "b"}, {doc(1), doc(2)}, false, "KpTradeData", false);
    m_service.asyncWriteHashDatas("cost", {"b", "c"}, {doc(20), doc(3)}, false, "KpTradeData", false);
    std::map<std::string, bson::BSONObj> fields;
    fields["old"] = doc(0);
    EXPECT_TRUE(m_service.readHashDatas("cost", fields, "KpTradeData", false));
    ASSERT_EQ(4u, fields.size());   // "old" stays without bClear
    EXPECT_EQ(1, numberOf(fields["a"]));
    EXPECT_EQ(20, numberOf(fields["b"]));   // fields not named keep their values, named ones are replaced
    EXPECT_EQ(3, numberOf(fields["c"]));
    // The two trailing flags clear different things. In the write, true drops a, b and c from the
    // stored hash; in the read, true empties the map, which still holds four entries. Only both
    // together leave one entry.
    m_service.asyncWriteHashDatas("cost", {"d"}, {doc(4)}, false, "KpTradeData", true);
    EXPECT_TRUE(m_service.readHashDatas("cost", fields, "KpTradeData", true));
    ASSERT_EQ(1u, fields.size());
    EXPECT_EQ(4, numberOf(fields["d"]));

    m_service.asyncWriteListDatas("list", {doc(1), doc(2), doc(3), doc(4)}, false, "");
    std::vector<bson::BSONObj> entries{doc(99)};
    EXPECT_TRUE(m_service.readListDatas("list", entries, 0, -1, ""));
    ASSERT_EQ(4u, entries.size());   // the output is replaced
    EXPECT_EQ(1, numberOf(entries[0]));
    EXPECT_EQ(4, numberOf(entries[3]));
    struct Range {
        int first;
        int last;
        std::vector<int> expected;
    };
    // Both ends are included, and negative positions count from the end. In a list of four, -2..-1
    // is positions 2..3 and gives 3 and 4. Ends outside the list are clipped, so -100..0 gives the
    // first entry and 2..100 the last two. A first position behind the last one, as in 3..1 or
    // 4..-1, gives nothing.
    const Range ranges[] = {
        {1, 2, {2, 3}}, {-2, -1, {3, 4}}, {2, 100, {3, 4}}, {-100, 0, {1}}, {3, 1, {}}, {4, -1, {}},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(std::to_string(range.first) + ".." + std::to_string(range.last));
        m_service.readListDatas("list", entries, range.first, range.last, "");
        std::vector<int> numbers;
        for (const bson::BSONObj& entry : entries) {
            numbers.push_back(numberOf(entry));
        }
        EXPECT_EQ(range.expected, numbers);
    }
    // The stored list has to become empty here. Skipping the write because there is nothing to
    // store would leave the four old entries in place.
    m_service.asyncWriteListDatas("list", {}, false, "");   // an empty list is written too
    m_service.readListDatas("list", entries, 0, -1, "");
    EXPECT_TRUE(entries.empty());
}

TEST_F(PersistServiceTest, QueuedWritesLandInCallOrder)
{
    for (int i = 0; i < 200; ++i) {
        m_service.asyncWriteData("c", "k", doc(i));
        m_service.asyncWriteData("c", "other" + std::to_string(i % 7), doc(i));
        m_service.asyncAppendListDatas("appended", {doc(i)}, false, "c");
    }
    EXPECT_EQ(199, numberOf(m_service.readData("c", "k")));
    // The last i below 200 with a remainder of 6 is 195 = 27 * 7 + 6, so an older value here would
    // mean that writes were reordered.
    EXPECT_EQ(195, numberOf(m_service.readData("c", "other6")));
    std::vector<bson::BSONObj> entries;
    m_service.readListDatas("appended", entries, 0, -1, "c");
    // Appends must not be merged the way repeated writes to one key may be: each of the 200
    // entries has to be there, in its place.
    ASSERT_EQ(200u, entries.size());
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(i, numberOf(entries[i])) << i;
    }

    // Writes and removals interleave in call order too.
    m_service.asyncWriteData("c", "r", doc(1));
    EXPECT_TRUE(m_service.removeData("c", "r"));
    m_service.asyncWriteData("c", "r", doc(2));
    EXPECT_EQ(2, numberOf(m_service.readData("c", "r")));
    m_service.asyncWriteData("c", "r", doc(3));
    m_service.removeData("c", "r");
    EXPECT_EQ(5, m_service.readData("c", "r").objsize());

    // A removal drops every kind of value under the key.
    m_service.asyncWriteSetStrData("both", "m", "c");
    m_service.asyncWriteData("c", "both", doc(1));
    m_service.removeData("c", "both");
    std::set<std::string> members;
    m_service.readSetStrDatas("both", members, "c");
    EXPECT_TRUE(members.empty());

    // One batch: every pair lands, in order.
    EXPECT_TRUE(m_service.asyncWriteDatas("c", {"b1", "b2", "b1"}, {doc(1), doc(2), doc(3)}, false));
    // b1 occurs twice in the batch, with 1 and then 3, and the later pair wins.
    EXPECT_EQ(3, numberOf(m_service.readData("c", "b1")));
    EXPECT_EQ(2, numberOf(m_service.readData("c", "b2")));
    EXPECT_TRUE(m_service.flush());
}

// A read on any thread sees every write another thread queued before it.
TEST_F(PersistServiceTest, ReadsOnOtherThreadsSeeEarlierWrites)
{
    constexpr int kWrites = 300;
    // -1 means that nothing is queued yet, and the readers skip their check until that changes.
    std::atomic<int> queued{-1};
    std::atomic<int> stale{0};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < kWrites; ++i) {
            m_service.asyncWriteData("c", "seq", doc(i));
            // Published only after asyncWriteData has returned, so the number names a write the
            // service has already accepted.
            queued = i;
        }
        done = true;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                // Taken before the read, which makes it a lower bound. With before = 10, a read of
                // 12 is fine because the writer has moved on, while a read of 9 misses an accepted
                // write.
                const int before = queued.load();
                if (before >= 0 && numberOf(m_service.readData("c", "seq")) < before) {
                    ++stale;
                }
            }
        });
    }
    // These four write to keys of their own, so the queue mixes writes of several threads while
    // the readers check "seq". Each key must still end at its own thread's last value, 99.
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([this, t] {
            for (int i = 0; i < 100; ++i) {
                m_service.asyncWriteData("c", "t" + std::to_string(t), doc(i));
            }
        });
    }
    writer.join();
    for (std::thread& thread : readers) {
        thread.join();
    }
    for (std::thread& thread : writers) {
        thread.join();
    }
    EXPECT_EQ(0, stale.load());
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(99, numberOf(m_service.readData("c", "t" + std::to_string(t))));
    }
}

TEST_F(PersistServiceTest, ReadAllDataSelectsSetMembersMatchingThePattern)
{
    const std::string set = "20240102|acct|deal_repurchase|";
    for (const std::string suffix : {"d3", "d1", "d2"}) {
        // The last character gives the number, so "d3" holds 3. The keys are written in the order
        // d3, d1, d2 and come back sorted, as the result is a map.
        m_service.asyncWriteData("KpLoanRepurchaseImpawnData", set + suffix, doc(suffix.back() - '0'));
        m_service.asyncWriteSetStrData(set, set + suffix, "KpLoanRepurchaseImpawnData");
    }
    // A key has to pass three tests to be found: be a member of the set, match the pattern and
    // have a document. Each of the next three keys fails just one: notInSet is no member,
    // noDocument has no document, and elsewhere does not match.
    m_service.asyncWriteData("KpLoanRepurchaseImpawnData", set + "notInSet", doc(9));
    m_service.asyncWriteSetStrData(set, set + "noDocument", "KpLoanRepurchaseImpawnData");
    m_service.asyncWriteSetStrData(set, "elsewhere", "KpLoanRepurchaseImpawnData");
    m_service.asyncWriteData("KpLoanRepurchaseImpawnData", "elsewhere", doc(8));

    const std::map<std::string, bson::BSONObj> found =
        m_service.readAllData("KpLoanRepurchaseImpawnData", set + ".*", set);
    std::vector<std::string> keys;
    for (const auto& entry : found) {
        keys.push_back(entry.first);
    }
    EXPECT_EQ((std::vector<std::string>{set + "d1", set + "d2", set + "d3"}), keys);
    EXPECT_EQ(2, numberOf(found.at(set + "d2")));

    // "-.*" after the set key, a pattern without wildcard, a wildcard inside.
    const std::string repo = "repurchase-acct";
    // p3 has no dash before the p, and p4 has an extra X before the dash, so every pattern below
    // selects a different number of keys.
    for (const std::string& key : {repo + "-p1", repo + "-p2", repo + "p3", std::string("repurchase-acctX-p4")}) {
        m_service.asyncWriteData("r", key, doc(1));
        m_service.asyncWriteSetStrData(repo, key, "r");
    }
    EXPECT_EQ(2u, m_service.readAllData("r", repo + "-.*", repo).size());
    EXPECT_EQ(1u, m_service.readAllData("r", repo + "-p2", repo).size());
    // The inner wildcard may stand for nothing or for X, which finds -p1, -p2 and X-p4. In p3 no
    // "-p" follows "acct".
    EXPECT_EQ(3u, m_service.readAllData("r", "repurchase-acct.*-p.*", repo).size());
    EXPECT_EQ(4u, m_service.readAllData("r", ".*", repo).size());
    // Keys that match do exist in the collection, but the search starts from the members of the
    // named set, and this set has none.
    EXPECT_TRUE(m_service.readAllData("r", repo + "-.*", "noSuchSet").empty());
}

// Keys, patterns and collections are data: SQL and regular-expression characters in them match only themselves.
TEST_F(PersistServiceTest, KeysAndPatternsWithSpecialCharactersAreData)
{
    struct Case {
        std::string prefix;
        std::string decoy;   // would match if the prefix were read as SQL LIKE or as a regular expression
    };
    // Read as SQL LIKE, "a%" would also find "abc"; read as a regular expression, "a.c" would. The
    // zero character inside one prefix needs the explicit length 3, or the string would end after
    // "k".
    const Case cases[] = {
        {"acc'; DROP TABLE documents; --", "accX"},
        {"x\" OR \"1\"=\"1", "x"},
        {"a%", "abc"},
        {"a_c", "abc"},
        {"a.c", "abc"},
        {"a+b", "aab"},
        {"a*", "b"},
        {"(x)", "x"},
        {"[0-9]", "5"},
        {"\\d", "7"},
        {"a|b", "b"},
        {"^$", ""},
        {"a?", "a"},
        {"{1}", "1"},
        {std::string("k\0z", 3), "k"},
        {"\xff\xff", "\xff"},
    };
    const std::string collection = "c'; DELETE FROM sets; --";
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // The name takes the old index and the documents the raised one, so the first case uses
        // "set0" and stores the number 1.
        const std::string set = "set" + std::to_string(index++);
        for (const std::string& key : {c.prefix + "1", c.prefix + "2", c.decoy}) {
            m_service.asyncWriteData(collection, key, doc(index));
            m_service.asyncWriteSetStrData(set, key, collection);
        }
        // Only the ".*" added at the end acts as a wildcard. Of the three members of the set, the
        // two that begin with the literal prefix are found and the decoy is not.
        const std::map<std::string, bson::BSONObj> found = m_service.readAllData(collection, c.prefix + ".*", set);
        ASSERT_EQ(2u, found.size());
        EXPECT_EQ(1u, found.count(c.prefix + "1"));
        EXPECT_EQ(1u, found.count(c.prefix + "2"));
        EXPECT_EQ(1u, m_service.readAllData(collection, c.prefix + "1", set).size());
        EXPECT_EQ(index, numberOf(m_service.readData(collection, c.prefix + "1")));
    }
    // Nothing was dropped or deleted on the way: the first entries are still there.
    EXPECT_EQ(2u, m_service.readAllData(collection, cases[0].prefix + ".*", "set0").size());
    // "accX" appears in the first case alone, so no later case has overwritten its 1.
    EXPECT_EQ(1, numberOf(m_service.readData(collection, cases[0].decoy)));
    EXPECT_TRUE(m_service.flush());
}

TEST_F(PersistServiceTest, FileDatabaseSurvivesReopening)
{
    const std::string path = file("state.db");
    {
        // The inner scope destroys this service before the next one opens the file, so what the
        // second one reads can only come from the file.
        CPersistService service;
        ASSERT_TRUE(service.open(path)) << service.lastError();
        EXPECT_EQ(path, service.path());
        service.asyncWriteData("KpTradeData", "doc", doc(7));
        service.asyncWriteSetStrData("ids", "deal1", "KpTradeData");
        service.asyncWriteHashDatas("cost", {"SH|600000"}, {doc(8)}, false, "KpTradeData", false);
        service.asyncWriteListDatas("list", {doc(1), doc(2)}, false, "");
        for (int i = 0; i < 500; ++i) {
            service.asyncWriteData("bulk", "k" + std::to_string(i), doc(i));
        }
        service.stop();   // flushes
        // The service goes on after a stop.
        service.asyncWriteData("KpTradeData", "afterStop", doc(9));
    }   // destroyed: closed

    CPersistService service;
    ASSERT_TRUE(service.open(path)) << service.lastError();
    EXPECT_EQ(7, numberOf(service.readData("KpTradeData", "doc")));
    // Written after stop() and followed by no flush, so destroying the service must itself bring
    // queued writes to the file.
    EXPECT_EQ(9, numberOf(service.readData("KpTradeData", "afterStop")));
    EXPECT_EQ(499, numberOf(service.readData("bulk", "k499")));
    std::set<std::string> ids;
    service.readSetStrDatas("ids", ids, "KpTradeData");
    EXPECT_EQ((std::set<std::string>{"deal1"}), ids);
    std::map<std::string, bson::BSONObj> cost;
    service.readHashDatas("cost", cost, "KpTradeData", true);
    EXPECT_EQ(8, numberOf(cost["SH|600000"]));
    std::vector<bson::BSONObj> list;
    service.readListDatas("list", list, 0, -1, "");
    EXPECT_EQ(2u, list.size());

    // Switching to memory and back leaves the file as it was.
    ASSERT_TRUE(service.openInMemory());
    EXPECT_EQ("", service.path());
    EXPECT_EQ(5, service.readData("KpTradeData", "doc").objsize());
    ASSERT_TRUE(service.open(path));
    EXPECT_EQ(7, numberOf(service.readData("KpTradeData", "doc")));
}

// Descriptors of this process open on the file.
int descriptorsOn(const std::string& path)
{
    int count = 0;
    // The links under /proc/self/fd hold resolved paths, so the wanted path is resolved as well
    // before the two are compared. canonical() throws if the file does not exist.
    const boost::filesystem::path wanted = boost::filesystem::canonical(path);
    for (const auto& entry : boost::filesystem::directory_iterator("/proc/self/fd")) {
        boost::system::error_code error;
        // A descriptor can be gone by the time its link is read. The error_code form lets the loop
        // pass over it instead of throwing.
        const boost::filesystem::path target = boost::filesystem::read_symlink(entry.path(), error);
        count += !error && target == wanted ? 1 : 0;
    }
    return count;
}

TEST_F(PersistServiceTest, CloseLandsTheWritesReleasesTheFileAndLeavesAServiceAsNew)
{
    const std::string path = file("closed.db");
    ASSERT_TRUE(m_service.open(path)) << m_service.lastError();
    for (int i = 0; i < 50; ++i) {
        m_service.asyncWriteData("c", "k" + std::to_string(i), doc(i));
    }
    // Makes sure that the count sees the open file. Without this, the 0 after close() would prove
    // nothing.
    EXPECT_GT(descriptorsOn(path), 0);
    EXPECT_TRUE(m_service.close());
    EXPECT_EQ(0, descriptorsOn(path));
    EXPECT_EQ("", m_service.path());

    // As a new service: an empty in-memory database serves until the file is opened again.
    EXPECT_EQ(5, m_service.readData("c", "k1").objsize());
    // The true at the end waits for the write and returns its result, so the document is in the
    // in-memory database before the file is opened again.
    EXPECT_TRUE(m_service.asyncWriteData("c", "memory", doc(100), true));
    EXPECT_EQ(100, numberOf(m_service.readData("c", "memory")));
    EXPECT_EQ(0, descriptorsOn(path));
    ASSERT_TRUE(m_service.open(path)) << m_service.lastError();
    EXPECT_EQ(49, numberOf(m_service.readData("c", "k49")));
    // What was stored in memory is not carried over to the file.
    EXPECT_EQ(5, m_service.readData("c", "memory").objsize());

    // Twice, and on a service that never opened anything.
    EXPECT_TRUE(m_service.close());
    EXPECT_TRUE(m_service.close());
    CPersistService fresh;
    EXPECT_TRUE(fresh.close());
    EXPECT_TRUE(fresh.openInMemory());
    EXPECT_TRUE(fresh.close());
}

// A write queued by another thread while close runs lands in the file or in the database that follows it, once.
TEST_F(PersistServiceTest, WritesRacingACloseLandInOneDatabaseEach)
{
    const std::string path = file("raced.db");
    ASSERT_TRUE(m_service.open(path));
    constexpr int kWrites = 400;
    std::atomic<int> queued{0};
    std::mutex mutex;
    std::condition_variable changed;
    std::thread writer([&] {
        for (int i = 0; i < kWrites; ++i) {
            m_service.asyncWriteData("c", "k" + std::to_string(i), doc(i));
            // Stores a count, not an index: 100 means that k0 to k99 have been accepted.
            queued.store(i + 1);
            // The lock is taken between the store and the notification. Without it the waiting
            // thread could test the old count, miss the notification and go to sleep after it.
            std::lock_guard<std::mutex> guard(mutex);
            changed.notify_all();
        }
    });
    {
        std::unique_lock<std::mutex> guard(mutex);
        // At least 100 writes are accepted before close() starts and must reach the file. The
        // remaining 300 or fewer are left to race with it.
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(60), [&] { return queued.load() >= 100; }));
    }
    EXPECT_TRUE(m_service.close());
    writer.join();
    // With the writer joined and the queue flushed, all 400 writes have settled in one database or
    // the other before either is looked at.
    ASSERT_TRUE(m_service.flush());
    std::vector<bool> inMemory(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        inMemory[i] = numberOf(m_service.readData("c", "k" + std::to_string(i))) == i;
    }
    ASSERT_TRUE(m_service.open(path));
    for (int i = 0; i < kWrites; ++i) {
        const bool inFile = numberOf(m_service.readData("c", "k" + std::to_string(i))) == i;
        // Exactly one of the two must hold the write. Both would mean that it landed twice,
        // neither that it was lost.
        EXPECT_NE(inMemory[i], inFile) << i;
        if (i < 100) {
            EXPECT_TRUE(inFile) << "queued before close was called: " << i;
        }
    }
}

TEST_F(PersistServiceTest, UnusableFilesAreRefusedAtOpen)
{
    // Goes to the in-memory database, and is read back at the end to show that the refused opens
    // did not replace it.
    m_service.asyncWriteData("c", "before", doc(1));
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());

    const std::string garbage = file("garbage.db");
    {
        std::ofstream out(garbage, std::ios::binary);
        for (int i = 0; i < 1000; ++i) {
            out << "this is not a database file ";
        }
    }
    EXPECT_FALSE(m_service.open(garbage));
    EXPECT_NE(std::string::npos, m_service.lastError().find("garbage.db")) << m_service.lastError();
    EXPECT_NE(std::string::npos, m_service.lastError().find("not a database")) << m_service.lastError();

    // Missing directories are not created, and an empty name is refused instead of being taken as
    // a wish for a database in memory.
    EXPECT_FALSE(m_service.open(file("no/such/dir/x.db")));
    EXPECT_FALSE(m_service.open(""));

    // A database whose pages were overwritten.
    const std::string damaged = file("damaged.db");
    {
        CPersistService writer;
        ASSERT_TRUE(writer.open(damaged));
        // The 300 documents and 300 hashes spread the database over enough pages for the two kinds
        // of damage below.
        for (int i = 0; i < 300; ++i) {
            writer.asyncWriteData("c", "key" + std::to_string(i), doc(i));
            writer.asyncWriteHashDatas("h" + std::to_string(i), {"f"}, {doc(i)}, false, "c", false);
        }
    }
    // Taken after the writer is closed and before the damage, so the second case starts from an
    // intact file.
    boost::filesystem::copy_file(damaged, damaged + ".orig");
    {
        std::fstream out(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // With pages of 4096 bytes this leaves the first page with the file header alone and
        // overwrites the next four. The file still looks like a database and fails only when its
        // content is read.
        out.seekp(4096);
        const std::string junk(4 * 4096, '\x5a');
        out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    EXPECT_FALSE(m_service.open(damaged));
    EXPECT_NE(std::string::npos, m_service.lastError().find("malformed")) << m_service.lastError();

    // Damage in the last data pages only, which the schema read does not touch.
    const std::string tail = file("tail.db");
    boost::filesystem::copy_file(damaged + ".orig", tail);
    {
        const auto size = boost::filesystem::file_size(tail);
        std::fstream out(tail, std::ios::in | std::ios::out | std::ios::binary);
        // With pages of 4096 bytes the junk begins 100 bytes into the last page but one, and its
        // 3000 bytes end within that page.
        out.seekp(static_cast<std::streamoff>(size - 2 * 4096 + 100));
        const std::string junk(3000, '\x5a');
        out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // Reading the schema would succeed on this file, so open() has to check the data pages as well
    // to refuse it.
    EXPECT_FALSE(m_service.open(tail));
    EXPECT_NE(std::string::npos, m_service.lastError().find("database file is corrupt")) << m_service.lastError();

    // The service keeps the database it had.
    EXPECT_EQ("", m_service.path());
    EXPECT_EQ(1, numberOf(m_service.readData("c", "before")));
    EXPECT_TRUE(capture.contains("open database"));
}

TEST_F(PersistServiceTest, LockedFileIsRefusedAtOpen)
{
    const std::string path = file("locked.db");
    {
        // The creator is closed before the lock is taken, so the document is already in the file
        // and can be read once the lock is gone.
        CPersistService creator;
        ASSERT_TRUE(creator.open(path));
        creator.asyncWriteData("c", "k", doc(1));
    }
    CForeignLock lock(path);
    ASSERT_TRUE(lock.locked());
    // A short timeout makes the refusal come quickly, as SQLite retries a locked file until its
    // busy timeout runs out.
    m_service.setBusyTimeout(50);
    EXPECT_FALSE(m_service.open(path));
    EXPECT_NE(std::string::npos, m_service.lastError().find("database is locked")) << m_service.lastError();
    lock.release();
    // The same call succeeds once the lock is gone, so a refused open leaves nothing behind that
    // would block a second try.
    EXPECT_TRUE(m_service.open(path)) << m_service.lastError();
    EXPECT_EQ(1, numberOf(m_service.readData("c", "k")));
}

// A write that cannot land is logged and never reported as done.
TEST_F(PersistServiceTest, FailedWriteIsLoggedAndReported)
{
    const std::string path = file("busy.db");
    m_service.setBusyTimeout(50);
    ASSERT_TRUE(m_service.open(path));
    m_service.asyncWriteData("c", "k", doc(1));
    // Brings the first document into the file before the lock, so a later read of 1 shows that the
    // file was left as it was.
    ASSERT_TRUE(m_service.flush());

    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    {
        CForeignLock lock(path);
        ASSERT_TRUE(lock.locked());
        // The two forms report failure differently. The waiting form answers false itself, while
        // the queued one answers true because the write was merely accepted, and its failure comes
        // out at the next flush.
        EXPECT_FALSE(m_service.asyncWriteData("c", "k", doc(2), true));   // waits for its result
        EXPECT_TRUE(m_service.asyncWriteData("c", "k", doc(3), false));   // queued
        EXPECT_FALSE(m_service.flush());
        EXPECT_TRUE(m_service.flush());   // nothing failed since the last flush
        // The count covers both forms, the write that was waited for and the queued one, and the
        // flushes in between do not reset it.
        EXPECT_EQ(2u, m_service.failedWriteCount());
        EXPECT_NE(std::string::npos, m_service.lastError().find("database is locked")) << m_service.lastError();
    }
    EXPECT_TRUE(capture.contains("asyncWriteData collection \"c\" key \"k\" failed"));
    EXPECT_EQ(1, numberOf(m_service.readData("c", "k")));   // neither failed write landed

    // Writing works again as soon as the lock is gone, without opening the file anew.
    EXPECT_TRUE(m_service.asyncWriteData("c", "k", doc(4), true));
    EXPECT_EQ(4, numberOf(m_service.readData("c", "k")));
    EXPECT_TRUE(m_service.flush());

    // Closing answers such a write as a flush does, and still releases the file.
    {
        CForeignLock lock(path);
        ASSERT_TRUE(lock.locked());
        EXPECT_TRUE(m_service.asyncWriteData("c", "k", doc(5)));
        // This write was queued and answered true, so close() is the last call that can still
        // report its failure.
        EXPECT_FALSE(m_service.close());
        EXPECT_NE(std::string::npos, m_service.lastError().find("database is locked")) << m_service.lastError();
    }
    EXPECT_EQ(0, descriptorsOn(path));
    ASSERT_TRUE(m_service.open(path));
    // The document 5 never reached the file, so the 4 written before the lock is still the stored
    // value.
    EXPECT_EQ(4, numberOf(m_service.readData("c", "k")));
    EXPECT_TRUE(m_service.close()) << "the failure was answered once";
}

TEST_F(PersistServiceTest, MalformedCallsAreRefused)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    // Declared size 12, an element of unknown type 0x55.
    const char raw[] = {12, 0, 0, 0, 0x55, 'a', 0, 1, 0, 0, 0, 0};
    const bson::BSONObj broken(raw);
    EXPECT_FALSE(m_service.asyncWriteData("c", "k", broken));
    // One broken entry refuses the whole list. The valid first entry is not stored either, as the
    // empty list below shows.
    EXPECT_FALSE(m_service.asyncWriteListDatas("l", {doc(1), broken}, false, "c"));
    // Two keys with one document refuse the whole batch, so even "a", which has a document, is not
    // written.
    EXPECT_FALSE(m_service.asyncWriteDatas("c", {"a", "b"}, {doc(1)}));
    EXPECT_FALSE(m_service.asyncWriteHashDatas("h", {"f"}, {}, false, "c", false));
    EXPECT_EQ(5, m_service.readData("c", "a").objsize());
    std::vector<bson::BSONObj> list;
    m_service.readListDatas("l", list, 0, -1, "c");
    EXPECT_TRUE(list.empty());
    // Four refused calls, one ERROR line for each.
    EXPECT_EQ(4u, capture.entries().size());
    // Refused calls never entered the queue, so they do not count as failed writes and the flush
    // succeeds.
    EXPECT_TRUE(m_service.flush());
}

TEST(PersistServiceInstanceTest, ProcessWideServiceIsLive)
{
    const boost::shared_ptr<CPersistService> service = CPersistService::instance();
    ASSERT_TRUE(service);
    EXPECT_EQ(service.get(), CPersistService::instance().get());
    // This service is shared by the whole process, so the test uses a collection name of its own
    // and removes the key again at the end.
    service->asyncWriteData("varnel-test", "k", doc(5), false);
    EXPECT_EQ(5, numberOf(service->readData("varnel-test", "k")));
    EXPECT_TRUE(service->removeData("varnel-test", "k"));
}

}  // namespace
