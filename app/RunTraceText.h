#pragma once
// The trace of a run for support, as text, and the trace file "UpTrace.txt" beside the log that keeps the
// traces of the last runs. The client never reads it; the log's records stay as they are.
//
// A run's part starts with the line "== run " and the time it started; each step follows on a line of its
// own, the milliseconds since the start right-aligned before it. Lines end in CR LF; texts are the system's
// own bytes (GBK where the system's code page is), file names as the run formed them. The file holds the
// newest runs that fit in kTraceBound bytes, the oldest dropped first; a run larger than the bound alone
// keeps its first and its last lines (a bound of at least 128 bytes). The text is kept in memory and saved once, as the run ends.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "common/RunTrace.h"
#include "update/FileStore.h"

// The trace file's name in the application folder.
extern const char kTraceFileName[];
// The trace file's most bytes.
extern const std::size_t kTraceBound;

class RunTraceText : public RunTrace {
public:
    // started: when the run started, as the first line tells it; nowMs: milliseconds since any fixed moment.
    RunTraceText(const std::string& started, std::function<std::uint64_t()> nowMs);

    // A line break or other control character within the text becomes a blank, so that every step
    // keeps to its one line.
    void Step(const std::string& text) override;
    std::string Text() const;

private:
    const std::function<std::uint64_t()> nowMs_;
    const std::uint64_t startMs_;
    mutable std::mutex lock_;
    std::string text_;
};

// The trace file's bytes after a run: the runs of `earlier` (the file's bytes before) followed by `run`, the
// oldest runs dropped until the whole fits in `bound` bytes. A run larger than `bound` alone keeps its first
// lines and its last ones, with a line that says how many bytes between them were left out.
std::string BoundedTrace(const std::string& earlier, const std::string& run, std::size_t bound);

// Saves the run's trace into the trace file `path`, below the earlier runs it keeps. Raises nothing: a
// trace that cannot be read or saved leaves the file as it was, and false.
bool SaveRunTrace(FileStore& store, const std::string& path, const std::string& run);
