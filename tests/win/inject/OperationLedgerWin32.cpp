/*
 * Gives each interposed file call a key that stays the same from run to run, decides from a plan
 * read from the environment whether the call meets the planned fault, and collects the trace
 * written at the process's end. BeginOnPath and BeginOnHandle reduce a path or handle to a key
 * file through FileOf and the handles_ map; Begin builds the key, Decide gives the verdict, and
 * CountRefusal times repeated refusals, whose pauses SkipsPause skips while moving the program's
 * clock ahead. Reports of opens, changes, flushes and copies feed UnflushedData by file identity.
 * NextGeneration hands the state on to a copy, and EndRun ends the run's processes at a power cut.
 * The state is shared under lock_, and the private helpers run with it held.
 */
#include "OperationLedgerWin32.h"

#include <algorithm>
#include <cwctype>

#include "FileIdentityWin32.h"
#include "common/TemporaryName.h"
#include "common/WideTextWin32.h"

namespace {

std::wstring Environment(const wchar_t* name)
{
    // The first call returns the size needed, terminator included, or 0 when the variable is
    // absent; the second returns the length without the terminator. "7" gives a size of 2 and a
    // length of 1, so "7" is returned, and an absent variable gives "".
    std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    return length > 0 && length < value.size() ? value.substr(0, length) : L"";
}

// The items of a list "a,b,c," (or "a,b,c").
std::vector<std::wstring> Items(const std::wstring& list)
{
    std::vector<std::wstring> items;
    // Empty items are skipped, so "a,,b," gives a and b. When no comma is left, find gives npos,
    // which min turns into the list's end.
    for (std::size_t from = 0, to; from < list.size(); from = to + 1) {
        to = std::min(list.find(L',', from), list.size());
        if (to > from)
            items.push_back(list.substr(from, to - from));
    }
    return items;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& unit : text)
        unit = static_cast<wchar_t>(std::towlower(unit));
    return text;
}

std::wstring FullPath(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    // The path is returned as given when GetFullPathNameW fails or needs more room than the buffer
    // holds.
    return length > 0 && length < MAX_PATH * 2 ? full : path;
}

std::wstring ModuleFolder(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    const std::wstring name(path, GetModuleFileNameW(module, path, MAX_PATH));
    return Lower(name.substr(0, name.find_last_of(L'\\') + 1));
}

bool AllDigits(const std::wstring& text)
{
    return !text.empty() && text.find_first_not_of(L"0123456789") == std::wstring::npos;
}

int GenerationOf(const std::wstring& text)
{
    // An empty or non-numeric value counts as the first generation.
    return AllDigits(text) ? std::stoi(text) : 1;
}

std::wstring FolderFrom(const std::wstring& given, HMODULE program)
{
    if (given.empty())
        return ModuleFolder(program);
    const std::wstring folder = Lower(given);
    // A trailing backslash is ensured so that the prefix test in FileOf matches only whole folder
    // names.
    return folder.back() == L'\\' ? folder : folder + L'\\';
}

// This prefix is relative to the application folder and is in lower case, as FileOf compares it
// with a lowered path.
const wchar_t Temporaries[] = L"update\\~upd\\";

} // namespace

OperationLedger::OperationLedger(HMODULE program, HMODULE library)
    : program_(program), library_(library), generation_(GenerationOf(Environment(L"FAULT_GENERATION"))),
      folder_(FolderFrom(Environment(L"FAULT_FOLDER"), program)), traceBase_(Environment(L"FAULT_TRACE"))
{
    InitializeCriticalSection(&lock_);
    startedMs_ = GetTickCount64();
    // Generation 1 writes to FAULT_TRACE itself and generation 3 writes to "<FAULT_TRACE>.3". With
    // no FAULT_TRACE the path stays empty and Flush writes nothing.
    tracePath_ = traceBase_.empty() || generation_ == 1 ? traceBase_ : traceBase_ + L"." + std::to_wstring(generation_);
    kind_ = FaultKindNamed(NarrowText(Environment(L"FAULT_KIND"), CP_UTF8));
    at_ = NarrowText(Environment(L"FAULT_AT"), CP_UTF8);
    begun_ = Environment(L"FAULT_BEGUN") == L"1";
    faulted_ = Environment(L"FAULT_FAULTED");
    skipFlush_ = NarrowText(Environment(L"FAULT_SKIP_FLUSH"), CP_UTF8);
    run_ = Environment(L"FAULT_RUN");
    // The identities of the files still unflushed in earlier generations, passed on through
    // NextGeneration as a comma list.
    for (const std::wstring& file : Items(Environment(L"FAULT_DIRTY")))
        data_.Inherit(NarrowText(file, CP_UTF8));
}

