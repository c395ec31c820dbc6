/*
 * Checks the symbol bar's settings dialogs and the functions that turn their list rows into heads
 * and area lists. The row functions are called directly, while the dialogs are driven by a
 * scripted user whose handler runs inside DoModal. Message box answers are queued before the
 * action that opens the box, in the order the boxes appear. The lists of heads and areas are
 * handed to the dialogs as pointers and stay with the test, which frees them.
 */
#include "symbols/SymbolBarDialogs.h"

#include "platform/core/ResourceTable.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "symbols/SymbolBarModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The dialogs come from the program's own resources, whichever test ran first.
struct BarDialogModule {
    // Keeps the previous resource handle and puts it back on destruction, so the object must be
    // created before a dialog and outlive it.
    BarDialogModule() : m_old(AfxGetResourceHandle()) { AfxSetResourceHandle(KvModuleHandle(L"KorvaneG")); }
    ~BarDialogModule() { AfxSetResourceHandle(m_old); }
    HINSTANCE m_old;
};

TEST(SymbolListRows, TrailingEmptyRowsGoAndGapsAreIncomplete)
{
    // heads changes what counts as complete: the number 0 is a gap for a head, yet is accepted as
    // a range text for an area list. kept is the row count after trimming.
    struct Case {
        std::vector<KvListRow> rows;
        BOOL heads;
        BOOL incomplete;
        size_t kept;
    };
    const Case cases[] = {
        {{{L"A", L"1-5"}, {L"", L""}, {L"", L""}}, FALSE, FALSE, 1},
        {{{L"A", L"1-5"}, {L"B", L""}, {L"", L""}}, FALSE, TRUE, 2},
        {{{L"", L"7"}, {L"A", L"1"}}, FALSE, TRUE, 2},
        {{{L"Top", L"0"}}, TRUE, TRUE, 1},
        {{{L"Top", L"0"}}, FALSE, FALSE, 1},
        {{{L"", L""}}, TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        // The function shortens the vector it is given, so it works on a copy of the constant
        // case.
        std::vector<KvListRow> rows = c.rows;
        EXPECT_EQ(TrimRowsAndFindIncomplete(rows, c.heads), c.incomplete);
        EXPECT_EQ(rows.size(), c.kept);
    }
}

TEST(SymbolListRows, AreaListsAreRebuiltOnlyWhenEveryTextParses)
{
    CObList areas;
    auto* old = new CSymDispAreaManager(L"Old");
    old->AddRange(1, 2);
    areas.AddTail(old);

    int bad = -1;
    // The texts are checked before the list is touched. Row 1 has an empty part between its
    // commas, so its index is reported and Old stays.
    EXPECT_FALSE(BuildAreaLists({{L"A", L"1-5"}, {L"B", L"3,,4"}}, areas, &bad));
    EXPECT_EQ(bad, 1);
    ASSERT_EQ(areas.GetCount(), 1) << "a refused OK leaves the lists alone";
    EXPECT_EQ(static_cast<CSymDispAreaManager*>(areas.GetHead())->m_strName, L"Old");

    // A reversed range is put in order, 5-3 becoming 3-5, and the row without a name is dropped,
    // which leaves A and B.
    EXPECT_TRUE(BuildAreaLists({{L"A", L"5-3,9"}, {L"", L"7"}, {L"B", L"20"}}, areas, &bad));
    ASSERT_EQ(areas.GetCount(), 2);
    const auto* a = static_cast<CSymDispAreaManager*>(areas.GetHead());
    EXPECT_EQ(a->m_strName, L"A");
    EXPECT_EQ(FormatRangeText(a->m_AreaList), L"3-5,9");
    FreeAreaManagers(areas);

    CObList heads;
    // A head needs both a name and a number other than 0, so one of the three rows survives.
    BuildHeads({{L"Relays", L"120"}, {L"Zero", L"0"}, {L"", L"5"}}, heads);
    ASSERT_EQ(heads.GetCount(), 1);
    EXPECT_EQ(static_cast<CSymDispHead*>(heads.GetHead())->m_nNumber, 120);
    FreeHeads(heads);
}

// The heads editor as a user drives it: the buttons follow a click in the
// list; OK first drops trailing empty rows from the list itself, then asks
// about the incomplete ones (No keeps the dialog, Yes keeps complete rows).
TEST(SymbolListEditors, ButtonsFollowAListClickAndOkDropsTrailingEmptyRows)
{
    using E = CSymListEditDialog;
    BarDialogModule module;
    CObList heads;
    heads.AddTail(new CSymDispHead(10, L"First"));
    heads.AddTail(new CSymDispHead(20, L"Second"));
    CScriptedUser user;
    CSymSetHeadDialog dialog;
    dialog.m_pHeads = &heads;
    std::vector<int> countsAtOk;
    user.OnDialog(CSymSetHeadDialog::IDD, [&](CDialogDriver& d) {
        CListCtrlEx& list = dialog.List();
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_TRUE(d.IsEnabled(E::IDC_ADD));
        for (int id : {E::IDC_DELETE, E::IDC_UP, E::IDC_DOWN})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        CRect row;
        ASSERT_TRUE(list.GetItemRect(1, &row, LVIR_BOUNDS));
        // Aims four pixels inside the row's left edge at half its height, so the click hits the
        // second row wherever the list lies.
        CScriptedMouse(&list).Click(CPoint(row.left + 4, row.CenterPoint().y));
        CScriptedUser::Pump();
        // The click may have opened the in-place editor; it is closed before the button states are
        // read. Pumping lets the pending messages reach the dialog first.
        list.EndEdit();
        CScriptedUser::Pump();
        EXPECT_TRUE(d.IsEnabled(E::IDC_DELETE));
        EXPECT_TRUE(d.IsEnabled(E::IDC_UP));
        // The second row is the last, so it can move up but not down.
        EXPECT_FALSE(d.IsEnabled(E::IDC_DOWN));

        // A named row without a number, then two empty rows at the end.
        d.Click(E::IDC_ADD);
        list.EndEdit();
        list.SetItemText(2, 0, L"Gap");
        d.Click(E::IDC_ADD);
        list.EndEdit();
        // The list now has First, Second, Gap and two empty rows. OK drops the two empty ones for
        // good, so three are counted after the answer No.
        list.AddItem(4, 0, L"");
        ASSERT_EQ(list.GetItemCount(), 5);
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        countsAtOk.push_back(list.GetItemCount());
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(countsAtOk, std::vector<int>{3});
    CString incomplete;
    incomplete.LoadString(24640);
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.LastMessageBoxText(), incomplete);
    // Answering Yes discards the Gap row, which has no number, and leaves the two original heads.
    ASSERT_EQ(heads.GetCount(), 2);
    EXPECT_EQ(static_cast<CSymDispHead*>(heads.GetTail())->m_strName, L"Second");
    FreeHeads(heads);
}

class SymbarSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // KORVANE_HOME must be set in the environment, because a path cannot be built from a null
        // pointer.
        m_root = std::filesystem::path(std::getenv("KORVANE_HOME")) / "symbar";
        std::filesystem::create_directories(m_root / "elsewhere");
        m_heads.AddTail(new CSymDispHead(3, L"Old head"));
        auto* area = new CSymDispAreaManager(L"Old list");
        area->AddRange(1, 9);
        m_areas.AddTail(area);
    }
    // The dialogs use these lists without owning them, so whatever they hold at the end is freed
    // here, imported entries included.
    void TearDown() override
    {
        FreeHeads(m_heads);
        FreeAreaManagers(m_areas);
        std::filesystem::remove_all(m_root);
    }
    CString PathOf(const char* name) const { return KvProgramPath((m_root / "elsewhere" / name).string()); }

    BarDialogModule m_module;
    std::filesystem::path m_root;
    CObList m_heads, m_areas;
};

