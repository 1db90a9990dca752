#pragma once
// DataHelper: the stateless services of the data layer that are not money calculations.
//
// Static members only, grouped by topic below; each topic is defined in its own DataHelper<Topic>.cpp, so a new
// service is one declaration in its section here and its body in that topic's file.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "record/TradeEnums.h"

namespace qnservice {

class CAccountData;
class CAccountDetail;
class CCalcInfo;
class CAccountInfo;
class CCodeOrderParamList;
class CEtfHedgeParam;
class CBasketHedgeParam;
class CFutureHedgeParam;
class COptionCombExerciseParam;
class COptionCombStrategyParam;
class COrderCommand;
class CTaskDetail;
class StockQueryDeliveryResp;
class CDealDetail;
class IData;
class CCodeOrderParam;
class CInstrumentDetail;
enum EReplaceFlag : int;
class COrderDetail;
class COrderInfo;
class CPositionDetail;
class CPositionStatics;
class CStkExchangeRateLimit;
class CValueRange;
class CCreditDetail;
class COrderUserParam;
class CStkCompacts;
// Defined with the account money helpers (record/AccountMoneyHelper.h).
enum EBondTradeType : int;
// Defined with the condition enums (command/CommandConditionEnums.h).
enum EExchangeStatus : int;

class DataHelper {
public:
    DataHelper() = delete;

    // ---- Numbers (DataHelperNumbers.cpp) -------------------------------------------------------------------

    // A net value whose magnitude exceeds 1e300 (DBL_MAX and infinities included) is invalid; NaN is not.
    static bool isInvalidNetValue(double value);

    // ---- Platforms, operations, markets and algorithm services (DataHelperPlatform.cpp) --------------------

    // Kinds of platform by platform id.
    static bool isStockPlatform(const int& platformId);         // 10000 to 19999
    // A futures platform: id 20000 to 29998.
    static bool isFuturePlatform(const int& platformId);
    // A gold platform by the narrower range, id 30000 to 39998 (39999 is isGoldPlatform's only).
    static bool isGoldlatform(const int& platformId);
    // A gold platform: id 30000 to 39999.
    static bool isGoldPlatform(const int& platformId);
    // A Yswp foreign platform: id 40002 or 41002 (41002 is a foreign platform too).
    static bool isYswpPlatform(const int& platformId);
    // A foreign-market platform: id 41001 to 49998.
    static bool isForeignPlatform(const int& platformId);
    // A Shanghai-Hong Kong connect platform: id 50001 to 59998.
    static bool isHGTPlatform(const int& platformId);
    // A stock-option platform: id 60000 to 69999.
    static bool isStockOptionPlatform(const int& platformId);
    // A futures-option platform: id 70001 to 79998.
    static bool isFutureOptionPlatform(const int& platformId);
    // A New Third Board platform: id 100000 to 109999.
    static bool isNew3BoardPlatform(const int& platformId);
    // A Shenzhen-Hong Kong connect platform: id 110001 to 119998.
    static bool isSGTPlatform(const int& platformId);
    // An OTC platform: id 130001 to 139998.
    static bool isOTCPlatform(const int& platformId);
    // A FICC platform: id 140001 to 169998.
    static bool isFiccPlatform(const int& platformId);
    // The dynamic-assets index platform: id 17001 exactly.
    static bool isDynamicAssetsIndex(const int& platformId);
    // The inter-bank platform: id 1110003 exactly.
    static bool isInterbankPlatform(const int& platformId);
    // Broker type 12 with platform 121001 (stock), 121002 (future), 121003 (option), 121004 (credit).
    static bool isPbfullStockMarket(const int& brokerType, const int& platformId);
    // A prime-brokerage futures market: broker type 12 with platform 121002.
    static bool isPbfullFutureMarket(const int& brokerType, const int& platformId);
    // A prime-brokerage option market: broker type 12 with platform 121003.
    static bool isPbfullOptionMarket(const int& brokerType, const int& platformId);
    // A prime-brokerage credit market: broker type 12 with platform 121004.
    static bool isPbfullCreditMarket(const int& brokerType, const int& platformId);
    // Whether the platform reports a business number: every platform but 10001.
    static bool isExistBizNo(int platformId);

    // Kinds of operation (EOperationType values; an EOperationType argument converts). A block trade: 57 to 64,
    // 1037, 1038, 1103 or 1104. Code 59 has two uses: these tests, getValueTickByOpt and
    // CSharesHodingHelper::getWayByOpt (way 1) read it as the block-trade priced buy;
    // COrderDetailHelper::calcFrozenMargin_StockOption and calcFrozenCommission (account form, futures-option
    // account) read it as an exercise, and calcRoyalty skips it. An exercise entered as 59 is a block-trade buy
    // to every other helper. getOffsetFlagByOperation gives 59 '0'; getDirectionByOperation answers -1 for it
    // (in neither built-in list).
    static bool isBlockTradeOperation(const int& operation);
    // A block-trade buy: operation 57, 59, 61, 63, 1037 or 1103 (59 also the exercise code, above).
    static bool isBlockTradeBuyOperation(const int& operation);
    // A block-trade sell: operation 58, 60, 62, 64, 1038 or 1104.
    static bool isBlockTradeSellOperation(const int& operation);
    // A block-trade intention order: operation 57 or 58.
    static bool isBlockTradeIntentionOpType(const int& operation);
    // A block-trade priced order: operation 59 or 60 (59 also the exercise code, above).
    static bool isBlockTradePriceOpType(const int& operation);
    // A block-trade confirmation: operation 61, 62, 1037 or 1038.
    static bool isBlockTradeConfirmOpType(const int& operation);
    // A block-trade order at the closing price: operation 63 or 64.
    static bool isBlockTradeClosePriceOpType(const int& operation);
    // A block-trade confirmed match: operation 1037 or 1038.
    static bool isBlockTradeConfirmMatchOpType(const int& operation);
    // An LMT operation: 1105 to 1108.
    static bool isLMTOpType(const int& operation);
    // An auction operation: 18 to 22, 24, 1043 or 1044.
    static bool isAuctionOperationType(const int& operation);
    // An operation that moves money or positions without an exchange order: 25, 1021, 1024, 1033 to 1036, 1113.
    static bool isNoOrderOpt(const int& operation);
    // A direct repayment or fund transfer: operation 25, 1021, 1024, 1156 or 1157.
    static bool isDirectRepay(const int& operation);
    // A fund transfer: operation 1156 or 1157.
    static bool isFundTransfer(const int& operation);
    // A financial-product (SOTC) operation: 1087, 1088 or 1098.
    static bool isSOTC(const int& operation);
    // A financial-product buy: operation 1087 or 1098.
    static bool isFinancialProductBuy(const int& operation);
    // A quoted repo operation: 1032 to 1036.
    static bool isQuotationRepurchase(const int& operation);
    // A fixed-income platform operation: 1032 to 1036, 1052 or 1053.
    static bool isFixedIncomeTradeOperation(const int& operation);
    // An agreed-repo operation: 1045 to 1051, 1063 to 1077 or 1092 to 1096.
    static bool isAgreementRepurchase(const int& operation);
    // A FICC bond operation: 1126 to 1153 or 1163 to 1172.
    static bool isFiccBond(const int& operation);
    // An operation (not a bit): 1126-1128, 1130, 1132-1140, 1142, 1144, 1146, 1149, 1151, 1152, 1167-1172.
    static bool isDealTradeLimitType(const int& operation);
    // An operation traded by bidding (not a bit): 57 to 64, 1015 to 1020, 1032 to 1038, 1052 to 1057, 1078, 1083,
    // 1084, 1103, 1104.
    static bool isTheBiddingTradeOperation(const int& operation);
    // An inter-bank trade operation (not a bit): 1015 to 1020, 1054 to 1057, 1078, 1083, 1084.
    static bool isIBankTradeOperation(const int& operation);

    // Kinds of trade-limit bit: each takes one bit value (1 << n), false for a combination; the families overlap.
    static bool isBlockTradeLimitType(const int& limitType);                // bits 20 to 27
    // A block-trade sell limit bit: bit 21, 25 or 27 (0x200000, 0x2000000, 0x8000000).
    static bool isBlockTradeLimitTypeSell(const int& limitType);
    // A gold sell limit bit: bit 3, 5, 7 or 8 (8, 32, 128, 256).
    static bool isGoldTradeLimitTypeSell(const int& limitType);
    // A quoted-repo limit bit: one of bits 0 to 4 (1 to 16).
    static bool isQuotationRepurchaseTradeLimitType(const int& limitType);
    // A cash-transaction limit bit: bit 12 or 13 (4096, 8192).
    static bool isCashTransactionTradeLimitType(const int& limitType);
    // A pledged-repo limit bit: one of bits 5 to 11 or 14 to 29 (the cash-transaction bits 12 and 13 excluded).
    static bool isPledgeRepurchaseTradeLimitType(const int& limitType);
    // A financial-product limit bit: bit 27, 28 or 29 (0x8000000 to 0x20000000).
    static bool isFinancialProductsTradeLimitType(const int& limitType);

    // Kinds of broker price type.
    static bool isAgreementRepurchaseBrokerType(EBrokerPriceType priceType);      // 144 to 163
    // An agreed-repo bond change: broker price type 156 to 158.
    static bool isAgreementRepurchaseChangeBondType(EBrokerPriceType priceType);
    // An agreed-repo rejection: broker price type 153, 155, 158, 160 or 163.
    static bool isAgreementRepurchaseRejectType(EBrokerPriceType priceType);
    // A FICC bond broker price type: 190 to 199 or 206 to 208.
    static bool isFiccBondBrokerType(EBrokerPriceType priceType);

    // Exchange names of the trading servers to market codes, the whole table: "SSE" "SH", "SZSE" "SZ", "SC" "SF",
    // "ZC" "ZF", "DC" "DF", and an input "SF" "CFFEX" (an "SC" stays "SF"); every other text unchanged, case kept
    // ("SHFE", "BSE", "sse").
    static std::string switchMarketName(const std::string& market);
    // A combined code holds "&".
    static bool isArbitrage(const std::string& code);
    // Splits "type leg1&leg2" at the first blank and the first "&" after it, any non-empty type ("SP cu2405&cu2406",
    // CZCE "SPD SR405&SR409"); the market is not read. Otherwise false, an empty type and both legs the code.
    static bool isArbitrage(const std::string& market, const std::string& code, std::string& leg1, std::string& leg2,
                            std::string& type);
    // Two contracts of one product (the same letters before the month): IF2401 and IF2403.
    static bool isPeriodArbitrage(const std::string& code1, const std::string& code2);

