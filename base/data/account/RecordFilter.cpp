/*
 * Narrows a caller's vector or map in place: the accepted records are copied into a fresh
 * container, which is then swapped with the caller's, and the returned reference lets calls be
 * chained.
 */
#include "account/RecordFilter.h"

namespace qnservice {

namespace {

bool acceptedByAll(const std::vector<boost::shared_ptr<IFilterItem>>& items, const boost::shared_ptr<IData>& record)
{
    for (const boost::shared_ptr<IFilterItem>& item : items) {
        if (item && !item->accept(record)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Only a reference is kept, so the vector must outlive the filter.
VectorFilter::VectorFilter(std::vector<boost::shared_ptr<IData>>& records) : m_records(records) {}

VectorFilter& VectorFilter::filter(const std::vector<boost::shared_ptr<IFilterItem>>& items)
{
    if (items.empty()) {
        return *this;
    }
    std::vector<boost::shared_ptr<IData>> kept;
    kept.reserve(m_records.size());
    for (const boost::shared_ptr<IData>& record : m_records) {
        if (acceptedByAll(items, record)) {
            kept.push_back(record);
        }
    }
    // Swapped once all records have been asked, so an accept() that throws leaves the caller's
    // vector as it was.
    m_records.swap(kept);
    return *this;
}

MapFilter::MapFilter(std::map<std::string, boost::shared_ptr<IData>>& records) : m_records(records) {}

MapFilter& MapFilter::filter(const std::vector<boost::shared_ptr<IFilterItem>>& items)
{
    // An empty list would keep every entry anyway, so the copying is spared.
    if (items.empty()) {
        return *this;
    }
    std::map<std::string, boost::shared_ptr<IData>> kept;
    for (const auto& entry : m_records) {
        if (acceptedByAll(items, entry.second)) {
            // Keys arrive in order, so each insertion goes at the end.
            kept.emplace_hint(kept.end(), entry.first, entry.second);
        }
    }
    m_records.swap(kept);
    return *this;
}

}  // namespace qnservice
