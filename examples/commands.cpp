// Order commands as a host prepares them: a conditional command's condition record, a conditional-hedge condition
// evaluated through a hook, an order setting applied to a leg and in its transport text, a futures-hedge command
// derived into per-code legs, a hedge group and its rounds, the operation history. Exits non-zero on a wrong figure.
#include <calc/COrderParamHelper.h>
#include <command/CCmdOpRecord.h>
#include <command/CConditionalCommandHelper2.h>
#include <command/CExpressionEvaluateParam.h>
#include <command/CExpressionHelper.h>
#include <command/COrderSettingHelper.h>
#include <command/CondHedgeGroups.h>
#include <command/CondHedgeHelper.h>
#include <helper/DataHelper.h>
#include <persist/PersistService.h>
#include <records/CommandRecords.h>
#include <records/MarketRecords.h>
#include <records/OrderSettingRecords.h>
#include <tradercenter/IInstrumentCenter.h>
#include <tradercenter/TraderCenter.h>

#include <chrono>
#include <cfloat>
#include <clocale>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <boost/algorithm/string.hpp>
#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

namespace {

using namespace qnservice;

// As tests/host does: a UTF-8 character type for the Chinese log text, a console appender at WARN.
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
    return ok || (std::cerr << "commands: wrong " << what << "\n", false);
}

// A conditional command is one whose operation-setting word has bit 7; its condition record ("cmdCondParam" in
// m_params) holds only the condition-type word and the status. Stop loss bit 0, model condition type 7.
bool conditionalCommand()
{
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_nOperationSetting = OPERATION_SETTING_CONDITIONAL_COMMAND;
    CCommandConditionParam condition;
    condition.m_nCondType = 0x1;  // stop loss
    CConditionalCommandHelper2::setCmdCondType(condition.m_nCondType, CMD_COND_TYPE_MODEL);
    condition.m_nStatus = 400;
    const bool filled = CConditionalCommandHelper2::fillCommandConditionParam(command->m_params, condition);
    CCommandConditionParam read;
    const bool parsed = CConditionalCommandHelper2::parseCommandConditionParam(command->m_params, read);
    // Without bit 7 the same document does not make a stop-loss command.
    const boost::shared_ptr<COrderCommand> plain = boost::make_shared<COrderCommand>(*command);
    plain->m_nOperationSetting = 0;
    return check(filled && parsed && condition.m_nCondType == 0x1C001
                     && CConditionalCommandHelper2::isConditionalCommand(command)
                     && CConditionalCommandHelper2::isStopLossProfit(command)
                     && !CConditionalCommandHelper2::isStopLossProfit(plain)
                     && CConditionalCommandHelper2::isModelCond(command->m_params)
                     && CConditionalCommandHelper2::getCmdCondStatus(command, nullptr) == 400
                     && CConditionalCommandHelper2::canModelCondPatch(read)
                     && !CConditionalCommandHelper2::isSubmited(static_cast<ECommandConditionStatus>(400)),
                 "conditional command");
}

// A conditional hedge keeps its condition in its hedge parameters (fk_2006 of m_params): the expression is the left
// side (here the last price of SF.cu2405), operator and value the comparison. A hook answers the price.
bool hedgeCondition()
{
    COrderCommand command;
    const CCondHedgeParam built = cond_hedge::genCondParam("SF", "cu2405", CMD_COND_OP_GREATER, 70000.0);
    CCondHedgeParam param;
    const bool stored = CCondHedgeHelper::setCondHedgeParam(command.m_params, built)
        && CCondHedgeHelper::getCondHedgeParam(command.m_params, param) && param.m_expression;
    CExpressionEvaluateParam evaluation;  // no adaptor installed: the hook answers the price token
    evaluation.setHookFunc(CMD_COND_TOKEN_PRICE,
                           [](const CCommandConditionToken&, double* value) { *value = 70500.0; return true; });
    std::string description;
    int flags = 0;
    const double left =
        stored ? CExpressionHelper::evaluateExpression(*param.m_expression, description, evaluation, &flags) : 0.0;
    // Compared at the parameters' precision: 4 decimals while it is unset.
    const bool met = cond_hedge::compareByPrecision(left, param.m_dValue, cond_hedge::getPrecision(param)) > 0;
    std::cout << "commands: hedge condition " << description << " > " << param.m_dValue << ": "
              << (met ? "met" : "not met") << "\n";
    return check(stored && param.m_nOperator == CMD_COND_OP_GREATER && left == 70500.0 && flags == 0 && met,
                 "hedge condition");
}