    // The flag "useRegistRules" (ConfigCollector) on and a main-board code by its text alone (StockTypeCenter
    // type 100029: SH 600, 601, 603, 605, SZ 000, 001, 002, 003); no instrument is read.
    static bool isNewRuleMainBoard(const std::string& market, const std::string& code);
    // Whether the registration rules allow market-price orders on the code: false with "useRegistRules" off.
    // secuCode 0 takes the instrument centre's instrument's genSecu, and stays 0 without one. Then false when bit
    // 16 of secuCode is set (not a typed stock), true for category 1, class 3 or class 11, and otherwise the code's
    // text decides as in isNewRuleMainBoard: without an instrument SH 600000 and SZ 000001 answer true.
    static bool isEnableRegisterRuleMarketPrice(const std::string& market, const std::string& code,
                                                uint64_t secuCode);
    // Whether orders of the price type carry a protective price on the code. Price types 18 to 24, 27 to 29 and
    // 42 to 48: true on the SH technology or SZ growth board, and off Shenzhen where
    // isEnableRegisterRuleMarketPrice(market, code, 0) answers true (so SH main-board codes under the rules).
    // 49 (after-hours fixed price): those two boards or a Shenzhen GEM code. Any other type: false.
    static bool hasProtectedPrice(const std::string& market, const std::string& code, EPriceType priceType);

    // Par value of a bond, 100 when unknown; infrastructure funds use their previous close.
    static double getBondParValue(const boost::shared_ptr<CInstrumentDetail>& instrument);
    static double getBondParValue(const std::string& market, const std::string& code);

    // Account id, sub-account id, market, code and operation type, unseparated; empty without an account.
    static std::string genOrderParamKey(const CCodeOrderParam& param);
    static std::string genOrderParamKey(const boost::shared_ptr<COrderInfo>& order);

    // Display text of a number: the low 16 bits of the word are the decimals; 0x10000 percent, 0x20000
    // thousands separators, 0x40000 in 万 or 亿, 0x400000 trailing zeros cut. Magnitudes from 1e36 give "".
    // Separators go only into a text that holds a ".": with 0 decimals, or every decimal cut by 0x400000, none
    // is written (1234567.891 with 0x20000 gives "1234568"; with 0x20002 "1,234,567.89"). Zeros are cut only from
    // a plain number: with percent, or in 万 or 亿, 0x400000 cuts nothing (120000 with 0x440002 gives "12.00万").
    // The unit is chosen on the raw magnitude (万 from 1e4, 亿 from 1e8, none larger), then the quotient is
    // rounded: 99999999 with 2 decimals gives "10000.00万". A negative number is its magnitude's text after a
    // "-": -1234567.891 gives "-1,234,567.89" with separators, "-123.46万" in units, -250000000 "-2.50亿".
    // Rounded as printf "%.*f": the double's exact value to the nearest (101.2345 gives "101.234" at 3).
    static std::string formatNumberWithUnit(double value, unsigned int format);
    // The text of formatNumberWithUnit appended to `out`; nothing is appended for a magnitude from 1e36.
    static void appendNumberWithUnit(double value, unsigned int format, std::string& out);
    // A price with trailing zeros cut (3.5 at any decimals; not in percent or units, "12.00万"; for a price at its
    // tick's decimals use
    // formatNumberWithUnit(price, getValuePrecisionByOpt(...))). DBL_MAX, NaN and infinities give "max", "nan",
    // "inf" with options bit 0, "-" with bit 1, else the empty text. `format` is formatNumberWithUnit's flag word:
    // decimals in the low bits, 0x10000 percent ("12.34%" of 0.1234 at 2), 0x20000 thousands ("1,234,567.89"),
    // 0x40000 units ("12.35万" of 123456 at 2).
    static std::string formatPrice(double price, int format, int options);
    // The same text appended to `out`.
    static void appendPrice(double price, int format, int options, std::string& out);
    // The text of formatPrice with `decimals` (0 to 15) and no options for the finite prices below 1e17, written
    // into a buffer of kClassicNumberRoom chars: the end of the text, or null (nothing written) for the others.
    static char* writePrice(double price, int decimals, char* out);

    // Algorithm services by order type; order types without a service give empty names and platform 3. Order type
    // 23 ("gaoshengParam", an algorithm type) has no parameter string and platform 0, which reads back as 4; 12
    // has no names, platform 3 and takes no algorithm orders. The full table: docs/guide/datahelper.md.
    // getAlgoName is the key of the service's parameter document ("zxjtAlgoParam" for 4, "kpAlgoParam" for 13),
    // not a display name: order types 0 to 3, 6, 7, 25 and the others without a broker service answer "" (their
    // display names come from CEnumsDataHelper::orderTypeToString).
    static std::string getAlgoName(EOrderType orderType);
    // The parameter-string key the order type's service reads ("trdparamstring" for 4, ...); "" without one.
    static std::string getParamStringByOrderType(EOrderType orderType);
    // The trading platform behind the order type's service (3 for 4, 11 for 13, 0 for 23, ...); 3 without a
    // service.
    static ETradePlatform getPlatformTypeByOrderType(EOrderType orderType);
    // Whether the order type's service takes algorithm orders; false for 5, 12 and order types without a service.
    static bool isAlgoOrderType(EOrderType orderType);
    // The key of the service's help document: "kpAlgoHelpParam" for 13, "customAlgoHelpParam" for 16, else "".
    static std::string getAlgoHelpName(EOrderType orderType);
    // The inverse of getParamStringByOrderType, plus "twapparamstring" giving 12; -1 for "" and any text no
    // service uses (23 is never found).
    static EOrderType getOrderTypeByParamString(const std::string& paramString);
    // The inverse of getPlatformTypeByOrderType; 4 for a platform without a service of its own, 0 (order type
    // 23's) and 3 included.
    static EOrderType getOrderTypeByPlatform(ETradePlatform platform);
    // Whether the platform is an algorithm service's: 3, 7 to 9, 11 to 16, 18, 21 to 23, 25.
    static bool isAlgoTradePlatform(ETradePlatform platform);
    // Whether accounts of the broker type may use the algorithm service of the order type.
    static bool checkAccountTypeForAlgo(int brokerType, int orderType);

    // ---- Accounts (DataHelperAccounts.cpp) ------------------------------------------------------------------

    // A main account: its sub-account id is empty. False for an empty pointer.
    static bool isSuperAccount(boost::shared_ptr<CAccountInfo> account);
    // Orderable volumes of the account are asked of the broker: a registered credit account (broker type 3)
    // that takes its figures from the broker's counter, on a platform of the group
    // "isCanQueryOpVolumeByBrokerPts" (ConfigCollector::setPlatformGroup).
    static bool isEnabledRequestByBrokerAccount(const std::string& accountKey);
    // Bond rules switched on for the market and a bond they apply to.
    static bool isNewRulesBond(const std::string& market, const std::string& code, EOperationType operation,
                               EBondTradeType bondTradeType);

    // ---- Broker capabilities and full-price bonds (DataHelperBrokerAuth.cpp) ------------------------------

    // The per-platform flag of the configuration type, asked for the second platform id when the first is a
    // GT platform (isGtPt), else for the first; false for a type outside 0..16. Type 6 answers
    // isCtpOptionPts, the flag of type 5, and only when that is false the group "szonolockposition".
    static bool getCommonBrokerAuth(int platformId, int secondPlatformId, EKpConfigType type);
    // Whether the position sums (867) value the bond at its full price (the position refreshes ask
    // isLoanNoInterest instead): they add the instrument's AmountInterest to
    // the quote's price (read as it is, without the interest-bearing bit getInterest asks). Decided by the
    // instrument's type code CInstrumentDetail::ClassCode and the packed security code genSecu(instrument)
    // (tradercenter/BaseLibrary.h, from ExchangeID and InstrumentID): ClassCode 72 with kind (secuKind, bits
    // 44-51) 1 to 5; otherwise class (secuClass, bits 52-57) 4, a bond, but for kinds 8, 16, 66 and 67. The
    // class and kind are no fields of the record. False for an empty instrument. Not the opposite of needInterest:
    // a bond quoted without its interest (needInterest true) is valued at its full price all the same.
    static bool isFullPriceBond(const boost::shared_ptr<CInstrumentDetail>& instrument);

    // ---- Risk-control status and instrument helpers (DataHelperInstruments.cpp) ----------------------------

    // The running status of a risk-control data record, by its base type id; 0 for an empty or other record.
    // CAssetsRCData, CStopLossRCData, COpenPositionWithdrawRCData: their m_nRunningStatus as it is. Limited (300)
    // for a CBlackWhiteRCData or COrderLimitRCData with a status text, a COrderNumLimitRCData or CMoneyLimitRCData
    // with m_bLimit; warning (200) for a CCancelRatioRCData with any of its three flags; else normal (0).
    static EKPRCRunningStatus getRCRunningStatusFromRCData(boost::shared_ptr<IData> record);
    // 38 (call) or 39 (put) by the instrument name; an empty instrument counts as a call.
    static EOperationType isCallOrPut(const boost::shared_ptr<CInstrumentDetail>& instrument);
    // Whether the option is a call: a futures option by a 'C' from the third character of its code, any other by
    // its name ("购"); false for an empty instrument.
    static bool isCallCode(const boost::shared_ptr<CInstrumentDetail>& instrument);
    // The instrument's price tick as listed, for stepping a price; the tick of an order's operation, which also
    // replaces an unset tick, is getValueTickByOpt (record/AccountMoneyHelper.h): for a Shenzhen fund whose
    // PriceTick is unset this answers 0 and that 0.001. On HGT and SGT the connect spread table at that price
    // (with a data center; the table named by the instrument's ClassCode, column "114", read as 1 unless 3, 4 or
    // 5, and table 1 for a code never filed; never the instrument's PriceTick, and 0.01 until the table is
    // loaded: read PriceTick itself for the listed step), else (every other market, "HK" included: the HK step
    // tables are IDataCenter::getPriceDiff's) the instrument centre's PriceTick as it
    // is (0 or DBL_MAX when the record leaves it unset, INFO once per instrument "DataHelper::getPriceTick : the
    // instrument record of [<market>.<code>] has PriceTick 0 (unset) ...": callers that step by it test it first),
    // else, without a
    // record, the default precision of the code (0.01 for a futures code too; an INFO line once per instrument
    // "DataHelper::getPriceTick : no instrument record of [<market>.<code>] ...", which names the other spelling of
    // a futures exchange when the instrument is filed under it: "SF" asked, "SHFE" loaded). On the foreign
    // markets ("WP" ...) too the instrument's PriceTick: the foreign step table is IDataCenter::getOutterPriceDiff.
    static double getPriceTick(const std::string& market, const std::string& code, double price);
    // The same with the instrument of (market, code) already at hand (empty: it is looked up); on HGT and SGT
    // with a data center it is not read.
    static double getPriceTick(const std::string& market, const std::string& code, double price,
                               const boost::shared_ptr<CInstrumentDetail>& instrument);
    // Outer stock margin (the name is spelt "Outter"): margin of an outer-market stock holding, volume x price,
    // no rate applied.
    static double getOutterStockMargin(int volume, double price);
    // Outer stock commission (the name is spelt "Outter ... Comssion"): commission of an outer-market stock
    // order, 0.5 % of volume x price, at most 0.005 per share, at least 1.
    static double getOutterStockComssion(int volume, double price);
    // The first two characters of the code (the product of a foreign-futures code, as the outer instrument
    // loader uses it). Not the product of a domestic code with a one-letter product: "i2409" gives "i2". No call
    // derives a futures code's product letters or delivery month ("405" of CZCE "SR405" is the host's to read).
    static std::string getContractType(const std::string& code);
    // A registered credit account (broker type 3) that takes its figures from the broker's counter.
    static bool isCreditUseCounterData(const std::string& accountKey);
    // Whether an operation's orderable volume may be asked of the broker: every operation but 25, 1021, 1024 and
    // 1113.
    static bool isEnabledRequestByTsOpt(EOperationType operation);
    static bool isNewRulesBond(const boost::shared_ptr<CInstrumentDetail>& instrument, EOperationType operation,
                               EBondTradeType bondTradeType);
    // A convertible bond while the configuration switches the convertible-bond rules on; false otherwise.
    static bool inNewRulesConverTableBond(const std::string& market, const std::string& code);
    // Both read the instrument centre (TraderCenter::getInstCenter()) under market "WP" and the record's
    // m_strInstrumentID, and fill only empty texts: m_strExchangeID <- the instrument's ExchangeID ("WP" itself,
    // not the foreign exchange: that is in ExchangeName), m_strExchangeName <- ExchangeName, m_strInstrumentName
    // <- InstrumentName. Nothing for an empty record, without a centre or for a code the centre lacks under "WP".
    static void fillOuterFuturePositionDetail(const boost::shared_ptr<CPositionDetail>& position);
    // As above, and m_strProductName <- the instrument's ProductName; m_strProductID is not filled.
    static void fillOuterFutureOrderDetail(const boost::shared_ptr<COrderDetail>& order);

