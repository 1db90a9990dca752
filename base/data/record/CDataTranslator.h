#pragma once
// Translation of records.
//
// Account translation: records from the trading server, and order commands and their legs decoded from
// documents, carry their account as a member that is empty or holds a partial copy. translateAccount makes such
// a record point to the one shared CAccountInfo of its account: a stored record gets the account the caller
// hands in (the account store passes its own), a leg gets the account the primitive holds under the key of the
// leg's present account. The pointer is shared, never copied. Nothing is reported: an unfit input (empty
// pointer, a record of another kind, no primitive, a key the primitive does not know) leaves the record as it
// was. No lock is taken: the caller owns the record while it is translated. An exception from the primitive's
// look-up reaches the caller.
//
// The account translation is static; the translation between the two record versions is added to this class.
//
// Markets. A version-2 record's m_eMarket is the MarketEnum of utils/StockTypeCenter.h: "SH" 0 (MARKET_SH),
// "SZ" 1, "IF" 2, "SF" 3, "DF" 4, "ZF" 5, "GF" 6, "SHO" 8, "HGT" 9, "SGT" 12, "HK" 20, "CFFEX" 26, "SHFE" 27,
// "DCE" 28, "CZCE" 29, "GFEX" 31, "WP" 32, "SZO" 71, "BJ" 74, "BKZS" 76, and the further codes of that enum;
// another code gives MARKET_UNKNOWN (-1). On the way back 33 also reads "WP" and 75 "BJ"; a number without a
// code here (MARKET_UNKNOWN, "INE" 30, "SHFI" 100 and the others from 100) reads back as the empty text.

#include <type_traits>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "tessor/IData.h"
// Translation between the record versions.
#include "record/IDataTranslatorAdapter.h"
#include "records/AccountRecords.h"
#include "records/CommandRecords.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "records/V2Records.h"

namespace qnservice {

class CCodeOrderParam;
class COrderCommand;

namespace detail {

// Whether a record class carries its account as m_accountInfo.
template <class T, class = void>
struct HasAccountMember : std::false_type {};
template <class T>
struct HasAccountMember<T, std::void_t<decltype(std::declval<T&>().m_accountInfo =
                                                    std::declval<const boost::shared_ptr<CAccountInfo>&>())>>
    : std::true_type {};

}  // namespace detail

class CDataTranslator {
public:
    // The record, chosen by its base type id (orders, deals, positions, position statistics, order requests, fee
    // records, exchange rates and the credit lists), takes the given account. Every other record is left alone.
    static void translateAccount(const boost::shared_ptr<CAccountInfo>& account,
                                 const boost::shared_ptr<IData>& record);
    // The same for each record, in order, with one account.
    static void translateAccount(const boost::shared_ptr<CAccountInfo>& account,
                                 const std::vector<boost::shared_ptr<IData> >& records);
    // Each leg of the command takes the primitive's account for its key. Hedge (4) and ETF-hedge (4096) commands
    // keep their legs as they are.
    static void translateAccount(const boost::shared_ptr<COrderCommand>& command);
    // Each leg with an account takes the primitive's account for its key.
    static void translateAccount(std::vector<boost::shared_ptr<CCodeOrderParam> >& legs);
    static void translateAccount(std::vector<CCodeOrderParam>& legs);
    // A leg (532) or a list of legs (533), chosen by its type id; every other record is left alone.
    static void translateAccount(const boost::shared_ptr<IData>& record);

    // ---- Translation between the version-1 and version-2 records ----
    //
    // One translator serves the process: the host makes it with its adapter, hands it to
    // utils::CManualSingletonT<CDataTranslator>::initInstance and calls the members below through instance().
    // Each translation has a filling form (source reference in, a target the caller made) and a making form
    // (shared source in, a new target out; an empty source gives an empty result, except translate2ExV2).
    // Without an adapter, the order-reference and instrument look-ups are skipped and their target fields
    // (version-2 reference number, version-1 reference text and instrument name) are not written: 0 and "" in a
    // made record, so a reference text comes back "" unless `withExTag` carried it. The translator holds no mutable state: members may run on any number of threads at once,
    // each target being filled by one thread.

    // The adapter is not owned and must outlive the translator. Copies share it.
    explicit CDataTranslator(IDataTranslatorAdapter* adapter);
    CDataTranslator(const CDataTranslator&) = default;
    CDataTranslator& operator=(const CDataTranslator&) = default;
    virtual ~CDataTranslator();

    // The adapter given at construction; null when the translator was made without one.
    IDataTranslatorAdapter* getAdapter() const { return m_pAdapter; }