TEST_F(SymbarSettings, FilterChoiceEnablesTheGeneralControlsOnly)
{
    CScriptedUser user;
    std::vector<std::pair<int, bool>> seen;
    user.OnDialog(CSymbarSetDialog::IDD, [&](CDialogDriver& d) {
        // Filter 1 comes last on purpose: its choice is still in place at OK, where m_nFilterType
        // is expected to be 1.
        for (int type : {0, 2, 1}) {
            d.Select(CSymbarSetDialog::IDC_FILTER, type);
            for (int id : {CSymbarSetDialog::IDC_DISP_NAME, CSymbarSetDialog::IDC_DISP_HEAD,
                           CSymbarSetDialog::IDC_DISP_AREA, CSymbarSetDialog::IDC_DISP_INIT,
                           CSymbarSetDialog::IDC_HEADS, CSymbarSetDialog::IDC_AREAS, CSymbarSetDialog::IDC_IMPORT})
                seen.emplace_back(type, d.IsEnabled(id));
        }
        EXPECT_FALSE(d.IsVisible(CSymbarSetDialog::IDC_SKIP_BLANK));
        EXPECT_EQ(d.Items(CSymbarSetDialog::IDC_SIZE).size(), 21u) << "40 to 240 in steps of 10";
        // The refusal shows a message box, answered by the IDOK queued before DoModal. The dialog
        // then takes 250 in the same session.
        d.SetText(CSymbarSetDialog::IDC_TOP, L"0");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen()) << "a top number outside 1..9999 keeps the dialog open";
        d.SetText(CSymbarSetDialog::IDC_TOP, L"250");
        d.Click(CSymbarSetDialog::IDC_SHOW_BLANK);
        d.Select(CSymbarSetDialog::IDC_SIZE, L"120");
        d.Click(IDOK);
    });
    CSymbarSetDialog dialog;
    dialog.m_strCellSize = L"70";
    dialog.m_pHeads = &m_heads;
    dialog.m_pAreas = &m_areas;
    user.QueueMessageBoxAnswer(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Seven controls were sampled for each of the three filter types, and they must be enabled for
    // type 1 alone.
    for (const auto& [type, enabled] : seen)
        EXPECT_EQ(enabled, type == 1) << "filter " << type;
    EXPECT_EQ(dialog.m_nTopNumber, 250);
    EXPECT_EQ(dialog.m_strCellSize, L"120");
    EXPECT_EQ(dialog.m_nFilterType, 1);
    EXPECT_FALSE(dialog.m_bBlankSkip) << "blank symbols shown";
}

