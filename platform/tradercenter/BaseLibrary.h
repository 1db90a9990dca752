#pragma once
// Free predicates of the base library over instrument codes and instruments (namespace qnservice).
//
// The rules are the stand-in's own, built on the market predicates of utils (MarketPredicates.h):
//
//   isFutureOptionCode(code)        isFutureOptionInstrument(code): m2405-C-3000, SR405C5000, IO2406-P-3500
//   isFutureOptionCode(instrument)  ExchangeID is a futures-option market (IFO SFO DFO ZFO GFO), or a futures
//                                   market with an option code as InstrumentID
//   isGgtVirtualCode(code)          a connect code that is not the five digits of a listed Hong Kong security
//   isConvertableBond               SH 110 113 118, SZ 123 127 128 ("SH" here and below: isShanghaiMarket, so
//                                   "SHFI" too; market texts compared exactly, case included)
//   isConvertableStockResale        SH resale codes 182; with the new Shanghai loan rules also 100
//                                   (utils isShanghaiConvertibaleBondResale: 182 or 100 always)
//   isZhongjinProduct               a CFFEX market (IF CFFEX IFO) or a CFFEX product id
//                                   (IF IH IC IM T TF TS TL IO HO MO)
//   isNewRulesBond                  a Shanghai or Shenzhen bond (isLoan: convertibles included, repos, pledges
//                                   and standard bonds excluded); the operation and trade type do not change it,
//                                   nor does the "useNewBondRules" switch: DataHelper::isNewRulesBond adds it
//   getBondTradeType(operation)     EBondTradeType of the bond trading operations, 0 for every other operation:
//                                   1126-1133 click (2), 1134-1141 inquiry (3), 1142-1149 bidding (4),
//                                   1150-1153 and 1163-1172 negotiated (5)
//   isSpecifiedValue(text, i, c)    the character at index i (from 0) of the text is c
//
// Stock types of isTypedStock (four-argument form; the text argument is not read):
//
//   1062  Shanghai new-share subscription (730 732 780 787 789)      1068  allotment of shares
//   1117  Shenzhen new-share subscription (not distinguishable by code here: never matched)
//   1173  technology-board subscription (787 789)                    1605  REIT subscription
//   1606  Shanghai convertible-bond subscription (733 754 783)        1607  Shenzhen convertible-bond
//                                                                           subscription (370 072)
//   1172  Shanghai technology board (688 689)                        1608  Shenzhen growth board (300 301)
//   1136  convertible bond                                            1124  directional convertible bond
//   5504  monetary fund
//
// Packed security code of genSecu (64-bit):
//
//   bits 58-61 category  5 Shanghai technology board (688 689 and their subscriptions 787 789), 1 Shenzhen
//                        growth board, 2 other Shanghai, 3 other Shenzhen, 4 Beijing and NEEQ, 0 anything else
//   bits 52-57 class     6 repo or pledge, 4 bond, 5 fund, 11 Beijing stock, 2 other stock (the
//                        technology-board subscriptions and Shanghai new-share subscriptions included),
//                        0 anything else
//   bits 44-51 kind      bonds: 8 convertible, 16 assets-supported, 1 every other bond; 0 otherwise
//   bit 11               delisting period: the instrument name holds "退" (the instrument form only)
//   bits 0-29            the low part: only the flags above; bits 16 and 24 are never set here, and the
//                        code's number is not packed (it would set the flags), so two codes of one kind
//                        pack alike

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

namespace qnservice {

class CInstrumentDetail;

enum EBaseStockType : int {
    BASE_STOCK_SH_SUBSCRIPTION = 1062,
    BASE_STOCK_ALLOTMENT = 1068,
    BASE_STOCK_SZ_SUBSCRIPTION = 1117,
    BASE_STOCK_DIRECTIONAL_CONVERTIBLE = 1124,
    BASE_STOCK_CONVERTIBLE = 1136,
    BASE_STOCK_SH_TECH_BOARD = 1172,
    BASE_STOCK_TECH_BOARD_SUBSCRIPTION = 1173,
    BASE_STOCK_REIT_SUBSCRIPTION = 1605,
    BASE_STOCK_SH_CONVERTIBLE_SUBSCRIPTION = 1606,
    BASE_STOCK_SZ_CONVERTIBLE_SUBSCRIPTION = 1607,
    BASE_STOCK_SZ_GROWTH_BOARD = 1608,
    BASE_STOCK_MONETARY_FUND = 5504,
};

// Fields of the packed security code.
constexpr int SECU_CATEGORY_SHIFT = 58;
constexpr uint64_t SECU_CATEGORY_MASK = 0xF;
constexpr int SECU_CLASS_SHIFT = 52;
constexpr uint64_t SECU_CLASS_MASK = 0x3F;
constexpr int SECU_KIND_SHIFT = 44;
constexpr uint64_t SECU_KIND_MASK = 0xFF;
constexpr uint64_t SECU_DELISTING_BIT = uint64_t(1) << 11;
constexpr uint64_t SECU_LOW_MASK = 0x3FFFFFFF;

// Whether the code, or the instrument, is a futures option (the rules above); false for an empty instrument.
// The instrument form also takes an option code as ContractCode on a futures market.
bool isFutureOptionCode(const std::string& code);
bool isFutureOptionCode(const boost::shared_ptr<CInstrumentDetail>& instrument);
// Whether a Hong Kong connect code is virtual: not empty and not five digits.
bool isGgtVirtualCode(const std::string& code);
// Whether the code is a Shanghai or Shenzhen convertible bond (the prefixes above).
bool isConvertableBond(const std::string& market, const std::string& code);
// Whether the code is a Shanghai convertible resale code: six digits 182..., with the new loan rules also 100....
bool isConvertableStockResale(const std::string& market, const std::string& code, bool useNewShangHaiLoanRules);
// Whether the market is a CFFEX one or the product id a CFFEX product (the lists above).
bool isZhongjinProduct(const std::string& market, const std::string& productId);

// `operation` is an EOperationType, `bondTradeType` an EBondTradeType.
bool isNewRulesBond(const std::string& market, const std::string& code, int operation, int bondTradeType);
bool isNewRulesBond(const boost::shared_ptr<CInstrumentDetail>& instrument, int operation, int bondTradeType);
// EBondTradeType of an operation; 0 for none.
int getBondTradeType(int operation);

uint64_t genSecu(const std::string& market, const std::string& code);
// From the instrument's ExchangeID, InstrumentID and InstrumentName; 0 for an empty instrument.
uint64_t genSecu(const boost::shared_ptr<CInstrumentDetail>& instrument);

// Whether the code is of the EBaseStockType given (the table above); false for any other type and for 1117.
bool isTypedStock(int stockType, const std::string& market, const std::string& code, const std::string& text);
// Whether the character at index (from 0) of the text is value; false for an index outside the text.
bool isSpecifiedValue(const std::string& text, int index, char value);

}  // namespace qnservice
