#pragma once
// Records of an account store read as the caller's record class: one record by key, or every record of a type.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "account/CAccountData.h"

namespace qnservice {

// The record of the type id under the key (its 64-bit hash key or its text key) as T. No such record (or no
// store) leaves out as it was, so a reused pointer still holds the earlier record: reset out first; a record of
// another class sets out empty rather than handing back a wrong type.
// The store locks itself for the look-up.
template <class T, class Key>
void getDataAs(CAccountData& store, int typeId, const Key& key, boost::shared_ptr<T>& out)
{
    static_assert(std::is_convertible<Key, uint64_t>::value || std::is_convertible<Key, std::string>::value,
                  "a record key is its 64-bit hash key or its text key");
    const boost::shared_ptr<IData> found = store.getData(typeId, key);
    if (found) {
        out = boost::dynamic_pointer_cast<T>(found);
    }
}

template <class T, class Key>
void getDataAs(const boost::shared_ptr<CAccountData>& store, int typeId, const Key& key, boost::shared_ptr<T>& out)
{
    if (store) {
        getDataAs(*store, typeId, key, out);
    }
}

// Replaces out by the store's records of the type id, in the store's order (ascending hash key), each cast to
// T (an empty entry for a record of another class). No records, or no store, leave out empty. Taken under the
// store's record lock; a type the store does not hold is not added to it.
template <class T>
void getDataListAs(const boost::shared_ptr<CAccountData>& store, int typeId, std::vector<boost::shared_ptr<T> >& out)
{
    out.clear();
    if (!store) {
        return;
    }
    CAccountData::Lock lock(store);
    const TypeDataMap& datas = store->getDatas();
    const TypeDataMap::const_iterator found = datas.find(typeId);
    if (found == datas.end()) {
        return;
    }
    out.reserve(found->second.size());
    for (const HashDataMap::value_type& entry : found->second) {
        out.push_back(boost::dynamic_pointer_cast<T>(entry.second));
    }
}

}  // namespace qnservice
