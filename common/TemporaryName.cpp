/*
 * Builds and reads the names of temporaries: "<process>-<serial>.tmp",
 * "<process>-kept-<serial>.tmp" and "<process>-aside-<serial>-<hex>.tmp", where the hex spells the
 * origin path with four hex digits per wide unit. AsideName refuses an origin that FitsAsideName
 * rejects, and AsideOrigin decodes the hex and applies the same test again, so a decoded origin
 * always passes it. ReadTemporaryName reads the process id before the first dash and hands the
 * rest to ReadAfterProcess, which tries each form in turn; a copy folder's name is recognised
 * through CopyFolderOwner.
 */
#include "common/TemporaryName.h"

#include <cwctype>

#include "common/CopyFolder.h"

namespace {

// The longest aside name is 10 + 7 + 10 + 1 + 4 × 55 + 4 = 252 units: process id, mark, serial,
// dash, origin and end.
const wchar_t kMark[] = L"-aside-";
const std::size_t kMarkLength = sizeof kMark / sizeof kMark[0] - 1;
const wchar_t kEnd[] = L".tmp";
const std::size_t kEndLength = sizeof kEnd / sizeof kEnd[0] - 1;
// Ten digits each for the process id and the serial leave room in a name of 255 units for 55 of the origin.
const std::size_t kLongestOrigin = 55;
const wchar_t kDigits[] = L"0123456789abcdef";

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

} // namespace

