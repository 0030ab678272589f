// CreateProcessW with the standard handles handed over explicitly: a handle list limits what
// the child inherits to those three, so a file the caller has open (a redirection, the list) is
// never held open by a game that outlives the command.
#include "host/windows/process_starter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/common/folder_note.h"
#include "host/common/process_starter.h"
#include "host/windows/command_line_quoting.h"
#include "host/windows/scoped_handle.h"
#include "host/windows/wide_names.h"

namespace mapbrowser {
namespace {

// An inheritable duplicate of one standard handle, closed again when the start is over.
class InheritedHandle {
 public:
  InheritedHandle(HANDLE given, DWORD standard) {
    const HANDLE source = given != INVALID_HANDLE_VALUE ? given : ::GetStdHandle(standard);
    if (source == nullptr || source == INVALID_HANDLE_VALUE) return;
    const HANDLE self = ::GetCurrentProcess();
    HANDLE duplicate = nullptr;
    if (::DuplicateHandle(self, source, self, &duplicate, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
      handle_.reset(duplicate);
    }
  }

  // Null when there is none: the child then has no such handle.
  HANDLE get() const { return handle_.valid() ? handle_.get() : nullptr; }

 private:
  FileHandle handle_;
};

// The attribute list that names the handles the child may inherit.
class HandleList {
 public:
  explicit HandleList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    if (handles_.empty()) return;
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_ = std::make_unique<unsigned char[]>(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) {
      storage_.reset();
      return;
    }
    list_ = list;
    if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                     handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      ::DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
    }
  }
  ~HandleList() {
    if (list_ != nullptr) ::DeleteProcThreadAttributeList(list_);
  }
  HandleList(const HandleList&) = delete;
  HandleList& operator=(const HandleList&) = delete;

  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  std::vector<HANDLE> handles_;
  std::unique_ptr<unsigned char[]> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// Each is a duplicate of its own, so none comes twice; a missing one is left out.
std::vector<HANDLE> present(std::initializer_list<HANDLE> handles) {
  std::vector<HANDLE> out;
  for (HANDLE handle : handles) {
    if (handle != nullptr) out.push_back(handle);
  }
  return out;
}

DWORD wait_for_exit(HANDLE process) {
  ::WaitForSingleObject(process, INFINITE);
  DWORD exitCode = 0;
  if (!::GetExitCodeProcess(process, &exitCode)) exitCode = 1;
  return exitCode;
}

// The null device, for a command that must not read the console.
HANDLE open_null_input() {
  return ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// An entry of this process's environment for as long as a child is being started, so that the
// child, which takes a copy, has it and the caller keeps none.
class EnvironmentMark {
 public:
  explicit EnvironmentMark(const wchar_t* name, const std::wstring& value = L"1") : name_(name) {
    if (name_ != nullptr) ::SetEnvironmentVariableW(name_, value.c_str());
  }
  ~EnvironmentMark() {
    if (name_ != nullptr) ::SetEnvironmentVariableW(name_, nullptr);
  }
  EnvironmentMark(const EnvironmentMark&) = delete;
  EnvironmentMark& operator=(const EnvironmentMark&) = delete;

 private:
  const wchar_t* name_;
};

bool is_out_of_memory(DWORD error) {
  return error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ||
         error == ERROR_COMMITMENT_LIMIT;
}

// "C:\\games" or "\\\\server\\share": a folder that the current directory does not complete.
bool is_absolute_folder(std::wstring_view folder) {
  if (folder.starts_with(L"\\\\")) return true;
  return folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/');
}

bool is_program_file(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A launch shares the console and its Ctrl-C with the user; the browser's own folder work gets
// no input, its own process group and the folder work mark.
class WindowsProcessStarter final : public CommandStarter {
 public:
  explicit WindowsProcessStarter(const DosFolderView& folder) : folder_(folder) {
    ::SetEnvironmentVariableW(widen(folder_note_entry).c_str(), nullptr);
    ::SetEnvironmentVariableW(folder_work_marker, nullptr);
  }

  CommandRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                         const StartRequest& request) override {
    const bool folderWork = request.kind == CommandKind::folder_work;
    WindowsStartOptions options;
    FileHandle nullInput;
    if (folderWork) {
      nullInput.reset(open_null_input());
      options.input = nullInput.get();
      options.ownProcessGroup = true;
    }
    const EnvironmentMark mark(folderWork ? folder_work_marker : nullptr);
    // The note is our own interpreter's, for a launch alone: another would hand it on to the game.
    const std::optional<FolderNote>& note = folder_.last_opened_note();
    const bool noteGiven = !folderWork && request.ownInterpreter && note;
    const std::wstring noteEntry = widen(folder_note_entry);
    const EnvironmentMark noted(noteGiven ? noteEntry.c_str() : nullptr,
                                noteGiven ? widen(write_folder_note(*note)) : std::wstring());
    const WindowsProgramRun run = run_windows_program(program, arguments, options);
    if (run.startError == 0) return {StartOutcome::started, static_cast<int>(run.exitCode)};
    return {is_out_of_memory(run.startError) ? StartOutcome::out_of_memory
                                             : StartOutcome::cannot_start};
  }

  // A bare name (no "\\", "/" or ":") from the absolute folders of PATH, as given and with
  // ".exe" when it has no extension. CreateProcessW would take it from the current directory,
  // the map folder, which is left out.
  std::string find_program(const std::string& name) override;

 private:
  const DosFolderView& folder_;
};

}  // namespace

WindowsProgramRun run_windows_program(const std::string& path,
                                      const std::vector<std::string>& arguments,
                                      const WindowsStartOptions& options) {
  const std::wstring program = widen(path);
  std::vector<std::wstring> wideArguments;
  wideArguments.reserve(arguments.size());
  for (const std::string& argument : arguments) wideArguments.push_back(widen(argument));
  std::wstring line = command_line(program, wideArguments);
  const std::wstring directory = widen(options.directory);

  const InheritedHandle input(options.input, STD_INPUT_HANDLE);
  const InheritedHandle output(options.output, STD_OUTPUT_HANDLE);
  const InheritedHandle error(options.error, STD_ERROR_HANDLE);
  const HandleList inherited(present({input.get(), output.get(), error.get()}));

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = output.get();
  startup.StartupInfo.hStdError = error.get();
  startup.lpAttributeList = inherited.get();
  DWORD flags = CREATE_UNICODE_ENVIRONMENT;
  if (inherited.get() != nullptr) flags |= EXTENDED_STARTUPINFO_PRESENT;
  if (options.ownProcessGroup) flags |= CREATE_NEW_PROCESS_GROUP;

  WindowsProgramRun run;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup.StartupInfo,
                        &process)) {
    run.startError = ::GetLastError();
    if (run.startError == 0) run.startError = ERROR_INVALID_FUNCTION;
    return run;
  }
  ::CloseHandle(process.hThread);
  const FileHandle child(process.hProcess);
  run.exitCode = wait_for_exit(child.get());
  return run;
}

