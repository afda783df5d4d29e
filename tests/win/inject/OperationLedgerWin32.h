#pragma once
// The injector's count of a run's file operations and its faults. Every interposed call asks Begin first;
// the answer says whether the call fails and with which error (or the process has ended there).
//
// Operations are named by keys that stay the same from run to run although later plain entries are copied
// ahead on worker threads: "<function>|<file>[|<second file>]|<occurrence>", each file relative to the
// application folder (the program's folder) in lower case, the second file being the other one the call
// touches (a rename's destination, a copy's source, a hard link's existing file), the occurrence counted
// per function and files. Names in our temporaries folder are read by common/TemporaryName.h and keyed
// without what changes from run to run (process ids, serials): a temporary being written by the file its
// thread opened last before making it and its ordinal among the process's temporaries of that origin
// ("update\~upd\tmp(update\a.txt)#1"), an image put aside by its origin ("update\~upd\aside(update.exe)"),
// a kept name by its serial, a copy folder as "copy".
//
// A fault planned at "<key>" meets the call's file; one planned at "<key>#2" meets its second file (a hold
// there: another program has the rename's existing destination or the copy's source open).
//
// A hold's waits are paused by Sleep after a failed attempt: while a thread's last call failed by our
// fault, its Sleep returns at once and the time is added to the clock it reads (GetTickCount64,
// GetTickCount), so a hold for good costs its bounds in the program's time, not in the sweep's. The waits
// so counted are written to the trace per image. So are, in the program's time, how long the run took
// (`ran <ms>`: from the injector's start to the process's end) and its longest wait on one operation
// (`longest <ms> <key>`: from the first to the last attempt of a call refused over and over by our fault
// on one thread, a pause between each two), which the sweep judges against the program's bounds.
//
// A run that hands over to a copy of the program (FollowWin32.h) goes on in a process of the next
// generation, which gets its plan from the environment too: FAULT_GENERATION (1 when absent), FAULT_FOLDER
// (the application folder, which is no longer the copy's own folder), and FAULT_BEGUN with FAULT_FAULTED
// when the fault began before the hand-over (a hold for good, a refusal or a full disk outlasts the
// process that met it first). The keys of generation g > 1 start with "<g>:", so that a plan names an
// operation of the parent or of the copy; each generation writes its own trace, FAULT_TRACE for the first
// and "<FAULT_TRACE>.<g>" for the others.
//
// A power cut ends every process of the run at its operation: the one that meets it writes its trace,
// ends the processes of the run it knows (the earlier generations, FAULT_RUN, and the copies it started)
// and then itself. The ledger keeps which files' data a cut would lose (UnflushedData.h), handed to the
// next generation in FAULT_DIRTY, and writes them into the trace ("dirty <identity>"); a change in place
// of durable data is an error of the injector's, which makes the case unfit to judge. FAULT_SKIP_FLUSH
// (a text) makes every flush of a file whose name in keys holds that text succeed without flushing.
#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FaultPlan.h"
#include "UnflushedData.h"

// The other file of a call that touches two, the faults it can meet, and whether a hold on it refuses the
// call outright (5, a rename onto a held name) rather than for sharing (32).
struct SecondFile {
    std::wstring path;
    unsigned admits = 0;
    bool heldRefuses = false;
};

struct Verdict {
    bool fails = false;
    DWORD error = 0;
};

class OperationLedger {
public:
    // Reads the plan from the environment; `program` and `library` are the two images whose calls count.
    OperationLedger(HMODULE program, HMODULE library);
    ~OperationLedger();

