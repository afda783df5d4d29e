#include "common/TemporariesWin32.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <functional>
#include <vector>

#include "common/AccessRulesWin32.h"
#include "common/CopyFolder.h"
#include "common/HandlesWin32.h"
#include "common/HoldsWin32.h"
#include "common/ModuleFolderWin32.h"
#include "common/ProcessRunsWin32.h"
#include "common/TemporaryName.h"

namespace {

const int kNameAttempts = 100;
const wchar_t kFolderName[] = L"Update\\~upd\\";
const wchar_t kNameEnd[] = L".tmp";

// The process id that a temporary's name starts with; 0 for a name of another form.
DWORD OwnerOf(const wchar_t* name)
{
    return ReadTemporaryName(name).process;
}

// A name that its process keeps for the length of a run.
bool IsKept(const wchar_t* name)
{
    return ReadTemporaryName(name).form == TemporaryForm::Kept;
}

// The serial of a kept name; 0 for a name of another form.
unsigned KeptSerialOf(const wchar_t* name)
{
    const TemporaryNameParts parts = ReadTemporaryName(name);
    return parts.form == TemporaryForm::Kept ? static_cast<unsigned>(parts.serial) : 0;
}

// A kept name that is its file's only name: the bytes live nowhere else.
bool IsKeptOnlyName(const std::wstring& folder, const wchar_t* name)
{
    return IsKept(name) && IsOnlyName(folder + name);
}

// A name of a process that has ended (not this one).
bool OfAnEndedProcess(const wchar_t* name)
{
    const DWORD owner = OwnerOf(name);
    return owner != 0 && owner != GetCurrentProcessId() && !ProcessRuns(owner);
}

// Nothing of this process is being written while it clears the folder; what it keeps, it removes itself.
// A kept name that is the last of its file stays for the update run to fold back (update/LeftLogRecovery.h).
bool LeftOver(const std::wstring& folder, const wchar_t* name)
{
    if (OwnerOf(name) == GetCurrentProcessId())
        return !IsKept(name);
    return OfAnEndedProcess(name) && !IsKeptOnlyName(folder, name);
}

// Calls `visit` with the name of each temporary in the folder.
void ForEachTemporary(const std::wstring& folder, const std::function<void(const wchar_t*)>& visit)
{
    WIN32_FIND_DATAW found{};
    const FindHandle find(FindFirstFileW((folder + L"*" + kNameEnd).c_str(), &found));
    for (bool more = find.Valid(); more; more = FindNextFileW(find.Get(), &found) != 0)
        visit(found.cFileName);
}

// Removes the temporaries folder when it is empty. A program that looks at a folder just emptied (the search
// indexer, a scanner) holds it for a moment: the removal outlasts that, so that a run leaves nothing of ours.
void RemoveFolderIfEmpty(const std::wstring& folder)
{
    OutlastHolds(folder, [&] { return RemoveDirectoryW(folder.c_str()); });
}

} // namespace

bool IsOnlyName(const std::wstring& path)
{
    const FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    return !file || !GetFileInformationByHandle(file.Get(), &information) || information.nNumberOfLinks <= 1;
}

std::wstring TemporariesFolder()
{
    const std::wstring folder = ThisApplicationFolder();
    return folder.empty() ? L"" : TemporariesFolderOf(folder);
}

std::wstring TemporariesFolderOf(const std::wstring& applicationFolder)
{
    return applicationFolder + kFolderName;
}