OperationLedger::~OperationLedger()
{
    // These are the PROCESS_TERMINATE duplicates made by Started, owned by the ledger.
    for (const HANDLE process : started_)
        CloseHandle(process);
    DeleteCriticalSection(&lock_);
}

Verdict OperationLedger::BeginOnPath(const char* function, const std::wstring& path, unsigned admits,
                                     const SecondFile* second)
{
    EnterCriticalSection(&lock_);
    const std::wstring file = FileOf(path);
    SecondFile secondFile;
    // The second path goes through FileOf as well, so both files of a key have the same form.
    if (second != nullptr)
        secondFile = {FileOf(second->path), second->admits, second->heldRefuses};
    const Verdict verdict = Begin(function, file, admits, second != nullptr ? &secondFile : nullptr);
    LeaveCriticalSection(&lock_);
    return verdict;
}

Verdict OperationLedger::BeginOnHandle(const char* function, HANDLE handle, unsigned admits)
{
    EnterCriticalSection(&lock_);
    const auto known = handles_.find(handle);
    // A handle never reported to Opened is keyed as "<handle>".
    const Verdict verdict = Begin(function, known != handles_.end() ? known->second : L"<handle>", admits, nullptr);
    LeaveCriticalSection(&lock_);
    return verdict;
}

void OperationLedger::Opened(HANDLE handle, const std::wstring& path)
{
    EnterCriticalSection(&lock_);
    const std::wstring file = FileOf(path);
    handles_[handle] = file;
    // Temporaries are not recorded as a thread's last file, so a new temporary is named after the
    // real file the thread opened before it.
    if (file.rfind(Temporaries, 0) != 0)
        lastOpened_[GetCurrentThreadId()] = file;
    LeaveCriticalSection(&lock_);
}

void OperationLedger::OpenedFile(HANDLE file, DWORD disposition, bool existed)
{
    // Only opens that can create or empty a file are recorded: CREATE_ALWAYS and TRUNCATE_EXISTING
    // truncate, CREATE_NEW creates, and OPEN_ALWAYS counts only when the file did not exist
    // before. OPEN_EXISTING returns here.
    const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    if (!truncates && disposition != CREATE_NEW && (disposition != OPEN_ALWAYS || existed))
        return;
    const std::string identity = FileIdentityOf(file);
    EnterCriticalSection(&lock_);
    if (identity.empty())
        trace_ += "error cannot tell the file made by an open of " + KeyFileOf(file) + "\n";
    else
        data_.MadeEmpty(identity, truncates);
    LeaveCriticalSection(&lock_);
}

void OperationLedger::DataChanged(HANDLE file)
{
    const std::string identity = FileIdentityOf(file);
    EnterCriticalSection(&lock_);
    if (identity.empty())
        trace_ += "error cannot tell the file of a change of " + KeyFileOf(file) + "\n";
    else if (!data_.Changed(identity) && kind_ == FaultKind::PowerCut)
        trace_ += "error a change in place of durable data: " + KeyFileOf(file) + "\n";
    LeaveCriticalSection(&lock_);
}