    // A version-2 local id of a tag's two numbers: first in the low half, second in the high half. A negative
    // first fills the high half with ones (its sign).
    static long long genLocalID(int first, int second);
    // The two halves of a local id; `second` may be null, and nothing is written through a null `first`.
    static void parseLocalID(long long id, int* first, int* second);

    // Accounts: the identity fields and the three further texts, copied.
    void translate2V2(const CAccountInfo& src, CAccountInfoV2& dst) const;
    boost::shared_ptr<CAccountInfoV2> translate2V2(const boost::shared_ptr<CAccountInfo>& src) const;
    // A version-2 record back to version 1; for accounts the identity fields and the three further texts, copied
    // (the pointer forms answer empty for an empty pointer).
    void translate2V1(const CAccountInfoV2& src, CAccountInfo& dst) const;
    boost::shared_ptr<CAccountInfo> translate2V1(const boost::shared_ptr<CAccountInfoV2>& src) const;

    // User info carries nothing over; the response gets a fresh user info, shares the accounts, copies the
    // settings and its three numbers, and drops the product list.
    void translate2V2(const CUserInfo& src, CUserInfoV2& dst) const;
    void translate2V2(const CGetUserInfoResp& src, CGetUserInfoRespV2& dst) const;
    boost::shared_ptr<CGetUserInfoRespV2> translate2V2(const boost::shared_ptr<CGetUserInfoResp>& src) const;

    // Order tags. To version 2 the reference text becomes the adapter's number for the account (without an
    // account or adapter the number is left alone); the extended tag keeps the text itself.
    void translate2V2(const CKpOrderTag& src, CKpOrderTagV2& dst, const boost::shared_ptr<CAccountInfo>& account,
                      const std::string& refText) const;
    boost::shared_ptr<CKpOrderTagV2> translate2V2(const boost::shared_ptr<CKpOrderTag>& src,
                                                  const boost::shared_ptr<CAccountInfo>& account,
                                                  const std::string& refText) const;
    void translate2V2(const CKpOrderTag& src, CKpOrderTagExV2& dst) const;
    // Never empty: without a tag the result carries only the reference text.
    boost::shared_ptr<CKpOrderTagExV2> translate2ExV2(const boost::shared_ptr<CKpOrderTag>& src,
                                                      const std::string& refText) const;
    void translate2V1(const CKpOrderTagV2& src, CKpOrderTag& dst) const;
    boost::shared_ptr<CKpOrderTag> translate2V1(const boost::shared_ptr<CKpOrderTagV2>& src) const;
    void translate2V1(const CKpOrderTagExV2& src, CKpOrderTag& dst) const;

    // `brokerKind`, here and below: pass the account's broker type (m_accountInfo->m_nBrokerType, EKPBrokerType of
    // record/TradeEnums.h). Only 3 (BROKER_TYPE_CREDIT) counts, selecting the credit variants; every other value
    // (stock 2, futures, ...) translates the plain records, and no value is checked against the account.
    // Orders. `brokerKind` 3 (credit) makes a CCreditOrderDetail with the credit fields, and back reads them
    // from one (a plain version-2 order leaves them as they are). The insert date and time texts become seconds
    // since the epoch read at UTC+8, and come back as date and time numbers ("20240105", "93001"); the instrument
    // name comes from the adapter; the remaining volume is total minus traded. The operation name is made anew by
    // CStkDataHelper::getExOptName from the offset flag read as the side ('0' buy, '1' sell), the entrust type and
    // the price type, not from m_nDirection: a record with offset '0' comes back "买入" whatever its direction,
    // with entrust type '6' "融资买入". The version-2 tag carries the
    // local ids and type only (and the reference number, with an adapter): `withExTag` adds the extended tag with
    // the command id, task id, first task number, extra text and value, the number text (its leading number) and
    // the reference text. Every other field of the tag is lost either way: portfolio id and text, tag key, group,
    // second task number, request id, tag text ("lo"), user text, date and what the command asked for. Fields
    // version 2 has none for are not written: a made version-1 order answers m_dFrozenMargin, m_dFrozenCommission,
    // m_dFrozenOther DBL_MAX, hedge flag '1', order status '0' and no shareholder fields, the filling form leaves
    // the target's values.
    void translate2V2(const COrderDetail& src, COrderDetailV2& dst, int brokerKind, bool withExTag) const;
    boost::shared_ptr<COrderDetailV2> translate2V2(const boost::shared_ptr<COrderDetail>& src, int brokerKind,
                                                   bool withExTag) const;
    void translate2V1(const COrderDetailV2& src, COrderDetail& dst, int brokerKind) const;
    boost::shared_ptr<COrderDetail> translate2V1(const boost::shared_ptr<COrderDetailV2>& src, int brokerKind) const;

