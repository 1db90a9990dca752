// Option-combination strategy replies of the quote server from outside bytes: the loader never crashes, and it
// either stores one list and hands the reply to its callback, or does neither.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <boost/make_shared.hpp>

#include "FuzzSupport.h"
#include "QuoteFuzzSupport.h"
#include "helper/DataHelper.h"
#include "records/InstrumentTableRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"

using namespace qnservice;

namespace {

class CCountingDataCenter : public fuzz::CNoAccountsDataCenter {
public:
    // Runs inside the loader's call, so a bad strategy aborts while the input that made it is
    // still current.
    void setOptionCombStrategies(const std::vector<boost::shared_ptr<COptionCombStrategy>>& strategies) override
    {
        ++m_calls;
        // The null test comes first, so an empty pointer fails the property instead of being
        // dereferenced; a leg count of 2 over three components fails too.
        for (const auto& strategy : strategies) {
            fuzz::require(strategy && strategy->m_nLegCount == static_cast<int>(strategy->m_components.size()),
                          "every stored strategy counts its legs");
        }
    }
    // Counts over the object's whole life; the target zeroes it before each input.
    int m_calls = 0;
};

// Held by its concrete type so the target can reach the counter after TraderCenter is given the
// same object.
boost::shared_ptr<CCountingDataCenter> g_dataCenter;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    g_dataCenter = boost::make_shared<CCountingDataCenter>();
    TraderCenter::instance()->setDataCenter(g_dataCenter);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bson::BSONObj reply = fuzz::replyFromBytes(data, size, "SZO");
    g_dataCenter->m_calls = 0;
    int callbacks = 0;
    // Both lambdas capture locals by reference, and the counts are compared right after the call
    // returns.
    DataHelper::getOptionCombStrategyByDateTime([&reply](bson::BSONObj) { return reply; }, 1704157200000LL, "SZO",
                                                [&callbacks](const bson::BSONObj&) { ++callbacks; });
    // Counts 0 and 0 or 1 and 1 pass; 1 and 0 or 2 and 2 abort.
    fuzz::require(callbacks == g_dataCenter->m_calls && callbacks <= 1, "stored once with its callback, or not");
    return 0;
}
