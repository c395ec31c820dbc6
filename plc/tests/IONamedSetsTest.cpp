// The named address settings and I/O units: the list dialogs write their
// file back as the list stands (the unit list only after a change), the
// name checks, and damaged files refused untouched.
#include "plc/IONamedSets.h"

#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The names come back in the order the program's own reader gives them, so a comparison with this
// vector checks the order of the list as well as its content.
std::vector<CString> StoredSetNames(NamedSetKind kind)
{
    CStringArray names;
    if (kind == NamedSetKind::Unit)
        GetUnitSetNames(names);
    else
        GetAddressSetNames(names);
    return std::vector<CString>(names.GetData(), names.GetData() + names.GetSize());
}

// The raw bytes, not the parsed names, let a test notice a rewrite that keeps every setting but
// loses a comment line.
std::string StoredBytes(NamedSetKind kind)
{
    std::string bytes;
    KvReadWholeFile(KvNativePath(GetNamedSetFilePath(kind)), bytes);
    return bytes;
}

void WriteSetFile(NamedSetKind kind, const std::string& bytes)
{
    // Binary mode keeps the \r\n pairs and a zero byte as given. The stream is a temporary, so the
    // file is closed at the end of the statement, before the code under test opens it.
    std::ofstream(KvNativePath(GetNamedSetFilePath(kind)), std::ios::binary) << bytes;
}

// A click on a row of the unit list.
void ClickUnit(CCreateIOLoadUnit& dialog, int row)
{
    // Selecting the row alone sends no click, so the notification follows by hand. The row is
    // selected first, so that the click handler finds it chosen. SendMessage returns after the
    // handling, so nm may live on the stack.
    dialog.m_units.SelectItem(row);
    NMHDR nm{dialog.m_units.m_hWnd, static_cast<UINT_PTR>(CCreateIOLoadUnit::IDC_UNITS), NM_CLICK};
    dialog.SendMessage(WM_NOTIFY, CCreateIOLoadUnit::IDC_UNITS, reinterpret_cast<LPARAM>(&nm));
}

// Each test begins and ends without either set file, so no test sees the sets of another. The
// scripts given to user must be in place before DoModal, which returns once the dialog has closed.
class IONamedSets : public ::testing::Test {
protected:
    CScriptedUser user;
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        // 1033 is US English. The tests compare list texts such as Input and Output, which would
        // differ in another language.
        KvSetResourceLanguage(1033);
        Clear();
    }
    void TearDown() override
    {
        Clear();
        KvSetResourceLanguage(0);
    }
    static void Clear()
    {
        // Deleting a file that does not exist just fails, and the result is ignored, so this
        // serves before the first save too.
        DeleteFile(GetNamedSetFilePath(NamedSetKind::Address));
        DeleteFile(GetNamedSetFilePath(NamedSetKind::Unit));
    }
    // Sets saved here differ in name and head alone, so the head tells which set a name leads to.
    // ASSERT_TRUE leaves this helper and not the calling test, which goes on with the failure
    // recorded.
    static void SaveAddress(const wchar_t* name, const wchar_t* head)
    {
        CAddressSet set;
        set.m_strHead = head;
        set.m_nMidMethod = 2;
        set.m_nTailMethod = 1;
        set.m_nTurn = 1;
        set.m_nKetaAwase = 0;
        set.m_strSep1 = L"-";
        ASSERT_TRUE(KvSaveAddressSet(name, set, FALSE));
    }
    // Type 0 is listed as Input and 1 as Output. Maker and the quantity 16 are the same for each
    // unit, and an empty template list is allowed.
    static void SaveUnit(const wchar_t* name, std::vector<const wchar_t*> templates, int type = 0)
    {
        CStringArray paths;
        for (const wchar_t* t : templates)
            paths.Add(t);
        ASSERT_TRUE(SaveUnitSet(name, type, L"Maker", 16, paths, FALSE));
    }
};