bool OperationLedger::SkipsFlush(HANDLE file)
{
    EnterCriticalSection(&lock_);
    // This is a substring match on the file's name in keys; an empty FAULT_SKIP_FLUSH never
    // matches.
    const bool skips = !skipFlush_.empty() && KeyFileOf(file).find(skipFlush_) != std::string::npos;
    LeaveCriticalSection(&lock_);
    return skips;
}

void OperationLedger::Flushed(HANDLE file)
{
    const std::string identity = FileIdentityOf(file);
    EnterCriticalSection(&lock_);
    data_.Flushed(identity);
    LeaveCriticalSection(&lock_);
}

void OperationLedger::CopyMade(const std::wstring& path)
{
    const std::string identity = FileIdentityAt(path);
    EnterCriticalSection(&lock_);
    if (identity.empty())
        trace_ += "error cannot tell the file a copy made: " + NarrowText(FileOf(path), CP_UTF8) + "\n";
    else
        data_.MadeEmpty(identity, true);
    LeaveCriticalSection(&lock_);
}

void OperationLedger::Started(HANDLE process)
{
    HANDLE kept = nullptr;
    // The duplicate, limited to PROCESS_TERMINATE, stays valid after the caller closes its own
    // handle. If duplication fails, the copy is not tracked and a power cut cannot end it.
    if (!DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &kept, PROCESS_TERMINATE, FALSE, 0))
        return;
    EnterCriticalSection(&lock_);
    started_.push_back(kept);
    LeaveCriticalSection(&lock_);
}

std::string OperationLedger::KeyFileOf(HANDLE handle)
{
    const auto known = handles_.find(handle);
    return NarrowText(known != handles_.end() ? known->second : L"<handle>", CP_UTF8);
}

// The other processes of the run stop with this one, before any of them can go on past the cut.
void OperationLedger::EndRun()
{
    for (const std::wstring& id : Items(run_)) {
        // Ids come from FAULT_RUN. A process that is already gone makes OpenProcess return null
        // and is skipped.
        const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(std::stoul(id)));
        if (process != nullptr) {
            TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }
    for (const HANDLE process : started_)
        TerminateProcess(process, 1);
}

Verdict OperationLedger::Begin(const char* function, const std::wstring& file, unsigned admits,
                               const SecondFile* second)
{
    // In generation 2, the second start of update.exe is keyed "2:CreateProcess|update.exe|2"; in
    // generation 1 the prefix is left out. The trace line adds the admitted faults, and after a
    // "/" those of the second file.
    const std::string generation = generation_ > 1 ? std::to_string(generation_) + ":" : "";
    const std::string name = generation + function + "|" + NarrowText(file, CP_UTF8) +
                             (second != nullptr ? "|" + NarrowText(second->path, CP_UTF8) : "");
    const std::string key = name + "|" + std::to_string(++occurrences_[name]);
    trace_ += "op " + key + " " + std::to_string(admits) +
              (second != nullptr ? "/" + std::to_string(second->admits) : "") + "\n";
    const Verdict verdict = Decide(key, file, admits, second);
    // SkipsPause reads this set: only a thread whose last call failed by the planned fault gets
    // its Sleep skipped.
    if (verdict.fails)
        faultedThreads_.insert(GetCurrentThreadId());
    else
        faultedThreads_.erase(GetCurrentThreadId());
    CountRefusal(name, key, verdict.fails);
    return verdict;
}

// A call refused again on the same thread after a pause goes on waiting; any other call, or the same call
// made again without a pause (the program's next operation on the file), ends that wait.
void OperationLedger::CountRefusal(const std::string& name, const std::string& key, bool fails)
{
    const DWORD thread = GetCurrentThreadId();
    // The pause mark is cleared on every call, so a pause links only the call just before it to
    // the call just after it.
    const bool paused = pausedThreads_.erase(thread) != 0;
    const auto found = refusals_.find(thread);
    // Times are in the program's clock, which is the system tick plus the pauses skipped.
    const ULONGLONG now = GetTickCount64() + ahead_;
    if (!fails) {
        if (found != refusals_.end())
            refusals_.erase(found);
        return;
    }
    // Timing starts afresh on the first refusal, on a different name, or on a retry with no pause
    // between.
    if (found == refusals_.end() || found->second.name != name || !paused) {
        refusals_[thread] = {name, key, now};
        return;
    }
    // Refused attempts at 1000 and 2000 in program time, with skipped pauses between, record 1000
    // ms under the first attempt's key if no earlier span is longer.
    if (now - found->second.first > longest_) {
        longest_ = now - found->second.first;
        longestKey_ = found->second.key;
    }
}

