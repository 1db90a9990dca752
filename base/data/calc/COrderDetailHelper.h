#pragma once
// Static services over orders: the text key of an order and the tests that say whether an order is final.
//
// Every function is stateless, takes no lock and never throws; it logs only where its comment says so. Records are
// read as they are, so callers pass records that no other thread changes meanwhile.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"
#include "records/AccountInfo.h"
#include "records/BrokerRecords.h"
#include "records/FeeRecords.h"

namespace qnservice {

class CAccountData;
class CAccountOrderStaticsData;
class CDealDetail;
class CKpOrderTag;
class COrderDetail;
class COrderInfo;

class COrderDetailHelper {
public:
    COrderDetailHelper() = delete;

    // ---- Keys ------------------------------------------------------------------------------------------------
    // The account part, then the two numbers in decimal and the order reference, joined by KEY_SPLITTER. The
    // account part is what the account writes as its key text (nothing for an empty account), or the account
    // key itself. Callers that know only the order reference pass kUnknownOrderNumber for both numbers.
    static constexpr int kUnknownOrderNumber = 2147483647;
    // The text key of an order: account part, KEY_SPLITTER, first, KEY_SPLITTER, second, KEY_SPLITTER, order
    // reference (the numbers in decimal). It keys no record of the store (a COrderInfo is filed under its own
    // getKey(): account, market, code, request id); it is the key SubAccount::calcAccount looks a deal's request
    // up by in its orderInfos, key(account, kUnknownOrderNumber, kUnknownOrderNumber, deal's m_strOrderRef), when
    // market and order id find none.
    static std::string key(const boost::shared_ptr<CAccountInfo>& account, int first, int second,
                           const std::string& orderRef);
    static std::string key(const std::string& accountKey, int first, int second, const std::string& orderRef);

    // ---- Completion ------------------------------------------------------------------------------------------
    // Whether the order will trade no more. Stock, credit and NEEQ accounts and the Shanghai and Shenzhen connects
    // (broker types 2, 3, 10, 7, 11) go by the entrust status (m_nEntrustStatus '5', '6', '8', '9') alone: a
    // cancel written only into m_nOrderStatus leaves such an order live (it still freezes), no line. Other
    // accounts, Hong Kong connect (8) included, also by the submit status (m_nOrderStatus '4' and above) and by a
    // fully traded volume. False without an account (m_accountInfo), so such an order counts as live wherever this
    // decides (frozen amounts, charges); one whose statuses say final is named at INFO once per instrument:
    // "COrderDetailHelper::completed : an order of SH.600000 carries no account (m_accountInfo): false answered,
    // though its statuses say final (entrust status '6', order status '0'); ...".
    static bool completed(const COrderDetail& order);
    // An order request is completed once its completion amount is above the tolerance.
    static bool completed(const COrderInfo& order);

    // Final entrust statuses of stock, Shanghai and Shenzhen connect and agreed-repurchase orders: '5', '6', '8'
    // and '9'. The text forms test the first character; an empty text is not final.
    static bool isStkComplete(EEntrustStatus status);
    static bool isStkComplete(const std::string& status);
    // Whether a Shanghai connect entrust status is final: '5', '6', '8' or '9' (text: its first character).
    static bool isHGTComplete(EEntrustStatus status);
    static bool isHGTComplete(const std::string& status);
    // Whether a Shenzhen connect entrust status is final: '5', '6', '8' or '9' (text: its first character).
    static bool isSgtComplete(EEntrustStatus status);
    static bool isSgtComplete(const std::string& status);
    // Whether an agreed-repurchase entrust status is final: '5', '6', '8' or '9' (text: its first character).
    static bool isAgreementRepurchaseComplete(EEntrustStatus status);
    static bool isAgreementRepurchaseComplete(const std::string& status);

    // ---- Order tests (COrderDetailHelperOperations.cpp) --------------------------------------------------
    // An ordinary trade: broker price type '1' or '2' and entrust type '0', '6', '7' or '9'. False for an empty
    // pointer.
    static bool isOrdinaryOperation(const COrderDetail& order);
    static bool isOrdinaryOperation(const boost::shared_ptr<COrderDetail>& order);

