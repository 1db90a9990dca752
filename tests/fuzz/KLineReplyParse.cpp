// K-line replies of the quote server from outside bytes: never a crash, every stored row a record under the
// reply's market and stock, and the rows of a reply that fails part way kept. A reply is also delivered as the
// host's transport delivers it (DataHelper::onKlineDataReceived), as the data or, for input sizes divisible by
// three, as the error, with logging at DEBUG for odd sizes: an error reply leaves the load as it was, a final
// reply that reads ends it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>

#include <boost/make_shared.hpp>

#include "FuzzSupport.h"
#include "account/DataCenter.h"
#include "bson/BsonBytes.h"
#include "helper/DataHelper.h"
#include "market/KLineReply.h"
#include "net/RPCEngine.h"
#include "quoter/KLineData.h"
#include "records/MarketTableRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/Singleton.h"
#include "zentar/Zentar.h"

using namespace qnservice;

namespace {

void readReply(const bson::BSONObj& reply, IDataCenter::KLineTable& table)
{
    try {
        const bson::BSONObj opened = CKLineReply::opened(reply);
        CKLineReply::readRows(opened, table);
        CKLineReply::isFinal(opened);
    } catch (...) {
        // What the loader catches whole; the rows before stay.
    }
    for (const auto& market : table) {
        for (const auto& stock : market.second) {
            for (const auto& row : stock.second) {
                fuzz::require(static_cast<bool>(row.second), "every row key holds a record");
            }
        }
    }
}

boost::shared_ptr<DataCenter> g_dataCenter;
DataHelper::KlineReplyCallback g_deliver;   // the reply callback of the load under way

void startLoad()
{
    DataHelper::getKlineDataFromNet(
        {"SH", "SZ"},
        [](bson::BSONObj, DataHelper::KlineReplyCallback callback) {
            g_deliver = callback;
            return 1LL;
        },
        5, false);
}

// Waits until the k-line strand has run what was posted to it before.
void drainKlineStrand()
{
    const auto done = std::make_shared<std::promise<void>>();
    std::future<void> reached = done->get_future();
    utils::CSingletonT<net::RPCEngine>::instance()->getStrand("kline_data")->post([done] { done->set_value(); });
    fuzz::require(reached.wait_for(std::chrono::seconds(60)) == std::future_status::ready, "the strand runs");
}

void deliver(const bson::BSONObj& reply, bool asError)
{
    // Final when the loader gets through its rows and the reply says so.
    bool final = false;
    try {
        const bson::BSONObj opened = CKLineReply::opened(reply);
        IDataCenter::KLineTable scratch;
        CKLineReply::readRows(opened, scratch);
        final = CKLineReply::isFinal(opened);
    } catch (...) {
    }
    const EKpKlineDataStatus before = g_dataCenter->getKLineDatasStatus();
    g_deliver(asError ? bson::BSONObj() : reply, asError ? reply : bson::BSONObj(), true);
    drainKlineStrand();
    const EKpKlineDataStatus after = g_dataCenter->getKLineDatasStatus();
    static int sinceStart = 0;
    if (asError && reply.objsize() > 5) {
        fuzz::require(after == before, "an error reply leaves the load as it was");
    } else if (final) {
        fuzz::require(after == KLINE_DATA_STATUS_LOADED, "a final reply ends the load");
    }
    // The rows of a load gather until its final reply: a load is ended after a while so they stay few.
    if (!final && ++sinceStart < 64) {
        return;
    }
    if (!final) {
        g_deliver(BSON("stockFlag" << true), bson::BSONObj(), true);
        drainKlineStrand();
        fuzz::require(g_dataCenter->getKLineDatasStatus() == KLINE_DATA_STATUS_LOADED, "a final reply ends the load");
    }
    sinceStart = 0;
    startLoad();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::logEverythingToNowhere();
    qnlog::center().setLogEnabled(false);
    g_dataCenter = boost::make_shared<DataCenter>();
    TraderCenter::instance()->setDataCenter(g_dataCenter);
    startLoad();
    fuzz::require(static_cast<bool>(g_deliver), "the load asks its transport");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IDataCenter::KLineTable table;
    // The input as the deflated bytes of "B".
    bson::BSONObjBuilder builder;
    builder.appendBinData(zentar::kKLineMarker, static_cast<int>(size), bson::BinDataGeneral, data);
    readReply(builder.obj(), table);

    bson::BSONObj document;
    if (!bson::documentFromBytes(data, size, document)) {
        return 0;
    }
    readReply(document, table);   // as the reply itself
    readReply(zentar::zentarCompress(document, zentar::kKLineMarker), table);   // and compressed
    qnlog::center().setLogEnabled(size % 2 == 1);
    deliver(document, size % 3 == 0);
    qnlog::center().setLogEnabled(false);
    return 0;
}
