#include "app/RunFromCopyWin32.h"

#include <cstdint>
#include <cwchar>
#include <vector>

#include "app/CommandLine.h"
#include "common/ApplicationFolder.h"
#include "common/HoldsWin32.h"
#include "common/ModuleFolderWin32.h"
#include "common/RunTrace.h"
#include "common/TemporariesWin32.h"
#include "common/WideTextWin32.h"
#include "update/ApplierLockWin32.h"
#include "update/FileStoreWin32.h"
#include "app/OwnImageEntries.h"
#include "update/TextList.h"

namespace {

// Set only in the environment of a copy being started: "<signal handle>:<starter handle>", in decimal.
const wchar_t kHandOverVariable[] = L"QeltoExamUpdateHandOver";
const char kManifestName[] = "Update\\UpFile.Dat";

// How long the starter waits for its copy to take the lock over: a new process under a scanner's look
// at its new images may take seconds.
const DWORD kTakeOverWaitMs = 30000;
// How long the copy waits for its starter to end: it ends as soon as it has let go of the lock.
const DWORD kStarterEndWaitMs = 5000;

HANDLE HandleOf(const wchar_t* text, wchar_t** end)
{
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(text, end, 10)));
}

std::wstring TextOf(HANDLE handle)
{
    return std::to_wstring(reinterpret_cast<std::uintptr_t>(handle));
}

// The file name of a path.
std::wstring FileNameOf(const std::wstring& path)
{
    return path.substr(path.find_last_of(L"\\/") + 1);
}

// The file's bytes written into a new file of that name; a moment's hold on the file (a scanner's) is outlasted.
bool CopyBytes(const std::wstring& from, const std::wstring& to)
{
    const DWORD shared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const FileHandle source = OutlastHolds(from, [&] {
        return FileHandle(
            CreateFileW(from.c_str(), GENERIC_READ, shared, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    });
    const FileHandle copy(
        CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source || !copy)
        return false;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(source.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return false;
        if (read == 0)
            return true;
        DWORD written = 0;
        if (!WriteFile(copy.Get(), buffer.data(), read, &written, nullptr) || written != read)
            return false;
    }
}

// The file names of an image in the application folder: its own, and its short name where it has another.
void AddNamesOf(const std::wstring& image, std::vector<std::string>& names)
{
    names.push_back(NarrowText(FileNameOf(image), CP_ACP));
    std::wstring shortPath(MAX_PATH, L'\0');
    const DWORD length = GetShortPathNameW(image.c_str(), shortPath.data(), MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        names.push_back(NarrowText(FileNameOf(shortPath.substr(0, length)), CP_ACP));
}

bool ManifestReplacesOwnImage()
{
    try {
        FileStoreWin32 store;
        TextList manifest;
        manifest.LoadFromFile(store, ApplicationFolder() + kManifestName);
        std::vector<std::string> ownNames;
        AddNamesOf(ModulePath(nullptr), ownNames);
        AddNamesOf(ThisApplicationFolder() + WideText(kArchiveLibraryName, CP_ACP), ownNames);
        return AnyReplacesOwnImage(manifest, ownNames);
    } catch (...) {
        return false; // the run in place meets the same failure and reports it
    }
}

// Both images copied into a new copy folder and held there, readable by the loader, until let go of.
class ImagesCopy {
public:
    ImagesCopy() : folder_(MakeCopyFolder(TemporariesFolderOf(ThisApplicationFolder())))
    {
        const HMODULE library = GetModuleHandleW(WideText(kArchiveLibraryName, CP_ACP).c_str());
        made_ = !folder_.empty() && library != nullptr && Copied(ModulePath(nullptr), program_) &&
                Copied(ModulePath(library), library_);
    }
    ImagesCopy(const ImagesCopy&) = delete;
    ImagesCopy& operator=(const ImagesCopy&) = delete;
    // A copy that did not take over goes at once.
    ~ImagesCopy()
    {
        if (keep_)
            return;
        holds_.clear();
        if (!folder_.empty())
            RemoveCopyFolder(folder_);
    }

    bool Made() const { return made_; }
    const std::wstring& Program() const { return program_; }
    // The copy runs: it is cleared by a later run once its process has ended.
    void Keep() { keep_ = true; }

private:
    // The image copied under its own name; the copy is held open without write or delete sharing, so
    // that nothing takes its place or changes it before the loader has mapped it.
    bool Copied(const std::wstring& image, std::wstring& copy)
    {
        copy = folder_ + FileNameOf(image);
        if (image.empty() || !CopyBytes(image, copy))
            return false;
        holds_.push_back(OutlastHolds(copy, [&] {
            return FileHandle(CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        }));
        return holds_.back().Valid();
    }

    std::wstring folder_;
    std::wstring program_;
    std::wstring library_;
    std::vector<FileHandle> holds_;
    bool made_ = false;
    bool keep_ = false;
};

// The attribute list that lets the copy inherit the two hand-over handles and nothing else.
class InheritedHandles {
public:
    explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles))
    {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        buffer_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data());
        if (!InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
            list_ = nullptr;
            return;
        }
        if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
            DeleteProcThreadAttributeList(list_);
            list_ = nullptr;
        }
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles()
    {
        if (list_ != nullptr)
            DeleteProcThreadAttributeList(list_);
    }

    LPPROC_THREAD_ATTRIBUTE_LIST List() const { return list_; }

private:
    std::vector<HANDLE> handles_;
    std::vector<char> buffer_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// This process's show command, if it was given one, for the copy.
void TakeShowCommand(STARTUPINFOW& startup)
{
    STARTUPINFOW own = {};
    own.cb = sizeof own;
    GetStartupInfoW(&own);
    if ((own.dwFlags & STARTF_USESHOWWINDOW) != 0) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = own.wShowWindow;
    }
}

// Starts the copy with this process's command line, the hand-over in its environment; its process, or
// nothing when it could not be started.
KernelHandle StartCopy(const std::wstring& program, HANDLE signal, HANDLE starter)
{
    const InheritedHandles inherited({signal, starter});
    if (inherited.List() == nullptr)
        return KernelHandle();
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = inherited.List();
    TakeShowCommand(startup.StartupInfo);
    std::wstring commandLine = GetCommandLineW();
    PROCESS_INFORMATION started = {};
    SetEnvironmentVariableW(kHandOverVariable, (TextOf(signal) + L":" + TextOf(starter)).c_str());
    const BOOL created = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo, &started);
    SetEnvironmentVariableW(kHandOverVariable, nullptr);
    if (!created)
        return KernelHandle();
    CloseHandle(started.hThread);
    return KernelHandle(started.hProcess);
}

