/*
 * Gives the module one hold budget on the system clock, and lets nested file operations on a
 * thread share one wait. The outermost HoldOperation owns the HoldWait and publishes it in a
 * thread-local pointer, and inner ones use it, so their lifetimes must nest. HoldSeen records the
 * first hold a call met, for the trace.
 */
#include "common/HoldsWin32.h"

#include "common/RunTrace.h"
#include "common/SystemError.h"
#include "common/WideTextWin32.h"

namespace {

// GetTickCount64 and Sleep; the last error of the attempt before a pause is kept across it.
class SystemHoldClock : public HoldClock {
public:
    std::uint64_t NowMs() override { return GetTickCount64(); }
    void Pause(std::uint32_t milliseconds) override
    {
        // Kept so that the caller still reads the attempt's error after the pause.
        const DWORD error = GetLastError();
        Sleep(milliseconds);
        SetLastError(error);
    }
};

// The operation that lives on this thread, if any.
thread_local HoldWait* threadsOperation = nullptr;

} // namespace

bool IsHold(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

HoldBudget& ModuleHoldBudget()
{
    static SystemHoldClock clock;
    static HoldBudget budget(clock, kHoldBounds);
    return budget;
}

HoldOperation::HoldOperation() : wait_(threadsOperation)
{
    if (wait_ == nullptr) {
        own_.emplace(ModuleHoldBudget());
        wait_ = threadsOperation = &*own_;
    }
}

HoldOperation::~HoldOperation()
{
    // Only the owner clears the pointer; an inner operation that ends must not end the outer one's
    // wait.
    if (own_)
        threadsOperation = nullptr;
}

bool HoldSeen::HeldNow()
{
    const DWORD error = GetLastError();
    if (!IsHold(error))
        return false;
    if (error_ == ERROR_SUCCESS) {
        error_ = error;
        // Later holds keep this first time, so the traced wait spans from the first refusal.
        firstMs_ = GetTickCount64();
    }
    return true;
}

void HoldSeen::Trace(const std::string& file, bool outlasted) const
{
    if (error_ == ERROR_SUCCESS || !Tracing())
        return;
    const DWORD last = GetLastError();
    TraceStep("hold on " + file + ": error " + std::to_string(error_) + " " + SystemErrorText(error_) + ", waited " +
              std::to_string(GetTickCount64() - firstMs_) + " ms, " +
              (outlasted ? std::string("outlasted") : "not outlasted, error " + std::to_string(last)));
    SetLastError(last);
}

// Converts the name only when a trace will be written.
void HoldSeen::Trace(const std::wstring& file, bool outlasted) const
{
    if (error_ != ERROR_SUCCESS && Tracing())
        Trace(NarrowText(file, CP_ACP), outlasted);
}
