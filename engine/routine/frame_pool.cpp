#include "engine/routine/frame_pool.h"

#include <cstdint>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TF_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_POOL_ASAN 1
#endif
#endif
#ifdef TF_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define TF_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TF_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TF_POISON(p, n) ((void)(p), (void)(n))
#define TF_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace tf {

namespace {
constexpr std::size_t kGrain = 64;          // size classes step by a cache line
constexpr std::size_t kLargest = 4096;      // bigger frames go to the heap directly
constexpr std::size_t kChunk = 256 * 1024;  // what the pool grows by
constexpr std::size_t kClasses = kLargest / kGrain + 1;

struct FreeBlock {
  FreeBlock* next;
};
struct ChunkHeader {
  ChunkHeader* previous;  // keeps every chunk reachable; the pool lives as long as the process
};

struct Pool {
  std::mutex mutex;  // a headless world may run on any thread
  FreeBlock* free[kClasses] = {};
  ChunkHeader* chunks = nullptr;
  unsigned char* next = nullptr;  // the unused rest of the newest chunk
  unsigned char* end = nullptr;

  void Grow() {
    auto* chunk = static_cast<unsigned char*>(::operator new(kChunk, std::align_val_t{kGrain}));
    auto* header = reinterpret_cast<ChunkHeader*>(chunk);
    header->previous = chunks;
    chunks = header;
    next = chunk + kGrain;
    end = chunk + kChunk;
    TF_POISON(next, std::size_t(end - next));
  }
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // never destroyed: frames may be released during exit
  return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  const std::size_t bytes = c * kGrain;
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (FreeBlock* block = pool.free[c]) {
    TF_UNPOISON(block, bytes);
    pool.free[c] = block->next;
    return block;
  }
  if (pool.next == nullptr || std::size_t(pool.end - pool.next) < bytes) pool.Grow();
  void* frame = pool.next;
  pool.next += bytes;
  TF_UNPOISON(frame, bytes);
  return frame;
}

void RoutineFramePool::Release(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  if (size > kLargest) {
    ::operator delete(frame);
    return;
  }
  const std::size_t c = ClassOf(size);
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  auto* block = static_cast<FreeBlock*>(frame);
  block->next = pool.free[c];
  pool.free[c] = block;
  TF_POISON(reinterpret_cast<unsigned char*>(block) + sizeof(FreeBlock), c * kGrain - sizeof(FreeBlock));
}

void RoutineFramePool::Reserve() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (pool.next == nullptr || std::size_t(pool.end - pool.next) < kChunk / 2) pool.Grow();
}

}  // namespace tf