TEST_F(SymbarSettings, ImportReadsTheChosenFileWhereverItLies)
{
    // The file has a section for heads and one for areas, with $$ between name and value. The
    // temporary stream closes at the end of the statement, so the import finds the full content.
    std::ofstream(m_root / "elsewhere" / "OTHER.DPL", std::ios::binary) << "<HEAD>\r\nNew$$40\r\n<AREA>\r\nL$$5-6\r\n";
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);  // the lists will be replaced
    user.QueueMessageBoxAnswer(IDOK);   // done
    user.QueueFileDialogAnswer(PathOf("OTHER.DPL"));
    CSymbarSetDialog dialog;
    dialog.m_pHeads = &m_heads;
    dialog.m_pAreas = &m_areas;
    // Import is called without opening the dialog; it works on the two list pointers and the flags
    // alone.
    dialog.Import();
    EXPECT_TRUE(dialog.m_bHeadsChanged);
    EXPECT_TRUE(dialog.m_bAreasChanged);
    ASSERT_EQ(m_heads.GetCount(), 1);
    EXPECT_EQ(static_cast<CSymDispHead*>(m_heads.GetHead())->m_strName, L"New");
    ASSERT_EQ(m_areas.GetCount(), 1);
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
}

TEST_F(SymbarSettings, AFailedImportSaysSoAndTellsTheBarTheListsWereEmptied)
{
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    CSymbarSetDialog dialog;
    dialog.m_pHeads = &m_heads;
    dialog.m_pAreas = &m_areas;
    // Takes the place of the file dialog and names a file that was never created, so the reading
    // fails after the user has agreed.
    dialog.m_ChooseImportFile = [&](CString& path) {
        path = PathOf("MISSING.DPL");
        return TRUE;
    };
    dialog.Import();
    EXPECT_TRUE(m_heads.IsEmpty());
    EXPECT_TRUE(m_areas.IsEmpty());
    // The old entries are gone by the time reading fails. The changed flags stay off, and
    // m_bListsEmptied is what carries that news to the caller.
    EXPECT_FALSE(dialog.m_bHeadsChanged);
    EXPECT_TRUE(dialog.m_bListsEmptied);
    CString failed;
    failed.LoadString(24647);
    EXPECT_EQ(user.LastMessageBoxText(), failed);

    // Declining the question changes nothing, not even the emptied flag.
    CSymbarSetDialog declined;
    declined.m_pHeads = &m_heads;
    declined.m_pAreas = &m_areas;
    // The failed import left both lists empty, so a head is added to have something that a
    // declined import must preserve.
    m_heads.AddTail(new CSymDispHead(1, L"Kept"));
    user.QueueMessageBoxAnswer(IDNO);
    declined.Import();
    EXPECT_EQ(m_heads.GetCount(), 1);
    EXPECT_FALSE(declined.m_bListsEmptied);
}

