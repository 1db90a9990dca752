#pragma once
// Code tables of stock brokers (stock, credit, Hong Kong connect, NEEQ and Beijing accounts): the internal codes of
// stock orders against the codes the counters put on the wire, and the Chinese names of stock operations; plus the
// ordering of the brokers' order reports.
//
// Internal codes are character codes held in ints, as in the records: offset flags (EOffset_Flag_Type, the buy/sell
// kind of a stock order: '0' buy, '1' sell, 'B' pledge out, 'C', 'Q' pledge in), entrust types (EEntrustTypes), entrust
// statuses (EEntrustStatus), compact sources ('0' or '1'; no enum of these headers names them). Broker price types
// (EBrokerPriceType) and operations (EOperationType) are plain numbers. Wire texts are read by their first byte taken
// as a signed char, whatever the platform's char; the rest of such a text is ignored. Every function is a pure mapping:
// no state, no lock, no log, never throws; an input a table does not list gives that table's fixed default.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "records/BrokerRecords.h"
#include "records/OrderRecords.h"

namespace qnservice {

class CStkDataHelper {
public:
    // ---- Display names --------------------------------------------------------------------------------------
    // Name of a market-price or NEEQ price type; empty for the others.
    static std::string getBrokerPriceTypeName(int brokerPriceType);
    // Name of the operation an order performs, chosen by entrust type, then side ('0' buy, '1' sell) and price type.
    // The account is not read. Entrust type '0' (ordinary): offset 'Q' "质押入库", 'B' "质押出库"; price types 58
    // and 59 empty; a price type of the ordinary table (getExOptNameByProp's 190 to 199 and the like) its buy or
    // sell name; else "买入" / "卖出". '5': "买入" / "卖出". '6' (financing): "融资买入" / "卖券还款", price type
    // 102 "直接还款". '7' (lending): "买券还券" / "融券卖出", 101 "直接还券". '9' (collateral): "担保品买入" /
    // "担保品卖出", 107 "划入" / "划出", 58, 59 and 101 empty. Any other entrust type, or another offset, empty.
    static std::string getExOptName(int offsetFlag, int entrustType, const boost::shared_ptr<CAccountInfo>& account,
                                    int brokerPriceType);
    // Name of a special business by price type; empty for a type without one.
    static std::string getExOptNameByProp(int brokerPriceType, int offsetFlag);
    // "买入" for '0', "卖出" for '1' to '6', otherwise empty.
    static std::string getEntrustBSName(int offsetFlag);

    // ---- Markets and exchange types -------------------------------------------------------------------------
    // The exchange-type character of a market: '1' "SH", '2' "SZ", '4' "BJ", '9' "NEEQ"; the number 0 (not '0')
    // for any other market.
    static int getExchangeTypeByMarket(const std::string& market);
    // The exchange-type character of an instrument: by share class first (SH A share '1', SH B share 'D', SZ A
    // share '2', SZ B share 'H', SZ start-up board '8'), then by market (SH '1', SZ '2', NEEQ '9', SGT 'J', HGT
    // 'I', OTC 'L', BJ '4', HK '5'); the character '0' (48), not the number 0, when nothing matches.
    static int getExchangeTypeByMarketAndCode(const std::string& market, const std::string& code);
    // The market of a one-character exchange type: "1", "D" SH; "2", "8", "H" SZ; "4" BJ; "9", "A" NEEQ; "3", "5"
    // HK; "I" HGT; "J" SGT; "K" NYSE; "L" OTC. Other one-character texts come back unchanged, longer or empty
    // texts give an empty text. DataHelper::getMarketByExchangeType knows SH and SZ only.
    static std::string getMarketByExchangeType(const std::string& exchangeType);
    // Market of the exchange type, a single "_" (not KEY_SPLITTER), code: "SZ_000001" of ("H", "000001").
    static std::string getStkKey(const std::string& exchangeType, const std::string& code);
    // The shareholder account the account info itself carries for the market (m_strShAccount on "SH",
    // m_strSzAccount on "SZ", m_strNeeqAccount on "NEEQ" and "BJ", m_strHgtAccount, m_strSgtAccount); empty for
    // another market or no account. The store's CSecuAccount records are not read (their main one is
    // CPositionStaticsHelper::getDefaultSeucAccount, as a hash).
    static std::string getSecuAccount(const boost::shared_ptr<CAccountInfo>& account, const std::string& market);

    // ---- Buy/sell codes -------------------------------------------------------------------------------------
    // The counter's buy/sell code of an offset flag: "2" for '1', "C" for 'B', "3" for 'C', "R" for 'Q', "1" for
    // any other (buys and the close kinds '2' to '6').
    static std::string getEntrustBS(int offsetFlag);
    // Whole text "1" gives '0', "2" gives '1', anything else -1. The second text is not read.
    static int getOptByEntrustBS(const std::string& entrustBS, const std::string& other);
    // "2" for operation 19 (sell), "1" for every other operation.
    static std::string getEntrustBSByOpt(int operationType);
    // Always '0' (EEntrustBS buy); the text is not read.
    static int getKpDirectionByEntrustBS(const std::string& entrustBS);
    // Reverse of getEntrustBS by the first character; -1 for an empty or unknown text.
    static int getKpOffsetFlagByEntrustBS(const std::string& entrustBS);
    // The entrust type (EEntrustTypes): the text's first character, '0' for an empty text.
    static int getKpEntrustTypeByEntrustType(const std::string& entrustType);
    // The NEEQ purchase status: the text's first character, '2' for an empty text (a character code; no enum of
    // these headers names the statuses).
    static int getKpNew3BoardPurchaseStatusByReturnType(const std::string& returnType);
    // The replace flag: the text's first character, '1' for an empty text (a character code; no enum of these
    // headers names the flags).
    static int getKpReplaceFlag(const std::string& replaceFlag);

