// Reply frames of the RPC client from outside bytes, read as the client reads them for its request 1: the
// length check, the document reader and the reply checks (sequence, result, error, nesting) never read out of
// bounds. A frame they accept is one valid document of exactly its bytes; a refused reply hands out nothing; a
// result or error handed out lies within the nesting bound and its text is the driver's. An error document then
// goes, as the client throws it, through the loaders' error handling, with logging at DEBUG for inputs of an odd
// length and off for the others: each loader fails as for any error document.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "FuzzSupport.h"
#include "QuoteFuzzSupport.h"
#include "bson/BsonText.h"
#include "helper/DataHelper.h"
#include "market/ETFDetail.h"
#include "market/ExchangeRateHelper.h"
#include "market/InstrumentHelper.h"
#include "market/QuoteServerRetry.h"
#include "net/RPCMessage.h"
#include "records/InstrumentTableRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"

using namespace qnservice;

namespace {

class CCountingDataCenter : public fuzz::CNoAccountsDataCenter {
public:
    void setOptionCombStrategies(const std::vector<boost::shared_ptr<COptionCombStrategy>>&) override { ++m_stored; }
    void setExchangeRateInfos(const ExchangeRateMap&) override { ++m_stored; }
    void setCBondInfos(const CBondInfoMap&) override { ++m_stored; }
    int m_stored = 0;
};

boost::shared_ptr<CCountingDataCenter> g_dataCenter;

// Arrays numbered 0, 1, 2, ... as builders number them: the documents whose text the driver writes as well.
bool arraysInOrder(const bson::BSONObj& document)
{
    struct CFrame {
        bson::BSONObjIterator elements;
        bool isArray;
        int next;
    };
    std::vector<CFrame> stack{CFrame{bson::BSONObjIterator(document), false, 0}};
    while (!stack.empty()) {
        CFrame& frame = stack.back();
        if (!frame.elements.more()) {
            stack.pop_back();
            continue;
        }
        const bson::BSONElement e = frame.elements.next();
        if (frame.isArray && std::to_string(frame.next++) != e.fieldName()) {
            return false;
        }
        if (e.type() == bson::kObject || e.type() == bson::kArray) {
            stack.push_back(CFrame{bson::BSONObjIterator(e.embeddedObject()), e.type() == bson::kArray, 0});
        } else if (e.type() == mongo::CodeWScope) {
            stack.push_back(CFrame{bson::BSONObjIterator(e.codeWScopeObject()), false, 0});
        }
    }
    return true;
}

// The text of a document within the bound, or the what() of the exception writing it raised.
std::string textOf(const bson::BSONObj& document, bool ours)
{
    try {
        return ours ? bson::jsonText(document) : document.jsonString();
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    }
}

void throughTheLoaders(const bson::BSONObj& error)
{
    const QuoteRequestFunction failing = [&error](bson::BSONObj) -> bson::BSONObj { throw error; };
    g_dataCenter->m_stored = 0;
    int callbacks = 0;
    const QuoteReplyCallback callback = [&callbacks](const bson::BSONObj&) { ++callbacks; };

    try {
        throw error;
    } catch (...) {
        fuzz::require(CQuoteServerRetry::failureText() == textOf(error, true), "the failure text is the document's");
    }
    fuzz::require(!InstrumentHelper::getBondInfo(failing, "SH", callback), "the bond load fails");
    fuzz::require(!InstrumentHelper::getPriceRangeInfo(failing, callback), "the price-range load fails");
    CExchangeRateHelper::registerCallBack(callback);
    CExchangeRateHelper::getExchangeRate(failing, "SH");
    CExchangeRateHelper::registerCallBack(CExchangeRateHelper::TableCallback());
    DataHelper::getOptionCombStrategyByDateTime(failing, 1704157200000LL, "SHO", callback);
    std::vector<boost::shared_ptr<CETFDetail>> funds;
    int components = -1;
    InstrumentHelper::getETFCDListFromNet(std::set<std::string>{"SH"}, 1, funds, failing, components);
    fuzz::require(funds.empty() && components == 0, "the ETF market is given up with nothing");
    fuzz::require(callbacks == 0 && g_dataCenter->m_stored == 0, "no failed load stores or calls back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::logEverythingToNowhere();
    fuzz::quoteServerLoopsGiveUpAtOnce();
    g_dataCenter = boost::make_shared<CCountingDataCenter>();
    TraderCenter::instance()->setDataCenter(g_dataCenter);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) {
        return 0;
    }
    std::size_t length = 0;
    if (!net::rpcFrameLength(data, length) || length > size) {
        return 0;
    }
    bson::BSONObj reply;
    if (bson::documentFromBytes(data, length, reply)) {
        if (reply.objsize() != static_cast<int>(length) || !reply.valid()) {
            __builtin_trap();
        }
    }

    const bson::BSONObj untouched = BSON("untouched" << 1);
    bson::BSONObj document = untouched;
    std::string problem;
    const net::ERPCReplyKind kind = net::rpcReadReply(data, length, 1, document, problem);
    if (kind == net::RPC_REPLY_MALFORMED) {
        fuzz::require(document.binaryEqual(untouched) && !problem.empty(), "a refused reply hands out nothing");
        return 0;
    }
    fuzz::require(problem.empty() && document.isOwned(), "an owned document and no problem");
    fuzz::require(bson::documentDepthWithin(document, bson::kMaxDocumentDepth), "within the nesting bound");
    if (arraysInOrder(document)) {
        fuzz::require(textOf(document, true) == textOf(document, false), "the driver's text");
    }
    if (kind == net::RPC_REPLY_ERROR) {
        qnlog::center().setLogEnabled(size % 2 == 1);
        throughTheLoaders(document);
    }
    return 0;
}