TEST(SymbolProperty, ANumberOpenElsewhereIsRefusedAndAnUnchangedOneIsNotAsked)
{
    BarDialogModule module;
    CScriptedUser user;
    int asked = 0;
    CSymbolPropertyDialog dialog;
    dialog.m_nNumber = 5;
    dialog.m_strName = L"Coil";
    dialog.m_bStore = TRUE;
    // Counts the questions as well as answering them, because the test also checks when the dialog
    // does not ask.
    dialog.m_IsNumberOpen = [&](const CString&, int number) {
        ++asked;
        return number == 7 ? TRUE : FALSE;
    };
    CString caption;
    user.OnDialog(CSymbolPropertyDialog::IDD, [&](CDialogDriver& d) {
        caption = d.Caption();
        EXPECT_EQ(d.Items(CSymbolPropertyDialog::IDC_TYPE).size(), 5u);
        // The taken number brings a message and puts the focus back on its field. The next one, 8,
        // is free, so two questions have been asked by the time OK succeeds.
        d.SetText(CSymbolPropertyDialog::IDC_NUMBER, L"7");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.FocusId(), CSymbolPropertyDialog::IDC_NUMBER);
        d.SetText(CSymbolPropertyDialog::IDC_NUMBER, L"8");
        d.SetText(CSymbolPropertyDialog::IDC_NAME, L"Relay");
        d.Select(CSymbolPropertyDialog::IDC_TYPE, 2);
        d.Click(IDOK);
    });
    user.QueueMessageBoxAnswer(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CString store, open;
    store.LoadString(25061);
    open.LoadString(24407);
    EXPECT_EQ(caption, store);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), open);
    EXPECT_EQ(dialog.m_nNumber, 8);
    EXPECT_EQ(dialog.m_strName, L"Relay");
    EXPECT_EQ(dialog.m_nType, 2);
    EXPECT_EQ(asked, 2);

    CSymbolPropertyDialog same;
    same.m_nNumber = 5;
    // This callback would refuse any number, so closing with OK while the count stays at 2 shows
    // that it was not called for the unchanged 5.
    same.m_IsNumberOpen = [&](const CString&, int) {
        ++asked;
        return TRUE;
    };
    user.AnswerDialog(CSymbolPropertyDialog::IDD, IDOK);
    EXPECT_EQ(same.DoModal(), IDOK);
    EXPECT_EQ(asked, 2) << "an unchanged number does not ask";
}

}  // namespace
