// The numbered streams a program reads and writes (file descriptors; the C runtime's on
// Windows): whole writes, reads a byte at a time, copies and closes, the unnamed temporary files
// of mapshell's pipelines, and one key read from a terminal without waiting for a line. Each
// system back end defines them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mapbrowser {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// Makes the standard streams carry bytes as they are written and read, as the interpreter's
// own output and the browser's in-process use of it do: on Windows the runtime's text mode
// would put a CR before every LF (a CR LF going out as CR CR LF) and take the CR out of every
// CR LF read. Nothing to do on Linux.
void use_standard_streams_as_bytes();

// Writes every byte, however many writes it takes; a stop or a continue is no error, and a
// stream that is full for now is waited for. 0, or the errno of the write that failed (the
// output is gone, the disk is full). To a terminal that adds its own carriage returns, a CR LF
// goes as its line feed.
int write_whole(int stream, std::string_view bytes);

// Whether a write's failure says that the disk (or the user's share of it) is full.
bool means_disk_full(int failure);

// write_whole to standard output; what cannot be written is dropped, as the run goes on
// regardless.
void write_standard_output(std::string_view bytes);

// One byte: 1, or 0 at the end of the input or on an error. An interrupted read is tried again.
int read_byte(int stream, char& byte);

// Closes a stream; 0, or the errno of a failed close (a file system may report a write error
// only then). An interrupted close is no failure.
int close_stream(int stream);

// A copy of the stream, closed in programs that are started; -1 when there is none.
int copy_stream(int stream);

// A copy of a standard stream as a program started now would get it: on Windows the current
// standard handle, which may have been set since the runtime took its own. -1 when there is
// none.
int copy_standard_stream(int stream);

// Back to the start of a file.
void rewind_stream(int stream);

bool is_terminal(int stream);

// Clears a terminal's screen and puts its cursor at the top left: by the clear sequence on
// Linux, by the console's own calls on Windows (its whole buffer, as cmd.exe's CLS does), where
// a console takes escape sequences only with virtual terminal processing turned on and would
// otherwise show them as text.
void clear_terminal(int stream);

// The null device, for reading or for writing.
int open_null_device(bool forOutput);

// Where temporary files go: TMPDIR or /tmp on Linux, the user's temporary folder on Windows.
std::string temporary_directory();

// A temporary file without a name in this directory; where the file system cannot make one
// unnamed, a named one is removed at once. -1 when neither can be made.
int open_unnamed_temporary(const std::string& directory);

// A file opened for reading without waiting, so that a FIFO put in its place cannot hang the
// run (and reads nothing); a regular file reads as ever. -1 when it cannot be opened.
int open_for_reading(const std::string& path);

// Up to `size` bytes from this offset of a file, without moving its position: how many, 0 at
// the end of the file or on an error. An interrupted read is tried again.
std::size_t read_at(int stream, char* buffer, std::size_t size, std::uint64_t offset);

// Waits for one key. From a terminal the key counts as typed, with no Enter and no echo;
// otherwise one byte of the input is taken.
void wait_for_one_key(int stream);

}  // namespace mapbrowser
