#pragma once
// Over-the-counter business (funds, deposits, bills, spot goods, transfers of custody) travels through the same
// order commands as exchange trading:
//   COtcParamHelper      packs and reads the OTC parameter records of a command and classifies commands;
//   COtcConfirmHelper    turns the counter's confirms into OTC deals and bill positions, classifies confirm and
//                        operation types;
//   COtcOrderInfoHelper  tests OTC order statuses, computes simple interest and makes a command of an OTC order;
//   the log texts of OTC records.
// Static members only; no state and no lock of their own (packing takes the command's record lock).

#include <string>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"

namespace qnservice {

class CAccountDetail;
class COrderCommand;
class COTCBillPositionDetail;
class COTCConvertConfirm;
class COTCDealContractConfirm;
class COTCDealDetail;
class COTCDrawBillConfirm;
class COTCFundEstablishConfirm;
class COTCOrderParam;
class COTCPositionDetail;
class COtcOrderInfo;
class CTransferOfCustodyDealDetail;
class CTransferOfCustodyParam;

class COtcParamHelper {
public:
    COtcParamHelper() = delete;

    // The "otcParam" record of the command's parameter document; empty for an empty command, no such field or a
    // field that holds no document.
    static boost::shared_ptr<COTCOrderParam> getOtcParam(const boost::shared_ptr<COrderCommand>& command);
    // Replaces the command's whole parameter document (m_params) by one holding only "otcParam" (under the
    // command's lock): every other field of it is gone. Nothing happens when either pointer is empty.
    static void packOtcParam(boost::shared_ptr<COrderCommand>& command, const boost::shared_ptr<COTCOrderParam>& param);
    // The same for the transfer-of-custody record "tocparam".
    static boost::shared_ptr<CTransferOfCustodyParam> getTransferParam(const boost::shared_ptr<COrderCommand>& command);
    // Replaces the command's parameter document by one holding only "tocparam" (under the command's lock); nothing
    // happens when either pointer is empty. The record goes in whole, as toBson writes it: its accounts' login
    // texts are in the in-memory document; the command's stored form leaves them out and its texts mask them
    // (documentWithoutSecrets, documentWithSecretsMasked in tessor/IData.h).
    static void packTransferParam(boost::shared_ptr<COrderCommand>& command,
                                  const boost::shared_ptr<CTransferOfCustodyParam>& param);

    // An OTC command (m_nTraderType exactly 512), or an OTC transfer of custody: m_nTraderType exactly 0x2000000
    // with a "tocparam" record (getTransferParam) whose m_nBusinessType is 1082; the "otcParam" record's business
    // type is not read. Trader types are compared whole: 0x2000000 | 512 answers false.
    static bool isOtcProcess(const boost::shared_ptr<COrderCommand>& command);
    // Whether the command goes through centralized trading. False only for an OTC command (trader type 512) of
    // trade mode 6 whose "otcParam" has business type (m_nBusinessType) 200 with order kind (m_nOrderKind) 2, or
    // business type 200, 201 or 202 with order kind 0 and m_nFlag 0; true for everything else (201 or 202 with
    // order kind 2, 200 with order kind 1 or 3, 203, 204, 205, 1159, no "otcParam", an empty command). The library
    // gives order kinds no names; it reads only 0 and 2 here.
    static bool isCentralizedTrade(const boost::shared_ptr<COrderCommand>& command);

    // ISO 4217 numeric code of a currency code ("USD" -> "840"); "156" (CNY) for any other text, lower case
    // ("usd") and unknown codes included, no line. The reverse is getCcyName (record/AccountMoneyHelper.h).
    static std::string ccyName2Ccy(std::string& currencyName);
};

class COtcConfirmHelper {
public:
    COtcConfirmHelper() = delete;

    // The tests take a named variable (a non-const reference): copy a literal into one first.

    static bool isOTCFundType(EOTCFundConfirmType& type);     // 0 to 5
    static bool isDepositType(EOTCFundConfirmType& type);     // 23 to 30 except 26
    static bool isDrawType(EOTCFundConfirmType& type);        // 31 to 36
    static bool isOTCFundByOperationType(EOperationType& operation);       // 200 to 204
    static bool isDepositByOperationType(EOperationType& operation);       // 205, 206, 209
    static bool isDepositAskByOperationType(EOperationType& operation);    // 207, 208
    static bool isDrawDepositByOperationType(EOperationType& operation);   // 210
    static bool isOTCSpotGoodsByOperationType(EOperationType& operation);  // 1159, 1160

    // Deposit confirm types to the type they are booked as (20 -> 24, 21 -> 25, 22 -> 23, 26 -> 27); any other
    // type comes back as it is, the argument unchanged.
    static EOTCFundConfirmType transType(EOTCFundConfirmType& type);
    // Deposit requests to the deposit they ask for (207 -> 205, 208 -> 206); any other operation comes back as it
    // is.
    static EOperationType transDepositOpType(EOperationType operation);
    // The deposit kind of a deposit platform: sets its code and returns its display name: 150008 "01" "托管账号",
    // 150009 "91" "协议存款", 150010 "01" "活期存款", 150011 "92" "定期存款", 150012 "93" "通知存款"; code "01"
    // and the empty name for other platforms (so tell 150010 by its name, not its code).
    static std::string getDepositeType(EKPPlatForm platform, std::string& code);