    // ---- Frozen amounts of futures orders (COrderDetailHelperFrozen.cpp) -----------------------------------
    // Futures and futures-option accounts: the rates come from the fee record's margin and commission rates. A
    // gold order's frozen commission is the calcFrozenCommission order form too (lots x VolumeMultiple, as the
    // deal: 2 lots at 450, multiple 1000, rate 0.00025 give 225). On a stock order they find none and answer true with 0 or the output untouched; use the cash-market forms below.
    // Only live opening orders freeze margin. A true result does not always mean a figure was computed: each
    // form says when it answers true with its output 0 or untouched. Arbitrage codes ("type leg1&leg2") are
    // valued leg by leg with each leg's fee record by the account-store forms; getOrderFrozen looks the combined
    // code up instead. The order forms price m_nVolumeRemain as the record carries it
    // (the broker's figure): an order the host built has 0 there and answers true and 0 until it is set;
    // getOrderFrozen prices total minus the traded lots whose deals the store holds instead. None of these reads
    // m_dCancelVolume: a live order with
    // cancelled lots (3 total, 1 cancelled, 0 traded, m_nVolumeRemain 2) is priced on 2 lots by the
    // m_nVolumeRemain forms and on 3 by getOrderFrozen, which so over-freezes it; for such an order pass the
    // remaining volume (m_nVolumeRemain, or total - cancelled - traded) to the volume form below. None of them
    // writes the order's frozen fields.

    // Margin of one instrument: 0 and true without a fee record, for a close or for no volume; false, margin
    // untouched, when the fee record lacks a rate the formula takes. A market order (price 0) is valued at the upper
    // limit price for a buy and the lower one for a sell: the fee record's m_instrumentDetail's UpStopPrice or
    // DownStopPrice (the instrument centre and quotes are not read); one left 0 (the record default) prices the margin
    // at 0 (only rates by volume count), true, with an INFO line once per store and instrument. A futures option takes
    // the exchange's option margin from settlement prices: `price` does not enter it.
    static bool calcFrozenMargin(boost::shared_ptr<CInstrumentFee> fee, const EOffset_Flag_Type& offsetFlag,
                                 const EEntrustBS& direction, const EHedge_Flag_Type& hedgeFlag,
                                 const double& price, const int& volume, double& margin);
    // Of the order's m_nVolumeRemain at its limit price (a futures option at settlement prices, as above); 0 and
    // true for a completed order, a close, no fee record or a remaining volume of 0; false, margin untouched, for a
    // missing or unset rate (INFO once, "CInstrumentFeeHelper::calcMargin : the fee record of [<market>.<code>] has
    // no ...", naming it) or when the fee record lacks m_accountInfo or m_instrumentDetail. Gold orders of
    // broker price types 113 and 114 get the ordinary margin here (as in the store form and getOrderFrozen):
    // call calcGoldDelMidFrozenMargin for them.
    static bool calcFrozenMargin(const COrderDetail& order, double& margin, boost::shared_ptr<CInstrumentFee> fee);
    // With the account's fee records. False without an account; for a single code true whatever the margin
    // computation answers (a failed one leaves `margin` as the caller set it).
    static bool calcFrozenMargin(const COrderDetail& order, double& margin, boost::shared_ptr<CAccountData> account);
    static bool calcFrozenMargin(const COrderInfo& order, double& margin, boost::shared_ptr<CAccountData> account);
    // Arbitrage order: the larger of the two legs' margins, each at its previous settlement price (the leg fee
    // record's m_instrumentDetail->PreSettlementPrice, not setLastSettlement) in the order's direction. False without
    // an account (margin 0) or when a leg fails (margin untouched); a leg without fee
    // record counts 0.
    static bool calcFrozenMargin(const std::string& market, const std::string& firstLeg,
                                 const std::string& secondLeg, boost::shared_ptr<CAccountData> account,
                                 double& margin, int direction, int offsetFlag, int hedgeFlag, bool completed,
                                 int volume);
    // Commission of m_nVolumeRemain of a live order at its limit price, by the futures rates (m_commissionRate) of
    // its offset flag; 0 and true for a completed order and a sell with a secondary type set. False, commission
    // untouched, without a fee record or for an unset rate. A stock order's commission is the form by exchange
    // rates below: a stock fee record holds no futures rates (the store form then answers true, untouched, INFO
    // once). A market order (m_dLimitPrice 0) is charged at price 0, the by-volume part alone, INFO once per store
    // and instrument (the margin forms take the side's limit price; the commission forms do not).
    static bool calcFrozenCommission(const COrderDetail& order, double& commission,
                                     boost::shared_ptr<CInstrumentFee> fee);
    // With the account's fee records: an exercise (operation 59, which the operation tests of DataHelper count a
    // block-trade priced buy) on a futures-option account (broker type 5) pays the exercise commission; an
    // arbitrage code the sum of its legs at their upper limit prices (false when a leg has no fee record; the
    // second leg's direction is ICalculator::getSecondLegDirection(order's direction) of the installed calculator
    // (TraderCenter::setCalculator); without one the second leg counts 0, no line). False without an account; for a single code other
    // than an exercise true whatever the computation answers (without a fee record or for an unset rate the
    // commission is left as the caller set it).
    static bool calcFrozenCommission(const COrderDetail& order, double& commission,
                                     boost::shared_ptr<CAccountData> account);
    // Priced by the fee record's futures rates (m_vecMarginRates, m_commissionRate): a stock fee record, which
    // holds none, gives false and 0 (stock orders: calcFrozenMargin and calcFrozenCommission by exchange rates
    // below, or COrderInfoHelper::calcFrozenMoney of the request). Cash a live buy without secondary type holds
    // back: margin + commission. `money` is always written; true when both parts were computed. The margin is CInstrumentFeeHelper::calcMargin at the order's hedge flag,
    // also for a gold spot contract (no full-amount rule): file the spot's by-money rate 1.0 for the full amount.
    static bool calcFrozenMoney(const COrderDetail& order, double& money, boost::shared_ptr<CInstrumentFee> fee);
    // Whether the order still holds back money: a live order (not completed) that has no secondary type or is a
    // buy.
    static bool isFrozenMoney(const COrderDetail& order);
    // Totals over the order's open volume (total minus traded; none once the order is completed) and the traded
    // volume whose deals the store has not received (INFO once per store and instrument "... <n> traded lots have
    // no deal in the store yet ...": 5 lots, 2 traded, no deal pushed: 5 priced). m_dCancelVolume is not
    // subtracted: a live order with 1 of 3
    // lots cancelled is priced on 3 lots (over-frozen); price its remaining volume with the volume form of
    // calcFrozenMargin and CInstrumentFeeHelper::calcCommission instead. `volume` is always written (0 for an empty order); margin and
    // commission only when the account has a fee record of the order's instrument and its rates are set, else
    // they are left as the caller set them (INFO once per store and instrument; without a fee record no line while
    // `volume` is 0, as for a completed order, while a record lacking a rate is named whatever the volume: start
    // them at 0). An arbitrage code is looked up whole: answers margin and commission
    // untouched while no fee record is filed under the combined code, whatever the legs' records; with one, the
    // margin is that record's at the limit price and the commission the legs' (CInstrumentFeeHelper's store form).
    static void getOrderFrozen(boost::shared_ptr<CAccountData> account, boost::shared_ptr<COrderDetail> order,
                               double& margin, double& commission, int& volume);
    // Change of the frozen amounts from the old version of an order to the new one; all 0 while deals of the new
    // one are missing (INFO once per instrument and store, DEBUG after: "COrderDetailHelper::getOrderFrozenDiff :
    // order <id> of <market>.<code> for account <key>: its traded volume and its deals in the store differ by <n>
    // lots: changes answered 0 (push the deals first)"), without an account, and for a live order with traded
    // volume (INFO once per instrument and store "... order <id> of <market>.<code> for account <key> is live with
    // <n> lots traded: changes answered 0 ..."). For a live order it is the
    // change of the records' m_dFrozenMargin and m_dFrozenCommission (unset, DBL_MAX, counts 0): the store never
    // fills the margin, and the commission only on outer-market accounts (broker types 1001 and 1002, at
    // setInitialized), so they are what the broker or the host set. For a final new version of a live old one,
    // the open rest (m_nVolumeTotal - m_nVolumeTraded, cancelled lots included: m_dCancelVolume is not read) is
    // priced again from the fee record at m_dLimitPrice and answered negative; the frozen fields are not read; 0
    // without a fee record or with a final or no old one.
    static void getOrderFrozenDiff(boost::shared_ptr<CAccountData> account, boost::shared_ptr<COrderDetail> newOrder,
                                   boost::shared_ptr<COrderDetail> oldOrder, double& marginChange,
                                   double& commissionChange, int& volumeChange);