Verdict OperationLedger::Decide(const std::string& key, const std::wstring& file, unsigned admits,
                                const SecondFile* second)
{
    if (kind_ == FaultKind::None)
        return {};
    // A plan at "<key>#2" aims at the call's second file rather than its first.
    const bool onSecond = second != nullptr && at_ == key + "#2";
    // The fault starts only once. begun_ may already be set by FAULT_BEGUN from an earlier
    // generation, and then the planned key cannot start it again.
    if (!begun_ && (key == at_ || onSecond)) {
        begun_ = true;
        const bool admitted = Admits(onSecond ? second->admits : admits, kind_);
        trace_ += std::string("fault ") + FaultKindName(kind_) + " " + at_ + (admitted ? "" : " n/a") + "\n";
        // The trace is written before TerminateProcess, since nothing runs after it. At a power
        // cut, the run's other processes are ended first.
        if (EndsRun(kind_)) {
            Flush();
            if (kind_ == FaultKind::PowerCut)
                EndRun();
            TerminateProcess(GetCurrentProcess(), 1);
        }
        // The started file is remembered so that lasting faults go on failing calls on it.
        faulted_ = onSecond ? second->path : file;
        if (admitted)
            return {true, FaultError(kind_, onSecond && second->heldRefuses)};
    }
    // After the fault has started, a HoldOnce plan fails no further call.
    if (!begun_ || kind_ == FaultKind::HoldOnce)
        return {};
    // A full disk fails every call that admits it, whatever the file; other kinds fail only calls
    // on the faulted file.
    if (Admits(admits, kind_) && (kind_ == FaultKind::DiskFull || file == faulted_))
        return {true, FaultError(kind_, false)};
    // Calls whose second file is the faulted one fail too, with the held-refuses error where that
    // applies.
    if (second != nullptr && second->path == faulted_ && Admits(second->admits, kind_))
        return {true, FaultError(kind_, second->heldRefuses)};
    return {};
}

std::wstring OperationLedger::FileOf(const std::wstring& path)
{
    const std::wstring full = Lower(FullPath(path));
    // A path outside the application folder is keyed by its full lower-case path.
    if (full.rfind(folder_, 0) != 0)
        return full;
    const std::wstring relative = full.substr(folder_.size());
    if (relative.rfind(Temporaries, 0) != 0)
        return relative;
    // The length of Temporaries minus its terminator is the length of the prefix that is cut off.
    return TemporaryName(full, relative.substr(sizeof Temporaries / sizeof *Temporaries - 1));
}

// A name in our temporaries folder, and below it, as keys give it (see the header).
std::wstring OperationLedger::TemporaryName(const std::wstring& full, const std::wstring& name)
{
    const std::size_t slash = name.find(L'\\');
    const TemporaryNameParts parts = ReadTemporaryName(name.substr(0, slash));
    switch (parts.form) {
    case TemporaryForm::CopyFolder:
        return std::wstring(Temporaries) + L"copy" + (slash != std::wstring::npos ? name.substr(slash) : L"");
    case TemporaryForm::Aside:
        return std::wstring(Temporaries) + L"aside(" + Lower(parts.origin) + L")";
    case TemporaryForm::Kept:
        return std::wstring(Temporaries) + L"kept-" + std::to_wstring(parts.serial);
    case TemporaryForm::Written:
        return WrittenTemporaryName(full);
    default:
        // A name ReadTemporaryName does not recognise is kept as it stands.
        return std::wstring(Temporaries) + name;
    }
}