    // ---- Repo, pledge and bond codes (DataHelperBondCodes.cpp) ---------------------------------------------

    // The standard-bond position code, as getStandBandCode.
    static std::string getPledgeLoanRepurchaseImpawnCode(const std::string& market, int platformId);
    // Agreed-repo code of the term band that `days` (1 to 365) falls in, on "SH" or "SZ" (exactly these); empty
    // otherwise, no line. Bands up to 1, 7, 14, 21, 30, 90, 180, 270 and 365 days: "SH" 206001, 206007, 206014,
    // 206021, 206030, 206090, 206180, 206270, 206365, "SZ" 131981 to 131989 in that order. A term between two band
    // ends gets the longer band's code: 2 days "206007", 28 days "206030", 91 days "206180". The repo helpers
    // (getRepurchasePrice, getRepurchaseExpireDays) do not know these codes: they answer 0 and -1 for them.
    static std::string getAgreementRepurchaseCode(const std::string& market, int days);
    // Pledge code of a bond, and back, through the account store's translation functions ("SZ" keeps codes).
    static std::string getPledgeCode(const std::string& market, const std::string& code,
                                     boost::shared_ptr<CAccountData> account);
    // The bond code of a pledge code through the store's codeByPledgeCodeFunc; "SZ", and "SH" under the new
    // Shanghai loan rules, keep the code; empty without a store or function.
    static std::string getCodeByPledgeCode(const std::string& market, const std::string& pledgeCode,
                                           boost::shared_ptr<CAccountData> account);
    // The position code a pledge order moves: the standard-bond code (platform 0) for offset 'B' (pledge out,
    // "质押出库"), else getCodeByPledgeCode of the code ('Q' is pledge in); empty without a store. Answers "" on
    // "SH" for an offset other than 'B' without codeByPledgeCodeFunc (new Shanghai loan rules off).
    static std::string getPledgeOrderPosCode(const std::string& market, const std::string& code,
                                             boost::shared_ptr<CAccountData> account, EOffset_Flag_Type offset);
    // Whether an order in the bond carries accrued interest on top of its (clean) price: false for a code
    // that is no bond (isLoan); without the market's new bond rules true but for convertible bonds; under
    // them true only when the data center's instrument has bit 24 of PositionMainContract (false without it).
    // That instrument is TraderCenter's data center's getInstrument(market, code), which reads the instrument
    // centre installed by TraderCenter::setInstCenter: file the bond there (CMemoryInstrumentCenter::
    // updateInstruments, or DataCenter::updateInstruments, which forwards to it); false without either centre.
    // No frozen-money call reads this: the host adds the interest to an order's frozen money itself.
    static bool needInterest(const std::string& market, const std::string& code);
    // The instrument's AmountInterest (yuan per unit) when bit 24 (0x1000000) of its PositionMainContract marks it
    // as interest-bearing; 0 without the bit, whatever AmountInterest holds (set the bit on an instrument the host
    // builds), and for an empty instrument.
    static double getInterest(const boost::shared_ptr<CInstrumentDetail>& instrument);
    // getInterest of the instrument while the new bond rules are switched on for its exchange; 0 otherwise and for
    // an empty instrument.
    static double getInterestNewBond(const boost::shared_ptr<CInstrumentDetail>& instrument);
    // A bond quoted without its interest: the packed security code has class 4 or the code is a bond (isLoan), and
    // it is no convertible bond of any kind. The position refreshes then add AmountInterest to the quote's price.
    static bool isLoanNoInterest(const std::string& market, const std::string& code, uint64_t secu);
    // Whether the instrument is in its delisting period: bit 11 of its packed security code; false for an empty
    // instrument.
    static bool isDelistingFinishing(const boost::shared_ptr<CInstrumentDetail>& instrument);
    // Trading unit of a bond order: the rates' unit factor (1 to 2147483646, else 1); for a new-rules bond with
    // a bond trade type other than 0, a buy, or a sell of a repo code, takes instead the configured minimum
    // unit of the code, getTradeMinUnit(market, code, 18 for a buy, 19 for a sell). A repo code is never a
    // new-rules bond (isNewRulesBond), so in practice only a buy takes the minimum unit; a repo sell the factor.
    static int getTradeUnit(const std::string& market, const std::string& code,
                            const boost::shared_ptr<CStkExchangeRateLimit>& rates, bool buy,
                            EBondTradeType bondTradeType);
    // Trading unit of a bond under the new rules: the data center's bond trade row of the code and the operation's
    // bond trade type (created for "SH" from the settings); 1 without a row.
    static int getTradeUnitNewBond(const std::string& market, const std::string& code, EOperationType operation);

    // ---- Deal statistics (DataHelperDealStatics.cpp) -------------------------------------------------------
    //
    // A statistic's m_dAveragePrice is the first deal's price until a second deal joins it; from then on it is
    // m_dTradeAmount / m_nVolume, for futures accounts (broker types 1, 5) / (VolumeMultiple x m_nVolume) with the
    // instrument of the instrument centre (TraderCenter::getInstCenter(), not the data center): without that
    // instrument the multiple is 1 and the average is the amount per lot, silently. Stock options divide by the
    // instrument centre's MultipleValue as well; repo deals (which carry a rate) average the rates by volume.
    // The amount is the deals' m_dTradeAmount summed, never price x volume: answers amount 0 and average 0 (546:
    // from the second deal on, 16336: from the first) when the deals lack m_dTradeAmount.
    // The stock deal statistics (16336) take their instruments from the data center instead. Read the statistics
    // with getDataListAs<CDealStatics>(store, RECORD_DEAL_STATICS, list) (calc/DataListAs.h).

    // Drops the account's deal statistics (546) and builds them anew from its deals (544), under its Lock; with
    // the by-tag flag only deals whose order tag reads "<portfolio number>KEY_SPLITTER<portfolio text>" = tagKey
    // (m_orderTag->m_nPortfolioId, then m_strPortfolioText: "5____alpha").
    static void tryDealDetailtoDealStatic(boost::shared_ptr<CAccountData> account, bool byTag, std::string tagKey);
    // Adds one new deal, or the change from oldDeal to deal, to the account's statistics, under its Lock. A deal
    // pushed again and handed over without its stored old version as oldDeal is counted twice, no line: read the
    // stored deal (getData before updateData) and pass it. getData answers the stored object itself, so change a
    // copy (copy()): a deal passed as its own old version counts as no change, said at INFO once per account.
    static void tryDealDetailtoDealStatic(boost::shared_ptr<IData> deal, boost::shared_ptr<CAccountData> account,
                                          boost::shared_ptr<IData> oldDeal, bool byTag, std::string tagKey);
    // The core step on a statistics map: the key of the statistic created or updated, 0 when the deal was
    // filtered out. With an account the statistic is also stored and published there. keyByTagText keys the
    // statistic by the deal's m_orderTag->m_strTagKey too (its m_strKeyText; empty without a tag); the by-tag flag
    // and tagKey only filter, as above.
    static uint64_t transDealDetailtoDealStatic(std::map<uint64_t, boost::shared_ptr<IData> >& statics,
                                                const boost::shared_ptr<CDealDetail>& deal,
                                                const boost::shared_ptr<CAccountData>& account,
                                                const boost::shared_ptr<CDealDetail>& oldDeal, bool byTag,
                                                std::string tagKey, bool keyByTagText);
    // Stock statistics by side and broker type over every account, into the caller's map (which holds only
    // CStockDealStatics). Nothing is published.
    static void transStockDealDetailtoDealStatic(std::map<uint64_t, boost::shared_ptr<IData> >& statics,
                                                 const boost::shared_ptr<CDealDetail>& deal);

    // ---- Order summaries and position sums (DataHelperSummaries.cpp) ---------------------------------------
    // Into the caller's map, which the caller serialises; nothing is published. A stored record of another class
    // under a key is left alone.

    // Adds one order to the summary of its instrument and position side (the direction of an opening order, the
    // opposite side of a closing one), whatever the account. A stock sell (offset '1') lands on the long side
    // '0' with the buys: no field of the summary tells them apart, so a host wanting both sums them apart.
    static void transOrderDetailtoOrderSummary(std::map<uint64_t, boost::shared_ptr<IData> >& summaries,
                                               const boost::shared_ptr<COrderDetail>& order);
    // Adds one position statistic to the sum of its instrument, direction, hedge flag and the grouping value of
    // the kind; with quotes a new sum takes its price from the quote of the account's platform. A statistic
    // without account info is skipped.
    static void transPositionStaticstoPositionSumStatics(std::map<uint64_t, boost::shared_ptr<IData> >& sums,
                                                         const boost::shared_ptr<CPositionStatics>& statics,
                                                         EPositionSumStaticPlusType kind, bool withQuotes);
    // Each record in order into the statistics of the target type: 546 deal statistics as a store keeps them, one
    // per deal account, instrument and direction (no store is passed, but each deal's own account is in the key),
    // 865 order summaries, 16336 stock deal statistics (per side and broker type, across accounts). Empty records
    // and records of another class are skipped; any other type id leaves the map untouched. Futures and option orders take the multiple from the data center's
    // instrument, 1 without it. Summaries (865) answer a stock instrument's buys and sells in one record of side
    // '0' (see transOrderDetailtoOrderSummary). Position sums (867) are not made here: 867 leaves the map untouched,
    // no line; they take the form below, with a kind.
    static void tryDataToSum(std::map<uint64_t, boost::shared_ptr<IData> >& sums,
                             const std::vector<boost::shared_ptr<IData> >& records, const int& typeId);
    // Target 867: each position statistic into the position sums of the kind (POSITION_SUM_ALL_ACCOUNTS one sum per
    // instrument, direction and hedge flag; POSITION_SUM_BY_BROKER_TYPE also per broker type;
    // POSITION_SUM_BY_ACCOUNT also per account, never per shareholder account: two holders of one stock in one
    // account fold into one sum, no line); other ids do nothing. A futures sum's m_dAvgCostPrice divides by
    // volume x the data center's instrument VolumeMultiple, 1 without the instrument or with the multiple unset,
    // said INFO once per instrument ("DataHelper::tryDataToSum : position sum of [<m>.<c>]: ...").
    static void tryDataToSum(std::map<uint64_t, boost::shared_ptr<IData> >& sums,
                             const std::vector<boost::shared_ptr<IData> >& records, const int& typeId,
                             EPositionSumStaticPlusType kind, bool withQuotes);