bool MakeTemporariesFolder(const std::wstring& folder)
{
    const std::wstring staging = folder.substr(0, folder.find_last_of(L'\\', folder.size() - 2) + 1);
    CreateDirectoryW(staging.c_str(), nullptr);
    return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

namespace {

// The next serial of this process's temporaries and asides.
unsigned NextSerial()
{
    static std::atomic<unsigned> serial{0}; // replacements are written on several threads
    return ++serial;
}

// Makes a new file of this process in the temporaries folder by `make`, under one name after another
// (named by `name`, given the folder and this process's id) until one is free; the folder is made only when
// it is missing, since each look-up of a path costs a file system walk. `path` receives the path made, or
// stays empty on failure.
bool MakeTemporary(const std::function<std::wstring(const std::wstring&, unsigned long)>& name,
                   const std::function<bool(const std::wstring&)>& make, std::wstring& path)
{
    const std::wstring folder = TemporariesFolder();
    for (int attempt = 0; attempt < kNameAttempts && !folder.empty(); ++attempt) {
        path = folder + name(folder, GetCurrentProcessId());
        if (make(path))
            return true;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_PATH_NOT_FOUND)
            break;
        if (error == ERROR_PATH_NOT_FOUND && !MakeTemporariesFolder(folder))
            break;
    }
    path.clear();
    return false;
}

// The name of this process's next kept temporary: its serial counts on from the largest kept serial in the
// folder, so that the kept names tell the order in which runs made them whatever the clock says.
std::wstring NextKeptName(const std::wstring& folder, unsigned long processId)
{
    unsigned largest = 0;
    ForEachTemporary(folder, [&](const wchar_t* name) { largest = std::max(largest, KeptSerialOf(name)); });
    return KeptName(processId, largest + 1);
}

} // namespace

unsigned KeptSerial(const std::wstring& path)
{
    const std::size_t cut = path.find_last_of(L'\\');
    return KeptSerialOf(path.c_str() + (cut == std::wstring::npos ? 0 : cut + 1));
}

FileHandle CreateTemporary(DWORD access, DWORD flagsAndAttributes, std::wstring& path)
{
    FileHandle file;
    MakeTemporary([](const std::wstring&, unsigned long processId) { return TemporaryName(processId, NextSerial()); },
                  [&](const std::wstring& name) {
        file.Reset(CreateFileW(name.c_str(), access, 0, nullptr, CREATE_NEW, flagsAndAttributes, nullptr));
        return file.Valid();
    }, path);
    return file;
}

bool LinkTemporary(const std::wstring& existing, std::wstring& path)
{
    return MakeTemporary(NextKeptName, [&](const std::wstring& name) {
        return CreateHardLinkW(name.c_str(), existing.c_str(), nullptr) != 0;
    }, path);
}

