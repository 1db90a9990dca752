#pragma once
// Memory running out at one chosen moment: after arming, the first allocation of the calling thread of at least
// the given size throws std::bad_alloc, and the failure disarms itself. Other threads are not affected. The test
// program's operator new carries the check (AllocationFailure.cpp).

#include <cstddef>

namespace qnservice {
namespace test {

class CAllocationFailure {
public:
    explicit CAllocationFailure(std::size_t atLeastBytes);
    ~CAllocationFailure();   // disarms when nothing that large was asked for
    CAllocationFailure(const CAllocationFailure&) = delete;
    CAllocationFailure& operator=(const CAllocationFailure&) = delete;

    // Whether the failure has happened.
    bool happened() const;
};

}  // namespace test
}  // namespace qnservice
