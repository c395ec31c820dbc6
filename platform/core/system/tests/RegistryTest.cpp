/*
 * Checks the registry functions, the profile settings built on them and the recent file list. The
 * tests write through the public calls and often reload the registry or build a second profile
 * object, so that they compare what was stored and not what is still in memory. They share one
 * registry and keep apart by using different key paths. One test replays a repair of numbered
 * toolbar entries that compacts them through a scratch key.
 */
#include "platform/core/LastError.h"
#include "platform/core/system/AppProfile.h"
#include "platform/core/system/RecentFileList.h"
#include "platform/core/system/Registry.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

namespace {

HKEY Create(const wchar_t* path)
{
    // Stays null if creation fails: EXPECT_EQ records the failure but lets the test run on.
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
    return k;
}

// False covers both a missing key and a value that can't be read as a number; callers that must
// tell these apart open the key themselves first.
bool ReadDword(const CString& path, const wchar_t* name, DWORD& v)
{
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    const bool ok = KvRegGetDword(k, name, v) == ERROR_SUCCESS;
    RegCloseKey(k);
    return ok;
}

// Copies every value of one key into a fresh target, by index, keeping
// names, types and data; as the program's own repair does it.
bool CopyKey(const CString& from, const CString& to)
{
    HKEY src = nullptr, dst = nullptr;
    // Clears the target first, so values from an earlier copy can't survive beside the new ones.
    // The result is ignored because the target often doesn't exist yet.
    RegDeleteKey(HKEY_CURRENT_USER, to);
    // A missing source counts as success and leaves the target deleted.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, from, 0, KEY_READ, &src) != ERROR_SUCCESS)
        return true;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, to, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &dst, nullptr) != ERROR_SUCCESS) {
        RegCloseKey(src);
        return true;
    }
    bool ok = true;
    for (DWORD i = 0;; ++i) {
        wchar_t name[260];
        // Set anew on each pass, because RegEnumValue replaces the buffer sizes with the actual
        // lengths; carried over, a short value would shrink the room for the next one.
        DWORD nameChars = 260, type = 0, bytes = 4096;
        BYTE data[4096];
        const LONG rc = RegEnumValue(src, i, name, &nameChars, nullptr, &type, data, &bytes);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        // A name or value too big for these buffers ends the copy with false, after the earlier
        // values were already written.
        if (rc != ERROR_SUCCESS) {
            ok = false;
            break;
        }
        RegSetValueEx(dst, name, 0, type, data, bytes);
    }
    RegCloseKey(src);
    RegCloseKey(dst);
    return ok;
}

} // namespace

