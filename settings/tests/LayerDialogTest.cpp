// The layer editing dialog and the import of another layer file.
#include <gtest/gtest.h>

#include "controls/StyleComboBox.h"
#include "controls/WidthComboBox.h"

#include "platform/core/ResourceTable.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownTexts.h"
#include "platform/win/WinApi.h"
#include "settings/LayerDialog.h"
#include "settings/LayerTable.h"
#include "settings/SettingsHost.h"
#include "settings/tests/MessageLogWnd.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
constexpr UINT kLayerDialog = 214;
constexpr UINT kLayerImportDialog = 535;

// The dialog edits its own copies of the records in m_frame, so the tests compare two sets:
// Frame(i) is the caller's record and GetRecord(i) the one on the page. Which changes cross from
// one to the other, and when, is what most checks here turn on.
class LayerDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_owner.CreateTop());
        SetSettingsMainWindow(m_owner.m_hWnd);
        for (int n = 0; n < 256; ++n) {
            CString name;
            name.Format(L"L%d", n);
            auto* layer = new CLayerTable(static_cast<WORD>(n), name);
            // A colour found in neither the presets nor the import files, so an untouched record
            // can be told from a changed one.
            layer->SetColor(0x123456);
            m_frame.AddTail(layer);
        }
        // KORVANE_HOME has to be set, because a path cannot be built from the null pointer getenv
        // returns otherwise.
        m_root = fs::path(std::getenv("KORVANE_HOME")) / "layerdialog";
        fs::create_directories(m_root);
    }
    void TearDown() override
    {
        // CObList does not own what it points to, so each record is taken out and deleted by hand.
        while (!m_frame.IsEmpty())
            delete m_frame.RemoveHead();
        SetSettingsMainWindow(nullptr);
        m_owner.DestroyWindow();
        fs::remove_all(m_root);
        KvSetResourceLanguage(0);
    }
    // Looks up by position, which equals the layer number here because SetUp adds 0 to 255 in
    // order.
    CLayerTable* Frame(int i) { return static_cast<CLayerTable*>(m_frame.GetAt(m_frame.FindIndex(i))); }
    static CLayerListCtrl& List(CDialogDriver& d) { return static_cast<CLayerDialog*>(d.Dialog())->m_list; }
    // A click in a column of a row; for the state column, in one of its slots.
    static void ClickCell(CLayerListCtrl& list, int row, int column, int slot = 0, UINT message = WM_LBUTTONDOWN)
    {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        int x = r.left;
        for (int c = 0; c < column; ++c)
            x += list.GetColumnWidth(c);
        // The state column is divided into 16-pixel slots and the click goes 4 pixels into the
        // wanted one. Slot 1 behind a 150-pixel name column gives 150 + 16 + 4 = 170 from the
        // row's left edge.
        x += column == 1 ? 16 * slot + 4 : 6;
        list.SendMessage(message, MK_LBUTTON, MAKELPARAM(x, r.top + 2));
        // Only a plain press gets its release. A double-click message is sent alone, so a test
        // that needs the first click must send it beforehand.
        if (message == WM_LBUTTONDOWN)
            list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, r.top + 2));
    }
    CString WriteFile(const char* name, const std::string& text)
    {
        // Binary mode keeps the CR LF pairs in the text as they are. The stream closes when the
        // function returns, so callers get the path of a finished file.
        std::ofstream out(m_root / name, std::ios::binary);
        out << text;
        return KvProgramPath((m_root / name).string());
    }
    // Each of the 256 sections has a colour, name and style but no WIDTH key. Colours start at
    // 5000 and those of the older file at 7000, so a value shows which file it came from. The
    // longest section, for layer 255, takes 47 characters and fits the buffer.
    CString CurrentLayout()
    {
        std::string text;
        for (int n = 0; n < 256; ++n) {
            char section[64];
            std::snprintf(section, sizeof section, "[LAYER_%03d]\r\nCOLOR=%d\r\nNAME=New%d\r\nSTYLE=3\r\n", n,
                          5000 + n, n);
            text += section;
        }
        return WriteFile("current.ini", text);
    }
    // Here the values are keys numbered by layer, not sections: RGB07 for layer 7 and RGB100 for
    // layer 100, since %02d pads to two digits at least. Only layer 7 has a name and a pen width.
    CString OlderLayout()
    {
        std::string text = "[LAYER]\r\nNAME07=Old7\r\nPEN_WIDTH007=4\r\n[COLOR]\r\n";
        for (int n = 0; n < 256; ++n) {
            char key[32];
            std::snprintf(key, sizeof key, "RGB%02d=%d\r\n", n, 7000 + n);
            text += key;
        }
        return WriteFile("older.ini", text);
    }

    CMessageLogWnd m_owner;
    CObList m_frame;
    fs::path m_root;
};

