#include "market/QuoteServerConnection.h"

#include <boost/bind/bind.hpp>

#include "bson/BsonText.h"
#include "market/QuoteServerRetry.h"
#include "net/RPCClient.h"
#include "net/RPCEngine.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace qnservice {

bool CQuoteServerConnection::connect(const std::string& errorFormat, const std::string& loop)
{
    client.reset();
    countRequest.clear();
    dailyRequest.clear();
    boost::shared_ptr<net::RPCClient> candidate =
        utils::CSingletonT<net::RPCEngine>::instance()->createClient(CQuoteServerRequest::kClientName);
    if (!candidate) {
        return false;
    }
    // The connect step is not about one market: every table of the caller waits for it.
    CQuoteServerRetry retry(loop, "all");
    while (true) {
        if (!retry.mayTry()) {
            return false;
        }
        try {
            if (!candidate->isConnected()) {
                candidate->request(net::CONNECT_FUNC, bson::BSONObj(), 0, 0);
            }
            break;
        } catch (const bson::BSONObj& error) {
            const std::string text = bson::jsonText(error);
            if (!retry.pauseAfterFailure(text)) {
                return false;
            }
            QN_LOG_BF(QN_LOG_ERROR, errorFormat, text);
        }
    }
    using boost::placeholders::_1;
    client = candidate;
    countRequest = boost::bind(&net::RPCClient::request, candidate, std::string(CQuoteServerRequest::kCountMethod), _1,
                               static_cast<unsigned char>(0), 0u);
    dailyRequest = boost::bind(&net::RPCClient::request, candidate, std::string(CQuoteServerRequest::kDailyMethod), _1,
                               static_cast<unsigned char>(0), 0u);
    return true;
}

}  // namespace qnservice