// Volume per order: 25 % of the 1000 given, at the specified price 70000. The leg's own m_nVolume stays.
bool applyOrderSetting()
{
    COrderSetting setting;  // order type 0: the validity window is the setting's own (none)
    setting.m_nPriceType = PRICE_TYPE_SPECIFIED;
    setting.m_dVolumePerOrderRatio = 0.25;
    CCodeOrderParam leg;
    leg.m_nVolume = 1000;
    COrderParamHelper::opSettingToParam(setting, leg, static_cast<EOperationType>(0), 1000,
                                        boost::shared_ptr<CPriceData>(), 70000.0);
    std::cout << "commands: per order " << leg.m_nVolumePerOrder << " of " << leg.m_nVolume << " at " << leg.m_dPrice
              << "\n";
    // The transport text: 58 tokens joined by "+"; an unset double (DBL_MAX) is written out in full.
    const std::string text = COrderSettingHelper::orderSettingToString(setting);
    std::vector<std::string> tokens;
    boost::algorithm::split(tokens, text, boost::algorithm::is_any_of("+"));
    const COrderSetting back = COrderSettingHelper::stringToOrderSetting(text);
    std::cout << "commands: order setting text of " << tokens.size() << " tokens; token 11 (no super price) "
              << tokens[10].substr(0, 12) << "... of " << tokens[10].size() << " characters\n";
    return check(leg.m_nVolumePerOrder == 250 && leg.m_nVolume == 1000 && leg.m_dPrice == 70000.0
                     && leg.m_nOperationType == 0 && leg.m_nValidEnd == 2147483647,
                 "order setting on the leg")
        && check(tokens.size() == 58 && tokens[10].size() == 314 && tokens[10].compare(0, 4, "1797") == 0
                     && back.m_dVolumePerOrderRatio == 0.25
                     && back.m_dSuperPriceValue == DBL_MAX && back.m_nPriceType == PRICE_TYPE_SPECIFIED,
                 "order setting text");
}

boost::shared_ptr<CInstrumentDetail> copper(const char* code, const char* name)
{
    const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = "SF";
    instrument->InstrumentID = code;
    instrument->InstrumentName = name;
    instrument->VolumeMultiple = 5;
    return instrument;
}

// A futures-hedge command (trader type 2, hedge type 2) carries its legs as a pair of hedges in m_hedgeParams; the
// derived command has one leg per code, instruments from the instrument centre by their keys "SF.cu2405".
bool deriveFuturesHedge(const std::string& accountKey)
{
    TraderCenter::instance()->getInstCenter()->updateInstruments(
        {copper("cu2405", "沪铜2405"), copper("cu2406", "沪铜2406")});
    CFutureHedgeParamPair pair;
    pair.m_firstParam.m_strAccountKey1 = accountKey;
    pair.m_firstParam.m_strInstrumentKey1 = "SF.cu2405";
    pair.m_firstParam.m_nOperationType1 = 0;  // buy to open
    pair.m_firstParam.m_nPriceType1 = PRICE_TYPE_COUNTER_BEST;
    pair.m_firstParam.m_nVolume1 = 10;
    pair.m_firstParam.m_strAccountKey2 = accountKey;
    pair.m_firstParam.m_strInstrumentKey2 = "SF.cu2406";
    pair.m_firstParam.m_nOperationType2 = 3;  // sell to open
    pair.m_firstParam.m_nPriceType2 = PRICE_TYPE_COUNTER_BEST;
    pair.m_firstParam.m_nVolume2 = 10;
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_nTraderType = TRADER_TYPE_FUTURE_HEDGE;
    command->m_nHedgeType = 2;
    command->m_hedgeParams = pair.toBson();
    const boost::shared_ptr<COrderCommand> derived = DataHelper::createFakeCmd(command);
    if (!check(derived && derived != command && derived->m_vecOrderParams.size() == 2, "no derived legs")) {
        return false;
    }
    for (const CCodeOrderParam& leg : derived->m_vecOrderParams) {
        std::cout << "commands: derived leg " << leg.m_instrument.m_strInstrumentName << " x" << leg.m_nVolume << "\n";
    }
    const CCodeOrderParam& second = derived->m_vecOrderParams[1];
    return check(command->m_vecOrderParams.empty() && second.m_instrument.m_strInstrumentID == "cu2406"
                     && second.m_instrument.m_strInstrumentName == "沪铜2406" && second.m_nVolume == 10
                     && second.m_nOrderType == 1 && second.m_accountInfo && second.m_accountInfo->getKey() == accountKey
                     && derived->m_vecOrderParams[0].m_instrument.m_strInstrumentName == "沪铜2405",
                 "derived legs");
}

