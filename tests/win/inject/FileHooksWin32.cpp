#include "FileHooksWin32.h"

#include <aclapi.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "FollowWin32.h"
#include "OperationLedgerWin32.h"
#include "common/WideTextWin32.h"

namespace {

OperationLedger* ledger = nullptr;

// Used as the primary admits of a rename and a copy; what the second file can meet is narrowed
// separately through its SecondFile.
const unsigned kAll = kAdmitsHold | kAdmitsDiskFull | kAdmitsRefusal;

std::wstring Wide(const char* text)
{
    return WideText(text, CP_ACP);
}

// Only an open for the file's data meets another program's hold without sharing, and only of a file that
// may be there already: nobody holds a name that CREATE_NEW makes.
unsigned OpenAdmits(DWORD access, DWORD disposition)
{
    // Rights that never reach the file's data. Example: GENERIC_WRITE with CREATE_ALWAYS admits
    // refusal, hold and disk full. FILE_READ_ATTRIBUTES with OPEN_EXISTING admits refusal only.
    // Any access with CREATE_NEW admits refusal and disk full.
    const DWORD unshared = READ_CONTROL | WRITE_DAC | SYNCHRONIZE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
    const bool holdable = (access & ~unshared) != 0 && disposition != CREATE_NEW;
    const bool creates = disposition == CREATE_NEW || disposition == CREATE_ALWAYS;
    return kAdmitsRefusal | (holdable ? unsigned{kAdmitsHold} : 0u) | (creates ? unsigned{kAdmitsDiskFull} : 0u);
}

// Another program can hold only a file that is there.
unsigned HoldableIfThere(const std::wstring& path)
{
    // Checked at the moment of the call, so a name that is missing then admits no hold.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ? unsigned{kAdmitsHold} : 0u;
}

// A Win32 call that reports failure as `failed` with the last error set.
template <typename Result>
Result Fail(const Verdict& verdict, Result failed)
{
    // Set just before returning, so the caller's GetLastError reads the faulted error.
    SetLastError(verdict.error);
    return failed;
}

HANDLE WINAPI OnCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                            DWORD disposition, DWORD flags, HANDLE templateFile)
{
    // The verdict comes before the real call, so a faulted open never reaches the file.
    const Verdict verdict = ledger->BeginOnPath("CreateFile", name, OpenAdmits(access, disposition));
    if (verdict.fails)
        return Fail(verdict, INVALID_HANDLE_VALUE);
    const HANDLE file = CreateFileW(name, access, share, security, disposition, flags, templateFile);
    const DWORD error = GetLastError(); // the caller may ask whether the file was there
    if (file != INVALID_HANDLE_VALUE) {
        // Ties the handle to its name, so later handle calls are keyed by that file.
        // ERROR_ALREADY_EXISTS tells OPEN_ALWAYS and CREATE_ALWAYS apart on a file that was
        // already there.
        ledger->Opened(file, name);
        ledger->OpenedFile(file, disposition, error == ERROR_ALREADY_EXISTS);
    }
    // Restores the real call's error after the ledger calls, which may change it.
    SetLastError(error);
    return file;
}

