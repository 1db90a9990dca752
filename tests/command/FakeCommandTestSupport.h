/*
 * Builders that assemble commands, legs and BSON documents, and helpers that feed instruments and
 * quotes into the in-memory trader center reached through CTraderCenterScope. The document helpers
 * work on a caller's object and grow it one step at a time. Instruments and quotes go through
 * static accessors, so a test needs a live scope, which the fixture holds as a member. A test
 * derived from the fixture usually registers an instrument, pushes its quote, then builds a
 * command and its legs.
 */
#pragma once
// Commands, instruments and quotes of the derived-command suites.

#include <cfloat>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "../support/TraderCenterScope.h"
#include "helper/DataHelper.h"
#include "record/BsonGlue.h"
#include "records/Records.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace test {

typedef boost::shared_ptr<COrderCommand> CommandPtr;

// Every command gets the same id, 77, so two commands built here can't be told apart by id.
inline CommandPtr newCommand(int traderType, int hedgeType = 0)
{
    const CommandPtr command = boost::make_shared<COrderCommand>();
    command->m_nCommandId = 77;
    command->m_nTraderType = traderType;
    command->m_nHedgeType = hedgeType;
    return command;
}

inline CCodeOrderParam makeLeg(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                               const std::string& code, int64_t volume, double price = 0.0, int priceType = 11)
{
    CCodeOrderParam leg;
    leg.m_accountInfo = account;
    leg.m_instrument.m_strExchangeID = market;
    leg.m_instrument.m_strInstrumentID = code;
    leg.m_nVolume = volume;
    leg.m_dPrice = price;
    leg.m_nPriceType = priceType;
    return leg;
}

// Adds a record under `name` to a document.
inline void putRecord(bson::BSONObj& document, const std::string& name, const boost::shared_ptr<IData>& record)
{
    bson::BSONObjBuilder builder;
    builder.appendElements(document);
    appendDataObject(builder, name, record);
    document = builder.obj();
}

// A finished BSON object can't be extended in place, so the old elements and the new ones are
// copied into a fresh object that replaces the caller's.
inline void putValue(bson::BSONObj& document, const bson::BSONObj& element)
{
    bson::BSONObjBuilder builder;
    builder.appendElements(document);
    builder.appendElements(element);
    document = builder.obj();
}

inline boost::shared_ptr<CInstrumentDetail> addInstrument(const std::string& market, const std::string& code,
                                                          int volumeMultiple = 1, double downStop = 0.0)
{
    const auto instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = market;
    instrument->InstrumentID = code;
    instrument->InstrumentName = code + " name";
    // The product is the first two characters, so "600000" gives "60"; a shorter code is taken
    // whole.
    instrument->ProductID = code.substr(0, 2);
    instrument->VolumeMultiple = volumeMultiple;
    instrument->DownStopPrice = downStop;
    CTraderCenterScope::instCenter()->updateInstruments({instrument});
    return instrument;
}

// Without an explicit lower limit the quote carries DBL_MAX in that field, not 0.
inline void pushQuote(int platformId, const std::string& market, const std::string& code, double last,
                      double lowerLimit = DBL_MAX)
{
    const auto price = boost::make_shared<CPriceData>();
    price->m_nPlatformId = platformId;
    price->m_strExchangeID = market;
    price->m_strInstrumentID = code;
    price->m_dLastPrice = last;
    price->m_dLowerLimitPrice = lowerLimit;
    CTraderCenterScope::primitive()->pushPrice(price);
}

// Synchronous logging and the in-memory services, reset around each test.
class FakeCommandTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the switch to synchronous logging
    // happens with the log guard already in place.
    FakeCommandTest() { utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false); }

    CLogCenterGuard m_logCenter;
    CTraderCenterScope m_traderCenter;
};

}  // namespace test
}  // namespace qnservice
