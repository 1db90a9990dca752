// Cookbook recipes of order commands: condition texts evaluated over quotes and exchange statuses, order settings
// in their transport text and on legs, the operation-setting word, conditional-hedge groups, validity by trade
// day, sub-commands and extension fields. Cut into docs/guide/cookbook.md by scripts/cookbook.py; exits non-zero
// when a figure is wrong.
#include <account/DataCenter.h>
#include <calc/COrderParamHelper.h>
#include <command/CExpressionEvaluateParam.h>
#include <command/CExpressionHelper.h>
#include <command/CExpressionHelperEx.h>
#include <command/COrderSettingHelper.h>
#include <command/CSubCommandHelper.h>
#include <command/CondHedgeGroups.h>
#include <command/CondHedgeHelper.h>
#include <command/OtherParamFields.h>
#include <persist/PersistService.h>
#include <record/AccountKeys.h>
#include <record/DataValidHelper.h>
#include <record/OperationSettingHelper.h>
#include <records/AccountInfo.h>
#include <records/CommandRecords.h>
#include <records/InvestAdviceRecords.h>
#include <records/MarketRecords.h>
#include <records/OrderSettingRecords.h>
#include <records/SubCommandRecords.h>
#include <tradercenter/IExpressionEvaluateAdaptor.h>
#include <tradercenter/TraderCenter.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