std::wstring OperationLedger::WrittenTemporaryName(const std::wstring& full)
{
    // A path already named keeps its first name on each later call.
    const auto known = temporaries_.find(full);
    if (known != temporaries_.end())
        return known->second;
    // operator[] gives an empty origin to a thread that has opened nothing yet, which yields
    // "tmp()#1". A thread that opened "update\a.txt" gets "tmp(update\a.txt)#1", and then #2 for
    // its next temporary.
    const std::wstring origin = lastOpened_[GetCurrentThreadId()];
    const std::wstring named =
        std::wstring(Temporaries) + L"tmp(" + origin + L")#" + std::to_wstring(++temporaryOrdinals_[origin]);
    temporaries_[full] = named;
    return named;
}

bool OperationLedger::SkipsPause(DWORD milliseconds, const void* caller)
{
    EnterCriticalSection(&lock_);
    // Sleep(0) is never skipped.
    const bool skips = milliseconds > 0 && faultedThreads_.count(GetCurrentThreadId()) != 0;
    if (skips) {
        pausedThreads_.insert(GetCurrentThreadId());
        HMODULE module = nullptr;
        // The flag for an unchanged reference count means there is no module handle to free. Waits
        // from code outside the library count as the program's.
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(caller), &module);
        // Adding to ahead_ moves the program's clock forward by the skipped wait.
        ahead_ += milliseconds;
        (module == library_ ? waitedLibrary_ : waitedProgram_) += milliseconds;
    }
    LeaveCriticalSection(&lock_);
    return skips;
}

ULONGLONG OperationLedger::ClockAhead()
{
    EnterCriticalSection(&lock_);
    const ULONGLONG ahead = ahead_;
    LeaveCriticalSection(&lock_);
    return ahead;
}

std::vector<std::pair<std::wstring, std::wstring>> OperationLedger::NextGeneration()
{
    EnterCriticalSection(&lock_);
    std::wstring dirty;
    for (const std::string& file : data_.Dirty())
        dirty += WideText(file, CP_UTF8) + L",";
    // The copy inherits this process's id in FAULT_RUN. Empty values, such as FAULT_BEGUN before
    // the fault starts, a FAULT_FAULTED with nothing faulted, or no dirty files, remove the
    // variable in NextEnvironment.
    std::vector<std::pair<std::wstring, std::wstring>> plan = {
        {L"FAULT_GENERATION", std::to_wstring(generation_ + 1)},
        {L"FAULT_FOLDER", folder_},
        {L"FAULT_BEGUN", begun_ ? L"1" : L""},
        {L"FAULT_FAULTED", faulted_},
        {L"FAULT_RUN", run_ + std::to_wstring(GetCurrentProcessId()) + L","},
        {L"FAULT_DIRTY", dirty},
    };
    LeaveCriticalSection(&lock_);
    return plan;
}

void OperationLedger::Error(const std::string& text)
{
    EnterCriticalSection(&lock_);
    trace_ += "error " + text + "\n";
    LeaveCriticalSection(&lock_);
}

void OperationLedger::Flush()
{
    // With no trace path, nothing is written, dirty files included.
    if (tracePath_.empty())
        return;
    std::string dirty;
    for (const std::string& file : data_.Dirty())
        dirty += "dirty " + file + "\n";
    // The "ran" time is measured in the program's clock from the ledger's construction, so skipped
    // pauses count in it.
    const std::string text = trace_ + dirty + "waited Update.exe " + std::to_string(waitedProgram_) +
                             "\nwaited TkZip.dll " + std::to_string(waitedLibrary_) + "\nran " +
                             std::to_string(GetTickCount64() + ahead_ - startedMs_) + "\nlongest " +
                             std::to_string(longest_) + " " + longestKey_ + "\nend\n";
    // CREATE_ALWAYS replaces any earlier trace at the path. The text is flushed to disk before the
    // handle is closed.
    const HANDLE file = CreateFileW(tracePath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FlushFileBuffers(file);
    CloseHandle(file);
}
