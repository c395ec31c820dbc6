// Named setting sets: listing, loading, saving and deleting the four set files.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/NamedSetFileRewrite.h"
#include "settings/NamedSettingSets.h"
#include "settings/NumberingSet.h"
#include "settings/WireNoSet.h"

namespace {

// Saves, lists and loads named sets, and reads or plants raw keys in the ini file behind each kind
// to check both sides. A set's name stands in the NAME_LIST section as NAME_1, NAME_2 and so on,
// while its values sit in a section of their own, such as WIRENOSET_A. The files outlive a test,
// so the fixture deletes those of the four kinds before each one.
class NamedSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        // 1033 is US English. The tests compare whole question texts, so the language has to be
        // fixed.
        KvSetResourceLanguage(1033);
        for (NamedSetKind k : {NamedSetKind::WireNumber, NamedSetKind::Numbering, NamedSetKind::Address,
                               NamedSetKind::Unit})
            DeleteFile(GetNamedSetFilePath(k));
    }
    void TearDown() override { KvSetResourceLanguage(0); }

    // The default text "<missing>" tells an absent key from one stored with an empty value.
    static CString Read(NamedSetKind kind, const wchar_t* section, const wchar_t* key)
    {
        return KvGetPrivateProfileString(section, key, L"<missing>", GetNamedSetFilePath(kind));
    }
    // A wire-number set told apart by its first head text.
    const CWireNoSet& Wire(const wchar_t* head)
    {
        m_wire.m_strHead1 = head;
        m_wire.m_nTurn = 4;
        m_wire.m_nIS = 0;
        return m_wire;
    }
    CWireNoSet m_wire;
};

TEST_F(NamedSets, SavingNewAndExistingNamesAsksAndKeepsTheList)
{
    CScriptedUser user;
    const NamedSetKind W = NamedSetKind::WireNumber;

    ASSERT_TRUE(SaveWireNumberSet(L"A", Wire(L"first"), TRUE));
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(Read(W, L"NAME_LIST", L"NAME_1"), L"A");
    EXPECT_EQ(Read(W, L"WIRENOSET_A", L"HEAD_STR_1"), L"first");
    EXPECT_EQ(Read(W, L"WIRENOSET_A", L"TURN"), L"4");

    struct Case {
        const wchar_t* name;
        int answer;  // 0: not asked
        BOOL ask;
        BOOL result;
        const wchar_t* head;  // HEAD_STR_1 of the one section afterwards
    } cases[] = {
        {L"A", IDNO, TRUE, FALSE, L"first"},
        // Sections ignore case, so "a" is the same set as "A" and asks too.
        {L"a", IDNO, TRUE, FALSE, L"first"},
        {L"a", IDYES, TRUE, TRUE, L"second"},
        {L"A", 0, FALSE, TRUE, L"third"},
    };
    // The cases build on each other in one file: a No leaves "first", the Yes writes "second", and
    // the save that does not ask writes "third".
    for (const Case& c : cases) {
        user.ClearMessageBoxes();
        // An answer is queued only when a question is due, since an unused one would be left over
        // for a later case.
        if (c.answer != 0)
            user.QueueMessageBoxAnswer(c.answer);
        EXPECT_EQ(SaveWireNumberSet(c.name, Wire(c.head), c.ask), c.result);
        if (c.answer != 0) {
            ASSERT_EQ(user.MessageBoxes().size(), 1u);
            EXPECT_EQ(user.LastMessageBoxText(),
                      CString(L"[") + c.name + L"]\nThis name is already registered. Does it overwrite?");
        } else {
            EXPECT_TRUE(user.MessageBoxes().empty());
        }
        EXPECT_EQ(Read(W, L"WIRENOSET_A", L"HEAD_STR_1"), c.head);
        // Overwriting, even under the other letter case, must not add a second entry to the list.
        EXPECT_EQ(Read(W, L"NAME_LIST", L"NAME_2"), L"<missing>");
    }

    ASSERT_TRUE(SaveWireNumberSet(L"B", Wire(L"b"), TRUE));
    CStringArray names;
    names.Add(L"x");
    names.Add(L"y");
    // The call appends to the array and returns only the number it added: two entries were there,
    // two came, four in all.
    EXPECT_EQ(GetWireNumberSetNames(names), 2);
    ASSERT_EQ(names.GetSize(), 4);
    EXPECT_EQ(names[2], L"A");
    EXPECT_EQ(names[3], L"B");

    // The unit file asks its own question.
    CStringArray templates;
    ASSERT_TRUE(SaveUnitSet(L"U1", 1, L"maker", 16, templates, TRUE));
    user.QueueMessageBoxAnswer(IDNO);
    // Answering No makes the save return FALSE, the same result as a failed save.
    EXPECT_FALSE(SaveUnitSet(L"U1", 2, L"maker", 16, templates, TRUE));
    EXPECT_EQ(user.LastMessageBoxText(), L"Unit Name : U1\nThis name is already registered. Does it overwrite it?");
}

