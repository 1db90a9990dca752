#pragma once
// Shared by the fuzz targets of the quote-server loaders: the input as a reply, loops that give up at once, and a
// data center to count what loaders hand over.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "bson/BsonBytes.h"
#include "bson/bson.h"
#include "config/ConfigCollector.h"
#include "tradercenter/IDataCenter.h"
#include "utils/DateTime.h"

namespace qnservice {
namespace fuzz {

// The input as a reply: the document it is, or else its bytes as the compressed table "Z" of a daily reply cut
// for `market`.
inline bson::BSONObj replyFromBytes(const uint8_t* data, size_t size, const char* market)
{
    bson::BSONObj reply;
    if (bson::documentFromBytes(data, size, reply)) {
        return reply;
    }
    bson::BSONObjBuilder builder;
    builder.appendBinData("Z", static_cast<int>(size), bson::BinDataGeneral, data);
    builder.append("market", market);
    return builder.obj();
}

// The loops that ask the quote server again after a failure give up after the first one, without a pause.
inline void quoteServerLoopsGiveUpAtOnce()
{
    ConfigCollector::instance()->setSetting("quoteServerRetryLimit", 1);
    utils::setSleepFunction([](double, const std::function<bool()>&) {});
}

// A data center without accounts; targets count in it what the loaders hand over.
class CNoAccountsDataCenter : public IDataCenter {
public:
    boost::shared_ptr<CAccountData> getAccount(const std::string&) override
    {
        return boost::shared_ptr<CAccountData>();
    }
};

}  // namespace fuzz
}  // namespace qnservice
