/*
 * Checks the aside form of TemporaryName.h through its public functions: a name made by AsideName
 * must be recognised by IsAsideName and give back the same origin through AsideOrigin; an origin
 * that leaves the application folder or is too long must give an empty name; and a name of another
 * form, or with a broken origin, must carry no origin.
 */
#include "common/TemporaryName.h"

#include <gtest/gtest.h>

TEST(AsideName, CarriesTheOriginThereAndBack)
{
    // "a..b.dll" has ".." inside a part rather than as a part of its own, so it is accepted; the
    // last origin ends in the largest UTF-16 unit, which still takes four hex digits.
    const std::wstring origins[] = {L"Update.exe", L"TkZip.dll", L"Sub\\Lib.dll", L"\x8003\x8bd5.dll", L"a..b.dll",
                                    L"x\xffff"};
    for (const std::wstring& origin : origins) {
        const std::wstring name = AsideName(4242, 7, origin);
        ASSERT_FALSE(name.empty());
        // rfind at position 0 tests for a prefix: process, then serial, then the encoded origin.
        EXPECT_EQ(name.rfind(L"4242-aside-7-", 0), 0u);
        EXPECT_TRUE(IsAsideName(name));
        std::wstring back;
        EXPECT_TRUE(AsideOrigin(name, back));
        EXPECT_EQ(back, origin);
    }
    // A worked example: "A" is unit 0x41, written as "0041" between "1-aside-2-" and ".tmp".
    EXPECT_EQ(AsideName(1, 2, L"A"), L"1-aside-2-0041.tmp");
}

TEST(AsideName, RefusesOriginsOutsideTheApplicationFolderOrTooLongForAName)
{
    // In order: empty, a leading "\", a leading "/", a drive colon, a leading ".." part, ".."
    // parts that climb past the start, ".." after "/", and 56 units, one past the 55 allowed.
    const std::wstring refused[] = {L"", L"\\Windows\\x.dll", L"/x.dll", L"C:x.dll", L"..\\x.dll",
                                    L"Sub\\..\\..\\x.dll", L"Sub/..", std::wstring(56, L'a')};
    for (const std::wstring& origin : refused)
        EXPECT_EQ(AsideName(1, 1, origin), L"") << origin.size();
}

// A file name may have 255 UTF-16 units. The longest origin accepted, with the widest process id and
// serial, makes a name within them; each unit more of the origin adds four to the name, so the first one
// refused would have gone past them.
TEST(AsideName, TheLongestNameFitsTheLimitOfAFileNameAndOneUnitMoreWouldNot)
{
    const std::size_t kFileNameLimit = 255;
    const std::wstring origin = std::wstring(54, L'\x8bd5') + L"\xffff";
    // With 10-digit process and serial: 10 + 7 ("-aside-") + 10 + 1 ("-") + 55 × 4 + 4 (".tmp") =
    // 252, within 255; one more unit would make 256.
    const std::wstring longest = AsideName(4294967295ul, 4294967295u, origin);
    EXPECT_LE(longest.size(), kFileNameLimit);
    EXPECT_GT(longest.size() + 4, kFileNameLimit);
    std::wstring back;
    EXPECT_TRUE(AsideOrigin(longest, back));
    EXPECT_EQ(back, origin);
    // An origin one unit too long is refused whole, never shortened.
    EXPECT_EQ(AsideName(4294967295ul, 4294967295u, origin + L"a"), L"");
}

TEST(AsideName, OtherNamesCarryNoOrigin)
{
    // The first four names lack "<digits>-aside-" at their start; the rest have it but a broken
    // origin: none, a wrong extension, a short or non-hex group, a doubled extension, or no serial
    // separator.
    const struct {
        const wchar_t* name;
        bool aside;
    } cases[] = {
        {L"12-3.tmp", false},
        {L"12-kept-3.tmp", false},
        {L"aside-3-0041.tmp", false},
        {L"-aside-3-0041.tmp", false},
        {L"12-aside--0041.tmp", true},
        {L"12-aside-3-0041.txt", true},
        {L"12-aside-3-004.tmp", true},
        {L"12-aside-3-004G.tmp", true},
        {L"12-aside-3-0041.tmp.tmp", true},
        {L"12-aside-3-.tmp", true},
        {L"12-aside-3-002e002e.tmp", true}, // ".."
        {L"12-aside-3.tmp", true},
    };
    // IsAsideName looks only at the start, while AsideOrigin also decodes and checks the origin,
    // so the two can disagree.
    for (const auto& c : cases) {
        EXPECT_EQ(IsAsideName(c.name), c.aside) << c.name;
        std::wstring origin;
        EXPECT_FALSE(AsideOrigin(c.name, origin)) << c.name;
    }
}
