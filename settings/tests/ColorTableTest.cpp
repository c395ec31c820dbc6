// The colour table: the combo box over it and the dialogs that edit it.
#include <gtest/gtest.h>

#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Help.h"
#include "settings/ColorAddDialog.h"
#include "settings/ColorComboBox.h"
#include "settings/ColorEditDialog.h"
#include "settings/ColorIni.h"
#include "settings/LayerIni.h"
#include "settings/SettingsHost.h"
#include "settings/tests/MessageLogWnd.h"

namespace {

constexpr UINT kComboId = 77;

// Starts each test without a colour file, with English resources and with a live owner window that
// logs its messages. The file is deleted before and after a test, so a table written by one cannot
// show up in the next.
class ColorTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        m_path = GetColorIniPath();
        DeleteFile(m_path);
        ASSERT_TRUE(m_owner.CreateTop());
        SetSettingsMainWindow(m_owner.m_hWnd);
    }
    void TearDown() override
    {
        // Cleared while the window still exists, so that the settings code does not keep the
        // handle of a destroyed window.
        SetSettingsMainWindow(nullptr);
        m_owner.DestroyWindow();
        DeleteFile(m_path);
        KvSetResourceLanguage(0);
    }
    void Create(CColorComboBox& combo)
    {
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                                 RECT{0, 0, 150, 200}, &m_owner, kComboId));
    }
    static std::vector<CString> Items(const CColorComboBox& combo)
    {
        std::vector<CString> items;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            items.push_back(text);
        }
        return items;
    }
    // Writes a section COLOR_i with the name Ci and the colour 0x100 * (i + 1) in decimal: entry 1
    // is "C1" with 0x200, stored as 512. Sections already in the file stay, so several calls add
    // up to one table.
    void PutTable(std::initializer_list<int> indexes)
    {
        for (int i : indexes) {
            CString section;
            section.Format(L"COLOR_%d", i);
            CString name;
            name.Format(L"C%d", i);
            WritePrivateProfileString(section, L"NAME", name, m_path);
            CString color;
            color.Format(L"%d", 0x100 * (i + 1));
            WritePrivateProfileString(section, L"COLOR", color, m_path);
        }
    }
    // What the user's choice in the drop list does.
    void UserSelects(CColorComboBox& combo, int index)
    {
        // Setting the selection from code sends no CBN_SELCHANGE, so the notification is sent to
        // the parent by hand, as Windows does for a real choice. The pump then gives posted
        // messages a chance to arrive before the test reads a log.
        combo.SetCurSel(index);
        m_owner.SendMessage(WM_COMMAND, MAKEWPARAM(kComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
        CScriptedUser::Pump();
    }

    CString m_path;
    CMessageLogWnd m_owner;
};

// With no file, loading writes seven sections and shows them between the layer item and "Others",
// which makes nine items.
TEST_F(ColorTableTest, AMissingTableIsWrittenWithTheSevenDefaults)
{
    CColorComboBox combo(TRUE);
    Create(combo);
    combo.LoadColors();
    const std::vector<CString> expected = {L"(*) Layer", L"Black", L"Dark blue", L"Dark green", L"Dark red",
                                           L"Light blue", L"Gold", L"Magenta", L"Others"};
    EXPECT_EQ(Items(combo), expected);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(combo.GetItemData(2), 0xC00000u);
    EXPECT_EQ(combo.GetItemData(8), 0xFFFFFFu);
    // The layer item comes first, so item 2 is table entry 1. Its colour 0xC00000 is stored in
    // decimal as 12582912; a COLORREF keeps blue in the high byte, hence "Dark blue".
    EXPECT_EQ(KvGetPrivateProfileString(L"COLOR_1", L"COLOR", L"", m_path), L"12582912");
    EXPECT_EQ(KvGetPrivateProfileString(L"COLOR_6", L"NAME", L"", m_path), L"Magenta");
    EXPECT_EQ(KvGetPrivateProfileSections(m_path).size(), 7u);

    // FindColor never answers the layer item, though its data is black too.
    EXPECT_EQ(combo.FindColor(0, TRUE), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    // White is no table entry: "Others" still holds it.
    EXPECT_EQ(combo.FindColor(0xFFFFFF, FALSE), 8);
    // A colour outside the table shows as "Others".
    EXPECT_EQ(combo.FindColor(0x123456, TRUE), -1);
    // FindColor only reports the miss. The caller has to put the foreign colour into the last item
    // and select that item itself.
    combo.SetLastItemData(0x123456);
    combo.SelectLastItem();
    EXPECT_EQ(combo.GetSelectedColor(), 0x123456u);
    combo.SetLayerItemColor(0x00FF00);
    EXPECT_EQ(combo.GetItemData(0), 0x00FF00u);
    // The layer item now is the one item known to hold this colour, and the search still passes
    // over it.
    EXPECT_EQ(combo.FindColor(0x00FF00, FALSE), -1);
}

TEST_F(ColorTableTest, TheTableEndsAtItsFirstGapAndReloadKeepsTheIndex)
{
    // Entry 2 is missing, so the load stops after C1 and entry 3 is not shown although its section
    // exists.
    PutTable({0, 1, 3});
    CColorComboBox combo;
    Create(combo);
    combo.LoadColors();
    EXPECT_EQ(Items(combo), (std::vector<CString>{L"C0", L"C1", L"Others"}));

    combo.SetCurSel(1);
    combo.Reload();
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetCount(), 3);

    // The table shrank below the selection: the last item is taken.
    PutTable({2, 3, 4});
    combo.Reload();
    // The file now has entries 0 to 4, so the combo holds six items and index 5 is "Others". After
    // the table shrinks to one entry there are two items, and index 5 falls back to 1.
    combo.SetCurSel(5);
    // PutTable only adds sections, so the old ones have to go first; otherwise the table would not
    // shrink.
    DeleteFile(m_path);
    PutTable({0});
    combo.Reload();
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.GetCurSel(), 1);

    // No selection stays no selection across a reload, and its colour reads as 0.
    combo.SetCurSel(-1);
    combo.Reload();
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetSelectedColor(), 0u);
}

