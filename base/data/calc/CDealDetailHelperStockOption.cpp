// Position details made from stock-option deals.
#include <cstdint>
#include <string>

#include "account/CAccountData.h"
#include "calc/CDealDetailHelper.h"
#include "calc/PositionValuationRules.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "record/CPriceDataHelper.h"
#include "record/TradeEnums.h"
#include "records/Records.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// The quote platform the underlying's last price is read from.
constexpr int kQuotePlatform = 19999;

}  // namespace

// Works in one pass: identity and volumes first, then the kind, the cost and last the margins. The
// order matters, because the margin branch goes by the kind and hands the filled position to the
// real-margin call. Fields not written here keep what the caller's record held.
bool CDealDetailHelper::toPositionDetail_StockOption(const CDealDetail& deal, CPositionDetail* position,
                                                     const boost::shared_ptr<CInstrumentFee>& fee,
                                                     const std::string& tradeDate,
                                                     const boost::shared_ptr<CCalcInfo>& /*calcInfo*/,
                                                     const boost::shared_ptr<CAccountData>& account)
{
    // The account info decides the kind and the margin rules: without it there is nothing sound to write.
    if (deal.m_nVolume == 0 || position == nullptr || !deal.m_accountInfo) {
        return false;
    }
    CPositionDetail& pos = *position;
    const int64_t unit = StockOptionFeeDataHelper::getContractUnit(fee);
    const int64_t volume = deal.m_nVolume;

    pos.m_accountInfo = deal.m_accountInfo;
    pos.m_strExchangeID = deal.m_strExchangeID;
    pos.m_strExchangeName = deal.m_strExchangeName;
    pos.m_strProductID = deal.m_strProductID;
    pos.m_strProductName = deal.m_strProductName;
    pos.m_strInstrumentID = deal.m_strInstrumentID;
    pos.m_strInstrumentName = deal.m_strInstrumentName;
    pos.m_nHedgeFlag = deal.m_nHedgeFlag;
    pos.m_nDirection = deal.m_nDirection;
    pos.m_nCarriedVolume = 0;
    if (account) {
        pos.m_dLastSettlementPrice = account->getLastSettlement(deal.m_strExchangeID, deal.m_strInstrumentID);
    }

    // Dates compare as text, which gives the earlier day when both are written year first:
    // "20240510" against "20240513" opens on "20240510". An empty date sorts first, so it leaves
    // the open date empty.
    pos.m_strOpenDate = deal.m_strTradingDay < tradeDate ? deal.m_strTradingDay : tradeDate;
    pos.m_strTradeDate = tradeDate;
    pos.m_nVolume = volume;
    pos.m_dOpenPrice = deal.m_dPrice;
    pos.m_orderTag = deal.m_orderTag;
    pos.m_nAttribute = deal.m_nPositionType;
    // The deal's own amount is the value here, so no volume multiple has to be looked up as in
    // toPositionDetail.
    pos.m_dInstrumentValue = deal.m_dTradeAmount;
    pos.m_dMargin = 0.0;
    pos.m_nCloseVolume = 0;
    pos.m_nFrozenVolume = 0;
    pos.m_dCloseAmount = 0.0;
    pos.m_nOpenVolume = volume;
    pos.m_strRemark.clear();

    int kind = SIDE_FLAG_RIGHT;
    // For a stock-option account every direction other than buy counts as a short; on other broker
    // types the kind stays a right even for a sell.
    if (deal.m_accountInfo->m_nBrokerType == BROKER_TYPE_STOCK_OPTION && deal.m_nDirection != DIRECTION_FLAG_BUY) {
        kind = deal.m_nCoveredFlag == '1' ? SIDE_FLAG_COVERED_OBLIGATION : SIDE_FLAG_OBLIGATION;
    }
    pos.m_nSideFlag = kind;

    const double fees =
        StockOptionFeeDataHelper::getUnitFee(fee, static_cast<EOffset_Flag_Type>(deal.m_nOffsetFlag),
                                             static_cast<EEntrustBS>(deal.m_nDirection), 0) *
        deal.m_nVolume;

    const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
    const boost::shared_ptr<CInstrumentDetail> option =
        center ? center->getInstrument(deal.m_strExchangeID, deal.m_strInstrumentID)
               : boost::shared_ptr<CInstrumentDetail>();
    // Without the instrument there is no underlying to ask for, and m_dUnderlyingPrice keeps its
    // earlier value.
    if (option) {
        pos.m_dUnderlyingPrice =
            CPriceDataHelper::getLastPrice(kQuotePlatform, option->UnderlyingMarket, option->UnderlyingCode);
    }

    bool costKnown = true;
    double cost = 0.0;
    if (deal.m_nDirection == DIRECTION_FLAG_SELL) {
        // Premium received counts as negative cost: fees of 16 on a sale of 1000 give -984, while
        // the same purchase costs 1016.
        cost = fees - deal.m_dTradeAmount;
    } else if (deal.m_nDirection == DIRECTION_FLAG_BUY) {
        cost = fees + deal.m_dTradeAmount;
    } else {
        costKnown = false;
    }
    if (costKnown) {
        pos.m_dOpenCost = cost;
        pos.m_dPositionCost = cost;
        // In 64 bits: a large unit times a large volume must not wrap into a wrong sign.
        const int64_t units = unit * volume;
        // The deal's volume is not 0 here, so this guards against a unit of 0, which leaves the
        // cost price as it was. With unit 10000 and volume 10, a cost of 1016 gives 0.01016.
        if (units != 0) {
            pos.m_dCostPrice = cost / static_cast<double>(units);
        }
    }

    // Zeroed before the branches so that rights and covered shorts end without margin whatever the
    // record held before.
    pos.m_dOptionMargin = 0.0;
    pos.m_dRealHoldMargin = 0.0;
    if (kind == SIDE_FLAG_COVERED_OBLIGATION) {
        pos.m_nLockedUnderlyingVolume = unit * volume;
    } else if (kind == SIDE_FLAG_OBLIGATION) {
        // The covered part is taken from the position as passed in: volume 10 with 4 covered is
        // margined on 6.
        pos.m_dOptionMargin = StockOptionFeeDataHelper::calcMargin(
            valuation::toFeeVolume(valuation::saturatingSub(volume, pos.m_nCoveredVolume)), fee);
        if (option) {
            StockOptionFeeDataHelper::calcPositionDetailRealMargin(pos, option, fee);
        } else {
            // The option margin above stands, the real margin stays 0 and the call still answers
            // true.
            QN_LOG_PF(QN_LOG_ERROR, "instrument detail of [%s-%s] not found in [toPositionDetail_StockOption]",
                      deal.m_strExchangeID.c_str(), deal.m_strInstrumentID.c_str());
        }
    } else {
        pos.m_nLongVolume = pos.m_nOpenVolume;
    }
    return true;
}

}  // namespace qnservice
