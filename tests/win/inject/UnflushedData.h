#pragma once
// Which files' data a power cut would lose, under the strict reading of what NTFS documents: names and
// sizes are journaled and kept in order, but a file's data is durable only once a flush of it succeeded
// after its last change. Files are named by their identity (FileIdentityWin32.h), which a rename keeps.
//
// It also tells a change in place of durable data, which the sweep's model of a power cut cannot judge: a
// change is expected only in a file that the run made empty (created or truncated) and has not flushed
// since. Such a file holds nothing a cut could keep but its flushed bytes, which every cut judged sees.
#include <set>
#include <string>

class UnflushedData {
public:
    // The run made the file empty: created it (`truncated` false) or cut an existing one to nothing.
    void MadeEmpty(const std::string& file, bool truncated);
    // A change of the file's data (a write, a new end); false when it goes into data already durable.
    bool Changed(const std::string& file);
    // A flush of the file succeeded: its data is durable, and a later change would be in place.
    void Flushed(const std::string& file);
    // A file an earlier process of the run left unflushed.
    void Inherit(const std::string& file);

    const std::set<std::string>& Dirty() const { return dirty_; }

private:
    std::set<std::string> dirty_;
    std::set<std::string> fresh_; // made empty by the run, not flushed since
};
