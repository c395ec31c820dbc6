#include "FilesFixture.h"

#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"

#include <chrono>
#include <cstdio>
#include <thread>

using PrivateProfileTest = FilesTest;

TEST_F(PrivateProfileTest, ReadingRules)
{
    Put("set.ini", "; comment\r\n[Layer]\r\n  Name1 =  \"quoted value\"  \r\nName2='single'\r\nCount = 42 apples\r\n"
                   "Neg=-7\r\nEmpty=\r\n[a]\r\nk=first\r\n[A]\r\nk=second\r\n");
    const CString file = Win("set.ini");
    struct Case {
        const wchar_t *section, *key, *def, *want;
    } cases[] = {
        {L"layer", L"NAME1", L"", L"quoted value"},  // case-insensitive, trimmed, unquoted
        {L"LAYER", L"name2", L"", L"single"},
        {L"Layer", L"Count", L"", L"42 apples"},
        {L"Layer", L"Empty", L"dflt", L""},           // present but empty is not missing
        {L"Layer", L"Missing", L"dflt  ", L"dflt"},   // the default loses trailing blanks
        {L"Nope", L"k", L"d", L"d"},
        {L"A", L"k", L"", L"first"},                   // "a" and "A" are one section
    };
    for (const auto& c : cases) {
        wchar_t buf[64];
        const DWORD n = GetPrivateProfileString(c.section, c.key, c.def, buf, 64, file);
        EXPECT_STREQ(buf, c.want) << c.section << L"/" << c.key;
        EXPECT_EQ(n, std::wcslen(c.want));
    }
    EXPECT_EQ(GetPrivateProfileInt(L"Layer", L"Count", 5, file), 42u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt(L"Layer", L"Neg", 5, file)), -7);
    EXPECT_EQ(GetPrivateProfileInt(L"Layer", L"Name1", 5, file), 0u);
    EXPECT_EQ(GetPrivateProfileInt(L"Layer", L"None", 5, file), 5u);
}

// A line ends at a NUL for every reader, in 8-bit and UTF-16 files alike:
// what is read is what a writer puts back, and reads again the same.
TEST_F(PrivateProfileTest, ALineEndsAtANul)
{
    const std::string utf16Line = std::string("\xFF\xFE[\0S\0]\0\r\0\n\0F\0=\0a\0 \0\0\0b\0\r\0\n\0", 28);
    for (const std::string& bytes : {std::string("[S]\r\nFONT=Arial \0Black\r\nK\0EY=1\r\n", 32), utf16Line}) {
        Put("nul.ini", bytes);
        const CString file = Win("nul.ini");
        const bool eight = bytes[0] == '[';
        const wchar_t* key = eight ? L"FONT" : L"F";
        const CString read = KvGetPrivateProfileString(L"S", key, L"none", file);
        EXPECT_EQ(read, CString(eight ? L"Arial" : L"a"));
        wchar_t buf[32];
        GetPrivateProfileString(L"S", key, L"none", buf, 32, file);
        EXPECT_EQ(CString(buf), read);
        if (eight) {
            EXPECT_EQ(KvGetPrivateProfileString(L"S", L"K", L"none", file), CString(L"none"));
        }
        ASSERT_TRUE(WritePrivateProfileString(L"S", key, read, file));
        EXPECT_EQ(KvGetPrivateProfileString(L"S", key, L"none", file), read);
    }
}

TEST_F(PrivateProfileTest, ValueCutToTheBuffer)
{
    Put("cut.ini", "[s]\r\nk=abcdefghij\r\n[t]\r\n");
    wchar_t buf[5];
    EXPECT_EQ(GetPrivateProfileString(L"s", L"k", L"", buf, 5, Win("cut.ini")), 4u);
    EXPECT_STREQ(buf, L"abcd");
    // Section names: "s\0t\0\0" needs 5; cut lists answer capacity - 2.
    wchar_t names[4];
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, L"", names, 4, Win("cut.ini")), 2u);
    wchar_t all[16];
    EXPECT_EQ(GetPrivateProfileSectionNames(all, 16, Win("cut.ini")), 4u);
    EXPECT_STREQ(all, L"s");
    EXPECT_STREQ(all + 2, L"t");
}

