// A Win32 handle closed when it goes out of scope, by the call that its kind needs.
#pragma once

#include <windows.h>

#include <utility>

namespace mapbrowser {

template <BOOL(WINAPI* close_handle)(HANDLE)>
class ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ~ScopedHandle() { reset(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  HANDLE get() const { return handle_; }
  // The API marks a failure with either value, depending on the call.
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  // True when there was nothing to close or the close worked.
  bool reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    const bool closed = !valid() || close_handle(handle_);
    handle_ = handle;
    return closed;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

using FileHandle = ScopedHandle<::CloseHandle>;
using FindHandle = ScopedHandle<::FindClose>;

}  // namespace mapbrowser
