/*
 * Derives one text key per contract from orders, deals, order parameters, pending quotes and
 * contract records, and remembers under that key what commands and trades have done to the
 * contract. processCommand, processOrder and processDeal write this memory and fixContractInfo
 * reads it, so an event shows in a contract's status only if it was fed in before the correction.
 * The memory is one process-wide object behind one mutex. The ids inside the keys are cut from
 * "|"-separated texts whose layout depends on the number of parts and on the platform. getAmount
 * and isValid stand apart: they work from their arguments and leave the memory alone.
 */
#include "command/CAgreeRepurchaseHelper.h"

#include <cfloat>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "utils/MarketPredicates.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Brokers that put the contract id first and the confirmation id second in a two- or three-part text.
const char* const kContractAtZeroGroup = "agreependordercontractat0";
// isNeedFixAccount requires both this number and the broker-id text below; a match on the platform
// alone is not enough.
const int kFixedPlatformId = 10212;
const char* const kFixedBrokerId = "10212";
// Also the answer of platformOf for an empty account, so idOfConfirmText treats an account that
// really has platform id -1 like a missing one.
const int kUnknownPlatformId = -1;

// What the process has seen of contracts. Only ever grows.
struct CContractMemory {
    // Guards all six containers below; hold it for reads as well as writes.
    std::recursive_mutex m_mutex;
    // Completion erases nothing here. A command holds the contract while its id is in this set and
    // not in m_unfrozen under the same key: with 5 and 6 here and only 5 there, command 6 still
    // holds it.
    std::map<std::string, std::set<int>> m_frozen;    // contract key -> command ids seen running
    std::map<std::string, std::set<int>> m_unfrozen;  // contract key -> command ids seen completed
    std::set<std::string> m_finished;
    std::set<std::string> m_finishedEarly;
    std::set<std::string> m_released;
    std::set<std::string> m_renewed;
};

// The local static is initialised once even when several threads make the first call together, so
// they all share one object and one mutex.
CContractMemory& memory()
{
    // Never destroyed: hosts may still call from their threads while the process exits.
    static CContractMemory* const s_memory = new CContractMemory;
    return *s_memory;
}

// `keys` must be one of the memory's own sets, because the lock taken here is the memory's.
// Callers only form the reference before the lock; the contents are touched under it. A key that
// is already present changes nothing.
void addTo(std::set<std::string>& keys, const std::string& key)
{
    CContractMemory& m = memory();
    std::lock_guard<std::recursive_mutex> lock(m.m_mutex);
    keys.insert(key);
}

// The text up to its first "|".
std::string cutAtBar(const std::string& text)
{
    // Without a bar, find gives npos and substr returns the whole text. "123|456" gives "123", and
    // a text that starts with a bar gives an empty id.
    return text.substr(0, text.find('|'));
}

// Every "|"-separated part, empty ones kept; an empty text is one empty part.
std::vector<std::string> barParts(const std::string& text)
{
    std::vector<std::string> parts;
    utils::split(parts, text, "|");
    // Guarantees at least one part, which callers rely on when they read parts[0] or parts.back()
    // without a check.
    if (parts.empty()) {
        parts.emplace_back();
    }
    return parts;
}

int platformOf(const boost::shared_ptr<CAccountInfo>& account)
{
    return account ? account->m_nPlatformId : kUnknownPlatformId;
}

bool contractAtZero(int platformId)
{
    return ConfigCollector::instance()->isSomePt(kContractAtZeroGroup, platformId);
}

// The agreed-repurchase parameter an order parameter carries in its own document; defaults when it holds none
// (or holds fields of the wrong type).
CRepurchaseAgreementParam paramOf(const CCodeOrderParam& param)
{
    CRepurchaseAgreementParam agreement;
    agreement.bsonValueFromObj(param.m_extraParams, true, static_cast<const IData*>(nullptr));
    return agreement;
}