    // ---- Frozen cash of cash-market orders (COrderDetailHelperCashFrozen.cpp) ------------------------------
    // Never fail: every case that does not apply gives 0. Offset flag '0' buys, '1' sells. These, not the order
    // forms above, value the orders of stock, credit, fund and bond accounts (and the connect and gold forms
    // theirs): the order forms look for futures margin and commission rates, which a stock fee record lacks,
    // and answer true with 0 or leave their output untouched. The caller passes the volume to price (total
    // minus traded for a live order) and the rates, usually the fee record's m_stkExchangeRateLimit.

    // Stock order with the account's stock fee rates (broker price type 50, a limit order, and every type not
    // listed): a buy freezes volume x price (0 for entrust type '6', financing), a sell nothing (a sell to repay,
    // operation 24, offset '1' with entrust type '6', too; its commission below is 0 as well; a direct repayment,
    // operation 25, freezes 0 the same way: the host holds the repayment cash back itself); repo codes and
    // type 55 freeze volume x 100 on the sell side (a reverse repo, which lends cash, is offset '1'; passed as '0'
    // a repo code freezes 0 and its commission is 0, no line). `rate` scales the broker price types 145 to 147 and 152.
    // Type 79 (fund subscription) freezes the volume itself on a buy, not volume x price, whatever
    // m_nUnitFactor; 112 volume / 100; 114 alone reads m_nUnitFactor (x volume x price). 117 (after hours)
    // freezes as 50. Subscription codes (isTypedStock types 1062, 1117 and 1173: the SH IPO codes 730, 732, 780,
    // 787 and 789 of isShanghaiStockIPO; the stand-in base library knows no SZ subscription code) freeze 0 at
    // every price type, no line: an online subscription holds no cash here.
    // The price is taken as it is: a stock market order (49, or any price type) passed with price 0 freezes 0
    // cash, no line (unlike the futures forms, nothing looks up a limit price here): pass the price to freeze at,
    // the instrument's UpStopPrice for a market buy. No frozen-money call adds accrued interest, also where
    // DataHelper::needInterest(market, code) is true; for such a bond buy the host freezes
    // volume x (price + DataHelper::getInterest(instrument)) itself (10 at 120.50, interest 0.85: 1213.5, not 1205).
    static double calcFrozenMargin(int volume, boost::shared_ptr<CStkExchangeRateLimit> rates, double price,
                                   EOffset_Flag_Type offsetFlag, EBrokerPriceType brokerPriceType,
                                   const std::string& market, const std::string& code, EEntrustTypes entrustType,
                                   double rate);
    // A buy of amount A = volume x price pays max(g x m_dMinCommission, A x m_dCommissionRate) +
    // max(A x m_dTransFee, g x m_dMinTransFee) + A x m_dBidStampTax, with g = 1, or (volume + 1) / 100 groups
    // (truncated) on the platforms of platform group "splitfrozenpts" (ConfigCollector::setFlag). A sell pays 0
    // (on "SHGE" the gold sell fees), a repo sell max(volume x 100 x m_dCommissionRate, m_dMinCommission); 0
    // without rates or volume.
    // 0 for subscription codes (isTypedStock types 1062, 1117, 1173 and 1605, REIT subscription), no line.
    // 0, no minimum, for broker price types 58, 59, 79 (a fund subscription buy: 0 where type 50 pays at least
    // m_dMinCommission), 81, 90, 112, 61 to 65, 107, 118 and 144 to 163; 117 (after hours) pays as 50.
    // No VolumeMultiple: on "SHGE" pass grams (lots x VolumeMultiple), or 2 lots at 450 give 0.225 where the
    // deal pays 225; the order form prices gold in lots.
    static double calcFrozenCommission(int volume, boost::shared_ptr<CStkExchangeRateLimit> rates, double price,
                                       EOffset_Flag_Type offsetFlag, EBrokerPriceType brokerPriceType,
                                       const std::string& market, const std::string& code, int platformId,
                                       EEntrustTypes entrustType);
    // Shanghai connect order (rates of CCustomHGTExchangeRateLimit), in the account's currency at the exchange rate.
    // The connect forms here freeze 0 for an unset (DBL_MAX) or non-finite exchange rate, as getDealRate leaves it
    // when none is found: pass a rate that was found.
    static double calcFrozenMargin(int volume, boost::shared_ptr<CCustomHGTExchangeRateLimit> rates, double price,
                                   EOffset_Flag_Type offsetFlag, EBrokerPriceType brokerPriceType,
                                   const std::string& market, const std::string& code, EEntrustTypes entrustType,
                                   double exchangeRate);
    // A buy of A = volume x price (HKD) at rate R freezes max(A x R x m_dCommissionRate, m_dMinCommission) +
    // (m_dBidStampTax + m_dBidRate1 + m_dBidRate2 + m_dTransactionLevy) x A x R; a sell, no rates or volume 0: 0.
    // m_dBidFixedFee and the bounded fee of calcDealCommission are left out, so it can be below the deal's fee
    // (with a levy m_dTransactionLevy of 0.000027 set: 397.624 frozen, 397.683 charged). The minimum is added as it
    // stands whatever R is: with R 1 it mixes a CNY
    // minimum into HKD. No order form: pass the remaining volume (total - cancelled - traded) and the rate.
    static double calcFrozenCommission(int volume, boost::shared_ptr<CCustomHGTExchangeRateLimit> rates,
                                       double price, EOffset_Flag_Type offsetFlag, EBrokerPriceType brokerPriceType,
                                       const std::string& market, const std::string& code, double exchangeRate);
    // Shenzhen connect order: a buy freezes its converted amount without checking rates or entrust type.
    static double calcFrozenMargin(int volume, boost::shared_ptr<CCustomSgtExchangeRateLimit> rates, double price,
                                   EOffset_Flag_Type offsetFlag, EBrokerPriceType brokerPriceType,
                                   const std::string& market, const std::string& code, EEntrustTypes entrustType,
                                   double exchangeRate);
    // The Shanghai connect commission above, on the Shenzhen rates.
    static double calcFrozenCommission(int volume, boost::shared_ptr<CCustomSgtExchangeRateLimit> rates,
                                       double price, EOffset_Flag_Type offsetFlag, EBrokerPriceType brokerPriceType,
                                       const std::string& market, const std::string& code, double exchangeRate);
    // Gold: volume x price x long rate (hedge flag '1') x VolumeMultiple, for a buy and a sell alike (the call takes
    // no direction): for a sell to open, calcFrozenMargin(order, ...) and its store form take the short rate
    // instead. A spot contract ("Au99.99") has no rule of its own: file its long rate 1.0 to freeze the full
    // amount (0.1 freezes a tenth, no line).
    static double calcGoldFrozenMargin(int volume, double price, EOffset_Flag_Type offsetFlag,
                                       const std::string& market, boost::shared_ptr<CInstrumentFee> fee);
    // Gold deferred-delivery and neutral orders that open, with U = fee->m_goldContractUnit->m_nContractUnit
    // (VolumeMultiple is not read) and the hedge flag's rates: type 113 = volume x price x U x (1.05 - long
    // rate), type 114 = volume x price x U x (1 + short rate) x 1.05 (2 lots at 450, U 1000, long rate 0.10:
    // 855000 for 113). 0, no line, for another price type or offset, an unset rate, no rates of the hedge flag
    // or no m_goldContractUnit. No other call applies it: the order forms give these orders the ordinary margin.
    static double calcGoldDelMidFrozenMargin(int volume, double price, EOffset_Flag_Type offsetFlag,
                                             boost::shared_ptr<CInstrumentFee> fee, EBrokerPriceType priceType,
                                             const EHedge_Flag_Type& hedgeFlag);
    // Stock option, despite the name no margin: the exercise amount of a call, or the premium of a buy whose
    // m_nOffsetFlag is not '1'. So a buy to open '0', close today '3' or close yesterday '4' freezes the premium;
    // a buy to close with '1' freezes 0, no line; every sell freezes 0, an uncovered sell to open too (a writer's
    // margin is StockOptionFeeDataHelper::calcMargin(volume, fee), as booked on a held obligation). Reads the
    // order's m_nOperationType (59 exercise: a call by "购" or 'C' in m_strInstrumentName, else 0; 60, 61, 65:
    // 0), m_nDirection, m_nOffsetFlag and m_dLimitPrice (the premium's price); `volume` is the caller's. With 59
    // only the name, `volume` and the fee record are read: direction, offset and limit price are not. Exercise is
    // 59 here, not the order codes 38 / 39: an order of 38 with direction '0' and offset '0' is priced as a buy,
    // its premium at m_dLimitPrice. Set m_nOperationType 59 on the copy you price. 59 is also the block-trade
    // priced buy: DataHelper::isBlockTradeBuyOperation, isBlockTradePriceOpType, getValueTickByOpt and
    // CSharesHodingHelper::getWayByOpt (way 1) count an order of 59 as one (getDirectionByOperation: -1). There is
    // no stock-option frozen commission form: call StockOptionFeeDataHelper::calcCommission with the order's
    // volume. The premium is StockOptionFeeDataHelper::calcPremium's: a fee record whose VolumeMultiple is 0 gives
    // 0, no line; no fee record at all prices at 10000 a contract with its WARN line.
    static double calcFrozenMargin_StockOption(int volume, const boost::shared_ptr<COrderDetail>& order,
                                               const boost::shared_ptr<CInstrumentFee>& fee);

