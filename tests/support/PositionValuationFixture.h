#pragma once
// A fixture for the valuation of positions from prices: a real data center installed in TraderCenter, listed
// instruments, price records, a money-margin fee record and a registered account store with the trade days of
// "SF" and "IF" and exchange statuses.

#include <cfloat>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "AccountStoreTestRecords.h"
#include "TraderCenterScope.h"
#include "account/DataCenter.h"
#include "config/ConfigCollector.h"
#include "records/Records.h"

namespace qnservice {
namespace test {

class CPositionValuationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dataCenter = boost::make_shared<DataCenter>();
        TraderCenter::instance()->setDataCenter(m_dataCenter);
    }
    void TearDown() override { ConfigCollector::instance()->clear(); }

    boost::shared_ptr<CInstrumentDetail> list(const std::string& market, const std::string& code, int multiple,
                                              double tick)
    {
        const auto i = boost::make_shared<CInstrumentDetail>();
        i->ExchangeID = market;
        i->InstrumentID = code;
        i->VolumeMultiple = multiple;
        i->PriceTick = tick;
        i->DayCountFromIPO = 100;
        m_scope.instCenter()->updateInstruments({i});
        return i;
    }

    // A holding of a test account of the broker type, opened and last settled at the open price.
    static CPositionDetail holding(int brokerType, const std::string& market, const std::string& code,
                                   int64_t volume, double openPrice)
    {
        CPositionDetail p;
        p.m_accountInfo = testAccount(brokerType, "A" + std::to_string(brokerType));
        p.m_strExchangeID = market;
        p.m_strInstrumentID = code;
        p.m_nVolume = volume;
        p.m_dOpenPrice = openPrice;
        p.m_dLastSettlementPrice = openPrice;
        return p;
    }

    static boost::shared_ptr<CPriceData> quote(const std::string& market, const std::string& code, double last,
                                               double settlement = DBL_MAX, double preSettlement = DBL_MAX)
    {
        const auto q = boost::make_shared<CPriceData>();
        q->m_strExchangeID = market;
        q->m_strInstrumentID = code;
        q->m_dLastPrice = last;
        q->m_dSettlementPrice = settlement;
        q->m_dPreSettlementPrice = preSettlement;
        return q;
    }

    // Margin of 10% of the value, by money only.
    static boost::shared_ptr<CInstrumentFee> fee(const boost::shared_ptr<CInstrumentDetail>& instrument,
                                                 const boost::shared_ptr<CAccountInfo>& account)
    {
        const auto f = boost::make_shared<CInstrumentFee>();
        f->m_instrumentDetail = instrument;
        f->m_accountInfo = account;
        const auto rates = boost::make_shared<CMarginRateDetail>();
        rates->m_dLongMarginRatioByMoney = rates->m_dShortMarginRatioByMoney = 0.1;
        rates->m_dLongMarginRatioByVolume = rates->m_dShortMarginRatioByVolume = 0.0;
        f->m_vecMarginRates = {rates, rates, rates};
        return f;
    }

    // A store of the account registered in the data center, and the trade days of "SF" and "IF".
    boost::shared_ptr<CAccountData> registerStore(const boost::shared_ptr<CAccountInfo>& account,
                                                  const std::string& sfDay, const std::string& ifDay)
    {
        const auto store = newStore();
        store->setAccountInfo(account);
        m_dataCenter->addAccount(account->getKey(), store);
        std::vector<boost::shared_ptr<CExchangeDetail>> exchanges;
        for (const auto& day : {std::make_pair("SF", sfDay), std::make_pair("IF", ifDay)}) {
            const auto e = boost::make_shared<CExchangeDetail>();
            e->m_strExchangeID = day.first;
            e->m_strTradeDay = day.second;
            exchanges.push_back(e);
        }
        m_dataCenter->setExchanges(exchanges);
        return store;
    }

    // The same for the account of a position record.
    template <class TRecord>
    boost::shared_ptr<CAccountData> registerStore(const TRecord& record, const std::string& sfDay,
                                                  const std::string& ifDay)
    {
        return registerStore(record.m_accountInfo, sfDay, ifDay);
    }

    static void setStatus(const boost::shared_ptr<CAccountData>& store, const std::string& market, int status)
    {
        const auto s = boost::make_shared<CExchangeStatus>();
        s->ExchangeID = market;
        s->Status = status;
        store->updateData(s, false);
    }

    CTraderCenterScope m_scope;
    boost::shared_ptr<DataCenter> m_dataCenter;
};

}  // namespace test
}  // namespace qnservice
