#include "records/Records.h"
#include "tessor/TypeManager.h"

namespace qnservice {

// Every record class the type manager can create from a document. A new class is one line here.
void registerRecordTypes(TypeManager& m)
{
    // Accounts.
    m.registerType<CAccountInfo>();
    m.registerType<CAccountDetail>();
    m.registerType<CCreditAccountDetail>();
    m.registerType<CFtAccountDetail>();
    m.registerType<CCreditDetail>();
    m.registerType<CCalcInfo>();
    m.registerType<CAccountCalcInfo>();
    // Orders and deals.
    m.registerType<CKpOrderTag>();
    m.registerType<COrderDetail>();
    m.registerType<CDealDetail>();
    m.registerType<CRepurchaseAgreementParam>();
    m.registerType<CRepurchaseAgreementContractInfo>();
    // Positions.
    m.registerType<CPositionDetail>();
    m.registerType<CPositionStatics>();
    m.registerType<GoldQueryStorageResp>();
    // Market data and fees.
    m.registerType<CPriceData>();
    m.registerType<CInstrumentDetail>();
    m.registerType<CExchangeStatus>();
    m.registerType<CExchangeRateInfo>();
    m.registerType<CInstrumentFee>();
    m.registerType<CMarginRateDetail>();
    m.registerType<CCommissionRateDetail>();
    m.registerType<CStkExchangeRateLimit>();
    m.registerType<CCustomHGTExchangeRateLimit>();
    m.registerType<CCustomSgtExchangeRateLimit>();
    m.registerType<CStockOptionFeeItem>();
    m.registerType<CStockOptionFeeRate>();
    m.registerType<CGoldContractUnit>();
    // Commands.
    m.registerType<CStockInfo>();
    m.registerType<CSupperPriceSetting>();
    m.registerType<COrderUserParam>();
    m.registerType<CCodeOrderParam>();
    m.registerType<CCodeOrderParamList>();
    m.registerType<COrderCommand>();
    m.registerType<CTaskInfo>();
    m.registerType<CTaskDetail>();
    m.registerType<LoginReq>();
}

}  // namespace qnservice
