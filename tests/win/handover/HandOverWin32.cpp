// HandOver.exe: a small program that hands over to a copy of itself the way the applier does, for the test
// of the fault injector's following (tests/win/InjectorFollowsTest.cpp), without the applier's own run.
//   HandOver.exe [--suspended] [--as NAME]
// writes "parent" into shared.txt in its folder, copies itself into the new folder "Update\~upd\<id>-copy-1"
// (as NAME, else under its own name), starts the copy with CreateProcessW, told the folder, and ends. With
// --suspended the copy is made suspended, "suspended" (or "running" where it was not) is appended, and the
// copy is resumed.
//   HandOver.exe --child FOLDER
// (the copy) waits a moment, so that a caller that waits only for the first process would miss it, then
// appends "child" to FOLDER\shared.txt. Exit code 0, or 1 where a step failed.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> Arguments()
{
    int count = 0;
    wchar_t** given = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments(given + 1, given + count);
    LocalFree(given);
    return arguments;
}

std::wstring OwnPath()
{
    wchar_t path[MAX_PATH] = {};
    return std::wstring(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
}

std::wstring After(const std::vector<std::wstring>& arguments, const std::wstring& name)
{
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == name)
            return arguments[i + 1];
    return L"";
}

bool Has(const std::vector<std::wstring>& arguments, const std::wstring& name)
{
    for (const std::wstring& argument : arguments)
        if (argument == name)
            return true;
    return false;
}

bool Append(const std::wstring& path, const char* line)
{
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool wrote = WriteFile(file, line, lstrlenA(line), &written, nullptr) != FALSE;
    CloseHandle(file);
    return wrote;
}

int RunAsCopy(const std::wstring& folder)
{
    Sleep(500);
    return Append(folder + L"\\shared.txt", "child\r\n") ? 0 : 1;
}

int HandOver(const std::vector<std::wstring>& arguments)
{
    const std::wstring self = OwnPath();
    const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
    Append(folder + L"\\shared.txt", "parent\r\n");
    const std::wstring copyFolder = folder + L"\\Update\\~upd\\" + std::to_wstring(GetCurrentProcessId()) + L"-copy-1";
    CreateDirectoryW((folder + L"\\Update").c_str(), nullptr);
    CreateDirectoryW((folder + L"\\Update\\~upd").c_str(), nullptr);
    const std::wstring name = Has(arguments, L"--as") ? After(arguments, L"--as") : self.substr(self.rfind(L'\\') + 1);
    const std::wstring copy = copyFolder + L"\\" + name;
    if (!CreateDirectoryW(copyFolder.c_str(), nullptr) || !CopyFileW(self.c_str(), copy.c_str(), TRUE))
        return 1;
    std::wstring line = L"\"" + copy + L"\" --child \"" + folder + L"\"";
    const bool suspended = Has(arguments, L"--suspended");
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(copy.c_str(), line.data(), nullptr, nullptr, FALSE, suspended ? CREATE_SUSPENDED : 0,
                        nullptr, folder.c_str(), &startup, &started))
        return 1;
    if (suspended) {
        const DWORD count = SuspendThread(started.hThread); // the count before: 1 while still suspended
        Append(folder + L"\\shared.txt", count == 1 ? "suspended\r\n" : "running\r\n");
        ResumeThread(started.hThread);
        ResumeThread(started.hThread);
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

} // namespace

int main()
{
    const std::vector<std::wstring> arguments = Arguments();
    return Has(arguments, L"--child") ? RunAsCopy(After(arguments, L"--child")) : HandOver(arguments);
}
