#pragma once
// A run that will replace one of our own images (app/OwnImageEntries.h) runs from a copy of them, so
// that it replaces them as it replaces any other file: one atomic replace, no image renamed aside, no
// moment without an image in its place.
//
// The applier that finds such an entry in the manifest, before it makes its window or ends the client,
// copies Update.exe and TkZip.dll into a new copy folder of our temporaries (common/CopyFolder.h), holds
// both copies open for reading without write or delete sharing, and starts the copy with the same command
// line, current folder and show command. The copy knows its application folder by the folder it lies in,
// and the hand-over by an environment variable that a normal start never has; it takes the applier lock
// over (update/ApplierLockWin32.h), which signals this applier, which then lets go of the lock and of its
// holds, and ends with exit code 0. The copy waits, bounded, until it has ended (its image is mapped until
// then), and does the whole run. A caller that waits on the process it started sees it end before the run
// does.
//
// Whenever the copy cannot be made, started or does not take over in time, the applier removes the copy
// folder and runs in place, as it did before. A program run from a copy folder never makes another copy.
// Windows only.
#include <windows.h>

#include <string>

#include "common/HandlesWin32.h"

class ApplierLock;

// What the applier that started this process from a copy left for it; nothing for a normal start.
class HandOver {
public:
    // Reads the hand-over from the environment and removes it there, so that nothing this process starts
    // (the relaunched client, and the appliers that one starts) inherits it.
    HandOver();
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

    bool Present() const { return signal_.Valid(); }
    // The event that tells the starting applier that the lock is being waited for.
    HANDLE Signal() const { return signal_.Get(); }
    // Waits, at most a few seconds, until the starting applier has ended, so that its image, the
    // application folder's own Update.exe, is free to be replaced; then lets go of both handles.
    void WaitForStarter();

private:
    KernelHandle signal_;
    KernelHandle starter_;
};

// Whether this run handed itself over to a copy: true when the run mode is an update run, the program
// does not run from a copy, the manifest has an entry that replaces one of our own images, and a copy took
// the lock over; the program then ends with exit code 0.
bool HandedOverToCopy(const std::string& runMode, ApplierLock& lock);
