#pragma once
// The processes of one run: the program started, and every process of its image name that it or one of
// them started (the copy that a run hands over to), found in the system's list of processes as they
// appear. The relaunched client, of another name, is not one of them.
#include <windows.h>

#include <string>
#include <vector>

#include "common/HandlesWin32.h"

class ProcessFamily {
public:
    // `image`: the program's file name, as the list of processes gives it ("Update.exe").
    ProcessFamily(DWORD firstId, const std::string& image);
    // Ends those still running, and waits for them.
    ~ProcessFamily();
    ProcessFamily(const ProcessFamily&) = delete;
    ProcessFamily& operator=(const ProcessFamily&) = delete;

    // The ids of the processes found so far, oldest first, with those started since the last look.
    const std::vector<DWORD>& Ids();
    // Whether every process of the run has ended: those found have, and none has started since.
    bool Ended();

private:
    bool Member(DWORD id) const;

    std::string image_;
    std::vector<DWORD> ids_;
    std::vector<KernelHandle> processes_;
};