    // ---- Provisional orders and lookups by tag ---------------------------------------------------------------
    // Not a lookup: a new order record that stands for a request until the broker reports it, never read from
    // or put into a store. It copies the request's account, codes, order reference, flags, price, volume and
    // tag, and has an empty order system id, entrust status '2', submit status '3', direction '0' whatever the
    // request's, entrust type 48 and 0 in the frozen fields. Empty without request or account. A stored order is
    // found by CAccountData::getOrderById(order system id) or by its tag (getOrderDetailByKpTag).
    static boost::shared_ptr<COrderDetail> getOrderDetailByOrderInfo(boost::shared_ptr<COrderInfo> request);
    // A lookup: the store's order placed under the tag (CAccountData::getOrderByKpTag, tags equal by getKey());
    // empty without store, tag or such an order.
    static boost::shared_ptr<COrderDetail> getOrderDetailByKpTag(boost::shared_ptr<CAccountData> store,
                                                                 boost::shared_ptr<CKpOrderTag> tag);
    // Appends every order of the store whose tag equals one of the tags by CKpOrderTag::getKey() (command id, both
    // task numbers, both local ids and the request id; not the m_strTagKey field), in the store's order. A tag
    // with the command id alone matches nothing: for the orders of a command, walk getVector(RECORD_ORDER_DETAIL)
    // and compare m_orderTag->m_nCommandId.
    static void getOrderDetailsByKpTags(boost::shared_ptr<CAccountData> store,
                                        std::vector<boost::shared_ptr<CKpOrderTag> >& tags,
                                        std::vector<boost::shared_ptr<COrderDetail> >& output);
    // Appends at most one order per tag (the last of the store's walk), in the tags' order.
    static void getOrderDetailsByKpTags1(boost::shared_ptr<CAccountData> store,
                                         std::vector<boost::shared_ptr<CKpOrderTag> >& tags,
                                         std::vector<boost::shared_ptr<COrderDetail> >& output);