TEST_F(LayerDialogTest, ColourPresets)
{
    // Entries 7 to 9 repeat entries 1 to 3. The values are COLORREFs with blue in the high byte,
    // so 0x000080 is a dark red.
    const COLORREF dark[10] = {0x000000, 0x800000, 0x008000, 0x000080, 0x808000,
                               0x008080, 0x800080, 0x800000, 0x008000, 0x000080};
    const COLORREF bright[10] = {0xFFFFFF, 0xFFFF00, 0x00FF00, 0x0000FF, 0xFFFF00,
                                 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0x0000FF};
    CScriptedUser user;
    // Run is modal and returns only once the dialog is closed, so the script that clicks its
    // buttons has to be registered before the call.
    user.OnDialog(kLayerDialog, [](CDialogDriver& d) {
        d.Click(1557);
        d.Click(IDOK);
    });
    ASSERT_EQ(CLayerDialog::Run(m_frame), IDOK);
    // The preset names ten colours, and layers 10 to 255 all get white, 0xFFFFFF.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(Frame(i)->GetColor(), i < 10 ? bright[i] : 0xFFFFFFu) << i;

    user.OnDialog(kLayerDialog, [](CDialogDriver& d) {
        d.Click(1557);
        // Both presets are pressed in one session to show that the later one replaces the earlier
        // completely, including layers 10 and up, which turn from white to black.
        d.Click(1556);
        d.Click(IDOK);
    });
    ASSERT_EQ(CLayerDialog::Run(m_frame), IDOK);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(Frame(i)->GetColor(), i < 10 ? dark[i] : 0u) << i;

    // Cancel keeps the frame's colours.
    user.OnDialog(kLayerDialog, [](CDialogDriver& d) {
        d.Click(1557);
        d.Click(IDCANCEL);
    });
    ASSERT_EQ(CLayerDialog::Run(m_frame), IDCANCEL);
    // Black is left from the run before. White here would mean that the cancelled preset had
    // reached the frame.
    EXPECT_EQ(Frame(20)->GetColor(), 0u);
    // An empty list is left alone.
    CObList none;
    CLayerDialog empty(none);
    empty.SetColorPreset(1);
    EXPECT_TRUE(empty.m_layers.IsEmpty());
}

TEST_F(LayerDialogTest, SwitchesReachThePageAtOnceAndTheFrameEvenAfterCancel)
{
    CScriptedUser user;
    user.OnDialog(kLayerDialog, [&](CDialogDriver& d) {
        CLayerListCtrl& list = List(d);
        ASSERT_EQ(list.GetItemCount(), 256);
        // The state column's 65 pixels hold four 16-pixel slots and one pixel more.
        const int widths[4] = {150, 65, 150, 76};
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(list.GetColumnWidth(col), widths[col]) << col;
        EXPECT_EQ(list.GetItemText(5, 0), CString(L"L5"));
        // The second slot of layer 3 is its lock.
        ClickCell(list, 3, 1, 1);
        EXPECT_TRUE(list.GetRecord(3)->IsLocked());
        EXPECT_FALSE(list.GetRecord(4)->IsLocked());
        const auto locks = m_owner.Of(WM_LAYER_LOCK_CHANGED);
        ASSERT_EQ(locks.size(), 1u);
        // The message carries the address of the dialog's record, not that of the frame's record
        // for the same layer.
        EXPECT_EQ(reinterpret_cast<CLayerTable*>(locks[0].wParam), list.GetRecord(3));
        // A double-click gives every layer that new value.
        ClickCell(list, 3, 1, 1, WM_LBUTTONDBLCLK);
        // The first click already locked layer 3, and the double-click spreads that value. Were it
        // to toggle again, every layer would end up unlocked.
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE(list.GetRecord(i)->IsLocked()) << i;
        // The first slot switches the display off.
        ClickCell(list, 7, 1, 0);
        EXPECT_FALSE(list.GetRecord(7)->IsDisplayed());
        EXPECT_EQ(m_owner.Of(WM_LAYER_DISPLAY_CHANGED).size(), 1u);
        // The fourth slot chooses the colour, without telling anyone.
        const size_t logged = m_owner.log.size();
        // The colour dialog is modal too, so its answer must be waiting before the click that
        // opens it.
        user.QueueColorDialogAnswer(0x00FF00);
        ClickCell(list, 4, 1, 3);
        EXPECT_EQ(list.GetRecord(4)->GetColor(), 0x00FF00u);
        EXPECT_EQ(m_owner.log.size(), logged);
        // A name change is the dialog's until OK.
        ClickCell(list, 2, 0);
        ASSERT_NE(list.GetNameEdit(), nullptr);
        list.GetNameEdit()->SetWindowText(L"Pump");
        list.EndEdit();
        d.Click(IDCANCEL);
    });
    ASSERT_EQ(CLayerDialog::Run(m_frame), IDCANCEL);
    // The page has the new switches: so do the frame's records.
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(Frame(i)->IsLocked()) << i;
    // Display and lock survive the Cancel, while the name and the colour below keep the frame's
    // old values. Layer 8 still being displayed shows that the double-click spread the lock alone.
    EXPECT_FALSE(Frame(7)->IsDisplayed());
    EXPECT_TRUE(Frame(8)->IsDisplayed());
    EXPECT_EQ(Frame(2)->GetName(), CString(L"L2"));
    EXPECT_EQ(Frame(4)->GetColor(), 0x123456u);
}

