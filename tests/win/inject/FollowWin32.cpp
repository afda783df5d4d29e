#include "FollowWin32.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "OperationLedgerWin32.h"
#include "common/WideTextWin32.h"
#include "support/InjectedStart.h"

namespace {

// Set only by UseFollower: the ledger that decides and records each copy's start, and the library
// entered into each copy.
OperationLedger* ledger = nullptr;
HMODULE injector = nullptr;

using Variables = std::vector<std::pair<std::wstring, std::wstring>>;

std::wstring ModulePath(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    // GetModuleFileNameW returns the count of units copied, so a failure (0) gives an empty text;
    // a null module gives the running program's own path.
    return std::wstring(path, GetModuleFileNameW(module, path, MAX_PATH));
}

std::wstring NameOf(const std::wstring& path)
{
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // kept: "C:\app\Update.exe" gives "Update.exe", and "Update.exe" stays as it is.
    return path.substr(path.find_last_of(L"\\/") + 1);
}

// The image a call starts: the application's name, else the command line's first word.
std::wstring ImageOf(LPCWSTR application, LPCWSTR commandLine)
{
    if (application != nullptr)
        return application;
    const std::wstring line = commandLine != nullptr ? commandLine : L"";
    // A quoted first word runs to the next quote: "\"C:\a b\x.exe\" -y" gives C:\a b\x.exe. With
    // no closing quote, find gives npos and the rest of the line is taken.
    if (!line.empty() && line[0] == L'"')
        return line.substr(1, line.find(L'"', 1) - 1);
    // An unquoted first word ends at the first space or tab, or runs to the end of the line when
    // it has neither.
    return line.substr(0, line.find_first_of(L" \t"));
}

bool OurImage(const std::wstring& image)
{
    // Only the file names are compared, without case, so a copy in another folder still counts as
    // the program's own image.
    return lstrcmpiW(NameOf(image).c_str(), NameOf(ModulePath(nullptr)).c_str()) == 0;
}

// "NAME=value" texts of an environment block, wide or in the ANSI code page; ours when null.
std::vector<std::wstring> EntriesOf(const void* block, bool wide)
{
    std::vector<std::wstring> entries;
    // A null block means the child would inherit this process's environment, so that environment
    // is what gets read and then changed.
    if (block == nullptr) {
        wchar_t* own = GetEnvironmentStringsW();
        // A block is a run of null-ended texts ended by an empty one; each step skips an entry's
        // length plus its terminator.
        for (const wchar_t* entry = own; *entry != L'\0'; entry += lstrlenW(entry) + 1)
            entries.emplace_back(entry);
        FreeEnvironmentStringsW(own);
    } else if (wide) {
        for (auto* entry = static_cast<const wchar_t*>(block); *entry != L'\0'; entry += lstrlenW(entry) + 1)
            entries.emplace_back(entry);
    } else {
        for (auto* entry = static_cast<const char*>(block); *entry != '\0'; entry += lstrlenA(entry) + 1)
            entries.push_back(WideText(entry, CP_ACP));
    }
    return entries;
}

// The name of an entry; an entry of a drive's folder ("=C:=C:\x") starts with its "=".
std::wstring EntryName(const std::wstring& entry)
{
    // The search for "=" starts at index 1, so the leading "=" of a drive entry stays in its name:
    // "=C:=C:\x" gives "=C:", and "PATH=a" gives "PATH".
    return entry.substr(0, entry.find(L'=', 1));
}

// The block the copy gets: the caller's (or ours) with the next generation's plan set in it, sorted by
// name as Windows expects.
std::vector<wchar_t> NextEnvironment(const void* block, bool wide, const Variables& plan)
{
    std::vector<std::wstring> entries;
    for (const std::wstring& entry : EntriesOf(block, wide)) {
        const bool planned = std::any_of(plan.begin(), plan.end(), [&](const auto& variable) {
            return lstrcmpiW(EntryName(entry).c_str(), variable.first.c_str()) == 0;
        });
        if (!planned)
            entries.push_back(entry);
    }
    for (const auto& [name, value] : plan)
        if (!value.empty())
            entries.push_back(name + L"=" + value);
    std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        return lstrcmpiW(EntryName(a).c_str(), EntryName(b).c_str()) < 0;
    });
    std::vector<wchar_t> next;
    for (const std::wstring& entry : entries)
        next.insert(next.end(), entry.c_str(), entry.c_str() + entry.size() + 1);
    next.push_back(L'\0');
    return next;
}

