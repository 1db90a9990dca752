#pragma once
// Pieces the derived-command creators share: the services they look instruments and quotes up in, the two ways
// a command is copied, and the guarded divisions their leg prices and quantities come from.

#include <cfloat>
#include <cmath>
#include <exception>

#include <boost/shared_ptr.hpp>

#include "record/NumberHelper.h"
#include "records/AccountInfo.h"
#include "records/CommandRecords.h"
#include "records/MarketRecords.h"
#include "tradercenter/IInstrumentCenter.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {
namespace fakecmd {

// Key integers of derived legs.
constexpr int kLegKeyDefault = 49;
constexpr int kLegKeyFirst = 1;
constexpr int kLegKeySecond = -1;
// Price type of a specified price.
constexpr int kSpecifiedPriceType = 11;
// Flag-word bit of a hedge leg.
constexpr int kHedgeLegFlagBit = 0x1000;

// The locator's instrument centre; empty when the host removed it.
inline boost::shared_ptr<IInstrumentCenter> instrumentCenter()
{
    return TraderCenter::instance()->getInstCenter();
}

// The instrument of (market, code), or empty (also without an instrument centre).
inline boost::shared_ptr<CInstrumentDetail> findInstrument(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    return center ? center->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

// Market, code, name and product of an instrument as a leg's instrument.
inline void copyInstrument(const CInstrumentDetail& instrument, CStockInfo& out)
{
    out.m_strExchangeID = instrument.ExchangeID;
    out.m_strInstrumentID = instrument.InstrumentID;
    out.m_strInstrumentName = instrument.InstrumentName;
    out.m_strProductID = instrument.ProductID;
}

// Reads a hedge parameter record from the whole hedge document; a document the record cannot take leaves it
// at its defaults.
inline void readWholeRecord(IData& record, const bson::BSONObj& document)
{
    try {
        record.bsonValueFromObj(document, true);
    } catch (const std::exception&) {
        record.bsonValueFromObj(bson::BSONObj(), true);
    }
}

// The platform the quotes of an account's instruments are asked under; 0 without an account.
inline int platformOf(const boost::shared_ptr<CAccountInfo>& account)
{
    return account ? account->m_nPlatformId : 0;
}

// A new command constructed as a copy: the legs are copied, shared members (the inter-bank parameter, accounts)
// stay shared.
inline boost::shared_ptr<COrderCommand> constructedCopy(const COrderCommand& command)
{
    return boost::shared_ptr<COrderCommand>(new COrderCommand(command));
}

// The record's own copy cast back to a command; empty when the cast fails.
inline boost::shared_ptr<COrderCommand> recordCopy(const COrderCommand& command)
{
    return boost::dynamic_pointer_cast<COrderCommand>(command.copy());
}

// A divisor that cannot price anything: unset, or within the tolerance of 0.
inline bool isUnusableDivisor(double value)
{
    return value == DBL_MAX || absWithin(value);
}

// numerator / divisor, 0 when the divisor cannot price anything or the numerator is unset or beyond every
// double (an overflowed product).
inline double guardedRatio(double numerator, double divisor)
{
    if (isUnusableDivisor(divisor) || !(std::fabs(numerator) < DBL_MAX)) {
        return 0.0;
    }
    return numerator / divisor;
}

}  // namespace fakecmd
}  // namespace qnservice
