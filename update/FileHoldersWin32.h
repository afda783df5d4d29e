#pragma once
// Which programs hold files open, for the run's trace beside a hold that stayed: asked of Restart Manager
// (rstrtmgr.dll, loaded by full path from the system folder when first asked: common/SystemFunctionWin32.h),
// only once a hold has stayed, so that a run that meets none never loads it. Windows only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FileHolder {
    std::string name; // the name the system gives the program, in the ANSI code page
    unsigned long processId;
};

// The holders of any of the files (ANSI names); nothing when the system could not be asked or gave no
// answer. Tests give lists of their own.
using HolderList = std::function<std::optional<std::vector<FileHolder>>(const std::vector<std::string>& files)>;

// The holders as Restart Manager names them; nothing when it is missing or refuses a step.
std::optional<std::vector<FileHolder>> RestartManagerHolders(const std::vector<std::string>& files);

// "held by NAME (process ID), ..." for the holders named; "no holder could be named" when none was.
std::string HoldersText(const std::optional<std::vector<FileHolder>>& holders);