    // Deals, as orders; the credit form carries the credit text. The trading day and trade time become one moment
    // (m_nTradeTime, China time): a night deal keeps its trading day, so it lands at 21:05 of that day, not of the
    // calendar evening before; back in version 1 they are date and time numbers as for orders ("09:30:01" comes
    // back "93001"). The operation name is made anew as for orders, from the offset flag. The reference text comes
    // back as for orders: in the extended tag (`withExTag`), else with an adapter through the tag's number (the
    // deal needs an m_orderTag), else "". Carried: account, market, code, direction, offset flag, entrust and price
    // type, deal id, trading day and trade time, order system id, price, volume, trade amount, commission, order
    // tag and that reference text; nothing else, without a line. A made version-1 deal answers the rest at its
    // defaults: m_strProductID, m_strProductName, m_strOrderRef and the other texts "", m_dReferenceRate DBL_MAX,
    // m_dExtraAmount 0, hedge flag '1', close-today volume 0, no shareholder fields.
    void translate2V2(const CDealDetail& src, CDealDetailV2& dst, int brokerKind, bool withExTag) const;
    boost::shared_ptr<CDealDetailV2> translate2V2(const boost::shared_ptr<CDealDetail>& src, int brokerKind,
                                                  bool withExTag) const;
    void translate2V1(const CDealDetailV2& src, CDealDetail& dst, int brokerKind) const;
    boost::shared_ptr<CDealDetail> translate2V1(const boost::shared_ptr<CDealDetailV2>& src, int brokerKind) const;

    // Position statistics to a position and to a position summary; the integer is not used. The position gets
    // account, market (from the exchange code), code, volume, direction, hedge flag, market value, frozen,
    // usable, on-road and yesterday volumes, cost, open price, position and float profit, average price, margin
    // and last price; product, instrument name, m_bIsToday, today-open and close volumes, settlement price and
    // the other fields are dropped (CPosition has none), the stock-option ones too: m_nSideFlag (a writer's
    // position loses its side: rebuilt, it reads '0', holder), m_dOptionMargin, m_nCoveredVolume, m_dRoyalty. No
    // translation back (no translate2V1 of a CPosition): keep the CPositionStatics. Statistic to detail is
    // CPositionDetailHelper::translate, a different call.
    void translate2V2(const CPositionStatics& src, CPosition& dst, int unused) const;
    boost::shared_ptr<CPosition> translate2V2(const boost::shared_ptr<CPositionStatics>& src, int unused) const;
    // Position statistics to a position summary: account, market (from the exchange code), instrument, volume,
    // usable volume, cost and profit; the pointer form answers empty for an empty pointer.
    void translate2PositionSummaryV2(const CPositionStatics& src, CPositionSummary& dst, int unused) const;
    boost::shared_ptr<CPositionSummary> translate2PositionSummaryV2(const boost::shared_ptr<CPositionStatics>& src,
                                                                    int unused) const;

    // Account details. The making form makes a CCreditAccountDetailV2 for an account of broker type 3; the
    // credit amounts are copied only with `brokerKind` 3 and both records of the credit classes: m_dAssureAsset,
    // m_dSloMarketValue, m_dFin/SloMaxQuota, m_dFin/SloEnableQuota, m_dFin/SloUsedQuota, m_dFinDebt, m_dSloDebt,
    // m_dEnableBailBalance, m_dPerAssurescaleValue, m_dTotalDebt, m_dNetAsset, m_dFinMarketValue, m_dCashAsset
    // (other credit amounts, compacts and m_dSloSellBalance among them, are dropped). Carried: account,
    // m_dFrozenCash, m_dBalance, m_dAvailable, m_dInstrumentValue, m_dPositionProfit, m_nAccountStatus; V2
    // m_dTotalAsset answers m_dBalance (not m_dAssetBalance); other amounts are dropped. No translation back.
    void translate2V2(const CAccountDetail& src, CAccountDetailV2& dst, int brokerKind) const;
    boost::shared_ptr<CAccountDetailV2> translate2V2(const boost::shared_ptr<CAccountDetail>& src,
                                                     int brokerKind) const;

    // Commands back to version 1; each leg gets a price setting of its own.
    void translate2V1(const CCodeOrderParamV2& src, CCodeOrderParam& dst) const;
    void translate2V1(const COrderCommandV2& src, COrderCommand& dst) const;
    boost::shared_ptr<COrderCommand> translate2V1(const boost::shared_ptr<COrderCommandV2>& src) const;

private:
    IDataTranslatorAdapter* m_pAdapter;

private:
    // The primitive's account for the key of the leg's account, when there is one.
    static void translateLegAccount(CCodeOrderParam& leg);
};

}  // namespace qnservice