// The contract id (`contractId` true) or the confirmation id of a confirmation text. Two or three parts hold
// both ids, contract first on the flagged platforms and second elsewhere; four or more hold the confirmation
// id third and the contract id fourth.
std::string idOfConfirmText(const std::string& text, const boost::shared_ptr<CAccountInfo>& account,
                            bool contractId)
{
    const std::vector<std::string> parts = barParts(text);
    // A single part serves as both the contract id and the confirmation id, and needs no account.
    if (parts.size() == 1) {
        return parts[0];
    }
    if (parts.size() <= 3) {
        // This return also protects the account-> below, since an empty account yields the unknown
        // platform id.
        if (platformOf(account) == kUnknownPlatformId) {
            return std::string();
        }
        const bool contractFirst = contractAtZero(account->m_nPlatformId);
        // Index 0 when the wanted id is the one that comes first. For "A|B" on a flagged platform
        // the contract id is "A" and the confirmation id "B"; elsewhere they swap. A third part is
        // not used.
        return parts[contractFirst == contractId ? 0 : 1];
    }
    // "A|B|C|D" gives contract id "D" and confirmation id "C" on every platform; parts after the
    // fourth are not used.
    return parts[contractId ? 3 : 2];
}

// Orders and deals carry the contract in their own field or in the attached parameter.
template <class TRecord>
std::string contractIdOfTrade(const TRecord& record)
{
    std::string number = record.m_strContractNo;
    if (number.empty() && record.m_pAgreeRepurchaseParam) {
        number = record.m_pAgreeRepurchaseParam->m_strContractID;
    }
    return cutAtBar(number);
}

// Serves both orders and deals: the record type selects the getContractID overload, so a type used
// here needs its own overload in the class.
template <class TRecord>
std::string contractKeyOfTrade(const TRecord& record)
{
    const int keyNumber = record.m_pAgreeRepurchaseParam ? record.m_pAgreeRepurchaseParam->m_nContractKey : 0;
    return CAgreeRepurchaseHelper::genKey(record.m_accountInfo, record.m_strExchangeID,
                                          CAgreeRepurchaseHelper::getContractID(record), keyNumber);
}

// One trade adds its key to at most one set, but later trades can add the same key to others, as
// nothing is removed. fixContractInfo settles which note wins.
template <class TRecord>
void trackTrade(const boost::shared_ptr<TRecord>& record)
{
    if (!record || !CAgreeRepurchaseHelper::isNeedFixAccount(record->m_accountInfo)) {
        return;
    }
    const std::string key = CAgreeRepurchaseHelper::getContractKey(*record);
    switch (record->m_nBrokerPriceType) {
    case 146: CAgreeRepurchaseHelper::finishContract(key); break;
    case 147:
    case 148:
    case 159: CAgreeRepurchaseHelper::advancefinishContract(key); break;
    case 161:
    case 162: CAgreeRepurchaseHelper::releaseContract(key); break;
    case 149:
    case 154: CAgreeRepurchaseHelper::continueContract(key); break;
    default: break;
    }
}

// The operations that act on an existing contract and so hold it while their command runs.
bool isContractCommandOperation(int operationType)
{
    // Not the same set as the types isValid accepts: 1045, 1063 and 1064, for example, can be
    // valid orders but do not hold a contract.
    return (operationType >= 1047 && operationType <= 1051) || (operationType >= 1065 && operationType <= 1077) ||
           (operationType >= 1092 && operationType <= 1096);
}

// The result is false in every case, so a branch of isValid can set the reason and refuse in one
// return expression.
bool fail(std::string& error, const char* message)
{
    error = message;
    return false;
}

// A rate above zero that is set: DBL_MAX marks an unset rate and must not go out as one, nor may an infinity.
bool isSetRate(double rate)
{
    // NaN fails the first comparison. DBL_MAX is a finite number, so isfinite alone would let it
    // through and the separate test is needed.
    return rate > 0 && rate != DBL_MAX && std::isfinite(rate);
}

}  // namespace

std::string CAgreeRepurchaseHelper::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                           const std::string& contractId, int keyNumber)
{
    if (!account) {
        return std::string();
    }
    const std::string accountKey = account->getKey();
    if (utils::isShanghaiMarket(market) && contractId.size() < 9) {
        return fmt::format("{}__{}{}", accountKey, keyNumber, contractId);
    }
    // An empty contract id still makes a key, the account key and "__" (plus the key number on
    // Shanghai), so records of one account that lack an id share an entry.
    return fmt::format("{}__{}", accountKey, contractId);
}

