/*
 * In-memory fakes for the update run. FakeDisk keeps files, folders and failure sets in public
 * maps, appends each operation to the shared journal, and stamps every write, removal and rename
 * with a rising counter so that a kept file can tell whether it has changed. Announced copies
 * queue in a deque and take their source bytes at announcement; CopyFileByStream consumes them
 * from the front and records any copy asked for out of turn. FakeHost journals its calls and
 * returns configured zip results, FakeClock ticks once per reading, and LinesOf splits CR LF text.
 */
#include "UpdateFakes.h"

#include "FakeFileParts.h"

#include <algorithm>

#include "common/Errors.h"
#include "common/FolderPart.h"

namespace {

// Strips every trailing backslash, so "C:\app\" and "C:\app" name the same folder entry.
std::string WithoutTrailingSeparator(std::string path)
{
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

} // namespace

bool FakeDisk::IsFolder(const std::string& path) const
{
    return folders.count(WithoutTrailingSeparator(path)) != 0;
}

const std::string& FakeDisk::Opened(const std::string& path) const
{
    const auto found = files.find(path);
    // The lock is checked before existence, so a locked path that is absent still raises "In use
    // by another program."
    if (locked.count(path) != 0)
        throw EFOpenError(path, "In use by another program.");
    if (found == files.end())
        throw EFOpenError(path, "Not found.");
    return found->second;
}

std::string FakeDisk::ReadWholeFile(const std::string& path)
{
    Note("read " + path);
    return Opened(path);
}

namespace {

// A kept file whose end is journalled ("let go <path>"), and which knows whether its file was written
// since it was kept.
class JournalledKept : public StringKept {
public:
    // Takes the bytes and write stamp as they are now; a later leave writes these bytes even if
    // the file has changed since.
    JournalledKept(FakeDisk& disk, Journal& journal, std::string path)
        : StringKept(disk.Opened(path)), disk_(disk), journal_(journal), path_(std::move(path)),
          written_(disk.LastWritten(path_)), bytes_(disk.Opened(path_))
    {
    }

    ~JournalledKept() override
    {
        // Journalled on every destruction, before any leave, whether or not the file was left.
        journal_.push_back("let go " + path_);
        if (!left_)
            return;
        // Numbered from the count already left: with two entries in leftKept, the name ends
        // "left-3.tmp".
        const std::string name = FolderPartOf(path_) + "Update\\~upd\\left-" + std::to_string(disk_.leftKept.size() + 1) + ".tmp";
        journal_.push_back("leave " + name);
        disk_.files[name] = bytes_;
        // Order is one above the highest existing order, or 1 when none are left, so the new file
        // sorts after all others even if earlier ones were forgotten.
        unsigned long long order = 0;
        for (const LeftKeptFile& kept : disk_.leftKept)
            order = std::max(order, kept.order);
        disk_.leftKept.push_back({name, order + 1});
    }