TEST_F(LayerDialogTest, TheNameEditorTakesTwentyCharactersAndAClickOnlyClosesIt)
{
    CScriptedUser user;
    user.OnDialog(kLayerDialog, [&](CDialogDriver& d) {
        CLayerListCtrl& list = List(d);
        ClickCell(list, 2, 0);
        CLayerNameEdit* edit = list.GetNameEdit();
        ASSERT_NE(edit, nullptr);
        // The limit applies to typing. SetWindowText is not held to it, so the tests could set a
        // longer name than a user can enter.
        EXPECT_EQ(edit->GetLimitText(), 20u);
        CString shown;
        edit->GetWindowText(shown);
        EXPECT_EQ(shown, CString(L"L2"));
        edit->SetWindowText(L"Pump");
        // This click stores the name and does nothing else.
        ClickCell(list, 5, 1, 0);
        EXPECT_EQ(list.GetNameEdit(), nullptr);
        // The click fell on layer 5's display slot, yet the layer stays displayed: the press that
        // closes the editor is used up by closing it.
        EXPECT_TRUE(list.GetRecord(5)->IsDisplayed());
        EXPECT_EQ(list.GetItemText(2, 0), CString(L"Pump"));
        // A double-click on a name changes no switch.
        ClickCell(list, 6, 0);
        ClickCell(list, 6, 0, 0, WM_LBUTTONDBLCLK);
        list.EndEdit();
        // Losing the focus closes the editor the same way.
        ClickCell(list, 9, 0);
        ASSERT_NE(list.GetNameEdit(), nullptr);
        // An empty name is accepted and stored, as the check on layer 9 after OK confirms.
        list.GetNameEdit()->SetWindowText(L"");
        d.Dialog()->GetDlgItem(1556)->SetFocus();
        // Handles whatever the focus change has posted before the editor is looked for.
        CScriptedUser::Pump();
        EXPECT_EQ(list.GetNameEdit(), nullptr);
        d.Click(IDOK);
    });
    ASSERT_EQ(CLayerDialog::Run(m_frame), IDOK);
    EXPECT_EQ(Frame(2)->GetName(), CString(L"Pump"));
    EXPECT_TRUE(Frame(9)->GetName().IsEmpty());
    // None of the clicks in this session may have reached a switch, so all three kinds of message
    // have to be absent.
    EXPECT_TRUE(m_owner.Of(WM_LAYER_DISPLAY_CHANGED).empty());
    EXPECT_TRUE(m_owner.Of(WM_LAYER_LOCK_CHANGED).empty());
    EXPECT_TRUE(m_owner.Of(WM_LAYER_PRINT_CHANGED).empty());
}

