/*
 * Resolves a relative name as the header describes. Segments splits it. The last segment loses its
 * stream suffix, then its trailing dots and blanks. Empty and "." segments are dropped, and ".."
 * removes the segment kept before it. Each kept segment loses one trailing dot and is upper-cased,
 * and the result is joined with "\". NamesSameFile resolves both names and compares the results.
 */
#include "common/ResolvedName.h"

#include <vector>

#include "common/AsciiUpper.h"
#include "common/GbkText.h"

namespace {

std::vector<std::string> Segments(const std::string& name)
{
    std::vector<std::string> segments(1);
    for (std::size_t pos = 0; pos < name.size();) {
        // Separators are looked for only among one-byte characters, so a "\" that is the second
        // byte of a GBK character stays inside its segment.
        const std::size_t length = GbkCharLength(name, pos);
        const char c = name[pos];
        if (length == 1 && (c == '\\' || c == '/'))
            segments.emplace_back();
        else
            segments.back().append(name, pos, length);
        pos += length;
    }
    return segments;
}

void CutSingleTrailingDot(std::string& segment)
{
    if (segment.size() >= 2 && segment.back() == '.' && segment[segment.size() - 2] != '.')
        segment.pop_back();
}

// A last segment of "." or ".." is a step, not a name, and keeps its dots.
void CutTrailingDotsAndBlanks(std::string& segment)
{
    if (segment == "." || segment == "..")
        return;
    while (!segment.empty() && (segment.back() == '.' || segment.back() == ' '))
        segment.pop_back();
}

void CutUnnamedStream(std::string& segment)
{
    const std::string stream = "::$DATA";
    if (segment.size() > stream.size() &&
        AsciiUpperCase(segment.substr(segment.size() - stream.size())) == stream)
        segment.resize(segment.size() - stream.size());
}

// Upper-cases ASCII letters only where they are characters of their own, never a GBK second byte.
std::string UpperCaseWhole(const std::string& text)
{
    std::string upper;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = GbkCharLength(text, pos);
        upper += length == 1 ? std::string(1, AsciiUpperChar(text[pos])) : text.substr(pos, length);
        pos += length;
    }
    return upper;
}

} // namespace

std::optional<std::string> ResolvedRelativeName(const std::string& name)
{
    std::vector<std::string> segments = Segments(name);
    // A leading separator leaves an empty first segment: "\UpLog.dat" splits into "" and
    // "UpLog.dat" and is refused.
    if (segments.size() > 1 && segments.front().empty())
        return std::nullopt;
    // The stream suffix is cut first so that dots before it are trailing when the next cut runs:
    // "UpLog.dat.::$DATA" becomes "UpLog.dat." and then "UpLog.dat".
    CutUnnamedStream(segments.back());
    CutTrailingDotsAndBlanks(segments.back());
    std::vector<std::string> resolved;
    for (std::string& segment : segments) {
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            if (resolved.empty())
                return std::nullopt;
            resolved.pop_back();
            continue;
        }
        CutSingleTrailingDot(segment);
        resolved.push_back(UpperCaseWhole(segment));
    }
    std::string joined;
    for (const std::string& segment : resolved)
        joined += (joined.empty() ? "" : "\\") + segment;
    if (segments.size() > 1 && segments.back().empty())
        joined += '\\'; // a folder's name, never a file's
    return joined;
}

bool NamesSameFile(const std::string& entry, const std::string& fileName)
{
    const auto resolved = ResolvedRelativeName(entry);
    // An empty result, as from "" or "sub\..", never names a file.
    return resolved.has_value() && !resolved->empty() && *resolved == ResolvedRelativeName(fileName);
}