    // ---- Log texts, statistics and order tests ---------------------------------------------------------------
    // One-line log text of an order request or an order (broker type, account, instrument, figures); withCommand
    // leads it with "[cmd|<command id>]" (the order tag's m_nCommandId; "[cmd|-1]" without an m_orderTag) and adds
    // the entrust type. Empty for an empty record or one without account.
    static std::string getLogString(const boost::shared_ptr<COrderInfo>& request);
    // "[type-display] [market-code] dir off num biz oid stat prc date ref  prop dprc pf": codes as numbers ("num"
    // m_nVolumeTotal, "biz" m_nVolumeTraded, "stat" m_nEntrustStatus; m_nOrderStatus is not in the text); "date"
    // is the order tag's m_strDate (empty without an m_orderTag, m_strInsertDate is not read), "pf" its portfolio
    // id or -1. Doubles print in full: "dprc" is 1.7976931348623157e+308 until m_dTradedPrice is set (its default
    // DBL_MAX), as is any double set to DBL_MAX, in the request text too. No helper writes a cancel request's text
    // (no record stands for one; a refused cancel is a CCancelError). Empty without order or account.
    static std::string getLogString(const boost::shared_ptr<COrderDetail>& order, bool withCommand);
    // By m_nEntrustStatus alone (no account read): 2 cancelled ('5', '6'), 0 rejected ('9'; no other call tests
    // "rejected") or an empty pointer, 1 otherwise, live or final alike.
    static int getDeclaration(boost::shared_ptr<COrderDetail> order);
    // Folds one order change into the account's statistics; `oldOrder` is the version folded before, empty for a
    // new order. A new order adds 1 to the count and its total volume; the traded volume moves by the change;
    // entering '5' or '6' counts a cancel, entering '9' a reject. Repo and pledge codes add no volume. Nothing
    // happens for empty statistics or an empty new order. The store keeps no statistics: the host folds them.
    // Answers no change when newOrder and oldOrder are one object (one order mutated and pushed again).
    static void calcSumOrderStat(boost::shared_ptr<CAccountOrderStaticsData> statics,
                                 boost::shared_ptr<COrderDetail> newOrder, boost::shared_ptr<COrderDetail> oldOrder);
    // Appends '1', '2', '3' for the bits 1, 2 and 4 of the flag set.
    static void transHedgeType(int hedgeFlags, std::vector<EHedge_Flag_Type>& output);
    // An opening order: offset flag '0'; false for an empty pointer.
    static bool isOpen(const boost::shared_ptr<COrderDetail>& order);
    // A closing order: offset flag '1' to '6'; false for an empty pointer.
    static bool isClose(const boost::shared_ptr<COrderDetail>& order);
    // Whether the order was cancelled: completed and entrust status '5' (partly traded, rest cancelled) or '6'
    // (cancelled); false for an empty pointer and for every other status ('8' traded, '9' rejected, a working one).
    static bool isMayCauseWithDraw(const boost::shared_ptr<COrderDetail>& order);
    // Whether the order belongs to a special task (subscriptions, agreed repurchases and the like); `effective`
    // says whether that task has taken effect, written only where the rules decide it.
    static bool isSpecialTask(const boost::shared_ptr<COrderDetail>& order, bool& effective, bool narrow);
    // Whether order references of the account carry the mark "#": connect sub-accounts outside "SGT".
    static bool isFixOrderRef(boost::shared_ptr<CAccountInfo> account, const std::string& market);
    // Adds (add true) or removes a trailing "#" of an order reference, once; an empty reference stays empty.
    static void fixOrderRef(std::string& orderRef, bool add);

