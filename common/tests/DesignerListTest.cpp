/*
 * Checks the list of designer names kept in the application profile and the copying of registry
 * trees. The name tests write a list directly into the profile, add a name through AddDesignerName
 * and read the result back with GetDesignerNames. The registry tests work on a small tree under
 * HKEY_CURRENT_USER, which the fixture builds before each test and deletes after it. Both parts
 * use stored state that outlasts a call, so each case first sets up its own start.
 */
#include "common/AppShell.h"
#include "common/DesignerList.h"
#include "common/SystemHelpers.h"

#include "platform/core/StringArray.h"
#include "platform/core/system/AppProfile.h"
#include "platform/core/system/Registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads through GetDesignerNames, so the cases check the list as callers get it, in its stored
// order.
std::vector<CString> Designers()
{
    CStringArray names;
    GetDesignerNames(names);
    std::vector<CString> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        out.push_back(names[i]);
    return out;
}

void SetDesigners(const std::vector<const wchar_t*>& names)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    // A null key deletes the whole section, so names from a longer list of the case before can't
    // remain.
    profile.WriteProfileString(L"DESIGNER", nullptr, nullptr);
    int n = 1;
    for (const wchar_t* name : names) {
        CString key;
        // The keys count from 1 without gaps: NAME_1, NAME_2 and so on, with the first name in
        // NAME_1.
        key.Format(L"NAME_%d", n++);
        profile.WriteProfileString(L"DESIGNER", key, name);
    }
}

TEST(DesignerList, TheNewNameGoesFirstAndEqualNamesGo)
{
    // Names are compared without regard to case, and the new spelling wins: adding sato to Tanaka,
    // Sato gives sato, Tanaka. An empty name changes nothing.
    const struct {
        std::vector<const wchar_t*> before;
        const wchar_t* added;
        std::vector<const wchar_t*> after;
    } cases[] = {
        {{L"Tanaka", L"Sato", L"Ito"}, L"Sato", {L"Sato", L"Tanaka", L"Ito"}},
        {{L"Tanaka"}, L"Sato", {L"Sato", L"Tanaka"}},
        {{L"Tanaka", L"Sato"}, L"sato", {L"sato", L"Tanaka"}},
        {{}, L"Ito", {L"Ito"}},
        {{L"Ito"}, L"", {L"Ito"}},
        // An old list holding the name twice leaves no stale name behind.
        {{L"Sato", L"Ito", L"SATO"}, L"sato", {L"sato", L"Ito"}},
    };
    for (const auto& c : cases) {
        SetDesigners(c.before);
        AddDesignerName(c.added);
        const std::vector<CString> got = Designers();
        ASSERT_EQ(got.size(), c.after.size()) << CStringA(c.added).GetString();
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_STREQ(got[i], c.after[i]);
        // When equal names fall out, the list gets shorter and its old last key must be emptied.
        // Sato, Ito, SATO plus sato leaves two names, so NAME_3 has to be gone.
        if (c.before.size() > c.after.size()) {
            CString key;
            key.Format(L"NAME_%d", static_cast<int>(c.after.size()) + 1);
            EXPECT_TRUE(KvAppShell().GetProfile().GetProfileString(L"DESIGNER", key, L"").IsEmpty());
        }
    }
}

class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key stays open in m_settings for the length of the test, because the tests copy from
        // this handle.
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, L"Software\\KvCopyTest\\Settings", &m_settings), ERROR_SUCCESS);
        // 4000 bytes with a changing pattern show whether a long value is copied whole and in
        // order.
        std::vector<BYTE> blob(4000);
        for (size_t i = 0; i < blob.size(); ++i)
            blob[i] = static_cast<BYTE>(i * 7);
        ASSERT_EQ(RegSetValueEx(m_settings, L"Blob", 0, REG_BINARY, blob.data(), 4000), ERROR_SUCCESS);
        KvRegSetDword(m_settings, L"Count", 42);
        HKEY sub = nullptr;
        RegCreateKey(m_settings, L"Setup", &sub);
        KvRegSetString(sub, L"Name", L"図面");
        RegCloseKey(sub);
        // This subkey's name is the beginning of Settings2, the target name in the first test, and
        // so must be passed over by that copy.
        RegCreateKey(m_settings, L"Settings", &sub);
        RegCloseKey(sub);
    }
    void TearDown() override
    {
        // The handle is closed before the tree that contains its key is deleted.
        RegCloseKey(m_settings);
        DeleteTree(HKEY_CURRENT_USER, L"Software\\KvCopyTest");
    }
    // Deletes the children first, because RegDeleteKey refuses a key that still has subkeys.
    static void DeleteTree(HKEY root, const wchar_t* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return;
        wchar_t name[262];
        // Index 0 is right each time: the child just named is deleted before the next call, and
        // the remaining ones move up.
        while (RegEnumKey(key, 0, name, 262) == ERROR_SUCCESS) {
            CString child;
            child.Format(L"%s\\%s", path, name);
            DeleteTree(root, child);
        }
        RegCloseKey(key);
        RegDeleteKey(root, path);
    }
    HKEY m_settings = nullptr;
};

