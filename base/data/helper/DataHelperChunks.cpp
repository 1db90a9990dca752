// Record lists written to the persistence service as chunk documents plus a size entry, in one batch.
#include "helper/DataHelper.h"

#include <memory>
#include <string>
#include <vector>

#include "helper/PersistCollections.h"
#include "persist/PersistService.h"
#include "tessor/IData.h"
#include "tessor/KeySplitter.h"

namespace qnservice {

bool DataHelper::asyncWriteVector(const std::string& tradeDate, const std::string& baseKey,
                                  const std::vector<boost::shared_ptr<IData> >& records)
{
    std::size_t count = 0;
    for (const boost::shared_ptr<IData>& record : records) {
        if (record) {
            ++count;
        }
    }
    const std::size_t perChunk = static_cast<std::size_t>(kRecordsPerChunk);
    const std::size_t chunks = (count + perChunk - 1) / perChunk;

    std::vector<std::string> keys;
    std::vector<bson::BSONObj> documents;
    keys.reserve(count / perChunk + 2);
    documents.reserve(count / perChunk + 2);

    // Readers take the chunk count from here, so it goes first.
    keys.push_back(baseKey + KEY_SPLITTER + "size");
    documents.push_back(BSON("size" << static_cast<int>(chunks)));

    // The builders of the open chunk; the array builder writes into the document builder's buffer.
    std::unique_ptr<bson::BSONObjBuilder> chunk;
    std::unique_ptr<bson::BSONArrayBuilder> details;
    std::size_t inChunk = 0;
    std::size_t written = 0;
    int chunkNumber = 0;
    for (const boost::shared_ptr<IData>& record : records) {
        if (!record) {
            continue;
        }
        if (!chunk) {
            chunk.reset(new bson::BSONObjBuilder());
            chunk->append("tradeDate", tradeDate);
            details.reset(new bson::BSONArrayBuilder(chunk->subarrayStart("details")));
            inChunk = 0;
        }
        details->append(record->toStoredBson());
        ++inChunk;
        ++written;
        if (inChunk == perChunk || written == count) {
            details->done();
            details.reset();
            keys.push_back(baseKey + std::to_string(chunkNumber));
            documents.push_back(chunk->obj());
            chunk.reset();
            ++chunkNumber;
        }
    }

    persist::CPersistService::instance()->asyncWriteDatas(kTradeDataCollection, keys, documents, false);
    return true;
}

}  // namespace qnservice
