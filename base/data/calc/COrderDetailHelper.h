#pragma once
// Static services over orders: the text key of an order and the tests that say whether an order is final.
//
// Every function is stateless, takes no lock, never logs and never throws. Records are read as they are, so
// callers pass records that no other thread changes meanwhile.

#include <string>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"
#include "records/AccountInfo.h"

namespace qnservice {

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
    static std::string key(const boost::shared_ptr<CAccountInfo>& account, int first, int second,
                           const std::string& orderRef);
    static std::string key(const std::string& accountKey, int first, int second, const std::string& orderRef);

    // ---- Completion ------------------------------------------------------------------------------------------
    // Whether the order will trade no more. Stock, credit, NEEQ and Hong Kong connect accounts go by the entrust
    // status alone; other accounts also by the submit status and by a fully traded volume. False without an
    // account.
    static bool completed(const COrderDetail& order);
    // An order request is completed once its completion amount is above the tolerance.
    static bool completed(const COrderInfo& order);

    // Final entrust statuses of stock, Shanghai and Shenzhen connect and agreed-repurchase orders: '5', '6', '8'
    // and '9'. The text forms test the first character; an empty text is not final.
    static bool isStkComplete(EEntrustStatus status);
    static bool isStkComplete(const std::string& status);
    static bool isHGTComplete(EEntrustStatus status);
    static bool isHGTComplete(const std::string& status);
    static bool isSgtComplete(EEntrustStatus status);
    static bool isSgtComplete(const std::string& status);
    static bool isAgreementRepurchaseComplete(EEntrustStatus status);
    static bool isAgreementRepurchaseComplete(const std::string& status);

    // ---- Order tests (COrderDetailHelperOperations.cpp) --------------------------------------------------
    // An ordinary trade: broker price type '1' or '2' and entrust type '0', '6', '7' or '9'. False for an empty
    // pointer.
    static bool isOrdinaryOperation(const COrderDetail& order);
    static bool isOrdinaryOperation(const boost::shared_ptr<COrderDetail>& order);
};

}  // namespace qnservice