TEST_F(PrivateProfileTest, WritesKeepOrderAndEncoding)
{
    Put("w.ini", "[One]\r\na=1\r\nb=2\r\n\r\n[Two]\r\nc=3\r\n");
    const CString file = Win("w.ini");
    EXPECT_TRUE(WritePrivateProfileString(L"one", L"A", L"10", file));    // in place
    EXPECT_TRUE(WritePrivateProfileString(L"One", L"z", L"26", file));    // end of its section
    EXPECT_TRUE(WritePrivateProfileString(L"Three", L"d", L"4", file));   // new section at the end
    EXPECT_TRUE(WritePrivateProfileString(L"Two", L"c", nullptr, file));  // delete a key
    EXPECT_EQ(Get("w.ini"), "[One]\r\na=10\r\nb=2\r\nz=26\r\n\r\n[Two]\r\n[Three]\r\nd=4\r\n");
    EXPECT_TRUE(WritePrivateProfileString(L"TWO", nullptr, nullptr, file)); // delete a section
    EXPECT_EQ(Get("w.ini"), "[One]\r\na=10\r\nb=2\r\nz=26\r\n\r\n[Three]\r\nd=4\r\n");
    // CP932 stays CP932; a text it cannot hold is refused and nothing changes.
    EXPECT_TRUE(WritePrivateProfileString(L"One", L"j", L"\u65e5", file));
    EXPECT_NE(Get("w.ini").find("j=\x93\xfa"), std::string::npos);
    const std::string before = Get("w.ini");
    EXPECT_FALSE(WritePrivateProfileString(L"One", L"e", L"\u00e9\U0001F600", file));
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_EQ(Get("w.ini"), before);
}

TEST_F(PrivateProfileTest, Utf16FileStaysUtf16)
{
    Put("u.ini", std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xE9\0\r\0\n\0", 22));
    const CString file = Win("u.ini");
    EXPECT_EQ(KvGetPrivateProfileString(L"s", L"K", L"", file), CString(L"\u00e9"));
    EXPECT_TRUE(WritePrivateProfileString(L"S", L"n", L"\U0001F600", file));
    const std::string bytes = Get("u.ini");
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(KvGetPrivateProfileString(L"S", L"n", L"", file), CString(L"\U0001F600"));
    // A new file is 8-bit.
    EXPECT_TRUE(WritePrivateProfileString(L"S", L"k", L"v", Win("fresh.ini")));
    EXPECT_EQ(Get("fresh.ini"), "[S]\r\nk=v\r\n");
}

TEST_F(PrivateProfileTest, BareNameLivesInTheWindowsFolder)
{
    EXPECT_TRUE(WritePrivateProfileString(L"FrameLayout", L"Maximized", L"1", L"DODUDA.INI"));
    const std::string native = KvNativePath(KvWindowsFolder()) + "/DODUDA.INI";
    std::ifstream in(native, std::ios::binary);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(GetPrivateProfileInt(L"framelayout", L"maximized", 0, L"doduda.ini"), 1u);
    std::filesystem::remove(native);
    // A missing file gives defaults.
    EXPECT_EQ(GetPrivateProfileInt(L"x", L"y", 9, L"NONE.INI"), 9u);
}

// Reads of a settled file come from the document kept in memory; any change
// of the file, by this program or another, even one keeping its length, is
// seen at the next read.
TEST_F(PrivateProfileTest, AKeptDocumentGivesWayToAnyChangeOfItsFile)
{
    using namespace std::chrono_literals;
    Put("kept.ini", "[s]\r\nk=1\r\n");
    const CString file = Win("kept.ini");
    KvProfileStamp stamp;
    EXPECT_FALSE(KvSettledProfileStamp(file, stamp)) << "a file changed just now is not settled";
    std::this_thread::sleep_for(1100ms);
    ASSERT_TRUE(KvSettledProfileStamp(file, stamp));
    EXPECT_EQ(GetPrivateProfileInt(L"s", L"k", 0, file), 1u);
    EXPECT_EQ(GetPrivateProfileInt(L"s", L"k", 0, file), 1u);

    Put("kept.ini", "[s]\r\nk=2\r\n");
    EXPECT_EQ(GetPrivateProfileInt(L"s", L"k", 0, file), 2u);
    KvProfileStamp changed;
    EXPECT_FALSE(KvSettledProfileStamp(file, changed));

    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(GetPrivateProfileInt(L"s", L"k", 0, file), 2u);
    ASSERT_TRUE(WritePrivateProfileString(L"s", L"k", L"3", file));
    EXPECT_EQ(GetPrivateProfileInt(L"s", L"k", 0, file), 3u);
    wchar_t keys[32];
    EXPECT_GT(GetPrivateProfileSection(L"s", keys, 32, file), 0u);
    EXPECT_STREQ(keys, L"k=3");

    ASSERT_EQ(std::remove(Native("kept.ini").c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt(L"s", L"k", 7, file), 7u);
    EXPECT_FALSE(KvSettledProfileStamp(file, stamp));
}