TEST_F(IONamedSets, RenamingChecksTheOtherNamesWithoutRegardToCase)
{
    // Each case starts from Main and Spare with Main being renamed; names is what the array must
    // hold afterwards.
    struct Case {
        const wchar_t* typed;
        int result;
        bool refused;
        std::vector<CString> names;
    } cases[] = {
        {L"MAIN", IDOK, false, {L"Main", L"Spare"}},       // only the case: closes, array as it was
        {L"spare", IDCANCEL, true, {L"Main", L"Spare"}},   // another set's name
        {L"Second", IDOK, false, {L"Second", L"Spare"}},
        {L"a]b", IDCANCEL, true, {L"Main", L"Spare"}},     // could not be stored again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.typed).GetString());
        user.ClearMessageBoxes();
        CStringArray names;
        names.Add(L"Main");
        names.Add(L"Spare");
        user.OnDialog(CCreateIOEditAddress::IDD, [&](CDialogDriver& d) {
            EXPECT_EQ(d.Text(CCreateIOEditAddress::IDC_NAME), CString(L"Main"));
            // An empty name disables OK at once, so it needs no message box; the typed name then
            // goes through the check made on OK.
            d.SetText(CCreateIOEditAddress::IDC_NAME, L"");
            EXPECT_FALSE(d.IsEnabled(IDOK));
            d.SetText(CCreateIOEditAddress::IDC_NAME, c.typed);
            d.Click(IDOK);
            // A refused name leaves the dialog open, and Cancel has to close it, which is why
            // those cases expect IDCANCEL. An accepted name has already closed it at OK.
            if (d.Dialog()->ContinueModal())
                d.Click(IDCANCEL);
        });
        CCreateIOEditAddress edit(L"Main", names, nullptr);
        EXPECT_EQ(edit.DoModal(), c.result);
        EXPECT_EQ(user.MessageBoxes().size(), c.refused ? 1u : 0u);
        // The dialog changes the caller's array in place. Typing Second replaces Main in its own
        // position, and a refusal leaves both entries alone.
        EXPECT_EQ(std::vector<CString>(names.GetData(), names.GetData() + names.GetSize()), c.names);
    }
}

// The first run reorders, renames and deletes, then cancels; the second run loads from the file
// the first one left.
TEST_F(IONamedSets, TheAddressListIsWrittenBackAlsoOnCancelAndOkGivesTheSetting)
{
    SaveAddress(L"One", L"X");
    SaveAddress(L"Two", L"Y");
    SaveAddress(L"Three", L"Z");
    user.OnDialog(CCreateIOLoadAddress::IDD, [&](CDialogDriver& d) {
        // No row is selected when the list opens, and OK and Rename both need one.
        EXPECT_FALSE(d.IsEnabled(IDOK));
        EXPECT_FALSE(d.IsEnabled(CCreateIOLoadAddress::IDC_RENAME));
        // Row 1 of One, Two, Three is Two. Moving it up takes the selection along to row 0, so the
        // rename that follows applies to Two.
        d.Select(CCreateIOLoadAddress::IDC_LIST, 1);
        d.Click(CCreateIOLoadAddress::IDC_UP);  // Two, One, Three
        // The script for the name dialog is registered before the click on Rename, because that
        // click does not return until the inner dialog is closed.
        user.OnDialog(CCreateIOEditAddress::IDD, [](CDialogDriver& e) {
            e.SetText(CCreateIOEditAddress::IDC_NAME, L"Zwei");
            e.Click(IDOK);
        });
        d.Click(CCreateIOLoadAddress::IDC_RENAME);
        EXPECT_EQ(d.Selection(CCreateIOLoadAddress::IDC_LIST), 0);
        // Row 2 is still Three, since moving and renaming touched rows 0 and 1 alone. Deleting it
        // leaves Zwei and One.
        d.Select(CCreateIOLoadAddress::IDC_LIST, 2);
        d.Click(CCreateIOLoadAddress::IDC_DELETE);
        d.Click(IDCANCEL);
    });
    CCreateIOLoadAddress cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Cancel gives the caller no setting, yet the new order, the new name and the deletion are all
    // in the file.
    EXPECT_EQ(StoredSetNames(NamedSetKind::Address), (std::vector<CString>{L"Zwei", L"One"}));

    user.OnDialog(CCreateIOLoadAddress::IDD, [&](CDialogDriver& d) {
        d.Select(CCreateIOLoadAddress::IDC_LIST, 0);
        d.Click(IDOK);
    });
    CCreateIOLoadAddress load;
    ASSERT_EQ(load.DoModal(), IDOK);
    // The renamed entry kept its own setting.
    EXPECT_EQ(load.m_result.m_strHead, CString(L"Y"));
    EXPECT_EQ(load.m_result.m_strSep1, CString(L"-"));
    EXPECT_EQ(load.m_result.m_nMidMethod, 2);
    EXPECT_EQ(load.m_result.m_nTailMethod, 1);
    EXPECT_EQ(load.m_result.m_nTurn, 1);
    EXPECT_EQ(load.m_result.m_nKetaAwase, 0);
}

