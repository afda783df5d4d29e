/*
 * Builds the messages of the program's error kinds, and passes each quoted system reason through
 * TrimSystemReason first.
 */
#include "common/Errors.h"

EFOpenError::EFOpenError(const std::string& path, const std::string& reason, unsigned long code)
    : EAppError("Cannot open file \"" + path + "\". " + TrimSystemReason(reason)), code_(code) {}

EFCreateError::EFCreateError(const std::string& path, const std::string& reason)
    : EAppError("Cannot create file \"" + path + "\". " + TrimSystemReason(reason)) {}

EWriteError::EWriteError() : EAppError("Stream write error") {}

EReadError::EReadError() : EAppError("Stream read error") {}

std::string TrimSystemReason(std::string reason)
{
    // Strips from the end only: "Access is denied.\r\n" becomes "Access is denied", and an
    // all-blank reason becomes empty.
    while (!reason.empty()) {
        const unsigned char last = static_cast<unsigned char>(reason.back());
        if (last > ' ' && last != '.')
            break;
        reason.pop_back();
    }
    return reason;
}

EAbort::EAbort() : EAppError("Operation aborted") {}