// Enters the injector into the copy just made suspended; a copy it cannot enter is ended, and the call
// fails as refused, with the reason in the trace.
BOOL Enter(const std::wstring& image, bool leaveSuspended, LPPROCESS_INFORMATION started)
{
    try {
        // The copy is still suspended here, so the injector is in before the copy runs any code.
        // The caller's own CREATE_SUSPENDED decides whether the copy is left suspended afterwards.
        InjectStarted(*started, ModulePath(injector), leaveSuspended);
        return TRUE;
    } catch (const std::exception& error) {
        ledger->Error("cannot follow into " + NarrowText(image, CP_UTF8) + ": " + error.what());
    }
    // The copy is ended and waited for, and both handles are closed, so a failed call leaves the
    // caller no process. ERROR_ACCESS_DENIED makes the failure look like a refusal.
    TerminateProcess(started->hProcess, 1);
    WaitForSingleObject(started->hProcess, INFINITE);
    CloseHandle(started->hThread);
    CloseHandle(started->hProcess);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

BOOL StartCopy(const std::wstring& image, LPCWSTR application, LPWSTR commandLine,
               LPSECURITY_ATTRIBUTES processSecurity, LPSECURITY_ATTRIBUTES threadSecurity, BOOL inherit,
               DWORD flags, const void* environment, bool wideEnvironment, LPCWSTR folder, LPSTARTUPINFOW startup,
               LPPROCESS_INFORMATION started)
{
    // The start is keyed by the image path, made relative by the ledger (for example
    // "CreateProcess|update.exe|1"). A planned refusal fails the call with its error before any
    // process exists.
    const Verdict verdict = ledger->BeginOnPath("CreateProcess", image, kAdmitsRefusal);
    if (verdict.fails) {
        SetLastError(verdict.error);
        return FALSE;
    }
    std::vector<wchar_t> next = NextEnvironment(environment, wideEnvironment, ledger->NextGeneration());
    // CREATE_SUSPENDED is always added so that Enter can inject before the copy starts.
    if (!CreateProcessW(application, commandLine, processSecurity, threadSecurity, inherit,
                        flags | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, next.data(), folder, startup, started))
        return FALSE;
    if (!Enter(image, (flags & CREATE_SUSPENDED) != 0, started))
        return FALSE;
    // The ledger keeps its own handle to the copy so that a power cut can end it as well.
    ledger->Started(started->hProcess);
    return TRUE;
}

std::wstring WideOrEmpty(LPCSTR text)
{
    // A null text becomes empty. Callers test the original pointer so that they can pass null on
    // again.
    return text != nullptr ? WideText(text, CP_ACP) : L"";
}

} // namespace

void UseFollower(OperationLedger& used, HMODULE library)
{
    ledger = &used;
    injector = library;
}

BOOL WINAPI FollowCreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                                 LPSECURITY_ATTRIBUTES threadSecurity, BOOL inherit, DWORD flags, LPVOID environment,
                                 LPCWSTR folder, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION started)
{
    const std::wstring image = ImageOf(application, commandLine);
    // Any other image starts exactly as asked, with no key and no injection.
    if (!OurImage(image))
        return CreateProcessW(application, commandLine, processSecurity, threadSecurity, inherit, flags,
                              environment, folder, startup, started);
    // The caller's block is wide only when its flags say so; EntriesOf reads an ANSI block through
    // the ANSI code page.
    return StartCopy(image, application, commandLine, processSecurity, threadSecurity, inherit, flags, environment,
                     (flags & CREATE_UNICODE_ENVIRONMENT) != 0, folder, startup, started);
}

BOOL WINAPI FollowCreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                                 LPSECURITY_ATTRIBUTES threadSecurity, BOOL inherit, DWORD flags, LPVOID environment,
                                 LPCSTR folder, LPSTARTUPINFOA startup, LPPROCESS_INFORMATION started)
{
    const std::wstring wideApplication = WideOrEmpty(application);
    std::wstring wideLine = WideOrEmpty(commandLine);
    // For a null command line, wideLine is empty and ImageOf falls back to it; the application
    // name is passed on only when the caller gave one.
    const std::wstring image = ImageOf(application != nullptr ? wideApplication.c_str() : nullptr, wideLine.c_str());
    // The pass-through uses the caller's original ANSI arguments rather than the converted ones.
    if (!OurImage(image))
        return CreateProcessA(application, commandLine, processSecurity, threadSecurity, inherit, flags,
                              environment, folder, startup, started);
    const std::wstring wideFolder = WideOrEmpty(folder);
    // The ANSI desktop and title are converted into strings that live until StartCopy returns,
    // because the wide record points into them.
    std::wstring desktop = WideOrEmpty(startup->lpDesktop);
    std::wstring title = WideOrEmpty(startup->lpTitle);
    // The extended record leaves room for lpAttributeList, which is filled in only when
    // EXTENDED_STARTUPINFO_PRESENT is set.
    STARTUPINFOEXW wide = {};
    static_assert(sizeof(STARTUPINFOA) == sizeof(STARTUPINFOW), "the two start-up records differ only in texts");
    // The caller's bytes are copied, cb included; only the three text pointers are replaced after
    // this.
    CopyMemory(&wide.StartupInfo, startup, sizeof(STARTUPINFOW));
    // lpReserved is cleared rather than converted.
    wide.StartupInfo.lpReserved = nullptr;
    wide.StartupInfo.lpDesktop = startup->lpDesktop != nullptr ? desktop.data() : nullptr;
    wide.StartupInfo.lpTitle = startup->lpTitle != nullptr ? title.data() : nullptr;
    if ((flags & EXTENDED_STARTUPINFO_PRESENT) != 0)
        wide.lpAttributeList = reinterpret_cast<LPSTARTUPINFOEXA>(startup)->lpAttributeList;
    // wideLine.data() is a writable buffer, which the LPWSTR command line of CreateProcessW
    // requires.
    return StartCopy(image, application != nullptr ? wideApplication.c_str() : nullptr,
                     commandLine != nullptr ? wideLine.data() : nullptr, processSecurity, threadSecurity, inherit,
                     flags, environment, (flags & CREATE_UNICODE_ENVIRONMENT) != 0,
                     folder != nullptr ? wideFolder.c_str() : nullptr, &wide.StartupInfo, started);
}