// The first run chooses a unit and must leave the file byte for byte; the second edits and
// deletes, and must rewrite it.
TEST_F(IONamedSets, UnitsRepeatTheirTemplatesAndTheFileIsRewrittenOnlyAfterAChange)
{
    SaveUnit(L"Card A", {L"C:\\t\\A.TLW", L"C:\\t\\B.TLW"});
    // A unit without templates is stored but not listed: the rows gathered below are those of Card
    // A and Card B, four columns each.
    SaveUnit(L"Empty", {});
    SaveUnit(L"Card B", {L"C:\\t\\C.TLW"}, 1);
    // Written by hand, with a comment the program would not write.
    const std::string stored = "; kept\r\n" + StoredBytes(NamedSetKind::Unit);
    WriteSetFile(NamedSetKind::Unit, stored);

    CStringArray paths;
    std::vector<CString> rows;
    user.OnDialog(CCreateIOLoadUnit::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCreateIOLoadUnit*>(d.Dialog());
        for (int r = 0; r < dialog->m_units.GetItemCount(); ++r)
            for (int c = 0; c < 4; ++c)
                rows.push_back(dialog->m_units.GetItemText(r, c));
        EXPECT_FALSE(d.IsEnabled(CCreateIOLoadUnit::IDC_EDIT));
        d.Click(IDOK);  // nothing chosen
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        // A click fills the template list and enables Edit. The templates are numbered from 1, so
        // row 1 shows 2.
        ClickUnit(*dialog, 0);
        EXPECT_EQ(dialog->m_templates.GetItemCount(), 2);
        EXPECT_EQ(dialog->m_templates.GetItemText(1, 0), CString(L"2"));
        EXPECT_TRUE(d.IsEnabled(CCreateIOLoadUnit::IDC_EDIT));
        // The count repeats the whole template list, not each template: A, B with 3 gives A, B, A,
        // B, A, B.
        d.SetText(CCreateIOLoadUnit::IDC_COUNT, L"3");
        d.Click(IDOK);
    });
    CCreateIOLoadUnit load(paths);
    ASSERT_EQ(load.DoModal(), IDOK);
    EXPECT_EQ(rows, (std::vector<CString>{L"Card A", L"Input", L"16", L"Maker", L"Card B", L"Output", L"16", L"Maker"}));
    std::vector<CString> got(paths.GetData(), paths.GetData() + paths.GetSize());
    const CString a = L"C:\\t\\A.TLW", b = L"C:\\t\\B.TLW";
    EXPECT_EQ(got, (std::vector<CString>{a, b, a, b, a, b}));
    // The hand-written comment is the witness. Choosing a unit is no change to the list, so the
    // line must still be there.
    EXPECT_EQ(StoredBytes(NamedSetKind::Unit), stored);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);  // "Select a unit!"

    // An edit to another unit's name is refused, its own name passes; a
    // deletion; then Cancel writes the list as it stands.
    user.ClearMessageBoxes();
    user.OnDialog(CCreateIOLoadUnit::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCreateIOLoadUnit*>(d.Dialog());
        // Row 1 is Card B, because the unit without templates takes no row.
        ClickUnit(*dialog, 1);
        user.OnDialog(CCreateIOEditUnit::IDD, [&](CDialogDriver& e) {
            EXPECT_EQ(e.Selection(CCreateIOEditUnit::IDC_TYPE), 1);
            // Card A is the name of row 0, so OK is refused with a message and the dialog stays
            // open. Card B is the edited unit's own name and does not count as a duplicate.
            e.SetText(CCreateIOEditUnit::IDC_NAME, L"Card A");
            e.Click(IDOK);
            EXPECT_TRUE(e.Dialog()->ContinueModal());
            e.SetText(CCreateIOEditUnit::IDC_NAME, L"Card B");
            e.SetText(CCreateIOEditUnit::IDC_QUANTITY, L"32");
            e.Select(CCreateIOEditUnit::IDC_TYPE, 0);
            e.Click(IDOK);
        });
        d.Click(CCreateIOLoadUnit::IDC_EDIT);
        EXPECT_EQ(dialog->m_units.GetItemText(1, 1), CString(L"Input"));
        // Deleting works on the selected row, so no click is sent here. Card B then moves up to
        // row 0 and becomes the selected unit.
        dialog->m_units.SelectItem(0);
        d.Click(CCreateIOLoadUnit::IDC_DELETE);
        EXPECT_EQ(dialog->m_units.GetSelectedItem(), 0);
        EXPECT_EQ(dialog->m_templates.GetItemCount(), 1);  // Card B's, shown
        d.Click(IDCANCEL);
    });
    CStringArray none;
    CCreateIOLoadUnit edit(none);
    EXPECT_EQ(edit.DoModal(), IDCANCEL);
    EXPECT_EQ(none.GetSize(), 0);
    // The one message is the refusal of the name Card A; the deletion asked nothing.
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    // Card A was deleted, and the unit without templates is not among the stored names either once
    // the list has been rewritten.
    EXPECT_EQ(StoredSetNames(NamedSetKind::Unit), std::vector<CString>{L"Card B"});
    // The starting values differ from the expected 0 and 32, so a value that the load leaves unset
    // cannot pass.
    int type = -1, quantity = 0;
    wchar_t maker[1024] = {};
    CStringArray templates;
    ASSERT_TRUE(LoadUnitSet(L"Card B", type, maker, quantity, templates));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(quantity, 32);
    ASSERT_EQ(templates.GetSize(), 1);
    EXPECT_EQ(templates[0], CString(L"C:\\t\\C.TLW"));
}

