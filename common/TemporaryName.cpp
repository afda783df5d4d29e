#include "common/TemporaryName.h"

#include "common/AsideName.h"
#include "common/CopyFolder.h"

namespace {

const wchar_t kEnd[] = L".tmp";
const wchar_t kKeptMark[] = L"kept-";
const wchar_t kAsideMark[] = L"aside-";
const std::size_t kLongestNumber = 10; // an id or a serial fits 32 bits

// The number of the digits at `from` up to `end`; false when there are none, too many, or another unit.
bool ReadNumber(const std::wstring& text, std::size_t from, std::size_t end, unsigned long& number)
{
    if (end <= from || end - from > kLongestNumber || end > text.size())
        return false;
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
    if (ReadSerialToEnd(name, rest, parts.serial)) {
        parts.form = TemporaryForm::Written;
    } else if (name.compare(rest, kept.size(), kept) == 0 && ReadSerialToEnd(name, rest + kept.size(), parts.serial)) {
        parts.form = TemporaryForm::Kept;
    } else if (name.compare(rest, aside.size(), aside) == 0 && AsideOrigin(name, parts.origin)) {
        const std::size_t serial = rest + aside.size();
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