HANDLE WINAPI OnCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                            DWORD disposition, DWORD flags, HANDLE templateFile)
{
    return OnCreateFileW(Wide(name).c_str(), access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI OnReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped)
{
    // Reads admit nothing, so only a kill or a power cut, which Admits lets through for every
    // call, can meet them.
    const Verdict verdict = ledger->BeginOnHandle("ReadFile", file, kAdmitsNothing);
    return verdict.fails ? Fail(verdict, FALSE) : ReadFile(file, buffer, size, read, overlapped);
}

BOOL WINAPI OnWriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
{
    const Verdict verdict = ledger->BeginOnHandle("WriteFile", file, kAdmitsDiskFull);
    if (verdict.fails)
        return Fail(verdict, FALSE);
    ledger->DataChanged(file); // before the write, which a cut on another thread may leave half done
    return WriteFile(file, buffer, size, written, overlapped);
}

BOOL WINAPI OnSetEndOfFile(HANDLE file)
{
    const Verdict verdict = ledger->BeginOnHandle("SetEndOfFile", file, kAdmitsDiskFull | kAdmitsRefusal);
    if (verdict.fails)
        return Fail(verdict, FALSE);
    // Marked before truncating, for the same reason as a write.
    ledger->DataChanged(file);
    return SetEndOfFile(file);
}

BOOL WINAPI OnFlushFileBuffers(HANDLE file)
{
    const Verdict verdict = ledger->BeginOnHandle("FlushFileBuffers", file, kAdmitsDiskFull);
    if (verdict.fails)
        return Fail(verdict, FALSE);
    // When the ledger says so, the call reports success without flushing and without recording a
    // flush.
    if (ledger->SkipsFlush(file))
        return TRUE;
    const BOOL flushed = FlushFileBuffers(file);
    // Recorded only when the real flush succeeded.
    if (flushed)
        ledger->Flushed(file);
    return flushed;
}

BOOL WINAPI OnSetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method)
{
    const Verdict verdict = ledger->BeginOnHandle("SetFilePointerEx", file, kAdmitsNothing);
    return verdict.fails ? Fail(verdict, FALSE) : SetFilePointerEx(file, distance, position, method);
}

BOOL WINAPI OnGetFileSizeEx(HANDLE file, PLARGE_INTEGER size)
{
    const Verdict verdict = ledger->BeginOnHandle("GetFileSizeEx", file, kAdmitsNothing);
    return verdict.fails ? Fail(verdict, FALSE) : GetFileSizeEx(file, size);
}

DWORD WINAPI OnGetFileType(HANDLE file)
{
    const Verdict verdict = ledger->BeginOnHandle("GetFileType", file, kAdmitsNothing);
    // FILE_TYPE_UNKNOWN is this function's failure value, read together with the last error.
    return verdict.fails ? Fail(verdict, static_cast<DWORD>(FILE_TYPE_UNKNOWN)) : GetFileType(file);
}

BOOL WINAPI OnGetFileTime(HANDLE file, LPFILETIME created, LPFILETIME accessed, LPFILETIME written)
{
    const Verdict verdict = ledger->BeginOnHandle("GetFileTime", file, kAdmitsNothing);
    return verdict.fails ? Fail(verdict, FALSE) : GetFileTime(file, created, accessed, written);
}

BOOL WINAPI OnGetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information)
{
    const Verdict verdict = ledger->BeginOnHandle("GetFileInformationByHandle", file, kAdmitsNothing);
    return verdict.fails ? Fail(verdict, FALSE) : GetFileInformationByHandle(file, information);
}

BOOL WINAPI OnGetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                                           DWORD size)
{
    const Verdict verdict = ledger->BeginOnHandle("GetFileInformationByHandleEx", file, kAdmitsNothing);
    return verdict.fails ? Fail(verdict, FALSE) : GetFileInformationByHandleEx(file, kind, information, size);
}

BOOL WINAPI OnSetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                                         DWORD size)
{
    const Verdict verdict =
        ledger->BeginOnHandle("SetFileInformationByHandle", file, kAdmitsDiskFull | kAdmitsRefusal);
    if (verdict.fails)
        return Fail(verdict, FALSE);
    // Only the end-of-file and allocation classes change the data. Other classes are counted and
    // may be faulted, but are not marked.
    if (kind == FileEndOfFileInfo || kind == FileAllocationInfo)
        ledger->DataChanged(file);
    return SetFileInformationByHandle(file, kind, information, size);
}