    // ---- BSON documents (DataHelperBson.cpp) ---------------------------------------------------------------

    // Rebuilds the document without every element named exactly `name`; true when one was removed. A null or
    // empty name, or a malformed document, leaves the document untouched and gives false.
    static bool eraseBsonParam(bson::BSONObj& document, const char* name);
    static bool eraseBsonParam(bson::BSONObj& document, const std::string& name);

    // ---- Extra order parameters and BSON field tests (DataHelperExtraParams.cpp) ---------------------------

    // Sets the record as the extra parameter of the type (under the type's decimal text, last, replacing an
    // earlier one; an empty record gives an empty document). The caller sets the type's flag bit. Any failure is
    // logged at DEBUG and gives false with the document unchanged.
    static bool fillExtraParam(bson::BSONObj& params, EKpExtraOrderParamType type, boost::shared_ptr<IData> record);
    // The document has a field named exactly the type's decimal text ("32" is not "320").
    static bool isExitsExtraType(const bson::BSONObj& params, EKpExtraOrderParamType type);
    // The option-combination exercise (32) and strategy (64) parameters of an order parameter; empty unless its
    // extra-type flags carry the bit and the document holds the record.
    static boost::shared_ptr<COptionCombExerciseParam> getCombExerciseParam(const CCodeOrderParam& param);
    // The option-combination strategy parameter (type 64) of an order parameter; empty unless its extra-type flags
    // carry the bit and the document holds the record.
    static boost::shared_ptr<COptionCombStrategyParam> getCombStrategyParam(const CCodeOrderParam& param);
    // Whether the document has a field of exactly that name (no dotted descent). A failure of the BSON library
    // (a malformed document included) is logged at ERROR and answers false.
    static bool safeBsonHasField(const bson::BSONObj& document, const std::string& name);

    // ---- Tasks, commands and account odd services (DataHelperTasks.cpp) -----------------------------------

    // The order parameters of an ETF task (task type 4096) appended to out: the task's parameter list, or else
    // its single parameter when that has an account. Other tasks leave out untouched.
    static void getEtfTaskParams(const boost::shared_ptr<CTaskDetail>& task, CCodeOrderParamList& out);
    // Replaces param by a new record read from "etfHedgeParam" of the command's m_hedgeParams (param kept when the
    // field is missing); then by param's m_nHedgeKind (not the command's m_nHedgeType) kind 4 gives its third leg
    // list, kind 5 its second, a copy of the command's order parameters. Nothing happens without both. No call
    // reads the record from a task (CTaskDetail::m_params, records/CommandRecords.h, holds order parameters).
    static void getEtfHedgeParamStruct(boost::shared_ptr<CEtfHedgeParam>& param,
                                       const boost::shared_ptr<COrderCommand>& command);
    // Whether the task's parameters name a price change ("m_isChangeOrderPrice") or a count change
    // ("m_isChangeCount"), whatever their values. False for an empty task.
    static bool isChangeOrderPrice(const boost::shared_ptr<CTaskDetail>& task);
    // Whether the task's parameters hold the field "m_isChangeCount", whatever its value; false for an empty task.
    static bool isChangeTaskCount(const boost::shared_ptr<CTaskDetail>& task);
    // A new record with every member of the source (the account shared); empty for an empty source.
    static boost::shared_ptr<StockQueryDeliveryResp> copyStockQueryDeliveryResp(
        boost::shared_ptr<StockQueryDeliveryResp> source);
    // Removes every record of the type from the store; nothing for an empty store.
    static void clearMetaData(boost::shared_ptr<CAccountData> account, int typeId);
    // first, KEY_SPLITTER, then second with every "-" removed.
    static std::string genPirlRotateUserName(const std::string& first, const std::string& second);
    // One line on an order request of a sub-account ("[broker-sub] [cmd|id] task ..."); empty without order,
    // account or tag.
    static std::string printLogInfoForSub(const boost::shared_ptr<COrderInfo>& order);

    // ---- Platform flags from configuration (DataHelperPlatformFlags.cpp) -----------------------------------
    // Asked of ConfigCollector afresh on every call; nothing is cached.

    // Groups of ConfigCollector::isSomePt under a fixed key.
    static bool isKdmidPts(int platformId);                           // "kdmid"
    // Whether the platform is in the configured group "kcxp".
    static bool isKcxpPts(int platformId);
    // Whether the platform is in the configured group "needcalculatoravailablebycomssion" (spelled so).
    static bool isNeedCalculatorAvailablebyComssion(int platformId);
    // Whether the platform is in the configured group "guosen".
    static bool isGuosenIpwanPos(int platformId);
    // Whether the platform is in the configured group "ctp".
    static bool isCTPStock(int platformId);
    // Whether the platform is in the configured group "gold".
    static bool isGoldOrder(int platformId);
    // Whether the platform is in the configured group "userblmopt".
    static bool isPtUerBLMO(int platformId);
    // Whether the platform is in the configured group "local_order_id_restricted_length".
    static bool isLocalOrderIdRestrictedLength(int platformId);
    // Whether the platform is in the configured group "spx".
    static bool isSPXIpwanPos(int platformId);
    // Whether the platform is in the configured group "hundsun".
    static bool isHundsunIpwanPos(int platformId);
    // Whether the platform is in the configured group "apex".
    static bool isAPEXIpwanPos(int platformId);
    // Whether the platform is in the configured group "fusdk".
    static bool isFusdkPts(int platformId);
    // Whether the platform is in the configured group "ufx".
    static bool isFuUfxPts(int platformId);
    // Whether the platform is in the configured group "v8t".
    static bool isV8TPts(int platformId);
    // Whether the platform is in the configured group "femasfuture".
    static bool isFemasFuturePts(int platformId);

    // The ConfigCollector member of the same meaning, answer unchanged.
    static bool isConvertbondOptDependPosition(int platformId);
    // Whether the platform trades Hong Kong securities: ConfigCollector::isTradeHKplatform, answer unchanged.
    static bool isTradeHKplatform(int platformId);
    // Whether votes on the platform take no limit on their number: ConfigCollector::isNeedNoLimitVoteNum,
    // unchanged.
    static bool isNeedNoLimitVoteNum(int platformId);
    // Whether the platform's usable amounts are computed here: ConfigCollector::isNeedCalcCanUsePts, unchanged.
    static bool isNeedCalcCanUsePts(int platformId);
    // Whether the platform's available funds leave out short-sale proceeds:
    // ConfigCollector::isAvailableNotIncludesSloBalancePts, answer unchanged.
    static bool isAvailableNotIncludesSloBalancePts(int platformId);
    // Whether the platform needs the maximum orderable amount: ConfigCollector::isNeedMaxAmountPts, answer
    // unchanged.
    static bool isNeedMaxAmountPts(int platformId);
    // Whether contract renewals on the platform leave out today's contracts:
    // ConfigCollector::isRenewalNotUseTodayCompactsPts, answer unchanged.
    static bool isRenewalNotUseTodayCompactsPts(int platformId);

    // Combinations (stop at the first true operand).
    static bool isKingDomIpwanPos(int platformId);  // kdmid or kcxp
    // Whether the platform needs the pledge (impawn) positions: isHundsunIpwanPos or else isSPXIpwanPos.
    static bool isNeedIpwanPos(int platformId);
    // "support_local_order_id" group or a CTP stock platform; the second argument takes no part.
    static bool isPlatformSupportLocalOrderId(int platformId, int);

    // Fixed lists of platform ids.
    static bool isGtPt(int platformId);
    // An ET platform: 10212, 11212, 20212, 21212, 50082, 51082, 60101, 61101, 100100, 110072 or 111072 (not the
    // list of isGtPt: 111072 is only here, 70005, 80001 and 100072 only there).
    static bool isETAccount(int platformId);
    // A platform whose history allows negative figures: 10004, 10007 or 11007 exactly.
    static bool isHistoryAllowNega(int platformId);

    // Platform family: the id itself for 32000, 40002, 40003 and 41001 to 41003; 10000 for 10000 to 19999; 24001
    // for 60000 to 69999; 31003 for 30000 to 39999; 10000 for every other id (futures ones included).
    static int getPlatFormId(int id);
    // Replaces `out` with the order-reference prefix configured for the platform.
    static void getPrefixRef(int platformId, std::string& out);
    // Pre-market orders allowed for the account's broker type; false without an account.
    static bool isPreMarketTradeType(const boost::shared_ptr<CAccountInfo>& account);
    // Pre-market orders switched on, now (China time of day) at most the configured end time, and allowed for the
    // account's broker type.
    static bool isPreMarketTradeTime(const boost::shared_ptr<CAccountInfo>& account);

    // ---- Chunked record writes (DataHelperChunks.cpp) ------------------------------------------------------

    // Largest number of records in one chunk document.
    static constexpr int kRecordsPerChunk = 4000;
    // Queues the records to "KpTradeData" in one batch: the size entry (base key, KEY_SPLITTER, "size";
    // { "size": chunk count }) first, then chunk k under the base key immediately followed by k in decimal
    // ({ "tradeDate", "details": records in list order }). Empty entries are skipped. Always true.
    static bool asyncWriteVector(const std::string& tradeDate, const std::string& baseKey,
                                 const std::vector<boost::shared_ptr<IData> >& records);

    // ---- Repos and pledge debts (DataHelperRepurchase.cpp) -------------------------------------------------

    // No call here knows the trading calendar: a repo's days are the fixed calendar days of its code ("131810"
    // and "204001" 1, "131800" 3, ...), whatever weekday or holiday the deal falls on. A 1-day repo bought on a
    // Friday expires on the Saturday and earns one day, where the market counts 3 days to the Monday.

