/*
 * Checks CopyFolder.h: the "<process>-copy-<serial>" folder name, the process read back from it,
 * and how ApplicationFolderOf climbs from a program folder inside such a copy to the folder three
 * levels up, for both narrow and wide paths.
 */
#include "common/CopyFolder.h"

#include <gtest/gtest.h>

TEST(CopyFolder, ItsNameCarriesTheProcessThatMadeIt)
{
    EXPECT_EQ(CopyFolderName(4242, 7), L"4242-copy-7");
    const struct {
        const wchar_t* name;
        // An owner of 0 means the name is not a copy folder name.
        unsigned long owner;
    } cases[] = {
        {L"4242-copy-7", 4242},
        {L"4294967295-copy-1", 4294967295ul},
        {L"4294967296-copy-1", 0}, // no process id
        {L"4242-copy-", 0},
        {L"-copy-7", 0},
        {L"4242-copy-7x", 0},
        {L"4242-7.tmp", 0},
        {L"4242-kept-7.tmp", 0},
    };
    // The name's length is printed to tell apart a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(CopyFolderOwner(c.name), c.owner) << std::wstring(c.name).size();
}

// The climb happens only when the last three parts are "Update", "~upd" and a copy folder name,
// matched without regard to case; any other folder comes back unchanged.
TEST(CopyFolder, AProgramInACopyFolderRunsForTheApplicationFolderThreeUp)
{
    const struct {
        const char* programFolder;
        const char* application;
    } cases[] = {
        {"C:\\Exam\\Update\\~upd\\12-copy-3\\", "C:\\Exam\\"},
        {"C:\\Exam\\UPDATE\\~UPD\\12-copy-3\\", "C:\\Exam\\"},
        {"C:\\Exam\\", "C:\\Exam\\"},
        {"C:\\Exam\\Update\\~upd\\", "C:\\Exam\\Update\\~upd\\"},
        {"C:\\Exam\\Update\\~upd\\12-3\\", "C:\\Exam\\Update\\~upd\\12-3\\"},
        {"C:\\Exam\\Stage\\~upd\\12-copy-3\\", "C:\\Exam\\Stage\\~upd\\12-copy-3\\"},
        {"C:\\Exam\\Update\\upd\\12-copy-3\\", "C:\\Exam\\Update\\upd\\12-copy-3\\"},
        {"Update\\~upd\\12-copy-3\\", "Update\\~upd\\12-copy-3\\"}, // no folder holds it
        // 誠 ends in the byte of "\": it is part of the segment's name, not a cut.
        {"C:\\Exam\\\xD5\x5CUpdate\\~upd\\12-copy-3\\", "C:\\Exam\\\xD5\x5CUpdate\\~upd\\12-copy-3\\"},
        {"C:\\\xD5\x5C\\Update\\~upd\\12-copy-3\\", "C:\\\xD5\x5C\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApplicationFolderOf(std::string(c.programFolder)), c.application) << c.programFolder;
    }
    // Wide paths need no lead-byte reading, and the mixed-case "~Upd" still matches.
    EXPECT_EQ(ApplicationFolderOf(std::wstring(L"C:\\\x8AA0\\Update\\~Upd\\1-copy-1\\")), L"C:\\\x8AA0\\");
    EXPECT_EQ(ApplicationFolderOf(std::wstring(L"C:\\Exam\\")), L"C:\\Exam\\");
}
