// Registry records: version values, permission, key copies and the repair
// of the saved bar layout, on a registry file of the test's own.
#include "app/RegistryState.h"
#include "app/tests/AppTestSupport.h"
#include "platform/core/LastError.h"
#include "platform/core/system/Registry.h"

#include <cstdlib>

namespace {

// Runs the registry helpers against a registry file in a scratch folder, so the user's own records
// stay untouched. SetUp points KORVANE_REGISTRY at that file and reloads the registry, and
// TearDown restores the variable and reloads again. The tests lay down keys with the Put helpers,
// call the function under test, and read the result back through GetDword, Exists and MarkOf.
// Layout entries carry a marker text, so a test can tell which original entry ended up under which
// number after a repair.
class RegistryState : public ::testing::Test {
protected:
    KvScratchFolder dir;
    std::string saved;
    bool had = false;

    void SetUp() override
    {
        // The value is copied at once because the setenv below may invalidate the pointer. The
        // flag keeps a variable that was unset apart from one that was set but empty, so TearDown
        // can unset it again.
        if (const char* r = std::getenv("KORVANE_REGISTRY")) {
            had = true;
            saved = r;
        }
        setenv("KORVANE_REGISTRY", dir.Native("registry").c_str(), 1);
        KvRegistryReload();
    }
    void TearDown() override
    {
        if (had)
            setenv("KORVANE_REGISTRY", saved.c_str(), 1);
        else
            unsetenv("KORVANE_REGISTRY");
        // The reload has to follow the change of the variable; before it, the scratch file would
        // still be the one named.
        KvRegistryReload();
    }

    static void PutDword(const wchar_t* path, const wchar_t* name, DWORD value)
    {
        HKEY key = nullptr;
        // A failed ASSERT here returns from this helper only, and the calling test carries on.
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path, &key), ERROR_SUCCESS);
        KvRegSetDword(key, name, value);
        RegCloseKey(key);
    }
    static void PutString(const wchar_t* path, const wchar_t* name, const wchar_t* value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path, &key), ERROR_SUCCESS);
        KvRegSetString(key, name, value);
        RegCloseKey(key);
    }
    // Gives false both when the key cannot be opened and when the value cannot be read as a DWORD,
    // so a false result alone does not prove that the key is gone.
    static bool GetDword(const wchar_t* path, const wchar_t* name, DWORD& value)
    {
        HKEY key = nullptr;
        if (RegOpenKey(HKEY_CURRENT_USER, path, &key) != ERROR_SUCCESS)
            return false;
        const bool ok = KvRegGetDword(key, name, value) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok;
    }
    static bool Exists(const wchar_t* path)
    {
        HKEY key = nullptr;
        if (RegOpenKey(HKEY_CURRENT_USER, path, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    // Entry n of the saved layout: its BarID (or none with -1), and Bars
    // (or none with -1), plus a marker value to follow it.
    static void PutBar(int n, long barId, long bars)
    {
        CString path;
        path.Format(L"Software\\Pavix\\KVDudeviZ\\BarsLayout-Bar%d", n);
        CString mark;
        mark.Format(L"entry %d", n);
        // The marker is written in every case, so the key exists even when both numbers are -1.
        // PutBar(0, -1, -1) thus makes an entry that is present but broken, not a gap.
        PutString(path, L"Mark", mark);
        if (barId >= 0)
            PutDword(path, L"BarID", static_cast<DWORD>(barId));
        if (bars >= 0)
            PutDword(path, L"Bars", static_cast<DWORD>(bars));
    }
    static CString MarkOf(int n)
    {
        CString path;
        path.Format(L"Software\\Pavix\\KVDudeviZ\\BarsLayout-Bar%d", n);
        HKEY key = nullptr;
        if (RegOpenKey(HKEY_CURRENT_USER, path, &key) != ERROR_SUCCESS)
            return L"(none)";
        CString mark;
        KvRegGetString(key, L"Mark", mark);
        RegCloseKey(key);
        return mark;
    }
};

}  // namespace

TEST_F(RegistryState, VersionStringsHaveNoTerminatorAndPermitDefaultsToOne)
{
    ASSERT_TRUE(KvWriteVersionToRegistry(L"Software\\Pavix", L"KVV7", L"2.0", L"11", L"/opt/korvane"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, L"Software\\Pavix\\KVV7", &key), ERROR_SUCCESS);
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } values[] = {{L"Version", L"2.0"}, {L"Revision", L"11"}, {L"Location", L"/opt/korvane"}};
    for (const auto& v : values) {
        DWORD type = 0, bytes = 0;
        // With no data buffer the call reports only type and size. "2.0" must take 3 *
        // sizeof(wchar_t) bytes; a stored terminator would make it 4.
        ASSERT_EQ(RegQueryValueEx(key, v.name, nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(bytes, std::wcslen(v.value) * sizeof(wchar_t)) << v.name;
    }
    RegCloseKey(key);

    // Nothing has been written under AUTHORITY yet, so this is the default for a missing value.
    EXPECT_EQ(ReadLibraryEditPermission(), 1u);
    PutString(L"Software\\Pavix\\AUTHORITY\\Administrator", L"Permit", L"0");
    EXPECT_EQ(ReadLibraryEditPermission(), 1u);  // not a DWORD
    PutDword(L"Software\\Pavix\\AUTHORITY\\Administrator", L"Permit", 0);
    EXPECT_EQ(ReadLibraryEditPermission(), 0u);
}

TEST_F(RegistryState, CopyKeyKeepsNamesTypesAndDataAndReplacesTheTarget)
{
    PutDword(L"Software\\Pavix\\Src", L"Number", 42);
    PutString(L"Software\\Pavix\\Src", L"Text", L"hello");
    // The target already holds a value that the source lacks. It must be gone afterwards, which
    // tells replacing from merging.
    PutDword(L"Software\\Pavix\\Dst", L"Old", 1);
    ASSERT_TRUE(CopyRegistryKey(L"Software\\Pavix\\Src", L"Software\\Pavix\\Dst"));
    DWORD n = 0;
    EXPECT_TRUE(GetDword(L"Software\\Pavix\\Dst", L"Number", n));
    EXPECT_EQ(n, 42u);
    EXPECT_FALSE(GetDword(L"Software\\Pavix\\Dst", L"Old", n));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, L"Software\\Pavix\\Dst", &key), ERROR_SUCCESS);
    CString text;
    EXPECT_EQ(KvRegGetString(key, L"Text", text), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(text.GetString()), L"hello");
    RegCloseKey(key);
    // A missing source copies nothing and is no failure.
    EXPECT_TRUE(CopyRegistryKey(L"Software\\Pavix\\Nothing", L"Software\\Pavix\\Dst2"));
}

