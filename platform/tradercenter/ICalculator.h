#pragma once
// Calculator of the client: derives positions, statistics and money of an account store from its records and
// prices, and answers orderable volumes. Every account operation takes the store first.

#include <cfloat>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace qnservice {

class CAccountData;
class CDealDetail;
class COptionCombStrategyParam;
class COrderDetail;
class COrderInfo;
class CPriceData;
class CRepurchaseAgreementContractInfo;
class CStkCompacts;

// A volume answer of INT64_MAX means "no limit".
constexpr int64_t CALC_UNLIMITED_VOLUME = INT64_MAX;

// The question of an orderable-volume request.
struct CalcParameter {
    boost::shared_ptr<CAccountData> m_account;
    std::string m_strMarket;
    std::string m_strCode;
    int m_nOperationType = -1;  // EOperationType
    int m_nHedgeFlag = '1';     // EHedge_Flag_Type character code (the "second code" of the plain queries)
    // Two further character-coded settings the calculator reads ('0' unless the caller knows better).
    int m_nCharField1 = '0';
    int m_nCharField2 = '0';
    double m_dPrice = DBL_MAX;
    int64_t m_nVolume = INT64_MAX;
    int m_nSingleOp = 0;     // 1: only the one operation, no split
    int m_nPriceType = -1;   // EPriceType
    std::string m_strText1;
    std::string m_strText2;
    int64_t m_nBrokerVolume = 0;  // the volume the broker reported, when it reports one
    std::string m_strMessage;     // the reason, written by whoever answers: the calculator manager or an
                                  // ICalculator; it comes back as CStructVolume::m_strReason
    // Only what the caller passed to CAccountData::getCanOrderVolumeWithOrders; empty on every other question
    // (getCanOrderVolumeWithReason clears it). The store never fills it from its live orders: a calculator that
    // nets live orders reads them from the store itself.
    std::map<std::string, boost::shared_ptr<COrderInfo>> m_mapPendingOrders;
    int64_t m_nLastValue = 0;
    // Two switches of the calculator's own meaning.
    bool m_bFlag1 = false;
    bool m_bFlag2 = false;
};

// Recomputes what hangs on one instrument of an account. The meaning of the two switches and of `extra` (the
// library passes true, false and nullptr) is the calculator's.
class IInstrumentCalculator {
public:
    virtual ~IInstrumentCalculator();
    // Recomputes the account's figures of the instrument (the cost data calls it after a position took a new
    // cost); the answer is the calculator's, and the library does not read it.
    virtual bool refreshInstrument(const boost::shared_ptr<CAccountData>& account, const std::string& market,
                                   const std::string& code, bool option1, bool option2, void* extra) = 0;
};

class ICalculator {
public:
    // (market, code) to price.
    typedef std::map<std::pair<std::string, std::string>, boost::shared_ptr<CPriceData>> PriceMap;
    // Operation (EOperationType) to volume.
    typedef std::map<int, int64_t> OperationVolumes;

    virtual ~ICalculator();

    // The meaning of the trailing arguments (the library passes true; true and 0) is the calculator's.
    virtual void recalcAccount(const boost::shared_ptr<CAccountData>& account, bool full) = 0;
    // Revalues the account at one new quote of its instruments.
    virtual void applyPrice(const boost::shared_ptr<CAccountData>& account,
                            const boost::shared_ptr<CPriceData>& price) = 0;
    // Revalues the account at a batch of new quotes, by (market, code): copies of the whole pushed records, handed
    // only when m_dLastPrice or m_dSettlementPrice moved by more than 1e-5 (a last price 0 or DBL_MAX never comes).
    virtual void applyPrices(const boost::shared_ptr<CAccountData>& account, const PriceMap& prices) = 0;
    // Recomputes the account's position statistics of one instrument; the library passes true and 0 for the last
    // two.
    virtual void calcPositionStatics(const boost::shared_ptr<CAccountData>& account, const std::string& market,
                                     const std::string& code, bool option, int flags) = 0;

    // Orderable volumes; CALC_UNLIMITED_VOLUME means no limit.
    virtual int64_t getCanOrderVolume(CalcParameter& param) = 0;
    // The orderable volume of the parameters, counting the orders still open; CALC_UNLIMITED_VOLUME for no limit.
    virtual int64_t getCanOrderVolumeWithOrders(CalcParameter& param) = 0;
    // The volume one operation of the parameters may move at most; CALC_UNLIMITED_VOLUME for no limit.
    virtual int64_t getSingleOpVolume(CalcParameter& param) = 0;
    // `message` receives the calculator's text for the caller.
    virtual int64_t getOptionCombStrategyCanOrderVolume(const boost::shared_ptr<CAccountData>& account,
                                                        int volumeKind, int priceType,
                                                        const boost::shared_ptr<COptionCombStrategyParam>& strategy,
                                                        const std::string& text, std::string& message) = 0;

    // Events of an account's records. Only SubAccount's events of the same name raise them (SubAccount.h); the
    // store's updateData and the data center's never do, in any calculation mode, without a line. A record handed
    // here is not filed: the calculator files it itself (CAccountData::updateData), with any records it derives.
    // onDeal: a deal SubAccount::onDeal has not seen before, on a store outside new-calculation mode; `recalc` is
    // true. Its answer is what SubAccount::onDeal returns.
    virtual int onDeal(const boost::shared_ptr<CAccountData>& account, const boost::shared_ptr<CDealDetail>& deal,
                       bool recalc) = 0;
    // A credit compact from SubAccount::onCompact, any calculation mode; `recalc` as passed there.
    virtual void onCompact(const boost::shared_ptr<CAccountData>& account,
                           const boost::shared_ptr<CStkCompacts>& compact, bool recalc) = 0;
    // An agreed-repurchase contract from SubAccount::onContract, any calculation mode.
    virtual void onContract(const boost::shared_ptr<CAccountData>& account,
                            const boost::shared_ptr<CRepurchaseAgreementContractInfo>& contract) = 0;
    // An order from SubAccount::onOrder, any calculation mode, its m_accountInfo set to the store's account.
    virtual void onOrder(const boost::shared_ptr<CAccountData>& account,
                         const boost::shared_ptr<COrderDetail>& order) = 0;

    // Never empty for a calculator that supports cost writes; callers check.
    virtual boost::shared_ptr<IInstrumentCalculator> getInstrumentCalculator() = 0;

    // The direction code ('0', '1') of the second leg of an arbitrage code whose order has `direction`.
    virtual int getSecondLegDirection(int direction) = 0;
    // The commission of a stock deal priced by the broker (broker price type 81).
    virtual double calcDealCommission(const boost::shared_ptr<CDealDetail>& deal) = 0;

    // Spreads `volume` over `operations`, tried in that order; the parts go to `volumes`.
    virtual void splitOperations(OperationVolumes& volumes, const boost::shared_ptr<CAccountData>& account,
                                 const std::string& market, const std::string& code,
                                 const std::vector<int>& operations, int hedgeFlag, double price,
                                 int64_t volume) = 0;
    // The share of `volume` that one operation takes.
    virtual void splitSingleOperation(OperationVolumes& volumes, const boost::shared_ptr<CAccountData>& account,
                                      const std::string& market, const std::string& code, int operation,
                                      int hedgeFlag, double price, int64_t volume) = 0;

    // Settlement text of an OTC business from its source date text and two settings of the OTC parameter.
    virtual std::string calcOtcSettleText(const std::string& source, int value1, int value2) = 0;
};

}  // namespace qnservice
