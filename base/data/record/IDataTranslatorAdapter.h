#pragma once
// What the record translator asks of its host: order references of an account (the host numbers the reference
// texts it hands out) and instruments for their names.
//
// The translator does not own its adapter and never deletes it; the destructor is protected so that nobody
// deletes a host's adapter through this interface either.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "records/MarketRecords.h"

namespace qnservice {

class IDataTranslatorAdapter {
public:
    // A fresh numeric order reference of the account. The host's own; the translator does not call it.
    virtual int genRefId(const boost::shared_ptr<CAccountInfo>& account) = 0;
    // The numeric order reference of a reference text of the account. Asked only for a record that carries an
    // account: a record without m_accountInfo gets order reference 0 in its version-2 tag, no call, no line.
    virtual int getRefId(const boost::shared_ptr<CAccountInfo>& account, const std::string& refText) = 0;
    // Records the text of a numeric order reference. The host's own; the translator does not call it.
    virtual void setRefText(const boost::shared_ptr<CAccountInfo>& account, int refId,
                            const std::string& refText) = 0;
    // The reference text of a numeric order reference of the account.
    virtual std::string getRefText(const boost::shared_ptr<CAccountInfo>& account, int refId) = 0;
    // The instrument of a market (exchange code) and code, or empty.
    virtual boost::shared_ptr<CInstrumentDetail> findInstrument(const std::string& market,
                                                                const std::string& code) = 0;
    // Forgets the references of an account. The host's own; the translator does not call it.
    virtual void clearRefs(const boost::shared_ptr<CAccountInfo>& account) = 0;

protected:
    IDataTranslatorAdapter() = default;
    IDataTranslatorAdapter(const IDataTranslatorAdapter&) = default;
    IDataTranslatorAdapter& operator=(const IDataTranslatorAdapter&) = default;
    ~IDataTranslatorAdapter() = default;
};

}  // namespace qnservice