TEST_F(ColorTableTest, ChoosingOthersAsksForAColourAndTheLayerComboTellsItsOwner)
{
    CColorComboBox combo(TRUE);
    CMessageLogWnd notify;
    ASSERT_TRUE(notify.CreateTop());
    combo.SetNotifyWindow(&notify);
    Create(combo);
    combo.LoadColors();
    const int others = combo.GetCount() - 1;

    CScriptedUser user;
    // Queued before the choice, because the colour dialog opens and closes while UserSelects is
    // still running.
    user.QueueColorDialogAnswer(RGB(1, 2, 3));
    UserSelects(combo, others);
    EXPECT_EQ(combo.GetSelectedColor(), RGB(1, 2, 3));

    user.QueueColorDialogCancel();
    UserSelects(combo, others);
    // Cancelling the colour dialog keeps the colour of the earlier answer.
    EXPECT_EQ(combo.GetSelectedColor(), RGB(1, 2, 3));

    UserSelects(combo, 2);
    const auto commands = notify.Of(WM_COMMAND);
    // One command for each of the three choices, the cancelled one included. A zero lParam means
    // that no control handle comes with it.
    ASSERT_EQ(commands.size(), 3u);
    for (const LoggedMessage& m : commands) {
        EXPECT_EQ(LOWORD(m.wParam), 32942);
        EXPECT_EQ(m.lParam, 0);
    }
    EXPECT_TRUE(m_owner.Of(WM_COMMAND).size() == 3u);  // the three selection changes, none from the combo

    // Without the layer item nothing is posted; losing the focus tells the parent.
    CColorComboBox plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             RECT{0, 0, 150, 200}, &m_owner, kComboId + 1));
    plain.LoadColors();
    notify.log.clear();
    m_owner.log.clear();
    plain.SetCurSel(1);
    m_owner.SendMessage(WM_COMMAND, MAKEWPARAM(kComboId + 1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(plain.m_hWnd));
    CScriptedUser::Pump();
    EXPECT_TRUE(notify.log.empty());
    plain.SendMessage(WM_KILLFOCUS, 0, 0);
    // The owner's log also holds the CBN_SELCHANGE sent above, so the loop looks for the one
    // expected command instead of counting. Comparing the whole wParam also requires a zero
    // notification code in its high word.
    bool told = false;
    for (const LoggedMessage& m : m_owner.Of(WM_COMMAND))
        told = told || (m.wParam == 32935 && m.lParam == 0);
    EXPECT_TRUE(told);
    notify.DestroyWindow();
}

