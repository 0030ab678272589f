// The replaceable global allocation functions of the browser tests, over malloc, with a
// countdown to the allocations that fail.
#include "allocation_failures.h"

#include <cstdlib>
#include <new>

namespace {

// How many more allocations may succeed; none fails while it is negative.
long allocations_left = -1;
// Only the one allocation at the end of the countdown fails; the ones after it succeed.
bool fails_once = false;
bool failure_came = false;

void* allocate(std::size_t size) {
  if (allocations_left == 0) {
    if (fails_once) {
      allocations_left = -1;
      failure_came = true;
    }
    return nullptr;
  }
  if (allocations_left > 0) --allocations_left;
  return std::malloc(size == 0 ? 1 : size);
}

void* allocate_or_throw(std::size_t size) {
  if (void* memory = allocate(size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate_or_throw(size);
}
void* operator new[](std::size_t size) {
  return allocate_or_throw(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

namespace mapbrowser::testing {

MemoryRunsOut::MemoryRunsOut(long succeeding) {
  allocations_left = succeeding;
  fails_once = false;
}

MemoryRunsOut::~MemoryRunsOut() {
  allocations_left = -1;
}

OneAllocationFails::OneAllocationFails(long succeeding) {
  allocations_left = succeeding;
  fails_once = true;
  failure_came = false;
}

OneAllocationFails::~OneAllocationFails() {
  allocations_left = -1;
  fails_once = false;
}

bool OneAllocationFails::came() {
  return failure_came;
}

}  // namespace mapbrowser::testing
