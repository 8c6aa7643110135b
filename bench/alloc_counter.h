/*
 * The replaced forms of new all go through countedAlloc(), which raises one shared counter and
 * takes the memory from the C heap, and every replaced delete hands it back with free(). The
 * counter is never reset or lowered, so the cost of a stretch of code is the difference between
 * two readings of allocations(). Direct calls to malloc are not counted.
 */
#pragma once

// Counts every heap allocation of the program by replacing the global operator new. Include it
// in exactly one source file of an executable: the replacements must not be defined twice. They
// stay out of line so that the compiler never pairs an inlined malloc with a delete.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace budaya::bench {

// Constant-initialised, so allocations made by static constructors before main are counted as
// well.
inline std::atomic<std::uint64_t> allocationCount{0};

inline std::uint64_t allocations() {
  // Relaxed order keeps the count itself exact across threads but orders no other memory between
  // them.
  return allocationCount.load(std::memory_order_relaxed);
}

inline void* countedAlloc(std::size_t size, std::size_t align) {
  // Counted before the attempt, so a request that fails is included.
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which the throwing forms would mistake for exhausted memory.
  if (size == 0) size = 1;
  void* p = nullptr;
  // The forms without an alignment pass 0 and so land here. Larger alignments round the size up:
  // 100 bytes at 64 become (100 + 63) / 64 * 64 = 128.
  if (align <= alignof(std::max_align_t)) {
    p = std::malloc(size);
  } else {
    // aligned_alloc wants a size that is a multiple of the alignment.
    p = std::aligned_alloc(align, (size + align - 1) / align * align);
  }
  return p;
}

}  // namespace budaya::bench

[[gnu::noinline]] void* operator new(std::size_t size) {
  if (void* p = budaya::bench::countedAlloc(size, 0)) return p;
  // This form may not return null, so failure has to leave as an exception.
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
  if (void* p = budaya::bench::countedAlloc(size, 0)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = budaya::bench::countedAlloc(size, static_cast<std::size_t>(align))) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align) {
  if (void* p = budaya::bench::countedAlloc(size, static_cast<std::size_t>(align))) return p;
  throw std::bad_alloc();
}
// The nothrow forms hand a null from countedAlloc() straight to the caller.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return budaya::bench::countedAlloc(size, 0);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return budaya::bench::countedAlloc(size, 0);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align,
                                     const std::nothrow_t&) noexcept {
  return budaya::bench::countedAlloc(size, static_cast<std::size_t>(align));
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align,
                                       const std::nothrow_t&) noexcept {
  return budaya::bench::countedAlloc(size, static_cast<std::size_t>(align));
}

// free() accepts memory from both malloc and aligned_alloc, so the delete forms can ignore the
// size and alignment they are given.
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
// The language calls the nothrow deletes when a constructor throws inside a nothrow new
// expression.
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t,
                                         const std::nothrow_t&) noexcept {
  std::free(p);
}