std::string CAgreeRepurchaseHelper::getContractKey(const CCodeOrderParam& param)
{
    // The parameter's document is parsed twice, once inside getContractID and once for the key
    // number.
    return genKey(param.m_accountInfo, param.m_instrument.m_strExchangeID, getContractID(param),
                  paramOf(param).m_nContractKey);
}

std::string CAgreeRepurchaseHelper::getContractKey(const CRepurchaseAgreementContractInfo& contract)
{
    return genKey(contract.m_accountInfo, contract.m_strExchangeID, getContractID(contract), contract.m_nContractKey);
}

std::string CAgreeRepurchaseHelper::getContractKey(const CDealDetail& deal)
{
    return contractKeyOfTrade(deal);
}

std::string CAgreeRepurchaseHelper::getContractKey(const COrderDetail& order)
{
    return contractKeyOfTrade(order);
}

std::string CAgreeRepurchaseHelper::getContractkey(const CRepurchasePendingOrder& pending)
{
    return genKey(pending.m_accountInfo, pending.m_strExchangeID, getContractID(pending), pending.m_nContractKey);
}

std::string CAgreeRepurchaseHelper::getContractID(const CCodeOrderParam& param)
{
    const CRepurchaseAgreementParam agreement = paramOf(param);
    // A filled contract id wins over the confirmation text, and on this path neither the account
    // nor the platform's part order matters.
    if (!agreement.m_strContractID.empty()) {
        return cutAtBar(agreement.m_strContractID);
    }
    return idOfConfirmText(agreement.m_strConfirmText, param.m_accountInfo, true);
}

std::string CAgreeRepurchaseHelper::getContractID(const CRepurchaseAgreementContractInfo& contract)
{
    return cutAtBar(contract.m_strContractID);
}

std::string CAgreeRepurchaseHelper::getContractID(const CDealDetail& deal)
{
    return contractIdOfTrade(deal);
}

std::string CAgreeRepurchaseHelper::getContractID(const COrderDetail& order)
{
    return contractIdOfTrade(order);
}

std::string CAgreeRepurchaseHelper::getContractID(const CRepurchasePendingOrder& pending)
{
    const std::vector<std::string> parts = barParts(pending.m_strConfirmText);
    const int platformId = platformOf(pending.m_accountInfo);
    int index = -1;
    // These are exact comparisons, unlike the market predicate in genKey: any other market text
    // keeps index -1 and takes the last part.
    if (pending.m_strExchangeID == "SH") {
        index = ConfigCollector::instance()->getSHQuoteContractIndex(platformId);
    } else if (pending.m_strExchangeID == "SZ") {
        index = ConfigCollector::instance()->getSZQuoteContractIndex(platformId);
    }
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // An index past the end also falls back to the last part: index 3 on "A|B|C" gives "C".
    if (index >= 0 && static_cast<std::size_t>(index) < parts.size()) {
        return parts[static_cast<std::size_t>(index)];
    }
    return parts.back();
}

std::string CAgreeRepurchaseHelper::getConfirmID(const CRepurchasePendingOrder& pending)
{
    // Goes by the number of parts, while the contract id of the same quote goes by a configured
    // index, so a change to one rule does not move the other.
    return idOfConfirmText(pending.m_strConfirmText, pending.m_accountInfo, false);
}

std::string CAgreeRepurchaseHelper::getConfirmID(const CCodeOrderParam& param)
{
    return idOfConfirmText(paramOf(param).m_strConfirmText, param.m_accountInfo, false);
}

double CAgreeRepurchaseHelper::getAmount(const CRepurchaseAgreementParam& param, EOperationType operationType)
{
    switch (static_cast<int>(operationType)) {
    case 1066:
    case 1068:
    case 1071:
    case 1073:
    case 1076:
    case 1093:
    case 1096: return 0.0;
    case 1074:
    case 1075:
    case 1094:
    case 1095:
        // Only Shenzhen moves money when a pledge is released or a contract confirmed.
        if (!utils::isShenzhenMarket(param.m_strExchangeID)) {
            return 0.0;
        }
        // With the expire amount at DBL_MAX and m_dAmount 500000 the result is 500000; with both
        // at DBL_MAX it is 0. Only this group filters the unset mark: the default branch hands
        // m_dAmount back even when it is DBL_MAX.
        if (param.m_dExpireAmount != DBL_MAX) {
            return param.m_dExpireAmount;
        }
        return param.m_dAmount != DBL_MAX ? param.m_dAmount : 0.0;
    default: return param.m_dAmount;
    }
}

