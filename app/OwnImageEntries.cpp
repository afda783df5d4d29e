/*
 * Matches manifest entries' targets against the program's own file names; the first match decides.
 */
#include "app/OwnImageEntries.h"

#include "common/ResolvedName.h"
#include "update/ArchiveEntry.h"
#include "update/EntrySafety.h"

const char kArchiveLibraryName[] = "TkZip.dll";

bool ReplacesOwnImage(const std::string& entry, const std::vector<std::string>& ownNames)
{
    const std::string target = IsArchiveEntry(entry) ? ArchiveTargetOf(entry).name : entry;
    // Both the entry as written and its archive target must pass the path check, and a refused
    // entry never counts as a match.
    if (UnsafePathReason(entry) || UnsafePathReason(target))
        return false;
    for (const std::string& name : ownNames)
        if (NamesSameFile(target, name))
            return true;
    return false;
}

bool AnyReplacesOwnImage(const TextList& manifest, const std::vector<std::string>& ownNames)
{
    for (std::size_t i = 0; i < manifest.Count(); ++i)
        if (ReplacesOwnImage(manifest.Entry(i), ownNames))
            return true;
    return false;
}