    // ---- Requests as broker response records (COrderDetailHelperResponses.cpp) -------------------------------
    // The request as a stock broker would list it once reported ("已报"), with the stock counter's codes; with the
    // credit, stock-option and connect forms below these are all the forms, none for futures. Empty without
    // request or store. Instruments, fees and trade days come from TraderCenter. Answers a stock record for any
    // account, with no line: on a futures account exchange type "0" and the side of the offset flag (an open is
    // "1" "买入", a sell too). The entrust date is the data center's stock trade day (0 without one). No entrust
    // number is set, so each record of an account and exchange type has the key "<fund account>____<exchange
    // type>____" (brokerOrderKey) and, pushed to a store, replaces the last. The fund account is the request's
    // own m_strFundAccount (COrderInfo, records/CreditRecords.h), never the account id: a request without one
    // gives "" and the key "____1____" for every account. The stock name is the instrument centre's
    // InstrumentName (the request's name is not read; "" for an instrument the centre lacks). The entrust time is
    // the request's m_dOrderTime (seconds) as HHMMSS of China time: 80000 for an unset 0.
    // The stock form gives the shareholder account of the market only `withSecuAccount`, unless the request
    // names a shareholder record of the store.
    static boost::shared_ptr<StockPushOrderResp> getOrderRespByOrderInfo(const boost::shared_ptr<COrderInfo>& order,
                                                                         const boost::shared_ptr<CAccountData>& store,
                                                                         bool withSecuAccount);
    // The request as the credit broker would list it once reported ("已报"): credit type "2" for operations 1010,
    // 1011, 1022 and 1023, else "1". Always the shareholder account of the market; empty without request or store.
    static boost::shared_ptr<StockSMTQueryOrderResp> getCreditOrderRespByOrderInfo(
        const boost::shared_ptr<COrderInfo>& order, const boost::shared_ptr<CAccountData>& store);
    // "待报" (status "1") for an uncovered sell to open on a platform that counts no short occupied margin.
    static boost::shared_ptr<StockOptionQueryOrderResp> getStockOptionOrderRespByOrderInfo(
        const boost::shared_ptr<COrderInfo>& order, const boost::shared_ptr<CAccountData>& store);
    // The request as the Shanghai connect broker would list it once reported ("已报"), with entrust type "0" and
    // money type "0". Always the shareholder account of the market; empty without request or store.
    static boost::shared_ptr<HGTQueryOrderResp> getHGTOrderRespByOrderInfo(const boost::shared_ptr<COrderInfo>& order,
                                                                           const boost::shared_ptr<CAccountData>& store);
    // The request as the Shenzhen connect broker would list it once reported ("已报"), as the Shanghai form. On a
    // Hong Kong market "港股通" in the price type name reads "H股全流通"; empty without request or store.
    static boost::shared_ptr<SgtQueryOrderResp> getSgtOrderRespByOrderInfo(const boost::shared_ptr<COrderInfo>& order,
                                                                           const boost::shared_ptr<CAccountData>& store);

