#pragma once
// Names compared as Windows resolves them, so that every question "does this entry name that file" (the log,
// our own images) gets one answer however the entry is spelt: "UPLOG.DAT", ".\UpLog.dat", "UpLog.dat. ",
// "sub\..\UpLog.dat" and "UpLog.dat::$DATA" all name the log.
//
// The rules are the system's path normalisation of a relative name: segments split at "\" and "/" (the second
// byte of a GBK character never splits), empty and "." segments dropped, ".." taking the segment before it
// away; a segment that ends in a single "." loses it, and the last segment loses all its trailing dots and
// blanks; a last segment's "::$DATA" (the file's unnamed data stream) is the file itself. Letters compare
// with ASCII case ignored (GBK characters are never folded). Short names are not resolved here: the names
// this is asked about ("UpLog.dat", "Update.exe", "TkZip.dll") are valid short names themselves, so the
// system gives them no other.
#include <optional>
#include <string>

// The relative name resolved and upper-cased (a trailing separator kept: it names a folder); nothing when it
// is not relative (a leading separator) or climbs above its folder.
std::optional<std::string> ResolvedRelativeName(const std::string& name);

// Whether the relative name `entry` reaches the file that the plain file name `fileName` names in the same
// folder.
bool NamesSameFile(const std::string& entry, const std::string& fileName);