BOOL WINAPI OnDeleteFileW(LPCWSTR name)
{
    // Deleting needs no room, so a full disk never meets it.
    const Verdict verdict = ledger->BeginOnPath("DeleteFile", name, kAdmitsHold | kAdmitsRefusal);
    return verdict.fails ? Fail(verdict, FALSE) : DeleteFileW(name);
}

BOOL WINAPI OnDeleteFileA(LPCSTR name)
{
    return OnDeleteFileW(Wide(name).c_str());
}

// A rename that replaces a name another program holds is refused outright, as on Windows. One that replaces
// nothing fails on an existing name before any hold on it matters.
BOOL WINAPI OnMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    // Example: with MOVEFILE_REPLACE_EXISTING and an existing `to`, the destination admits refusal
    // and hold. Without the flag, or with `to` missing, it admits refusal only.
    const unsigned held = (flags & MOVEFILE_REPLACE_EXISTING) != 0 ? HoldableIfThere(to) : 0u;
    const SecondFile destination = {to, kAdmitsRefusal | held, true};
    // The rename is keyed by the file it moves.
    const Verdict verdict = ledger->BeginOnPath("MoveFile", from, kAll, &destination);
    return verdict.fails ? Fail(verdict, FALSE) : MoveFileExW(from, to, flags);
}

BOOL WINAPI OnMoveFileA(LPCSTR from, LPCSTR to)
{
    // MoveFileA never replaces, so its destination can meet no hold.
    return OnMoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_COPY_ALLOWED);
}

// A copy is named by the file it makes; its source is its second file, which a hold meets for sharing.
BOOL WINAPI OnCopyFileExW(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress, LPVOID data, LPBOOL cancel,
                          DWORD flags)
{
    const SecondFile source = {from, kAdmitsRefusal | HoldableIfThere(from), false};
    // Keyed by `to`, the file the copy makes.
    const Verdict verdict = ledger->BeginOnPath("CopyFile", to, kAll, &source);
    if (verdict.fails)
        return Fail(verdict, FALSE);
    const BOOL copied = CopyFileExW(from, to, progress, data, cancel, flags);
    // Recorded only when the copy was made.
    if (copied)
        ledger->CopyMade(to);
    return copied;
}

BOOL WINAPI OnCopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists)
{
    return OnCopyFileExW(from, to, nullptr, nullptr, nullptr, failIfExists ? COPY_FILE_FAIL_IF_EXISTS : 0);
}

BOOL WINAPI OnCopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists)
{
    return OnCopyFileW(Wide(from).c_str(), Wide(to).c_str(), failIfExists);
}

BOOL WINAPI OnCreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security)
{
    const Verdict verdict = ledger->BeginOnPath("CreateDirectory", name, kAdmitsDiskFull | kAdmitsRefusal);
    return verdict.fails ? Fail(verdict, FALSE) : CreateDirectoryW(name, security);
}

BOOL WINAPI OnCreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES security)
{
    return OnCreateDirectoryW(Wide(name).c_str(), security);
}

BOOL WINAPI OnRemoveDirectoryW(LPCWSTR name)
{
    const Verdict verdict = ledger->BeginOnPath("RemoveDirectory", name, kAdmitsHold | kAdmitsRefusal);
    return verdict.fails ? Fail(verdict, FALSE) : RemoveDirectoryW(name);
}

DWORD WINAPI OnGetFileAttributesW(LPCWSTR name)
{
    const Verdict verdict = ledger->BeginOnPath("GetFileAttributes", name, kAdmitsRefusal);
    return verdict.fails ? Fail(verdict, INVALID_FILE_ATTRIBUTES) : GetFileAttributesW(name);
}

DWORD WINAPI OnGetFileAttributesA(LPCSTR name)
{
    return OnGetFileAttributesW(Wide(name).c_str());
}

BOOL WINAPI OnGetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information)
{
    const Verdict verdict = ledger->BeginOnPath("GetFileAttributesEx", name, kAdmitsRefusal);
    return verdict.fails ? Fail(verdict, FALSE) : GetFileAttributesExW(name, level, information);
}

