#pragma once
// Whether a process still runs, known by its id alone. Windows only.
#include <windows.h>

#include "common/HandlesWin32.h"

// True while the process runs, also when it cannot be opened for lack of rights; false once the id is
// unknown (the process has ended).
inline bool ProcessRuns(DWORD processId)
{
    const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER;
    return WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}
