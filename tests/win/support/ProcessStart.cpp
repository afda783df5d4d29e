#include "support/ProcessStart.h"

#include <stdexcept>

namespace {

const int kAttempts = 5;
const DWORD kPauseMs = 200;

} // namespace

PROCESS_INFORMATION StartProcess(const std::string& commandLine, DWORD flags, const std::string& currentFolder,
                                 const STARTUPINFOA& startup)
{
    for (int attempt = 1;; ++attempt) {
        STARTUPINFOA information = startup;
        PROCESS_INFORMATION started = {};
        std::string line = commandLine;
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, currentFolder.c_str(),
                           &information, &started))
            return started;
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == kAttempts)
            throw std::runtime_error("Cannot start " + commandLine + " (error " + std::to_string(error) + ")");
        Sleep(kPauseMs);
    }
}
