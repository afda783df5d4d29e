#pragma once
// The module (Update.exe or TkZip.dll) that holds the calling code, and the application folder it works
// on: its own folder, or, for a copy run from a copy folder, the application folder that the copy runs
// for (common/CopyFolder.h). The program's own narrow forms (ApplicationFolder.h) are made in the same
// file. Windows only.
#include <windows.h>

#include <string>

// The module's full path; empty when unknown.
std::wstring ModulePath(HMODULE module);

// The full path of the module that holds this code; empty when unknown.
std::wstring ThisModulePath();

// The folder of the module that holds this code, ending in "\"; empty when unknown.
std::wstring ThisModuleFolder();

// The application folder of the module that holds this code, ending in "\"; empty when unknown.
std::wstring ThisApplicationFolder();
