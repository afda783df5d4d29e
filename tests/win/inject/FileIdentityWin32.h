#pragma once
// A file's identity, the same by every name and handle of it while it exists: "<volume serial>:<file index>"
// in hex, as GetFileInformationByHandle gives them. Empty when it cannot be read (not a file on a disk).
#include <windows.h>

#include <string>

// Of an open handle; one opened without the right to read attributes is opened again for that right.
std::string FileIdentityOf(HANDLE file);
// Of the file or folder at the path.
std::string FileIdentityAt(const std::wstring& path);
