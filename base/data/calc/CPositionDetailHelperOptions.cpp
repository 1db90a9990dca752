#include "calc/CPositionDetailHelper.h"

#include "calc/CFtOptionDataHelper.h"
#include "calc/PositionValuationRules.h"
#include "record/CPriceDataHelper.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNLog.h"
#include "utils/StockTypeCenter.h"

namespace qnservice {

using namespace valuation;

void CPositionDetailHelper::refreshFtOptionInstrumentValueAndMargin(
    CPositionDetail& position, const boost::shared_ptr<CPriceData>& underlyingPrice)
{
    if (!underlyingPrice || !isUsable(underlyingPrice->m_dLastPrice)) {
        return;
    }
    const std::string accountKey = position.m_accountInfo ? position.m_accountInfo->getKey() : std::string();
    const std::string& market = position.m_strExchangeID;
    const std::string& code = position.m_strInstrumentID;
    if (position.m_accountInfo) {
        QN_DBG_BF(QN_DBG_AREA_POSITION_PRICE,
                  "[refreshFtOptionInstrumentValueAndMargin][%1%], instrumentid: %2%, pos price %3.2f, new price %4.2f",
                  accountKey, code, position.m_dLastPrice, underlyingPrice->m_dLastPrice);
    }
    const std::string underlying = CFtOptionDataHelper::getFtObjInstrumentFromOption(code);
    if (underlying.empty()) {
        return;
    }
    // A CFFEX index option carries its own multiple; a commodity option takes that of its future.
    const std::string& multipleCode = isZhongjinFuture(market) ? code : underlying;
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CInstrumentDetail> instrument =
        dataCenter ? dataCenter->getInstrument(market, multipleCode) : boost::shared_ptr<CInstrumentDetail>();
    double multiple = 1.0;
    if (instrument) {
        multiple = instrument->VolumeMultiple;
    } else {
        QN_LOG_BF(QN_LOG_ERROR, "account %1% instr [%2%-%3%] is NULL", accountKey, market, multipleCode);
    }
    const bool call = CFtOptionDataHelper::isCallOption(code);
    const double strike = CFtOptionDataHelper::getFtOptionExecPrice(code, call);
    const double last = underlyingPrice->m_dLastPrice;
    position.m_dRealHoldMargin = (call ? last - strike : strike - last) * position.m_nVolume * multiple;
}

}  // namespace qnservice
