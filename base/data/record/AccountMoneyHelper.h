#pragma once
// Account money: the profit that counts under an account's settings, income and net asset value of an account
// detail, whether a fresh account detail can be trusted, the HKD/CNY rate of an account and conversions with
// it, alphabetic currency codes and the price tick of an order operation.
//
// Free functions; none keeps state, takes a lock of its own or throws. Missing records give neutral values
// (0, 1.0, the unchanged amount, "CNY", the generic tick).

#include <cfloat>
#include <string>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"

namespace qnservice {

class CAccountDetail;
class CCalcInfo;
class CInstrumentDetail;

// Which quoted rate of an account's exchange-rate record is meant.
enum EMoneyRate : int {
    MONEY_RATE_BUY = 0,
    MONEY_RATE_SELL = 1,
    MONEY_RATE_MIDDLE = 2,
};

// Direction of a money conversion, a character code: '0' multiplies by the rate, '1' and '2' divide by it. Use
// the names: EMoneyType(0) or EMoneyType(1) is no direction, and the amount comes back unchanged, no line.
enum EMoneyType : int {
    MONEY_TYPE_BY_RATE = '0',
    MONEY_TYPE_PER_RATE = '1',
    MONEY_TYPE_PER_RATE_2 = '2',
};

// How a bond is traded, an int without named values: 0 none, 2 click, 3 inquiry, 4 bidding, 5 negotiated (see
// getBondTradeType of tradercenter/BaseLibrary.h). Cast the number: EBondTradeType(2).
enum EBondTradeType : int {
};

// The question of a tick lookup. getValueTickByOpt writes bondTradeType back when the operation decides it.
struct TickParameter {
    std::string market;
    std::string code;
    EOperationType opType = EOperationType(-1);
    EBondTradeType bondTradeType = EBondTradeType(0);
    bool isFicc = false;
    double price = DBL_MAX;  // DBL_MAX when the order has none
    boost::shared_ptr<CInstrumentDetail> instrument;  // may be empty: then looked up
    EBrokerPriceType brokerPriceType = EBrokerPriceType(0);
};

// The profit as the account's profit mode (CCalcInfo::m_nProfitType) counts it: '1' the profit itself, '2' losses
// only, '3' gains only, '4' nothing (0); any other mode, or no settings, the profit itself. The second profit
// type is not read.
double getProfit(double profit, boost::shared_ptr<CCalcInfo> calcInfo);

// Income of the day: stock-like accounts (2, 3, 7, 8, 10, 11, 15002, 15003, 15005, 15006) m_dInitCloseMoney,
// letter "[A]"; futures-like (1, 4, 5, 6, 1001, 1002) m_dDaysProfit, letter "[B]"; 0 otherwise. The formula,
// when given, gets the letter and the value with two decimals ("[A]1050000.00"); it is left as it is when no
// type applies. The letter marks the branch taken, not the field: see getAccountNavValue.
double getAccountIncome(boost::shared_ptr<CAccountDetail> detail, std::string* formula);

// Net asset value: one field chosen by broker type, with a formula text of a letter and the value (two
// decimals). 14 to 16 m_dBalance "[B]"; the stock-like types (2, 3, 7, 8, 10, 11, 15002, 15003, 15005, 15006)
// m_dEntrustAsset "[E]" on a sub-account where it is set, else m_dAssureAsset "[A]"; 12 m_dAssureAsset "[U]";
// 4, 6, 1001, 1002 m_dBalance "[B]"; 1 and 5 "[B]": on a sub-account m_dAssetBalance (m_dBalance while that is
// 0 or unset), but on a main account (empty m_strSubAccount) m_dBuyWaitMoney, which defaults to 0: a futures
// main account whose detail sets only balance, available and margin answers 0. Any other type answers 0,
// formula untouched. The same letter stands for different fields, so read the field from the broker type.
// m_dBalance and m_dAssureAsset default to DBL_MAX (unset) until the broker reports them: a detail where the
// field read is unset answers 1.797e308 (DBL_MAX) and a 315-character formula ("[A]", 309 digits, ".00"), with
// no line. Test the result against DBL_MAX before use. getAccountIncome reads fields that default to 0.
double getAccountNavValue(boost::shared_ptr<CAccountDetail> detail, std::string* formula);

// Whether a freshly delivered account detail is consistent enough to be shown; typeCode is the account type code
// of its account (CAccountInfo::m_nAccountType). B m_dBalance, A m_dAssureAsset, E m_dEntrustAsset, S
// m_dAssetBalance, unset DBL_MAX; X "matches E": within 3 % of E, any X while E is unset, 0 while E is 0. The
// first rule that applies decides: no detail or m_accountInfo false; typeCode other than 0 with E or A 0 false
// (not on broker types 15002, 15006); 14 to 16 B set and matching E; 1, 5 with B set: a main account true, a
// sub-account S (B while S is 0 or unset) matching E; 4, 6, 1001, 1002 with B set: B matching E; 15002, 15006 A
// set; 2, 3, 7, 8, 10, 11, 15001 with A set and not below -1e-5: A matching E; 2, 3, 10 on a sub-account E set and
// not below -1e-5; 12 with B set or A usable, and 15003, 15005: typeCode 0 or 6; anything else false. Answers
// false for a stock main account (2, type code 0) with only B and available set until A is set, and for a
// futures detail with B unset.
bool isAccountDetailTrustable(boost::shared_ptr<CAccountDetail> detail, int typeCode);

// HKD to CNY rate of the account, whatever the market or currency (1.0 without that record or for an unknown
// kind). Buy and sell are (1 + adjustment) x m_dBuyRate / m_dSellRate; MONEY_RATE_MIDDLE is their mean (the
// record's m_dExchangeRate is not read), and DBL_MAX, unset, when either side is unset. For market "SGT" the rate
// of the linked account is taken when the primitive knows one: IPrimitive::getLinkedAccountKey(accountKey), the
// Shanghai connect account of a Shenzhen connect one (CMemoryPrimitive::setLinkedAccountKey); without a link, the
// account's own. The rate is read from
// the installed exchange-rate centre, pair ("HKD", "CNY") of the account found by its store under accountKey
// (IDataCenter::getExchangeRateInfo(accountKey) when no centre is installed). After a failed or missing rate load
// it answers 1.0, INFO once per account key and market "getExchangeRate : no HKD to CNY rate for account ...".
// To tell "no
// rate" from a real 1.0, ask that source itself: IExchangeRateCenter::getExchangeRateInfo(account, "HKD", "CNY")
// (or IDataCenter::getExchangeRateInfo(accountKey)) answers empty when no rate is filed. A deal's rate is read
// from the data center instead (CDealDetailHelper::getDealRate): file an account's rate in both sources so an
// order frozen at this rate matches its deals. Asked for a market of US dollars ("NYSE", "NASDAQ", "US") it
// still answers the HKD rate, said at INFO once per market ("getExchangeRate : market "<m>" trades in USD, ...");
// without an HKD rate it answers 1.0 with the no-rate line instead.
double getExchangeRate(const std::string& accountKey, EMoneyRate rate, std::string market);

// The amount converted with getExchangeRate, so at the HKD to CNY rate only: another currency (USD) is never
// converted; read its rate from the exchange-rate centre and convert it yourself. '0' times the rate, '1' and
// '2' divided by it (a zero rate leaves the amount); other types, an unset rate and an unset result give the
// amount. The flag does not change it.
// Without a filed rate (a failed rate load included) the rate is 1.0, so the amount comes back unchanged, with
// getExchangeRate's INFO line (once per account and market): check for the rate as getExchangeRate says.
double getMoneyByExchangeRate(double amount, const std::string& accountKey, EMoneyRate rate, EMoneyType moneyType,
                              bool flag, std::string market);

// Alphabetic code of an ISO 4217 numeric code of its table of 13 currencies ("344" gives "HKD", "840" "USD");
// "CNY" for a text outside the table.
std::string getCcyName(const std::string& numericCode);

// The price tick of an order's operation on its instrument: the first row that applies, top to bottom. Step an
// order's price by this; DataHelper::getPriceTick answers the instrument's listed tick.
//
//   the order                                        its tick
//   any, with an agreement-repurchase broker price   1e-5
//   type
//   a bond: DataHelper::isNewRulesBond, or a         1. the operation's bond trade kind, when it has one, is written
//   government or local government bond (stock          into bondTradeType;
//   types 20006 and 20007 of utils/StockTypeCenter   2. with a kind: the tick of the data center's CBondTradeInfo for
//   .h; SH 009 010 019 020 130, SZ 100 to 107 and       it, as it is;
//   109)                                             3. else for a kind 2 to 5, a FICC bond operation or a FICC
//                                                       broker price type: 0.001 on Shanghai, 0.0001 elsewhere;
//                                                    4. else the instrument's PriceTick as it is, 0 or DBL_MAX
//                                                       included (param.instrument, else the data center's);
//                                                    5. without an instrument, the code's precision
//   an agreement repurchase (and 1052, 1053)         0.001
//   a block trade (57 to 64, 1037, 1038, 1103,       the instrument's PriceTick unless DBL_MAX, else by kind of
//   1104: DataHelper::isBlockTradeOperation; 59      code: a Shanghai loan 0.001, a stock 0.01, an ETF, fund or
//   too, also when the host means an exercise)       Shenzhen loan 0.001; else the generic tick
//   a FICC operation on a FICC bond                  0.001 on Shanghai, 0.0001 elsewhere
//   anything else outside HGT, SGT and HK            an open fund 0.001; else the generic tick
//   anything else on HGT, SGT and HK                 the spread table at param.price when it is set; else the
//                                                    generic tick
//
// The generic tick: the instrument's PriceTick, replaced by the market's precision when 0 or DBL_MAX, and the
// code's precision without an instrument (so on "WP" and the other foreign markets the PriceTick, never the step
// of IDataCenter::getOutterPriceDiff).
double getValueTickByOpt(TickParameter& param);
// Decimals of that tick.
int getValuePrecisionByOpt(TickParameter& param);

}  // namespace qnservice
