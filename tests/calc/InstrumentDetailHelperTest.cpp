// The valuations' instrument lookup: the data center's instrument, else the fee record's; the validity test.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "../support/TraderCenterScope.h"
#include "account/DataCenter.h"
#include "calc/CInstrumentDetailHelper.h"

namespace {

using namespace qnservice;

// The steps run in a fixed order: the same lookup is asked before and after a DataCenter is
// installed, so the change in its answer can come from nothing else.
TEST(InstrumentDetailHelperTest, DataCenterFirstThenTheFeeRecord)
{
    test::CTraderCenterScope scope;
    const auto listed = boost::make_shared<CInstrumentDetail>();
    listed->ExchangeID = "SF";
    listed->InstrumentID = "cu2405";
    scope.instCenter()->updateInstruments({listed});
    const auto fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->InstrumentID = "fee";

    // No data center: only the fee record answers.
    EXPECT_FALSE(CInstrumentDetailHelper::getInstrument("SF", "cu2405"));
    // Shared pointers compare by address, so the record's own instrument must come back, not a
    // copy with equal fields.
    EXPECT_EQ(fee->m_instrumentDetail, CInstrumentDetailHelper::getInstrument("SF", "cu2405", fee));

    // cu2405 was stored in the instrument center above, yet it is found only from here on: the
    // lookup reaches it through the data center.
    TraderCenter::instance()->setDataCenter(boost::make_shared<DataCenter>());
    EXPECT_EQ(listed, CInstrumentDetailHelper::getInstrument("SF", "cu2405"));
    EXPECT_EQ(listed, CInstrumentDetailHelper::getInstrument("SF", "cu2405", fee));
    // The record's instrument is named "fee", not al2405: the fallback does not compare codes.
    EXPECT_EQ(fee->m_instrumentDetail, CInstrumentDetailHelper::getInstrument("SF", "al2405", fee));
    EXPECT_FALSE(CInstrumentDetailHelper::getInstrument("SF", "al2405", boost::shared_ptr<CInstrumentFee>()));
    EXPECT_FALSE(CInstrumentDetailHelper::getInstrument("SF", "al2405", boost::make_shared<CInstrumentFee>()));
}

TEST(InstrumentDetailHelperTest, ValidWithAnInstrumentId)
{
    EXPECT_FALSE(CInstrumentDetailHelper::isValid(boost::shared_ptr<CInstrumentDetail>()));
    const auto instrument = boost::make_shared<CInstrumentDetail>();
    // A fresh record has an empty InstrumentID; setting that one field turns the answer.
    EXPECT_FALSE(CInstrumentDetailHelper::isValid(instrument));
    instrument->InstrumentID = "600000";
    EXPECT_TRUE(CInstrumentDetailHelper::isValid(instrument));
}

}  // namespace
