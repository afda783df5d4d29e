#pragma once
// A program started with the fault injector under a plan (tests/win/inject/FaultPlan.h), and the traces
// that the run leaves: one per generation, the program's and that of each copy it hands over to.
#include <windows.h>

#include <string>

// Starts the program suspended with FaultInjector.dll of the programs' folder entered (InjectedStart.h),
// FAULT_TRACE, FAULT_KIND and FAULT_AT set for its start only; kind "none" only counts. The caller closes
// both handles.
PROCESS_INFORMATION StartPlanned(const std::string& commandLine, const std::string& currentFolder,
                                 const std::string& trace, const std::string& kind, const std::string& at);

// The trace of the run's generation (1: the program started), as the injector names it.
std::string TraceOfGeneration(const std::string& trace, int generation);