TEST_F(RegistryState, RepairDropsBrokenEntriesAndRenumbers)
{
    // The count matches the five entries 0 to 4 put down below. Entries 1 and 2 are dropped, so 0,
    // 3 and 4 move up to 0, 1 and 2 and the count becomes 3.
    PutDword(L"Software\\Pavix\\KVDudeviZ\\BarsLayout-Summary", L"Bars", 5);
    PutBar(0, 59392, -1);
    PutBar(1, -1, 3);      // no BarID
    PutBar(2, 59423, -1);  // floating dock bar without Bars
    // Same BarID as entry 2, but with Bars present, so this one is kept. Entries 0 and 4 show that
    // other BarIDs need no Bars value.
    PutBar(3, 59423, 2);
    PutBar(4, 100, -1);
    ASSERT_TRUE(RepairBarsLayout(L"Software\\Pavix", L"KVDudeviZ"));
    EXPECT_EQ(std::wstring(MarkOf(0).GetString()), L"entry 0");
    EXPECT_EQ(std::wstring(MarkOf(1).GetString()), L"entry 3");
    EXPECT_EQ(std::wstring(MarkOf(2).GetString()), L"entry 4");
    EXPECT_EQ(std::wstring(MarkOf(3).GetString()), L"(none)");
    // The old keys past the new end must be removed as well, or entry 4 would exist both here and
    // as number 2.
    EXPECT_FALSE(Exists(L"Software\\Pavix\\KVDudeviZ\\BarsLayout-Bar4"));
    DWORD bars = 0;
    ASSERT_TRUE(GetDword(L"Software\\Pavix\\KVDudeviZ\\BarsLayout-Summary", L"Bars", bars));
    EXPECT_EQ(bars, 3u);
    EXPECT_FALSE(Exists(L"Software\\Pavix\\Temp"));
}

