#pragma once
// Starts a program for a test: CreateProcessA with no inherited handles, the flags, folder and start-up
// information given. Under load, Wine now and then refuses a start with ERROR_INTERNAL_ERROR (1359), which
// the next attempt does not meet (seen in whole fault sweeps: one case in about a thousand); such a start
// is tried again, a few times, so that no verdict turns on it. Throws std::runtime_error
// `Cannot start <command line> (error N)` when the program cannot be started.
#include <windows.h>

#include <string>

PROCESS_INFORMATION StartProcess(const std::string& commandLine, DWORD flags, const std::string& currentFolder,
                                 const STARTUPINFOA& startup);
