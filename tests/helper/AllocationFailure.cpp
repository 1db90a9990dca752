#include "AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {

// 0: disarmed. A plain thread-local: it needs no initialisation at run time, so operator new may read it at
// any moment of a thread's life.
thread_local std::size_t t_failAtLeast = 0;

}  // namespace

void* operator new(std::size_t size)
{
    if (t_failAtLeast != 0 && size >= t_failAtLeast) {
        t_failAtLeast = 0;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace qnservice {
namespace test {

CAllocationFailure::CAllocationFailure(std::size_t atLeastBytes)
{
    t_failAtLeast = atLeastBytes == 0 ? 1 : atLeastBytes;
}

CAllocationFailure::~CAllocationFailure()
{
    t_failAtLeast = 0;
}

bool CAllocationFailure::happened() const
{
    return t_failAtLeast == 0;
}

}  // namespace test
}  // namespace qnservice
