#pragma once
// Keeps one failing listener from silencing the others: the combiner of the data center's record signals runs
// every slot even when one throws, logs the exception at ERROR with the record the signal carries, and goes on
// with the next slot.
//
// Signals hand their slots the record, but not to the combiner; the code raising a signal therefore names the
// record for the time of the call with a CSignalRecordScope on its own thread.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "utils/QNLog.h"

namespace qnservice {

// What a record signal carries, for the log line of a slot that throws.
struct CSignalRecord {
    int m_nTypeId = 0;
    std::string_view m_strKey;
    // When set, gives the key in place of m_strKey: a text built only for a slot that throws.
    std::string_view (*m_pfnKey)(void* source) = nullptr;
    void* m_pKeySource = nullptr;

    // The record key for the log line: m_pfnKey's text when set, else m_strKey.
    std::string_view key() const { return m_pfnKey != nullptr ? m_pfnKey(m_pKeySource) : m_strKey; }
};

namespace detail {
// The record named by the innermost live scope on this thread; null outside any scope. Only the data center's
// record signals are raised under one: onDataUpdate names the record's type and key, onDatasUpdate the batch's
// first type and "<n> records" (no record key). A store's subscription callbacks (CAccountData::subscribe) run
// outside any, so it is null there: read the record's own getKey().
inline const CSignalRecord*& currentSignalRecord()
{
    static thread_local const CSignalRecord* record = nullptr;
    return record;
}
}  // namespace detail

// Names the record of the signal raised on this thread while it lives; scopes nest (a slot may raise another).
class CSignalRecordScope {
public:
    // Names a text of the caller's, which outlives the scope: every single-record signal of the data center is
    // raised under one, so the key is not copied.
    CSignalRecordScope(int typeId, const std::string& key) : m_previous(detail::currentSignalRecord())
    {
        m_record.m_nTypeId = typeId;
        m_record.m_strKey = key;
        detail::currentSignalRecord() = &m_record;
    }
    // Keeps a text made for the scope.
    CSignalRecordScope(int typeId, std::string&& key)
        : m_owned(std::move(key)), m_previous(detail::currentSignalRecord())
    {
        m_record.m_nTypeId = typeId;
        m_record.m_strKey = m_owned;
        detail::currentSignalRecord() = &m_record;
    }
    // Names a key that `key` gives from `source` when a slot throws; the source outlives the scope and gives
    // the same text whenever it is asked.
    CSignalRecordScope(int typeId, std::string_view (*key)(void* source), void* source)
        : m_previous(detail::currentSignalRecord())
    {
        m_record.m_nTypeId = typeId;
        m_record.m_pfnKey = key;
        m_record.m_pKeySource = source;
        detail::currentSignalRecord() = &m_record;
    }
    ~CSignalRecordScope() { detail::currentSignalRecord() = m_previous; }
    CSignalRecordScope(const CSignalRecordScope&) = delete;
    CSignalRecordScope& operator=(const CSignalRecordScope&) = delete;

private:
    std::string m_owned;
    CSignalRecord m_record;
    const CSignalRecord* m_previous;
};

class CSlotGuardCombiner {
public:
    typedef void result_type;

    // Runs every slot in turn; one that throws is logged at ERROR with the current record and the next runs.
    template <class InputIterator>
    void operator()(InputIterator first, InputIterator last) const
    {
        for (; first != last; ++first) {
            try {
                *first;
            } catch (const std::exception& e) {
                logFailure(e.what());
            } catch (...) {
                logFailure("unknown exception");
            }
        }
    }

private:
    static void logFailure(const char* what)
    {
        const CSignalRecord* record = detail::currentSignalRecord();
        QN_LOG_FMT(QN_LOG_ERROR, "[DataCenter] a record signal's slot threw ({}): type {} key {}", what,
                   record ? record->m_nTypeId : 0, record ? record->key() : std::string_view());
    }
};

}  // namespace qnservice
