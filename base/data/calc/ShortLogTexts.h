#pragma once
// Pieces of record log texts: flags as words or letters, and the short texts of a list or map of records.

#include <sstream>
#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>

namespace qnservice {
namespace logtext {

// "true" or "false".
inline const char* trueFalse(bool value)
{
    return value ? "true" : "false";
}

// "T" or "F".
inline const char* letterTF(bool value)
{
    return value ? "T" : "F";
}

// The record of a list entry, or the value of a map entry.
template <class T>
const boost::shared_ptr<T>& recordOf(const boost::shared_ptr<T>& record)
{
    return record;
}

template <class K, class T>
const boost::shared_ptr<T>& recordOf(const std::pair<const K, boost::shared_ptr<T> >& entry)
{
    return entry.second;
}

// `write(os, record)` for each entry of a list (or each value of a map) that is set; null entries are skipped.
template <class Range, class Write>
std::string joinShortTexts(const Range& records, Write write)
{
    std::ostringstream os;
    bool first = true;
    for (const auto& entry : records) {
        const auto& record = recordOf(entry);
        if (!record) {
            continue;
        }
        if (!first) {
            os << " ";
        }
        first = false;
        write(os, *record);
    }
    return os.str();
}

}  // namespace logtext
}  // namespace qnservice