    // A call on the file at `path`, and on a second file where it touches two.
    Verdict BeginOnPath(const char* function, const std::wstring& path, unsigned admits,
                        const SecondFile* second = nullptr);
    // A call on the file of an open handle.
    Verdict BeginOnHandle(const char* function, HANDLE handle, unsigned admits);
    // Links a handle just opened (a file, or a folder's search) to the file its path named.
    void Opened(HANDLE handle, const std::wstring& path);
    // A file just opened with that disposition; `existed`: it was there before the open.
    void OpenedFile(HANDLE file, DWORD disposition, bool existed);
    // A change of the data of the open file, made. In a run planned with a power cut, one in place of data
    // already durable is an error of the trace: judging a cut that keeps fewer names by an earlier cut
    // rests on there being none (docs/decisions.md). Programs of the injector's own tests may well do so.
    void DataChanged(HANDLE file);
    // Whether a flush of the open file is to succeed without flushing (FAULT_SKIP_FLUSH).
    bool SkipsFlush(HANDLE file);
    // A flush of the open file succeeded.
    void Flushed(HANDLE file);
    // A copy made the file at the path.
    void CopyMade(const std::wstring& path);
    // A copy of the program started, which a power cut ends too.
    void Started(HANDLE process);
    // Whether the caller's Sleep is a pause after our fault, which then counts as waited by `caller`.
    bool SkipsPause(DWORD milliseconds, const void* caller);
    // The milliseconds the program's clock is ahead of the system's.
    ULONGLONG ClockAhead();
    // The environment of a process that goes on with the run: each variable's name and value, an empty
    // value for one to remove.
    std::vector<std::pair<std::wstring, std::wstring>> NextGeneration();
    // Records in the trace an error of the injector's own, which makes the run's outcome unfit to judge.
    void Error(const std::string& text);
    // Writes the trace out (at the process's end).
    void Flush();

private:
    Verdict Begin(const char* function, const std::wstring& file, unsigned admits, const SecondFile* second);
    Verdict Decide(const std::string& key, const std::wstring& file, unsigned admits, const SecondFile* second);
    std::wstring FileOf(const std::wstring& path);
    std::wstring TemporaryName(const std::wstring& full, const std::wstring& name);
    std::wstring WrittenTemporaryName(const std::wstring& full);
    void CountRefusal(const std::string& name, const std::string& key, bool fails);
    std::string KeyFileOf(HANDLE handle);
    void EndRun();

    CRITICAL_SECTION lock_;
    HMODULE program_;
    HMODULE library_;
    int generation_ = 1;
    std::wstring folder_; // the application folder, lower case, ending in "\"
    std::wstring traceBase_;
    std::wstring tracePath_;
    FaultKind kind_ = FaultKind::None;
    std::string at_;
    bool begun_ = false;    // the fault began at its key
    std::wstring faulted_;  // the file whose fault lasts (a hold for good, a refusal)
    std::string trace_;
    std::map<std::string, int> occurrences_;
    std::map<HANDLE, std::wstring> handles_;
    std::map<std::wstring, std::wstring> temporaries_; // a temporary's full path -> its name in keys
    std::map<std::wstring, int> temporaryOrdinals_;    // per origin: the temporaries named after it
    std::map<DWORD, std::wstring> lastOpened_;         // per thread: the last file it opened
    std::set<DWORD> faultedThreads_;                   // threads whose last call failed by our fault
    struct Refusals {
        std::string name; // "<function>|<file>" refused
        std::string key;  // its first attempt's key
        ULONGLONG first = 0;
    };
    std::map<DWORD, Refusals> refusals_; // per thread: the call being refused over and over
    std::set<DWORD> pausedThreads_;      // threads that paused after their last call, refused by our fault
    ULONGLONG startedMs_ = 0;            // the program's clock when the injector came in
    ULONGLONG longest_ = 0;
    std::string longestKey_;
    UnflushedData data_;
    std::string skipFlush_;
    std::wstring run_;              // the ids of the run's earlier generations, each followed by ","
    std::vector<HANDLE> started_;   // the copies this process started
    ULONGLONG ahead_ = 0;
    ULONGLONG waitedProgram_ = 0;
    ULONGLONG waitedLibrary_ = 0;
};
