#include "app/RunTraceText.h"

#include <utility>

const char kTraceFileName[] = "UpTrace.txt";
// A run of 2,000 entries takes about 300 KiB.
const std::size_t kTraceBound = 512 * 1024;

namespace {

const char kRunStart[] = "== run ";
const char kLineEnd[] = "\r\n";
// Room for the line that says how much of a run too large was left out.
const std::size_t kNoteRoom = 64;
const std::size_t kTimeWidth = 7;

std::string MillisecondsColumn(std::uint64_t ms)
{
    std::string column = std::to_string(ms);
    if (column.size() < kTimeWidth)
        column.insert(0, kTimeWidth - column.size(), ' ');
    return column + " ms  ";
}

// Where the first run of `text` at or after `from` starts, if any.
std::size_t NextRunStart(const std::string& text, std::size_t from)
{
    const std::size_t lineEnd = text.find(std::string("\n") + kRunStart, from);
    return lineEnd == std::string::npos ? lineEnd : lineEnd + 1;
}

// Where the oldest run of `earlier` starts whose part to the end fits in `room` bytes; the size of
// `earlier` when none does. Bytes before the first run are no run's and go first.
std::size_t FirstRunThatFits(const std::string& earlier, std::size_t room)
{
    std::size_t at = earlier.compare(0, sizeof kRunStart - 1, kRunStart) == 0 ? 0 : NextRunStart(earlier, 0);
    while (at != std::string::npos && earlier.size() - at > room)
        at = NextRunStart(earlier, at + 1);
    return at == std::string::npos ? earlier.size() : at;
}

// The run's first lines, up to a quarter of the bound, and its last ones, with a line between them that
// says how many bytes were left out.
std::string CutRun(const std::string& run, std::size_t bound)
{
    const std::size_t lastHeadLine = run.rfind('\n', bound / 4);
    const std::size_t headEnd = lastHeadLine == std::string::npos ? 0 : lastHeadLine + 1;
    const std::size_t tailRoom = bound - headEnd - kNoteRoom;
    const std::size_t firstTailBreak = run.find('\n', run.size() - tailRoom - 1);
    const std::size_t tailStart = firstTailBreak == std::string::npos ? run.size() : firstTailBreak + 1;
    return run.substr(0, headEnd) + "... " + std::to_string(tailStart - headEnd) + " bytes of this run left out" +
           kLineEnd + run.substr(tailStart);
}

} // namespace

RunTraceText::RunTraceText(const std::string& started, std::function<std::uint64_t()> nowMs)
    : nowMs_(std::move(nowMs)), startMs_(nowMs_()), text_(kRunStart + started + kLineEnd)
{
}

void RunTraceText::Step(const std::string& text)
{
    std::string line = MillisecondsColumn(nowMs_() - startMs_) + text + kLineEnd;
    for (std::size_t i = 0; i + 2 < line.size(); ++i) {
        if (static_cast<unsigned char>(line[i]) < 0x20)
            line[i] = ' ';
    }
    const std::lock_guard<std::mutex> hold(lock_);
    text_ += line;
}

std::string RunTraceText::Text() const
{
    const std::lock_guard<std::mutex> hold(lock_);
    return text_;
}

std::string BoundedTrace(const std::string& earlier, const std::string& run, std::size_t bound)
{
    if (run.size() > bound)
        return CutRun(run, bound);
    return earlier.substr(FirstRunThatFits(earlier, bound - run.size())) + run;
}

bool SaveRunTrace(FileStore& store, const std::string& path, const std::string& run)
{
    try {
        const std::string earlier = store.FileExists(path) ? store.ReadWholeFile(path) : std::string();
        BytesInOnePiece bytes(BoundedTrace(earlier, run, kTraceBound));
        store.SaveFile(path, bytes);
        return true;
    } catch (...) {
        return false;
    }
}
