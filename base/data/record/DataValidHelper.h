#pragma once
// Whether a command, a task or an investment advice is good till cancelled (GTC), and whether it is still valid:
// a record of a past trade day is stale unless it is GTC. Trade days are 8-digit texts, compared as texts with
// the data center's maximum trade day; an empty day on either side means "no day to compare" and passes.
// Stateless and lock-free.

#include <string>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"
#include "records/CommandRecords.h"
#include "records/InvestAdviceRecords.h"

namespace qnservice {

class CDataValidHelper {
public:
    CDataValidHelper& operator=(const CDataValidHelper&) = default;
    CDataValidHelper& operator=(CDataValidHelper&&) = default;

    // Trader type 2048 or 64, validity kind 1 or 2, or a leg whose account is of broker type 14, 15 or 16.
    // The trader type is compared whole, not as bits: 2048 | 4 is not good till cancelled.
    static bool isGTCCommand(const boost::shared_ptr<COrderCommand>& command);
    // A leg of the task (getOrderParams) whose account is of broker type 14, 15 or 16.
    static bool isGTCTask(const boost::shared_ptr<CTaskDetail>& task);
    // An advice item whose account is of broker type 14, 15 or 16.
    static bool isGTCInvestAdvice(const boost::shared_ptr<CInvestAdvice>& advice);

    // Valid against the data center's maximum trade day: by the command's validity kind, its trader type and
    // trade date, or any leg's broker type. False for an empty pointer only: a command whose trade date was never
    // set passes whatever the maximum trade day, as does any while no maximum trade day is set. There is no test for
    // orders, deals or positions: a host compares their trade date with the day itself. No time of day is read
    // (m_nStartTime, the legs' m_nValidStart / m_nValidEnd): a command answers true before its start time too.
    // Nor is its status: an ended good-till-cancelled command (status 4, 5) stays valid; test
    // COrderCommandHelper::isEnd as well.
    static bool isValid(const boost::shared_ptr<COrderCommand>& command);
    // By the trader type and trade date of the task's command, or the broker type of any of its legs.
    static bool isValid(const boost::shared_ptr<CTaskDetail>& task);
    // By the broker type of any advice item's account and the advice's trade date.
    static bool isValid(const boost::shared_ptr<CInvestAdvice>& advice);
    // Broker types 14 to 16 are always valid; others when the date equals the maximum trade day, or either is
    // empty.
    static bool isValid(EKPBrokerType brokerType, const std::string& date);
    // True for broker types 14 to 16, and when either date is empty; else when the two texts are equal, byte
    // for byte: no format is checked, so "2024-01-5" against itself is true and "20240105" against "2024-01-05"
    // false.
    static bool isValid(EKPBrokerType brokerType, const std::string& date1, const std::string& date2);

protected:
    // Trader types 2048, 64 and 512 are always valid (512 without being GTC); inter-bank (32768), bond tender and
    // offline IPO records are valid once the maximum trade day has reached their date (stale before it); all
    // others only on the maximum trade day.
    static bool isValid(EKpTraderType traderType, const std::string& date);

private:
    // The tests against one reading of the maximum trade day: not callable by a host, which asks isValid after
    // setMaxTradeDay.
    static bool isValidOn(EKpTraderType traderType, const std::string& date, const std::string& maxTradeDay);
    static bool isValidOn(const boost::shared_ptr<COrderCommand>& command, const std::string& maxTradeDay);
    static bool isValidOn(const boost::shared_ptr<CTaskDetail>& task, const std::string& maxTradeDay);
    static bool isValidOn(const boost::shared_ptr<CInvestAdvice>& advice, const std::string& maxTradeDay);

    // The data center's maximum trade day; empty without a data center.
    static std::string currentMaxTradeDay();
};

}  // namespace qnservice