TEST_F(IONamedSets, RegisteringAUnitAsksBeforeOverwritingOneOfTheSameName)
{
    SaveUnit(L"Card A", {L"old.TLW"});
    CStringArray templates;
    templates.Add(L"new1.TLW");
    templates.Add(L"new2.TLW");
    // The answers are used in the order the boxes appear: the missing name, then the overwrite
    // question twice, first No and then Yes.
    user.QueueMessageBoxAnswer(IDOK);
    user.QueueMessageBoxAnswer(IDNO);
    user.QueueMessageBoxAnswer(IDYES);
    user.OnDialog(CCreateIOSaveUnit::IDD, [&](CDialogDriver& d) {
        d.Click(IDOK);  // no name
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        d.SetText(CCreateIOSaveUnit::IDC_NAME, L"Card A");
        d.Select(CCreateIOSaveUnit::IDC_TYPE, 1);
        d.SetText(CCreateIOSaveUnit::IDC_QUANTITY, L"8");
        // No returns to the dialog with the entries kept, so the next click on OK asks the same
        // question again and Yes saves.
        d.Click(IDOK);  // No at the question
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        d.Click(IDOK);
    });
    CCreateIOSaveUnit save(templates);
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(user.MessageBoxes().size(), 3u);
    int type = 0, quantity = 0;
    wchar_t maker[1024] = {};
    CStringArray stored;
    ASSERT_TRUE(LoadUnitSet(L"Card A", type, maker, quantity, stored));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(quantity, 8);
    // The new templates replace the old list. Had they been added to old.TLW, there would be
    // three.
    EXPECT_EQ(stored.GetSize(), 2);
}

