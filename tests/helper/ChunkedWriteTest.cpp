// Record lists written as chunks: chunk sizes and order, the size entry, empty entries, keys of ten and more
// chunks, and what a reader finds through the persistence service afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "helper/DataHelper.h"
#include "persist/PersistService.h"
#include "records/AccountInfo.h"
#include "tessor/KeySplitter.h"

namespace {

using qnservice::CAccountInfo;
using qnservice::DataHelper;
using qnservice::IData;
using qnservice::KEY_SPLITTER;

const char* const kCollection = "KpTradeData";

// Records numbered through their platform id, so order and membership can be read back.
std::vector<boost::shared_ptr<IData> > numberedRecords(int count, int first = 0)
{
    std::vector<boost::shared_ptr<IData> > records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto record = boost::make_shared<CAccountInfo>();
        record->m_nPlatformId = first + i;
        record->m_strAccountID = "A" + std::to_string(first + i);
        records.push_back(record);
    }
    return records;
}

class ChunkedWriteTest : public ::testing::Test {
protected:
    static bson::BSONObj read(const std::string& key)
    {
        return persist::CPersistService::instance()->readData(kCollection, key);
    }

    // The chunk count of the size entry; -1 when there is no size entry.
    static int storedSize(const std::string& baseKey)
    {
        const bson::BSONObj size = read(baseKey + KEY_SPLITTER + "size");
        if (size.isEmpty()) {
            return -1;
        }
        EXPECT_EQ(1, size.nFields());
        EXPECT_EQ(bson::kNumberInt, static_cast<int>(size["size"].type()));
        return size["size"].numberInt();
    }

    // The record numbers of one chunk, with its shape checked; the trade date goes to `tradeDate`.
    static std::vector<int> chunkNumbers(const std::string& key, std::string* tradeDate = nullptr)
    {
        std::vector<int> numbers;
        const bson::BSONObj chunk = read(key);
        if (chunk.isEmpty()) {
            ADD_FAILURE() << "no chunk under " << key;
            return numbers;
        }
        bson::BSONObjIterator it(chunk);
        const bson::BSONElement first = it.next();
        EXPECT_STREQ("tradeDate", first.fieldName());
        EXPECT_EQ(bson::kString, static_cast<int>(first.type()));
        if (tradeDate) *tradeDate = first.str();
        const bson::BSONElement second = it.next();
        EXPECT_STREQ("details", second.fieldName());
        EXPECT_EQ(bson::kArray, static_cast<int>(second.type()));
        EXPECT_FALSE(it.more());
        int index = 0;
        for (bson::BSONObjIterator details(second.embeddedObject()); details.more(); ++index) {
            const bson::BSONElement element = details.next();
            EXPECT_EQ(std::to_string(index), element.fieldName());
            EXPECT_EQ(bson::kObject, static_cast<int>(element.type()));
            const auto record = boost::make_shared<CAccountInfo>();
            EXPECT_TRUE(record->bsonValueFromObj(element.embeddedObject()));
            numbers.push_back(record->m_nPlatformId);
            EXPECT_EQ("A" + std::to_string(record->m_nPlatformId), record->m_strAccountID);
        }
        return numbers;
    }

    // What a reader gets: chunk 0 .. size - 1, concatenated; each chunk's length goes to `lengths`.
    static std::vector<int> readBack(const std::string& baseKey, std::vector<std::size_t>& lengths)
    {
        std::vector<int> all;
        const int size = storedSize(baseKey);
        for (int k = 0; k < size; ++k) {
            const std::vector<int> chunk = chunkNumbers(baseKey + std::to_string(k));
            lengths.push_back(chunk.size());
            all.insert(all.end(), chunk.begin(), chunk.end());
        }
        return all;
    }

    static std::vector<int> range(int count)
    {
        std::vector<int> numbers;
        for (int i = 0; i < count; ++i) numbers.push_back(i);
        return numbers;
    }
};

TEST_F(ChunkedWriteTest, ChunksHoldAtMostFourThousandRecordsInOrder)
{
    struct CCase {
        int records;
        std::vector<std::size_t> lengths;
    };
    const CCase cases[] = {
        {1, {1}},
        {3999, {3999}},
        {4000, {4000}},
        {4001, {4000, 1}},
        {8000, {4000, 4000}},
        {9500, {4000, 4000, 1500}},
    };
    for (const CCase& c : cases) {
        const std::string baseKey = "chunks-" + std::to_string(c.records);
        EXPECT_TRUE(DataHelper::asyncWriteVector("20240105", baseKey, numberedRecords(c.records)));
        std::vector<std::size_t> lengths;
        EXPECT_EQ(range(c.records), readBack(baseKey, lengths)) << c.records;
        EXPECT_EQ(c.lengths, lengths) << c.records;
        // Nothing beyond the counted chunks.
        EXPECT_TRUE(read(baseKey + std::to_string(c.lengths.size())).isEmpty()) << c.records;
        // The chunk key has no separator; the separated form is not written.
        EXPECT_TRUE(read(baseKey + KEY_SPLITTER + "0").isEmpty()) << c.records;
    }
}

