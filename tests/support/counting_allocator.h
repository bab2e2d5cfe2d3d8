#pragma once
// Counts every heap allocation of a test program by replacing the global allocator, so a test
// can show that a steady frame touches the heap not at all. Include this header in exactly one
// .cpp of a test program (the replacement functions are defined here, once per program).
#include <atomic>
#include <cstdlib>
#include <new>

namespace tf {
inline std::atomic<long> gCountedAllocations{0};
inline long CountedAllocations() { return gCountedAllocations.load(); }
}  // namespace tf

// Never inlined: an optimiser that sees the std::free inside operator delete, where the matching
// new stays a call to operator new, reports a mismatched pair (GCC's -Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t n) {
  ++tf::gCountedAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return operator new(n); }
// The library's temporary buffers (stable_sort) use these; they must pair with our delete.
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++tf::gCountedAllocations;
  return std::malloc(n ? n : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
