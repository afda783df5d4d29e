#pragma once
// Which manifest entries put a new file in the place of one of our own images: the running program's
// file and TkZip.dll, both in the application folder. A run with such an entry runs from a copy of the
// images (app/RunFromCopyWin32.h), so that it replaces them as it replaces any other file; every other
// run pays nothing for it.
//
// An entry's target is the entry itself, or for an archive entry the file it installs to (update/ArchiveEntry.h);
// names compare as the system resolves them (common/ResolvedName.h). Entries that the run refuses
// (update/EntrySafety.h) replace nothing.
#include <string>
#include <vector>

#include "update/TextList.h"

// The file name of the library bound to Update.exe.
extern const char kArchiveLibraryName[];

// Whether the entry's target is one of the files `ownNames` names in the application folder: the running
// program's file name and the library's, each also by its short name where the system gave it one (a long
// name is reached by its short name too).
bool ReplacesOwnImage(const std::string& entry, const std::vector<std::string>& ownNames);

// Whether any entry of the manifest does.
bool AnyReplacesOwnImage(const TextList& manifest, const std::vector<std::string>& ownNames);