    // ---- Combination orders ------------------------------------------------------------------------------
    // Sets the frozen amounts of a stock-option combination order in place: an order that makes a combination
    // (operation 66) freezes nothing (broker price type 172 is left as it is); one that unmakes a combination
    // (67) freezes the single-leg margin of its pending volume less the combination margin that it releases.
    // Any other operation, or an empty store or order: nothing changes.
    // A release needs the held combination in the store: the CStkOptCombPositionDetail (type 850) under
    // CStkOptCombPositionDetail::genKey(store's account, the order's m_strExchangeID, the order's m_strCombID).
    // Without it (m_strCombID empty or another id, the market spelt otherwise than the record's) or with its
    // m_nVolume 0 or less, the order is left untouched (m_dFrozenMargin stays DBL_MAX on a new order), no line.
    // Pending volume n = m_nVolumeTotal - (int)m_dCancelVolume - m_nVolumeTraded. The legs are m_strInstrumentID
    // split at "/" (getStkOptSingleCodes, a blank removed); not two legs: ERROR "calcStkOptionStrategyFrozen
    // failed, account: %s, orderid: %s, instrumentid : %s", order untouched. Each leg's fee record is the fee
    // centre's for (store's account, the order's m_strExchangeID, leg code), so file them under the order's market
    // spelling ("SHO"); its margin is StockOptionFeeDataHelper::calcMargin(n, fee) cut to a whole number (0 when
    // a rate is DBL_MAX; a fee record without instrument or m_stockOptionFeeRate counts n x 10000 x 1.2, WARN
    // "instrument fee is null in calc margin of stock option"). The code is split only once the combination is
    // found: without one a bad code gives no line either. Broker price types 173, 175 take the leg with the higher exercise price (the instrument's
    // OptionPrice; the second leg on a tie), 174, 176 the lower one, both only when both fee records exist, else
    // 0; any other type sums the legs that have a fee record. Then m_dFrozenMargin = legs' margin - n x the
    // combination's m_dMargin / its m_nVolume (below 0 when a fee record is missing), m_dFrozenCommission and
    // m_dFrozenOther 0.
    static void calcStkOptionStrategyFrozen(const boost::shared_ptr<CAccountData>& account,
                                            boost::shared_ptr<COrderDetail>& order);