    bool MayBeTheOnlyCopy() override
    {
        // Bytes put into `files` directly by a test do not move the stamp; only writes made
        // through the disk do.
        return disk_.files.count(path_) == 0 || disk_.LastWritten(path_) != written_;
    }
    void LeaveForALaterRun() override { left_ = true; }

private:
    FakeDisk& disk_;
    Journal& journal_;
    const std::string path_;
    const unsigned long long written_;
    const std::string bytes_;
    bool left_ = false;
};

} // namespace

std::unique_ptr<KeptFile> FakeDisk::KeepFile(const std::string& path)
{
    Note("keep " + path);
    return std::make_unique<JournalledKept>(*this, journal_, path);
}

std::unique_ptr<PieceReader> FakeDisk::ReadInPieces(const std::string& path)
{
    Note("pieces " + path);
    return std::make_unique<StringKept>(Opened(path));
}

unsigned long long FakeDisk::LastWritten(const std::string& path) const
{
    const auto found = written_.find(path);
    return found == written_.end() ? 0 : found->second;
}

void FakeDisk::SaveFile(const std::string& path, ByteSource& bytes)
{
    Note("save " + path);
    // passingSaves is used up first. With passing 1 and failing 1, the first save passes and the
    // second raises.
    if (passingSaves > 0)
        --passingSaves;
    else if (failingSaves > 0) {
        --failingSaves;
        throw EFCreateError(path, "Access denied.");
    }
    std::string drained = Drained(bytes);
    files[path] = std::move(drained);
    Written(path);
}

bool FakeDisk::ForgetLeftKeptFile(const std::string& path)
{
    Note("forget " + path);
    // A read-only left file stays in both `files` and `leftKept`.
    if (readOnly.count(path) != 0)
        return false;
    files.erase(path);
    leftKept.erase(std::remove_if(leftKept.begin(), leftKept.end(),
                                  [&](const LeftKeptFile& kept) { return kept.path == path; }),
                   leftKept.end());
    return true;
}

bool FakeDisk::FileExists(const std::string& path)
{
    if (raiseOnExists.count(path) != 0)
        throw EAppError("Presence test failed");
    return files.count(path) != 0;
}

bool FakeDisk::FolderExists(const std::string& path)
{
    Note("folder? " + path);
    return IsFolder(path);
}

bool FakeDisk::CreateFolder(const std::string& path)
{
    Note("mkdir " + path);
    const std::string folder = WithoutTrailingSeparator(path);
    // Refused when the folder exists, when a file has its name, or when its parent is not a
    // folder. IsFolder trims the separator from FolderPartOf's result.
    if (IsFolder(folder) || files.count(folder) != 0 || !IsFolder(FolderPartOf(folder)))
        return false;
    folders.insert(folder);
    return true;
}

std::string FakeDisk::SourceBytes(const std::string& source, const std::string& target)
{
    if (!announced_.empty()) {
        // Only the head of the queue can match. A copy asked for out of turn is recorded and reads
        // the current bytes, leaving the queue untouched.
        const bool first = announced_.front().source == source && announced_.front().target == target;
        if (!first) {
            outOfTurn.push_back(source);
        } else {
            // A snapshot pops its entry. An entry that could not be read when announced instead
            // drops the whole queue and falls through, so a source that was held then is read now.
            const std::optional<std::string> taken = std::move(announced_.front().bytes);
            announced_.pop_front();
            if (taken)
                return *taken;
            DropAnnouncedCopies();
        }
    }
    const auto found = files.find(source);
    if (locked.count(source) != 0)
        throw EFOpenError(source, "In use by another program.");
    if (found == files.end())
        throw EFOpenError(source, "Not found.");
    return found->second;
}

bool FakeDisk::CopyFileByStream(const std::string& source, const std::string& target)
{
    Note("copy " + source + " -> " + target);
    std::string bytes = SourceBytes(source, target);
    // The source is read before the target is checked, so a missing source raises even when the
    // target would refuse.
    if (readOnly.count(target) != 0 || IsFolder(target) || !IsFolder(FolderPartOf(target)))
        return false;
    files[target] = std::move(bytes);
    Written(target);
    return true;
}

bool FakeDisk::AnnounceCopy(const std::string& source, const std::string& target)
{
    NoteReadAhead("ahead " + source);
    const auto found = files.find(source);
    std::optional<std::string> bytes;
    // heldAhead makes a readable source look unreadable at announcement only.
    if (found != files.end() && locked.count(source) == 0 && heldAhead.count(source) == 0)
        bytes = found->second;
    announced_.push_back({source, target, std::move(bytes)});
    // A high-water mark; it is never lowered when entries leave the queue.
    mostAnnounced = std::max(mostAnnounced, announced_.size());
    return true;
}

void FakeDisk::DropAnnouncedCopies()
{
    NoteReadAhead("drop");
    announced_.clear();
}

void FakeDisk::NoteReadAhead(const std::string& event)
{
    if (journalReadAhead)
        Note(event);
}

bool FakeDisk::RemoveFile(const std::string& path)
{
    Note("remove " + path);
    if (readOnly.count(path) != 0 || files.erase(path) == 0)
        return false;
    // Removal is stamped too, so a kept file sees it in MayBeTheOnlyCopy.
    Written(path);
    return true;
}

bool FakeDisk::RenameFile(const std::string& from, const std::string& to)
{
    Note("rename " + from + " -> " + to);
    const auto found = files.find(from);
    if (found == files.end() || files.count(to) != 0 || IsFolder(to))
        return false;
    files[to] = found->second;
    files.erase(found);
    // Both names are stamped: the old name has lost its bytes and the new one has gained them.
    Written(from);
    Written(to);
    return true;
}

void FakeHost::PumpMessages()
{
    journal_.push_back("pump");
}

int FakeHost::ShowMessageBox(const std::string& text, int kind, const std::string& caption)
{
    journal_.push_back("box " + std::to_string(kind) + " " + caption + ": " + text);
    // Every box is answered with 1.
    return 1;
}

int FakeHost::ProZip(const std::string& archive, const std::string& target, int mode)
{
    journal_.push_back("zip " + std::to_string(mode) + " " + archive + " -> " + target);
    if (zipRaises.count(archive) != 0)
        throw EAppError("Archive library failed");
    const auto found = zipResults.find(archive);
    // An archive that is not listed extracts with result 0.
    return found == zipResults.end() ? 0 : found->second;
}

void FakeHost::LetNextApplierIn()
{
    journal_.push_back("unlock");
}

void FakeHost::RelaunchClient()
{
    journal_.push_back("relaunch");
}

LocalTime FakeClock::Now()
{
    // Returns the reading before the tick. Seconds wrap at 60 and carry into the minute, so
    // 9:05:59 is followed by 9:06:00.
    const LocalTime reading = now_;
    if (++now_.second == 60) {
        now_.second = 0;
        ++now_.minute;
    }
    return reading;
}

// The current settings are saved first so that the destructor can restore them.
ScopedChineseSettings::ScopedChineseSettings() : saved_(CurrentFormatSettings())
{
    FormatSettings settings;
    settings.shortDateFormat = "yyyy/M/d";
    settings.longTimeFormat = "h:mm:ss";
    ReplaceFormatSettings(settings);
}

ScopedChineseSettings::~ScopedChineseSettings()
{
    ReplaceFormatSettings(*saved_);
}

std::vector<std::string> LinesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on CR LF only, so a lone CR or LF stays inside its line.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // Text after the last CR LF is kept but marked: "a\r\nb" gives "a" and "b<no line end>".
    if (start != bytes.size())
        lines.push_back(bytes.substr(start) + "<no line end>");
    return lines;
}
