#pragma once
// Base of the client's data center. The library's DataCenter implements it and the host registers that object
// with TraderCenter; the rest of the client reaches accounts and shared market tables through it.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "utils/QNError.h"

namespace qnservice {

class CAccountData;
class CAccountInfo;
class IData;

// Rating and issuing data of one bond, as the bond-level table of the quote server gives it.
struct BondInfo {
    std::string m_strColumn2Text;
    std::string m_strCode;  // the key of the structure in the level table
    std::string m_strColumn1Text;
    std::string m_strFirstLevel;
    std::string m_strColumn17Text;
    std::string m_strColumn17Hash;  // decimal text of utils::hash of the column-17 text
    std::string m_strSecondLevel;
    int m_nIssuingMethod = 0;
    std::string m_strColumn29Text;
    std::string m_strGuarantee;
};

class IDataCenter {
public:
    // One record of an account changed (the error tells a failed update from a normal one).
    typedef boost::signals2::signal<void(boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError)>
        DataUpdateSignal;
    // A batch of records of an account changed.
    typedef boost::signals2::signal<void(boost::shared_ptr<CAccountInfo>, std::vector<boost::shared_ptr<IData>>)>
        DatasUpdateSignal;

    IDataCenter();
    virtual ~IDataCenter();

    IDataCenter(const IDataCenter&) = delete;
    IDataCenter& operator=(const IDataCenter&) = delete;

    // The account store registered under the account key, or empty. Returned by value: the registry may drop the
    // entry at any time, and the caller's copy keeps the store alive.
    virtual boost::shared_ptr<CAccountData> getAccount(const std::string& accountKey) = 0;

    DataUpdateSignal onDataUpdate;
    DatasUpdateSignal onDatasUpdate;
};

}  // namespace qnservice