    // Holding days of a treasury reverse-repo code (the instrument's InstrumentID; the market is not read); -1 for
    // an empty instrument or a code of no repo.
    static int getRepurchaseExpireDays(boost::shared_ptr<CInstrumentDetail> instrument);
    // Trade date of the deal (m_strTradingDay) plus its code's holding days plus `extraDays` calendar days, as
    // yyyymmdd (weekends and holidays not skipped); empty for an empty deal or a code of no repo. `extraDays` moves
    // this date only: getRepurchasePrice and the persisted repo and pledge entries use the code's days alone.
    // Throws std::invalid_argument when the trade date is not a decimal number.
    static std::string getRepurchaseExpireDate(boost::shared_ptr<CDealDetail> deal, int extraDays);
    // Interest money of a repo deal: m_dTradeAmount (yuan) x m_dPrice (annual rate in percent, 2.0 = 2 %) x the
    // code's holding days / 36500, cut to whole cents (after adding 1e-5 of a cent); 0 for an empty deal, a deal
    // without m_dTradeAmount (never volume x 100; a repo deal with a volume and no amount is said at INFO once per
    // instrument), a code of no repo, or an interest that is not finite or beyond the 64-bit range of cents. Only
    // the exchange reverse-repo table has days (204001, ..., 204182 and 131800, ..., 131811 of datahelper.md,
    // market not read): an inter-bank repo ("BANK", "R007") gives 0.
    static double getRepurchasePrice(boost::shared_ptr<CDealDetail> deal);
    // A pledged-repo code, or else a standard bond; the third argument takes no part. "Pledge" here is the repo:
    // a Shanghai pledge code of a bond (090xxx, utils::isShanghaiPledge) answers false.
    static bool isIpwanPos(const std::string& market, const std::string& code, int);
    // Platforms of the configuration group "hundsun" that are in none of "spx", "kdmid", "kcxp" and "guosen".
    // No platform is in "hundsun" by default, so false for every platform until the host adds ids:
    // {"groups": {"hundsun": [10010]}} in ConfigCollector::loadFromJson, or
    // ConfigCollector::instance()->addGroupMember("hundsun", "10010").
    static bool isNeedCheckRepurchasePos(int platformId);
    // Platforms 10008 and 11008.
    static bool isNeedCalcAssetGuosen(int platformId);
    // Whether a sell of the code spends the short-sale balance first: the configuration group
    // "isMonetaryFundUseSloBalanceFirst" holds "<platform id>/<market>/<code>" of the store's account, or the store
    // holds a CStkSubjects record of them with m_nSloBalanceFirst '1'. Nothing tests that the code is a monetary
    // fund, nor the store's broker type: any code so configured or flagged answers true. False without an account.
    static bool isMonetaryFundUseSloBalanceFirst(boost::shared_ptr<CAccountData> store, const std::string& market,
                                                 const std::string& code);
    // Persists the pledge debt of the deal in "KpLoanRepurchaseImpawnData": the document {"volume": m_nVolume,
    // "date": expiry yyyymmdd, "code", "key": the deal's getKey(), "market", "today": m_strTradingDay} under the
    // key <set key><deal key>, made a member of the account's set "99999999____<account key>____pledgedebt-",
    // buildSplitKey(account key, "", "pledgedebt-") of account/CostData.h ("____" is KEY_SPLITTER). Read them
    // back with readAllData(collection, setKey + ".*", setKey); a read waits for the queued writes, so no flush()
    // is needed first. When the debt expires within a week
    // of the data center's stock trade day (DataCenter::getStockTradeDay: the latest day given for "SH" or "SZ"
    // by setMaxTradeDay or by the exchanges' m_strTradeDay; empty until then) it also files a CPledgeExpireRemind
    // in the account's registered store (setData: not published). The deal is not tested: the caller hands opening
    // deals in pledged-repo codes (a code outside the repo table is written with an empty expiry date). The document
    // has no side: it is written for an opening deal of either side, a reverse-repo lending deal too (SubAccount
    // hands every opening deal of an SH 204 / SZ 1318 code). False only for an empty deal or account; throws as
    // getRepurchaseExpireDate does.
    static bool savePledgeDebtbyDeal(boost::shared_ptr<CDealDetail> deal);
    // Writes (or rewrites) the persisted repurchase entry of a repo position from the deal that opened or added to
    // it, in "KpLoanRepurchaseImpawnData" under the key "repurchase-<account key>-<position key>" (the deal's
    // account), made a member of the set "repurchase-<account key>". The document: the position's stored fields,
    // then "volume" (the deal's m_nVolume), "date" (the deal's expiry yyyymmdd, the code's days; empty for a code
    // of no repo), "code", "key" (the position's getKey()), "market" (the deal's) and "price": the interest money
    // in yuan (getRepurchasePrice of the deal plus the "price" already stored under the key), not a price. So the
    // interest accumulates over the deals; the other fields are the latest deal's. The code is not tested. Read
    // them with readAllData(collection, setKey + "-.*", setKey). False, with nothing read or written, for an
    // empty position, deal or deal account. Throws before any write for a deal trade date that is no number
    // (std::invalid_argument) or a stored "price" that is no double.
    static bool saveRepurchase(boost::shared_ptr<CPositionDetail> position, boost::shared_ptr<CDealDetail> deal);
    // Maturity at the account's trade date: empties its repo positions the date has reached (in the store's own
    // records) and removes its reached repurchase entries, crediting the interest of each removed one to the
    // account detail (not for a main account). Nothing happens for a store without account info. A position is
    // reached by its m_strExpireDate, which the host sets when it books the holding; one without it is emptied at
    // any date (said once per holding at INFO). The stored records change in place: nothing is published and no
    // record signal is raised, so the host refreshes its view itself.
    static void repurchaseDataChange(boost::shared_ptr<CAccountData> account, const std::string& tradeDate);
    // Deletes the account's persisted pledge debts whose expiry date the new trade date has reached (or that carry
    // none). Their CPledgeExpireRemind records stay in the store: the host removes them (removeData, or
    // removeMetaData(RECORD_PLEDGE_EXPIRE_REMIND)). Always true; nothing happens for a store without account info.
    static bool removePledgeDebtbyDateChange(boost::shared_ptr<CAccountData> account, const std::string& tradeDate);

    // ---- Persisted record lists and frozen-product details (DataHelperPersist.cpp) ------------------------

    // Replaces the list under the key (collection "") by entries of `perEntry` records each (at least 1), in
    // one queued call; an empty list is written too. Each entry is the document { data: [...] }, its records as
    // their toStoredBson() in order (the last entry holds the rest). No count is stored. Always true.
    static bool asyncWriteRedisList(int perEntry, const std::string& key,
                                    const std::vector<boost::shared_ptr<IData> >& records);
    // Appends the records of the list under the key to out, in order; records already in out stay in front.
    // Always true, without a line of its own: a missing list appends nothing; an entry without a "data" array
    // is skipped (5 records at 2 per entry, the middle entry damaged, give 3); a record that does not parse
    // (a field of the wrong type) is appended as an empty pointer (only the WARN of TypeManager::parse, which
    // names no key). Test each pointer, and compare the count with one the host stored itself.
    static bool readRedisList(const std::string& key, std::vector<boost::shared_ptr<IData> >& out);
    // Frozen products: while an account (a product) is frozen, the host keeps a snapshot of its account detail
    // and shows it in place of live figures; at the release it deletes it. The library calls none of these three
    // and never reads the snapshot itself.

    // Queues the snapshot of the detail into persistence: collection "KpTradeData", key
    // "saveAccountDetail____<account key>", document {"accountDetail": the detail's stored fields}. Every stored
    // field of the account's class survives (that class's own too: credit quotas, futures deduction) and
    // m_accountInfo; secret fields are left out. The host saves it when it freezes the product; one per account,
    // the later replacing the earlier. Nothing for a detail without account.
    static void saveAccountDetail(boost::shared_ptr<CAccountDetail> detail);
    // The snapshot read back (a synchronous read) into a record of the broker type's class (3 credit, 1 and 5
    // futures, others plain); that empty record while none is stored (balance DBL_MAX, m_accountInfo empty: the
    // figures of a stored empty detail, which keeps its saved account). An empty pointer for an empty account,
    // and for a failed read (a stored field of the wrong type), with ERROR "pget Product Frozen Storage from
    // redis failed!" (the line's own wording: the snapshot is in the persistence service).
    static boost::shared_ptr<CAccountDetail> loadAccountDetailWhenFrozen(boost::shared_ptr<CAccountInfo> account);
    // Deletes the account's snapshot; logs INFO "saveAccountDetail____<account key> detail data removed when
    // release", also when none was stored.
    static void removeStoredAccountDetailWhenRelease(boost::shared_ptr<CAccountInfo> account);

    // ---- Operation, offset, direction and side codes (DataHelperOperationCodes.cpp) ------------------------
    // Codes outside a rule's table get -1 (the integer) or false.

    // Offset flag an operation carries ('0', '1', '3', 'Q', 'B', 'E', 'F', 'D', 'G').
    static EOffset_Flag_Type getOffsetFlagByOperation(EOperationType operation);
    // Open: offset '0'. Close: offset '1' or '3' of the operation; any of '1' to '6' of a flag.
    static bool isOpen(const EOperationType& operation);
    // Close: the operation's offset flag is '1' or '3' (close today); a flag itself, any of '1' to '6'.
    static bool isClose(const EOperationType& operation);
    static bool isOpen(const EOffset_Flag_Type& offsetFlag);
    static bool isClose(const EOffset_Flag_Type& offsetFlag);
    // An offset by the operation's trade direction alone: '0' (open) for the sell operations (1, 2, 3, 6, 7, 10,
    // 11, 14, 19, 21, 24, 33, 34, 36, ...), '1' (close) for the buys (0, 4, 5, 8, 9, 12, 13, 15, 18, 20, 22, ...),
    // whatever the position side: a sell to open (3) gives '0' as a sell to close (1) does. -1 for a code in neither
    // list. Not the operation that closes it (no call gives that: HostGuide "Operation types of the volume
    // questions").
    static EOffset_Flag_Type getOffsetByOpt(EOperationType operation);
    // Futures and option accounts open on a buy and close on a sell; cash accounts keep open or close.
    static EOffset_Flag_Type getOffsetByDirOffSet(EOffset_Flag_Type offsetFlag, EEntrustBS direction,
                                                  int brokerType);
    // '0' when the configuration calls the operation a buy (asked first), '1' a sell; -1 for an operation in
    // neither list (isBuyOpt / isSellOpt): with the built-in lists 38, 39 (exercises), 57 to 64 (block trades,
    // 59 included), 1032 (quoted repo) and every code but those lists'. -1 is no EDirection_Flag_Type enumerator:
    // compare with -1. The free getDirectionByOperation(int) (calc/COrderParamHelper.h) answers '1' for them
    // (39: -1 here, '1' there).
    static EDirection_Flag_Type getDirectionByOperation(EOperationType operation);
    // Whether the operation buys: the configured group "buyoperations", else the built-in buy list (isBuyOpt).
    static bool isBuy(EOperationType operation);
    // Whether the operation sells: the configured group "selloperations", else the built-in sell list (isSellOpt).
    static bool isSell(EOperationType operation);
    // Futures and option markets go by the direction, cash markets by the offset ('0' and 'B' buy).
    static bool isBuy(const std::string& market, EEntrustBS direction, EOffset_Flag_Type offsetFlag);
    // A long-side operation: 0, 1, 2, 6, 7, 10, 11 or 14.
    static bool isLong(EOperationType operation);
    // Whether the operation may use the maximum-limit order: every one but those of a fixed list. The list: 23,
    // 25, 55, 56, the block-trade operations, 1004, 1005, 1021, 1025, 1026, 1045 to 1053, 1063 to 1077, 1087,
    // 1088, 1092 to 1096, 1098, 1101, 1102, 1113, 1126 to 1153 and 1163 to 1172.
    static bool isMaxLimitOrderOptType(const int& operation);
    // A gold delivery or neutral-position operation: 65 to 68.
    static bool isGoldDeliveryAndNeutralPosition(EOperationType operation);
    // Side of a stock-option order; '0' on every other broker type.
    static ESideFlag getSideFlag(int brokerType, EEntrustBS direction, ECoveredFlag coveredFlag,
                                 EOffset_Flag_Type offsetFlag);

