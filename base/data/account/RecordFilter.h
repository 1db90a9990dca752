#pragma once
// Narrowing a caller's list or map of records with a chain of predicates.
//
// The filters bind to the caller's container and change it in place: only the records that every item accepts
// stay, in their order. The library supplies no item of its own (no live-order, instrument or time-of-day item
// either): IFilterItem is the only item class, and callers implement it. Only lists of IData pointers are taken: copy a
// typed list (CAccountData::OrderVector) into one.

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "tessor/IData.h"

namespace qnservice {

class IFilterItem {
public:
    IFilterItem() = default;
    IFilterItem(const IFilterItem&) = default;
    IFilterItem(IFilterItem&&) = default;
    IFilterItem& operator=(const IFilterItem&) = default;
    IFilterItem& operator=(IFilterItem&&) = default;
    virtual ~IFilterItem() = default;

    // True keeps the record. Empty record pointers are asked about like any other.
    virtual bool accept(boost::shared_ptr<IData> record) = 0;
    // A short name of the predicate for the caller's own logs; the filters never ask for it.
    virtual std::string getName() const = 0;
};

typedef boost::shared_ptr<IFilterItem> IFilterItemPtr;

class VectorFilter {
public:
    explicit VectorFilter(std::vector<boost::shared_ptr<IData>>& records);

    // Keeps the records no item rejects. Items are asked in order and the first rejection ends the asking;
    // empty items are skipped; an empty list leaves the vector untouched.
    VectorFilter& filter(const std::vector<boost::shared_ptr<IFilterItem>>& items);

private:
    std::vector<boost::shared_ptr<IData>>& m_records;
};

class MapFilter {
public:
    explicit MapFilter(std::map<std::string, boost::shared_ptr<IData>>& records);

    // As VectorFilter::filter, entries visited in key order; kept entries keep their keys.
    MapFilter& filter(const std::vector<boost::shared_ptr<IFilterItem>>& items);

private:
    std::map<std::string, boost::shared_ptr<IData>>& m_records;
};

}  // namespace qnservice