bool KeepTemporary(const std::wstring& temporary, std::wstring& path)
{
    return MakeTemporary(NextKeptName, [&](const std::wstring& name) {
        return MoveFileExW(temporary.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    }, path);
}

namespace {

// What RemoveTemporary could not remove, for RemoveTemporariesLeftToEnd.
std::vector<std::wstring>& LeftToEnd()
{
    static std::vector<std::wstring> paths;
    return paths;
}

// The application folder that the temporaries folder lies in, ending in "\\"; empty for another folder.
std::wstring ApplicationFolderOf(const std::wstring& temporaries)
{
    const std::size_t length = std::wcslen(kFolderName);
    if (temporaries.size() < length || temporaries.compare(temporaries.size() - length, length, kFolderName) != 0)
        return L"";
    return temporaries.substr(0, temporaries.size() - length);
}

// The file's path relative to the application folder; empty when it lies elsewhere.
std::wstring RelativeToApplicationFolder(const std::wstring& file)
{
    const std::wstring folder = ThisApplicationFolder();
    const int length = static_cast<int>(folder.size());
    if (folder.empty() || file.size() <= folder.size() ||
        CompareStringOrdinal(file.c_str(), length, folder.c_str(), length, TRUE) != CSTR_EQUAL)
        return L"";
    return file.substr(folder.size());
}

} // namespace

void RemoveTemporary(const std::wstring& path)
{
    if (!DeleteFileW(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        LeftToEnd().push_back(path);
}

void RemoveTemporariesLeftToEnd()
{
    if (LeftToEnd().empty())
        return;
    for (const std::wstring& path : LeftToEnd())
        OutlastHolds(path, [&] { return DeleteFileW(path.c_str()); });
    LeftToEnd().clear();
    RemoveFolderIfEmpty(TemporariesFolder());
}

bool MoveAside(const std::wstring& file, std::wstring& path)
{
    const std::wstring origin = RelativeToApplicationFolder(file);
    if (!FitsAsideName(origin)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return MakeTemporary([&](const std::wstring&, unsigned long processId) { return AsideName(processId, NextSerial(), origin); },
                         [&](const std::wstring& name) {
                             return MoveFileExW(file.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
                         },
                         path);
}

namespace {

// An image put aside by a process that has ended: back to where it came from when that is missing (it is
// then the only copy, left by a kill between the two renames), else deleted. What cannot be done now (the
// image is still mapped, its origin's folder is gone) is left for a later clearing. The asides of this
// process and of running ones are mapped, and stay.
void ClearAside(const std::wstring& folder, const wchar_t* name)
{
    std::wstring origin;
    const std::wstring applicationFolder = ApplicationFolderOf(folder);
    if (!OfAnEndedProcess(name) || applicationFolder.empty() || !AsideOrigin(name, origin))
        return;
    const std::wstring aside = folder + name;
    const std::wstring home = applicationFolder + origin;
    if (GetFileAttributesW(home.c_str()) != INVALID_FILE_ATTRIBUTES)
        DeleteFileW(aside.c_str());
    else if (GetLastError() == ERROR_FILE_NOT_FOUND)
        MoveFileExW(aside.c_str(), home.c_str(), MOVEFILE_WRITE_THROUGH);
}

// Removes a temporary left over. One of this process was written and closed moments ago, which is when a
// virus scanner looks at a new file: its removal outlasts a moment's hold, so that a run leaves nothing of
// its own. One of an ended process is old; should it be held, a later clearing removes it.
void RemoveLeftOver(const std::wstring& path, bool ours)
{
    const auto remove = [&] { return DeleteFileW(path.c_str()); };
    if (ours)
        OutlastHolds(path, remove);
    else
        remove();
}

} // namespace

std::wstring MakeCopyFolder(const std::wstring& temporaries)
{
    static unsigned serial = 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::wstring folder = temporaries + CopyFolderName(GetCurrentProcessId(), serial + 1) + L"\\";
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            ++serial;
            return folder;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS)
            ++serial;
        else if (error != ERROR_PATH_NOT_FOUND || !MakeTemporariesFolder(temporaries))
            break;
    }
    return L"";
}

void RemoveCopyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found{};
    const FindHandle find(FindFirstFileW((folder + L"*").c_str(), &found));
    for (bool more = find.Valid(); more; more = FindNextFileW(find.Get(), &found) != 0) {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        DeleteFileW((folder + found.cFileName).c_str());
    }
    RemoveDirectoryW(folder.c_str());
}

void RemoveLeftCopyFolders(const std::wstring& temporaries)
{
    const std::wstring own = ThisModuleFolder();
    WIN32_FIND_DATAW found{};
    const FindHandle find(FindFirstFileW((temporaries + L"*-copy-*").c_str(), &found));
    for (bool more = find.Valid(); more; more = FindNextFileW(find.Get(), &found) != 0) {
        const unsigned long owner = CopyFolderOwner(found.cFileName);
        const std::wstring folder = temporaries + found.cFileName + L"\\";
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || owner == 0 ||
            owner == GetCurrentProcessId() || ProcessRuns(owner) ||
            CompareStringOrdinal(folder.c_str(), -1, own.c_str(), -1, TRUE) == CSTR_EQUAL)
            continue;
        RemoveCopyFolder(folder);
    }
}

void RemoveLeftTemporaries(const std::wstring& folder)
{
    if (folder.empty())
        return;
    ForEachTemporary(folder, [&](const wchar_t* name) {
        if (IsAsideName(name))
            ClearAside(folder, name);
        else if (LeftOver(folder, name))
            RemoveLeftOver(folder + name, OwnerOf(name) == GetCurrentProcessId());
    });
    RemoveLeftCopyFolders(folder);
    RemoveFolderIfEmpty(folder);
}

std::vector<std::wstring> LeftKeptOnlyNames(const std::wstring& folder)
{
    std::vector<std::wstring> paths;
    ForEachTemporary(folder, [&](const wchar_t* name) {
        if (OfAnEndedProcess(name) && IsKeptOnlyName(folder, name))
            paths.push_back(folder + name);
    });
    return paths;
}

TemporariesScope::TemporariesScope()
{
    ForgetHandedDownRules();
    RemoveLeftTemporaries(TemporariesFolder());
}

TemporariesScope::~TemporariesScope()
{
    try {
        ForgetHandedDownRules();
        RemoveLeftTemporaries(TemporariesFolder());
    } catch (...) {
        // Only memory can run out here; what is left goes at the start of the next run.
    }
}
