#pragma once
// One run of the real Update.exe -UR in a staged application folder, with the fault injector or without,
// answered as a user would: each message box gets OK, and a window left open after its boxes is closed.
// The run has ended when its last process has: the copy of Update.exe that it hands over to, where it does.
// What the run left is read back as an outcome.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "inject/FaultPlan.h"

class UpdaterFixture;

struct SweepFault {
    FaultKind kind = FaultKind::None;
    std::string at; // the operation's key
};

struct RunOutcome {
    bool ended = false; // by itself (every process of it), once its boxes were answered and its window closed
    std::vector<std::string> boxes;
    std::size_t relaunches = 0;
    // Every file of the application folder: relative path -> bytes; an empty folder: "<path>\\" -> "<empty folder>".
    std::map<std::string, std::string> files;
    // From the injector's traces (injected runs only), of the run and of the copy it hands over to: the
    // operations in order, each "<key> <admits>", the fault's line, the injector's own errors, the waits
    // of each image in the program's time, summed over both, how long the processes ran in the program's
    // time, summed, the longest wait on one operation with the key of its first attempt, and the files
    // whose data a power cut loses.
    std::vector<std::string> operations;
    std::string faultLine;
    std::vector<std::string> injectorErrors;
    unsigned long long waitedProgram = 0;
    unsigned long long waitedLibrary = 0;
    unsigned long long ran = 0;
    unsigned long long longestWait = 0;
    std::string longestWaitAt;
    std::set<std::string> dirty;
    bool traced = false;
};

// Runs the update with the injector under `fault` (kind None: only counting); `trace` is a scratch file.
// After a power cut the folder is read as the disk would hold it (LostDataWin32.h).
// The relaunched client records itself a moment after the run may have ended: its starts are awaited
// until there are `relaunches` of them, for a few seconds at most.
RunOutcome RunInjected(const UpdaterFixture& app, const SweepFault& fault, const std::string& trace,
                       std::size_t relaunches = 0);
// Runs the update plainly.
RunOutcome RunPlain(const UpdaterFixture& app);