TEST_F(ColorTableTest, ItemsAreDrawnWithASwatchInTheStateColours)
{
    CColorComboBox combo;
    Create(combo);
    combo.LoadColors();
    // The DC's background decides the scheme. On white, a selected item gets the highlight colour
    // with white text; on black, selection turns white on black into black on white. A disabled
    // item has both its text and its swatch greyed.
    struct Case {
        UINT state;
        COLORREF background;
        COLORREF fill;
        COLORREF text;
        COLORREF swatch;
    } cases[] = {
        {0, RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0), 0xC00000},
        {ODS_SELECTED, RGB(255, 255, 255), GetSysColor(COLOR_HIGHLIGHT), RGB(255, 255, 255), 0xC00000},
        {ODS_SELECTED, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), 0xC00000},
        {0, RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), 0xC00000},
        {ODS_DISABLED, RGB(255, 255, 255), RGB(255, 255, 255), GetSysColor(COLOR_GRAYTEXT),
         GetSysColor(COLOR_GRAYTEXT)},
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        dc.SetBkColor(c.background);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        // This combo has no layer item, so item 1 is table entry 1, "Dark blue".
        dis.itemID = 1;
        dis.itemState = c.state;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = RECT{10, 20, 110, 36};
        dis.itemData = combo.GetItemData(1);
        combo.DrawItem(&dis);
        const auto texts = dc.GetCalls("ExtTextOut");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, L"Dark blue");
        // For the item rectangle 10,20 to 110,36 the text starts 18 to the right and 2 down, at
        // 28,22. The swatch is inset by 3 at the left, top and bottom, which gives a square of 10
        // from 13,23 to 23,33.
        EXPECT_EQ(texts[0].Arg(0), 28);
        EXPECT_EQ(texts[0].Arg(1), 22);
        EXPECT_EQ(texts[0].textColor, c.text) << c.state;
        const auto rects = dc.GetCalls("Rectangle");
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].args, (std::vector<int>{13, 23, 23, 33}));
        EXPECT_EQ(rects[0].brush.lbColor, c.swatch) << c.state;
        // The test does not fix which fill call is used: a call with "Fill" in its name that
        // starts at the item's left edge will do, whether the colour comes from the brush or from
        // the background colour.
        bool filled = false;
        for (const GdiCall& call : dc.GetCalls(true))
            filled = filled || (call.name.find("Fill") != std::string::npos && call.Arg(0) == 10 &&
                                (call.brush.lbColor == c.fill || call.bkColor == c.fill));
        EXPECT_TRUE(filled) << c.state;
    }
}

TEST_F(ColorTableTest, AddingNeedsAColourAndAName)
{
    CScriptedUser user;
    // Cancelling the colour dialog cancels the whole dialog.
    user.QueueColorDialogCancel();
    // The script clicks nothing: when adding, the dialog asks for the colour by itself, and the
    // queued cancel closes it.
    user.OnDialog(213, [](CDialogDriver&) { CScriptedUser::Pump(); });
    CColorAddDialog cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);

    user.QueueColorDialogAnswer(RGB(9, 8, 7));
    user.OnDialog(213, [&](CDialogDriver& d) {
        CScriptedUser::Pump();
        // The name is still empty, so OK is refused: the message appears, the dialog stays open
        // and the focus goes to the name box, 1020. The second OK succeeds once a name is there.
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(user.LastMessageBoxText(), L"Input a name.");
        EXPECT_EQ(d.FocusId(), 1020);
        d.SetText(1020, L"Teal");
        d.Click(IDOK);
    });
    CColorAddDialog added;
    ASSERT_EQ(added.DoModal(), IDOK);
    EXPECT_EQ(added.m_strName, L"Teal");
    EXPECT_EQ(added.m_color, RGB(9, 8, 7));

    // Edit mode waits for the button; cancelling the colour dialog there keeps the colour.
    user.QueueColorDialogCancel();
    // Built with a colour and a name, the dialog does not ask on opening. The queued cancel is
    // therefore used up by the button 1019, and the dialog stays open with its old colour.
    user.OnDialog(213, [](CDialogDriver& d) {
        CScriptedUser::Pump();
        EXPECT_EQ(d.Text(1020), L"Old");
        d.Click(1019);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDOK);
    });
    CColorAddDialog edited(RGB(1, 1, 1), L"Old");
    ASSERT_EQ(edited.DoModal(), IDOK);
    EXPECT_EQ(edited.m_color, RGB(1, 1, 1));
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
}