    // ---- Value ranges, record sorting, trade ids and option premiums (DataHelperValueRanges.cpp) ----------

    // Whether a value lies in a rule's range, the bounds compared within the tolerance; NaN is in no range. Bound
    // types: 3 inclusive, -1 none, a lower 4 the lower value itself (upper not tested), any other exclusive; an
    // exclusive bound must be passed by more than the tolerance. Types 0, 2 and 4 read reversed in rule texts
    // (CValueRange).
    static bool isValueInRange(double value, const CValueRange& range);
    static bool isValueInRange(double value, const CValueRange& range, double tolerance);
    // Same bound types and the same bounds, bounds beyond 1e300 counting as equal.
    static bool isSameRange(const CValueRange& first, const CValueRange& second);
    // Sorts records[left..right] ascending by `less` (not stable). Indexes outside the list or an empty `less`
    // leave the list as it is.
    static void QuickSort(std::vector<boost::shared_ptr<IData> >& records, int left, int right,
                          const boost::function<bool(boost::shared_ptr<IData>, boost::shared_ptr<IData>)>& less);
    // Position details by open date, then by opening trade id, both compared as text ("10" before "9"); false for
    // any other record.
    static bool compPos(boost::shared_ptr<IData> first, boost::shared_ptr<IData> second);
    // The id of the next part of a split trade: "<id>_0", then the number after the first "_" plus one. A broker
    // deal id that already holds "_" reads as a split part: "S1_5" gives "S1_6", the id of a later deal. Map such
    // deal ids (replace the "_") before booking them, or a split rest and a later deal's holding share one key.
    static std::string getNextTradeId(const std::string& tradeId);
    // The Hong Kong connect fee with its minimum of 100.
    static double isGreaterThanhgtFee(double fee);
    // Premiums frozen by the live orders and paid or received by the deals of an account. An order of operation
    // 59 (an exercise here; the block-trade priced buy to the operation tests) freezes no premium. Signs: a bought
    // premium is negative in dealRoyalty (money paid), the opposite of CInstrumentFeeHelper::calcRoyalty, which
    // gives a buy's premium positive.
    static void calcRoyalty(const std::vector<boost::shared_ptr<IData> >& orders,
                            const std::vector<boost::shared_ptr<IData> >& deals, double& dealRoyalty,
                            double& frozenRoyalty, boost::shared_ptr<CAccountData> account);

    // ---- Single-side futures margin of an account (calc/DataHelperSingleMargin.cpp) -----------------------
    // Where an account holds both sides of one product (SHFE, CFFEX, INE) or instrument (CZCE) only the larger
    // side is charged and an order freezes what it adds to it; DCE holdings opened before today are paired;
    // combination legs are charged once per pair. The rules apply when the caller's `platformId` argument is
    // 20001; the store's account platform is not read for it. Any other id (0, 20026, ...) charges every holding
    // and order in full. An unset (DBL_MAX) or non-finite margin counts 0. Both totals are overwritten.
    // Exchange spellings, byte for byte (case matters): SHFE "SF", "SHFE", "SFO"; CFFEX "IF", "CFFEX", "IFO"; INE
    // "INE"; DCE "DF", "DCE", "DFO"; CZCE "ZF", "CZCE", "ZFO". Any other text (GFEX's "GF", "GFEX", "GFO";
    // "shfe", "SHF", "XSGE") is an exchange without a rule: its holdings and orders count in full, said at INFO
    // once per market with a margin to charge (a long of 18000 against a short of 11100 gives 18000 under "SF",
    // 29100 under "shfe"). On CZCE a holding whose own m_accountInfo has
    // platform 20026 counts in full.

    typedef std::vector<std::pair<std::string, std::string> > InstrumentPairList;
    typedef std::map<std::string, std::map<EEntrustBS, std::vector<boost::shared_ptr<CPositionDetail> > > >
        DceDetailLists;
    typedef std::map<std::string, std::map<EEntrustBS, std::vector<boost::shared_ptr<CPositionStatics> > > >
        DceStaticsLists;

    // Position margin and order frozen margin of a futures account from its position details (m_dMargin), orders
    // (COrderDetail, their m_dFrozenMargin: the store never fills it, so an order counts 0 until the broker or the
    // host sets it) and order requests (COrderInfo). Products of "singleMarginExcludedProducts" add nothing. The
    // exchanges' rules below apply only with platformId 20001: with any other id every holding and order counts in
    // full, both sides summed (an INFO line says so once per id). With 20001: on
    // SHFE, CFFEX and INE the side larger by positions plus opening orders (short on a tie) is charged as it
    // stands, its positions into margin and its orders into frozen, so an order that makes the other side the
    // larger one moves the charge from margin to frozen. A product is one m_strProductID text: records without
    // one pair only with each other (INFO once per instrument "... [SHFE.rb2701] has no m_strProductID ...").
    // On DCE earlier days' holdings are paired: first by the
    // instrument centre's pair lists (empty until CMemoryInstrumentCenter::setDCEPairLists fills them; while both
    // are, holdings of two contracts on opposite sides are said at INFO once per account), then long
    // against short of one instrument, which needs no list. Stores the position total without futures options as the
    // account detail's single-side margin (when the store has one) and the frozen margin computed for arbitrage
    // orders with none in the orders, both under the account's lock and without publishing: the last call wins,
    // whatever its platform id. The positions handed in are read, not changed.
    static void calcSingleMargin(const std::vector<boost::shared_ptr<IData> >& positions,
                                 const std::vector<boost::shared_ptr<IData> >& orders,
                                 const std::vector<boost::shared_ptr<IData> >& orderInfos, double& frozenMargin,
                                 double& margin, int platformId, boost::shared_ptr<CAccountData> account);
    // The same from position statistics, without combination legs.
    static void newCalcSingleMargin(const std::vector<boost::shared_ptr<IData> >& positions,
                                    const std::vector<boost::shared_ptr<IData> >& orders,
                                    const std::vector<boost::shared_ptr<IData> >& orderInfos, double& frozenMargin,
                                    double& margin, int platformId, boost::shared_ptr<CAccountData> account);
    // DCE cross pairing: for each pair (A, B) the long holdings of A against the short ones of B and the short
    // ones of A against the long ones of B. A matched part adds the larger margin of its two sides to `margin`
    // (never reset); the holdings are reduced in place. Empty pointers and holdings without volume are skipped.
    // `holdings` is keyed by the texts of the pair list (calcSingleMargin uses the bare instrument code, as
    // IInstrumentCenter::getDCEFirstPairList gives it), then by direction (ENTRUST_BUY, ENTRUST_SELL); a key no
    // pair names is not read. The records' m_dMargin and m_nVolume are rewritten: hand in copies (r->copy()),
    // never the store's records.
    static void calcDceCrossMargin(const InstrumentPairList& pairs, const DceDetailLists& holdings, double& margin);
    // DCE cross pairing as calcDceCrossMargin, over position statistics instead of position details.
    static void newCalcDceCrossMargin(const InstrumentPairList& pairs, const DceStaticsLists& holdings,
                                      double& margin);

    // ---- Futures exchange status and minimum price steps (DataHelperFutureExchanges.cpp) -------------------

    // Whether a domestic futures exchange of the account is trading ('2'); `market` gets the first such one's
    // ExchangeID. A status record may name the exchange ("SHFE") or its market code ("SF"); option markets and
    // other texts do not count.
    static bool isFutureTrading(boost::shared_ptr<CAccountData> account, std::string& market);
    static bool isFutureTrading(boost::shared_ptr<CAccountData> account);
    // The same for a closed exchange ('6').
    static bool isFutureClosed(boost::shared_ptr<CAccountData> account, std::string& market);
    static bool isFutureClosed(boost::shared_ptr<CAccountData> account);
    // False before trading ('0'), while not trading ('1', e.g. the midday break) and when closed ('6'); true for
    // every other code, also one that names no status.
    static bool canFutureOrder(const EExchangeStatus& status);
    // Reads the price-step groups (threshold|step|unused) after the first six fields of an instrument list's
    // text and hands the table to the data center, which keeps the first one. The only parser of these texts.
    static void ParseMinPriceDiff(const std::string& code, const std::string& text);

    // ---- Account frozen commission, per-declaration fee, gold margin and available fix ------------------------
    // ---- (calc/DataHelperAccountFees.cpp) --------------------------------------------------------------------
    // Elements that are empty or of another class are skipped; an unset (DBL_MAX) or non-finite amount of a
    // record counts 0.

    // Commission frozen by the live orders: the sum of each order's own m_dFrozenCommission, which is 0 (or unset,
    // counted 0) until the host writes it: the store fills it only for outer-market orders in setInitialized.
    // COrderDetailHelper::calcFrozenCommission computes an order's. Closing arbitrage orders outside SHFE are priced
    // leg by leg at the leg's upper limit price: the part that today's holdings (positions opened today, consumed order by order) can
    // take as a close today, the rest as a close of older holdings; a leg without such holdings adds nothing.
    static void calcFrozenCommission(boost::shared_ptr<CAccountData> account,
                                     const std::vector<boost::shared_ptr<IData> >& positions,
                                     const std::vector<boost::shared_ptr<IData> >& orders,
                                     const std::vector<boost::shared_ptr<IData> >& unused, double& commission);
    // A fee per declaration, not an IPO subscription fee: each order with an order id (m_strOrderSysID; live,
    // traded and cancelled alike) counts the setting "getSubFee" of its m_strProductID (ConfigCollector::getSubFee,
    // which the host fills; an empty or unconfigured product counts 0, no line) once, and a cancelled order
    // (entrust status '6') once more for its cancel. `fee` is overwritten; the store is not read.
    static void calcSubscribFee(boost::shared_ptr<CAccountData> account,
                                const std::vector<boost::shared_ptr<IData> >& orders, double& fee);
    // Position margin and frozen margin of opening orders with only the larger side of each configured gold
    // group charged; instruments of no group count in full.
    static void calcGoldSingleMargin(const std::vector<boost::shared_ptr<IData> >& positions,
                                     const std::vector<boost::shared_ptr<IData> >& orders, double& margin,
                                     double& frozenMargin, boost::shared_ptr<CAccountData> account);
    // Takes the profits off the available money as the calculation settings ask, and on futures accounts the
    // futures deduction; without settings nothing, not even the futures deduction. A futures account is one whose
    // detail is a CFtAccountDetail with m_accountInfo of broker type 1 or 5: a detail without m_accountInfo keeps
    // its deduction, no line. No fee, commission or frozen
    // amount is taken off, here or by another call (calcSubscribFee, calcFrozenCommission only answer totals).
    // Second profit type '2' takes the close profit off; profit type '2' takes a position gain off, '3' a position
    // loss (adding it back), '4' both, '1' nothing.
    static void fixAvailable(double& available, const CAccountDetail& detail,
                             const boost::shared_ptr<CCalcInfo>& settings);

