// mapshell's streams on Windows are the C runtime's numbered files over Win32 handles: the
// standard ones as the runtime set them up, the others opened here on handles of our own.
#include "host/common/streams.h"

#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "host/windows/handle_streams.h"
#include "host/windows/wide_names.h"

namespace mapbrowser {
namespace {

HANDLE handle_of(int stream) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(stream));
}

}  // namespace

int stream_over_handle(HANDLE handle, int flags) {
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return -1;
  const int stream = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (stream < 0) ::CloseHandle(handle);
  return stream;
}

void use_standard_streams_as_bytes() {
  for (const int stream : {standard_input, standard_output, standard_error}) {
    ::_setmode(stream, _O_BINARY);
  }
}

int write_whole(int stream, std::string_view bytes) {
  while (!bytes.empty()) {
    const unsigned piece = bytes.size() > 0x10000 ? 0x10000u : static_cast<unsigned>(bytes.size());
    const int written = ::_write(stream, bytes.data(), piece);
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool means_disk_full(int failure) {
  return failure == ENOSPC || failure == EFBIG;
}

void write_standard_output(std::string_view bytes) {
  write_whole(standard_output, bytes);
}

int read_byte(int stream, char& byte) {
  return ::_read(stream, &byte, 1) > 0 ? 1 : 0;
}

int close_stream(int stream) {
  return ::_close(stream) != 0 ? errno : 0;
}

int copy_stream(int stream) {
  return ::_dup(stream);
}

int copy_standard_stream(int stream) {
  static constexpr DWORD standard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  if (stream < 0 || stream > 2) return -1;
  const HANDLE source = ::GetStdHandle(standard[stream]);
  if (source == nullptr || source == INVALID_HANDLE_VALUE) return -1;
  const HANDLE self = ::GetCurrentProcess();
  HANDLE copy = nullptr;
  if (!::DuplicateHandle(self, source, self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) return -1;
  return stream_over_handle(copy, stream == 0 ? _O_RDONLY : _O_WRONLY);
}

void rewind_stream(int stream) {
  ::_lseeki64(stream, 0, SEEK_SET);
}

// The console only: the runtime's _isatty says yes to every character device, NUL included.
bool is_terminal(int stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle_of(stream), &mode) != 0;
}

void clear_terminal(int stream) {
  const HANDLE console = handle_of(stream);
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!::GetConsoleScreenBufferInfo(console, &buffer)) return;
  const DWORD cells = static_cast<DWORD>(buffer.dwSize.X) * static_cast<DWORD>(buffer.dwSize.Y);
  DWORD filled = 0;
  ::FillConsoleOutputCharacterW(console, L' ', cells, {0, 0}, &filled);
  ::FillConsoleOutputAttribute(console, buffer.wAttributes, cells, {0, 0}, &filled);
  ::SetConsoleCursorPosition(console, {0, 0});
}

int open_null_device(bool forOutput) {
  const HANDLE handle =
      ::CreateFileW(L"NUL", forOutput ? GENERIC_WRITE : GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  return stream_over_handle(handle, forOutput ? _O_WRONLY : _O_RDONLY);
}

std::string temporary_directory() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, path);
  if (length == 0 || length > MAX_PATH) return ".";
  return narrow(std::wstring_view(path, length));
}

int open_unnamed_temporary(const std::string& directory) {
  // Named, as Windows has no other kind, but gone with its last handle, and kept in memory
  // where it can be.
  wchar_t name[MAX_PATH];
  if (::GetTempFileNameW(widen(directory).c_str(), L"msh", 0, name) == 0) return -1;
  const HANDLE handle = ::CreateFileW(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ::DeleteFileW(name);
  return stream_over_handle(handle, _O_RDWR);
}

int open_for_reading(const std::string& path) {
  const HANDLE handle = ::CreateFileW(widen(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return -1;
  }
  return stream_over_handle(handle, _O_RDONLY);
}

std::size_t read_at(int stream, char* buffer, std::size_t size, std::uint64_t offset) {
  // A read at an offset moves a handle's position on Windows; the position is put back.
  const __int64 position = ::_lseeki64(stream, 0, SEEK_CUR);
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD wanted = size > 0x10000 ? 0x10000u : static_cast<DWORD>(size);
  const bool read = ::ReadFile(handle_of(stream), buffer, wanted, &got, &at) != 0;
  if (position >= 0) ::_lseeki64(stream, position, SEEK_SET);
  return read ? got : 0;
}

void wait_for_one_key(int stream) {
  if (is_terminal(stream)) {
    // A key as typed, without Enter and without echo; an extended key comes as two.
    const int key = ::_getwch();
    if (key == 0 || key == 0xE0) ::_getwch();
    return;
  }
  char byte = 0;
  read_byte(stream, byte);
}

}  // namespace mapbrowser