TEST_F(NamedSets, ANameThatWouldBreakTheFileIsRefused)
{
    CScriptedUser user;
    ASSERT_TRUE(SaveNumberingSet(L"good", CNumberingSet(), FALSE));
    // Among these are characters with a meaning in an ini file, control characters, outer spaces,
    // a trailing dot and characters Windows forbids in file names.
    for (const wchar_t* bad : {L"", L"x]y", L"[x", L"k=v", L"two\nlines", L"tab\there", L" lead", L"trail ", L"a/b", L"a\\b",
                            L"up..", L"q?", L"\"x\""}) {
        user.ClearMessageBoxes();
        EXPECT_FALSE(SaveNumberingSet(bad, CNumberingSet(), FALSE)) << bad;
        // The refusal is reported even though the last argument turns the overwrite question off.
        EXPECT_EQ(user.MessageBoxes().size(), 1u) << bad;
    }
    CStringArray names;
    EXPECT_EQ(GetNumberingSetNames(names), 1);
    // The two sections are the name list and the one for "good", so no refused name left a section
    // behind.
    EXPECT_EQ(KvGetPrivateProfileSections(GetNamedSetFilePath(NamedSetKind::Numbering)).size(), 2u);
    EXPECT_TRUE(IsValidSetName(L"盤A-1 (new)"));
}

TEST_F(NamedSets, LoadsFillTheDefaultsOfEachKind)
{
    const CString wire = GetNamedSetFilePath(NamedSetKind::WireNumber);
    // Only this key is written, so every other field of the loaded set must come from its default.
    WritePrivateProfileString(L"WIRENOSET_S", L"HEAD_STR_1", L"R", wire);
    CWireNoSet w;
    // 7 is neither the default nor stored, so it would show up if the load left the field alone.
    w.m_nKetaAwase = 7;
    w.m_nES = 7;
    EXPECT_TRUE(LoadWireNumberSet(L"S", w));
    EXPECT_EQ(w.m_strHead1, L"R");
    EXPECT_EQ(w.m_nKetaAwase, 1);
    EXPECT_EQ(w.m_nES, 1);
    EXPECT_EQ(w.m_nID, 1);
    EXPECT_EQ(w.m_nTurn, 0);

    CNumberingSet n;
    n.m_nKetaAwase = 7;
    // A set that does not exist still loads with TRUE and gives the defaults. The default of this
    // field is 0 here but 1 for wire numbers and addresses.
    EXPECT_TRUE(LoadNumberingSet(L"missing", n));
    EXPECT_EQ(n.m_nKetaAwase, 0);

    wchar_t head[256], mid[256], tail[256], s1[256], s2[256];
    int hm = 9, mm = 9, tm = 9, turn = 9, keta = 9;
    EXPECT_TRUE(LoadAddressSet(L"none", head, hm, mid, mm, tail, tm, s1, s2, turn, keta));
    EXPECT_EQ(keta, 1);
    EXPECT_EQ(hm, 0);
    EXPECT_STREQ(head, L"");

    // Round trip through the save of each kind.
    CNumberingSet saved;
    saved.m_strHead = L"Q";
    saved.m_nCountDown = 1;
    saved.m_strPreview = L"Q001";
    ASSERT_TRUE(SaveNumberingSet(L"N", saved, FALSE));
    CNumberingSet back;
    // Saved as "N" and loaded as "n": a load ignores case just as a save does.
    LoadNumberingSet(L"n", back);
    EXPECT_EQ(back.m_strHead, L"Q");
    EXPECT_EQ(back.m_nCountDown, 1);
    EXPECT_EQ(back.m_strPreview, L"Q001");

    // The last number, 0, differs from the default of 1, so the check on keta proves that a stored
    // zero is not taken for a missing key.
    ASSERT_TRUE(SaveAddressSet(L"X", L"X", 1, L"000", 3, L"", 0, L"-", L"", 8, 0, FALSE));
    LoadAddressSet(L"X", head, hm, mid, mm, tail, tm, s1, s2, turn, keta);
    EXPECT_STREQ(mid, L"000");
    EXPECT_STREQ(s1, L"-");
    EXPECT_EQ(mm, 3);
    EXPECT_EQ(turn, 8);
    EXPECT_EQ(keta, 0);
}