BOOL WINAPI OnSetFileAttributesW(LPCWSTR name, DWORD attributes)
{
    const Verdict verdict = ledger->BeginOnPath("SetFileAttributes", name, kAdmitsRefusal);
    return verdict.fails ? Fail(verdict, FALSE) : SetFileAttributesW(name, attributes);
}

HANDLE WINAPI OnFindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW found)
{
    const std::wstring text = pattern;
    // The folder keeps its trailing backslash: "C:\a\*.dat" gives "C:\a\". A pattern with no
    // backslash gives "" because npos + 1 is 0.
    const std::wstring folder = text.substr(0, text.find_last_of(L'\\') + 1);
    const Verdict verdict = ledger->BeginOnPath("FindFirstFile", folder, kAdmitsRefusal);
    if (verdict.fails)
        return Fail(verdict, INVALID_HANDLE_VALUE);
    const HANDLE find = FindFirstFileW(pattern, found);
    if (find != INVALID_HANDLE_VALUE)
        ledger->Opened(find, folder);
    return find;
}

BOOL WINAPI OnFindNextFileW(HANDLE find, LPWIN32_FIND_DATAW found)
{
    const Verdict verdict = ledger->BeginOnHandle("FindNextFile", find, kAdmitsNothing);
    return verdict.fails ? Fail(verdict, FALSE) : FindNextFileW(find, found);
}

BOOL WINAPI OnCreateHardLinkW(LPCWSTR name, LPCWSTR existing, LPSECURITY_ATTRIBUTES security)
{
    // The existing file of a link only needs to be readable by the access rules, so it admits
    // refusal alone.
    const SecondFile source = {existing, kAdmitsRefusal, false};
    const Verdict verdict = ledger->BeginOnPath("CreateHardLink", name, kAdmitsDiskFull | kAdmitsRefusal, &source);
    return verdict.fails ? Fail(verdict, FALSE) : CreateHardLinkW(name, existing, security);
}

DWORD WINAPI OnGetNamedSecurityInfoW(LPCWSTR name, SE_OBJECT_TYPE type, SECURITY_INFORMATION which, PSID* owner,
                                     PSID* group, PACL* dacl, PACL* sacl, PSECURITY_DESCRIPTOR* descriptor)
{
    const Verdict verdict = ledger->BeginOnPath("GetNamedSecurityInfo", name, kAdmitsRefusal);
    // These functions return their error instead of setting the last error, so the verdict's error
    // is returned as it is.
    return verdict.fails ? verdict.error
                         : GetNamedSecurityInfoW(name, type, which, owner, group, dacl, sacl, descriptor);
}

DWORD WINAPI OnSetNamedSecurityInfoW(LPWSTR name, SE_OBJECT_TYPE type, SECURITY_INFORMATION which, PSID owner,
                                     PSID group, PACL dacl, PACL sacl)
{
    const Verdict verdict = ledger->BeginOnPath("SetNamedSecurityInfo", name, kAdmitsDiskFull | kAdmitsRefusal);
    return verdict.fails ? verdict.error : SetNamedSecurityInfoW(name, type, which, owner, group, dacl, sacl);
}

DWORD WINAPI OnGetSecurityInfo(HANDLE handle, SE_OBJECT_TYPE type, SECURITY_INFORMATION which, PSID* owner,
                               PSID* group, PACL* dacl, PACL* sacl, PSECURITY_DESCRIPTOR* descriptor)
{
    const Verdict verdict = ledger->BeginOnHandle("GetSecurityInfo", handle, kAdmitsNothing);
    return verdict.fails ? verdict.error : GetSecurityInfo(handle, type, which, owner, group, dacl, sacl, descriptor);
}

