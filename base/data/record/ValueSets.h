#pragma once
// Membership tests of a code in a short list of values or closed ranges, as the code tables of operations, price
// types and broker price types are written.

#include <initializer_list>

namespace qnservice {

// Closed range of values.
struct CCodeRange {
    int low;
    int high;
};

inline bool inRanges(int value, std::initializer_list<CCodeRange> ranges)
{
    for (const CCodeRange& range : ranges) {
        if (value >= range.low && value <= range.high) {
            return true;
        }
    }
    return false;
}

inline bool isOneOf(int value, std::initializer_list<int> values)
{
    for (const int v : values) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

}  // namespace qnservice