    // Confirms to deals. Each does nothing when an input or output pointer is empty; each copies the command
    // id, the account (shared), the confirm type, the trade id and the trade date into the deal. Other fields
    // are left as the deal held them. A fund establish confirm adds market, code, name, confirm date and remark,
    // then by `type`: 0 fee and refund; 1 fee, refund, amount, share, business type, second amount and its kind;
    // 2 fee, refund, amount, share, business type (no second amount); 3 fee, refund, amount, share (status 0);
    // 5 business type (status 1); 52, 53 amount, share, fee (status 3); any other type nothing more. Status of
    // 0, 1, 2: 1 when nothing is to come back (refund 0; for 1 also a second amount of kind 1), else 0. A draw
    // bill confirm: begin and end dates, remark, amount (as amount and share), rate and percentage (rate x 100),
    // status 0, business type -1, kind 3.
    static void translateOtcDeal(boost::shared_ptr<COTCDealDetail>& deal,
                                 const boost::shared_ptr<COTCFundEstablishConfirm>& confirm, EOTCFundConfirmType type);
    static void translateOtcDeal(boost::shared_ptr<COTCDealDetail>& deal,
                                 const boost::shared_ptr<COTCDrawBillConfirm>& confirm, EOTCFundConfirmType type);
    // A fund conversion confirm to its two legs: the out leg the source fund's share and amount (share x unit
    // value), the in leg the target fund's, both status 1 and fee 0; nothing when a pointer is empty. The caller
    // makes both legs; a unit value of 0 gives an amount of 0, no line. Each leg also gets the confirm's command
    // id, account, trade id, trade date, confirm date and market, and its code: the out leg the confirm's
    // m_strInstrumentID, the in leg its m_strTargetInstrumentID; its confirm type is OTC_CONFIRM_OUT_LEG (13) or
    // OTC_CONFIRM_IN_LEG (14), its business type the confirm's m_nOutBusinessType or m_nInBusinessType.
    static void translateOtcConvertDeal(boost::shared_ptr<COTCDealDetail>& outLeg,
                                        boost::shared_ptr<COTCDealDetail>& inLeg,
                                        const boost::shared_ptr<COTCConvertConfirm>& confirm);
    // A transfer of custody to its two legs: each the volume of its side's instrument at its side's price, status
    // 0, the fee on the out leg only; nothing when a pointer is empty. A deal has no price field: m_strExchangeID
    // and m_strInstrumentID are the side's (m_strOut... / m_strIn...), m_dShare the volume, m_dAmount the volume
    // times the side's price (m_dOutPrice / m_dInPrice), m_dFee the transfer's fee (out leg).
    static void translateTransferDeal(boost::shared_ptr<COTCDealDetail>& outLeg,
                                      boost::shared_ptr<COTCDealDetail>& inLeg,
                                      const boost::shared_ptr<CTransferOfCustodyDealDetail>& transfer);
    // Fills the deal and the bill position from the confirm (account, command, trade id, amount, rate, dates);
    // the position's m_dIncome is left 0 (calcInterest gives it).
    static void translateOtcStruct(boost::shared_ptr<COTCDealDetail>& deal,
                                   boost::shared_ptr<COTCBillPositionDetail>& position,
                                   const boost::shared_ptr<COTCDealContractConfirm>& confirm, EOTCFundConfirmType type);
};

class COtcOrderInfoHelper {
public:
    COtcOrderInfoHelper() = delete;

    // Statuses 3, 4, 5 and 6 are final.
    static bool isEnd(EOTCOrderStatus status);
    // Simple interest principal x rate x days / 365 over the whole days from begin to end (0 when end is not
    // after begin, or when a date is empty or unreadable); rate is a fraction (0.03 for 3 %). Dates are
    // "yyyymmdd", "yyyy-mm-dd" or "yyyy/mm/dd"; an impossible day counts on ("20240230" is 20240301).
    static double calcInterest(double principal, double rate, const std::string& beginDate, const std::string& endDate);
    // An OTC command (trader type 512) with the order's command and group ids and one leg: account, market, code, name,
    // volume (m_dNum truncated toward zero: 999.9999999 gives 999), amount (m_dOccurBalance), price, date
    // (m_strOrderDate, into the leg's m_strOtcDate) and remark (into m_strOtcText), OTC flag '1'; its "otcParam"
    // (packOtcParam) holds only account, market, code, m_dNum, m_dOccurBalance and the date. Nothing else is carried,
    // no line: the otcParam's business type (m_nBusinessType 0), instrument name and net value, the leg's operation
    // type (-1), the command's trade mode (0, so isCentralizedTrade answers true). A host that tells a subscription
    // from a redemption by the command sets them itself. Empty for an empty order.
    static boost::shared_ptr<COrderCommand> createFakeCmd(const boost::shared_ptr<COtcOrderInfo>& order);
    // One-line log text of the OTC order: command id, account, status, amounts and types; empty for an empty
    // order.
    static std::string getLogString(const boost::shared_ptr<COtcOrderInfo>& order);
};

// Log texts; an empty pointer gives the empty text (a record with empty fields gives the layout with blanks).
class COtcAccountDetailHelper {
public:
    COtcAccountDetailHelper() = delete;
    // The account and its balance, available, assets, frozen and profit figures.
    static std::string getLogString(const boost::shared_ptr<CAccountDetail>& detail);
};

class COtcPositionHelper {
public:
    COtcPositionHelper() = delete;
    // The account, instrument, shares (total and usable), market value, cost and profit.
    static std::string getLogString(const boost::shared_ptr<COTCPositionDetail>& position);
};

class COtcDealHelper {
public:
    COtcDealHelper() = delete;
    // Also empty for a deal without account.
    static std::string getLogString(const boost::shared_ptr<COTCDealDetail>& deal);
};

}  // namespace qnservice
