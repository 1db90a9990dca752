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

// Whether the value lies in one of the closed ranges; false for an empty list.
inline bool inRanges(int value, std::initializer_list<CCodeRange> ranges)
{
    for (const CCodeRange& range : ranges) {
        if (value >= range.low && value <= range.high) {
            return true;
        }
    }
    return false;
}

// Whether the value equals one of the values; false for an empty list.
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
