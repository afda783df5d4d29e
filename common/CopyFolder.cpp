/*
 * Builds and reads copy-folder names, and maps a program's folder to the application folder it
 * runs for. One template serves both the byte and the wide path form. It walks three segments up
 * from the program folder and checks, from the innermost out, for a copy-folder name, then "~upd",
 * then "Update". Only when all three match does it return the folder above them; otherwise it
 * returns the program folder unchanged.
 */
#include "common/CopyFolder.h"

#include <cwctype>

#include "common/FolderPart.h"

namespace {

const wchar_t kCopyMark[] = L"-copy-";

// Digits only, at least one.
bool AllDigits(const std::wstring& text)
{
    if (text.empty())
        return false;
    for (const wchar_t c : text)
        if (c < L'0' || c > L'9')
            return false;
    return true;
}

bool SameAsciiNoCase(const std::wstring& text, const wchar_t* word)
{
    std::size_t i = 0;
    for (; i < text.size() && word[i] != L'\0'; ++i)
        if (std::towlower(text[i]) != std::towlower(word[i]))
            return false;
    // Both texts must end together, so "~upd" against "~updx" fails on the length check.
    return i == text.size() && word[i] == L'\0';
}

std::string CutLastSegment(const std::string& folder)
{
    return FolderPartOf(folder.substr(0, folder.size() - 1));
}

std::wstring CutLastSegment(const std::wstring& folder)
{
    // Drops the trailing "\" and keeps up to the previous "\" or ":", so "C:\App\" gives "C:\".
    // With no separator left the result is empty, which stops the walk up.
    const std::wstring path = folder.substr(0, folder.size() - 1);
    const std::size_t cut = path.find_last_of(L"\\:");
    return cut == std::wstring::npos ? L"" : path.substr(0, cut + 1);
}

// The last segment of a folder ending in "\", as ASCII letters and digits compare (GBK characters of
// another segment never reach here: only the form's own three segments are looked at).
template <typename Text>
std::wstring LastSegment(const Text& folder, const Text& parent)
{
    // Each code unit is widened as it stands, which is enough for the ASCII-only comparisons made
    // on it.
    const Text segment = folder.substr(parent.size(), folder.size() - parent.size() - 1);
    return std::wstring(segment.begin(), segment.end());
}

template <typename Text>
Text ApplicationFolderOfAny(const Text& programFolder)
{
    if (programFolder.empty() || programFolder.back() != '\\')
        return programFolder;
    const Text temporaries = CutLastSegment(programFolder);
    const Text staging = temporaries.empty() ? Text() : CutLastSegment(temporaries);
    const Text application = staging.empty() ? Text() : CutLastSegment(staging);
    // Example: "C:\App\Update\~upd\1234-copy-7\" gives temporaries "...\~upd\", staging
    // "...\Update\" and application "C:\App\", and "C:\App\" is returned.
    if (application.empty() || CopyFolderOwner(LastSegment(programFolder, temporaries)) == 0 ||
        !SameAsciiNoCase(LastSegment(temporaries, staging), L"~upd") ||
        !SameAsciiNoCase(LastSegment(staging, application), L"Update"))
        return programFolder;
    return application;
}

} // namespace

std::wstring CopyFolderName(unsigned long processId, unsigned serial)
{
    return std::to_wstring(processId) + kCopyMark + std::to_wstring(serial);
}

unsigned long CopyFolderOwner(const std::wstring& name)
{
    const std::size_t mark = name.find(kCopyMark);
    // At most ten digits may come before the mark, so stoull cannot overflow, though ids above 32
    // bits still give 0. "1234-copy-7" gives 1234; "x-copy-7" or "1234-copy-" gives 0.
    if (mark == std::wstring::npos || !AllDigits(name.substr(0, mark)) ||
        !AllDigits(name.substr(mark + std::wstring(kCopyMark).size())) || mark > 10)
        return 0;
    const unsigned long long id = std::stoull(name.substr(0, mark));
    return id > 0xFFFFFFFFull ? 0 : static_cast<unsigned long>(id);
}

std::string ApplicationFolderOf(const std::string& programFolder)
{
    return ApplicationFolderOfAny(programFolder);
}

std::wstring ApplicationFolderOf(const std::wstring& programFolder)
{
    return ApplicationFolderOfAny(programFolder);
}