bool FitsAsideName(const std::wstring& origin)
{
    if (origin.empty() || origin.size() > kLongestOrigin || IsSeparator(origin[0]) ||
        origin.find(L':') != std::wstring::npos)
        return false;
    // Every segment is checked, including the empty one after a trailing separator; only a segment
    // that is exactly ".." is refused, so "a\..\b" fails and "a..b" passes.
    for (std::size_t start = 0; start <= origin.size();) {
        std::size_t end = start;
        while (end < origin.size() && !IsSeparator(origin[end]))
            ++end;
        if (origin.compare(start, end - start, L"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

namespace {

// The position after the digits that start `text` at `from`; `from` itself when there are none.
std::size_t AfterDigits(const std::wstring& text, std::size_t from)
{
    while (from < text.size() && std::iswdigit(text[from]))
        ++from;
    return from;
}

int HexValue(wchar_t c)
{
    for (int value = 0; value < 16; ++value)
        if (kDigits[value] == c)
            return value;
    return -1;
}

// Four hex digits per unit, back into the units; false on any other text.
bool Decode(const std::wstring& hex, std::wstring& text)
{
    // Empty hex decodes to empty text, which AsideOrigin then refuses through FitsAsideName.
    if (hex.size() % 4 != 0)
        return false;
    text.clear();
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        unsigned unit = 0;
        for (std::size_t j = i; j < i + 4; ++j) {
            const int value = HexValue(hex[j]);
            if (value < 0)
                return false;
            unit = unit * 16 + static_cast<unsigned>(value);
        }
        text += static_cast<wchar_t>(unit);
    }
    return true;
}

} // namespace

// Example: process 12, serial 3 and origin "a" (unit 0x61) give "12-aside-3-0061.tmp".
std::wstring AsideName(unsigned long processId, unsigned serial, const std::wstring& origin)
{
    if (!FitsAsideName(origin))
        return L"";
    std::wstring name = std::to_wstring(processId) + kMark + std::to_wstring(serial) + L"-";
    for (const wchar_t unit : origin)
        for (int shift = 12; shift >= 0; shift -= 4)
            name += kDigits[(static_cast<unsigned>(unit) >> shift) & 0xF];
    return name + kEnd;
}

bool IsAsideName(const std::wstring& name)
{
    const std::size_t mark = AfterDigits(name, 0);
    return mark > 0 && name.compare(mark, kMarkLength, kMark) == 0;
}

bool AsideOrigin(const std::wstring& name, std::wstring& origin)
{
    if (!IsAsideName(name) || name.size() < kEndLength || name.compare(name.size() - kEndLength, kEndLength, kEnd) != 0)
        return false;
    const std::size_t serial = AfterDigits(name, 0) + kMarkLength;
    const std::size_t dash = AfterDigits(name, serial);
    // At least one serial digit must be followed by a dash. For "12-aside-3-0061.tmp", serial is 9
    // and dash is 10, and the hex "0061" runs from 11 to four units before the end.
    if (dash == serial || dash >= name.size() || name[dash] != L'-')
        return false;
    const std::size_t hex = dash + 1;
    return Decode(name.substr(hex, name.size() - kEndLength - hex), origin) && FitsAsideName(origin);
}

namespace {

const wchar_t kKeptMark[] = L"kept-";
const wchar_t kAsideMark[] = L"aside-";
const std::size_t kLongestNumber = 10; // an id or a serial fits 32 bits

// The number of the digits at `from` up to `end`; false when there are none, too many, or another unit.
bool ReadNumber(const std::wstring& text, std::size_t from, std::size_t end, unsigned long& number)
{
    if (end <= from || end - from > kLongestNumber || end > text.size())
        return false;
    // At most ten digits in 64 bits cannot overflow; a value above 32 bits, such as "4294967296",
    // is refused.
    unsigned long long value = 0;
    for (std::size_t i = from; i < end; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + static_cast<unsigned>(text[i] - L'0');
    }
    number = static_cast<unsigned long>(value);
    return value <= 0xFFFFFFFFull;
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "<serial>.tmp" from `from` on.
bool ReadSerialToEnd(const std::wstring& name, std::size_t from, unsigned long& serial)
{
    const std::wstring end = kEnd;
    return EndsWith(name, end) && ReadNumber(name, from, name.size() - end.size(), serial);
}

TemporaryNameParts ReadAfterProcess(const std::wstring& name, std::size_t rest)
{
    TemporaryNameParts parts;
    const std::wstring kept = kKeptMark;
    const std::wstring aside = kAsideMark;
    // The plain form is tried first: after "12-", "3.tmp" is all digits up to the end, while
    // "kept-3.tmp" or an aside name fails at its first letter and falls to the next test.
    if (ReadSerialToEnd(name, rest, parts.serial)) {
        parts.form = TemporaryForm::Written;
    } else if (name.compare(rest, kept.size(), kept) == 0 && ReadSerialToEnd(name, rest + kept.size(), parts.serial)) {
        parts.form = TemporaryForm::Kept;
    } else if (name.compare(rest, aside.size(), aside) == 0 && AsideOrigin(name, parts.origin)) {
        const std::size_t serial = rest + aside.size();
        // The serial of an aside name runs from after "aside-" to the next dash.
        parts.form = ReadNumber(name, serial, name.find(L'-', serial), parts.serial) ? TemporaryForm::Aside
                                                                                     : TemporaryForm::Other;
    } else if (CopyFolderOwner(name) != 0) {
        parts.form = TemporaryForm::CopyFolder;
        ReadNumber(name, name.rfind(L'-') + 1, name.size(), parts.serial);
    }
    return parts;
}

} // namespace

TemporaryNameParts ReadTemporaryName(const std::wstring& name)
{
    const std::size_t dash = name.find(L'-');
    unsigned long process = 0;
    // A process id of 0 is refused, so 0 in the result means the name has none of these forms.
    if (dash == std::wstring::npos || !ReadNumber(name, 0, dash, process) || process == 0)
        return {};
    TemporaryNameParts parts = ReadAfterProcess(name, dash + 1);
    if (parts.form == TemporaryForm::Other)
        return {};
    parts.process = process;
    return parts;
}

std::wstring TemporaryName(unsigned long processId, unsigned serial)
{
    return std::to_wstring(processId) + L"-" + std::to_wstring(serial) + kEnd;
}

std::wstring KeptName(unsigned long processId, unsigned serial)
{
    return std::to_wstring(processId) + L"-" + kKeptMark + std::to_wstring(serial) + kEnd;
}