// Every recognised type returns from its own branch. `error` is written only through fail, so it
// keeps its old text on success and for an unrecognised type; judge by the return value, not by
// the text.
bool CAgreeRepurchaseHelper::isValid(const CCodeOrderParam& param, std::string& error, bool strict)
{
    const CRepurchaseAgreementParam agreement = paramOf(param);
    const double rate = param.m_dPrice;
    const int64_t quantity = param.m_nVolume;
    const bool shanghai = utils::isShanghaiMarket(param.m_instrument.m_strExchangeID);
    const int operationType = param.m_nOperationType;

    if (operationType == 1045) {
        const bool funded = agreement.m_dAmount > 0 && quantity > 0;
        // The rate is needed either way. Rate 3.5 with one pledged bond passes at amount 0; rate
        // 3.5 with amount 100000, quantity 0 and no bond is refused.
        if (!isSetRate(rate) || !(funded || !agreement.m_vecPledgeBonds.empty())) {
            return fail(error, "协议回购首期: 回购金额或回购利率或质押券数量无效");
        }
        return true;
    }
    if (operationType == 1046 || operationType == 1051 || operationType == 1077) {
        return strict ? fail(error, "协议回购: 弃用的操作类型") : true;
    }
    // These types pass without a look at rate, amount or quantity. 1069 is left out of the ranges
    // because it has its own test below.
    if (operationType == 1047 || (operationType >= 1063 && operationType <= 1068) ||
        (operationType >= 1070 && operationType <= 1076)) {
        return true;
    }
    if (operationType == 1048) {
        return isSetRate(rate) ? true : fail(error, "协议回购提前终止: 回购利率无效");
    }
    if (operationType == 1049) {
        // Comes before the rate test, so a strict Shanghai order gets this reason even when its
        // rate is invalid too.
        if (strict && shanghai) {
            return fail(error, "协议回购: 上海请使用提前购回正回购");
        }
        return isSetRate(rate) ? true : fail(error, "协议回购提前终止: 回购利率无效");
    }
    if (operationType == 1050) {
        return agreement.m_dAmount > 0 && isSetRate(rate) ? true : fail(error, "协议回购到期续做: 回购金额或回购利率无效");
    }
    if (operationType == 1069) {
        // Shanghai looks at the incoming quantity alone. With quantity 0 and m_nExchangedOut 10
        // the order is refused there but passes on other markets.
        if (shanghai) {
            return quantity >= 1 ? true : fail(error, "协议回购换券: 换入数量无效");
        }
        const bool any = agreement.m_dAmount > 0 || quantity > 0 || agreement.m_nExchangedOut > 0;
        return any ? true : fail(error, "协议回购换券: 换入数量或者换出数量或者换出孽息无效");
    }
    if (operationType == 1092 || operationType == 1093 || operationType == 1095 || operationType == 1096) {
        return strict && shanghai ? fail(error, "协议回购: 上海请使用确认/拒绝逆回购") : true;
    }
    if (operationType == 1094) {
        return strict && shanghai ? fail(error, "协议回购: 上海请使用解除质押正回购") : true;
    }
    // 1052 to 1062, 1078 to 1091 and every other operation: not an agreed-repurchase order.
    return false;
}

void CAgreeRepurchaseHelper::frozenContract(const std::string& key, int commandId)
{
    CContractMemory& m = memory();
    std::lock_guard<std::recursive_mutex> lock(m.m_mutex);
    // Creates the key's entry on first use. Repeated reports of one command leave a single id.
    m.m_frozen[key].insert(commandId);
}

void CAgreeRepurchaseHelper::unfrozenContract(const std::string& key, int commandId)
{
    CContractMemory& m = memory();
    std::lock_guard<std::recursive_mutex> lock(m.m_mutex);
    m.m_unfrozen[key].insert(commandId);
}

void CAgreeRepurchaseHelper::finishContract(const std::string& key)
{
    addTo(memory().m_finished, key);
}

void CAgreeRepurchaseHelper::advancefinishContract(const std::string& key)
{
    addTo(memory().m_finishedEarly, key);
}

void CAgreeRepurchaseHelper::releaseContract(const std::string& key)
{
    addTo(memory().m_released, key);
}