namespace {

using namespace qnservice;

// recipe: Set up a host for the order-command recipes
// A UTF-8 character type for the Chinese texts and a WARN console appender; `check` reports a wrong figure. Only
// the validity recipe needs a data center (it installs one); conditions read the market only through an adaptor,
// here one answering quotes and exchange statuses from two maps (no adaptor is installed by default).
// needs: nothing but the package and a UTF-8 `LC_CTYPE` (the environment's, else "C.UTF-8") for the Chinese log
// text; `CMapAdaptor` answers only the quotes and statuses a recipe files in its two maps.
// without it: in the "C" locale log4cxx writes each Chinese character of a line as '?'; without an appender
// log4cxx itself warns "No appender could be found" once and drops every line of the library.
// see: HostGuide.md#readable-log-text-the-locale HostGuide.md#conditions-on-prices-need-an-expression-adaptor
void configureLogging()
{
    const char* const chosen = std::setlocale(LC_CTYPE, "");
    if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{HH:mm:ss.SSS} %-5p %c - %m%n"))));
    root->setLevel(log4cxx::Level::getWarn());  // checked runs stay quiet; develop at INFO (precondition lines)
}

bool check(bool ok, const char* what)
{
    return ok || (std::cerr << "cookbook_commands: wrong: " << what << "\n", false);
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

class CMapAdaptor : public IExpressionEvaluateAdaptor {
public:
    std::map<std::string, boost::shared_ptr<CPriceData>> quotes;  // "SF.cu2405" to its quote
    std::map<std::string, int> statuses;                          // "SF.cu2405" to '2', '6', ...
    double orderable = 0.0;                                       // what getOrderableVolume answers
    std::string orderableParam;                                   // the token's m_strParam it was last asked

    boost::shared_ptr<IData> getInstrumentData(const std::string&, const std::string&) override { return {}; }
    boost::shared_ptr<CPriceData> getPriceData(const std::string& market, const std::string& code, int) override
    {
        const auto it = quotes.find(market + "." + code);
        return it == quotes.end() ? boost::shared_ptr<CPriceData>() : it->second;
    }
    bool checkPriceData(const boost::shared_ptr<CPriceData>& price, int64_t, std::string*) override
    {
        return static_cast<bool>(price);
    }
    void queryExchangeStatus(const std::string& market, const std::string& code, int* status) override
    {
        const auto it = statuses.find(market + "." + code);
        if (it != statuses.end()) *status = it->second;  // else the evaluator's preset -1 stays
    }
    bool isExchangeStatusOf(const std::string&, const std::string&, const std::string&) override { return false; }
    double getOrderableVolume(const std::string&, const std::string&, const std::string& param, int, int,
                              std::string*) override
    {
        orderableParam = param;
        return orderable;
    }
};

boost::shared_ptr<CPriceData> quote(const char* market, const char* code, double last, double ask1, double bid1)
{
    const boost::shared_ptr<CPriceData> price = boost::make_shared<CPriceData>();
    price->m_strExchangeID = market;
    price->m_strInstrumentID = code;
    price->m_dLastPrice = last;
    price->m_dAskPrice[0] = ask1;
    price->m_dBidPrice[0] = bid1;
    return price;
}
// end recipe

// recipe: Evaluate a price condition text over quotes
// genExpr reads the letters of the text from a variable map; evaluation asks the adaptor for each quote. A quote
// the adaptor lacks makes the result invalid and answers the failure value itself (here -1, 0.0 by default, which
// reads as false): test EXPR_RESULT_INVALID first. "==" and the comparisons use the parameters' tick (setTick,
// 0.00001 by default): parsed texts share operator tokens that carry no tolerance of their own. The checks below
// compare flags with 0 only because these texts hold no true "||": a true "||" sets EXPR_RESULT_INVALID_OPERAND
// (2) on a valid result too ("(A > 10 || B > 20) && C > 5" at A 11, C 4 is a valid 0 with flags 2), so a host
// tests (flags & EXPR_RESULT_INVALID) == 0 for validity.
// needs: an adaptor, given with `param.setAdaptor` or installed by `TraderCenter::instance()->setExprEvalAdaptor`
// before the `CExpressionEvaluateParam` is made; a quote of each instrument named, its field above 0.00001.
// without it: no adaptor: every price token invalid, the failure value with `EXPR_RESULT_INVALID`, INFO once
// "CExpressionHelper::evaluateExpression : no expression adaptor" (then DEBUG); no quote: the same answer, "nan"
// in `steps`, INFO once per instrument "... no quote of [SH.600000] from the expression adaptor ..."; a letter
// `vars` lacks: `genExpr` null, "[B] not in var dict" in `text`, no line.
// see: commands.md#condition-expressions HostGuide.md#conditions-on-prices-need-an-expression-adaptor
bool evaluatePriceCondition(CMapAdaptor& adaptor)
{
    adaptor.quotes["SF.cu2405"] = quote("SF", "cu2405", 70500.0, 70510.0, 70490.0);
    CCommandConditionVarMap vars;
    vars['A'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SF", "cu2405");
    vars['B'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SF", "cu2406");  // no quote
    std::string text;
    const auto near70500 = CExpressionHelperEx::genExpr("A == 70500.4", vars, text);
    const auto onB = CExpressionHelperEx::genExpr("B > 70000 || A > 80000", vars, text);
    if (!check(near70500 && onB, "condition texts did not parse")) return false;

    CExpressionEvaluateParam param(-1.0);  // failure value -1
    param.setAdaptor(&adaptor);
    std::string steps;
    int flags = 0;
    const double exact = CExpressionHelper::evaluateExpression(*near70500, steps, param, &flags);
    const bool exactOk = exact == 0.0 && flags == 0;  // |70500 - 70500.4| = 0.4 is not below 0.00001
    param.setTick(0.5);
    const double loose = CExpressionHelper::evaluateExpression(*near70500, steps, param, &flags);
    const bool looseOk = loose == 1.0 && flags == 0;  // 0.4 < 0.5
    const double missing = CExpressionHelper::evaluateExpression(*onB, steps, param, &flags);
    std::cout << "commands: " << steps << "\n";
    return check(exactOk, "A == 70500.4 at tick 0.00001 should be a valid false")
        && check(looseOk, "A == 70500.4 at tick 0.5 should be true")
        && check(missing == -1.0 && (flags & EXPR_RESULT_INVALID) != 0,
                 "no quote for B and A not above 80000: the failure value -1 with EXPR_RESULT_INVALID");
}
// end recipe

// recipe: Show a compound condition's text, in full and brief
// Operands read by their Chinese names, never the letters given to genExpr. toString parenthesises every operation
// and keeps "&&"; toStringCN leaves comparisons bare and words "&&" as "且" (and "||" as "或"), keeping every
// comparison's symbol; brief drops each last-price operand with its instrument, so show it only beside the
// instrument's name.
// needs: only an expression `genExpr` parsed (not null: every letter of the text in `vars`); no adaptor, quote
// or locale: the names ("最新价", "且") are the library's own UTF-8 texts.
// without it: `genExpr` answers an empty pointer, the reason in `text` ("[X] not in var dict", "error format"),
// no line; `toString` and `toStringCN` of an empty expression answer "".
// see: commands.md#condition-expressions
bool showConditionTexts()
{
    CCommandConditionVarMap vars;
    vars['A'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SF", "cu2405");
    std::string text;
    const auto band = CExpressionHelperEx::genExpr("A >= 70000 && A < 71000", vars, text);
    if (!check(static_cast<bool>(band), "the band condition did not parse")) return false;
    const std::string full = CExpressionHelper::toString(*band);
    const std::string words = CExpressionHelper::toStringCN(*band, false);
    const std::string brief = CExpressionHelper::toStringCN(*band, true);
    std::cout << "commands: " << full << " | " << words << " | " << brief << "\n";
    return check(text == full, "genExpr's text should be toString's")
        && check(full == "((最新价[SF.cu2405] >= 70000) && (最新价[SF.cu2405] < 71000))", "the full text differs")
        && check(words == "最新价[SF.cu2405] >= 70000 且 最新价[SF.cu2405] < 71000", "the Chinese text differs")
        && check(brief == ">= 70000 且 < 71000", "the brief text differs");
}
// end recipe

// recipe: Evaluate an exchange-status condition
// The status token is the int the adaptor's queryExchangeStatus writes, preset to -1: the character code ('2'
// continuous trading is 50). A status the adaptor does not write is a valid -1, so "S == C" is a valid false
// (flags 0), not an invalid result: tell "not trading" from "status unknown" by the status itself. Flags 0 holds
// here as the text has no "||"; in general test only EXPR_RESULT_INVALID.
// needs: an adaptor whose `queryExchangeStatus` writes the status as its character code ('2' is 50); the constant
// as that code, `genConstToken(EXCHANGE_STATUS_CONTINUOUS)`, not 2.
// without it: no adaptor: invalid, the failure value with `EXPR_RESULT_INVALID`, INFO once
// "CExpressionHelper::evaluateExpression : no expression adaptor"; a status not written: a valid -1, so `S == C`
// is a valid false (flags 0), no line.
// see: commands.md#condition-expressions
bool evaluateStatusCondition(CMapAdaptor& adaptor)
{
    CCommandConditionVarMap vars;
    vars['S'] = CExpressionHelper::genToken(CMD_COND_TOKEN_EXCHANGE_STATUS, static_cast<EPriceType>(-1), "SF",
                                            "cu2405");
    vars['C'] = CExpressionHelper::genConstToken(EXCHANGE_STATUS_CONTINUOUS);
    vars['C']->m_nFieldId = CMD_COND_CONST_EXCHANGE_STATUS;  // shown as a status in the texts
    std::string text;
    const auto trading = CExpressionHelperEx::genExpr("S == C", vars, text);
    if (!check(static_cast<bool>(trading), "status text did not parse")) return false;
    CExpressionEvaluateParam param;
    param.setAdaptor(&adaptor);
    std::string steps;
    int flags = -1;
    adaptor.statuses.erase("SF.cu2405");
    const double unknown = CExpressionHelper::evaluateExpression(*trading, steps, param, &flags);
    const bool unknownOk = unknown == 0.0 && flags == 0;
    adaptor.statuses["SF.cu2405"] = EXCHANGE_STATUS_CONTINUOUS;
    const double continuous = CExpressionHelper::evaluateExpression(*trading, steps, param, &flags);
    std::cout << "commands: " << text << ": " << steps << "\n";
    return check(unknownOk, "unwritten status: -1 == 50 is a valid false")
        && check(continuous == 1.0 && flags == 0, "status '2' (50) == 50 is true");
}
// end recipe

// recipe: Evaluate a condition on an orderable volume, built token by token
// The text parser refuses an orderable-volume token, so the host writes the expression's postfix list itself:
// the operands, then their operator (the shared operator tokens of getOperatorToken). The evaluator hands the
// token's market, code, m_strParam, m_nFieldId and m_nPriceType to the adaptor's getOrderableVolume and compares
// what it answers: the library computes no orderable volume here.
// needs: an adaptor whose `getOrderableVolume` answers the volume; the tokens in postfix order in `m_tokens`.
// without it: `genExpr` of a text naming the token: an empty pointer, "error format" in `text`, no line; no
// adaptor: invalid, the failure value with `EXPR_RESULT_INVALID`, INFO once "... no expression adaptor".
// see: commands.md#condition-expressions
bool evaluateOrderableVolumeCondition(CMapAdaptor& adaptor)
{
    const auto volume = CExpressionHelper::genToken(CMD_COND_TOKEN_ORDERABLE_VOLUME, static_cast<EPriceType>(-1),
                                                    "SF", "cu2405");
    volume->m_strParam = "open long";  // the host's own text, handed to the adaptor as it is
    CCommandConditionVarMap vars{{'V', volume}};
    std::string text;
    const bool refused = !CExpressionHelperEx::genExpr("V >= 10", vars, text) && text == "error format";
    CCommandConditionExpression atLeast10;  // V >= 10, in postfix order
    atLeast10.m_tokens = {volume, CExpressionHelper::genConstToken(10),
                          CExpressionHelper::getOperatorToken(CMD_COND_OP_GREATER_EQUAL)};
    CExpressionEvaluateParam param(-1.0);
    param.setAdaptor(&adaptor);
    std::string steps;
    int flags = -1;
    adaptor.orderable = 15.0;
    const double enough = CExpressionHelper::evaluateExpression(atLeast10, steps, param, &flags);
    const bool enoughOk = enough == 1.0 && flags == 0 && adaptor.orderableParam == "open long";
    adaptor.orderable = 8.0;
    const double short8 = CExpressionHelper::evaluateExpression(atLeast10, steps, param, &flags);
    std::cout << "commands: " << steps << "\n";
    return check(refused, "genExpr refuses the orderable-volume token with \"error format\"")
        && check(enoughOk, "15 orderable: 15 >= 10 is true, the adaptor asked with the token's text")
        && check(short8 == 0.0 && flags == 0, "8 orderable: a valid false");
}
// end recipe

// recipe: Carry an order setting as text and apply it to a buy and a sell leg
// The one-line text has 58 "+"-separated tokens and reads back; every read sets m_bFlag41, so a text written
// again is not the one read. Applied with a quote, price type 14 (counterparty best) takes ask 1 for a buy and
// bid 1 for a sell; `volume` only sizes the volume per order, the leg's own m_nVolume stays as it was.
// needs: a quote with `m_dLastPrice` set and the field of the price type (ask 1 for a buy at 14, bid 1 for a
// sell: the operation decides the side); the setting's `m_dVolumePerOrderRatio` for a volume per order.
// without it: no quote, or `m_dLastPrice` `DBL_MAX`: `m_dPrice` is the `dPrice` passed (here 0.0); ask 1 at 0: the
// last price; the ratio unset: `m_nVolumePerOrder` 2147483647; no line. The text itself needs nothing.
// see: commands.md#conditional-commands-and-order-settings
bool applySettingToTwoLegs()
{
    COrderSetting setting;
    setting.m_nPriceType = PRICE_TYPE_COUNTER_BEST;
    setting.m_dVolumePerOrderRatio = 0.2;
    const std::string text = COrderSettingHelper::orderSettingToString(setting);
    const COrderSetting back = COrderSettingHelper::stringToOrderSetting(text);
    const bool textOk = back.m_nPriceType == PRICE_TYPE_COUNTER_BEST && back.m_dVolumePerOrderRatio == 0.2
        && back.m_bFlag41 && !setting.m_bFlag41 && COrderSettingHelper::orderSettingToString(back) != text;

    const boost::shared_ptr<CPriceData> price = quote("SH", "600000", 10.00, 10.02, 9.98);
    CCodeOrderParam buy;
    CCodeOrderParam sell;
    buy.m_nVolume = sell.m_nVolume = 0;  // the host sets the leg's volume itself
    COrderParamHelper::opSettingToParam(back, buy, static_cast<EOperationType>(18), 1000, price, 0.0);
    COrderParamHelper::opSettingToParam(back, sell, static_cast<EOperationType>(19), 1000, price, 0.0);
    std::cout << "commands: buy at " << buy.m_dPrice << ", sell at " << sell.m_dPrice << ", " << buy.m_nVolumePerOrder
              << " per order\n";
    return check(textOk, "setting text round trip")
        && check(near(buy.m_dPrice, 10.02) && near(sell.m_dPrice, 9.98), "buy at ask 1 10.02, sell at bid 1 9.98")
        && check(buy.m_nVolumePerOrder == 200 && sell.m_nVolumePerOrder == 200, "1000 x 0.2 = 200 per order")
        && check(buy.m_nVolume == 0 && buy.m_nOperationType == 18 && sell.m_nOperationType == 19,
                 "leg volume untouched, operations as given");
}
// end recipe

// recipe: Set and clear the options of a command's operation-setting word
// COperationSettingHelper reads and writes single bits of m_nOperationSetting (cast the int field to the word);
// each setter leaves every other bit as it was, bits above 9 included. The command mode is a number 0 to 3 in bits
// 5 and 6 (0x60); setCommandMode keeps only the low two bits of the mode.
// needs: nothing but the word: cast `m_nOperationSetting` to `EKpLimitedPriceType`, call the setters on that
// copy, then write it back into the field (the setters take the word, never the record).
// without it: a word not written back leaves `m_nOperationSetting` as it was; a mode above 3 keeps its low two
// bits (5 reads as 1); no line.
// see: commands.md#conditional-commands-and-order-settings
bool operationSettingWord()
{
    COrderCommand command;
    command.m_nOperationSetting = 0x400;  // a bit the helper does not name
    EKpLimitedPriceType word = static_cast<EKpLimitedPriceType>(command.m_nOperationSetting);
    COperationSettingHelper::setConditionalCommand(word, true);  // 0x80
    COperationSettingHelper::setRoundTrading(word, true);        // 0x200
    COperationSettingHelper::setCommandMode(word, static_cast<EKpCommandMode>(2));  // 2 << 5 = 0x40
    const bool setOk = word == 0x400 + 0x200 + 0x80 + 0x40 && COperationSettingHelper::isConditionalCommand(word)
        && COperationSettingHelper::getCommandMode(word) == 2 && !COperationSettingHelper::isLimitedPrice(word);
    COperationSettingHelper::setConditionalCommand(word, false);
    COperationSettingHelper::setCommandMode(word, static_cast<EKpCommandMode>(5));  // 5 & 3 = 1: 0x20
    command.m_nOperationSetting = word;
    return check(setOk, "word 0x6C0 after setting bit 7, bit 9 and mode 2")
        && check(command.m_nOperationSetting == 0x400 + 0x200 + 0x20
                     && !COperationSettingHelper::isConditionalCommand(word)
                     && COperationSettingHelper::getCommandMode(word) == 1,
                 "word 0x620 after clearing bit 7 and mode 5 (kept as 1)");
}
// end recipe

// recipe: Find the hedge group of received conditional-hedge commands and its rounds
// Each leg names its group and the group's leg count in fk_2014 / fk_2015 of m_extraParams (write them after
// opSettingToParam, which replaces that document); the group is whole once the received commands hold that many
// legs. Rounds: the counting leg's volume over m_nNumPerRound, rounded up; an unset number per round is one round.
// needs: the hedge parameters in fk_2006 of the asking command's `m_params` (`setCondHedgeParam`), fk_2014 and
// fk_2015 on every received leg (`setGroupIdAndCount`, after `opSettingToParam`), every member among the received.
// without it: `parseCondHedgeGroup` false, INFO "[condhedge] [cmd|21] parse param failed 0" (no fk_2006) or
// "[condhedge] [cmd|21] hedgegroup[9] groupcount[2] nowcount[1] " (a leg missing), and 0 rounds; no fk_2014 on
// the first leg and no `m_groupMemberKeys`: true with no members and group 2147483647, 0 rounds, no line.
// see: commands.md#derived-commands-and-hedges
boost::shared_ptr<COrderCommand> hedgeMember(int commandId, const char* code, int volume, int perRound)
{
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_nCommandId = commandId;
    CCodeOrderParam leg;
    leg.m_instrument.m_strExchangeID = "SF";
    leg.m_instrument.m_strInstrumentID = code;
    leg.m_nVolume = volume;
    CCondHedgeHelper::setGroupIdAndCount(leg.m_extraParams, 9, 2);  // group 9 of two legs
    command->m_vecOrderParams.push_back(leg);
    CCondHedgeParam param = cond_hedge::genCondParam("SF", code, CMD_COND_OP_LESS, 69000.0);
    param.m_nNumPerRound = perRound;
    CCondHedgeHelper::setCondHedgeParam(command->m_params, param);
    return command;
}

bool hedgeGroupRounds()
{
    const auto near = hedgeMember(21, "cu2405", 25, 10);
    const auto far = hedgeMember(22, "cu2406", 25, 10);
    cond_hedge::COrderCommandMap members;
    int groupId = 0;
    const bool half = cond_hedge::parseCondHedgeGroup(near, {near}, members, groupId);
    const bool whole = cond_hedge::parseCondHedgeGroup(near, {near, far}, members, groupId);
    CCondHedgeParam param;
    CCondHedgeHelper::getCondHedgeParam(near->m_params, param);
    const int rounds = cond_hedge::parseTotalRound({near, far}, near, param);
    param.m_nNumPerRound = 0;  // unset: the whole volume in one round
    const int oneRound = cond_hedge::parseTotalRound({near, far}, near, param);
    return check(!half && whole && groupId == 9 && members.size() == 2, "group 9 whole only with both legs")
        && check(rounds == 3, "25 lots at 10 a round: (25 - 1) / 10 + 1 = 3 rounds")
        && check(oneRound == 1, "no number per round: one round");
}
// end recipe

// recipe: Tell which commands and advice are good till cancelled and still valid
// A record is valid on the data center's maximum trade day; GTC ones (trader type 64 or 2048, validity kind 1 or
// 2, an account of broker type 14 to 16) on any day. Without a data center, before its maximum trade day is set or
// for a record without a trade date everything passes (but an advice without items): set the day
// (setMaxTradeDay never lowers it) first.
// needs: a data center installed (`TraderCenter::instance()->setDataCenter`) with its maximum trade day set
// (`DataCenter::setMaxTradeDay`), and the record's `m_strTradeDate`; an advice also needs an item.
// without it: no data center, no maximum trade day or no `m_strTradeDate`: `isValid` true for every command and
// every advice with an item, no line; an advice without items, or an empty pointer, is false even then.
// see: commands.md#investment-advice records.md#validity-of-commands-tasks-and-advice
bool validityByTradeDay()
{
    const boost::shared_ptr<COrderCommand> dayOrder = boost::make_shared<COrderCommand>();
    dayOrder->m_strTradeDate = "20240104";
    const bool passesWithoutDay = CDataValidHelper::isValid(dayOrder);  // no data center installed yet
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    TraderCenter::instance()->setDataCenter(dataCenter);
    dataCenter->setMaxTradeDay("SH", "20240105");
    const boost::shared_ptr<COrderCommand> gtc = boost::make_shared<COrderCommand>(*dayOrder);
    gtc->m_nValidKind = 1;
    CAccountInfo ficc;
    ficc.m_nBrokerType = BROKER_TYPE_FICC_14;
    ficc.m_strAccountID = "F01";
    const boost::shared_ptr<CInvestAdvice> advice = boost::make_shared<CInvestAdvice>();
    advice->m_strTradeDate = "20240104";
    CInvestAdviceItem item;
    item.m_strAccountKey = genAccountKey(ficc);
    advice->m_vecItems.push_back(item);
    return check(passesWithoutDay, "without a maximum trade day every command passes")
        && check(!CDataValidHelper::isValid(dayOrder), "a day order of 20240104 is stale on 20240105")
        && check(CDataValidHelper::isGTCCommand(gtc) && CDataValidHelper::isValid(gtc), "validity kind 1 is GTC")
        && check(CDataValidHelper::isGTCInvestAdvice(advice) && CDataValidHelper::isValid(advice),
                 "advice for a broker type 14 account is GTC")
        && check(!CDataValidHelper::isValid(boost::make_shared<CInvestAdvice>()), "advice without items is invalid");
}  // main removes the data center again before it exits
// end recipe

// recipe: Split a command into sub-commands and test which have ended
// The library keeps no list of a command's sub-commands: the host links each CSubCommandRecord to its command by
// m_nCmdId (and to the piece it was split from by m_nSuperiorId). Statuses 4 and 5 are final; the library names
// no status. The persistence key of a command's n-th split record is built from a text of the host's.
// needs: the host's own list of `CSubCommandRecord`s, each with `m_nCmdId` (and `m_nSuperiorId`) set and
// `m_eStatus` as the counter gives it; nothing else: the helper keeps and looks up nothing.
// without it: a piece whose `m_nCmdId` stays 0 escapes a filter by command id, the default status 0 counts as open;
// `getLogString` of an empty pointer is "[ ]"; no line.
// see: commands.md#other-helpers-of-this-subsystem
bool subCommands()
{
    std::vector<boost::shared_ptr<CSubCommandRecord>> pieces;
    for (int status : {4, 2, 5}) {
        const boost::shared_ptr<CSubCommandRecord> piece = boost::make_shared<CSubCommandRecord>();
        piece->m_nId = static_cast<int>(pieces.size()) + 1;
        piece->m_nCmdId = 31;
        piece->m_eStatus = status;
        piece->m_nTotalNum = 100;
        pieces.push_back(piece);
    }
    int open = 0;
    for (const auto& piece : pieces) {
        if (piece->m_nCmdId == 31 && !CSubCommandHelper::isSubCommandEnd(static_cast<ESubCommandStatus>(piece->m_eStatus))) {
            ++open;
        }
    }
    const std::string key = CSubCommandHelper::getSubCommandSplitRecordPersistKey("cmd31", 2);
    std::cout << "commands: " << CSubCommandHelper::getLogString(pieces[1]).substr(0, 40) << "...\n";
    return check(open == 1, "of statuses 4, 2, 5 only 2 is still open")
        && check(key == "cmd31____subcommand_split_record____2", "split record key")
        && check(CSubCommandHelper::getLogString(boost::shared_ptr<CSubCommandRecord>()) == "[ ]", "empty log text");
}
// end recipe

// recipe: Write a command's extension field and read it back
// fillOtherParam / parserBsonParam (command/OtherParamFields.h) store an int, int64, text, record or int-keyed map
// under a key of the host's in a parameter document (m_params of a command, m_extraParams of a leg). The reader
// is false, the value untouched, only for an absent field: a field of another type answers true, 0 for an int
// and the text left as it was, so test the type by what you wrote.
// needs: a non-empty key of the host's, none the library reads ("cmdCondParam", fk_2006 ...); on a leg, write it
// after `opSettingToParam`, which replaces `m_extraParams`; read it back with the type it was written with.
// without it: an empty key: `fillOtherParam` false, document untouched; an absent field: `parserBsonParam` false,
// value untouched; another type: true, an int 0; no line (DEBUG "fillOtherParam type " on a BSON failure only).
// see: commands.md#other-helpers-of-this-subsystem
bool extensionField()
{
    COrderCommand command;
    const bool written = fillOtherParam(command.m_params, "hostBatch", 42)
        && fillOtherParam(command.m_params, "hostNote", std::string("morning basket"))
        && fillOtherParam(command.m_params, "hostLimits", std::map<int, int>{{1, 500}, {2, 800}});
    int batch = 0;
    std::string note;
    std::map<int, int> limits;
    const bool read = parserBsonParam(command.m_params, "hostBatch", batch)
        && parserBsonParam(command.m_params, "hostNote", note) && parserBsonParam(command.m_params, "hostLimits", limits);
    int absent = 7;
    std::string wrongType = "unchanged";
    int textAsInt = 7;
    const bool absentAnswer = parserBsonParam(command.m_params, "hostMissing", absent);
    const bool wrongTypeAnswer = parserBsonParam(command.m_params, "hostBatch", wrongType)
        && parserBsonParam(command.m_params, "hostNote", textAsInt);
    return check(written && read && batch == 42 && note == "morning basket" && limits.size() == 2 && limits[2] == 800,
                 "fields read back")
        && check(!absentAnswer && absent == 7, "absent field: false, value untouched")
        && check(wrongTypeAnswer && wrongType == "unchanged" && textAsInt == 0,
                 "field of another type: true, text untouched, int 0")
        && check(!fillOtherParam(command.m_params, "", 1), "empty key refused");
}
// end recipe

}  // namespace

int main()
{
    configureLogging();
    CMapAdaptor adaptor;
    const bool succeeded = evaluatePriceCondition(adaptor) && showConditionTexts() && evaluateStatusCondition(adaptor)
        && evaluateOrderableVolumeCondition(adaptor) && applySettingToTwoLegs() && operationSettingWord()
        && hedgeGroupRounds() && validityByTradeDay()
        && subCommands() && extensionField();
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    // Nothing here opened the database; close() then leaves nothing for a leak checker.
    persist::CPersistService::instance()->close();
    return succeeded ? 0 : 1;
}