TEST_F(ColorTableTest, TheColorsDialogWritesExactlyItsList)
{
    // The gap at 3 keeps COLOR_4 out of the dialog's list though its section is in the file.
    PutTable({0, 1, 2, 4});
    CScriptedUser user;
    user.OnDialog(212, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Items(1015), (std::vector<CString>{L"C0", L"C1", L"C2"}));
        EXPECT_EQ(d.Selection(1015), 0);
        // Add one at the end.
        user.QueueColorDialogAnswer(RGB(0, 128, 128));
        user.OnDialog(213, [](CDialogDriver& a) {
            CScriptedUser::Pump();
            a.SetText(1020, L"Teal");
            a.Click(IDOK);
        });
        d.Click(1016);
        // The new entry goes to the end of C0, C1, C2 and is selected there.
        EXPECT_EQ(d.Selection(1015), 3);
        // Edit the second in place.
        d.Select(1015, 1);
        // Only the name changes, so the entry has to keep its colour 0x200. That is checked on
        // table[0] below, because deleting C0 moves the entry up by one.
        user.OnDialog(213, [](CDialogDriver& a) {
            a.SetText(1020, L"C1 renamed");
            a.Click(IDOK);
        });
        d.Click(1017);
        EXPECT_EQ(d.Selection(1015), 1);
        // Delete the first.
        d.Select(1015, 0);
        d.Click(1018);
        EXPECT_EQ(d.Items(1015), (std::vector<CString>{L"C1 renamed", L"C2", L"Teal"}));
        d.Click(IDOK);
    });
    CColorEditDialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const std::vector<ColorEntry> table = ReadColorTable(m_path);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].name, L"C1 renamed");
    EXPECT_EQ(table[0].color, 0x200u);
    EXPECT_EQ(table[2].name, L"Teal");
    EXPECT_EQ(table[2].color, RGB(0, 128, 128));
    // The sections after the old gap are gone with the rest.
    EXPECT_EQ(KvGetPrivateProfileSections(m_path).size(), 3u);

    // Cancel leaves the file alone; an empty list on OK leaves no file,
    // and the next combo brings the defaults back.
    user.OnDialog(212, [](CDialogDriver& d) {
        // An entry is deleted before the cancel, so three entries in the file afterwards show that
        // the deletion touched only the dialog's list.
        d.Click(1018);
        d.Click(IDCANCEL);
    });
    CColorEditDialog cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(ReadColorTable(m_path).size(), 3u);

    user.OnDialog(212, [](CDialogDriver& d) {
        // Nothing is selected between the clicks: the list empties only if a deletion leaves one
        // of the remaining entries selected for the next.
        for (int i = 0; i < 3; ++i)
            d.Click(1018);
        EXPECT_TRUE(d.Items(1015).empty());
        d.Click(IDOK);
    });
    CColorEditDialog emptied;
    ASSERT_EQ(emptied.DoModal(), IDOK);
    EXPECT_EQ(GetFileAttributes(m_path), INVALID_FILE_ATTRIBUTES);
    CColorComboBox combo;
    Create(combo);
    combo.LoadColors();
    // The seven defaults and "Others"; this combo has no layer item.
    EXPECT_EQ(combo.GetCount(), 8);
}

TEST_F(ColorTableTest, HelpOpensTheColorsSettingTopic)
{
    const CString folder = KvProgramFolder() + L"\\Help\\KorvaneG";
    CreateDirectory(KvProgramFolder() + L"\\Help", nullptr);
    CreateDirectory(folder, nullptr);
    {
        // The inner block ends the life of the CFile, which closes the page before help is asked
        // to open it.
        CFile page;
        ASSERT_TRUE(page.Open(folder + L"\\98462.htm", CFile::modeCreate | CFile::modeWrite));
        page.Write("<html></html>", 13);
    }
    CScriptedUser user;
    user.OnDialog(212, [](CDialogDriver& d) {
        d.Click(1388);
        d.Click(IDCANCEL);
    });
    CColorEditDialog dialog;
    dialog.DoModal();
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_NE(KvLastHelpPage().Find(L"98462.htm"), -1) << KvLastHelpPage().GetString();
}

}  // namespace
