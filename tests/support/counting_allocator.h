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

void* operator new(std::size_t n) {
  ++tf::gCountedAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The library's temporary buffers (stable_sort) use these; they must pair with our delete.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++tf::gCountedAllocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