TEST_F(IONamedSets, DamagedFilesAreRefusedAndLeftAsTheyAre)
{
    // Among the faults are a name without its section, a method of 7, two names differing in case
    // alone, a count of -1, a word in place of a number and a slash in a name. The first case
    // gives its length, 49 bytes, because a plain literal would end at the zero byte inside it.
    struct Case {
        NamedSetKind kind;
        std::string bytes;
    } cases[] = {
        {NamedSetKind::Address, std::string("[NAME_LIST]\r\nNAME_1=A\r\n[ADRSET_A]\r\nHEAD_STR=X\0Y\r\n", 49)},
        {NamedSetKind::Address, "[NAME_LIST]\r\nNAME_1=A\r\nNAME_2=B\r\n[ADRSET_A]\r\nTURN=0\r\n"},  // B has no section
        {NamedSetKind::Address, "[NAME_LIST]\r\nNAME_1=A\r\n[ADRSET_A]\r\nHEAD_METHOD=7\r\n"},
        {NamedSetKind::Address, "[NAME_LIST]\r\nNAME_1=A\r\nNAME_2=a\r\n[ADRSET_A]\r\nTURN=1\r\n"},
        {NamedSetKind::Unit, "[NAME_LIST]\r\nNAME_1=U\r\n[UNIT_U]\r\nTEMPLATE_NUM=-1\r\n"},
        {NamedSetKind::Unit, "[NAME_LIST]\r\nNAME_1=U\r\n[UNIT_U]\r\nTENSUU=many\r\nTEMPLATE_NUM=1\r\n"},
        {NamedSetKind::Unit, "[NAME_LIST]\r\nNAME_1=a/b\r\n[UNIT_a/b]\r\nTEMPLATE_NUM=1\r\nTEMPLATE_1=x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Clearing in each round also removes the other kind's file, so a case meets its own
        // damage and nothing from the one before.
        Clear();
        user.ClearMessageBoxes();
        WriteSetFile(c.kind, c.bytes);
        EXPECT_FALSE(KvIOSetFileIsSound(c.kind));
        INT_PTR result = 0;
        // Closed while it opens; a list left open would be cancelled here.
        const UINT idd = c.kind == NamedSetKind::Unit ? UINT(CCreateIOLoadUnit::IDD) : UINT(CCreateIOLoadAddress::IDD);
        user.OnDialog(idd, [](CDialogDriver& d) {
            EXPECT_FALSE(d.Dialog()->ContinueModal());
            if (d.Dialog()->ContinueModal())
                d.Click(IDOK);
        });
        if (c.kind == NamedSetKind::Address) {
            CCreateIOLoadAddress load;
            result = load.DoModal();
        } else {
            CStringArray paths;
            CCreateIOLoadUnit load(paths);
            result = load.DoModal();
        }
        EXPECT_EQ(result, IDCANCEL);
        // The size is asserted before the first message is read, since indexing an empty list
        // would be undefined.
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        const CString file = c.kind == NamedSetKind::Unit ? CString(L"iounit.dat") : CString(L"ioadr.dat");
        EXPECT_NE(user.MessageBoxes()[0].text.Find(file), -1);
        // These dialogs write their list back on Cancel as well, so a refusal must end without
        // that step; otherwise the damaged file would be replaced by whatever had been read from
        // it.
        EXPECT_EQ(StoredBytes(c.kind), c.bytes);
    }
    // What the program writes, and no file at all, are sound.
    Clear();
    // No unit file exists at this point, which counts as sound, so a first start is not refused.
    EXPECT_TRUE(KvIOSetFileIsSound(NamedSetKind::Unit));
    SaveAddress(L"A", L"X");
    SaveUnit(L"U", {L"x"});
    EXPECT_TRUE(KvIOSetFileIsSound(NamedSetKind::Address));
    EXPECT_TRUE(KvIOSetFileIsSound(NamedSetKind::Unit));
}

}  // namespace
