#include "support/PlannedStart.h"

#include "support/InjectedStart.h"
#include "support/UpdaterRun.h"

namespace {

const char* const PlanVariables[] = {"FAULT_TRACE", "FAULT_KIND", "FAULT_AT"};

// The plan in this process's environment while the program starts, which it inherits.
class PlanInEnvironment {
public:
    PlanInEnvironment(const std::string& trace, const std::string& kind, const std::string& at)
    {
        const std::string values[] = {trace, kind, at};
        for (int i = 0; i < 3; ++i)
            SetEnvironmentVariableA(PlanVariables[i], values[i].c_str());
    }
    ~PlanInEnvironment()
    {
        for (const char* name : PlanVariables)
            SetEnvironmentVariableA(name, nullptr);
    }
    PlanInEnvironment(const PlanInEnvironment&) = delete;
    PlanInEnvironment& operator=(const PlanInEnvironment&) = delete;
};

} // namespace

PROCESS_INFORMATION StartPlanned(const std::string& commandLine, const std::string& currentFolder,
                                 const std::string& trace, const std::string& kind, const std::string& at)
{
    const PlanInEnvironment plan(trace, kind, at);
    return StartInjected(commandLine, currentFolder, ProgramsFolder() + "FaultInjector.dll");
}

std::string TraceOfGeneration(const std::string& trace, int generation)
{
    return generation == 1 ? trace : trace + "." + std::to_string(generation);
}
