/*
 * Names a file by its volume serial number and its 64-bit file index, not by its path, as a text
 * key. It does this from an open handle or from a path. An empty string means the identity could
 * not be read.
 */
#include "FileIdentityWin32.h"

#include <cstdio>

namespace {

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Example: serial 0x1a2b with index high 0 and low 5 gives "00001a2b:0000000000000005".
std::string Identity(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information))
        return "";
    char text[40];
    std::snprintf(text, sizeof text, "%08lx:%08lx%08lx", information.dwVolumeSerialNumber,
                  information.nFileIndexHigh, information.nFileIndexLow);
    return text;
}

} // namespace

std::string FileIdentityOf(HANDLE file)
{
    const std::string identity = Identity(file);
    if (!identity.empty())
        return identity;
    // When the query fails on the given handle, a second handle to the same file asking only
    // FILE_READ_ATTRIBUTES, with all sharing, is tried.
    const HANDLE again = ReOpenFile(file, FILE_READ_ATTRIBUTES, kShareAll, 0);
    if (again == INVALID_HANDLE_VALUE)
        return "";
    const std::string reopened = Identity(again);
    CloseHandle(again);
    return reopened;
}

std::string FileIdentityAt(const std::wstring& path)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well, and sharing everything keeps the
    // open from clashing with other handles.
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    const std::string identity = Identity(file);
    CloseHandle(file);
    return identity;
}