void CAgreeRepurchaseHelper::continueContract(const std::string& key)
{
    addTo(memory().m_renewed, key);
}

void CAgreeRepurchaseHelper::processCommand(const boost::shared_ptr<COrderCommand>& command)
{
    // The tests run left to right, so front() is reached only with at least one leg. That first
    // leg alone decides whether the command counts and which contract key it touches; later legs
    // are not read.
    if (!command || command->m_vecOrderParams.empty() ||
        !isContractCommandOperation(command->m_vecOrderParams.front().m_nOperationType)) {
        return;
    }
    const std::string key = getContractKey(command->m_vecOrderParams.front());
    // A command first seen when already completed leaves its id only among the completed ones,
    // which hold nothing. A running report that arrives after the completion does not hold the
    // contract again.
    if (DataHelper::isCommandCompleted(static_cast<EOrderCommandStatus>(command->m_nStatus))) {
        unfrozenContract(key, command->m_nCommandId);
    } else {
        frozenContract(key, command->m_nCommandId);
    }
}

void CAgreeRepurchaseHelper::processOrder(const boost::shared_ptr<COrderDetail>& order)
{
    trackTrade(order);
}

void CAgreeRepurchaseHelper::processDeal(const boost::shared_ptr<CDealDetail>& deal)
{
    trackTrade(deal);
}

void CAgreeRepurchaseHelper::fixContractInfo(boost::shared_ptr<CRepurchaseAgreementContractInfo> contract)
{
    if (!contract) {
        return;
    }
    CContractMemory& m = memory();
    // Held to the end of the function, so the command check and the trade notes are read from one
    // consistent state of the memory.
    std::lock_guard<std::recursive_mutex> lock(m.m_mutex);
    const std::string key = getContractKey(*contract);

    if (contract->m_nStatus == CONTRACT_STATUS_OPEN) {
        const auto frozen = m.m_frozen.find(key);
        if (frozen != m.m_frozen.end() && !frozen->second.empty()) {
            const auto unfrozen = m.m_unfrozen.find(key);
            // One command without a completion is enough to mark the contract, so the search stops
            // at the first.
            for (int commandId : frozen->second) {
                if (unfrozen == m.m_unfrozen.end() || unfrozen->second.count(commandId) == 0) {
                    contract->m_nStatus = CONTRACT_STATUS_COMMAND_RUNNING;
                    break;
                }
            }
        }
    }

    // Runs after the command check and can therefore replace the 64 just set. The order of the
    // tests is the ranking: a key noted as both finished and renewed ends as 'D'.
    if (isNeedFixAccount(contract->m_accountInfo)) {
        if (m.m_renewed.count(key) != 0) {
            contract->m_nStatus = CONTRACT_STATUS_RENEWED;
        } else if (m.m_finishedEarly.count(key) != 0) {
            contract->m_nStatus = CONTRACT_STATUS_FINISHED_EARLY;
        } else if (m.m_released.count(key) != 0) {
            contract->m_nStatus = CONTRACT_STATUS_RELEASED;
        } else if (m.m_finished.count(key) != 0) {
            contract->m_nStatus = CONTRACT_STATUS_FINISHED;
        }
    }
}

bool CAgreeRepurchaseHelper::isNeedFixAccount(const boost::shared_ptr<CAccountInfo>& account)
{
    // The pointer is tested first, so an empty account gives false before any field is read.
    return account && account->m_nPlatformId == kFixedPlatformId && account->m_strBrokerID == kFixedBrokerId;
}

bool CAgreeRepurchaseHelper::isHentouAccount(const boost::shared_ptr<CAccountInfo>& account)
{
    // Forwards the call, so a change to isNeedFixAccount's test changes this answer as well.
    return isNeedFixAccount(account);
}

boost::shared_ptr<CRepurchaseAgreementContractInfo> CAgreeRepurchaseHelper::getContractInfoByConfirmInfo(
    const boost::shared_ptr<CRepurchasePendingOrder>& /*pending*/)
{
    // Callers have to handle an empty pointer whatever quote they pass.
    return boost::shared_ptr<CRepurchaseAgreementContractInfo>();
}

void CAgreeRepurchaseHelper::fixConfirmInfo(const boost::shared_ptr<CRepurchasePendingOrder>& /*pending*/) {}

}  // namespace qnservice
