// Deferred writes: INI files and the registry are written once, at the end.
#include <gtest/gtest.h>

#include "platform/core/LastError.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/Registry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string Contents(const char* nativePath)
{
    std::ifstream in(nativePath, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(DeferredWrites, IniChangesAreSeenAtOnceAndWrittenOnceAtTheEnd)
{
    const CString ini = CString(std::getenv("KORVANE_HOME")) + L"\\deferred.ini";
    DeleteFile(ini);
    WritePrivateProfileString(L"A", L"K", L"old", ini);
    {
        CDeferredWrites outer;
        {
            CDeferredWrites inner;
            WritePrivateProfileString(L"A", L"K", L"new", ini);
            WritePrivateProfileString(L"B", L"N", L"2", ini);
        }
        // Only the outermost end writes; readers here see the changes already.
        EXPECT_EQ(KvGetPrivateProfileString(L"A", L"K", L"", ini), L"new");
        EXPECT_EQ(GetPrivateProfileInt(L"B", L"N", 0, ini), 2u);
        const std::string onDisk = Contents(KvNativePath(ini).c_str());
        EXPECT_NE(onDisk.find("K=old"), std::string::npos);
        EXPECT_EQ(onDisk.find("[B]"), std::string::npos);

        // A text the 8-bit file cannot hold is still refused at once.
        EXPECT_FALSE(WritePrivateProfileString(L"A", L"X", L"\U0001F600", ini));

        EXPECT_TRUE(outer.Commit());
        EXPECT_NE(Contents(KvNativePath(ini).c_str()).find("[B]"), std::string::npos);
        WritePrivateProfileString(L"C", L"M", L"3", ini);
    }
    const std::string done = Contents(KvNativePath(ini).c_str());
    EXPECT_NE(done.find("K=new"), std::string::npos);
    EXPECT_NE(done.find("M=3"), std::string::npos);
    DeleteFile(ini);
}

// A held document is edited in place: sections found by earlier calls move,
// disappear and get namesakes, and every later call still finds the first
// section of a name, as a fresh read of the file would.
TEST(DeferredWrites, AHeldDocumentFindsTheFirstSectionOfANameAfterEdits)
{
    const CString ini = CString(std::getenv("KORVANE_HOME")) + L"\\held-sections.ini";
    DeleteFile(ini);
    {
        std::ofstream(KvNativePath(ini), std::ios::binary) << "[A]\r\nk=a1\r\n[B]\r\nk=b\r\n[A]\r\nk=a2\r\nz=only2\r\n";
    }
    CDeferredWrites held;
    const auto read = [&](const wchar_t* section, const wchar_t* key) {
        return KvGetPrivateProfileString(section, key, L"-", ini);
    };
    EXPECT_EQ(read(L"B", L"k"), L"b");
    EXPECT_EQ(read(L"A", L"k"), L"a1");
    EXPECT_EQ(read(L"A", L"z"), L"-");  // only the first [A] counts
    // Lines inserted before B move it.
    WritePrivateProfileString(L"A", L"new", L"1", ini);
    EXPECT_EQ(read(L"B", L"k"), L"b");
    // A section written whole before B, holding a line that reads as [B].
    WritePrivateProfileSection(L"A", L"k=a1\0[B]\0k=early\0", ini);
    EXPECT_EQ(read(L"B", L"k"), L"early");
    // The first [A] goes: the second is now the first.
    WritePrivateProfileString(L"A", nullptr, nullptr, ini);
    EXPECT_EQ(read(L"A", L"z"), L"only2");
    EXPECT_EQ(read(L"b", L"k"), L"early");
}

TEST(DeferredWrites, TheRegistryFileIsWrittenOnceAtTheEnd)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, L"Software\\DeferredTest", &key), ERROR_SUCCESS);
    const std::string file = KvNativePath(KvRegistryFile());
    const std::string before = Contents(file.c_str());
    {
        CDeferredWrites batch;
        EXPECT_EQ(KvRegSetDword(key, L"One", 1), ERROR_SUCCESS);
        EXPECT_EQ(KvRegSetString(key, L"Two", L"zwei"), ERROR_SUCCESS);
        DWORD one = 0;
        EXPECT_EQ(KvRegGetDword(key, L"One", one), ERROR_SUCCESS);
        EXPECT_EQ(one, 1u);
        EXPECT_EQ(Contents(file.c_str()), before);
    }
    EXPECT_NE(Contents(file.c_str()), before);
    KvRegistryReload();
    CString two;
    EXPECT_EQ(KvRegGetString(key, L"Two", two), ERROR_SUCCESS);
    EXPECT_EQ(two, L"zwei");
    RegCloseKey(key);
    RegDeleteKey(HKEY_CURRENT_USER, L"Software\\DeferredTest");
}

}  // namespace
