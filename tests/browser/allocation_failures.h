// The browser tests' own operator new, which a test can make fail: every allocation from a
// chosen one on, or one allocation alone, while a guard lives.
#pragma once

namespace mapbrowser::testing {

// Every allocation fails from the given one on, for as long as it lives.
class MemoryRunsOut {
 public:
  explicit MemoryRunsOut(long succeeding);
  ~MemoryRunsOut();
  MemoryRunsOut(const MemoryRunsOut&) = delete;
  MemoryRunsOut& operator=(const MemoryRunsOut&) = delete;
};

// The allocation after `succeeding` more fails, and only that one, unless the guard is gone
// first: a request too large for what is left, among smaller ones that still fit.
class OneAllocationFails {
 public:
  explicit OneAllocationFails(long succeeding);
  ~OneAllocationFails();
  OneAllocationFails(const OneAllocationFails&) = delete;
  OneAllocationFails& operator=(const OneAllocationFails&) = delete;

  // Whether that allocation has come (and failed).
  static bool came();
};

}  // namespace mapbrowser::testing
