#pragma once
// Agreed-repurchase contracts: one contract key for every record that refers to a contract, the contract and
// confirmation ids inside broker texts, the process-wide memory of running, finished, renewed and released
// contracts with the status correction built on it, and the validation of agreed-repurchase order parameters.
//
// The memory only grows while the process runs; every function may be called from any thread. Empty pointers
// change nothing.

#include <string>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"
#include "records/AccountInfo.h"
#include "records/CommandRecords.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"

namespace qnservice {

class CAgreeRepurchaseHelper {
public:
    // Contract status codes (characters held in the contract record's int).
    enum EContractStatus : int {
        CONTRACT_STATUS_OPEN = '1',
        CONTRACT_STATUS_COMMAND_RUNNING = 64,
        CONTRACT_STATUS_FINISHED = 'A',
        CONTRACT_STATUS_FINISHED_EARLY = 'B',
        CONTRACT_STATUS_RELEASED = 'C',
        CONTRACT_STATUS_RENEWED = 'D',
    };

    // Account key, "__" and the contract id, with the key number before a Shanghai id of fewer than 9 characters.
    // On Shanghai ("SH", "SHFI") such an id is preceded by the key number in decimal, with nothing between them,
    // since Shanghai reuses short ids across key numbers: key 7 and "123456" give "<account key>__7123456", and
    // so do key 71 and "23456". Any other market, or an id of 9 characters or more, takes no key number. Empty
    // without an account.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& contractId, int keyNumber);

    // The key of this helper's contract memory, not the store's key of a contract record (its getKey(), with
    // market and side). genKey of the record's account, market, contract id and key number: a contract its
    // m_nContractKey; an order or deal m_pAgreeRepurchaseParam->m_nContractKey, 0 without that parameter (so a
    // short Shanghai id then keys "<account key>__0123456", not its contract's "<account key>__7123456": set the
    // parameter); an order parameter (leg) the field "contractKey" of its m_extraParams document, which is read
    // as a whole as the CRepurchaseAgreementParam (leg.m_extraParams = agreement.toBson(); not a sub-document),
    // 0 when absent.
    static std::string getContractKey(const CCodeOrderParam& param);
    static std::string getContractKey(const CRepurchaseAgreementContractInfo& contract);
    static std::string getContractKey(const CDealDetail& deal);
    static std::string getContractKey(const COrderDetail& order);
    // genKey of a pending quote's account, market (m_strExchangeID), contract id (getContractID) and key number
    // (m_nContractKey).
    static std::string getContractkey(const CRepurchasePendingOrder& pending);

    // The contract id: a contract number up to its first "|", or the part of a confirmation text that holds it.
    // A text of two or three parts: the group "agreependordercontractat0" of the account's platform puts the
    // contract id first, else second; empty without an account. A pending quote's contract id ignores that group
    // and needs no account: the part at the index of the setting "getSHQuoteContractIndex" /
    // "getSZQuoteContractIndex" (by platform id, by m_strExchangeID "SH" / "SZ"), else the last part.
    // An order or deal reads m_strContractNo, or while that is empty m_pAgreeRepurchaseParam->m_strContractID; a
    // contract its m_strContractID; an order parameter its agreement's m_strContractID, else its confirmation text.
    static std::string getContractID(const CCodeOrderParam& param);
    static std::string getContractID(const CRepurchaseAgreementContractInfo& contract);
    static std::string getContractID(const CDealDetail& deal);
    static std::string getContractID(const COrderDetail& order);
    static std::string getContractID(const CRepurchasePendingOrder& pending);

    // The confirmation id: the part of the confirmation text that holds it (two or three parts: second on the
    // platforms of "agreependordercontractat0", else first; empty without an account; four or more: the third).
    static std::string getConfirmID(const CRepurchasePendingOrder& pending);
    static std::string getConfirmID(const CCodeOrderParam& param);

