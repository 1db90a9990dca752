#pragma once
// Every record of one type of an account store, as the caller's record class.

#include <vector>

#include <boost/shared_ptr.hpp>

#include "account/CAccountData.h"

namespace qnservice {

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