    // ---- Entrust properties ---------------------------------------------------------------------------------
    // The one-character property of a broker price type (EBrokerPriceType, not an operation type); "0" for types
    // that have no character form.
    static std::string getEntrustProp(int brokerPriceType);
    // The numeric property of a price type; 48 for a type without one.
    static int getIntEntrustProp(int brokerPriceType);
    // The price type of a property; 50 (ordinary limit order) for an empty or unknown property. The text form
    // reads a byte above 127 as 50, so the texts of 157 to 163 (bytes 128 to 134) do not come back: keep the
    // numeric property (getIntEntrustProp) for them. The number 164 (the property of 210) also gives 50.
    static int getPriceTypeByEntrustProp(const std::string& entrustProp);
    static int getPriceTypeByEntrustProp(int entrustProp);
    // Property of a Hong Kong connect price type: "d", "e", "f" for 92 to 94, "0" otherwise.
    static std::string getHSGTEntrustProp(int brokerPriceType);

    // ---- Credit operations ----------------------------------------------------------------------------------
    // '6' financing, '7' lending, '9' collateral (EEntrustTypes).
    static int getEntrustTypeByOperation(int operationType);
    // The compact source of a credit operation: '1' (the cash group) for operations 1010 to 1012 and 1022 to 1024,
    // '0' for every other operation.
    static int getCashgroupByOperation(int operationType);

    // ---- Predicates -----------------------------------------------------------------------------------------
    // Limit (50) or market price (84 to 89).
    static bool isBizsPushNewEntrustProp(int brokerPriceType);
    // Whether the price type is a market-price one: 84 to 89.
    static bool isMarketPriceEntrustProp(int brokerPriceType);
    // False for the final statuses cancelled '5', '6' and rejected '9'; filled '8' still pushes.
    static bool isBizsPushNewStatus(int entrustStatus);
    // Whether the numeric property is one of agreed repurchase: 88 to 94 or 123 to 134. The new bond trading's
    // 139 to 148 answer false here: ask isNewBondProp for them.
    static bool isAgreementProp(int entrustProp);
    // Whether the numeric property is one of the new bond trading: 139 to 148.
    static bool isNewBondProp(int entrustProp);
    // Operations the risk-control service checks before the order goes out.
    static bool isCheckOrderByRCBus(int operationType);
    // Whether an order of the price type on an account of the broker type can be shown before the counter reports
    // it: broker types 2 and 3 for price types 50, 54, 55, 58, 59, 81, 84 to 89, 101, 117 and 201 to 205; 6 for
    // 50, 84, 86 to 89 and 139 to 142; 7 and 11 for 92 to 94; 10 for 115, 116 and 119 to 122; false otherwise.
    static bool canQuickGenerateOrder(int brokerType, int brokerPriceType);

    // ---- Ordering of order reports ----------------------------------------------------------------------------
    // True when report a is later in the life of the order than report b, by entrust status and then the dealt
    // figure the record carries: for a COrderDetail its m_nEntrustStatus (m_nOrderStatus is not read) and traded
    // volume (m_nVolumeTraded); for StockQueryOrderResp,
    // DigiCoinQueryOrderResp and PbtQueryOrderResp the double m_dBusinessAmount (equal within 1e-5); for the
    // abroad-futures, HGT, SGT, income-swap and OTC reports the integer m_nBusinessAmount. An empty a is never
    // newer; a present a is newer than an empty b. Two equal reports (same status, same dealt figure) answer
    // false, and so does any a against a final b ('5', '6', '8', '9'), except the rejection with a reason below.
    static bool isNewer(const boost::shared_ptr<COrderDetail>& a, const boost::shared_ptr<COrderDetail>& b);
    static bool isNewer(const boost::shared_ptr<AbroadFutureQueryOrderResp>& a,
                        const boost::shared_ptr<AbroadFutureQueryOrderResp>& b);
    static bool isNewer(const boost::shared_ptr<DigiCoinQueryOrderResp>& a,
                        const boost::shared_ptr<DigiCoinQueryOrderResp>& b);
    // Of two rejections, the one that carries a reason is newer than one that carries none.
    static bool isNewer(const boost::shared_ptr<StockQueryOrderResp>& a,
                        const boost::shared_ptr<StockQueryOrderResp>& b);
    static bool isNewer(const boost::shared_ptr<HGTQueryOrderResp>& a, const boost::shared_ptr<HGTQueryOrderResp>& b);
    static bool isNewer(const boost::shared_ptr<SgtQueryOrderResp>& a, const boost::shared_ptr<SgtQueryOrderResp>& b);
    static bool isNewer(const boost::shared_ptr<IncomeSwapQueryOrderResp>& a,
                        const boost::shared_ptr<IncomeSwapQueryOrderResp>& b);
    static bool isNewer(const boost::shared_ptr<OtcQueryOrderResp>& a, const boost::shared_ptr<OtcQueryOrderResp>& b);
    static bool isNewer(const boost::shared_ptr<PbtQueryOrderResp>& a, const boost::shared_ptr<PbtQueryOrderResp>& b);
    // Without a dealt amount: any change of status is newer.
    static bool isNewer(const boost::shared_ptr<OSBQueryOsbOrderResp>& a,
                        const boost::shared_ptr<OSBQueryOsbOrderResp>& b);
    // A rejection that arrives after the cancellation of the same order: the report a is to be dropped.
    static bool isjunkOrderUpdate(const boost::shared_ptr<StockQueryOrderResp>& a,
                                  const boost::shared_ptr<StockQueryOrderResp>& b);
};

}  // namespace qnservice