    // ---- Reference data from the quote server (market/DataHelperCalendars.cpp) -----------------------------

    // The calendars of the named markets (empty names skipped), each into its entry of `byMarket` (created when
    // missing), asked in order through `request`. The first failure ends the call: the markets before it keep
    // their calendars, the later ones are not asked.
    static void getTradeDateListBymarketFromNet(std::map<std::string, std::vector<long long> >& byMarket,
                                                const boost::function<bson::BSONObj(bson::BSONObj)>& request,
                                                std::vector<std::string> markets);

    // ---- Option-combination strategies (DataHelperOptionComb.cpp) ------------------------------------------
    // Price types of the strategy codes: "CNSJC" 50 to "KKS" 55, the local conversions "ZBD" 56 and "ZXJ" 57;
    // -1 (as EPriceType) for anything else: the code compared whole and case-sensitively ("kks", " KKS" give -1).
    static EPriceType getOptionCombStrategyPriceType(const std::string& code);
    // The build and release instructions 165 to 170 and 173 to 178 of the six exchange strategies.
    static EPriceType getOptionCombStrategyPriceTypeByBrokerPriceType(EBrokerPriceType brokerPriceType);
    // Empty for a price type that is no strategy.
    static std::string getOptionCombStrategyCode(EPriceType priceType);
    // Loads the exchange's strategy list of a market through `request` (blocking) and hands it to the data
    // center, then gives `callback` (when set) the reply as received. The date only names the load in the logs:
    // it filters nothing, and the request is the same for every date (a strategy out of date is kept; a host
    // that needs validity by date filters the rows itself).
    // A failure stores nothing and does not call the callback; an error document is logged at ERROR, any other
    // failure (a row that is no document, a bad reply) only at INFO ("[getOptionStrategyByDateTime] exchange = ...,
    // get stock list unknown error, exception = ...").
    static void getOptionCombStrategyByDateTime(const boost::function<bson::BSONObj(bson::BSONObj)>& request,
                                                int64_t dateTimeMs, const std::string& market,
                                                boost::function<void(const bson::BSONObj&)> callback);
    // The two conversion strategies the Shenzhen option market ("SZO") needs locally; nothing for other markets.
    static void createOptionCombStrategy(const std::string& market);

    // ---- Index member lists (market/DataHelperSectors.cpp) --------------------------------------------------
    // The member codes of the indices 000300, 000905 and 000852 from the sector table, each list replaced as a
    // whole in that order. A failure ends the call silently; lists assigned before it keep their new content.
    static void getSectorParamListFromNet(const boost::function<bson::BSONObj(bson::BSONObj)>& request,
                                          std::vector<std::string>& codes000300, std::vector<std::string>& codes000905,
                                          std::vector<std::string>& codes000852);
    // The member codes of every row of `table` whose column "0" is `sectorCode`, in table order, markets dropped.
    // Throws when a row lacks a text column "0", or a matching row a text column "4".
    static std::vector<std::string> processAllSectorList(const bson::BSONObj& table, const std::string& sectorCode);

    // ---- Daily k-lines of whole markets (market/DataHelperKlines.cpp) --------------------------------------
    // A reply of the host's k-line transport: data document, error document (empty when good), a flag not read.
    typedef boost::function<void(const bson::BSONObj&, const bson::BSONObj&, const bool&)> KlineReplyCallback;
    // Sends the request and returns at once (its number is not read); calls the callback for every reply later,
    // on any thread.
    typedef boost::function<long long(bson::BSONObj, KlineReplyCallback)> KlineRequestFunction;
    // Starts loading the daily k-lines of the markets (`flag`: ask for the compressed form) and returns. The only
    // k-line request: period 86400000, whole markets ("XXXXXX"), no period, code or day to choose. A bar
    // (quoter::KLineData) has no time field: its time is the reply's row key text. One
    // request (table 3001) for all markets: no "market" field, "codeparam" {"SH": ["XXXXXX"], "SZ": [...]}.
    // `days` counts calendar days by the machine clock, not trade days, in dates of China time (UTC+8): startTime
    // is the China date of now - (`days` + 1) * 86400 s, endTime that of now - 86400 s, today not asked (5 at
    // 12:00 UTC on 2026-12-31: "20261225" to "20261230", four trade days; at 19:05 UTC on 2026-12-31, already
    // 2027-01-01 in China: "20261226" to "20261231"). Reply rows are filed by their key whatever their date, also
    // outside that span, without a line. The replies fill the k-line cache on the strand "kline_data", and the
    // final one ("stockFlag" true) hands it to the data center, which marks the k-lines loaded. An error reply
    // files nothing and logs "[doOnKlineDataReceived] message: <error JSON>" at ERROR; it does not end the load
    // (a later final reply marks it loaded without those rows). Does nothing while a load is under way; a failure
    // to issue the request (a transport that throws) puts the status back to what it was and logs the ERROR line
    // "getKlineDataFromNet :get KlineData unknown error.", which does not hold the exception's own message: log
    // the cause in the transport.
    static void getKlineDataFromNet(const std::set<std::string>& markets, const KlineRequestFunction& request,
                                    int days, bool flag);
    // The persisted daily volume and amount statistics of the markets, handed to the data center in one map
    // (the second argument is not read), on the caller's thread: the statistics are in the data center when it
    // returns. Any failure is logged and hands nothing over. Reads the hash
    // "PB_KLINE_STAT_<market>" of the persistence collection with the empty name (""); no library call writes
    // these statistics: the host computes and writes them (persist::CPersistService::asyncWriteHashDatas).
    static void getKlineDataFromPersist(const std::set<std::string>& markets, int);

    // ---- Status, market and instrument-kind tests (DataHelperStatus.cpp) -----------------------------------
    static bool isCommandCompleted(EOrderCommandStatus status);  // 1, 4, 5, 7, 202
    static bool isTaskCompleted(ETaskStatus status);             // 7, 8, 10, 11
    static bool isTaskRunning(int status);                       // 0 to 4
    // Whether an ETF component's replace flag is a cash form (cash replacement, "crash" being the name's own
    // spelling): '2' to '8'.
    static bool isCrashStock(EReplaceFlag flag);
    static bool isSystemStopLoss(EKpStopLossType type);          // 3 to 6
    // The stages before and after a stage, always of the first set; -1 for none or a status outside 0 to 13.
    static EtfHedgeStatus getEtfHedgeNextStatus(const EtfHedgeStatus& status);
    // The stage before a stage (0 to 13; 8 to 13 lead back into the first set); -1 for none or another status.
    static EtfHedgeStatus getEtfHedgePreStatus(const EtfHedgeStatus& status);
    // By the first character of a broker exchange type: "1" or "D" "SH", "2", "8" or "H" "SZ", any other
    // empty (Beijing's "4" too, where CStkDataHelper::getMarketByExchangeType answers "BJ").
    static std::string getMarketByExchangeType(const std::string& exchangeType);
    // -1 "NULL" (the text, as a record's unset m_nTenderMarket gives it: test for it), 0 "WSS", 1 "SH", 2 "SZ",
    // 3 "BANK", 4 "SH", 5 "BC", 6 "SZ", 7 "INS"; empty for a value outside -1 to 7.
    static std::string getMarketByTenderMarketType(ETenderMarket type);
    // PBFULL_MARKET_NONE unless the kind is 12.
    static EKpRcAssetsPbfullMarket getPbfullMarket(int kind, const std::string& market);
    // A gold spot contract: the code holds no "(T+" (deferred contracts do). A test of the code's form only:
    // true for any code without "(T+", "Au99.99" too.
    static bool isGoldCash(const std::string& code);
    // A gold delivery and neutral-position code: exactly "Au99.99" or "Au99.95", a fixed list of two spot codes
    // (isGoldCash is true for both); it does not say the code is deferred. No call of the library asks either.
    static bool isGoldDelandMid(const std::string& code);
    // Whether the instrument can be traded under the trader type; false for an empty instrument. Reads the
    // setting "useNewShangHaiLoanRules" for stock trader types.
    static bool isTradeTypeStock(const boost::shared_ptr<CInstrumentDetail>& instrument,
                                 const EKpTraderType& traderType);

    // ---- Credit translation (DataHelperCredit.cpp) ---------------------------------------------------------
    // Nothing happens when either record is empty.

    // The broker's credit figures into an account detail; a credit account detail also takes the credit
    // amounts. The source's m_accountInfo replaces the target's (an empty one too: set the account on the
    // CCreditDetail, or the detail is filed under an empty account key and the store keeps its old detail). Amounts are copied as sent, an unsent one as DBL_MAX, except the instrument value, fund and
    // position profit, which become 0 then; the entrust asset takes the assure asset; the trading day is the
    // data center's stock trade day. Of the credit amounts the net asset alone is computed (total asset less
    // total debt, DBL_MAX when either is unset) and the two incomes are set to 0; the maintenance ratio is
    // copied, never computed. No call books a deal into the debts: after a financing buy (operation 20) or a
    // sell-to-repay deal (operation 24) m_dFinDebt and m_dTotalDebt stay as pushed, and no contract is made or
    // repaid, until the broker's new figures are translated and pushed.
    static void creditTranslate(const boost::shared_ptr<CAccountDetail>& target,
                                const boost::shared_ptr<CCreditDetail>& source);
    // The reverse copy, unset amounts as they are; the total asset comes back as net asset plus total debt.
    static void creditDetailTranslate(const boost::shared_ptr<CCreditDetail>& target,
                                      const boost::shared_ptr<CAccountDetail>& source);

    // ---- Login texts, addresses and order local info (DataHelperLogin.cpp) ---------------------------------

    // The text of a login result code (5-9, 12, 13, 16, 18 are known); "未知错误" for any other, 0 to 4 too: 0,
    // a success, reads "未知错误" (loginStatusToString(0) is "登录成功"). There is no login-reply record.
    static std::string getLoginMsg(int code);
    // An IPv6 address (as inet_pton reads it) that is neither "::"-prefixed nor begins with one of the local
    // prefixes. The prefixes are plain texts compared from the start, case kept, and have no default: e.g.
    // {"fe80", "fc", "fd"} for lower-case addresses; an empty prefix matches every text, an empty list none.
    static bool isGlobalIpV6(const std::string& ip, const std::vector<std::string>& localPrefixes);
    // The address the client is seen under from outside: a global IPv6 first address, else an IPv6 second
    // address, else the first when set, else the second; always one of the two texts as given. The host parts
    // (port and brackets taken off) are tested; localPrefixes as for isGlobalIpV6.
    static std::string getRealExtranet(const std::string& first, const std::string& second,
                                       const std::vector<std::string>& localPrefixes);
    // The terminal information text of an order: eleven fields joined by "|", in this order: netAddress,
    // macAddress, infoText6, infoText7, infoText8, infoText5, infoText9, infoText4, infoText1, infoText11, lanIp
    // (infoText2, infoText3, infoText10 and the other members are not written). No call reads the text back:
    // split it at "|".
    static std::string genLocalInfo(const COrderUserParam& param);
    // Fills an empty network address field and replaces a differing MAC address field.
    static void fixLocalInfo(std::string& localInfo, const std::string& address, const std::string& mac);
    // Sets the LAN address field unless the network address field holds an IPv4 address.
    static void fixLanIp(std::string& localInfo, const std::string& lanIp);

