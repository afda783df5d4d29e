/*
 * Checks that ReadTemporaryName reads back each form the builders make, with its process, serial
 * and origin, and that names which only look alike read as Other with process 0, so a clearing
 * leaves them.
 */
#include "common/TemporaryName.h"

#include <gtest/gtest.h>

#include "common/CopyFolder.h"

namespace {

struct NameCase {
    std::wstring name;
    TemporaryForm form;
    unsigned long process;
    unsigned long serial;
    std::wstring origin;
};

} // namespace

TEST(TemporaryName, ReadsEachFormThatTheProgramMakes)
{
    // The last case uses the widest 32-bit process and serial, which must not overflow when read.
    const NameCase cases[] = {
        {TemporaryName(4242, 7), TemporaryForm::Written, 4242, 7, L""},
        {KeptName(4242, 3), TemporaryForm::Kept, 4242, 3, L""},
        {AsideName(4242, 9, L"Sub\\Lib.dll"), TemporaryForm::Aside, 4242, 9, L"Sub\\Lib.dll"},
        {CopyFolderName(4242, 1), TemporaryForm::CopyFolder, 4242, 1, L""},
        {TemporaryName(4294967295ul, 4294967295u), TemporaryForm::Written, 4294967295ul, 4294967295ul, L""},
    };
    for (const NameCase& expected : cases) {
        const TemporaryNameParts parts = ReadTemporaryName(expected.name);
        // Every name here is ASCII, so copying its units into a std::string makes it printable.
        EXPECT_EQ(parts.form, expected.form) << std::string(expected.name.begin(), expected.name.end());
        EXPECT_EQ(parts.process, expected.process);
        EXPECT_EQ(parts.serial, expected.serial);
        EXPECT_EQ(parts.origin, expected.origin);
    }
}

// A name of another form is no temporary of ours, and a clearing must leave it.
TEST(TemporaryName, TakesNoOtherNameForOurs)
{
    // Among these: process 0 is refused, as are an empty or non-digit serial, a trailing suffix, a
    // missing ".tmp", and ten-digit numbers above the 32-bit range.
    const std::wstring others[] = {L"UpLog.dat", L"12.tmp", L"-3.tmp", L"0-3.tmp", L"12-.tmp", L"12-abc.tmp",
                                   L"12-3.tmp.bak", L"12-3", L"12-kept-.tmp", L"12-kept-x.tmp", L"12-aside-3-zz.tmp",
                                   L"12-copy-", L"12-copy-x", L"42949672960-1.tmp", L"12-42949672960.tmp",
                                   L"x12-3.tmp"};
    for (const std::wstring& name : others) {
        const TemporaryNameParts parts = ReadTemporaryName(name);
        EXPECT_EQ(parts.form, TemporaryForm::Other) << std::string(name.begin(), name.end());
        // Process stays 0 for every name of another form.
        EXPECT_EQ(parts.process, 0u);
    }
}
