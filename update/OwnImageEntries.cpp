/*
 * Decides whether any manifest entry, or the archive target that an entry names, would replace the
 * running program's file or the archive library, ignoring entries whose own path or target path is
 * unsafe.
 */
#include "update/OwnImageEntries.h"

#include "common/ResolvedName.h"
#include "update/ArchiveEntry.h"
#include "update/EntrySafety.h"

const char kArchiveLibraryName[] = "TkZip.dll";

bool ReplacesOwnImage(const std::string& entry, const std::string& programName)
{
    const std::string target = IsArchiveEntry(entry) ? ArchiveTargetOf(entry).name : entry;
    // An unsafe entry never counts, even when its target names the program; both paths are checked
    // because an archive entry's target can differ from the entry itself.
    if (UnsafePathReason(entry) || UnsafePathReason(target))
        return false;
    return NamesSameFile(target, programName) || NamesSameFile(target, kArchiveLibraryName);
}

bool AnyReplacesOwnImage(const TextList& manifest, const std::string& programName)
{
    for (std::size_t i = 0; i < manifest.Count(); ++i)
        if (ReplacesOwnImage(manifest.Entry(i), programName))
            return true;
    return false;
}