// Starts the copy and waits until it takes the lock over; a copy that ends or does not take over in time
// is ended, and the run goes on in place.
bool CopyTookOver(const ImagesCopy& copy)
{
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    const KernelHandle signal(CreateEventW(&inheritable, TRUE, FALSE, nullptr));
    HANDLE self = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE, 0);
    const KernelHandle starter(self);
    if (!signal || !starter)
        return false;
    const KernelHandle process = StartCopy(copy.Program(), signal.Get(), starter.Get());
    if (!process)
        return false;
    const HANDLE waits[] = {signal.Get(), process.Get()};
    if (WaitForMultipleObjects(2, waits, FALSE, kTakeOverWaitMs) == WAIT_OBJECT_0)
        return true;
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), kTakeOverWaitMs);
    return false;
}

} // namespace

HandOver::HandOver()
{
    wchar_t value[64] = {};
    const DWORD length = GetEnvironmentVariableW(kHandOverVariable, value, 64);
    SetEnvironmentVariableW(kHandOverVariable, nullptr);
    if (length == 0 || length >= 64)
        return;
    wchar_t* end = nullptr;
    const HANDLE signal = HandleOf(value, &end);
    if (*end != L':')
        return;
    const HANDLE starter = HandleOf(end + 1, &end);
    if (*end != L'\0' || signal == nullptr || starter == nullptr)
        return;
    signal_.Reset(signal);
    starter_.Reset(starter);
}

void HandOver::WaitForStarter()
{
    if (starter_)
        WaitForSingleObject(starter_.Get(), kStarterEndWaitMs);
    starter_.Reset();
    signal_.Reset();
}

bool HandedOverToCopy(const std::string& runMode, ApplierLock& lock)
{
    if (runMode != AutoRunMode || RunsFromCopy() || !ManifestReplacesOwnImage())
        return false;
    ImagesCopy copy;
    if (!copy.Made()) {
        TraceStep("hand-over: the copy of our images could not be made, error " + std::to_string(GetLastError()) +
                  "; the run goes on in place");
        return false;
    }
    if (!CopyTookOver(copy)) {
        TraceStep("hand-over: " + NarrowText(copy.Program(), CP_ACP) +
                  " did not start or take the lock over; the run goes on in place");
        return false;
    }
    TraceStep("hand-over: " + NarrowText(copy.Program(), CP_ACP) + " took the lock over and runs the update");
    copy.Keep();
    lock.Release(); // the copy waits for it, and gets it in the same step
    return true;
}
