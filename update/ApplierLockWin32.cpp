#include "update/ApplierLockWin32.h"

#include <windows.h>

#include "update/ApplierLockName.h"

namespace {

// How long a copy waits for the applier that started it to let go of the lock: that one does so as soon as
// the signal reaches it.
const DWORD kHandOverWaitMs = 30000;

bool Taken(DWORD waited)
{
    return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

} // namespace

ApplierLock::ApplierLock(const std::string& applicationFolder)
    : mutex_(CreateMutexA(nullptr, FALSE, ApplierLockName(applicationFolder).c_str()))
{
    if (!mutex_) {
        heldByAnother_ = GetLastError() == ERROR_ACCESS_DENIED;
        return;
    }
    // Made or opened (ERROR_ALREADY_EXISTS tells only which), the lock is ours when the wait says so; one
    // whose holder ended without releasing it is handed over abandoned, and is ours just the same.
    const DWORD taken = WaitForSingleObject(mutex_.Get(), 0);
    owned_ = Taken(taken);
    heldByAnother_ = taken == WAIT_TIMEOUT;
}

ApplierLock::ApplierLock(const std::string& applicationFolder, HANDLE handedOver)
    : mutex_(CreateMutexA(nullptr, FALSE, ApplierLockName(applicationFolder).c_str()))
{
    owned_ = mutex_ && Taken(SignalObjectAndWait(handedOver, mutex_.Get(), kHandOverWaitMs, FALSE));
    heldByAnother_ = !owned_;
}

void ApplierLock::Release()
{
    if (owned_)
        ReleaseMutex(mutex_.Get());
    owned_ = false;
    mutex_.Reset();
}
