#pragma once
// The trace of a run for support: the steps of a run reported from any floor to the one trace the program
// sets up (app/RunTraceText.h writes it, app/ProgramTraceWin32.h saves it). Nothing is traced while none
// is set, and a step traced never changes what the step does. Each module (Update.exe, TkZip.dll) has its
// own; only Update.exe sets one.
#include <string>

class RunTrace {
public:
    virtual ~RunTrace() = default;
    // One step's line, without its time or its line end. Any thread may call it.
    virtual void Step(const std::string& text) = 0;
};

// The trace that steps go to; nullptr for none. Set it while no other thread traces.
inline RunTrace*& CurrentRunTrace()
{
    static RunTrace* trace = nullptr;
    return trace;
}

inline void SetRunTrace(RunTrace* trace)
{
    CurrentRunTrace() = trace;
}

// Whether a trace is set: a step that costs work to describe is described only then.
inline bool Tracing()
{
    return CurrentRunTrace() != nullptr;
}

// Adds the step to the trace that is set, if any.
inline void TraceStep(const std::string& text)
{
    if (RunTrace* trace = CurrentRunTrace())
        trace->Step(text);
}