BOOL WINAPI OnGetKernelObjectSecurity(HANDLE handle, SECURITY_INFORMATION which, PSECURITY_DESCRIPTOR descriptor,
                                      DWORD size, LPDWORD needed)
{
    const Verdict verdict = ledger->BeginOnHandle("GetKernelObjectSecurity", handle, kAdmitsNothing);
    // Unlike GetSecurityInfo, this one reports failure as FALSE with the last error set.
    return verdict.fails ? Fail(verdict, FALSE) : GetKernelObjectSecurity(handle, which, descriptor, size, needed);
}

BOOL WINAPI OnSetKernelObjectSecurity(HANDLE handle, SECURITY_INFORMATION which, PSECURITY_DESCRIPTOR descriptor)
{
    const Verdict verdict =
        ledger->BeginOnHandle("SetKernelObjectSecurity", handle, kAdmitsDiskFull | kAdmitsRefusal);
    return verdict.fails ? Fail(verdict, FALSE) : SetKernelObjectSecurity(handle, which, descriptor);
}

DWORD WINAPI OnGetShortPathNameW(LPCWSTR name, LPWSTR shortName, DWORD size)
{
    const Verdict verdict = ledger->BeginOnPath("GetShortPathName", name, kAdmitsRefusal);
    // 0 is GetShortPathName's failure value.
    return verdict.fails ? Fail(verdict, DWORD{0}) : GetShortPathNameW(name, shortName, size);
}

// A library is read from its file, which a rule against it refuses; nobody holds a library's file
// against reading, so no hold meets the load.
HMODULE WINAPI OnLoadLibraryA(LPCSTR name)
{
    const Verdict verdict = ledger->BeginOnPath("LoadLibrary", Wide(name), kAdmitsRefusal);
    return verdict.fails ? Fail(verdict, HMODULE{nullptr}) : LoadLibraryA(name);
}

// The shell starts the program a file names; a refusal meets the file as it meets an open. The shell's
// failure is a number of 32 or less in place of the module, its error set as well. The shell's library is
// the program's to load at first use: the real function is found in it, not bound to the injector (this
// stand-in is handed out only once the program's look-up has found it there).
HINSTANCE WINAPI OnShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder,
                                 INT show)
{
    const Verdict verdict = ledger->BeginOnPath("ShellExecute", Wide(file), kAdmitsRefusal);
    if (verdict.fails)
        return Fail(verdict, reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_ACCESSDENIED)));
    const auto shellExecute = reinterpret_cast<decltype(ShellExecuteA)*>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"shell32.dll"), "ShellExecuteA")));
    return shellExecute(window, verb, file, parameters, folder, show);
}

void WINAPI OnSleep(DWORD milliseconds)
{
    // The ledger, given the caller's return address, decides whether this pause is skipped. A
    // skipped pause still sleeps 0 and gives up the rest of the time slice.
    Sleep(ledger->SkipsPause(milliseconds, __builtin_return_address(0)) ? 0 : milliseconds);
}

ULONGLONG WINAPI OnGetTickCount64()
{
    // Both tick counts are shifted by the ledger's ClockAhead, so they read the same clock.
    return GetTickCount64() + ledger->ClockAhead();
}

DWORD WINAPI OnGetTickCount()
{
    // The 32-bit count is cut from the same 64-bit sum, so the two counts agree modulo 2^32.
    return static_cast<DWORD>(GetTickCount64() + ledger->ClockAhead());
}

FARPROC WINAPI OnGetProcAddress(HMODULE module, LPCSTR name)
{
    const bool byName = reinterpret_cast<ULONG_PTR>(name) > 0xFFFF;
    const FARPROC standIn = byName ? StandInFor(name) : nullptr;
    const FARPROC found = GetProcAddress(module, name);
    return standIn != nullptr && found != nullptr ? standIn : found;
}

