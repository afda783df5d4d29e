#pragma once
// The folder that a run which replaces our own images runs from: a copy of Update.exe and TkZip.dll in a
// fresh folder "<process id>-copy-<serial>\" of our temporaries folder "Update\~upd\" (TemporariesWin32.h),
// named after the process that made it. A program whose folder has that form runs for the application
// folder that holds "Update\", never for its own folder: every name a run forms is formed on the
// application folder, by the copy as by the program in place.
#include <string>

// "<process id>-copy-<serial>", without a separator.
std::wstring CopyFolderName(unsigned long processId, unsigned serial);

// The id of the process that made the copy folder of that name; 0 for a name of another form.
unsigned long CopyFolderOwner(const std::wstring& name);

// The application folder of a program that lies in `programFolder` (ending in "\"): the folder three up
// when `programFolder` is "...\Update\~upd\<process id>-copy-<serial>\" (ASCII case ignored), else
// `programFolder` itself. The byte form walks GBK characters whole (FolderPart.h).
std::string ApplicationFolderOf(const std::string& programFolder);
std::wstring ApplicationFolderOf(const std::wstring& programFolder);