TEST_F(LayerDialogTest, StyleAndWidthAreChosenFromTheirListsInTheCell)
{
    // Set before Run, so that the dialog's copies start with these values.
    Frame(3)->SetStyle(2);
    Frame(4)->SetWidth(12);  // outside the list
    CScriptedUser user;
    user.OnDialog(kLayerDialog, [&](CDialogDriver& d) {
        CLayerListCtrl& list = List(d);
        ClickCell(list, 3, 2);
        CStyleComboBox* style = list.GetStyleEditor();
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->GetDlgCtrlID(), 32931);
        ASSERT_GE(style->GetCurSel(), 0);
        // A style row carries its number as item data, which need not equal the row's index. The
        // choice below is therefore read from row 5's data and not taken to be 5.
        EXPECT_EQ(style->GetItemData(style->GetCurSel()), 2u);
        style->SetCurSel(5);
        const auto chosen = static_cast<int>(style->GetItemData(5));
        // The editor reports its focus loss; the list stores the choice.
        style->SendMessage(WM_KILLFOCUS, 0, 0);
        CScriptedUser::Pump();
        EXPECT_EQ(list.GetStyleEditor(), nullptr);
        EXPECT_EQ(list.GetRecord(3)->GetStyle(), chosen);

        ClickCell(list, 4, 3);
        CWidthComboBox* width = list.GetWidthEditor();
        ASSERT_NE(width, nullptr);
        // Width 12 matches no row, so the editor opens without a selection.
        EXPECT_EQ(width->GetCurSel(), -1);
        // A click elsewhere closes it without a choice: the width stays.
        ClickCell(list, 8, 1, 0);
        EXPECT_EQ(list.GetWidthEditor(), nullptr);
        // Closing with no selection has to skip the store. Writing the -1 of GetCurSel back would
        // lose a width that the list does not offer.
        EXPECT_EQ(list.GetRecord(4)->GetWidth(), 12);
        EXPECT_TRUE(list.GetRecord(8)->IsDisplayed());

        ClickCell(list, 4, 3);
        ASSERT_NE(list.GetWidthEditor(), nullptr);
        // For widths the row index itself is the stored value: row 3 gives width 3.
        list.GetWidthEditor()->SetCurSel(3);
        EXPECT_TRUE(list.EndEdit());
        EXPECT_EQ(list.GetRecord(4)->GetWidth(), 3);
        d.Click(IDOK);
    });
    ASSERT_EQ(CLayerDialog::Run(m_frame), IDOK);
    EXPECT_EQ(Frame(4)->GetWidth(), 3);
}

TEST_F(LayerDialogTest, JapaneseResourcesNarrowTheWidthColumn)
{
    // The language has to change before Run, since the caption and the column widths are settled
    // when the dialog is built.
    KvSetResourceLanguage(1041);
    CScriptedUser user;
    user.OnDialog(kLayerDialog, [](CDialogDriver& d) {
        EXPECT_EQ(d.Caption(), CString(L"\u30EC\u30A4\u30E4\u7DE8\u96C6"));
        EXPECT_EQ(List(d).GetColumnWidth(3), 50);
        EXPECT_EQ(List(d).GetColumnWidth(2), 150);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(CLayerDialog::Run(m_frame), IDCANCEL);
    KvSetResourceLanguage(1033);
}

TEST_F(LayerDialogTest, ARowShowsNameSwitchesStyleAndWidthBar)
{
    // The switch pictures must be loaded before the row is drawn, as the count of BitBlt calls
    // below depends on them. They are shared by all records and freed at the end of the test.
    ASSERT_TRUE(CLayerTable::LoadLayerStateBitmaps());
    Frame(5)->SetName(L"Pump");
    Frame(5)->SetWidth(3);
    CScriptedUser user;
    user.OnDialog(kLayerDialog, [&](CDialogDriver& d) {
        CLayerListCtrl& list = List(d);
        CRecordingDC dc;
        // DrawItem is called directly with a made-up row 16 pixels high, from 10 to 26, so the
        // expected coordinates do not depend on the list's scrolling or on the screen.
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTVIEW;
        dis.itemID = 5;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = RECT{0, 10, 500, 26};
        list.DrawItem(&dis);
        std::vector<CString> texts;
        for (const auto& call : dc.GetCalls("ExtTextOut"))
            texts.push_back(call.text.c_str());
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts.front(), CString(L"5.Pump"));
        // Width index 3 reads "4": four one-pixel lines centred on the row.
        EXPECT_EQ(texts.back(), CString(L"4"));
        const auto lines = dc.GetCalls("LineTo");
        // The first line is not part of the width bar, so the loop starts its comparison at index
        // 1.
        ASSERT_EQ(lines.size(), 5u);
        // The width column starts at 150 + 65 + 150 = 365, which puts the end of each line at x
        // 385. With the row's middle at y 18, the four lines lie at 16, 17, 18 and 19.
        const int bar = 150 + 65 + 150;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lines[1 + i].args, (std::vector<int>{bar + 20, 10 + 8 - 1 - 1 + i})) << i;
        // One picture each for display, lock and print. The fourth slot shows the colour and needs
        // no bitmap.
        EXPECT_EQ(dc.GetCalls("BitBlt").size(), 3u);

        // Rows without a record draw nothing.
        CRecordingDC none;
        dis.hDC = none.GetSafeHdc();
        dis.itemID = 999;
        list.DrawItem(&dis);
        EXPECT_TRUE(none.GetCalls().empty());
        d.Click(IDCANCEL);
    });
    CLayerDialog::Run(m_frame);
    CLayerTable::FreeLayerStateBitmaps();
}