template <typename Function>
FARPROC Procedure(Function* function)
{
    // Goes through void* to turn any function pointer type into FARPROC.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

// Names are compared with strcmp, so each must match the import or look-up name exactly, case
// included. The CreateProcess entries come from FollowWin32.h.
const struct {
    const char* name;
    FARPROC standIn;
} StandIns[] = {
    {"CreateFileA", Procedure(OnCreateFileA)},
    {"CreateFileW", Procedure(OnCreateFileW)},
    {"ReadFile", Procedure(OnReadFile)},
    {"WriteFile", Procedure(OnWriteFile)},
    {"SetEndOfFile", Procedure(OnSetEndOfFile)},
    {"FlushFileBuffers", Procedure(OnFlushFileBuffers)},
    {"SetFilePointerEx", Procedure(OnSetFilePointerEx)},
    {"GetFileSizeEx", Procedure(OnGetFileSizeEx)},
    {"GetFileType", Procedure(OnGetFileType)},
    {"GetFileTime", Procedure(OnGetFileTime)},
    {"GetFileInformationByHandle", Procedure(OnGetFileInformationByHandle)},
    {"GetFileInformationByHandleEx", Procedure(OnGetFileInformationByHandleEx)},
    {"SetFileInformationByHandle", Procedure(OnSetFileInformationByHandle)},
    {"DeleteFileA", Procedure(OnDeleteFileA)},
    {"DeleteFileW", Procedure(OnDeleteFileW)},
    {"MoveFileA", Procedure(OnMoveFileA)},
    {"MoveFileExW", Procedure(OnMoveFileExW)},
    {"CopyFileA", Procedure(OnCopyFileA)},
    {"CopyFileW", Procedure(OnCopyFileW)},
    {"CopyFileExW", Procedure(OnCopyFileExW)},
    {"CreateDirectoryA", Procedure(OnCreateDirectoryA)},
    {"CreateDirectoryW", Procedure(OnCreateDirectoryW)},
    {"RemoveDirectoryW", Procedure(OnRemoveDirectoryW)},
    {"GetFileAttributesA", Procedure(OnGetFileAttributesA)},
    {"GetFileAttributesW", Procedure(OnGetFileAttributesW)},
    {"GetFileAttributesExW", Procedure(OnGetFileAttributesExW)},
    {"SetFileAttributesW", Procedure(OnSetFileAttributesW)},
    {"FindFirstFileW", Procedure(OnFindFirstFileW)},
    {"FindNextFileW", Procedure(OnFindNextFileW)},
    {"CreateHardLinkW", Procedure(OnCreateHardLinkW)},
    {"GetNamedSecurityInfoW", Procedure(OnGetNamedSecurityInfoW)},
    {"SetNamedSecurityInfoW", Procedure(OnSetNamedSecurityInfoW)},
    {"GetSecurityInfo", Procedure(OnGetSecurityInfo)},
    {"GetKernelObjectSecurity", Procedure(OnGetKernelObjectSecurity)},
    {"SetKernelObjectSecurity", Procedure(OnSetKernelObjectSecurity)},
    {"GetShortPathNameW", Procedure(OnGetShortPathNameW)},
    {"LoadLibraryA", Procedure(OnLoadLibraryA)},
    {"ShellExecuteA", Procedure(OnShellExecuteA)},
    {"Sleep", Procedure(OnSleep)},
    {"GetTickCount64", Procedure(OnGetTickCount64)},
    {"GetTickCount", Procedure(OnGetTickCount)},
    {"GetProcAddress", Procedure(OnGetProcAddress)},
    {"CreateProcessA", Procedure(FollowCreateProcessA)},
    {"CreateProcessW", Procedure(FollowCreateProcessW)},
};

} // namespace

void UseLedger(OperationLedger& used)
{
    ledger = &used;
}

FARPROC StandInFor(const char* name)
{
    // A linear scan; a name not in the table yields null, which leaves that function unpatched.
    for (const auto& entry : StandIns)
        if (std::strcmp(entry.name, name) == 0)
            return entry.standIn;
    return nullptr;
}