TEST(RegistryTest, StringWithoutTerminatorKeepsItsByteCount)
{
    HKEY k = Create(L"Software\\Pavix\\KVV7");
    const CString version(L"2.0");
    // GetLength leaves out the terminator, so exactly three characters are stored for "2.0".
    ASSERT_EQ(RegSetValueEx(k, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.GetString()),
                            static_cast<DWORD>(version.GetLength() * sizeof(wchar_t))),
              ERROR_SUCCESS);
    KvRegistryReload(); // from the file, not from memory
    DWORD type = 0, bytes = 0;
    // A null data pointer asks for type and size only. The different case of the name must still
    // find the value, and the handle opened before the reload must still work.
    ASSERT_EQ(RegQueryValueEx(k, L"VERSION", nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, 3 * sizeof(wchar_t));
    // Room for two characters where three are stored: the call must fail and still report the full
    // size, so that a caller can allocate and try again.
    wchar_t small[2];
    DWORD smallBytes = sizeof small;
    EXPECT_EQ(RegQueryValueEx(k, L"Version", nullptr, &type, reinterpret_cast<BYTE*>(small), &smallBytes), ERROR_MORE_DATA);
    EXPECT_EQ(smallBytes, 3 * sizeof(wchar_t));
    CString back;
    // The CString form has to cope with the missing terminator and return the three characters
    // alone.
    EXPECT_EQ(KvRegGetString(k, L"Version", back), ERROR_SUCCESS);
    EXPECT_EQ(back, version);
    EXPECT_EQ(RegQueryValueEx(k, L"Missing", nullptr, &type, nullptr, &bytes), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
    RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Pavix\\KVV7");
}

TEST(RegistryTest, ValuesEnumerateInCreationOrder)
{
    HKEY k = Create(L"Software\\Pavix\\Order");
    // Deliberately not in alphabetical order, so a sorted store would fail the comparison below.
    for (const wchar_t* n : {L"zeta", L"Alpha", L"mid"})
        KvRegSetDword(k, n, 1);
    KvRegSetDword(k, L"ALPHA", 2); // an update keeps its place
    KvRegistryReload();
    std::vector<std::wstring> names;
    for (DWORD i = 0;; ++i) {
        // Eight characters hold the longest name, "Alpha", with its terminator.
        wchar_t name[8];
        DWORD chars = 8;
        const LONG rc = RegEnumValue(k, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        names.push_back(name);
    }
    // Three names, not four: writing ALPHA changed the data of Alpha without adding an entry or
    // altering its spelling.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"zeta", L"Alpha", L"mid"}));
    DWORD v = 0;
    EXPECT_EQ(KvRegGetDword(k, L"alpha", v), ERROR_SUCCESS);
    EXPECT_EQ(v, 2u);
    // "zeta" needs four characters and a terminator, so three can't hold it.
    wchar_t tiny[3];
    DWORD chars = 3;
    EXPECT_EQ(RegEnumValue(k, 0, tiny, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(k);
    // A key with subkeys is not deleted.
    HKEY child = Create(L"Software\\Pavix\\Order\\Child");
    RegCloseKey(child);
    // The refusal must leave the key intact; once the child is gone the same call succeeds.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Pavix\\Order"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Pavix\\Order\\Child"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Pavix\\Order"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Pavix\\Order", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
}

// Three entries are stored and the middle one lacks its BarID. The repair copies the readable ones
// to a scratch key under consecutive numbers, deletes the originals, copies the rest back and
// corrects the count. Bar0 and Bar2 thus end up as Bar0 and Bar1.
TEST(RegistryTest, BarLayoutRepairDropsTheEntryWithoutBarId)
{
    const CString app = L"Software\\Pavix\\KVDudeviZ";
    HKEY summary = Create(app + L"\\BarsLayout-Summary");
    KvRegSetDword(summary, L"Bars", 3);
    RegCloseKey(summary);
    for (int j = 0; j < 3; ++j) {
        HKEY bar = Create(app + L"\\BarsLayout-Bar" + CString(std::to_wstring(j)));
        // Entry 1 still gets its name and visibility, so its key exists and only the id is
        // missing.
        if (j != 1)
            KvRegSetDword(bar, L"BarID", 59400 + j);
        KvRegSetString(bar, L"Name", CString(L"bar") + CString(std::to_wstring(j)));
        KvRegSetDword(bar, L"Visible", 1);
        RegCloseKey(bar);
    }
    // The repair: keep the readable entries through the scratch key.
    DWORD count = 999, i = 0;
    ReadDword(app + L"\\BarsLayout-Summary", L"Bars", count);
    for (DWORD j = 0; j < count; ++j) {
        const CString entry = app + L"\\BarsLayout-Bar" + CString(std::to_wstring(j));
        HKEY probe = nullptr;
        // A missing key means the end of the list, while a key without BarID is merely skipped.
        // ReadDword alone returns false for both, hence the separate probe.
        if (RegOpenKeyEx(HKEY_CURRENT_USER, entry, 0, KEY_READ, &probe) != ERROR_SUCCESS)
            break;
        RegCloseKey(probe);
        DWORD id = 0;
        if (!ReadDword(entry, L"BarID", id))
            continue;
        // j counts the entries read and i those kept: j = 0 goes to scratch 0, j = 1 is skipped,
        // and j = 2 goes to scratch 1, leaving i at 2.
        ASSERT_TRUE(CopyKey(entry, L"Software\\Pavix\\Temp\\BarsLayout-Bar" + CString(std::to_wstring(i))));
        ++i;
    }
    // Runs until the first number that can't be deleted, here 3. All originals must go before
    // copying back, or the old Bar2 would remain behind the two compacted entries.
    for (DWORD j = 0;; ++j)
        if (RegDeleteKey(HKEY_CURRENT_USER, app + L"\\BarsLayout-Bar" + CString(std::to_wstring(j))) != ERROR_SUCCESS)
            break;
    for (DWORD j = 0; j < i; ++j)
        ASSERT_TRUE(CopyKey(L"Software\\Pavix\\Temp\\BarsLayout-Bar" + CString(std::to_wstring(j)),
                            app + L"\\BarsLayout-Bar" + CString(std::to_wstring(j))));
    for (DWORD j = 0; j < i; ++j)
        RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Pavix\\Temp\\BarsLayout-Bar" + CString(std::to_wstring(j)));
    // Succeeds only when no scratch entry is left, since a key with subkeys is refused.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Pavix\\Temp"), ERROR_SUCCESS);
    summary = Create(app + L"\\BarsLayout-Summary");
    KvRegSetDword(summary, L"Bars", i);
    RegCloseKey(summary);

    KvRegistryReload();
    DWORD bars = 0, id0 = 0, id1 = 0;
    EXPECT_TRUE(ReadDword(app + L"\\BarsLayout-Summary", L"Bars", bars));
    EXPECT_EQ(bars, 2u);
    EXPECT_TRUE(ReadDword(app + L"\\BarsLayout-Bar0", L"BarID", id0));
    EXPECT_TRUE(ReadDword(app + L"\\BarsLayout-Bar1", L"BarID", id1));
    EXPECT_EQ(id0, 59400u);
    // The id of the former Bar2, 59400 + 2, now under number 1.
    EXPECT_EQ(id1, 59402u);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, app + L"\\BarsLayout-Bar2", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    // Names, types and data came across in order.
    HKEY bar1 = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, app + L"\\BarsLayout-Bar1", 0, KEY_READ, &bar1), ERROR_SUCCESS);
    wchar_t name[16];
    DWORD chars = 16;
    // Index 1 is the second value written. BarID came first, so finding Name here shows that both
    // copies kept the order.
    ASSERT_EQ(RegEnumValue(bar1, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, L"Name");
    CString text;
    EXPECT_EQ(KvRegGetString(bar1, L"Name", text), ERROR_SUCCESS);
    EXPECT_EQ(text, CString(L"bar2"));
    RegCloseKey(bar1);
}

TEST(RegistryTest, OtherHivesAndTheWheelSetting)
{
    HKEY k = nullptr;
    EXPECT_NE(RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_NE(RegCreateKeyEx(HKEY_LOCAL_MACHINE, L"Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // Nothing in this test writes this key; the wheel setting must be there already, as a string
    // and not a number.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &k), ERROR_SUCCESS);
    CString lines;
    EXPECT_EQ(KvRegGetString(k, L"WheelScrollLines", lines), ERROR_SUCCESS);
    EXPECT_EQ(lines, CString(L"3"));
    RegCloseKey(k);
    // A number that was never handed out as a key must be refused, not followed as a pointer.
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
}

TEST(ProfileTest, ProfileNameSwitchWritesUnderTitleAndUser)
{
    CAppProfile profile(L"KorvaneG");
    profile.SetRegistryKey(L"Pavix");
    ASSERT_TRUE(profile.SetProfileName(L"KVDudeviZ"));
    EXPECT_TRUE(profile.WriteProfileInt(L"PARAMS", L"CREATE_TARGET", 2));
    // Later writes go to the new name's key, and the values under the first name must stay as they
    // were: 2 there, 4 here.
    ASSERT_TRUE(profile.SetProfileName(L"KVDudeviZ - taro"));
    EXPECT_TRUE(profile.WriteProfileString(L"PARAMS", L"NAME", L"\u65e5\u672c"));
    EXPECT_TRUE(profile.WriteProfileInt(L"PARAMS", L"CREATE_TARGET", 4));
    DWORD v = 0;
    EXPECT_TRUE(ReadDword(L"Software\\Pavix\\KVDudeviZ - taro\\PARAMS", L"CREATE_TARGET", v));
    EXPECT_EQ(v, 4u);
    EXPECT_TRUE(ReadDword(L"Software\\Pavix\\KVDudeviZ\\PARAMS", L"CREATE_TARGET", v));
    EXPECT_EQ(v, 2u);
    // Section and entry are found in spite of their lower case.
    EXPECT_EQ(profile.GetProfileString(L"params", L"name"), CString(L"\u65e5\u672c"));
    // A user name with a separator would make subkeys: refused.
    EXPECT_FALSE(profile.SetProfileName(L"KVDudeviZ - dom\\taro"));
    // The refused name must leave the previous one in force.
    EXPECT_EQ(profile.GetProfileName(), CString(L"KVDudeviZ - taro"));
    // Deleting an entry, then the whole section.
    EXPECT_TRUE(profile.WriteProfileString(L"PARAMS", L"NAME", nullptr));
    EXPECT_EQ(profile.GetProfileString(L"PARAMS", L"NAME", L"gone"), CString(L"gone"));
    EXPECT_TRUE(profile.WriteProfileString(L"PARAMS", nullptr, nullptr));
    EXPECT_EQ(profile.GetProfileInt(L"PARAMS", L"CREATE_TARGET", 7), 7u);
}

TEST(ProfileTest, WithoutRegistryKeyTheIniInTheWindowsFolderIsUsed)
{
    CAppProfile profile(L"KVPTR");
    // Without SetRegistryKey the profile name is a file name, the program's name with .INI added.
    EXPECT_EQ(profile.GetProfileName(), CString(L"KVPTR.INI"));
    EXPECT_EQ(profile.GetProfileInt(L"FrameLayout", L"Maximized", 0), 0u);
    EXPECT_TRUE(profile.WriteProfileInt(L"DEBUG", L"Level", -3));
    // The cast restores the sign, as the value is read back unsigned.
    EXPECT_EQ(static_cast<int>(profile.GetProfileInt(L"debug", L"level", 0)), -3);
    // Goes straight into std::string below, so the environment must define KORVANE_HOME before the
    // tests run.
    const char* home = std::getenv("KORVANE_HOME");
    EXPECT_TRUE(std::filesystem::exists(std::string(home) + "/windows/KVPTR.INI"));
}

TEST(ProfileTest, RecentFileListRoundTrip)
{
    CAppProfile profile(L"KorvaneG");
    profile.SetRegistryKey(L"Pavix");
    profile.SetProfileName(L"MruTest");
    profile.LoadStdProfileSettings(4);
    CRecentFileList* mru = profile.GetRecentFileList();
    ASSERT_NE(mru, nullptr);
    // The fourth path is the first in other case. It moves to the front with its new spelling,
    // giving A, c, b and an empty fourth place.
    for (const wchar_t* f : {L"C:\\a.ssw", L"C:\\b.ssw", L"C:\\c.ssw", L"c:\\A.SSW"})
        mru->Add(f);
    EXPECT_EQ((*mru)[0], CString(L"c:\\A.SSW"));
    EXPECT_EQ((*mru)[1], CString(L"C:\\c.ssw"));
    EXPECT_EQ((*mru)[3], CString(L""));
    profile.SaveStdProfileSettings();
    // A second profile object has to load the list from the store, as it shares no members with
    // the first.
    CAppProfile again(L"KorvaneG");
    again.SetRegistryKey(L"Pavix");
    again.SetProfileName(L"MruTest");
    again.LoadStdProfileSettings(4);
    EXPECT_EQ((*again.GetRecentFileList())[2], CString(L"C:\\b.ssw"));
    // Stored entries are numbered from 1, so File1 is element 0.
    EXPECT_EQ(again.GetProfileString(L"Recent File List", L"File1"), CString(L"c:\\A.SSW"));
}