    // The amount an operation of the given type moves, from the param's m_dAmount and m_dExpireAmount:
    // 1066, 1068, 1071, 1073, 1076, 1093 and 1096 move none (0); 1074, 1075, 1094 and 1095 move money only
    // on Shenzhen (m_strExchangeID): there m_dExpireAmount unless it is DBL_MAX, then m_dAmount unless it is
    // DBL_MAX, then 0; 0 on any other market. Both fields default to 0, not DBL_MAX: an expire amount left at
    // its default answers 0, whatever m_dAmount holds. Every other type gives m_dAmount as it is.
    static double getAmount(const CRepurchaseAgreementParam& param, EOperationType operationType);

    // Whether the order parameter may be sent; on failure the reason, when there is one, goes to `error`.
    // `strict` refuses the operation types that are kept only for old screens. The rate is the leg's m_dPrice
    // (above 0, not DBL_MAX), the quantity its m_nVolume; the agreement is the leg's m_extraParams read as a
    // CRepurchaseAgreementParam (m_dAmount, m_vecPledgeBonds, m_nExchangedOut). 1045 needs the rate and either
    // an amount and a quantity above 0 or a pledged bond.
    static bool isValid(const CCodeOrderParam& param, std::string& error, bool strict);

    // Memory of commands on a contract: running or completed command ids per contract key.
    static void frozenContract(const std::string& key, int commandId);
    // Notes the command as completed on the contract key: fixContractInfo no longer counts it as holding the
    // contract, whether this note comes before or after frozenContract's.
    static void unfrozenContract(const std::string& key, int commandId);
    // Memory of contracts finished, finished early, released or renewed by an order or deal.
    static void finishContract(const std::string& key);
    // Notes the contract key as finished early by an order or deal, for fixContractInfo.
    static void advancefinishContract(const std::string& key);
    // Notes the contract key as released by an order or deal, for fixContractInfo.
    static void releaseContract(const std::string& key);
    // Notes the contract key as renewed by an order or deal, for fixContractInfo.
    static void continueContract(const std::string& key);

    // Feed the memory from a command, order or deal the host receives. A command counts only when its first leg's
    // operation acts on a contract (1047 to 1051, 1065 to 1077, 1092 to 1096): running it holds the contract,
    // completing it releases it. Orders and deals count only for the accounts of isNeedFixAccount, by their
    // broker price type (146 finished, 147, 148, 159 finished early, 161, 162 released, 149, 154 renewed); any
    // other record changes nothing.
    static void processCommand(const boost::shared_ptr<COrderCommand>& command);
    // Feeds the memory from an order of an isNeedFixAccount account by its broker price type (146 finished; 147,
    // 148, 159 finished early; 161, 162 released; 149, 154 renewed); an empty pointer or any other order changes
    // nothing.
    static void processOrder(const boost::shared_ptr<COrderDetail>& order);
    // Feeds the memory from a deal, by the same rules as processOrder; an empty pointer changes nothing.
    static void processDeal(const boost::shared_ptr<CDealDetail>& deal);

    // Corrects the contract's status from the memory, in place: an open contract ('1') with a command still
    // holding it becomes 64; then, for the accounts of isNeedFixAccount, a renewal ('D'), early finish ('B'),
    // release or finish noted on the key replaces whatever status the contract has (one already finished, 'A',
    // included), the first of them in that order. Without such a note the status stays. Only the status
    // changes (never the amount or term), and no other call reads the memory back: call this on a copy to see it.
    static void fixContractInfo(boost::shared_ptr<CRepurchaseAgreementContractInfo> contract);

    // The accounts whose contract statuses come late from their counter and are corrected from orders and
    // deals: platform 10212 with the broker-id text "10212".
    static bool isNeedFixAccount(const boost::shared_ptr<CAccountInfo>& account);
    // The same test as isNeedFixAccount: platform 10212 with the broker-id text "10212"; false for an empty
    // pointer.
    static bool isHentouAccount(const boost::shared_ptr<CAccountInfo>& account);

    // No contract is looked up from a pending quote: always empty.
    static boost::shared_ptr<CRepurchaseAgreementContractInfo> getContractInfoByConfirmInfo(
        const boost::shared_ptr<CRepurchasePendingOrder>& pending);
    // Pending quotes need no correction: does nothing.
    static void fixConfirmInfo(const boost::shared_ptr<CRepurchasePendingOrder>& pending);
};

}  // namespace qnservice