TEST_F(ChunkedWriteTest, EmptyListWritesTheSizeEntryAlone)
{
    const std::vector<boost::shared_ptr<IData> > onlyEmpty(3);
    const struct {
        const char* key;
        const std::vector<boost::shared_ptr<IData> >* records;
    } cases[] = {{"empty-list", nullptr}, {"only-empty-entries", &onlyEmpty}};
    for (const auto& c : cases) {
        const std::vector<boost::shared_ptr<IData> > none;
        EXPECT_TRUE(DataHelper::asyncWriteVector("20240105", c.key, c.records ? *c.records : none));
        EXPECT_EQ(0, storedSize(c.key)) << c.key;
        EXPECT_TRUE(read(std::string(c.key) + "0").isEmpty()) << c.key;
    }
}

TEST_F(ChunkedWriteTest, EmptyEntriesAreSkippedAndCountNowhere)
{
    // Empty entries at the front, in the middle (also right at a chunk border) and at the end.
    std::vector<boost::shared_ptr<IData> > records;
    const std::vector<boost::shared_ptr<IData> > numbered = numberedRecords(4001);
    records.push_back(boost::shared_ptr<IData>());
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        if (i == 10 || i == 4000) {
            records.push_back(boost::shared_ptr<IData>());
        }
        records.push_back(numbered[i]);
    }
    records.push_back(boost::shared_ptr<IData>());
    records.push_back(boost::shared_ptr<IData>());
    EXPECT_TRUE(DataHelper::asyncWriteVector("20240105", "with-empty", records));
    std::vector<std::size_t> lengths;
    EXPECT_EQ(range(4001), readBack("with-empty", lengths));
    EXPECT_EQ((std::vector<std::size_t>{4000, 1}), lengths);

    // A full last chunk followed by empty entries is still closed and counted.
    std::vector<boost::shared_ptr<IData> > fullThenEmpty = numberedRecords(4000);
    fullThenEmpty.resize(4003);
    EXPECT_TRUE(DataHelper::asyncWriteVector("20240105", "full-then-empty", fullThenEmpty));
    lengths.clear();
    EXPECT_EQ(range(4000), readBack("full-then-empty", lengths));
    EXPECT_EQ((std::vector<std::size_t>{4000}), lengths);
}

TEST_F(ChunkedWriteTest, ElevenChunksEndWithChunkTen)
{
    EXPECT_TRUE(DataHelper::asyncWriteVector("20240105", "eleven", numberedRecords(40001)));
    EXPECT_EQ(11, storedSize("eleven"));
    EXPECT_EQ((std::vector<int>{40000}), chunkNumbers("eleven10"));
    EXPECT_EQ(4000u, chunkNumbers("eleven9").size());
    EXPECT_TRUE(read("eleven11").isEmpty());
    EXPECT_TRUE(read("eleven010").isEmpty());
    std::vector<std::size_t> lengths;
    EXPECT_EQ(range(40001), readBack("eleven", lengths));
}

TEST_F(ChunkedWriteTest, EveryChunkCarriesTheTradeDateAndTheSizeEntryNone)
{
    // The text is written as given, whatever it holds.
    const std::string tradeDate = "2024-01-05 \xe4\xba\xa4\xe6\x98\x93";
    EXPECT_TRUE(DataHelper::asyncWriteVector(tradeDate, "dated", numberedRecords(8001)));
    for (int k = 0; k < 3; ++k) {
        std::string stored;
        chunkNumbers("dated" + std::to_string(k), &stored);
        EXPECT_EQ(tradeDate, stored) << k;
    }
    const bson::BSONObj size = read(std::string("dated") + KEY_SPLITTER + "size");
    EXPECT_FALSE(size.hasField("tradeDate"));
    EXPECT_EQ(3, size["size"].numberInt());
}

TEST_F(ChunkedWriteTest, ShorterListLeavesEarlierChunksBeyondTheNewSize)
{
    EXPECT_TRUE(DataHelper::asyncWriteVector("20240104", "rewritten", numberedRecords(4001)));
    EXPECT_TRUE(DataHelper::asyncWriteVector("20240105", "rewritten", numberedRecords(2, 100)));
    std::vector<std::size_t> lengths;
    EXPECT_EQ((std::vector<int>{100, 101}), readBack("rewritten", lengths));
    EXPECT_EQ(1, storedSize("rewritten"));
    // Readers go by the size entry; the old second chunk is still there.
    EXPECT_EQ((std::vector<int>{4000}), chunkNumbers("rewritten1"));
}

}  // namespace