    // ---- Fees of cash-market deals (COrderDetailHelperDealCommission.cpp) ----------------------------------
    // Commission of a stock, fund, bond or repo deal from the exchange's fee rates and the deal's traded amount
    // (m_dTradeAmount, not price x volume), the side taken from its offset flag ('0' buy, '1' sell; the direction
    // is not read). Gold accounts: the reported commission; broker price type 81: the calculator's (0 without one,
    // INFO once for the process). 0 without rates. Not rounded; the total only: max(A x m_dCommissionRate,
    // m_dMinCommission) + max(A x m_dTransFee, m_dMinTransFee) + A x stamp tax (m_dBidStampTax buy, m_dAskStampTax
    // sell) are the parts, no call splits them.
    // Without an amount offsets '0' and '1' still pay m_dMinCommission + m_dMinTransFee. Another offset flag
    // answers 0; one below '0' (a number such as 0 or 1, not a flag character) says at INFO once per account,
    // instrument and value "COrderDetailHelper::calcDealCommission : deal <id> of [<market>.<code>] has offset
    // flag 0, neither '0' (48, buy) nor '1' (49, sell): 0 answered" (the connect forms likewise).
    // Only broker price type 55 charges the sell commission alone; a reverse repo (SH 204, SZ 1318) of any other
    // price type pays the ordinary formula, transfer fee and stamp tax included. No ETF or fund exemption: an ETF
    // deal pays stamp tax whenever the rates carry it. The fee centre keeps rates per account and instrument code,
    // with no product or kind level: file each ETF a fee record of its own whose stamp taxes are 0. A bond deal's
    // amount is priced as pushed, clean or full: no interest is added or removed. A stock record's unset rate is 0:
    // one set to DBL_MAX (or not finite) makes the fee infinite or DBL_MAX, INFO once per account and instrument,
    // naming the rates ("COrderDetailHelper::calcDealCommission : deal <id> of [<m>.<c>] is charged inf: ...").
    static double calcDealCommission(boost::shared_ptr<CStkExchangeRateLimit> rates,
                                     boost::shared_ptr<CDealDetail> deal);
    // Commission of a Shanghai connect deal (CCustomHGTExchangeRateLimit rates) in CNY: with C = m_dTradeAmount
    // (HKD) x m_dReferenceRate, a buy ('0') costs max(C x m_dCommissionRate, m_dMinCommission) + (m_dBidStampTax +
    // m_dBidRate1 + m_dBidRate2) x C
    // + m_dBidFixedFee + C x m_dBidBoundedRate held between m_dBoundedMin and m_dBoundedMax; a sell ('1') the
    // Ask rates with the same floor and cap; other offsets 0 (one below '0' said as the stock form says it).
    // m_dTransFee, m_dMinTransFee and m_dTransactionLevy are not charged. The deal's m_dReferenceRate is read as
    // it is (CDealDetailHelper::getDealRate fills it).
    // 0, with a WARN line, without rates, volume or a usable reference rate. Not rounded; the total only (no
    // per-fee parts). Only the stamp taxes are named: which fee each further rate holds is the host's schedule.
    static double calcDealCommission(boost::shared_ptr<CCustomHGTExchangeRateLimit> rates,
                                     boost::shared_ptr<CDealDetail> deal);
    // Shenzhen connect deal: as the Shanghai one, its WARN line naming "Sgt".
    static double calcDealCommission(boost::shared_ptr<CCustomSgtExchangeRateLimit> rates,
                                     boost::shared_ptr<CDealDetail> deal);
    // A per-share charge on the purchase of a stock, not on an ETF: m_nVolume × 0.0005 yuan on Shanghai,
    // × 0.00025 on Shenzhen, for a deal of a stock code (isStock) with offset '0'. 0 for an ETF code (159919
    // too, whatever isNewEtf says), any other non-stock code, a sale, another market, and without account.
    static double calcETFCommission(const boost::shared_ptr<CDealDetail>& deal);

private:
    static bool calcFrozenMargin(const COrderInfo& order, double& margin, boost::shared_ptr<CInstrumentFee> fee);
    // The account forms of orders and order requests; `volume` is what an arbitrage order freezes for.
    template <typename TOrder>
    static bool calcAccountFrozenMargin(const TOrder& order, double& margin,
                                        const boost::shared_ptr<CAccountData>& account, int volume);
};

}  // namespace qnservice