TEST_F(LayerDialogTest, ImportReadsTheCheckedFieldsOfEitherLayout)
{
    const CString current = CurrentLayout();
    const CString older = OlderLayout();
    const CString other = WriteFile("other.ini", "[SOMETHING]\r\nA=1\r\n");
    CScriptedUser user;
    user.OnDialog(kLayerDialog, [&](CDialogDriver& d) {
        // Not a layer file: refused, and the file dialog opens again.
        user.QueueFileDialogAnswer(other);
        // The refused file uses up the first answer, and the reopened file dialog takes this one.
        user.QueueFileDialogAnswer(current);
        // Registered from inside the outer script, because the import dialog opens while the layer
        // dialog is still running.
        user.OnDialog(kLayerImportDialog, [&](CDialogDriver& i) {
            EXPECT_EQ(i.Text(1119), current);
            EXPECT_EQ(i.Text(1180), CString(L"* This file is a layer configuration file of Korvane."));
            // All four boxes start checked. Clearing them all sets up the refusal that the next OK
            // must meet.
            for (int box : {1020, 1019, 1940, 1941}) {
                EXPECT_EQ(i.CheckState(box), BST_CHECKED) << box;
                i.Check(box, BST_UNCHECKED);
            }
            i.Click(IDOK);
            // The dialog is still running after OK, so a refusal keeps it open and the boxes can
            // be corrected.
            EXPECT_TRUE(i.Dialog()->ContinueModal());
            EXPECT_EQ(user.LastMessageBoxText(), CString(L"Please attach a check mark to one or more items."));
            // Only the names are taken from the current file, which is why its style 3 and its
            // colours from 5000 up never show in the final checks.
            i.Check(1020);
            i.Click(IDOK);
        });
        d.Click(1656);
        // At least three messages: the refused file, the missing check mark and the successful
        // load.
        ASSERT_GE(user.MessageBoxes().size(), 3u);
        EXPECT_EQ(user.MessageBoxes()[0].text, CString(L"This file is not right as a layer configuration file."));
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"The layer configuration file was loaded."));
        EXPECT_EQ(List(d).GetItemText(4, 0), CString(L"New4"));

        // The older layout has no line styles. Its note is shown whole, in
        // both languages.
        const struct {
            LANGID language;
            const wchar_t* note;
        } notes[] = {{1033, L"* This file is a layer configuration file of an earlier Korvane."},
                     {1041, L"※ このファイルは 以前の Korvane のレイヤ設定ファイルです。"}};
        // The same file is imported once per language. The second pass brings in the same values,
        // so only the dialog's texts differ.
        for (const auto& n : notes) {
            KvSetResourceLanguage(n.language);
            user.QueueFileDialogAnswer(older);
            user.OnDialog(kLayerImportDialog, [&](CDialogDriver& i) {
                EXPECT_FALSE(i.IsEnabled(1941));
                EXPECT_EQ(i.CheckState(1941), BST_UNCHECKED);
                EXPECT_EQ(i.Text(1180), CString(n.note));
                for (const std::string& fault : KvCheckShownTexts(i.Dialog()->GetSafeHwnd()).faults)
                    ADD_FAILURE() << n.language << ": " << fault;
                // Without this the older file's Old7 would replace the name New7 imported before.
                i.Check(1020, BST_UNCHECKED);
                i.Click(IDOK);
            });
            d.Click(1656);
        }
        KvSetResourceLanguage(1033);
        // Cancelling the file dialog ends the import.
        user.QueueFileDialogCancel();
        d.Click(1656);
        d.Click(IDOK);
    });
    ASSERT_EQ(CLayerDialog::Run(m_frame), IDOK);
    EXPECT_EQ(Frame(4)->GetName(), CString(L"New4"));
    EXPECT_EQ(Frame(4)->GetStyle(), 0);  // styles were not checked
    // 7000 + 4, from the older file's RGB04 key.
    EXPECT_EQ(Frame(4)->GetColor(), 7004u);
    EXPECT_EQ(Frame(7)->GetWidth(), 4);
    EXPECT_EQ(Frame(7)->GetName(), CString(L"New7"));
}

}  // namespace