TEST_F(RegistryFixture, ACopyIntoItselfPassesOverSubkeysThatBeginTheNewName)
{
    // The target becomes a subkey of its own source, so a copy that followed every subkey would go
    // on into its own result.
    ASSERT_EQ(CopyRegistryTree(m_settings, m_settings, L"Settings2"), ERROR_SUCCESS);
    HKEY copy = nullptr;
    ASSERT_EQ(RegOpenKeyEx(m_settings, L"Settings2", 0, KEY_READ, &copy), ERROR_SUCCESS);
    BYTE blob[4000];
    // On input bytes is the room in the buffer and on output the size of the value, so it must be
    // set before the call.
    DWORD bytes = sizeof(blob), type = 0;
    ASSERT_EQ(RegQueryValueEx(copy, L"Blob", nullptr, &type, blob, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, 4000u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    // The last byte is 3999 * 7 = 27993, cut to 8 bits: 89. It would be wrong if the copy stopped
    // early.
    EXPECT_EQ(blob[3999], static_cast<BYTE>(3999 * 7));
    DWORD count = 0;
    EXPECT_EQ(KvRegGetDword(copy, L"Count", count), ERROR_SUCCESS);
    EXPECT_EQ(count, 42u);
    HKEY sub = nullptr;
    EXPECT_EQ(RegOpenKeyEx(copy, L"Setup", 0, KEY_READ, &sub), ERROR_SUCCESS);
    CString name;
    KvRegGetString(sub, L"Name", name);
    EXPECT_EQ(name, CString(L"図面"));
    RegCloseKey(sub);
    // Neither the subkey whose name begins the target's name nor the target itself may appear in
    // the copy.
    EXPECT_NE(RegOpenKeyEx(copy, L"Settings", 0, KEY_READ, &sub), ERROR_SUCCESS);
    EXPECT_NE(RegOpenKeyEx(copy, L"Settings2", 0, KEY_READ, &sub), ERROR_SUCCESS);
    RegCloseKey(copy);
}

TEST_F(RegistryFixture, KeyCopiesByPathCreateTheTargetBesideTheSource)
{
    // The two calls name the source differently. The first takes the parent path and then both key
    // names; the second takes the full source path, the target's parent and the new name.
    ASSERT_EQ(CopyRegistrySubtree(HKEY_CURRENT_USER, L"Software\\KvCopyTest", L"Settings", L"Backup"), ERROR_SUCCESS);
    ASSERT_EQ(CopyRegistryKey(HKEY_CURRENT_USER, L"Software\\KvCopyTest\\Settings", L"Software\\KvCopyTest", L"Other"),
              ERROR_SUCCESS);
    // Setup lies one level below the copied key, so finding it shows that subkeys are copied too.
    for (const wchar_t* path : {L"Software\\KvCopyTest\\Backup\\Setup", L"Software\\KvCopyTest\\Other\\Setup"}) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS) << CStringA(path).GetString();
        RegCloseKey(key);
    }
    // A source that doesn't exist must be reported as an error rather than give an empty copy.
    EXPECT_NE(CopyRegistryKey(HKEY_CURRENT_USER, L"Software\\KvCopyTest\\Missing", L"Software\\KvCopyTest", L"X"),
              ERROR_SUCCESS);
}

}  // namespace