namespace {
// Copying into the application's key fails from the second entry on.
BOOL KvCopyFailingBack(const CString& source, const CString& target)
{
    // Only the target is looked at, so Bar1 as a source does not trigger the failure. Writing Bar0
    // still succeeds, which leaves the layout half rewritten when the next copy fails.
    if (target.Find(L"KVDudeviZ\\BarsLayout-Bar1") >= 0)
        return FALSE;
    return CopyRegistryKey(source, target);
}
}  // namespace

TEST_F(RegistryState, FailedCopyBackPutsTheSavedEntriesBack)
{
    PutDword(L"Software\\Pavix\\KVDudeviZ\\BarsLayout-Summary", L"Bars", 3);
    // Entry 0 is broken, so the repair has to move 1 to 0 and 2 to 1. The second of these writes
    // hits the failing copy.
    PutBar(0, -1, -1);
    PutBar(1, 5, -1);
    PutBar(2, 6, -1);
    EXPECT_FALSE(RepairBarsLayout(L"Software\\Pavix", L"KVDudeviZ", KvCopyFailingBack));
    // Every marker must be back under its own number, the broken entry 0 included: a failed repair
    // leaves the layout as it was, not partly repaired.
    for (int n = 0; n < 3; ++n) {
        CString mark;
        mark.Format(L"entry %d", n);
        EXPECT_EQ(std::wstring(MarkOf(n).GetString()), mark.GetString()) << n;
    }
    DWORD bars = 0;
    ASSERT_TRUE(GetDword(L"Software\\Pavix\\KVDudeviZ\\BarsLayout-Summary", L"Bars", bars));
    EXPECT_EQ(bars, 3u);
    EXPECT_FALSE(Exists(L"Software\\Pavix\\Temp"));
    EXPECT_FALSE(Exists(L"Software\\Pavix\\TempKeep"));
}

TEST_F(RegistryState, RepairWithoutSummaryScansToTheFirstGapAndWritesNoCount)
{
    PutBar(0, -1, -1);
    PutBar(1, 7, -1);
    // The scan ends at the missing number 2. This entry keeps its number although its BarID is
    // valid, and entry 1 moves to 0.
    PutBar(3, 8, -1);  // behind a gap: not reached
    ASSERT_TRUE(RepairBarsLayout(L"Software\\Pavix", L"KVDudeviZ"));
    EXPECT_EQ(std::wstring(MarkOf(0).GetString()), L"entry 1");
    EXPECT_EQ(std::wstring(MarkOf(1).GetString()), L"(none)");
    EXPECT_EQ(std::wstring(MarkOf(3).GetString()), L"entry 3");
    EXPECT_FALSE(Exists(L"Software\\Pavix\\KVDudeviZ\\BarsLayout-Summary"));
}

TEST_F(RegistryState, ProfileKeyAndValueDeletion)
{
    PutDword(L"Software\\Pavix\\KVDudeviZ\\Dialogs", L"Pos", 5);
    PutDword(L"Software\\Pavix\\KVDudeviZ\\Dialogs", L"Size", 6);
    EXPECT_TRUE(KvDeleteProfileValue(L"Pavix", L"KVDudeviZ", L"Dialogs", L"Pos"));
    // Deleting a value that is already gone reports FALSE, and the neighbouring value Size must
    // survive both calls.
    EXPECT_FALSE(KvDeleteProfileValue(L"Pavix", L"KVDudeviZ", L"Dialogs", L"Pos"));
    DWORD v = 0;
    EXPECT_TRUE(GetDword(L"Software\\Pavix\\KVDudeviZ\\Dialogs", L"Size", v));
    EXPECT_TRUE(KvDeleteProfileKey(L"Pavix", L"KVDudeviZ", L"Dialogs"));
    EXPECT_FALSE(Exists(L"Software\\Pavix\\KVDudeviZ\\Dialogs"));
    EXPECT_FALSE(KvDeleteProfileKey(L"Pavix", L"KVDudeviZ", L"Dialogs"));
}
