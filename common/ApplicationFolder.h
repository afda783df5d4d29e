#pragma once
// The program's own executable: its full path (GetModuleFileNameA), and the application folder: the
// program's folder, up to and including the last "\" or ":" of that path, or, for a copy run from a copy
// folder, the application folder that the copy runs for (CopyFolder.h). Every file name the program uses
// is formed by plain concatenation onto the application folder. Windows only (ApplicationFolderWin32.cpp).
#include <string>

std::string ProgramPath();
std::string ApplicationFolder();
// Whether the program runs from a copy folder.
bool RunsFromCopy();
