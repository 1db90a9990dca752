#include "record/CDataTranslator.h"

#include "records/CommandRecords.h"
#include "records/CreditRecords.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "records/RecordIds.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {

namespace {

// Kinds of command whose legs name accounts of their own choosing and are never re-pointed.
constexpr int kHedgeCommandKind = 4;
constexpr int kEtfHedgeCommandKind = 4096;

// Shares the account with the record when it is of class T. A class without an account member has nothing to
// set; it takes the account as soon as it carries one.
template <class T>
void shareAccount(const boost::shared_ptr<IData>& record, const boost::shared_ptr<CAccountInfo>& account)
{
    if constexpr (detail::HasAccountMember<T>::value) {
        const boost::shared_ptr<T> typed = boost::dynamic_pointer_cast<T>(record);
        if (typed) {
            typed->m_accountInfo = account;
        }
    } else {
        (void)record;
        (void)account;
    }
}

int typeIdOf(const IData& record)
{
    const std::pair<int, int> des = record.getStructDes();
    return des.second != -1 ? des.second : des.first;
}

}  // namespace

void CDataTranslator::translateAccount(const boost::shared_ptr<CAccountInfo>& account,
                                       const boost::shared_ptr<IData>& record)
{
    if (!record || !account) {
        return;
    }
    // By base id, so that a variant of a class is handled as the class the id names.
    switch (record->getBaseId()) {
    case RECORD_ORDER_INFO:
        shareAccount<COrderInfo>(record, account);
        break;
    case RECORD_ORDER_DETAIL:
        shareAccount<COrderDetail>(record, account);
        break;
    case RECORD_DEAL_DETAIL:
        shareAccount<CDealDetail>(record, account);
        break;
    case RECORD_POSITION_DETAIL:
        shareAccount<CPositionDetail>(record, account);
        break;
    case RECORD_POSITION_STATICS:
        shareAccount<CPositionStatics>(record, account);
        break;
    case RECORD_INSTRUMENT_FEE:
        shareAccount<CInstrumentFee>(record, account);
        break;
    case RECORD_EXCHANGE_RATE_INFO:
        shareAccount<CExchangeRateInfo>(record, account);
        break;
    case RECORD_CREDIT_ASSURE:
        shareAccount<CCreditAssure>(record, account);
        break;
    case RECORD_CREDIT_SUBJECTS:
        shareAccount<CCreditSubjects>(record, account);
        break;
    case RECORD_STK_UNCLOSED_COMPACTS:
        shareAccount<CStkUnClosedCompacts>(record, account);
        break;
    default:
        // Account details, commands and the rest keep the account they came with.
        break;
    }
}

void CDataTranslator::translateAccount(const boost::shared_ptr<CAccountInfo>& account,
                                       const std::vector<boost::shared_ptr<IData> >& records)
{
    for (const boost::shared_ptr<IData>& record : records) {
        translateAccount(account, record);
    }
}

void CDataTranslator::translateAccount(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command || command->m_nTraderType == kHedgeCommandKind || command->m_nTraderType == kEtfHedgeCommandKind) {
        return;
    }
    translateAccount(command->m_vecOrderParams);
}

void CDataTranslator::translateAccount(std::vector<boost::shared_ptr<CCodeOrderParam> >& legs)
{
    for (const boost::shared_ptr<CCodeOrderParam>& leg : legs) {
        if (leg) {
            translateLegAccount(*leg);
        }
    }
}

void CDataTranslator::translateAccount(std::vector<CCodeOrderParam>& legs)
{
    for (CCodeOrderParam& leg : legs) {
        translateLegAccount(leg);
    }
}

void CDataTranslator::translateAccount(const boost::shared_ptr<IData>& record)
{
    if (!record) {
        return;
    }
    // By the type id the record is filed under, unlike the form with an account.
    switch (typeIdOf(*record)) {
    case RECORD_CODE_ORDER_PARAM: {
        const boost::shared_ptr<CCodeOrderParam> leg = boost::dynamic_pointer_cast<CCodeOrderParam>(record);
        if (leg) {
            translateLegAccount(*leg);
        }
        break;
    }
    case RECORD_CODE_ORDER_PARAM_LIST: {
        const boost::shared_ptr<CCodeOrderParamList> list = boost::dynamic_pointer_cast<CCodeOrderParamList>(record);
        if (list) {
            translateAccount(list->m_vecParams);
        }
        break;
    }
    default:
        break;
    }
}

void CDataTranslator::translateLegAccount(CCodeOrderParam& leg)
{
    // A leg without an account has no key to look up and stays without one.
    if (!leg.m_accountInfo) {
        return;
    }
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    if (!primitive) {
        return;
    }
    const boost::shared_ptr<CAccountInfo> registered = primitive->getAccountInfoByKey(leg.m_accountInfo->getKey());
    if (registered) {
        leg.m_accountInfo = registered;
    }
}

}  // namespace qnservice