TEST_F(NamedSets, UnitLoadNeedsTemplatesAndStopsAtTheFirstEmptyOne)
{
    const CString path = GetNamedSetFilePath(NamedSetKind::Unit);
    WritePrivateProfileString(L"UNIT_U", L"TYPE", L"2", path);
    WritePrivateProfileString(L"UNIT_U", L"MAKER", L"ACME", path);
    int type = 0, points = 0;
    wchar_t maker[1024];
    CStringArray templates;
    // Without TEMPLATE_NUM the load returns FALSE, but type and maker have been filled in by then.
    EXPECT_FALSE(LoadUnitSet(L"U", type, maker, points, templates));
    EXPECT_EQ(type, 2);
    EXPECT_STREQ(maker, L"ACME");

    // The number promises three templates and only two exist. Loading stops at the empty third,
    // and the two found are appended after "kept", which makes three entries.
    WritePrivateProfileString(L"UNIT_U", L"TEMPLATE_NUM", L"3", path);
    WritePrivateProfileString(L"UNIT_U", L"TEMPLATE_1", L"t1", path);
    WritePrivateProfileString(L"UNIT_U", L"TEMPLATE_2", L"t2", path);
    templates.Add(L"kept");
    EXPECT_TRUE(LoadUnitSet(L"U", type, maker, points, templates));
    ASSERT_EQ(templates.GetSize(), 3);
    EXPECT_EQ(templates[1], L"t1");
    EXPECT_EQ(templates[2], L"t2");

    // A save drops keys the set no longer has.
    CStringArray one;
    one.Add(L"only");
    ASSERT_TRUE(SaveUnitSet(L"U", 1, L"", 8, one, FALSE));
    // One template replaces two, so TEMPLATE_2 must go; left in place it would be a stale key in
    // the section.
    EXPECT_EQ(KvGetPrivateProfileString(L"UNIT_U", L"TEMPLATE_2", L"<missing>", path), L"<missing>");
    EXPECT_EQ(KvGetPrivateProfileString(L"UNIT_U", L"TEMPLATE_NUM", L"", path), L"1");
}

TEST_F(NamedSets, ANameListEndsAtItsFirstGap)
{
    const CString path = GetNamedSetFilePath(NamedSetKind::Address);
    WritePrivateProfileString(L"NAME_LIST", L"NAME_1", L"P", path);
    WritePrivateProfileString(L"NAME_LIST", L"NAME_3", L"R", path);
    CStringArray names;
    // NAME_2 is absent, so counting stops after P and NAME_3 is not reached.
    EXPECT_EQ(GetAddressSetNames(names), 1);
    // R lies past the gap: not matched, and the save fills the gap.
    CScriptedUser user;
    // Asking is turned on, yet no question may come, because R is not among the names the list
    // yields.
    ASSERT_TRUE(SaveAddressSet(L"R", L"", 0, L"", 0, L"", 0, L"", L"", 0, 1, TRUE));
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(KvGetPrivateProfileString(L"NAME_LIST", L"NAME_2", L"", path), L"R");
}

TEST_F(NamedSets, GetIniStringTakesTheDefaultOnlyForAMissingKey)
{
    const CString path = GetNamedSetFilePath(NamedSetKind::Numbering);
    WritePrivateProfileString(L"S", L"EMPTY", L"", path);
    WritePrivateProfileString(L"S", L"LONG", CString(L'x', 600), path);
    EXPECT_EQ(GetIniString(L"S", L"MISSING", L"X", path), L"X");
    EXPECT_EQ(GetIniString(L"S", L"EMPTY", L"X", path), L"");
    // A value of 600 characters comes back cut to its first 511.
    EXPECT_EQ(GetIniString(L"S", L"LONG", L"", path).GetLength(), 511);
}

TEST_F(NamedSets, ARewriteReplacesTheFileOnlyWhenCommitted)
{
    ASSERT_TRUE(SaveWireNumberSet(L"Old", Wire(L"o"), FALSE));
    const CString path = GetNamedSetFilePath(NamedSetKind::WireNumber);
    {
        // While this object lives, saves of its kind go to a file beside the real one. Leaving the
        // block without Commit drops them.
        CNamedSetFileRewrite rewrite(NamedSetKind::WireNumber);
        ASSERT_TRUE(SaveWireNumberSet(L"New", Wire(L"n"), FALSE));
        // Until the commit the old file stays as it was.
        CStringArray names;
        GetWireNumberSetNames(names);
        ASSERT_EQ(names.GetSize(), 1);
        EXPECT_EQ(names[0], L"Old");
    }
    CStringArray names;
    GetWireNumberSetNames(names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], L"Old");
    // The abandoned rewrite must also remove its own ".new" file.
    EXPECT_EQ(GetFileAttributes(path + L".new"), INVALID_FILE_ATTRIBUTES);

    {
        CNamedSetFileRewrite rewrite(NamedSetKind::WireNumber);
        ASSERT_TRUE(SaveWireNumberSet(L"New", Wire(L"n"), FALSE));
        ASSERT_TRUE(rewrite.Commit());
    }
    // Listing appends, so the names from the previous check have to go first.
    names.RemoveAll();
    GetWireNumberSetNames(names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], L"New");
    // The commit replaces the whole file instead of merging: the section of the old set is gone as
    // well as its list entry.
    EXPECT_EQ(KvGetPrivateProfileString(L"WIRENOSET_OLD", L"HEAD_STR_1", L"<gone>", path), L"<gone>");

    // An empty list leaves no file.
    {
        CNamedSetFileRewrite rewrite(NamedSetKind::WireNumber);
        // Nothing was saved during this rewrite, so the commit removes the existing file.
        ASSERT_TRUE(rewrite.Commit());
    }
    EXPECT_EQ(GetFileAttributes(path), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
