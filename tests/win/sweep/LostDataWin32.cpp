/*
 * Simulates what a power cut leaves on disk. Each file under the folder is opened for its
 * identity, and each whose identity is in the dirty set is overwritten in place with zeros of the
 * same length. The files that could not be zeroed are reported by relative path.
 */
#include "LostDataWin32.h"

#include <windows.h>

#include "inject/FileIdentityWin32.h"
#include "support/ScratchFolder.h"

namespace {

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string IdentityAt(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    const std::string identity = FileIdentityOf(file);
    CloseHandle(file);
    return identity;
}

// Overwrites the file with as many zeros as it holds bytes; a read-only file keeps its attribute.
bool Zero(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Clears read-only so the write open can succeed; the saved attributes are put back
    // afterwards, even when zeroing failed.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size{};
    bool zeroed = file != INVALID_HANDLE_VALUE && GetFileSizeEx(file, &size);
    const std::vector<char> zeros(64 * 1024, '\0');
    // Writing from offset 0 over existing bytes without truncating keeps the size.
    for (LONGLONG left = size.QuadPart; zeroed && left > 0;) {
        // Writes in 64 KiB chunks: a 100,000-byte file takes one 65,536-byte write and then one
        // 34,464-byte write.
        const DWORD part = static_cast<DWORD>(left < static_cast<LONGLONG>(zeros.size()) ? left : zeros.size());
        DWORD written = 0;
        zeroed = WriteFile(file, zeros.data(), part, &written, nullptr) && written == part;
        left -= part;
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    SetFileAttributesA(path.c_str(), attributes);
    return zeroed;
}

} // namespace

std::vector<std::string> LoseUnflushedData(const std::string& folder, const std::set<std::string>& dirty)
{
    std::vector<std::string> failed;
    for (const std::string& relative : ScratchFolder::FilesBelow(folder))
        if (dirty.count(IdentityAt(folder + relative)) != 0 && !Zero(folder + relative))
            failed.push_back(relative);
    return failed;
}
