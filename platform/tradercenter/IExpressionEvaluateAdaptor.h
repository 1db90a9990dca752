#pragma once
// Source of the values a condition expression needs from the rest of the client: reference records, quotes and
// their usability, exchange statuses and orderable volumes. The operations keep this declaration order.

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

namespace qnservice {

class CPriceData;
class IData;

class IExpressionEvaluateAdaptor {
public:
    // The instrument's reference record (float shares, fields 55000 to 55099), or empty.
    virtual boost::shared_ptr<IData> getInstrumentData(const std::string& market, const std::string& code) = 0;
    // The instrument's quote, or empty. The evaluator passes 0 as `flags` and no platform id: an adaptor over the
    // quotes the host pushes into the installed primitive answers
    // TraderCenter::instance()->getPrimitive()->getPriceData(platformId, market, code) with the platform id its
    // quotes carry (20001 for futures, say). An empty answer makes the instrument's price and volume tokens
    // invalid, said at INFO once per instrument ("... no quote of [<market>.<code>] from the expression adaptor ...").
    virtual boost::shared_ptr<CPriceData> getPriceData(const std::string& market, const std::string& code,
                                                       int flags) = 0;
    // Whether the quote may be used; otherwise false with the reason in `reason` (when given).
    virtual bool checkPriceData(const boost::shared_ptr<CPriceData>& price, int64_t flags, std::string* reason) = 0;
    // Not used by the evaluator; kept so the operations after it keep their places.
    virtual void reserved() {}
    // Writes the instrument's exchange status into `status` (the caller presets -1).
    virtual void queryExchangeStatus(const std::string& market, const std::string& code, int* status) = 0;
    // Whether the evaluation's exchange status applies to the instrument under the key text.
    virtual bool isExchangeStatusOf(const std::string& market, const std::string& code, const std::string& key) = 0;
    // The orderable volume for a parameter text, with a note in `note` (when given).
    virtual double getOrderableVolume(const std::string& market, const std::string& code, const std::string& param,
                                      int fieldId, int priceType, std::string* note) = 0;

    virtual ~IExpressionEvaluateAdaptor();
};

}  // namespace qnservice