std::string WindowsProcessStarter::find_program(const std::string& name) {
  if (name.find_first_of("\\/:") != std::string::npos) return name;
  const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  path.resize(size == 0 ? 0 : ::GetEnvironmentVariableW(L"PATH", path.data(), size));
  std::vector<std::wstring> names{widen(name)};
  if (name.find('.') == std::string::npos) names.push_back(names.front() + L".exe");
  std::wstring_view folders = path;
  while (!folders.empty()) {
    const std::size_t semicolon = folders.find(L';');
    std::wstring_view folder = folders.substr(0, semicolon);
    folders =
        semicolon == std::wstring_view::npos ? std::wstring_view() : folders.substr(semicolon + 1);
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
      folder = folder.substr(1, folder.size() - 2);
    }
    if (!is_absolute_folder(folder)) continue;
    for (const std::wstring& program : names) {
      std::wstring candidate(folder);
      if (candidate.back() != L'\\' && candidate.back() != L'/') candidate += L'\\';
      candidate += program;
      if (is_program_file(candidate)) return narrow(candidate);
    }
  }
  return {};
}

std::unique_ptr<CommandStarter> open_process_starter(const DosFolderView& folder) {
  return std::make_unique<WindowsProcessStarter>(folder);
}

}  // namespace mapbrowser
