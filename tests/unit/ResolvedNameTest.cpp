/*
 * Checks ResolvedName.h: NamesSameFile tells whether an entry resolves to the same file as a name,
 * and ResolvedRelativeName gives an entry's resolved form. That form upper-cases ASCII letters,
 * applies "." and ".." parts, cuts trailing dots and blanks, and gives nullopt for a path that
 * climbs above its start. Narrow strings are read with double-byte characters taken whole.
 */
#include "common/ResolvedName.h"

#include <gtest/gtest.h>

namespace {

TEST(NamesSameFile, ReadsAnEntryAsTheSystemResolvesIt)
{
    // A leading "\" or blank, a trailing "\", another stream, a climb above the start, or a stay
    // in a subfolder each names another file.
    const struct {
        const char* entry;
        bool namesTheLog;
    } cases[] = {
        {"UpLog.dat", true},
        {"UPLOG.DAT", true},
        {"uplog.dat", true},
        {".\\UpLog.dat", true},
        {"./UpLog.dat", true},
        {"UpLog.dat.", true},
        {"UpLog.dat. . ", true},
        {"UpLog.dat::$DATA", true},
        {"UpLog.dat::$data", true},
        {"sub\\..\\UpLog.dat", true},
        {"sub.\\..\\UpLog.dat", true},
        {"\\UpLog.dat", false},
        {".\\.\\UpLog.dat\\", false},
        {"UpLog.dat:other", false},
        {"UpLog.da", false},
        {" UpLog.dat", false},
        {"sub\\UpLog.dat", false},
        {"sub\\UpLog.dat\\..", false},
        {"..\\UpLog.dat", false},
        {"", false},
        {".", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesSameFile(c.entry, "UpLog.dat"), c.namesTheLog) << c.entry;
}

TEST(ResolvedRelativeName, TakesGbkCharactersWhole)
{
    // 盶 ends in 0x5C, the byte of "\", and 繿 in "a": neither splits nor folds.
    EXPECT_EQ(ResolvedRelativeName("\xB1\x5C" "..\\a"), std::string("\xB1\x5C" "..\\A"));
    EXPECT_EQ(ResolvedRelativeName("\xC0\x61\\b."), std::string("\xC0\x61\\B"));
    EXPECT_FALSE(NamesSameFile("\xC0\x61.dat", "\xC0\x41.dat"));
    // Climbing above the start gives nullopt rather than a path held at the start.
    EXPECT_EQ(ResolvedRelativeName("a\\..\\.."), std::nullopt);
}

TEST(ResolvedRelativeName, CutsOneTrailingDotFromAFolderAndEveryTrailingDotAndBlankFromTheName)
{
    // "sub." loses its one dot, giving "SUB", and "a. ." loses every dot and blank, giving "A".
    EXPECT_EQ(ResolvedRelativeName("sub.\\a. ."), std::string("SUB\\A"));
    // A folder part ending in two dots keeps both: "sub.." stays "SUB..".
    EXPECT_EQ(ResolvedRelativeName("sub..\\a"), std::string("SUB..\\A"));
}

} // namespace