// Two conditional-hedge commands of hedge group 5 (two legs in all, fk_2014/fk_2015 in each leg's m_extraParams),
// four lots a round: the group is whole once both are received, and 10 lots make 3 rounds.
boost::shared_ptr<COrderCommand> groupMember(int commandId, const std::string& code)
{
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_nCommandId = commandId;
    CCodeOrderParam leg;
    leg.m_instrument.m_strExchangeID = "SF";
    leg.m_instrument.m_strInstrumentID = code;
    leg.m_nVolume = 10;
    CCondHedgeHelper::setGroupIdAndCount(leg.m_extraParams, 5, 2);
    command->m_vecOrderParams.push_back(leg);
    CCondHedgeParam param = cond_hedge::genCondParam("SF", code, CMD_COND_OP_GREATER, 70000.0);
    param.m_nNumPerRound = 4;
    CCondHedgeHelper::setCondHedgeParam(command->m_params, param);
    return command;
}

bool hedgeGroup()
{
    const boost::shared_ptr<COrderCommand> first = groupMember(11, "cu2405");
    const boost::shared_ptr<COrderCommand> second = groupMember(12, "cu2406");
    cond_hedge::COrderCommandMap members;
    int groupId = 0;
    const bool wholeWithOne = cond_hedge::parseCondHedgeGroup(first, {first}, members, groupId);
    const bool whole = cond_hedge::parseCondHedgeGroup(first, {first, second}, members, groupId);
    CCondHedgeParam param;
    const int rounds = CCondHedgeHelper::getCondHedgeParam(first->m_params, param)
        ? cond_hedge::parseTotalRound({first, second}, first, param) : 0;
    std::cout << "commands: hedge group " << groupId << " of " << members.size() << " commands, " << rounds
              << " rounds\n";
    return check(!wholeWithOne && whole && groupId == 5 && members.size() == 2 && rounds == 3, "hedge group");
}

// The history is in milliseconds since 1970 (UTC); the newest entry with a flag bit of the mask gives its time.
bool operationHistory()
{
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_nGroupId = 7;
    command->m_nCommandId = 11;
    CCmdOpRecordHelper::appendOpRecord(command, 0x1);
    CCmdOpRecordHelper::appendOpRecord(command, 0x2);
    CCmdOpRecordList history;
    const bool parsed = CCmdOpRecordHelper::parseOpRecord(command, history);
    const int64_t modified = CCmdOpRecordHelper::getLastModifyTime(command, 0x1);
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    const CCmdKey key(*command);  // "grp|<group> cmd|<command id>", a key for ordered and hash maps
    return check(parsed && history.size() == 2 && history[0] && modified == history[0]->m_nTime
                     && now - modified >= 0 && now - modified < 60000 && key.toString() == "grp|7 cmd|11"
                     && CCmdOpRecordHelper::getLastModifyTime(command, 0x4) == 0,
                 "operation history");
}

}  // namespace

int main()
{
    configureLogging();
    CAccountInfo account;  // the futures account the derived legs trade for, named by its key
    account.m_nBrokerType = BROKER_TYPE_FUTURE;
    account.m_nPlatformId = 20001;
    account.m_strAccountID = "9001";
    const bool succeeded = conditionalCommand() && hedgeCondition() && applyOrderSetting()
        && deriveFuturesHedge(account.getKey()) && hedgeGroup() && operationHistory();
    // Nothing here opened the database; close() answers true then and leaves nothing for a leak checker.
    persist::CPersistService::instance()->close();
    return succeeded ? 0 : 1;
}