    // ---- Derived commands (command/DataHelperFakeCommands.cpp, command/DataHelperFakeBusinessCommands.cpp) ----
    // A derived command is a copy of a command whose legs are the per-code orders the command stands for. The
    // creators leave the given command unchanged (except createFakeCmdForStockOption, which rewrites its legs);
    // the result is a new command or the given one.

    // The derivation the command's kind asks for (first match: by amount, futures hedge, ETF hedge, inter-bank,
    // bond transfer of custody, OTC, rate transfer, bond tender, offline IPO, stock option, basket hedge), else
    // the given command. An empty command is returned as it is.
    static boost::shared_ptr<COrderCommand> createFakeCmd(const boost::shared_ptr<COrderCommand>& command);
    // Each leg's money in yuan (m_nVolume, not m_dAmount) becomes money / limit-down price
    // (CInstrumentDetail::DownStopPrice, else the quote's m_dLowerLimitPrice), truncated toward zero, not rounded
    // to board lots; a leg without such a price keeps its money as volume. For a command by amount
    // (COrderCommandHelper::isMoneyOrderCommand: the first leg's "trade_target" reads 4); there is no "by
    // weight" form: the host turns weights into money. Legs keep their own m_dPrice, so they can spend more than
    // the money: 500000 yuan at limit-down 9 gives 55555, which at a limit price of 10 spends 555550. The
    // command's own total (COrderCommand::m_dAmount) is not read or split: legs left at 0 stay 0, no line.
    static boost::shared_ptr<COrderCommand> createFakeCmdForMoney(const boost::shared_ptr<COrderCommand>& command);
    // The legs of the command's futures-hedge pair: the first set, and the second too when the pair is reversed.
    // Each leg: its operation, price type and volume, order type 1, price 0, the hedge's key integer, account and
    // instrument; not the hedge's m_nHedgeFlag (legs keep '1'), and no direction (it follows from the operation).
    // The leg's account is read from the account key's text (keyToAccountInfo): no store is looked up, so the key
    // of an account without a registered store gives that account all the same, and a key of fewer than five
    // parts a blank account (broker type 0, empty ids), no line.
    static boost::shared_ptr<COrderCommand> createFakeCmdForFtHedge(const boost::shared_ptr<COrderCommand>& command);
    // The leg list of "etfHedgeParam" that the hedge status stands for (0, 1 third; 2, 3 first; 4, 5 second;
    // none otherwise), read as getEtfHedgeParamStruct reads it: the list the hedge kind names (4 third, 5 second)
    // is the command's own m_vecOrderParams, not the param's. The given command without that record.
    static boost::shared_ptr<COrderCommand> createFakeCmdForEtfHedge(const boost::shared_ptr<COrderCommand>& command);
    // The basket's legs followed by its futures hedge legs; the given command when the basket hedges nothing
    // (the parameter's m_bEnabled off, m_nHedgeType -1 or its own m_accountInfo, the futures account, null; the
    // command's m_accountInfo is not read).
    // The CBasketHedgeParam is the whole m_hedgeParams document (param.toBson()); the basket value is the sum of
    // volume x price over the legs with an account (their price for price type 11, else the last price).
    static boost::shared_ptr<COrderCommand> createFakeCmdForHedge(const boost::shared_ptr<COrderCommand>& command);
    // Appends legs 1 and 2 of the set, and leg 3 with the third-leg flag.
    static void parseFtHedgeParam(const CFutureHedgeParam& param, std::vector<CCodeOrderParam>& legs);
    // The futures leg of a basket worth `basketValue`, its volume by the parameter's hedge type, truncated toward
    // zero: by amount, a basket worth less than one contract gives a leg of volume 0 (and only an INFO line).
    static CCodeOrderParam packHedgeCodeParam(const boost::shared_ptr<COrderCommand>& command,
                                              const CBasketHedgeParam& param, double basketValue);
    static void packHedgeCodeParam(const boost::shared_ptr<COrderCommand>& command, const CBasketHedgeParam& param,
                                   double basketValue, CCodeOrderParam& leg);
    // An explicit futures leg of the basket: the instrument (market, code) with the given volume.
    static CCodeOrderParam packHedgeCodeParam(const boost::shared_ptr<COrderCommand>& command,
                                              const CBasketHedgeParam& param, const std::string& exchange,
                                              const std::string& code, int64_t volume);

    // The business legs of inter-bank, OTC, transfer-of-custody, rate-transfer, bond-tender, offline-IPO and
    // stock-option commands. Inter-bank (m_ibankParam): every leg has the business's operation; for 1017 to 1020
    // the main leg's price is m_dSecondPrice (m_dPrice unread), component legs m_dAmount / m_nCount at volume
    // m_nCount, not scaled by 10000 in 1054 to 1057 (table: docs/guide/commands.md). Those of OTC, transfers,
    // rate transfer, bond tender and offline IPO give an empty result for an empty command.
    static boost::shared_ptr<COrderCommand> createFakeCmdForIBankHedge(const boost::shared_ptr<COrderCommand>& command);
    // A copy of an OTC command with its fund, spot-goods or deposit legs appended, or of a transfer of custody
    // (1082) with its out and in legs. Other commands come back as a plain copy, an empty one as empty.
    // A fund leg (m_otcParam business 200 to 204, spot goods 1159, 1160) carries the OTC record's account, its
    // business as operation, market, code and settle texts, no instrument name and no m_nVolume: its size is
    // m_dQuantity. 200 and 201 (key 1): price m_dNetValue, quantity m_dOccurBalance / m_dNetValue (a monetary fund,
    // base stock type 5504: price 1, quantity the balance); while m_dNetValue is unset (DBL_MAX, the record
    // default) or 0 the quantity stays 0 and the amount is on no leg, no line. 202, 1159, 1160 (key -1): quantity
    // m_dNum at m_dNetValue. 203 (key -1) the same, after a leg of the target fund (key 1) at m_dTargetNetValue,
    // quantity m_dNetValue x m_dNum / m_dTargetNetValue. 204: one leg without key, price or quantity. A deposit
    // (205 to 210): one leg (key 49), m_nVolume the balance cut to an integer.
    static boost::shared_ptr<COrderCommand> createFakeOTCHedge(const boost::shared_ptr<COrderCommand>& command);
    // A copy of a bond transfer of custody (business 1081) with its out and in legs at amount / count (0 without
    // a count). A command without that record comes back as a plain copy, an empty one as empty.
    static boost::shared_ptr<COrderCommand> createFakeCmdForBondToc(const boost::shared_ptr<COrderCommand>& command);
    // A copy of a rate-transfer command (trader type 0x4000000) with one leg of its "rtfparam" account and
    // operation. The copy without a leg for another trader type; empty for an empty command or one without the
    // record.
    static boost::shared_ptr<COrderCommand> createFakeCmdForRateTransfer(
        const boost::shared_ptr<COrderCommand>& command);
    // A copy of a bond-tender command (trader type 0x8000000) with one leg of operation 1097 on the bond's market.
    // The copy without a leg for another trader type; empty for an empty command or one without the record.
    static boost::shared_ptr<COrderCommand> createFakeCmdForBondTender(const boost::shared_ptr<COrderCommand>& command);
    // A copy of an offline-IPO command with one leg of the subscription at its first (1114, 1116) or second (1115,
    // 1117) price and volume. The copy without a leg for another trader type; empty without the command or record.
    static boost::shared_ptr<COrderCommand> createFakeCmdForOffIpo(const boost::shared_ptr<COrderCommand>& command);
    // Rewrites the combination legs of the given command in place; a new command only when the combinations
    // add legs.
    static boost::shared_ptr<COrderCommand> createFakeCmdForStockOption(
        const boost::shared_ptr<COrderCommand>& command);
    // Trader type 0x4000000 with a readable "rtfparam" record.
    static bool isRateTransferCmd(const boost::shared_ptr<COrderCommand>& command);

private:
    // ---- Daily k-lines (market/DataHelperKlines.cpp) -------------------------------------------------------
    // The reply callback: good replies go to the k-line strand in the order they arrive, error replies are
    // logged and dropped.
    static void onKlineDataReceived(bson::BSONObj data, bson::BSONObj error);
    // One reply into the k-line cache, on the strand; the final one hands the cache to the data center.
    static void doOnKlineDataReceived(bson::BSONObj data);
};

// Standard-bond position code of a market on a platform ("888880", "131990", ...); reads no code; empty for
// markets other than "SH" and "SZ".
std::string getStandBandCode(const std::string& market, int platformId);
// The standard-bond code of a government-loan repo code, any other code unchanged.
std::string getGovernmentLoanRepurchasePositionCode(const std::string& market, const std::string& code,
                                                    int platformId);
// The standard-bond name of a government-loan repo code ("新标准券" on "SH"); empty for any other code, the
// standard bond's own code ("SH", "888880") as well.
std::string getGovernmentLoanRepurchasePositionName(const std::string& market, const std::string& code,
                                                    int platformId);

// Price-type tests of orders (DataHelperOperationCodes.cpp).
bool isMarketPrice(EPriceType priceType);
// The market prices except the limit-price type 12.
bool isRealMarketPrice(EPriceType priceType);
// A broker price type of a market order: 84 to 89, 130 to 137 and 140 to 142 (no market is read; which of them
// a market takes is isSupportMarketPrice's question).
bool isMarketPrice(EBrokerPriceType brokerPriceType);
// A fixed price type of the STAR Market: 11, 26, 42 to 45, 47 or 49.
bool isKCBFixPriceType(EPriceType priceType);
// A fixed price type: 11 (specified), 26 (limit fill-or-kill) or 49 (after-hours fixed).
bool isFixPriceType(EPriceType priceType);

// Margin-trading contracts (DataHelperCredit.cpp).
// A contract with status '3' or '4'; false for an empty pointer.
bool isClosedCompact(boost::shared_ptr<CStkCompacts> compact);
// Writes the bail the contract's remaining volume ties up: (remaining x price + commission) x bail ratio plus
// an extra part by type and status; the commission is the stock commission of the remaining volume at the
// business price under the contract's offset flag (0 for a sell). Nothing happens when either pointer is
// empty, or for a contract neither of financing nor of lending whose status is not '5'.
void calcCompactBail(boost::shared_ptr<CAccountData> account, boost::shared_ptr<CStkCompacts> compact);

// Broker login states (DataHelperLogin.cpp).
// Logged in, or logged in with the market closed.
bool isLoginStatusReady(EBROKER_LOGIN_STATUS status);
// The display text of a state (-1 "尚未登录" ... 6 "休市中"); empty for 5, 7 and any state without one.
std::string loginStatusToString(int status);

}  // namespace qnservice
