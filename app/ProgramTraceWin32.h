#pragma once
// The trace of this run of the program (app/RunTraceText.h), from its start to its end: the program's
// version, its command line's switches, the application folder, Windows' version as the program sees it
// and the time open it; the steps of the run follow from every floor (common/RunTrace.h), and the end with
// the exit code closes it. The trace is saved into the trace file beside the log once, as the program ends;
// a trace that cannot be saved changes nothing else. Windows only.
#include <string>

#include "app/RunTraceText.h"

class ProgramTrace {
public:
    // Opens the run's trace and makes it the one that steps go to.
    explicit ProgramTrace(const std::string& applicationFolder);
    ProgramTrace(const ProgramTrace&) = delete;
    ProgramTrace& operator=(const ProgramTrace&) = delete;
    // Steps go to no trace any more.
    ~ProgramTrace();

    // Traces the end with the exit code, stops tracing and saves the trace. Raises nothing.
    void End(int exitCode);

private:
    const std::string folder_;
    RunTraceText text_;
};
